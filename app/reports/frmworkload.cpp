/*
 * Counts per test code how often a test was booked as itself in the chosen period, shows the
 * counts in a grid and prints them. A refresh queries once, sorts the rows in memory and writes
 * them twice: into rs_, which printing reads, and into the grid, whose texts feed the totals and
 * the double-click. The double-click takes the code from the grid row, runs its own query and
 * hands the rows to a pdisplay window.
 */
#include "frmworkload.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/HoverColours.h"
#include "app/core/Statements.h"
#include "app/printing/tabular/prnclass.h"
#include "app/receipts/frmTaxinvoice.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "controls/printframe/PrintFrame.h"
#include "pdisplay.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace reports {

namespace {

// Command1_Click adds its values in exactly this order, four to a row, and report() picks its
// columns by these names, so a change here has to be made in both. The static is built on the
// first call and shared afterwards.
const std::vector<db::Field>& resultFields() {
    static const std::vector<db::Field> fields{
        {QStringLiteral("headname"), db::ado::VarWChar, 100, {}},
        {QStringLiteral("tcode"), db::ado::VarWChar, 8, {}},
        {QStringLiteral("tname"), db::ado::VarWChar, 100, {}},
        {QStringLiteral("tcount"), db::ado::Integer, 4, {}}};
    return fields;
}

// With no values added the builder finishes a set of four columns and zero rows, so resultSet()
// and report() have a set to work on before any refresh.
db::Recordset emptyResult() {
    return db::Recordset::Builder(resultFields().size())
        .finish(resultFields(), QStringLiteral("workload"));
}

// The months in English whatever the workstation's language, as every date format writes them.
QString workloadDate(const base::DateTime& d) {
    return d.format(QStringLiteral("dd/MMM/yyyy"));
}

}  // namespace

frmworkload::frmworkload(QWidget* parent)
    : ReportScreen(QStringLiteral("frmworkload"), QStringLiteral("Test Work Load Report"),
                   QStringLiteral("F5: Adjust Widths"), parent),
      rs_(emptyResult()) {
    Frame1->setObjectName(QStringLiteral("framevisible"));
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("Refresh Report"));
    hover_ = new core::HoverColours(this, {Command1});
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setMinimumSize(620, 260);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    addFilter(QString(), fg1);
    totaltest = new QLabel(QStringLiteral("0"), this);
    totaltest->setObjectName(QStringLiteral("totaltest"));
    addFilter(QStringLiteral("Total Test"), totaltest);
    Label5 = new QLabel(QStringLiteral("0"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    addFilter(QStringLiteral("Total Test Type"), Label5);
    fg1->setCols(4);
    fg1->setRows(1);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    Mshflexgridload();  // the captions before the first refresh
    zvcode = addWidthBox(QStringLiteral("zvcode"), QStringLiteral("Test ID"), QStringLiteral("10"));
    zvtname =
        addWidthBox(QStringLiteral("zvtname"), QStringLiteral("TestName"), QStringLiteral("40"));
    zvcount = addWidthBox(QStringLiteral("zvcount"), QStringLiteral("Count"), QStringLiteral("5"));
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this, [this] { fg1_DblClick(); });
    finishLoad();
    // The range always opens at the server's today, whatever was remembered.
    const base::DateTime today = core::ServerNow();
    zvDate1->setValue(today);
    zvDate2->setValue(today);
}

frmworkload::~frmworkload() = default;

void frmworkload::Defaultcolor() {
    hover_->Defaultcolor();
}

void frmworkload::screenKey(int& key, int) {
    // Function key codes are consecutive, so F1 + 6 is F7. The key is a reference: the caller
    // finds 0 in it afterwards.
    if (key == ui::vbKey::F1 + 6) {
        key = 0;
        // Without a lab number the invoice asks for one.
        receipts::frmTaxinvoice::open(QString());
    }
}

