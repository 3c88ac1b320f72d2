/*
 * Builds one query over the bookings of a period, keeps those whose balance is not zero and prints
 * them as a table. The grouping box, panellist_ and conscoll_ are the state behind it: the two
 * buttons fill the lists, showWhatIsListed puts the state into a sentence and report puts the same
 * state into SQL conditions. Those two methods must branch alike, or the label would describe
 * other rows than the ones printed.
 */
#include "frmbalpayrep.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/core/Conversions.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"

namespace reports {

namespace {

// The values are positions in cmbGroupon, so they must follow the order in which the constructor
// adds the items: "Refer By" is the third item, index 2, and therefore ByReferrer.
enum Grouping { None = 0, ByPanel = 1, ByReferrer = 2 };

}  // namespace

frmbalpayrep::frmbalpayrep(QWidget* parent)
    : ReportScreen(QStringLiteral("frmbalpayrep"), QStringLiteral("Balance Payment Report"),
                   QStringLiteral("F5:Adjust Report Width"), parent) {
    Frame1->setTitle(QStringLiteral("Adjust Widths "));
    // The clock is read once for both boxes, so the period starts as a single day even if midnight
    // passes in between.
    const base::DateTime now = core::ServerNow();
    zvDate1->setValue(now.datePart());
    zvDate2->setValue(now.datePart());
    cmbGroupon = new QComboBox(this);
    cmbGroupon->setObjectName(QStringLiteral("cmbGroupon"));
    addFilter(QStringLiteral("Grouping on"), cmbGroupon);
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("Select panel"));
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Selected Refer By"));
    lblListed = new QLabel(this);
    lblListed->setObjectName(QStringLiteral("lblListed"));
    lblListed->setWordWrap(true);
    // As tall as its longest text, so the buttons below stay where they are while
    // the text changes under the user's mouse.
    lblListed->setMinimumHeight(lblListed->fontMetrics().lineSpacing() * 3);
    lblListed->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addFilter(QString(), lblListed);
    tlabno = addWidthBox(QStringLiteral("tlabno"), QStringLiteral("Labno"), QStringLiteral("10"));
    Txtdate = addWidthBox(QStringLiteral("Txtdate"), QStringLiteral("Date"), QStringLiteral("10"));
    tname = addWidthBox(QStringLiteral("tname"), QStringLiteral("Name"), QStringLiteral("20"));
    tamt = addWidthBox(QStringLiteral("tamt"), QStringLiteral("Amount"), QStringLiteral("10"));
    tbalamt =
        addWidthBox(QStringLiteral("tbalamt"), QStringLiteral("Balance"), QStringLiteral("10"));
    tpanel = addWidthBox(QStringLiteral("tpanel"), QStringLiteral("Panel"), QStringLiteral("10"));
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    finishLoad();
    // The grouping opens at "None" whatever was chosen last.
    cmbGroupon->clear();
    cmbGroupon->addItems(
        {QStringLiteral("None"), QStringLiteral("Panel"), QStringLiteral("Refer By")});
    cmbGroupon->setCurrentIndex(None);
    // Connected only after the box is filled and set, so clear, addItems and setCurrentIndex do
    // not call the slot; the direct call below writes the first text.
    connect(cmbGroupon, &QComboBox::currentIndexChanged, this, [this] { showWhatIsListed(); });
    showWhatIsListed();
}

void frmbalpayrep::showWhatIsListed() {
    const int grouping = cmbGroupon->currentIndex();
    QString text;
    // The referrer case comes first because report ignores chosen panels under that grouping.
    // Chosen panels come before ByPanel because they narrow the list under None as well: None with
    // two panels picked reads "chosen panels", not "without a panel".
    if (grouping == ByReferrer)
        text = conscoll_.isEmpty()
                   ? QStringLiteral("Lists every booking that owes, by referring consultant.")
                   : QStringLiteral("Lists the bookings of the chosen consultants that owe.");
    else if (!panellist_.isEmpty())
        text = QStringLiteral("Lists the bookings of the chosen panels that owe.");
    else if (grouping == ByPanel)
        text = QStringLiteral("Lists every booking that owes, panel by panel.");
    else
        text = QStringLiteral(
            "Lists the bookings without a panel that owe; panel bookings are left out. Choose "
            "panels, or group on Panel, to list theirs.");
    lblListed->setText(text);
}

void frmbalpayrep::Command1_Click() {
    // The result replaces the earlier choice. An empty one means no panel filter under ByPanel,
    // but under None it restricts the list to bookings without a panel.
    panellist_ = PickSeveral(
        this, {QStringLiteral("SXSXSXSXSXS"), QStringLiteral("Code"), QStringLiteral("panel"),
               QStringLiteral("Select Code,Name from panel"), QStringLiteral("Name"),
               QStringLiteral("Code`Name"), QStringLiteral("Select Panel"), QString()});
    showWhatIsListed();
}

void frmbalpayrep::Command2_Click() {
    // Under "Refer By" every press chooses anew, as the panel button does; under
    // another grouping the press only forgets the consultants.
    if (cmbGroupon->currentIndex() != ByReferrer) {
        conscoll_.clear();
        showWhatIsListed();
        return;
    }
    conscoll_ = PickSeveral(
        this, {QStringLiteral("SXSXSXSXSXS"), QStringLiteral("Code"), QStringLiteral("Consmast"),
               QStringLiteral("Select Code,Name from consmast"), QStringLiteral("Name"),
               QStringLiteral("Code`Name"), QStringLiteral("Select consmast"), QString()});
    showWhatIsListed();
}

