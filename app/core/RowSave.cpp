#include "RowSave.h"

#include <QHash>

#include "AppState.h"
#include "CommonFunctions.h"
#include "Conversions.h"
#include "Logs.h"
#include "QueryError.h"
#include "Statements.h"
#include "TextUtilities.h"
#include "ValueTests.h"
#include "detail/Blanks.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"
#include "updateData.h"

namespace core {

namespace {

QString keyOf(const QString& name) {
    return detail::trimBlanks(name).toUpper();
}

struct ColumnType {
    double size = 0;
    int type = 0;
};

// The sizes and types read for one table on one connection, valid while the
// connection's layout generation stays the same.
struct TableSizes {
    const db::Connection* conn = nullptr;
    QString connectionString;
    std::uint64_t generation = 0;
    QHash<QString, ColumnType> columns;  // by upper-cased name
};

QHash<QString, TableSizes>& sizeCache() {
    static QHash<QString, TableSizes> cache;
    return cache;
}

QString cacheKey(const db::Connection& c, const QString& table) {
    return QString::number(quintptr(&c), 16) + QLatin1Char('|') + table.trimmed().toUpper();
}

TableSizes* cachedSizes(db::Connection& c, const QString& table) {
    auto it = sizeCache().find(cacheKey(c, table));
    if (it == sizeCache().end()) return nullptr;
    if (it->conn != &c || it->generation != c.schemaGeneration() ||
        it->connectionString != c.connectionString())
        return nullptr;
    return &*it;
}

QString dateText(const base::DateTime& d) {
    if (IsMySql()) return QLatin1Char('\'') + d.toIso() + QLatin1Char('\'');
    const QString t = d.format(QStringLiteral("dd/MMM/yyyy H:mm:ss"));
    return IsAccess() ? QLatin1Char('#') + t + QLatin1Char('#')
                      : QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString valueText(const updateData& e) {
    if (IsNumericType(e.datatype)) return base::numberText(ToDbl(e.colval));
    if (IsDateType(e.datatype)) return dateText(ToDate(e.colval).wholeSeconds());
    if (e.datatype == db::ado::Boolean && (IsMySql() || IsAccess())) {
        // A Boolean column of these databases holds numbers; True is stored as the
        // number the database itself uses for it.
        const base::Value& v = e.colval;
        bool b = false;
        if (v.isBoolean())
            b = v.asBool();
        else if (v.isNumber())
            b = ToDbl(v) != 0;
        else
            b = ToStr(v).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        return b ? (IsAccess() ? QStringLiteral("-1") : QStringLiteral("1")) : QStringLiteral("0");
    }
    QString s = ToStr(e.colval, QString());
    if (e.Maxlength > 0 && detail::trimBlanks(s).size() > e.Maxlength)
        s = s.left(qsizetype(e.Maxlength));
    return QLatin1Char('\'') + EscapeQuotes(s) + QLatin1Char('\'');
}

}  // namespace

void AddColumnValue(ColumnValues& cols, const QString& name, const base::Value& v) {
    EnsureCommonFunctions();
    const QString key = keyOf(name);
    if (cols.contains(key))
        ui::msgBox(QStringLiteral("Error: Following code is duplicatd in updation ") + name,
                   ui::OkOnly);
    // The name is stored trimmed, so "code " beside "code" is the same column and
    // the collection refuses it (457) rather than naming the column twice.
    cols.add(std::make_shared<updateData>(key, v), key);
}

void SetColumnValue(ColumnValues& cols, const QString& name, const base::Value& v) {
    EnsureCommonFunctions();
    const QString key = keyOf(name);
    if (cols.contains(key)) {
        if (auto e = cols.object<updateData>(key)) {
            e->colval = v;
            return;
        }
    }
    AddColumnValue(cols, name, v);
}

void SetColumnMaxLength(ColumnValues& cols, const QString& name, double maxLength, int fieldType) {
    EnsureCommonFunctions().setupdatedata(cols, keyOf(name), maxLength, fieldType);
}

void ForgetColumnSizes(const QString& table) {
    if (table.isEmpty()) {
        sizeCache().clear();
        return;
    }
    const QString suffix = QLatin1Char('|') + table.trimmed().toUpper();
    for (auto it = sizeCache().begin(); it != sizeCache().end();)
        it = it.key().endsWith(suffix) ? sizeCache().erase(it) : std::next(it);
}

bool SaveRecord(const QString& table, const QString& mode, ColumnValues& cols, const QString& where,
                db::Connection* conn) {
    db::Connection& c = ConnOr(conn);
    QString probe, statement;
    try {
        const bool brackets = IsAccess() || IsSqlServer();
        std::vector<std::shared_ptr<updateData>> entries;
        entries.reserve(size_t(cols.count()));
        QStringList names;
        for (const base::Value& item : cols) {
            auto e = item.objectAs<updateData>();
            if (!e) throw base::Error::standard(base::err::TypeMismatch);
            entries.push_back(e);
            names << (brackets ? QLatin1Char('[') + e->colname + QLatin1Char(']') : e->colname);
        }
        const QString columnList = names.join(QLatin1Char(','));
        probe = QStringLiteral("select ") + columnList + QStringLiteral(" from ") + table +
                QStringLiteral(" where 1=2 ");

        // The sizes and types of a table change only with its layout: read them once
        // per table and connection, and again only for a column not seen yet.
        TableSizes* known = cachedSizes(c, table);
        bool complete = known != nullptr;
        for (size_t i = 0; complete && i < entries.size(); ++i)
            complete = known->columns.contains(entries[i]->colname);
        if (!complete) {
            db::Recordset rs;
            OpenRecordset(rs, probe, 3, 1, &c);
            TableSizes fresh;
            if (known) fresh = *known;
            fresh.conn = &c;
            fresh.connectionString = c.connectionString();
            fresh.generation = c.schemaGeneration();
            for (const db::Field& f : rs.fields())
                fresh.columns.insert(f.name.toUpper(), ColumnType{double(f.definedSize), f.type});
            rs.close();
            known = &(sizeCache()[cacheKey(c, table)] = std::move(fresh));
        }
        for (const auto& e : entries) {
            const auto it = known->columns.constFind(e->colname);
            if (it != known->columns.constEnd()) {
                e->Maxlength = it->size;
                e->datatype = it->type;
            }
        }

        QStringList values;
        values.reserve(qsizetype(entries.size()));
        for (const auto& e : entries) values << valueText(*e);

        if (mode == QLatin1String("U")) {
            if (detail::trimBlanks(where).isEmpty())
                throw base::Error(
                    base::err::QueryFailed,
                    QStringLiteral("An update of %1 needs a where condition; nothing was saved")
                        .arg(table));
            QStringList sets;
            for (qsizetype i = 0; i < values.size(); ++i)
                sets << names[i] + QStringLiteral(" = ") + values[i];
            statement = QStringLiteral("update ") + table + QStringLiteral(" set ") +
                        sets.join(QLatin1Char(',')) + QStringLiteral(" where ") + where;
        } else {
            statement = QStringLiteral("insert into ") + table + QStringLiteral(" (") + columnList +
                        QStringLiteral(") values ( ") + values.join(QLatin1Char(',')) +
                        QStringLiteral(" )");
        }
        if (QueryAnalysisOn()) LogLongQuery(statement, 0, 0);
        RememberQuery(statement);
        c.execute(statement);
        return true;
    } catch (const base::Error& e) {
        const base::Error failure = e;
        ReportQueryError(statement, failure.description(), &failure);
        LogError(QStringLiteral("Error inside updatedatatable ") + probe +
                     QStringLiteral(" ::updtquery ") + statement,
                 false, 1, &failure);
        throw QueryError(base::err::QueryFailed,
                         failure.description() + QLatin1Char(' ') + statement,
                         failure.description(), statement);
    }
}

}  // namespace core
