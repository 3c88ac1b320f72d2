/*
 * Shows the rows of a SELECT as a Qt table model and writes single changed cells back to the
 * database. The constructor runs the query, and findKey then works out whether the rows come from
 * one table and by which selected columns a row can be found; if not, refusal_ keeps the reason
 * and the rows can still be read. An edit goes from setData through valueFromText, which turns the
 * typed text into a value of the column's type, to updateCell, which runs an UPDATE by key and
 * then changes the recordset in memory. Thus rs_ holds both the displayed values and the key
 * values for later statements.
 */
#include "UpdatableRows.h"

#include <QLocale>
#include <QRegularExpression>

#include "AppState.h"
#include "Conversions.h"
#include "Logs.h"
#include "platform/base/Error.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {
// Decides which columns valueFromText reads as a number. A type missing here is not checked as a
// number, and its text may reach the database as typed.
bool isNumberType(int type) {
    switch (type) {
        case db::ado::SmallInt:
        case db::ado::Integer:
        case db::ado::Single:
        case db::ado::Double:
        case db::ado::Currency:
        case db::ado::Decimal:
        case db::ado::TinyInt:
        case db::ado::UnsignedTinyInt:
        case db::ado::BigInt:
        case db::ado::Numeric:
            return true;
        default:
            return false;
    }
}

// These types must also be in isNumberType, because valueFromText asks this question inside the
// number case.
bool isWholeNumberType(int type) {
    return type == db::ado::SmallInt || type == db::ado::Integer || type == db::ado::TinyInt ||
           type == db::ado::UnsignedTinyInt || type == db::ado::BigInt;
}

bool isDateType(int type) {
    return type == db::ado::Date || type == db::ado::DBDate || type == db::ado::DBTime ||
           type == db::ado::DBTimeStamp;
}

bool isTextType(int type) {
    return type == db::ado::Char || type == db::ado::WChar || type == db::ado::VarChar ||
           type == db::ado::LongVarChar || type == db::ado::VarWChar ||
           type == db::ado::LongVarWChar;
}