// outputKind is only handed on to run, so the rows and columns are the same for every kind of
// output.
void frmbalpayrep::report(int outputKind) {
    const int grouping = cmbGroupon->currentIndex();
    // Decides whether the panel table is joined and its column printed. With the width box at 10
    // it is true; at 0, with None and no panel chosen, the join is left out. ByPanel forces it
    // because the sort below names PanelName and panelsort, which exist only then.
    const bool panelPart = core::ToDbl(tpanel->text()) > 0 || grouping == ByPanel ||
                           (grouping != ByReferrer && !panellist_.isEmpty());
    const ReportPeriod p = period();
    // The period's values go in first, as its condition is the first in the text; addBoundList is
    // then handed both text and values, so they have to be extended together.
    db::Params params = p.params();
    // The balance is worked out once per booking, in the inner select, and the
    // outer one keeps the open ones.
    QString inner = QStringLiteral("select labm.labno, labm.tdate, labm.patname, labm.amt, ") +
                    LabBalanceSql(QStringLiteral("labm.labno")) + QStringLiteral(" as balamt");
    // The code in the label is read from labm, not from panel, so it does not depend on the join
    // finding a row. panelsort carries the bare name for sorting.
    if (panelPart)
        inner += QStringLiteral(", ") +
                 core::SqlConcat(QStringLiteral("panel.Name"), QStringLiteral("'('"), {},
                                 QStringLiteral("labm.panel"), QStringLiteral("')'")) +
                 QStringLiteral(" as PanelName, panel.name as panelsort");
    if (grouping == ByReferrer) inner += QStringLiteral(", consmast.name as consname");
    // Each join wraps what is there so far, giving "((labm left outer join panel ...) left outer
    // join consmast ...)" when both apply. They are outer joins so that a booking whose code has
    // no match in the master still appears with its balance.
    QString from = QStringLiteral("labm");
    if (panelPart)
        from = QStringLiteral("(") + from +
               QStringLiteral(" left outer join panel on labm.panel = panel.code)");
    if (grouping == ByReferrer)
        from = QStringLiteral("(") + from +
               QStringLiteral(" left outer join consmast on labm.refcon = consmast.code)");
    // "1=1" lets each later condition be appended with a leading "and", whichever of them apply.
    inner += QStringLiteral(" from ") + from + QStringLiteral(" where 1=1") +
             p.condition(QStringLiteral("labm.tdate"));
    // Only one of the two lists filters at a time. A list chosen under another grouping may still
    // be filled, but it has no effect here. ByPanel without chosen panels adds no condition, so
    // bookings without a panel are listed too.
    if (grouping == ByReferrer) {
        if (!conscoll_.isEmpty()) {
            inner += QStringLiteral(" and labm.refcon in ");
            addBoundList(inner, params, conscoll_);
        }
    } else if (!panellist_.isEmpty()) {
        inner += QStringLiteral(" and labm.panel in ");
        addBoundList(inner, params, panellist_);
    } else if (grouping == None) {
        // Bookings without a panel, however the booking left it empty.
        inner +=
            QStringLiteral(" and (labm.panel is null or labm.panel = '' or labm.panel = 'null')");
    }
    // MariaDB would merge the inner select into the outer one and so work the balance
    // out twice a booking, for the condition and for the column; a limit keeps the
    // inner select whole.
    if (core::IsMySql()) inner += QStringLiteral(" limit 18446744073709551615");
    // The balance test stands outside because a where clause cannot use a column alias of its own
    // select. It keeps negative balances as well as positive ones.
    QString sql = QStringLiteral("select * from (") + inner +
                  QStringLiteral(") B where B.balamt <> 0 order by ");
    // Bookings whose panel has no name (none, or a code the master lacks) share one
    // sort name: their label keeps each group together.
    if (grouping == ByPanel) sql += QStringLiteral("B.panelsort, B.PanelName, ");
    if (grouping == ByReferrer) sql += QStringLiteral("B.consname, ");
    // Date and lab number come last, so they order the bookings within a panel or consultant, and
    // the whole list under None.
    sql += QStringLiteral("B.tdate, B.labno");
    db::Recordset rs = openReport(sql, params);

    printing::ReportColumns cols;
    printing::ColumnOptions o;
    // Has to be set before the first column is added, since every column takes its options from o
    // or from a copy of it.
    if (grouping == ByPanel) o.group = QStringLiteral("PanelName");
    printing::AddReportColumn(cols, QStringLiteral("Lab No."), QStringLiteral("labno"),
                              widthOf(tlabno), o);
    printing::AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("tDate"),
                              widthOf(Txtdate), o);
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"),
                              widthOf(tname), o);
    // A copy, so that the totals apply to the two amounts and not to the Panel column, which is
    // added with o afterwards.
    printing::ColumnOptions money = o;
    money.totals = true;
    money.showdecimal = true;  // amounts print with their paise
    printing::AddReportColumn(cols, QStringLiteral("Net Amount"), QStringLiteral("amt"),
                              widthOf(tamt), money);
    printing::AddReportColumn(cols, QStringLiteral("Bal. Amt"), QStringLiteral("balamt"),
                              widthOf(tbalamt), money);
    // Must use the same condition as the select list above: without panelPart the rows have no
    // PanelName field.
    if (panelPart)
        printing::AddReportColumn(cols, QStringLiteral("Panel"), QStringLiteral("PanelName"),
                                  widthOf(tpanel), o);
    const QString title = QStringLiteral("Balance Amount from ") + TitleDate(zvDate1->value()) +
                          QStringLiteral(" To ") + TitleDate(zvDate2->value());
    run(outputKind, cols, standardJob(rs, title));
}

}  // namespace reports
