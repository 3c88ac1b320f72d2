#include "frmCollectionReport.h"

#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SqlDialect.h"
#include "app/core/TextUtilities.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace reports {

frmCollectionReport::frmCollectionReport(QWidget* parent)
    : ReportScreen(QStringLiteral("frmCollectionReport"), QStringLiteral("Total Collection Report"),
                   QStringLiteral("F5:Adjust Width"), parent) {
    zvDate1->setObjectName(QStringLiteral("Fromdt"));
    zvDate2->setObjectName(QStringLiteral("ToDt"));
    Frame1->setObjectName(QStringLiteral("frmwidth"));
    Frame1->setTitle(QStringLiteral("Adjust Width"));
    // Here Esc does nothing and Enter stays Enter.
    setEscapeCloses(false);
    setEnterAsTab(false);

    const DepartmentChoice dept = addDepartmentChoice([this] { CmdDept_Click(); });
    optall = dept.all;
    OptSel = dept.selected;
    CmdDept = dept.pick;
    CmdGridView = addButton(QStringLiteral("CmdGridView"), QStringLiteral("Grid View"));
    ui::connectGuarded(CmdGridView, &QPushButton::clicked, this,
                       [this] { GenCollReport(printing::GridReportKind); });

    zvLabno = addWidthBox(QStringLiteral("zvLabno"), QStringLiteral("Labno"), QStringLiteral("10"));
    zvRectNo =
        addWidthBox(QStringLiteral("zvRectNo"), QStringLiteral("Receipt No"), QStringLiteral("10"));
    zvPName = addWidthBox(QStringLiteral("zvPName"), QStringLiteral("Patient Name"),
                          QStringLiteral("20"));
    zvRAmt = addWidthBox(QStringLiteral("zvRAmt"), QStringLiteral("Receipt Amount"),
                         QStringLiteral("10"));
    zvRDate = addWidthBox(QStringLiteral("zvRDate"), QStringLiteral("Receipt Date"),
                          QStringLiteral("15"));
    zvPayMode = addWidthBox(QStringLiteral("zvPayMode"), QStringLiteral("Payment Mode"),
                            QStringLiteral("8"));
    zvUSername =
        addWidthBox(QStringLiteral("zvUSername"), QStringLiteral("Username"), QStringLiteral("10"));
    finishLoad();
}

void frmCollectionReport::CmdDept_Click() {
    deptcoll_ = PickSeveral(
        this, {QStringLiteral("dsfd"), QStringLiteral("Code"), QStringLiteral("DEPT"),
               QStringLiteral("Select Code,Name From DEPT"), QStringLiteral("Code"),
               QStringLiteral("Code`Name"), QStringLiteral("Select Department"), QString()});
}

// The first field of the rows, a patient's code, becomes the patient's name.
void frmCollectionReport::putPatientNames(db::Recordset& rs) {
    const int rows = rs.recordCount();
    std::vector<int> coded;  // the rows with a code
    std::vector<std::string> keys;
    coded.reserve(size_t(rows));
    keys.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const db::Recordset::Peek code = rs.peek(r, 0);
        if (!code.isUtf8() && code.value().isNull()) continue;
        coded.push_back(r);
        keys.push_back(codeKey(rs, r, 0));
    }
    const DistinctKeys codes = distinctKeys(keys);
    const PatientNames names = patientNames(codes.sorted);
    size_t next = 0;  // the next row with a code
    for (int r = 0; r < rows; ++r) {
        const bool hasCode = next < coded.size() && coded[next] == r;
        const int at = hasCode ? codes.placeOf[next++] : -1;
        if (at >= 0 && names.named[size_t(at)])
            rs.setCellUtf8(r, 0, names.utf8[size_t(at)]);
        else
            rs.setCell(r, 0, base::Value::null());
    }
}

