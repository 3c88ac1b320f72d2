#include "PatientView.h"

#include "app/core/AppState.h"
#include "app/core/Statements.h"

namespace core {

bool PatientViewExists() {
    // Straight on the connection: a missing view is the expected answer here, not a
    // failed query for the error log and the error report.
    try {
        db::Recordset rs =
            SharedConnection().query(QStringLiteral("select * from  VIEWLABPATIENTS  where 1=2 "));
        rs.close();
        return true;
    } catch (const base::Error&) {
        return false;
    }
}

void CreatePatientView() {
    if (PatientViewExists()) return;
    const QString sql =
        QStringLiteral("Create View VIEWLABPATIENTS as ") +
        QStringLiteral(" Select Patient.Code as PatientCode,Patient.name as PatientName,") +
        QStringLiteral(" Patient.age as PatientAge,sex,addr1,addr2,addr3,phone1,mobile, ") +
        QStringLiteral(" Labm.tdate as LabBookDate,LAbm.Labno,Labm.Amt,ConsName,TestNames from ") +
        QStringLiteral(" Labm left outer join patient on Labm.pcode=patient.code ");
    try {
        ExecuteSql(sql);
    } catch (const base::Error&) {
        // ExecuteSql has shown the database's message; the start-up goes on.
    }
}

}  // namespace core