// The one table a plain SELECT reads: "select <columns> from <table> [where ...]
// [order by ...]". Anything that merges or computes rows gives "".
QString singleTableOf(const QString& select) {
    // The name must be followed by WHERE, ORDER BY or the end, so a comma, an alias, a join or a
    // dotted name finds no table. "select a, b from [Order Items] where x = 1" captures "[Order
    // Items]" and, as group 2, " x = 1".
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+(?!distinct\\b)(?:top\\s+\\d+\\s+)?.+?\\s+from\\s+(\\[[^\\]]"
                       "+\\]|`[^`]+`|[A-Za-z_][\\w$]*)"
                       "\\s*(?:(?:where|order\\s+by)\\b(.*))?;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(select);
    if (!m.hasMatch()) return QString();
    static const QRegularExpression merging(
        QStringLiteral("\\b(?:join|union|group\\s+by|having|intersect|except)\\b|\\bselect\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // The rest after WHERE or ORDER BY may hold anything, so it is searched for words that merge
    // rows or start an inner SELECT. The search does not look at quotes: such a word inside a text
    // literal also makes the rows read-only.
    if (merging.match(m.captured(2)).hasMatch()) return QString();
    QString table = m.captured(1);
    // The quotes come off because the catalogue calls take the bare name and quoteName adds the
    // connection's own again.
    if (table.startsWith(QLatin1Char('[')) || table.startsWith(QLatin1Char('`')))
        table = table.mid(1, table.size() - 2);
    return table;
}
// A table or column name as the connection's own SQL quotes it, so that names
// with blanks or reserved words still reach their column.
QString quoteName(db::Dialect dialect, const QString& name) {
    switch (dialect) {
        case db::Dialect::Access:
        case db::Dialect::SqlServer:
            return QLatin1Char('[') + name + QLatin1Char(']');
        case db::Dialect::Oracle:
            // Oracle stores unquoted names in capitals and compares quoted ones exactly, so the
            // name has to be raised before it is quoted.
            return QLatin1Char('"') + name.toUpper() + QLatin1Char('"');
        case db::Dialect::MySql:
            return QLatin1Char('`') + name + QLatin1Char('`');
    }
    return name;
}
}  // namespace

// Without a connection the shared one is used; if there is none either, the constructor throws and
// no model exists.
UpdatableRows::UpdatableRows(const QString& select, db::ConnectionPtr conn, QObject* parent)
    : QAbstractTableModel(parent), conn_(conn ? std::move(conn) : SharedConnectionPtr()) {
    if (!conn_)
        throw base::Error(3704,
                          QStringLiteral("Operation is not allowed when the object is closed."));
    rs_ = conn_->query(select);
    // Must have one entry per field before findKey runs, which writes to it by field number.
    tableColumn_.assign(size_t(rs_.fieldCount()), false);
    table_ = singleTableOf(select);
    findKey();
}

// Each early return leaves its reason in refusal_, which updateCell raises as the error text. The
// primary key is tried first, and a unique index just when the table has none.
void UpdatableRows::findKey() {
    const QString cannot = QStringLiteral("These rows cannot be changed: ");
    if (table_.isEmpty()) {
        refusal_ =
            cannot + QStringLiteral(
                         "only the rows of one table, selected without joins, groups or DISTINCT, "
                         "can be changed.");
        return;
    }
    const std::vector<db::ColumnInfo> columns = conn_->columns(table_);
    if (columns.empty()) {
        refusal_ =
            cannot + QStringLiteral("the table ") + table_ + QStringLiteral(" was not found.");
        return;
    }
    // A field counts as the table's own when a column has its name, in any letter case. A computed
    // field with a name of its own stays false, and isEditable refuses it.
    for (int f = 0; f < rs_.fieldCount(); ++f)
        for (const db::ColumnInfo& c : columns)
            if (c.name.compare(rs_.field(f).name, Qt::CaseInsensitive) == 0)
                tableColumn_[size_t(f)] = true;
    QStringList keys;
    for (const db::ColumnInfo& c : columns)
        if (c.primaryKey) keys << c.name;
    if (keys.isEmpty()) {
        for (const db::IndexInfo& ix : conn_->indexes(table_)) {
            if (!ix.unique || ix.columns.isEmpty()) continue;
            bool selected = true;
            // An index helps just when all its columns were selected, since their values must be
            // read from the rows; otherwise the next index is tried.
            for (const QString& c : ix.columns) selected = selected && rs_.fieldIndex(c) >= 0;
            if (selected) {
                keys = ix.columns;
                break;
            }
        }
    }
    if (keys.isEmpty()) {
        refusal_ = cannot + QStringLiteral("the table ") + table_ +
                   QStringLiteral(" has no primary key or unique index to find its rows by.");
        return;
    }
    // A key with a column left out of the SELECT could match several rows, so one missing column
    // refuses the whole key.
    for (const QString& k : keys) {
        const int f = rs_.fieldIndex(k);
        if (f < 0 || !tableColumn_[size_t(f)]) {
            refusal_ = cannot + QStringLiteral("the key column ") + k + QStringLiteral(" of ") +
                       table_ + QStringLiteral(" is not among the selected columns.");
            return;
        }
        keyFields_.push_back(f);
    }
    // Set last, when every key column has its field number in keyFields_.
    keys_ = keys;
}

// Takes column numbers as text, counted from 0 as the model counts them: "2" locks the third
// column. A new list replaces the earlier one.
void UpdatableRows::setLockedColumns(const QStringList& columns) {
    locked_.clear();
    // A text that is not a number counts as 0, so it locks the first column.
    for (const QString& c : columns) locked_.push_back(int(ToDbl(base::Value(c))));
}

bool UpdatableRows::isLocked(int column) const {
    return std::find(locked_.begin(), locked_.end(), column) != locked_.end();
}

// The range is tested before tableColumn_ is read, so any column number may be asked for.
bool UpdatableRows::isEditable(int column) const {
    return isUpdatable() && column >= 0 && column < rs_.fieldCount() &&
           tableColumn_[size_t(column)] && !isLocked(column);
}

// Throws for a text that does not fit the column, which setData catches and shows.
base::Value UpdatableRows::valueFromText(int column, const QString& text) const {
    const int type = rs_.field(column).type;
    const QString t = text.trimmed();
    // Text columns come before the test for empty input: they keep their outer blanks, and a
    // cleared cell becomes an empty text, while in the other types it becomes Null.
    if (isTextType(type)) return base::Value(text);
    if (t.isEmpty()) return base::Value::null();
    // Builds the error without throwing it; the callers throw.
    auto wrong = [&] {
        return base::Error(13,
                           QStringLiteral("\"%1\" is not a value for the column %2.")
                               .arg(text, rs_.field(column).name),
                           QStringLiteral("UpdatableRows"));
    };
    if (isNumberType(type)) {
        bool ok = false;
        // The C locale takes a point as the decimal sign whatever the workstation's settings are.
        const double d = QLocale::c().toDouble(t, &ok);
        if (!ok) throw wrong();
        if (isWholeNumberType(type)) {
            // "2.0" passes as 2, while "2.5" is cut to 2, differs from what was typed and is
            // refused instead of rounded.
            if (d != double(std::int64_t(d))) throw wrong();
            return base::Value(static_cast<long long>(d));
        }
        return base::Value(d);
    }
    if (isDateType(type)) {
        const auto d = base::DateTime::parse(t);
        if (!d) throw wrong();
        return base::Value(*d);
    }
    if (type == db::ado::Boolean) {
        const QString u = t.toUpper();
        if (u == QLatin1String("TRUE") || u == QLatin1String("YES") || u == QLatin1String("-1") ||
            u == QLatin1String("1"))
            return base::Value(true);
        if (u == QLatin1String("FALSE") || u == QLatin1String("NO") || u == QLatin1String("0"))
            return base::Value(false);
        throw wrong();
    }
    // A type that none of the cases above knows gets the text untrimmed.
    return base::Value(text);
}

// The checks go from the whole model to the cell, so the last message can name the column without
// leaving the field range. Errors are thrown to the caller; setData turns them into a message.
void UpdatableRows::updateCell(int row, int column, const base::Value& value) {
    if (!isUpdatable()) throw base::Error(3251, refusal_, QStringLiteral("UpdatableRows"));
    if (row < 0 || row >= rs_.recordCount() || column < 0 || column >= rs_.fieldCount())
        throw base::Error(
            3021,
            QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."),
            QStringLiteral("UpdatableRows"));
    if (!isEditable(column))
        throw base::Error(3251,
                          QStringLiteral("The column ") + rs_.field(column).name +
                              QStringLiteral(" cannot be changed here."),
                          QStringLiteral("UpdatableRows"));
    const db::Dialect d = conn_->dialect();
    QString where;
    db::Params keys;
    for (size_t i = 0; i < keyFields_.size(); ++i) {
        if (i) where += QStringLiteral(" AND ");
        const base::Value& key = rs_.cell(row, keyFields_[i]);
        where += quoteName(d, rs_.field(keyFields_[i]).name);
        // In SQL "= NULL" matches no row, so a Null key part is written as IS NULL and adds no
        // parameter.
        if (key.isNull()) {
            where += QStringLiteral(" IS NULL");
        } else {
            where += QStringLiteral(" = ?");
            keys.push_back(key);
        }
    }
    db::Params params{value};
    params.insert(params.end(), keys.begin(), keys.end());
    const QString table = quoteName(d, table_);
    const std::int64_t changed = conn_->execute(
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
            quoteName(d, rs_.field(column).name) + QStringLiteral(" = ? WHERE ") + where,
        params);
    // Some servers count only the rows whose value really changed; a row that is
    // still there but already held the value is no conflict.
    if (changed == 0 && ToDbl(conn_
                                  ->query(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                              QStringLiteral(" WHERE ") + where,
                                          keys)
                                  .value(0)) == 0)
        throw base::Error(
            -2147217864,
            QStringLiteral(
                "The row cannot be located for updating. It was changed or removed by another "
                "user since it was read."),
            QStringLiteral("UpdatableRows"));
    // Positions in the recordset count from 1, model rows from 0. The copy in memory is changed
    // after the database has taken the value, so a failed statement leaves the old one on display.
    rs_.setAbsolutePosition(row + 1);
    rs_.setValue(rs_.field(column).name, value);
}

// A table has no child rows, so a valid parent gives 0, as Qt expects of a flat model; columnCount
// does the same.
int UpdatableRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rs_.recordCount();
}

int UpdatableRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rs_.fieldCount();
}

// Display and edit give the same text, so an editor opens with what the cell shows, and
// valueFromText must be able to read it back.
QVariant UpdatableRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return ToStr(rs_.cell(index.row(), index.column()));
}

QVariant UpdatableRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section < rs_.fieldCount() ? rs_.field(section).name : QString();
    // Row headings count from 1.
    return section + 1;
}

Qt::ItemFlags UpdatableRows::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isEditable(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

// Tests isEditable itself because a caller can come here without asking flags first. False tells
// the view that the cell kept its value.
bool UpdatableRows::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !isEditable(index.column())) return false;
    try {
        updateCell(index.row(), index.column(), valueFromText(index.column(), value.toString()));
    } catch (const base::Error& e) {
        LogError(QString(), false, 1, &e);
        ui::msgBox(e.description(), ui::Exclamation);
        return false;
    }
    // Sent after success alone, for both roles, since both texts come from the changed value.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

}  // namespace core
