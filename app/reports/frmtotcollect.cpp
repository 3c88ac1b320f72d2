/*
 * Prints the revenue of a period, one row per booking with a lab number, grouped by day. The
 * constructor builds the filters and sets them to today; showTimes swaps the plain dates for
 * pickers with a time, and cmdpanel_Click stores the chosen panels in panellist_. GenReport reads
 * these filters, queries the bookings, joins each with its paid amount and balance in memory, and
 * keeps the result in rsrevenue_ before printing it. The field list in revenueFields and the order
 * in which GenReport adds values must change together, since they are matched by position.
 */
#include "frmtotcollect.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace reports {

namespace {

// Makes a picker that starts hidden and belongs to its parent widget; showTimes decides later
// whether it is seen.
QDateTimeEdit* dateTimePicker(QWidget* parent, const QString& name) {
    auto* p = new QDateTimeEdit(parent);
    p->setObjectName(name);
    // English months whatever the workstation's settings.
    p->setLocale(QLocale::c());
    // HH counts the hours to 23 even beside AP, so half past two in the afternoon shows as 14:30
    // PM.
    p->setDisplayFormat(QStringLiteral("dd/MMM/yyyy HH:mm AP"));
    p->hide();
    return p;
}

// The fields of the rows the report prints, in their order.
std::vector<db::Field> revenueFields() {
    auto text = [](const char* n, int size) {
        return db::Field{QString::fromLatin1(n), db::ado::VarWChar, size, {}};
    };
    auto memo = [](const char* n) {
        return db::Field{QString::fromLatin1(n), db::ado::LongVarWChar, 4000, {}};
    };
    auto number = [](const char* n) {
        return db::Field{QString::fromLatin1(n), db::ado::Double, 8, {}};
    };
    // Seventeen fields, filled by seventeen rows.add calls in GenReport in this same order. A
    // field inserted here without its value there would shift the later values into the wrong
    // columns. The names are also what the report columns and the grouping refer to.
    return {text("labno", 50),
            memo("patname"),
            text("iscancel", 50),
            memo("consname"),
            memo("TestCodes"),
            number("ramt"),
            number("conca"),
            text("rectno", 100),
            number("amt"),
            number("Paidamt"),
            number("Balamt"),
            {"cancel", db::ado::Integer, 4, {}},
            number("OriginalAmt"),
            {"tdate", db::ado::Date, 8, {}},
            {"adate", db::ado::Date, 8, {}},
            text("panel", 100),
            number("HomeColl")};
}

}  // namespace

