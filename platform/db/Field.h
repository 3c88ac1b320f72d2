#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace db {

// Field type codes as the system's callers test them.
namespace ado {
constexpr int Empty = 0;
constexpr int SmallInt = 2;
constexpr int Integer = 3;
constexpr int Single = 4;
constexpr int Double = 5;
constexpr int Currency = 6;
constexpr int Date = 7;
constexpr int Boolean = 11;
constexpr int Decimal = 14;
constexpr int TinyInt = 16;
constexpr int UnsignedTinyInt = 17;
constexpr int BigInt = 20;
constexpr int Binary = 128;
constexpr int Char = 129;
constexpr int WChar = 130;
constexpr int Numeric = 131;
constexpr int DBDate = 133;
constexpr int DBTime = 134;
constexpr int DBTimeStamp = 135;
constexpr int VarChar = 200;
constexpr int LongVarChar = 201;
constexpr int VarWChar = 202;
constexpr int LongVarWChar = 203;
constexpr int VarBinary = 204;
constexpr int LongVarBinary = 205;

// The defined size a long text reports.
constexpr std::int64_t LongTextSize = 536870910;
}  // namespace ado

// One column of a result.
struct Field {
    QString name;
    int type = ado::VarWChar;
    std::int64_t definedSize = 0;
    QString declaredType;  // as the table declares it, "" for computed columns
};

// The index of the field of that name (any case, blanks around it ignored), or -1;
// "table.column" reaches the column of that name.
int FieldIndexIn(const std::vector<Field>& fields, const QString& name);

// One column of a table, as the catalogue reports it.
struct ColumnInfo {
    QString name;
    QString declaredType;  // "VARCHAR(50)", "DATETIME", ...
    int type = ado::VarWChar;
    std::int64_t size = 0;
    bool nullable = true;
    bool primaryKey = false;
    QString defaultValue;
    int position = 0;  // 1-based
    bool operator==(const ColumnInfo&) const = default;
};

// One table of the catalogue with its columns in column order.
struct TableColumns {
    QString table;
    std::vector<ColumnInfo> columns;
};

struct IndexInfo {
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
    bool primaryKey = false;
};

// The key column a MariaDB table gets when its rows have no key of their own: a
// cluster needs one to certify and apply a row's change. It is INVISIBLE there, so
// `select *` and an insert without a column list leave it out, and the catalogue
// leaves it and its index out too: the program sees the table as it declared it.
inline QString rowKeyColumn() {
    return QStringLiteral("corv_rowkey");
}

// The width of a voucher's code (accounts.vcode), which MariaDB keeps in a virtual
// column of its own for the index a series' draw reads through (codes of one width
// only). INVISIBLE as the row key is, and left out of the catalogue with its index.
inline QString voucherWidthColumn() {
    return QStringLiteral("corv_vcodewidth");
}

// The field type and defined size of a declared type word ("varchar(50)" gives
// 202 and 50, "memo" 203 and the long-text size). The same table serves every
// backend, so a column reports the same type whichever database holds it.
struct TypeCode {
    int type;
    std::int64_t size;
};
TypeCode typeOfDeclaration(const QString& declaredType);

}  // namespace db
