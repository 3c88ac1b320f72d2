/*
 * Fills in department reporting types through the program's shared database helpers: one function
 * adds a single type row if its code is absent, the other walks all departments and updates those
 * without a usable type.
 */
#include "ReportingTypes.h"

#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"

namespace core {

void EnsureReportingType(const QString& code, const QString& name) {
    QString value = code;
    const bool absent = IsValueAbsent(QStringLiteral("S"), value, QStringLiteral("code"),
                                      QStringLiteral("DTypMaster"));
    if (!absent) return;
    ColumnValues cols;
    AddColumnValue(cols, QStringLiteral("code"), base::Value(code));
    AddColumnValue(cols, QStringLiteral("name"), base::Value(name));
    SaveRecord(QStringLiteral("DTypMaster"), QStringLiteral("I"), cols);
}

void SetMissingDepartmentTypes() {
    db::Recordset rs;
    OpenRecordset(rs, QStringLiteral("select * from dept "));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString type = ToStr(rs.value(QStringLiteral("Dtyp"))).trimmed().toUpper();
        // Compared trimmed and upper-cased, so a stored "l " counts as set and its row is left
        // untouched, upload mark included.
        if (type == QLatin1String("L") || type == QLatin1String("X")) continue;
        const QString code = ToStr(rs.value(QStringLiteral("code")));
        // A code stored as "lab " still gets "L" here, while the update below matches on the
        // untrimmed text that was read.
        const QString newType = code.trimmed().toUpper() == QLatin1String("LAB")
                                    ? QStringLiteral("L")
                                    : QStringLiteral("X");
        // The code exactly as stored, trailing blanks included, quoted by the one routine.
        ExecuteSql(QStringLiteral("update dept set dtyp='") + newType +
                   QStringLiteral("', isUploaded=0 where code=") +
                   db::Connection::quoteLiteral(code));
    }
    rs.close();
}

}  // namespace core
