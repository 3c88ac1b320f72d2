/*
 * Translates what an ODBC driver tells of a column into the type code, size and declaration text
 * reported for its field. The functions keep no state between calls, but definedSizeOf and
 * declaredTypeOf switch on the ado code that adoTypeOfSqlType returns, not on the driver's SQL
 * type. A code newly added to the first mapping falls into the default branches of the other two
 * until they are given a case for it.
 */
#include "OdbcTypes.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "Field.h"

namespace db {

// The driver's number picks the code first; the declared name can then only turn a short text into
// a long one. A number the switch lacks stays VarWChar and goes through the same name check.
int adoTypeOfSqlType(int sqlType, const QString& typeName) {
    int type = ado::VarWChar;
    switch (sqlType) {
        case SQL_CHAR:
            type = ado::Char;
            break;
        case SQL_WCHAR:
            type = ado::WChar;
            break;
        case SQL_VARCHAR:
            type = ado::VarChar;
            break;
        case SQL_WVARCHAR:
            type = ado::VarWChar;
            break;
        case SQL_LONGVARCHAR:
            type = ado::LongVarChar;
            break;
        case SQL_WLONGVARCHAR:
            type = ado::LongVarWChar;
            break;
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            type = ado::Numeric;
            break;
        case SQL_INTEGER:
            type = ado::Integer;
            break;
        case SQL_SMALLINT:
            type = ado::SmallInt;
            break;
        case SQL_TINYINT:
            type = ado::UnsignedTinyInt;
            break;
        case SQL_BIGINT:
            type = ado::BigInt;
            break;
        case SQL_REAL:
            type = ado::Single;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            type = ado::Double;
            break;
        case SQL_BIT:
            type = ado::Boolean;
            break;
        case SQL_TYPE_DATE:
        case SQL_DATE:
            type = ado::DBDate;
            break;
        case SQL_TYPE_TIME:
        case SQL_TIME:
            type = ado::DBTime;
            break;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
            type = ado::DBTimeStamp;
            break;
        case SQL_BINARY:
            type = ado::Binary;
            break;
        case SQL_VARBINARY:
            type = ado::VarBinary;
            break;
        case SQL_LONGVARBINARY:
            type = ado::LongVarBinary;
            break;
        default:
            break;
    }
    // Narrow and wide stay apart here: SQL_VARCHAR declared as a long text becomes LongVarChar,
    // SQL_WVARCHAR with the same declaration LongVarWChar. Numbers, dates and binaries keep their
    // code whatever the name says.
    if ((type == ado::VarChar || type == ado::VarWChar || type == ado::Char ||
         type == ado::WChar) &&
        typeOfDeclaration(typeName).type == ado::LongVarWChar)
        type = (type == ado::VarChar || type == ado::Char) ? ado::LongVarChar : ado::LongVarWChar;
    return type;
}

std::int64_t definedSizeOf(int adoType, std::int64_t columnSize) {
    switch (adoType) {
        case ado::Char:
        case ado::WChar:
        case ado::VarChar:
        case ado::VarWChar:
        case ado::Binary:
        case ado::VarBinary:
            // A size of 0 or less counts as unknown and becomes 255, while a varchar(50) reports
            // its 50.
            return columnSize > 0 ? columnSize : 255;
        case ado::LongVarChar:
        case ado::LongVarWChar:
            return columnSize > 0 ? columnSize : ado::LongTextSize;
        case ado::LongVarBinary:
            return columnSize > 0 ? columnSize : 2147483647;
        case ado::UnsignedTinyInt:
            return 1;
        case ado::SmallInt:
        case ado::Boolean:
            return 2;
        case ado::Integer:
        case ado::Single:
            return 4;
        case ado::Numeric:
            // The same for every precision: decimal(10,2) and decimal(18,4) both report 19.
            return 19;
        // Dates and the wide numbers take the size the local file reports for them.
        default:
            return 8;
    }
}

QString declaredTypeOf(const QString& typeName, int adoType, std::int64_t columnSize,
                       int decimalDigits) {
    const QString name = typeName.trimmed().toLower();
    // Without a type name there is no declaration to build, so the result is a null string even
    // when the size is known.
    if (name.isEmpty()) return {};
    switch (adoType) {
        case ado::Char:
        case ado::WChar:
        case ado::VarChar:
        case ado::VarWChar:
        case ado::Binary:
        case ado::VarBinary:
            // A name that already carries its size is kept as it is: "varchar(50)" does not become
            // "varchar(50)(50)".
            if (columnSize > 0 && !name.contains(QLatin1Char('(')))
                return QStringLiteral("%1(%2)").arg(name).arg(columnSize);
            return name;
        case ado::Numeric:
            // Precision and scale are both written, even for a scale of 0: "DECIMAL" with 10 and 0
            // gives "decimal(10,0)".
            if (columnSize > 0 && !name.contains(QLatin1Char('(')))
                return QStringLiteral("%1(%2,%3)").arg(name).arg(columnSize).arg(decimalDigits);
            return name;
        default:
            // Long texts, long binaries, integers and dates take no length, so a column size
            // passed for them is ignored.
            return name;
    }
}

}  // namespace db