// Builds the filters and width boxes first, then sets the opening state after finishLoad, so that
// today's dates win over whatever finishLoad leaves in them.
frmtotcollect::frmtotcollect(QWidget* parent)
    : ReportScreen(QStringLiteral("frmtotcollect"), QStringLiteral("Total Revenue Report"),
                   QStringLiteral("F5: Adjust Widths Esc: To Exit"), parent) {
    Frame1->setTitle(QStringLiteral("Adjust Widths "));
    DTfromdate = dateTimePicker(this, QStringLiteral("DTfromdate"));
    DTtodate = dateTimePicker(this, QStringLiteral("DTtodate"));
    addFilter(QStringLiteral("From"), DTfromdate);
    addFilter(QStringLiteral("To"), DTtodate);
    chkreqtm = new QCheckBox(QStringLiteral("Time Required"), this);
    chkreqtm->setObjectName(QStringLiteral("chkreqtm"));
    addFilter(QString(), chkreqtm);
    chkpnl = new QCheckBox(QStringLiteral("Panel Required"), this);
    chkpnl->setObjectName(QStringLiteral("chkpnl"));
    cmdpanel = new QPushButton(QStringLiteral("Select Panel"), this);
    cmdpanel->setObjectName(QStringLiteral("cmdpanel"));
    addFilter(QString(), chkpnl, cmdpanel);
    // The box takes a department code and the label beside it shows the name; GenReport filters by
    // the first and puts the second in the title.
    CodeBoxPick dept;
    dept.keyColumn = QStringLiteral("Code");
    dept.table = QStringLiteral("dept");
    dept.listQuery = QStringLiteral("Select * from dept");
    dept.orderColumn = QStringLiteral("Name");
    dept.orderableColumns = QStringLiteral("Code`name");
    dept.nameTable = QStringLiteral("Dept");
    tdept = addCodeBox(QStringLiteral("tdept"), QStringLiteral("Department"), dept,
                       QStringLiteral("deptname"));
    deptname = nameLabel(tdept);
    Label4 = filterCaption(tdept);
    Label4->setObjectName(QStringLiteral("Label4"));

    tlabno = addWidthBox(QStringLiteral("tlabno"), QStringLiteral("Labno"), QStringLiteral("10"));
    trectno = addWidthBox(QStringLiteral("trectno"), QStringLiteral("Rect.No"), QString());
    tname = addWidthBox(QStringLiteral("tname"), QStringLiteral("Name"), QStringLiteral("25"));
    zvtdate = addWidthBox(QStringLiteral("zvtdate"), QStringLiteral("Date With Time"),
                          QStringLiteral("10"));
    trefby = addWidthBox(QStringLiteral("trefby"), QStringLiteral("Ref by"), QStringLiteral("14"));
    ttests = addWidthBox(QStringLiteral("ttests"), QStringLiteral("Tests"), QStringLiteral("20"));
    ttamt = addWidthBox(QStringLiteral("ttamt"), QStringLiteral("T. Amt"), QStringLiteral("10"));
    tconc = addWidthBox(QStringLiteral("tconc"), QStringLiteral("Conc"), QStringLiteral("10"));
    tnamt = addWidthBox(QStringLiteral("tnamt"), QStringLiteral("N. Amt"), QStringLiteral("10"));
    tpaid = addWidthBox(QStringLiteral("tpaid"), QStringLiteral("Paid"), QStringLiteral("10"));
    Tbal = addWidthBox(QStringLiteral("Tbal"), QStringLiteral("Balance"), QStringLiteral("10"));
    thmcoll =
        addWidthBox(QStringLiteral("thmcoll"), QStringLiteral("HmColl"), QStringLiteral("10"));
    tpanel = addWidthBox(QStringLiteral("tpanel"), QStringLiteral("Panel"), QString());

    ui::connectGuarded(cmdpanel, &QPushButton::clicked, this, [this] { cmdpanel_Click(); });
    // The signal fires only when the box changes, so the constructor also calls showTimes(false)
    // itself to set the starting state.
    connect(chkreqtm, &QCheckBox::toggled, this, [this](bool on) { showTimes(on); });

    finishLoad();
    // The period always opens at today, by the server's clock.
    const base::DateTime now = core::ServerNow();
    // The two pickers span the whole of today, so ticking "Time Required" without touching them
    // still covers the full day.
    DTfromdate->setDateTime(core::DayStart(now).toQDateTime());
    DTtodate->setDateTime(core::DayEnd(now).toQDateTime());
    zvDate1->setValue(now);
    zvDate2->setValue(now);
    // This setting alone decides whether the department filter is offered. GenReport tests the
    // visibility of the box, so a hidden one never narrows the report.
    const bool byDepartment = core::ToBool(core::GetSetting(QStringLiteral("lbdlabno"), QString()));
    tdept->setVisible(byDepartment);
    Label4->setVisible(byDepartment);
    deptname->setVisible(byDepartment);
    tdept->clear();
    deptname->clear();
    showTimes(false);
}

// Shows either the two pickers or the two plain dates, captions included, never both pairs. Values
// are not carried from one pair to the other; GenReport looks at the check box itself to decide
// which pair to read.
void frmtotcollect::showTimes(bool on) {
    DTfromdate->setVisible(on);
    DTtodate->setVisible(on);
    filterCaption(DTfromdate)->setVisible(on);
    filterCaption(DTtodate)->setVisible(on);
    zvDate1->setVisible(!on);
    zvDate2->setVisible(!on);
    filterCaption(zvDate1)->setVisible(!on);
    filterCaption(zvDate2)->setVisible(!on);
}

