#include "FRMDEPBKRP.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <exception>
#include <map>

#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/TextUtilities.h"
#include "app/core/frmDetailError.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace reports {

namespace {

struct RevenueRow {
    QString labno, pcode, cons, tests;
    double amt = 0, paid = 0, conc = 0, bal = 0;
    base::DateTime bdate;
    std::map<QString, double> departments;  // column name, rates
};

}  // namespace

FRMDEPBKRP::FRMDEPBKRP(QWidget* parent)
    : ReportScreen(QStringLiteral("FRMDEPBKRP"), QStringLiteral("Department  Revenue Summary"),
                   QStringLiteral("F5: Adjust Widths Esc: To Exit"), parent) {
    auto* heading = new QLabel(QStringLiteral("Department Revenue Summary"), this);
    heading->setObjectName(QStringLiteral("Label3"));
    addFilter(QString(), heading);
    const DepartmentChoice dept = addDepartmentChoice([this] { CmdDept_Click(); });
    optall = dept.all;
    OptSel = dept.selected;
    CmdDept = dept.pick;
    Check1 = new QCheckBox(QStringLiteral("Details &Only"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    addFilter(QString(), Check1);
    // No default widths: only the four amounts print until widths are typed.
    tlabno11 = addWidthBox(QStringLiteral("tlabno11"), QStringLiteral("Lab No"), QString());
    tname = addWidthBox(QStringLiteral("tname"), QStringLiteral("Name"), QString());
    trefby11 = addWidthBox(QStringLiteral("trefby11"), QStringLiteral("Reff. by"), QString());
    ttests11 = addWidthBox(QStringLiteral("ttests11"), QStringLiteral("Tests"), QString());
    tamt = addWidthBox(QStringLiteral("tamt"), QStringLiteral("Amt"), QString());
    Tbal = addWidthBox(QStringLiteral("Tbal"), QStringLiteral("Balance"), QString());
    tdept = addWidthBox(QStringLiteral("tdept"), QStringLiteral("Dept"), QString());
    finishLoad();
}

void FRMDEPBKRP::CmdDept_Click() {
    chosen_ = PickSeveral(
        this, {QStringLiteral("dsfd"), QStringLiteral("code"), QStringLiteral("dept"),
               QStringLiteral("Select Code,Name From DEPT"), QStringLiteral("code"),
               QStringLiteral("Code`Name"), QStringLiteral("Select Department"), QString()});
}

QString FRMDEPBKRP::Getcodeforstr(const QString& code) const {
    for (const auto& [c, column] : map_)
        if (c == code) return column;
    return {};
}

QString FRMDEPBKRP::AddDepartmentColumn(const QString& code) {
    const QString column = nextColumn_;
    map_.emplace_back(code, column);
    nextColumn_ = core::NextCode(nextColumn_);
    return column;
}

void FRMDEPBKRP::report(int outputKind) {
    // Errors here are the screen's own: the description, then the details window.
    QString description;
    try {
        runReport(outputKind);
        return;
    } catch (const base::Error& e) {
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    }
    ui::msgBox(description);
    core::ShowErrorDetails(description, QString(), this);
}

void FRMDEPBKRP::runReport(int outputKind) {
    const bool selected = OptSel->isChecked();
    if (selected && chosen_.isEmpty()) {
        ui::msgBox(QStringLiteral("Please Select At Least One Department"), ui::OkOnly);
        return;
    }
    map_.clear();
    nextColumn_ = QStringLiteral("D00000");
    QString deptSql = QStringLiteral("select code from dept");
    db::Params deptParams;
    QStringList marks;
    for (const QString& c : chosen_) {
        marks << QStringLiteral("?");
        deptParams.push_back(c);
    }
    if (selected)
        deptSql +=
            QStringLiteral(" where code in (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
    db::Recordset depts = openReport(deptSql + QStringLiteral(" order by code"), deptParams);
    for (; !depts.eof(); depts.moveNext()) AddDepartmentColumn(core::ToStr(depts.value(0)));

    const ReportPeriod p = period();
    // The balance and the paid amount once per booking, in the inner select; the
    // booked item's own department from its library row.
    const QString sql =
        QStringLiteral(
            "select B.*, labtest.bcode, labtest.tcode, labtest.dcode, labtest.rate as TAMT, "
            "item.dcode as itemdept from ((select labm.conca, labm.testcodes, labm.refcon, "
            "labm.labno, labm.pcode, labm.tdate, labm.ramt, ") +
        LabBalanceSql(QStringLiteral("labm.labno")) + QStringLiteral(" as labBalance, ") +
        LabPaidSql(QStringLiteral("labm.labno")) +
        QStringLiteral(" as LabPaid from labm where 1=1") +
        p.condition(QStringLiteral("labm.tdate")) +
        QStringLiteral(
            ") B inner join labtest on labtest.labno = B.labno) left outer join testlib item on "
            "item.code = labtest.bcode order by B.labno, labtest.bcode, labtest.tcode");
    db::Recordset rs = openReport(sql, p.params());

    std::vector<RevenueRow> rows;
    RevenueRow current;
    bool open = false, counted = false;
    QString runCode, runDept;
    double runRate = 0;
    bool inRun = false;
    auto endRun = [&] {
        if (!inRun) return;
        inRun = false;
        QString dept = runDept.trimmed().isEmpty() ? QStringLiteral("MISC") : runDept;
        if (selected && !chosen_.contains(dept)) return;
        QString column = Getcodeforstr(dept);
        if (column.isEmpty()) column = AddDepartmentColumn(dept);
        current.departments[column] += runRate;
        counted = true;
    };
    auto endBooking = [&] {
        endRun();
        if (open && counted) rows.push_back(current);
        open = counted = false;
    };
    for (; !rs.eof(); rs.moveNext()) {
        const QString labno = core::ToStr(rs.value(QStringLiteral("labno")));
        if (!open || labno != current.labno) {
            endBooking();
            current = RevenueRow{};
            current.labno = labno;
            current.pcode = core::ToStr(rs.value(QStringLiteral("pcode")));
            current.cons = core::ToStr(rs.value(QStringLiteral("refcon")));
            current.tests = core::ToStr(rs.value(QStringLiteral("testcodes")));
            current.amt = RoundAmount(core::ToDbl(rs.value(QStringLiteral("ramt"))));
            current.conc = RoundAmount(core::ToDbl(rs.value(QStringLiteral("conca"))));
            current.paid = RoundAmount(core::ToDbl(rs.value(QStringLiteral("LabPaid"))));
            current.bal = RoundAmount(core::ToDbl(rs.value(QStringLiteral("labBalance"))));
            current.bdate = core::DayStart(core::ToDate(rs.value(QStringLiteral("tdate"))));
            open = true;
        }
        const QString code = core::ToStr(rs.value(QStringLiteral("bcode")));
        if (inRun && code != runCode) endRun();
        // Each booked item counts once: a profile's member rows carry its whole rate.
        // Its department is the item's own; without a library row, that of its last
        // member in test-code order.
        const base::Value& itemDept = rs.value(QStringLiteral("itemdept"));
        runDept = itemDept.isNull() ? core::ToStr(rs.value(QStringLiteral("dcode")))
                                    : core::ToStr(itemDept);
        runCode = code;
        runRate = core::ToDbl(rs.value(QStringLiteral("TAMT")));
        inRun = true;
    }
    endBooking();

    std::vector<db::Field> fields{{QStringLiteral("Labno"), db::ado::VarWChar, 10, {}},
                                  {QStringLiteral("Pcode"), db::ado::VarWChar, 10, {}},
                                  {QStringLiteral("Cons"), db::ado::VarWChar, 10, {}},
                                  {QStringLiteral("TestCode"), db::ado::VarWChar, 255, {}},
                                  {QStringLiteral("Amt"), db::ado::Double, 8, {}},
                                  {QStringLiteral("Paid"), db::ado::Double, 8, {}},
                                  {QStringLiteral("Conc"), db::ado::Double, 8, {}},
                                  {QStringLiteral("Bal"), db::ado::Double, 8, {}},
                                  {QStringLiteral("bdate"), db::ado::Date, 8, {}}};
    for (const auto& entry : map_) fields.push_back({entry.second, db::ado::Double, 8, {}});
    db::Recordset::Builder b(fields.size());
    for (const RevenueRow& r : rows) {
        b.add(r.labno);
        b.add(r.pcode);
        b.add(r.cons);
        b.add(r.tests);
        b.add(r.amt);
        b.add(r.paid);
        b.add(r.conc);
        b.add(r.bal);
        b.add(r.bdate);
        for (const auto& entry : map_) {
            const auto it = r.departments.find(entry.second);
            b.add(it == r.departments.end() ? base::Value::null() : base::Value(it->second));
        }
    }
    db::Recordset revenue = b.finish(fields, QStringLiteral("revenue"));

    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.showzero = true;
    o.sumonly = Check1->isChecked();
    if (!Check1->isChecked()) o.group = QStringLiteral("BDATE");
    auto widest = [](const zvTextBox* box) {
        return base::Value(std::max(11.0, core::ToDbl(box->text())));
    };
    printing::AddReportColumn(cols, QStringLiteral("Lab No."), QStringLiteral("Labno"),
                              widthOf(tlabno11), o);
    printing::ColumnOptions named = o;
    named.masttabname = QStringLiteral("Patient");
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("Pcode"), widthOf(tname),
                              named);
    named.masttabname = QStringLiteral("ConsMast");
    printing::AddReportColumn(cols, QStringLiteral("Ref By"), QStringLiteral("Cons"),
                              widthOf(trefby11), named);
    printing::AddReportColumn(cols, QStringLiteral("Tests"), QStringLiteral("TestCode"),
                              widthOf(ttests11), o);
    printing::ColumnOptions money = o;
    money.totals = true;
    money.showdecimal = true;  // amounts print with their paise
    printing::AddReportColumn(cols, QStringLiteral("Total Amt"), QStringLiteral("Amt"),
                              widest(tamt), money);
    printing::AddReportColumn(cols, QStringLiteral("Conc."), QStringLiteral("Conc"), widest(tamt),
                              money);
    printing::AddReportColumn(cols, QStringLiteral("Amt Paid"), QStringLiteral("Paid"),
                              widest(tamt), money);
    printing::AddReportColumn(cols, QStringLiteral("Balance"), QStringLiteral("Bal"), widest(Tbal),
                              money);
    for (const auto& [code, column] : map_)
        printing::AddReportColumn(cols, code.trimmed().toUpper(), column, widthOf(tdept), money);
    const QString title = QStringLiteral("Dept. Revenue Summary from ") +
                          TitleDate(zvDate1->value()) + QStringLiteral(" To ") +
                          TitleDate(zvDate2->value());
    if (revenue.recordCount() > 0) revenue.moveFirst();
    run(outputKind, cols, standardJob(revenue, title));
}

}  // namespace reports