void frmCollectionReport::GenCollReport(int outputKind) {
    const ReportPeriod p = period();
    db::Params params = p.params();
    // The patient's name: on the local file joined in the statement; on a server,
    // where each joined row costs a search of the patient table's key, the code first
    // and its name put in its place once the rows are read.
    const bool namesApart = !core::SharedConnection().isLocalFile();
    QString sql = QStringLiteral("Select ") +
                  (namesApart ? QStringLiteral("R.PCODE as Name") : QStringLiteral("P.Name")) +
                  QStringLiteral(", R.Labno, R.RECTNO, R.AMT, ") +
                  core::SqlDateFormat(QStringLiteral("R.BDATE"), QStringLiteral("BNDATE")) +
                  QStringLiteral(", R.PAYMODE, R.Username from Payment R") +
                  (namesApart ? QString()
                              : QStringLiteral(" left outer join Patient P on R.PCODE = P.CODE")) +
                  QStringLiteral(" where 1=1") + p.condition(QStringLiteral("R.BDATE"));
    if (OptSel->isChecked()) {
        if (deptcoll_.isEmpty()) {
            ui::msgBox(QStringLiteral("Please Select At Least One Department"), ui::OkOnly);
            return;
        }
        // The chosen departments' tests (a test's department is its head's), read
        // from the library once: each receipt's booking is then asked through the
        // index of its test rows alone, not joined to the library row by row.
        QString testsSql = QStringLiteral(
            "select TB.code from testlib TB inner join testlibhead TBH on TB.lcode = TBH.code "
            "where TBH.dcode in ");
        db::Params deptParams;
        addBoundList(testsSql, deptParams, deptcoll_);
        QStringList tests;
        for (db::Recordset rs = openReport(testsSql, deptParams); !rs.eof(); rs.moveNext())
            tests << core::ToStr(rs.value(0));
        if (tests.isEmpty()) {
            ui::msgBox(QStringLiteral("No Data Found"), ui::OkOnly);
            return;
        }
        // Asked of each receipt's own booking, whatever its date: money received in
        // the period for an older booking still counts for its departments.
        sql += QStringLiteral(
            " and exists (select 1 from labtest LT where LT.labno = R.Labno and LT.tcode in ");
        addBoundList(sql, params, tests);
        sql += QLatin1Char(')');
    }
    sql += QStringLiteral(" order by R.BDATE, R.RECTNO");
    db::Recordset rs = openReport(sql, params);
    if (rs.eof() || rs.recordCount() < 1) {
        ui::msgBox(QStringLiteral("No Data Found"), ui::OkOnly);
        return;
    }
    // The patients' names by their codes' key: a receipt whose patient the table
    // lacks prints no name.
    if (namesApart) putPatientNames(rs);
    rs.moveFirst();
    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.group = QStringLiteral("BNDATE");
    printing::AddReportColumn(cols, QStringLiteral("Patient Name"), QStringLiteral("Name"),
                              widthOf(zvPName), o);
    printing::AddReportColumn(cols, QStringLiteral("Lab No."), QStringLiteral("labno"),
                              widthOf(zvLabno), o);
    printing::AddReportColumn(cols, QStringLiteral("Receipt No."), QStringLiteral("RECTNO"),
                              widthOf(zvRectNo), o);
    printing::ColumnOptions money = o;
    money.totals = true;
    money.showdecimal = true;  // amounts print with their paise
    printing::AddReportColumn(cols, QStringLiteral("Receipt Amount"), QStringLiteral("AMT"),
                              widthOf(zvRAmt), money);
    printing::AddReportColumn(cols, QStringLiteral("Receipt Date"), QStringLiteral("BNDATE"),
                              widthOf(zvRDate), o);
    printing::AddReportColumn(cols, QStringLiteral("Payment Mode"), QStringLiteral("Paymode"),
                              widthOf(zvPayMode), o);
    printing::AddReportColumn(cols, QStringLiteral("Username"), QStringLiteral("Username"),
                              widthOf(zvUSername), o);
    printing::ReportJob job = standardJob(rs, QStringLiteral("Total Collection Report"));
    job.titles[1] = QStringLiteral("From Date :- ") + TitleDate(zvDate1->value()) +
                    QStringLiteral(" To Date :- ") + TitleDate(zvDate2->value());
    run(outputKind, cols, job);
}

}  // namespace reports