void frmtotcollect::cmdpanel_Click() {
    masters::PickRequest r;
    r.code = QStringLiteral("SXSXSXSXSXS");
    r.keyColumn = QStringLiteral("Code");
    r.table = QStringLiteral("panel");
    r.listQuery = QStringLiteral("Select Code,Name from panel");
    r.orderColumn = QStringLiteral("Name");
    r.orderableColumns = QStringLiteral("Code`Name");
    r.caption = QStringLiteral("Select Panel");
    r.codeColumn = QStringLiteral("Code");
    r.multiSelect = true;
    r.chosen = std::make_shared<base::Collection>();
    r.callingForm = this;
    const QString first = masters::LookupOrPick(r);
    // Replaced only after the list has returned, so the former choice stands until then. A pick
    // that returns nothing leaves the list empty, which GenReport takes as any panel of the
    // master.
    panellist_.clear();
    if (!first.trimmed().isEmpty()) panellist_ << first.trimmed();
    for (const base::Value& v : *r.chosen) panellist_ << v.toText().trimmed();
}

// Runs in four steps: build the statement and its parameters from the filters, read the bookings
// and their money, rebuild them as rows in memory, then describe the columns and print.
void frmtotcollect::GenReport(int outputKind) {
    const bool withTimes = chkreqtm->isChecked();
    // The same period bounds the bookings and the money read by ReadLabMoney; if they differed,
    // bookings could lack their paid amount and balance.
    const ReportPeriod p = withTimes
                               ? TimePeriod(base::DateTime::fromQDateTime(DTfromdate->dateTime()),
                                            base::DateTime::fromQDateTime(DTtodate->dateTime()))
                               : period();
    QString title = QStringLiteral("Total Revenue Done from ") +
                    (withTimes ? TitleDateTime(p.from) : TitleDate(zvDate1->value())) +
                    QStringLiteral(" To ") +
                    (withTimes ? TitleDateTime(p.to) : TitleDate(zvDate2->value()));
    // The outer join keeps bookings without a known panel, with an empty panel name. The "1=1"
    // gives each later filter something to attach its "and" to.
    QString sql =
        QStringLiteral(
            "select labm.OriginalAmt, panel.name as panelname, labm.CancelLab, labm.tdate, "
            "labm.labno, labm.rctno, labm.hcollamt, labm.patname, labm.consname, "
            "labm.testcodes, labm.amt, labm.ramt, labm.conca from labm left outer join panel on "
            "labm.panel = panel.code where 1=1") +
        p.condition(QStringLiteral("labm.tdate"));
    db::Params params = p.params();
    if (chkpnl->isChecked()) {
        // Only bookings of a panel the master knows, or of the chosen panels; the
        // choice stays until the panels are chosen again.
        if (panellist_.isEmpty()) {
            // A booking without a matching panel has a null panel.code, which no "in" condition
            // accepts, so this drops the rows that the outer join had kept.
            sql += QStringLiteral(" and panel.code in (select code from panel)");
        } else {
            // One mark per code, with its parameter added in the same pass: two chosen panels give
            // "in (?,?)" and two more parameters after those of the period.
            QStringList marks;
            for (const QString& code : panellist_) {
                marks << QStringLiteral("?");
                params.push_back(code);
            }
            sql += QStringLiteral(" and panel.code in (") + marks.join(QLatin1Char(',')) +
                   QStringLiteral(")");
        }
    }
    // Qt reports a widget as visible only while its window is shown too, so a report run on a
    // screen not yet shown ignores the department. The code is bound last, matching its place in
    // the statement.
    if (tdept->isVisible() && !tdept->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and labm.dcode = ?");
        params.push_back(tdept->text());
        title += QStringLiteral(" For ") + deptname->text();
    }
    // Date order keeps the bookings of one day together for the grouping on tdate.
    sql += QStringLiteral(" order by labm.tdate, labm.labno");
    db::Recordset rs = openReport(sql, params);
    // The paid amount and balance of every booking of the period, once each.
    const LabMoneyByLab money = ReadLabMoney(p);

    const std::vector<db::Field> fields = revenueFields();
    db::Recordset::Builder rows(fields.size());
    const QString boldOn = printing::PrinterCode(printing::DoubleStrikeOn);
    const QString boldOff = printing::PrinterCode(printing::DoubleStrikeOff);
    // The statement's columns by position, looked up once: a row reads thirteen.
    const auto column = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
    const int cLabNo = column("labno"), cName = column("patname"), cCancel = column("CancelLab"),
              cOriginal = column("OriginalAmt"), cDate = column("tdate"),
              cCons = column("consname"), cTests = column("testcodes"), cRamt = column("ramt"),
              cConc = column("conca"), cRct = column("rctno"), cAmt = column("amt"),
              cPanel = column("panelname"), cHome = column("hcollamt");
    for (; !rs.eof(); rs.moveNext()) {
        const QString labno = core::ToStr(rs.value(cLabNo));
        // A booking with a blank lab number gets no row and so adds nothing to the totals.
        if (labno.trimmed().isEmpty()) continue;
        QString name = core::ToStr(rs.value(cName));
        const int cancelled = int(core::ToDbl(rs.value(cCancel)));
        const double original = RoundAmount(core::ToDbl(rs.value(cOriginal)));
        // A cancelled booking keeps its row and its amounts; only the name changes, gaining a
        // second line with the original amount. The closing code ends the double strike, which
        // would otherwise run on into the text printed after it.
        if (cancelled == 1)
            name += QStringLiteral("\r\n") + boldOn + QStringLiteral("(Canceled)") +
                    QStringLiteral(" ORG Amt. ") + core::FormatAmount(base::Value(original)) +
                    boldOff;
        const base::DateTime when = core::ToDate(rs.value(cDate));
        rows.add(labno);
        rows.add(name);
        rows.add(QString());
        rows.add(core::ToStr(rs.value(cCons)));
        rows.add(core::ToStr(rs.value(cTests)));
        rows.add(RoundAmount(core::ToDbl(rs.value(cRamt))));
        rows.add(RoundAmount(core::ToDbl(rs.value(cConc))));
        rows.add(core::ToStr(rs.value(cRct)));
        // Paid and balance come from the accounts, the net amount from the booking itself. Nothing
        // here derives the balance as net less paid.
        const LabMoney m = money.value(LabKey(labno));
        rows.add(RoundAmount(core::ToDbl(rs.value(cAmt))));
        rows.add(RoundAmount(m.paid));
        rows.add(RoundAmount(m.balance));
        rows.add(base::Value(cancelled));
        rows.add(original);
        // One moment is stored twice: a booking of 5 March at 14:30 gets 5 March as tdate, so that
        // all of that day falls in one group, and the full date and time as adate, which the Date
        // column prints.
        rows.add(when.datePart());
        rows.add(when);
        rows.add(core::ToStr(rs.value(cPanel)).trimmed());
        rows.add(core::ToDbl(rs.value(cHome)));
    }
    rs.close();
    // Kept in a member so that rsrevenue() can return the rows after the run; an empty result
    // replaces the earlier rows as well.
    rsrevenue_ = rows.finish(fields, QStringLiteral("rsrevenue"));

    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.group = QStringLiteral("tdate");
    // Each column works on its own copy of the shared options, so totals or time set for one do
    // not reach the next.
    auto add = [&](const char* caption, const char* field, const zvTextBox* width,
                   bool totals = false, bool time = false) {
        printing::ColumnOptions c = o;
        c.totals = totals;
        c.showdecimal = totals;  // amounts print with their paise
        c.showtime = time;
        printing::AddReportColumn(cols, QLatin1String(caption), QLatin1String(field),
                                  widthOf(width), c);
    };
    add("Lab No.", "labno", tlabno);
    add("Receipt No.", "rectno", trectno);
    add("Patient Name", "patname", tname);
    add("Date", "adate", zvtdate, false, true);
    add("Reffered By", "consname", trefby);
    add("Test Codes", "TestCodes", ttests);
    add("Total Amt", "ramt", ttamt, true);
    add("Conc.", "conca", tconc, true);
    add("Net Amt", "amt", tnamt, true);
    add("Paid Amt", "Paidamt", tpaid, true);
    add("Balance", "Balamt", Tbal, true);
    // The rows hold the home collection amount in every case; the setting only decides whether its
    // column is printed, and anything but exactly "Y" leaves it out.
    if (core::GetSetting(QStringLiteral("reqhmcoll"), QString()) == QLatin1String("Y"))
        add("Home Coll", "HomeColl", thmcoll, true);
    if (chkpnl->isChecked()) add("Panel", "panel", tpanel);

    // Counts the rebuilt rows, not the query's, since bookings with blank lab numbers were dropped
    // in between.
    if (rsrevenue_.recordCount() < 1) {
        ui::msgBox(QStringLiteral("data not found"), ui::OkOnly);
        return;
    }
    rsrevenue_.moveFirst();
    run(outputKind, cols, standardJob(rsrevenue_, title));
}

}  // namespace reports
