/*
 * Prints the bookings of hand-picked consultants within a period, with the sums of the amounts for
 * each consultant. Command1_Click opens the list and stores the ticked names in chosen_;
 * printpending binds those names and the period's dates into one query, describes the columns and
 * hands everything to run. A choice must therefore exist before a report is asked for, and it
 * stays for later reports until it is replaced.
 */
#include "frmreffby.h"

#include <QGroupBox>
#include <QPushButton>

#include "app/masters/LookupOrPick.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace reports {

frmreffby::frmreffby(QWidget* parent)
    : ReportScreen(QStringLiteral("frmreffby"), QStringLiteral("Reffering Consultants Report"),
                   QStringLiteral("F5: Adjust Widths Esc: To Exit"), parent) {
    Frame1->setTitle(QStringLiteral("Adjust Width"));
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Select Consultant"));
    tlabno = addWidthBox(QStringLiteral("tlabno"), QStringLiteral("Labno"), QStringLiteral("10"));
    txtdate = addWidthBox(QStringLiteral("txtdate"), QStringLiteral("Date"), QStringLiteral("10"));
    tname = addWidthBox(QStringLiteral("tname"), QStringLiteral("Name"), QStringLiteral("20"));
    ttests = addWidthBox(QStringLiteral("ttests"), QStringLiteral("Tests"), QStringLiteral("20"));
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    finishLoad();
}

void frmreffby::Command1_Click() {
    // Emptied before the list opens, so a pick that returns nothing leaves no earlier choice
    // behind, and printpending then stops at its message.
    chosen_.clear();
    masters::PickRequest r;
    // A name no booking carries, so that the list always opens.
    r.code = QStringLiteral("dsfdsaasdfas");
    // The name itself is the key: printpending compares labm.consname with the picked text, so no
    // consultant code is involved.
    r.keyColumn = QStringLiteral("consname");
    r.table = QStringLiteral("labm");
    r.listQuery = QStringLiteral("Select distinct(consname) from labm");
    r.orderColumn = QStringLiteral("consname");
    r.orderableColumns = QStringLiteral("consname");
    r.caption = QStringLiteral("Search form");
    r.columnWidths = QStringLiteral("1~1~5000");
    r.codeColumn = QStringLiteral("consname");
    r.multiSelect = true;
    r.chosen = std::make_shared<base::Collection>();
    r.callingForm = this;
    const QString first = masters::LookupOrPick(r);
    // The list hands back the first ticked name and keeps the others.
    if (!first.isEmpty()) chosen_ << first;
    for (const base::Value& v : *r.chosen) chosen_ << v.toText();
}

void frmreffby::printpending(int outputKind) {
    // Without a name the "in" condition below would have nothing to match, so the focus goes to
    // the button that fills the choice.
    if (chosen_.isEmpty()) {
        ui::msgBox(QStringLiteral("First Select a consultant"), ui::OkOnly);
        Command1->setFocus();
        return;
    }
    const ReportPeriod p = period();
    db::Params params;
    QString sql = QStringLiteral(
        "Select labno,tdate,patname,amt,consname,testcodes,paid from labm where consname in ");
    // The names are bound before the period's dates because their marks come first in the
    // statement; the parameters must keep that order.
    addBoundList(sql, params, chosen_);
    // Sorting by consname first brings the rows of one consultant together, as the grouping on
    // consname below needs; date and lab number order the rows within a group.
    sql +=
        p.condition(QStringLiteral("tdate")) + QStringLiteral(" order by consname, tdate, labno");
    for (const base::Value& v : p.params()) params.push_back(v);
    db::Recordset rs = openReport(sql, params);

    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.group = QStringLiteral("consname");
    printing::AddReportColumn(cols, QStringLiteral("Labno"), QStringLiteral("labno"),
                              widthOf(tlabno), o);
    printing::AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("tdate"),
                              widthOf(txtdate), o);
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patName"),
                              widthOf(tname), o);
    printing::AddReportColumn(cols, QStringLiteral("Test"), QStringLiteral("TestCodes"),
                              widthOf(ttests), o);
    // Set only after the four text columns were added with the same options, so just the two
    // amounts are summed. A text column added below this line would ask for totals too.
    o.totals = true;
    o.showdecimal = true;  // amounts print with their paise
    printing::AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"),
                              base::Value(10.0), o);
    printing::AddReportColumn(cols, QStringLiteral("Paid Amt"), QStringLiteral("Paid"),
                              base::Value(10.0), o);
    const QString title = QStringLiteral("Reffering Consultant Report from ") +
                          TitleDate(zvDate1->value()) + QStringLiteral(" To ") +
                          TitleDate(zvDate2->value());
    run(outputKind, cols, standardJob(rs, title));
}

}  // namespace reports
