#include "RowSave.h"

#include <QHash>
#include <functional>
#include <unordered_map>

#include "AppState.h"
#include "CommonFunctions.h"
#include "Conversions.h"
#include "Logs.h"
#include "QueryError.h"
#include "SqlDialect.h"
#include "Statements.h"
#include "TextUtilities.h"
#include "ValueTests.h"
#include "detail/Blanks.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/NumberText.h"
#include "platform/base/WholeCharacters.h"
#include "platform/ui/Prompter.h"
#include "schema/PermanentTables.h"
#include "updateData.h"

namespace core {

namespace {

QString columnKey(const QString& name) {
    // A column's name is plain ASCII: upper-cased without Unicode's tables, and
    // without a copy when it is upper case already.
    const QString trimmed = detail::trimBlanks(name);
    if (std::optional<QString> upper = base::asciiCased(trimmed, true)) return *std::move(upper);
    return trimmed.toUpper();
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
    // The columns of the last row sized, in their order, with their sizes: a save's
    // rows of one table name the same columns under the same shared names, so a row
    // that names them again takes them without a look by name.
    std::vector<QString> lastNames;
    std::vector<ColumnType> lastTypes;
};

// The same name; a name shared with the row before is told without reading it.
bool sameName(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Node-based, so that the last table used stays reachable by pointer.
std::unordered_map<QString, TableSizes>& sizeCache() {
    static std::unordered_map<QString, TableSizes> cache;
    return cache;
}
struct LastTable {
    TableSizes* sizes = nullptr;
    QString table;
};
LastTable& lastTable() {
    static LastTable last;
    return last;
}

QString cacheKey(const db::Connection& c, const QString& table) {
    return QString::number(quintptr(&c), 16) + QLatin1Char('|') + table.trimmed().toUpper();
}

bool current(const TableSizes& t, const db::Connection& c) {
    return t.conn == &c && t.generation == c.schemaGeneration();
}

TableSizes* cachedSizes(db::Connection& c, const QString& table) {
    LastTable& last = lastTable();
    if (last.sizes && last.table == table && current(*last.sizes, c)) return last.sizes;
    auto it = sizeCache().find(cacheKey(c, table));
    if (it == sizeCache().end() || !current(it->second, c)) return nullptr;
    last.sizes = &it->second;
    last.table = table;
    return last.sizes;
}

QString dateText(const base::DateTime& d) {
    if (IsMySql()) return QLatin1Char('\'') + d.toIso() + QLatin1Char('\'');
    const QString t = d.format(QStringLiteral("dd/MMM/yyyy H:mm:ss"));
    return IsAccess() ? QLatin1Char('#') + t + QLatin1Char('#')
                      : QLatin1Char('\'') + t + QLatin1Char('\'');
}

// A text cut to its column's length, on whole characters, counted as the
// database counts them.
QString cutText(const QString& s, double maxLength) {
    // However the database counts, a text counts no more characters than it has
    // UTF-16 units: most values fit their column without being counted.
    if (maxLength <= 0 || s.size() <= qsizetype(maxLength)) return s;
    const bool pairCountsAsOne = IsMySql();
    if (base::textLength(detail::trimBlanks(s), pairCountsAsOne) > qsizetype(maxLength))
        return base::leftWhole(s, qsizetype(maxLength), pairCountsAsOne);
    return s;
}

QString cutToColumn(const updateData& e) {
    // A text that is not empty is its own text (ToStr gives it back as it is);
    // most of a row's values are such, and need no conversion.
    const base::Value& v = e.colval;
    if (v.isText() && !v.asText().isEmpty()) return cutText(v.asText(), e.Maxlength);
    return cutText(ToStr(v, QString()), e.Maxlength);
}

// The value written where the statement is being written, its kind told once.
void appendValueText(QString& out, const updateData& e) {
    if (IsNumericType(e.datatype)) {
        out += base::numberText(ToDbl(e.colval));
    } else if (IsDateType(e.datatype)) {
        out += dateText(ToDate(e.colval).wholeSeconds());
    } else if (e.datatype == db::ado::Boolean && (IsMySql() || IsAccess())) {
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
        out += b ? (IsAccess() ? QLatin1String("-1") : QLatin1String("1")) : QLatin1String("0");
    } else {
        // A row's values are most of the statement's length: written in place.
        db::Connection::appendLiteral(out, cutToColumn(e));
    }
}

QString valueText(const updateData& e) {
    QString text;
    appendValueText(text, e);
    return text;
}

// The value as it is bound on the local file: stored exactly as its literal form
// would store it.
base::Value boundValue(const updateData& e) {
    if (IsNumericType(e.datatype)) return ToDbl(e.colval);
    if (IsDateType(e.datatype)) return ToDate(e.colval).wholeSeconds();
    if (e.datatype == db::ado::Boolean) {
        const QString t = valueText(e);
        return t == QLatin1String("0") ? 0 : -1;
    }
    return cutToColumn(e);
}

// A where text made only of "name = literal" parts joined by "and" becomes the
// same condition with bound values, so that updates by key share one prepared
// statement; anything else is used as it stands.
bool bindWhere(const QString& where, QString& shape, db::Params& values) {
    const qsizetype n = where.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && where[i].isSpace()) ++i;
    };
    QString out;
    db::Params found;
    for (;;) {
        skipBlanks();
        const qsizetype nameStart = i;
        if (i < n && where[i] == QLatin1Char('[')) {
            while (i < n && where[i] != QLatin1Char(']')) ++i;
            if (i >= n) return false;
            ++i;
        } else {
            while (i < n && (where[i].isLetterOrNumber() || where[i] == QLatin1Char('_') ||
                             where[i] == QLatin1Char('.')))
                ++i;
        }
        if (i == nameStart) return false;
        const QString name = where.mid(nameStart, i - nameStart);
        skipBlanks();
        if (i >= n || where[i] != QLatin1Char('=')) return false;
        ++i;
        skipBlanks();
        if (i < n && where[i] == QLatin1Char('\'')) {
            QString text;
            ++i;
            for (;;) {
                if (i >= n) return false;
                if (where[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && where[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += where[i++];
            }
            found.push_back(text);
        } else {
            const qsizetype numStart = i;
            while (i < n && (where[i].isDigit() || where[i] == QLatin1Char('.') ||
                             where[i] == QLatin1Char('-')))
                ++i;
            const auto num = base::parseNumber(where.mid(numStart, i - numStart));
            if (!num) return false;
            found.push_back(*num);
        }
        out += name + QStringLiteral(" = ?");
        skipBlanks();
        if (i >= n) break;
        if (where.mid(i, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) != 0 || i + 3 >= n ||
            !where[i + 3].isSpace())
            return false;
        i += 3;
        out += QStringLiteral(" and ");
    }
    shape = out;
    values.insert(values.end(), found.begin(), found.end());
    return true;
}

// Prepared statements of the local file, by connection, layout generation and
// statement.
struct PreparedCache {
    const db::Connection* conn = nullptr;
    std::uint64_t generation = 0;
    QHash<QString, std::shared_ptr<db::Statement>> statements;
};

db::Statement& preparedFor(db::Connection& c, const QString& sql) {
    static PreparedCache cache;
    if (cache.conn != &c || cache.generation != c.schemaGeneration()) {
        cache.statements.clear();
        cache.conn = &c;
        cache.generation = c.schemaGeneration();
    }
    auto it = cache.statements.find(sql);
    if (it == cache.statements.end()) {
        if (cache.statements.size() > 200) cache.statements.clear();
        it = cache.statements.insert(sql, std::make_shared<db::Statement>(c.prepare(sql)));
    }
    return **it;
}

// The sizes and types of the named columns (upper-cased) of a table: read once per
// table and connection, and again only for a column not seen yet. makeProbe gives
// the statement that reads them.
const TableSizes& sizesOf(db::Connection& c, const QString& table, const QStringList& upperNames,
                          const std::function<QString()>& makeProbe) {
    TableSizes* known = cachedSizes(c, table);
    bool complete = known != nullptr;
    for (qsizetype i = 0; complete && i < upperNames.size(); ++i)
        complete = known->columns.contains(upperNames[i]);
    if (complete) return *known;
    db::Recordset rs;
    OpenRecordset(rs, makeProbe(), 3, 1, &c);
    TableSizes fresh;
    if (known) fresh = *known;
    fresh.lastNames.clear();
    fresh.lastTypes.clear();
    fresh.conn = &c;
    fresh.connectionString = c.connectionString();
    fresh.generation = c.schemaGeneration();
    const bool server = c.dialect() == db::Dialect::MySql;
    for (const db::Field& f : rs.fields()) {
        // A short text the server keeps in a long column is still cut to its length.
        const int shortLength = server ? ShortTextLength(table, f.name) : 0;
        fresh.columns.insert(
            f.name.toUpper(),
            ColumnType{shortLength > 0 ? double(shortLength) : double(f.definedSize), f.type});
    }
    rs.close();
    lastTable() = LastTable{};
    return sizeCache()[cacheKey(c, table)] = std::move(fresh);
}

// Runs one statement with bound values, remembered for the error log; the local
// file keeps it prepared. statement receives the text with its values on failure.
std::int64_t runBound(db::Connection& c, const QString& sql, const db::Params& bound,
                      QString& statement) {
    if (QueryAnalysisOn()) LogLongQuery(StatementText(sql, bound), 0, 0);
    RememberQuery(sql, bound);
    try {
        return c.isLocalFile() ? preparedFor(c, sql).execute(bound) : c.execute(sql, bound);
    } catch (const base::Error&) {
        statement = StatementText(sql, bound);
        throw;
    }
}

// A failed write: reported and logged once, here, then raised as error 1122.
[[noreturn]] void raiseWriteFailure(const base::Error& e, const QString& table,
                                    const QString& probe, const QString& statement) {
    const base::Error failure = e;
    // A conflict with another workstation's save is no fault of the statement: the
    // save runs again (SaveAgainOnConflict), which logs it should every try meet one.
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    if (!dbError || dbError->kind() != db::ErrorKind::Conflict)
        ReportQueryError(statement, failure.description(), &e);
    LogError(QStringLiteral("Error inside updatedatatable ") + probe +
                 QStringLiteral(" ::updtquery ") + ValuesLeftOut(statement),
             false, 1, &failure);
    // The screens show the description: the database's own text and the statement
    // stay in the error log, and the user reads which table did not take the change.
    const QString shown =
        IsDatabaseFailure(failure)
            ? FailureMessage(QStringLiteral("The database did not take the change to %1.")
                                 .arg(table.trimmed()))
            : failure.description();
    QueryError raised(base::err::QueryFailed, shown, failure.description(), statement, &e);
    if (IsDatabaseFailure(failure)) raised.inPlainWords();
    throw raised;
}

QString probeOf(const QString& table, const QString& columnList) {
    return QStringLiteral("select ") + columnList + QStringLiteral(" from ") + table +
           QStringLiteral(" where 1=2 ");
}

}  // namespace

namespace {

// A column's name as the row keeps it (upper case) and as the collection compares
// it (folded). A save names the same few columns time and again: each name's two
// forms are made once and shared by every row that names it.
struct ColumnKey {
    QString upper, folded;
};

const ColumnKey& columnKeyOf(const QString& name) {
    static QHash<QString, ColumnKey> known;
    const auto it = known.constFind(name);
    if (it != known.constEnd()) return *it;
    if (known.size() > 4096) known.clear();
    const QString upper = columnKey(name);
    return *known.insert(name, ColumnKey{upper, base::Collection::foldKey(upper)});
}

}  // namespace

void AddColumnValue(ColumnValues& cols, const QString& name, const base::Value& v) {
    const ColumnKey& key = columnKeyOf(name);
    // The name is stored trimmed, so "code " beside "code" is the same column and
    // the collection refuses it (457) rather than naming the column twice, once
    // the message has told it. The folded key folds to itself, without a copy.
    try {
        cols.addFolded(std::make_shared<updateData>(key.upper, v), key.folded);
    } catch (const base::Error& e) {
        if (e.number() == base::err::KeyInUse)
            ui::msgBox(QStringLiteral("Error: Following code is duplicatd in updation ") + name,
                       ui::OkOnly);
        throw;
    }
}

void SetColumnValue(ColumnValues& cols, const QString& name, const base::Value& v) {
    EnsureCommonFunctions();
    // The collection compares keys without case: the trimmed name finds the entry.
    if (const int i = cols.indexOf(detail::trimBlanks(name)); i > 0) {
        if (auto e = cols.item(i).objectAs<updateData>()) {
            e->colval = v;
            return;
        }
    }
    AddColumnValue(cols, name, v);
}

void SetColumnMaxLength(ColumnValues& cols, const QString& name, double maxLength, int fieldType) {
    EnsureCommonFunctions().setupdatedata(cols, columnKey(name), maxLength, fieldType);
}

void ForgetColumnSizes(const QString& table) {
    lastTable() = LastTable{};
    if (table.isEmpty()) {
        sizeCache().clear();
        return;
    }
    const QString suffix = QLatin1Char('|') + table.trimmed().toUpper();
    for (auto it = sizeCache().begin(); it != sizeCache().end();)
        it = it->first.endsWith(suffix) ? sizeCache().erase(it) : std::next(it);
}

int StoredTextLength(const QString& table, const QString& column, db::Connection* conn) {
    db::Connection& c = ConnOr(conn);
    const QString name = columnKey(column);
    const TableSizes& known =
        sizesOf(c, table, {name}, [&] { return probeOf(table, SqlColumnName(column.trimmed())); });
    const auto it = known.columns.constFind(name);
    if (it == known.columns.constEnd() || IsNumericType(it->type) || IsDateType(it->type) ||
        it->type == db::ado::Boolean)
        return 0;
    // A memo column reports the largest length its kind can hold, or none.
    constexpr double kMemo = 65535;
    return it->size > 0 && it->size < kMemo ? int(it->size) : 0;
}

QString TextAsStored(const QString& table, const QString& column, const QString& text,
                     db::Connection* conn) {
    return cutText(text, StoredTextLength(table, column, conn));
}

namespace {

// The entries of a collection to write, each with its column's size and type.
// names and columnList are filled by needNames; probe when the sizes are read.
struct SizedEntries {
    std::vector<std::shared_ptr<updateData>> entries;
    QStringList names;
    QString columnList;
    void needNames() {
        if (!names.isEmpty() || entries.empty()) return;
        for (const auto& e : entries) names << SqlColumnName(e->colname);
        columnList = names.join(QLatin1Char(','));
    }
};

SizedEntries sizedEntries(db::Connection& c, const QString& table, ColumnValues& cols,
                          QString& probe) {
    SizedEntries s;
    s.entries.reserve(size_t(cols.count()));
    for (const base::Value& item : cols) {
        auto e = item.objectAs<updateData>();
        if (!e) throw base::Error::standard(base::err::TypeMismatch);
        s.entries.push_back(std::move(e));
    }
    // The sizes and types of a table change only with its layout: once read, each
    // column's are taken in one look.
    if (TableSizes* cached = cachedSizes(c, table)) {
        const size_t n = s.entries.size();
        bool same = cached->lastNames.size() == n;
        for (size_t i = 0; same && i < n; ++i)
            same = sameName(s.entries[i]->colname, cached->lastNames[i]);
        if (same) {
            for (size_t i = 0; i < n; ++i) {
                s.entries[i]->Maxlength = cached->lastTypes[i].size;
                s.entries[i]->datatype = cached->lastTypes[i].type;
            }
            return s;
        }
        bool complete = true;
        std::vector<ColumnType> types;
        types.reserve(n);
        for (const auto& e : s.entries) {
            const auto it = cached->columns.constFind(e->colname);
            if (it == cached->columns.constEnd()) {
                complete = false;
                break;
            }
            e->Maxlength = it->size;
            e->datatype = it->type;
            types.push_back(*it);
        }
        if (complete) {
            cached->lastNames.clear();
            for (const auto& e : s.entries) cached->lastNames.push_back(e->colname);
            cached->lastTypes = std::move(types);
            return s;
        }
    }
    QStringList upperNames;
    for (const auto& e : s.entries) upperNames << e->colname;
    const TableSizes& known = sizesOf(c, table, upperNames, [&] {
        s.needNames();
        return probe = probeOf(table, s.columnList);
    });
    for (const auto& e : s.entries) {
        const auto it = known.columns.constFind(e->colname);
        if (it != known.columns.constEnd()) {
            e->Maxlength = it->size;
            e->datatype = it->type;
        }
    }
    return s;
}

// The statement's head that SaveRecord keeps for one shape of save: its table,
// mode and columns in their order.
struct SaveShape {
    QString table, mode;
    std::vector<QString> columns;
    QString head;
    bool is(const QString& t, const QString& m,
            const std::vector<std::shared_ptr<updateData>>& entries) const {
        if (head.isEmpty() || columns.size() != entries.size() || mode != m || table != t)
            return false;
        for (size_t i = 0; i < entries.size(); ++i)
            if (!sameName(columns[i], entries[i]->colname)) return false;
        return true;
    }
};

// The texts saves of each shape (table, mode and columns) start with, and the
// shape of the last save, which the rows of one table that follow it mostly share.
struct ShapeHeads {
    std::unordered_map<size_t, SaveShape> byHash;  // node-based: `last` stays valid
    const SaveShape* last = nullptr;
};

// The text a save of one shape starts with, made once by `make` from the entries'
// names: a save of the shape of the one before gets its text at once; another
// finds its own by the shape's hash and its names compared, without a key text made.
template <class Make>
const QString& shapeHead(ShapeHeads& heads, const QString& table, const QString& mode,
                         SizedEntries& sized, Make&& make) {
    if (heads.last && heads.last->is(table, mode, sized.entries)) return heads.last->head;
    size_t hash = qHash(mode, qHash(table));
    for (const auto& e : sized.entries) hash = qHash(e->colname, hash);
    SaveShape& kept = heads.byHash[hash];
    if (!kept.is(table, mode, sized.entries)) {
        sized.needNames();
        kept.table = table;
        kept.mode = mode;
        kept.columns.clear();
        for (const auto& e : sized.entries) kept.columns.push_back(e->colname);
        kept.head = make(sized);
    }
    heads.last = &kept;
    return kept.head;
}

// The head of a server's insert of rows of one shape, their values written after it.
// Its names are quoted as the database's kind quotes them (SqlColumnName), so the
// kind is part of the shape.
const QString& insertHead(const QString& table, SizedEntries& sized) {
    static ShapeHeads heads;
    const QString shape = IsMySql()                     ? QStringLiteral("I`")
                          : IsAccess() || IsSqlServer() ? QStringLiteral("I[")
                                                        : QStringLiteral("I");
    return shapeHead(heads, table, shape, sized, [&](const SizedEntries& s) {
        return QStringLiteral("insert into ") + table + QStringLiteral(" (") + s.columnList +
               QStringLiteral(") values ");
    });
}

// The values of the entries as SaveRecord writes them into its statement.
void appendValues(QString& out, const SizedEntries& s) {
    out.reserve(out.size() + 16 * qsizetype(s.entries.size()) + 4);
    out += QStringLiteral("( ");
    for (size_t i = 0; i < s.entries.size(); ++i) {
        if (i > 0) out += QLatin1Char(',');
        appendValueText(out, *s.entries[i]);
    }
    out += QStringLiteral(" )");
}

[[noreturn]] void raiseFailureOf(const base::Error& e, const QString& table, ColumnValues& cols,
                                 QString probe, const QString& statement) {
    if (probe.isEmpty()) {
        QStringList names;
        for (const base::Value& item : cols)
            if (auto u = item.objectAs<updateData>()) names << SqlColumnName(u->colname);
        probe = probeOf(table, names.join(QLatin1Char(',')));
    }
    raiseWriteFailure(e, table, probe, statement);
}

}  // namespace

bool SaveRecord(const QString& table, const QString& mode, ColumnValues& cols, const QString& where,
                db::Connection* conn) {
    db::Connection& c = ConnOr(conn);
    QString probe, statement;
    try {
        SizedEntries sized = sizedEntries(c, table, cols, probe);
        const auto& entries = sized.entries;
        const QStringList& names = sized.names;
        auto needNames = [&] { sized.needNames(); };

        if (mode == QLatin1String("U") && detail::trimBlanks(where).isEmpty())
            throw base::Error(
                base::err::QueryFailed,
                QStringLiteral("An update of %1 needs a where condition; nothing was saved")
                    .arg(table));

        if (c.isLocalFile()) {
            // The local file runs one prepared statement per shape of save, with the
            // values bound: a save costs about what a hand-written statement costs.
            db::Params bound;
            bound.reserve(entries.size() + 2);
            for (const auto& e : entries) bound.push_back(boundValue(*e));
            // The statement of each shape of save is made once.
            static ShapeHeads heads;
            QString sql = shapeHead(heads, table, mode, sized, [&](const SizedEntries& s) {
                if (mode == QLatin1String("U")) {
                    QStringList sets;
                    for (const QString& name : s.names) sets << name + QStringLiteral(" = ?");
                    return QStringLiteral("update ") + table + QStringLiteral(" set ") +
                           sets.join(QLatin1Char(',')) + QStringLiteral(" where ");
                }
                QStringList marks;
                for (size_t i = 0; i < s.entries.size(); ++i) marks << QStringLiteral("?");
                return QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                       s.columnList + QStringLiteral(") values ( ") + marks.join(QLatin1Char(',')) +
                       QStringLiteral(" )");
            });
            if (mode == QLatin1String("U")) {
                QString whereShape;
                sql += bindWhere(where, whereShape, bound) ? whereShape : where;
            }
            runBound(c, sql, bound, statement);
            return true;
        }

        if (mode == QLatin1String("U")) {
            needNames();
            QStringList sets;
            for (size_t i = 0; i < entries.size(); ++i)
                sets << names[qsizetype(i)] + QStringLiteral(" = ") + valueText(*entries[i]);
            statement = QStringLiteral("update ") + table + QStringLiteral(" set ") +
                        sets.join(QLatin1Char(',')) + QStringLiteral(" where ") + where;
        } else {
            QString text = insertHead(table, sized);
            appendValues(text, sized);
            statement = std::move(text);
        }
        if (QueryAnalysisOn()) LogLongQuery(statement, 0, 0);
        RememberQuery(statement);
        c.execute(statement);
        return true;
    } catch (const base::Error& e) {
        raiseFailureOf(e, table, cols, probe, statement);
    }
}

namespace {

// The inserts SaveRecords sends for the rows on MariaDB: the rows that follow one
// another with the same columns in one statement, each statement with the first
// of its rows (whose columns a failure names).
struct RowsInsert {
    QString statement, probe;
    size_t first = 0;
};
constexpr size_t kRowsAStatement = 100;

std::vector<RowsInsert> rowsInserts(db::Connection& c, const QString& table,
                                    std::vector<ColumnValues>& rows) {
    std::vector<RowsInsert> out;
    size_t first = 0;
    while (first < rows.size()) {
        RowsInsert made;
        made.first = first;
        size_t next = first;
        try {
            SizedEntries head = sizedEntries(c, table, rows[first], made.probe);
            QString text = insertHead(table, head);
            appendValues(text, head);
            const auto sameColumns = [&head](const SizedEntries& row) {
                if (row.entries.size() != head.entries.size()) return false;
                for (size_t i = 0; i < row.entries.size(); ++i)
                    if (row.entries[i]->colname != head.entries[i]->colname) return false;
                return true;
            };
            for (next = first + 1; next < rows.size() && next - first < kRowsAStatement; ++next) {
                SizedEntries row = sizedEntries(c, table, rows[next], made.probe);
                if (!sameColumns(row)) break;
                text += QLatin1Char(',');
                appendValues(text, row);
            }
            made.statement = std::move(text);
        } catch (const base::Error& e) {
            raiseFailureOf(e, table, rows[first], made.probe, made.statement);
        }
        out.push_back(std::move(made));
        first = next;
    }
    return out;
}

void sendingNow(const QString& statement) {
    if (QueryAnalysisOn()) LogLongQuery(statement, 0, 0);
    RememberQuery(statement);
}

}  // namespace

void SaveRecords(const QString& table, std::vector<ColumnValues>& rows, db::Connection* conn) {
    db::Connection& c = ConnOr(conn);
    // The local file runs each row's prepared statement, which costs what a row
    // costs; other servers than MariaDB are not sent rows together.
    if (c.dialect() != db::Dialect::MySql || rows.size() < 2) {
        for (ColumnValues& row : rows) SaveRecord(table, QStringLiteral("I"), row, {}, &c);
        return;
    }
    for (RowsInsert& made : rowsInserts(c, table, rows)) {
        try {
            sendingNow(made.statement);
            c.execute(made.statement);
        } catch (const base::Error& e) {
            raiseFailureOf(e, table, rows[made.first], made.probe, made.statement);
        }
    }
}

RowInserts::RowInserts(db::Connection& conn)
    : conn_(conn), together_(conn.dialect() == db::Dialect::MySql) {}

RowInserts::~RowInserts() = default;

int RowInserts::insert(const QString& table, ColumnValues& cols, Refused refused) {
    if (!together_) {
        SaveRecord(table, QStringLiteral("I"), cols, {}, &conn_);
        return -1;
    }
    Held h;
    h.table = table;
    h.cols = cols;
    h.refused = std::move(refused);
    try {
        SizedEntries sized = sizedEntries(conn_, table, cols, h.probe);
        QString text = insertHead(table, sized);
        appendValues(text, sized);
        h.statement = std::move(text);
    } catch (const base::Error& e) {
        raiseFailureOf(e, table, cols, h.probe, h.statement);
    }
    const int number = h.number = int(held_.size());
    held_.push_back(std::move(h));
    return number;
}

int RowInserts::insertAll(const QString& table, std::vector<ColumnValues>& rows, Refused refused,
                          int group) {
    if (!together_ || rows.empty()) {
        SaveRecords(table, rows, &conn_);
        return -1;
    }
    const int at = int(held_.size());
    for (RowsInsert& made : rowsInserts(conn_, table, rows))
        held_.push_back(Held{table,
                             std::move(made.statement),
                             std::move(made.probe),
                             rows[made.first],
                             refused,
                             {},
                             group,
                             int(held_.size())});
    return at;
}

bool RowInserts::hold(const QString& sql, const db::Params& params, Changed changed,
                      Refused refused, int group) {
    if (!together_) return false;
    QString statement = db::Connection::withLiterals(sql, params);
    if (statement.isNull()) return false;
    held_.push_back(Held{{},
                         std::move(statement),
                         {},
                         {},
                         std::move(refused),
                         std::move(changed),
                         group,
                         int(held_.size())});
    return true;
}

void RowInserts::run() {
    failed_ = -1;
    if (held_.empty()) return;
    std::vector<Held> held = std::move(held_);
    held_.clear();
    QStringList statements;
    for (const Held& h : held) {
        if (!h.table.isEmpty()) sendingNow(h.statement);
        statements << h.statement;
    }
    qsizetype failed = 0;
    std::vector<std::int64_t> changed;
    const auto tellChanged = [&] {
        for (size_t i = 0; i < changed.size() && i < held.size(); ++i)
            if (held[i].changed) held[i].changed(changed[i]);
    };
    try {
        conn_.executeTogether(statements, &failed, &changed);
    } catch (const base::Error& e) {
        // What ran of a transaction the server ended is gone: nothing to tell.
        if (!conn_.transactionEnded()) tellChanged();
        refuse(held, failed, e);
        // Written another way: the statements after it go as they would have (a
        // failure among them told by its place among those held).
        run();
        return;
    }
    tellChanged();
}

void RowInserts::refuse(std::vector<Held>& held, qsizetype failed, const base::Error& e) {
    Held& h = held[size_t(failed)];
    failed_ = h.number;
    // Rows are written another way only in the transaction the refusal left as it
    // was: one the server ended (a deadlock, a conflict) is over, and so is the run.
    const bool another = h.refused && RefusedStatementOnly(e, conn_);
    if (h.table.isEmpty()) {
        if (!another) throw;
        h.refused(e);
    } else {
        // The report names the statement that failed, as when it is sent alone.
        RememberQuery(h.statement);
        if (!another) raiseFailureOf(e, h.table, h.cols, h.probe, h.statement);
        try {
            raiseFailureOf(e, h.table, h.cols, h.probe, h.statement);
        } catch (const base::Error& failure) {
            h.refused(failure);
        }
    }
    held_.clear();
    for (auto it = held.begin() + failed + 1; it != held.end(); ++it)
        if (h.group == 0 || it->group != h.group) held_.push_back(std::move(*it));
}

bool RefusedStatementOnly(const base::Error& failure, db::Connection& conn) {
    if (conn.transactionEnded() || !conn.isOpen()) return false;
    switch (DatabaseFailureKind(failure)) {
        case db::ErrorKind::NotOpen:
        case db::ErrorKind::Connect:
        case db::ErrorKind::ConnectionLost:
        case db::ErrorKind::CommitUnknown:
        case db::ErrorKind::Conflict:
        // Waiting again for what another session holds would only wait again.
        case db::ErrorKind::LockWait:
            return false;
        default:
            return true;
    }
}

std::int64_t WriteRow(const QString& table, const RowValues& values, const QString& where,
                      const db::Params& whereValues, db::Connection* conn) {
    db::Connection& c = ConnOr(conn);
    QString probe, statement;
    QStringList names, upperNames;
    for (const RowValue& v : values) {
        names << SqlColumnName(detail::trimBlanks(v.column));
        upperNames << columnKey(v.column);
    }
    const QString columnList = names.join(QLatin1Char(','));
    try {
        if (values.empty())
            throw base::Error(base::err::QueryFailed,
                              QStringLiteral("No column to write in %1").arg(table));
        const TableSizes& sizes =
            sizesOf(c, table, upperNames, [&] { return probe = probeOf(table, columnList); });
        db::Params bound;
        bound.reserve(values.size() + whereValues.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const base::Value& v = values[i].value;
            if (!v.isText()) {
                bound.push_back(v);
                continue;
            }
            const QString cut =
                cutText(v.asText(), sizes.columns.value(upperNames[qsizetype(i)]).size);
            if (values[i].whole && cut.size() != v.asText().size())
                throw base::Error(base::err::QueryFailed,
                                  QStringLiteral("The value of %1 is longer than its column in %2")
                                      .arg(values[i].column, table));
            bound.push_back(cut);
        }
        QString sql;
        if (detail::trimBlanks(where).isEmpty()) {
            QStringList marks;
            for (size_t i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + columnList +
                  QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
        } else {
            QStringList sets;
            for (const QString& name : names) sets << name + QStringLiteral(" = ?");
            sql = QStringLiteral("update ") + table + QStringLiteral(" set ") +
                  sets.join(QLatin1Char(',')) + QStringLiteral(" where ") + where;
            bound.insert(bound.end(), whereValues.begin(), whereValues.end());
        }
        LogQuery(sql, QString());
        return runBound(c, sql, bound, statement);
    } catch (const base::Error& e) {
        if (probe.isEmpty()) probe = probeOf(table, columnList);
        raiseWriteFailure(e, table, probe, statement);
    }
}

}  // namespace core
