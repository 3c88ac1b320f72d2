#include "frmtstrep.h"

#include <QEvent>
#include <QGroupBox>
#include <QPushButton>

#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/HoverColours.h"
#include "app/core/SqlDialect.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"

namespace reports {

frmtstrep::frmtstrep(QWidget* parent)
    : ReportScreen(QStringLiteral("frmtstrep"), QStringLiteral("Patient Test Report"),
                   QStringLiteral("F5: Adjust Widths"), parent) {
    zvDate1->setObjectName(QStringLiteral("fromdte"));
    zvDate2->setObjectName(QStringLiteral("todte"));
    Frame1->setTitle(QStringLiteral("Field Length"));
    setEscapeCloses(false);
    cmdok = addButton(QStringLiteral("cmdok"), QStringLiteral("Refresh Report"));
    cmdok->setToolTip(QStringLiteral("Refresh Report"));
    hover_ = new core::HoverColours(this, {cmdok});
    MSHFlexGrid1 = new ui::Grid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setMinimumSize(700, 220);
    addFilter(QString(), MSHFlexGrid1);
    static const char* captions[] = {
        "Date",    "Test Name",  "Amount",      "Patient Name",
        "Lab No.", "Recipt No.", "Patient No.", "Referal Consultant Name"};
    static const int widths[] = {990, 3700, 900, 1900, 1500, 1500, 1500, 2500};
    MSHFlexGrid1->setCols(8);
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    for (int c = 0; c < 8; ++c) {
        MSHFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        MSHFlexGrid1->setColWidth(c, widths[c]);
    }
    zvTextBox1 = addWidthBox(QStringLiteral("zvTextBox1"), QStringLiteral("Patient Name"), {});
    zvTextBox2 = addWidthBox(QStringLiteral("zvTextBox2"), QStringLiteral("Test Name"), {});
    zvTextBox3 = addWidthBox(QStringLiteral("zvTextBox3"), QStringLiteral("Amount"), {});
    zvTextBox4 = addWidthBox(QStringLiteral("zvTextBox4"), QStringLiteral("Lab No."), {});
    zvTextBox5 = addWidthBox(QStringLiteral("zvTextBox5"), QStringLiteral("Recipt No."), {});
    zvTextBox6 = addWidthBox(QStringLiteral("zvTextBox6"), QStringLiteral("Patient No."), {});
    zvTextBox7 =
        addWidthBox(QStringLiteral("zvTextBox7"), QStringLiteral("Referal Consultant"), {});
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    finishLoad();
}

void frmtstrep::Defaultcolor() {
    hover_->Defaultcolor();
}

void frmtstrep::cmdok_Click() {
    const ReportPeriod p = period();
    // One statement with the names joined; a booked profile, group or package is
    // one line at its rate, however many member rows carry it.
    const QString sql =
        QStringLiteral(
            "select T.labno as LABN, T.bcode, max(T.rate) as AMOUNT, labm.tdate as testdate, "
            "labm.rctno as rct, labm.patno as pat, labm.pcode as PATN, labm.refcon as REF, "
            "B.name as testname, P.name as patname, C.name as consname from ((((labtest T "
            "inner join testlib TL on TL.code = T.tcode) inner join labm on labm.labno = "
            "T.labno) left outer join testlib B on B.code = T.bcode) left outer join patient P "
            "on P.code = labm.pcode) left outer join consmast C on C.code = labm.refcon where "
            "1=1") +
        p.condition(QStringLiteral("T.tdate")) +
        QStringLiteral(
            " group by T.labno, T.bcode, labm.tdate, labm.rctno, labm.patno, labm.pcode, "
            "labm.refcon, B.name, P.name, C.name order by T.labno, T.bcode");
    db::Recordset rs = openReport(sql, p.params());
    lines_.clear();
    // A name its master lacks shows as its code.
    auto named = [&rs](const char* name, const char* code) {
        const base::Value& v = rs.value(QLatin1String(name));
        return v.isNull() ? core::ToStr(rs.value(QLatin1String(code))) : core::ToStr(v);
    };
    for (; !rs.eof(); rs.moveNext()) {
        Line l;
        l.dat = core::ToDate(rs.value(QStringLiteral("testdate")));
        l.test = named("testname", "bcode");
        l.amt = core::ToDbl(rs.value(QStringLiteral("AMOUNT")));
        l.pat = named("patname", "PATN");
        l.labn = core::ToStr(rs.value(QStringLiteral("LABN")));
        l.rct = core::ToStr(rs.value(QStringLiteral("rct")));
        l.patn = core::ToStr(rs.value(QStringLiteral("pat")));
        l.refr = named("consname", "REF");
        lines_.push_back(l);
    }
    MSHFlexGrid1->setRedraw(false);
    MSHFlexGrid1->setRows(int(lines_.size()) + 2);
    int r = 1;
    for (const Line& l : lines_) {
        const QStringList cells{l.dat.format(QStringLiteral("dd/mm/yyyy")),
                                l.test,
                                QString::number(l.amt, 'g', 15),
                                l.pat,
                                l.labn,
                                l.rct,
                                l.patn,
                                l.refr};
        for (int c = 0; c < 8; ++c) MSHFlexGrid1->setTextMatrix(r, c, cells[c]);
        ++r;
    }
    for (int c = 0; c < 8; ++c) MSHFlexGrid1->setTextMatrix(r, c, QString());
    MSHFlexGrid1->setRedraw(true);
    MSHFlexGrid1->show();
    core::StripeGridRows(MSHFlexGrid1, false);
}

void frmtstrep::report(int outputKind) {
    // The rows of this screen's last fill, in memory: two workstations never print
    // each other's lines, and nothing is read back from the grid's texts.
    std::vector<db::Field> fields{{QStringLiteral("pat"), db::ado::VarWChar, 50, {}},
                                  {QStringLiteral("test"), db::ado::VarWChar, 100, {}},
                                  {QStringLiteral("amt"), db::ado::Double, 8, {}},
                                  {QStringLiteral("refr"), db::ado::VarWChar, 50, {}},
                                  {QStringLiteral("dat"), db::ado::Date, 8, {}},
                                  {QStringLiteral("labn"), db::ado::VarWChar, 20, {}},
                                  {QStringLiteral("rct"), db::ado::VarWChar, 20, {}},
                                  {QStringLiteral("patn"), db::ado::VarWChar, 20, {}}};
    db::Recordset::Builder b(fields.size());
    for (const Line& l : lines_) {
        b.add(l.pat);
        b.add(l.test);
        b.add(l.amt);
        b.add(l.refr);
        b.add(l.dat);
        b.add(l.labn);
        b.add(l.rct);
        b.add(l.patn);
    }
    db::Recordset rs = b.finish(fields, QStringLiteral("patienttests"));
    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.showzero = true;
    printing::AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("dat"),
                              base::Value(11.0), o);
    printing::AddReportColumn(cols, QStringLiteral("Test"), QStringLiteral("test"),
                              widthOf(zvTextBox2), o);
    printing::ColumnOptions money = o;
    money.totals = true;
    money.showdecimal = true;  // amounts print with their paise
    printing::AddReportColumn(cols, QStringLiteral("Rate"), QStringLiteral("amt"),
                              widthOf(zvTextBox3), money);
    printing::AddReportColumn(cols, QStringLiteral("Patient"), QStringLiteral("pat"),
                              widthOf(zvTextBox1), o);
    printing::AddReportColumn(cols, QStringLiteral("LabNo."), QStringLiteral("labn"),
                              widthOf(zvTextBox4), o);
    printing::AddReportColumn(cols, QStringLiteral("Recipt"), QStringLiteral("rct"),
                              widthOf(zvTextBox5), o);
    printing::AddReportColumn(cols, QStringLiteral("PatNo."), QStringLiteral("patn"),
                              widthOf(zvTextBox6), o);
    printing::AddReportColumn(cols, QStringLiteral("Ref. Cons."), QStringLiteral("refr"),
                              widthOf(zvTextBox7), o);
    if (rs.recordCount() > 0) rs.moveFirst();
    run(outputKind, cols, standardJob(rs, QStringLiteral("Patient Test Report")));
}

}  // namespace reports
