#include "PatientView.h"

#include "app/core/AppState.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"

namespace core {

namespace {

// The columns of the view as the program first made it, before it carried the
// sample label's columns.
const QStringList& FirstFormColumns() {
    static const QStringList columns{
        QStringLiteral("PatientCode"), QStringLiteral("PatientName"), QStringLiteral("PatientAge"),
        QStringLiteral("sex"),         QStringLiteral("addr1"),       QStringLiteral("addr2"),
        QStringLiteral("addr3"),       QStringLiteral("phone1"),      QStringLiteral("mobile"),
        QStringLiteral("LabBookDate"), QStringLiteral("Labno"),       QStringLiteral("Amt"),
        QStringLiteral("ConsName"),    QStringLiteral("TestNames")};
    return columns;
}

// The view's column names; empty when it does not open. Straight on the
// connection: a missing view is the expected answer here, not a failed query for
// the error log and the error report.
QStringList ViewColumns() {
    try {
        db::Recordset rs =
            SharedConnection().query(QStringLiteral("select * from  VIEWLABPATIENTS  where 1=2 "));
        QStringList names;
        for (int f = 0; f < rs.fieldCount(); ++f) names << rs.field(f).name;
        rs.close();
        return names;
    } catch (const base::Error&) {
        return {};
    }
}

bool IsFirstForm(const QStringList& columns) {
    if (columns.size() != FirstFormColumns().size()) return false;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(FirstFormColumns()[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

}  // namespace

bool PatientViewExists() {
    return !ViewColumns().isEmpty();
}

QString PatientViewStatement() {
    // After the booking's own columns, those the automatic sample label names
    // (the columns of printlabel), so that a booking's labels printed through the
    // view show the patient, age and sex, type, pay mode, date and tests as the
    // sample labels do.
    const QString type =
        QStringLiteral("upper(") + SqlRTrim(QStringLiteral("Labm.mrdtype")) + QStringLiteral(")");
    const QString ltype = SqlIif(
        type + QStringLiteral("='I'"), QStringLiteral("'IPD'"),
        SqlIif(type + QStringLiteral("='O'"), QStringLiteral("'OPD'"), QStringLiteral("''")));
    return QStringLiteral("Create View VIEWLABPATIENTS as ") +
           QStringLiteral(" Select Patient.Code as PatientCode,Patient.name as PatientName,") +
           QStringLiteral(" Patient.age as PatientAge,sex,addr1,addr2,addr3,phone1,mobile, ") +
           QStringLiteral(" Labm.tdate as LabBookDate,LAbm.Labno,Labm.Amt,ConsName,TestNames") +
           QStringLiteral(", Patient.name as name,") +
           SqlConcat(QStringLiteral("Patient.age"), QStringLiteral("Patient.sex"),
                     QStringLiteral("'/'")) +
           QStringLiteral(" as ageSex, Labm.tdate as labdate, Labm.TestNames as lgroup,") + ltype +
           QStringLiteral(" as ltype, Labm.cashval as paymentType from ") +
           QStringLiteral(" Labm left outer join patient on Labm.pcode=patient.code ");
}

void CreatePatientView() {
    const QStringList columns = ViewColumns();
    if (!columns.isEmpty() && !IsFirstForm(columns)) return;
    try {
        // The program's own first form gives way to the current one; a view of
        // any other form is the laboratory's and stays.
        if (!columns.isEmpty()) ExecuteSql(QStringLiteral("drop view VIEWLABPATIENTS"));
        ExecuteSql(PatientViewStatement());
    } catch (const base::Error&) {
        // ExecuteSql has shown the database's message; the start-up goes on.
    }
}

}  // namespace core