void frmworkload::Command1_Click() {
    fg1->show();
    PrintFrame1->show();
    const ReportPeriod p = period();
    // Tests booked by themselves; a removed test still counts, without a name or head.
    const QString sql =
        QStringLiteral(
            "select T.tcode, max(TL.name) as tname, count(1) as tcount, max(H.name) as "
            "headname from ((labm L inner join labtest T on T.labno = L.labno) left outer join "
            "testlib TL on T.tcode = TL.code) left outer join testlibhead H on TL.lcode = "
            "H.code where T.tcode = T.bcode") +
        p.condition(QStringLiteral("L.tdate")) + QStringLiteral(" group by T.tcode");
    // The query groups by code alone, so max() reduces the joined name and head to one value per
    // code. T.tcode = T.bcode leaves out rows booked under another code, such as the members of a
    // composite.
    db::Recordset q = openReport(sql, p.params());
    struct Count {
        QString headname, tcode, tname;
        int tcount;
    };
    std::vector<Count> counts;
    for (; !q.eof(); q.moveNext())
        counts.push_back({core::ToStr(q.value(QStringLiteral("headname"))),
                          core::ToStr(q.value(QStringLiteral("tcode"))),
                          core::ToStr(q.value(QStringLiteral("tname"))),
                          int(core::ToDbl(q.value(QStringLiteral("tcount"))))});
    q.close();
    // Head, then name, then code, all ignoring case; empty heads sort first. Equal heads must end
    // up next to each other for the merging below.
    std::sort(counts.begin(), counts.end(), [](const Count& a, const Count& b) {
        if (int c = a.headname.compare(b.headname, Qt::CaseInsensitive)) return c < 0;
        if (int c = a.tname.compare(b.tname, Qt::CaseInsensitive)) return c < 0;
        return a.tcode.compare(b.tcode, Qt::CaseInsensitive) < 0;
    });
    db::Recordset::Builder b(resultFields().size());
    for (const Count& c : counts) {
        b.add(c.headname);
        b.add(c.tcode);
        b.add(c.tname);
        b.add(c.tcount);
    }
    // Replaced before the check for an empty result, so after a refresh that finds nothing the
    // print has no old counts to show.
    rs_ = b.finish(resultFields(), QStringLiteral("workload"));
    if (counts.empty()) {
        ui::msgBox(QStringLiteral("No Data found"), ui::OkOnly);
        return;
    }
    fg1->setRedraw(false);
    fg1->clearCells();
    fg1->setRows(int(counts.size()) + 1);
    // Spans of the previous fill sit at fixed positions and would cover unrelated rows of this
    // one.
    fg1->clearSpans();
    int row = 1;
    for (const Count& c : counts) {
        fg1->setTextMatrix(row, 0, c.headname);
        fg1->setTextMatrix(row, 1, c.tcode);
        fg1->setTextMatrix(row, 2, c.tname);
        fg1->setTextMatrix(row, 3, QString::number(c.tcount));
        ++row;
    }
    // One head over its consecutive rows.
    for (int first = 1; first < fg1->rows();) {
        // Heads A, A, B, C, C in rows 1 to 5 give a merge of two rows from row 1, none for row 3
        // and two rows from row 4. The comparison is exact, so heads that differ only in case stay
        // apart.
        int last = first;
        while (last + 1 < fg1->rows() && fg1->textMatrix(last + 1, 0) == fg1->textMatrix(first, 0))
            ++last;
        if (last > first) fg1->mergeCells(first, 0, last - first + 1, 1);
        first = last + 1;
    }
    Mshflexgridload();
    fg1->setRedraw(true);
    core::StripeGridRows(fg1, false);
}

// Writes captions and widths, then sums the totals from the grid's own texts, so it has to run
// after the rows are filled and after both labels exist. Counts of 12, 5 and 3 give a total of 20
// and 3 test types; the caption row is left out of both.
void frmworkload::Mshflexgridload() {
    fg1->setCols(4);
    static const char* captions[] = {"Head Name", "Test Id", "Test Name", "No."};
    static const int widths[] = {3500, 1000, 3450, 1100};
    for (int c = 0; c < 4; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        fg1->setColWidth(c, widths[c]);
    }
    qint64 total = 0;
    for (int r = 1; r < fg1->rows(); ++r) total += fg1->textMatrix(r, 3).toLongLong();
    totaltest->setText(QString::number(total));
    Label5->setText(QString::number(fg1->rows() - 1));
}

void frmworkload::fg1_DblClick() {
    const int r = fg1->row();
    if (r < 1 || r >= fg1->rows()) return;
    const QString code = fg1->textMatrix(r, 1);
    const QString name = fg1->textMatrix(r, 2);
    const ReportPeriod p = period();
    // Composite members too. The rows are reached from the bookings of the period,
    // never from every row the test has had through the years: the code is compared
    // in a form no index on it serves, so the planners start from labm(tdate).
    const QString sql =
        QStringLiteral(
            "select L.tdate, L.labno, P.name, P.age, P.sex, T.tval from (labm L inner join "
            "labtest T on T.labno = L.labno) left outer join patient P on L.pcode = P.code "
            "where coalesce(T.tcode, '') = ?") +
        p.condition(QStringLiteral("L.tdate")) + QStringLiteral(" order by L.tdate, L.labno");
    // The code's placeholder stands before the period's condition in the text, so its value has to
    // come first. Without the T.tcode = T.bcode condition of the count, this list can be longer
    // than the number in the grid.
    db::Params params{code};
    for (const base::Value& v : p.params()) params.push_back(v);
    db::Recordset list = openReport(sql, params);
    // The window has no parent and deletes itself on closing, so nothing here keeps the pointer.
    // Its three texts must be set before Form_Load, which reads them; Form_Load also takes the
    // rows out of list.
    auto* w = new pdisplay;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->testcap = QStringLiteral("Test WorkLoad Report from ") + workloadDate(zvDate1->value()) +
                 QStringLiteral(" to ") + workloadDate(zvDate2->value());
    w->testcap2 = QStringLiteral("for Test ") + name;
    w->formCAPTION = QStringLiteral("Patients For The Test : ") + name;
    w->Form_Load(list);
    w->show();
}

void frmworkload::report(int outputKind) {
    printing::ReportColumns cols;
    printing::ColumnOptions o;
    // One options object serves all columns: the grouping stays set throughout, while totals and
    // decimals are set only before the count column.
    o.group = QStringLiteral("headname");
    printing::AddReportColumn(cols, QStringLiteral("Test ID"), QStringLiteral("tcode"),
                              widthOf(zvcode), o);
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("tname"),
                              widthOf(zvtname), o);
    o.totals = true;
    o.DECIMALPLACES = 0;
    printing::AddReportColumn(cols, QStringLiteral("No.s"), QStringLiteral("tcount"),
                              widthOf(zvcount), o);
    const QString title = QStringLiteral("Test Workload Report from ") +
                          workloadDate(zvDate1->value()) + QStringLiteral(" to ") +
                          workloadDate(zvDate2->value());
    // The last refresh's counts, never read again; the set stays for the grid.
    if (rs_.recordCount() > 0) rs_.moveFirst();
    printing::ReportJob job = standardJob(rs_, title);
    job.CLOSERS = false;
    run(outputKind, cols, job);
}

}  // namespace reports
