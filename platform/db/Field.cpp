#include "Field.h"

#include <QHash>
#include <QRegularExpression>

namespace db {

namespace {

TypeCode readDeclaration(const QString& declared) {
    // Never destroyed: a statement run by a static object's destructor at the
    // program's exit may still read its types.
    static const QRegularExpression& re = *new QRegularExpression(
        QStringLiteral("^\\s*([A-Za-z_ ]*?[A-Za-z_0-9]*)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?"));
    const auto m = re.match(declared);
    QString word = m.captured(1).trimmed().toUpper();
    const std::int64_t size = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    word.remove(QStringLiteral(" UNSIGNED"));
    if (word.isEmpty()) return {ado::VarWChar, 0};
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (word == QLatin1String(n)) return true;
        return false;
    };
    if (is({"VARCHAR", "NVARCHAR", "VARCHAR2", "NVARCHAR2", "CHARACTER VARYING", "TEXT"}) && size > 0)
        return {ado::VarWChar, size};
    if (is({"VARCHAR", "NVARCHAR", "VARCHAR2", "NVARCHAR2"})) return {ado::VarWChar, 255};
    if (is({"CHAR", "NCHAR", "CHARACTER"})) return {ado::WChar, size > 0 ? size : 1};
    if (is({"LONGTEXT", "MEMO", "TEXT", "NTEXT", "CLOB", "NCLOB", "MEDIUMTEXT", "TINYTEXT",
            "LONGCHAR", "NOTE", "LONG VARCHAR"}))
        return {ado::LongVarWChar, ado::LongTextSize};
    if (is({"INTEGER", "INT", "LONG", "INT4", "MEDIUMINT", "COUNTER", "AUTOINCREMENT"}))
        return {ado::Integer, 4};
    if (is({"SMALLINT", "SHORT", "INT2"})) return {ado::SmallInt, 2};
    if (is({"TINYINT", "BYTE"})) return {ado::UnsignedTinyInt, 1};
    if (is({"BIGINT", "INT8"})) return {ado::BigInt, 8};
    if (is({"DOUBLE", "FLOAT", "NUMBER", "DOUBLE PRECISION", "FLOAT8"})) return {ado::Double, 8};
    if (is({"REAL", "SINGLE", "FLOAT4"})) return {ado::Single, 4};
    if (is({"DECIMAL", "NUMERIC", "DEC"})) return {ado::Numeric, 19};
    if (is({"CURRENCY", "MONEY", "SMALLMONEY"})) return {ado::Currency, 8};
    if (is({"DATETIME", "DATE", "TIMESTAMP", "SMALLDATETIME", "DATETIME2", "TIME"}))
        return {ado::Date, 8};
    if (is({"BIT", "YESNO", "BOOLEAN", "LOGICAL", "BOOL"})) return {ado::Boolean, 2};
    if (is({"BLOB", "IMAGE", "LONGBINARY", "OLEOBJECT", "GENERAL", "LONGBLOB", "MEDIUMBLOB",
            "VARBINARY", "BINARY", "BYTEA", "RAW", "LONG RAW"}))
        return {ado::LongVarBinary, size > 0 ? size : 2147483647};
    return {ado::VarWChar, size > 0 ? size : 255};
}

}  // namespace

namespace {
// Set as a thread's cache of declarations ends: a statement run after that, by a
// static object's destructor at the program's exit, reads its types uncached. A
// flag with nothing to destroy stays readable to the thread's last moment.
thread_local bool declarationsGone = false;
struct Declarations {
    QHash<QString, TypeCode> known;
    ~Declarations() { declarationsGone = true; }
};
}  // namespace

TypeCode typeOfDeclaration(const QString& declared) {
    // A database declares few types, and every read of a statement's columns asks
    // for them again: each is read once.
    if (declarationsGone) return readDeclaration(declared);
    thread_local Declarations cache;
    QHash<QString, TypeCode>& known = cache.known;
    auto it = known.constFind(declared);
    if (it == known.constEnd()) {
        if (known.size() >= 512) known.clear();
        it = known.insert(declared, readDeclaration(declared));
    }
    return *it;
}

int FieldIndexIn(const std::vector<Field>& fields, const QString& name) {
    const QString n = name.trimmed();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0) return int(i);
    const int dot = n.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) return FieldIndexIn(fields, n.mid(dot + 1));
    return -1;
}

}  // namespace db
