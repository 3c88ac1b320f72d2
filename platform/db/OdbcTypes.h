#pragma once
// What the ODBC backend reports for a column the driver describes.
#include <QString>
#include <cstdint>

namespace db {

// The field type code of an ODBC SQL type. A column the server declares as a long
// text (text, longtext, clob ...) is a long text even where the driver calls it a
// varying one, as the local file reports it.
int adoTypeOfSqlType(int sqlType, const QString& typeName);

// The defined size of a field: the column size in characters or bytes for texts
// and binaries, the storage size of the value otherwise.
std::int64_t definedSizeOf(int adoType, std::int64_t columnSize);

// "varchar(50)", "decimal(10,2)", "int": the declaration as a table would write it.
QString declaredTypeOf(const QString& typeName, int adoType, std::int64_t columnSize,
                       int decimalDigits);

}  // namespace db
