/*
 * Runs the item summary screen, from the parameter box through the grid to the printed reports.
 * summary() reads the items into rows_, copies them to fg1 as text and ends the grid with a totals
 * row. SummaryReport() prints from rows_, while the totals, the marks and the drill-down work on
 * the grid's text. A double-click stars a row in a hidden column and opens that item's ledger;
 * reportt() later gathers the starred codes for the item-wise report. Screen values are restored
 * in the constructor and saved once on closing.
 */
#include "frmSummary.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/ScreenMemory.h"
#include "app/masters/LookupOrPick.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "controls/printframe/PrintFrame.h"
#include "iledger.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"

namespace stock {

namespace {

// The mark column comes after the six data columns 0 to 5. Setcolwidth() gives it width 0, so a
// star is kept with its row but not seen.
constexpr int kMark = 6;
const QColor kNegative(255, 255, 0);
// HighLightROW() tells the total row from a negative one by comparing with this colour, so the two
// colours must stay different.
const QColor kTotal(0, 255, 0);

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// For the two filter boxes the object name is part of the key their tick is remembered under, so
// renaming one loses the value left last time.
QCheckBox* check(QWidget* parent, const char* name, const char* caption) {
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// The box holds text even though it is numeric; the reports turn it into a number with core::ToDbl
// when they run.
zvTextBox* numberBox(QWidget* parent, const char* name, const char* value) {
    auto* b = new zvTextBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setIsNumeric(true);
    b->setText(QString::fromLatin1(value));
    return b;
}

// Background fill is on because paint() changes nothing but the palette; without it the sample
// would go on showing what lies behind it.
QFrame* sample(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFixedSize(24, 14);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    return f;
}

void paint(QFrame* f, const QColor& c) {
    QPalette p = f->palette();
    p.setColor(QPalette::Window, c);
    f->setPalette(p);
}

// HigHLIGHTRows() turns this text back into a number for the totals and the negative test, so a
// format that core::ToDbl cannot read would break both.
QString number(double v) {
    return core::ToStr(base::Value(v));
}

QString titleDate(const base::DateTime& d) {
    return d.format(QStringLiteral("dd/MMM/yyyy"));
}

}  // namespace

// Builds the controls, then restores the remembered values into them, then connects keys and
// buttons. The restore needs the controls and their object names in place, and connecting last
// means no handler meets a control that does not exist yet.
frmSummary::frmSummary(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSummary"));
    setWindowTitle(QStringLiteral("Item summary"));
    setMinimumSize(900, 600);
    auto* outer = new QVBoxLayout(this);

    Frame1 = new QGroupBox(QStringLiteral("Report parameters"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* p = new QGridLayout(Frame1);
    dateFrom = new zvDate(Frame1);
    dateFrom->setObjectName(QStringLiteral("dateFrom"));
    date2 = new zvDate(Frame1);
    date2->setObjectName(QStringLiteral("date2"));
    // A date box keeps its designed size; the grid would squeeze or stretch it otherwise.
    for (zvDate* d : {dateFrom, date2}) d->setFixedSize(d->size());
    txtfrom = new QLineEdit(Frame1);
    txtfrom->setObjectName(QStringLiteral("txtfrom"));
    txt2 = new QLineEdit(Frame1);
    txt2->setObjectName(QStringLiteral("txt2"));
    comInvType = new QComboBox(Frame1);
    comInvType->setObjectName(QStringLiteral("comInvType"));
    comInvType->addItems(
        {QStringLiteral("All"), QStringLiteral("Purchase"), QStringLiteral("Sale")});
    chknegative = check(Frame1, "chknegative", "Show Items of negative stock");
    chkeffected = check(Frame1, "chkeffected", "Show only Item effected in this time period.");
    chkreqcolor = check(Frame1, "chkreqcolor", "Colour the Negative Stock");
    Command4 = button(Frame1, "Command4", "&OK");
    Command6 = button(Frame1, "Command6", "&CANCEL");
    // The captions' access keys reach the control beside them.
    auto caption = [&](const char* text, QWidget* control, int row, int col) {
        auto* l = new QLabel(QString::fromLatin1(text), Frame1);
        l->setBuddy(control);
        p->addWidget(l, row, col);
        p->addWidget(control, row, col + 1);
    };
    caption("&From Date:", dateFrom, 0, 0);
    caption("&To Date", date2, 0, 2);
    caption("From &Item", txtfrom, 1, 0);
    caption("To Item&s", txt2, 1, 2);
    caption("&Invoice Type", comInvType, 2, 0);
    p->addWidget(chknegative, 3, 0, 1, 4);
    p->addWidget(chkeffected, 4, 0, 1, 4);
    p->addWidget(chkreqcolor, 5, 0, 1, 4);
    p->addWidget(Command4, 6, 2);
    p->addWidget(Command6, 6, 3);
    outer->addWidget(Frame1);

    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setMinimumSize(760, 300);
    outer->addWidget(fg1, 1);

    auto* legend = new QHBoxLayout;
    Shape1 = sample(this, "Shape1");
    Shape2 = sample(this, "Shape2");
    legend->addWidget(Shape1);
    legend->addWidget(new QLabel(QStringLiteral("Items with Negative Stock ."), this));
    legend->addWidget(Shape2);
    legend->addWidget(new QLabel(QStringLiteral("Total of Stock."), this));
    Label13 = new QLabel(QStringLiteral("F5-To adjust Widths"), this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label7 = new QLabel(QStringLiteral("F6-Preview itemwise Report"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    legend->addWidget(Label13);
    legend->addWidget(Label7);
    legend->addStretch();
    outer->addLayout(legend);

    auto* buttons = new QHBoxLayout;
    Command5 = button(this, "Command5", "Ran&ge");
    Command1 = button(this, "Command1", "P&rint ");
    Command2 = button(this, "Command2", "Pre&view");
    Command3 = button(this, "Command3", "&Quit");
    for (QPushButton* b : {Command5, Command1, Command2, Command3}) buttons->addWidget(b);
    outer->addLayout(buttons);

    // Column widths for the printed summary; they do not touch the grid's own columns.
    // SummaryReport() reads the boxes when it runs, so a change counts from the next print.
    Frame2 = new QGroupBox(QStringLiteral("Define Widths"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* w = new QGridLayout(Frame2);
    lencode = numberBox(Frame2, "lencode", "10");
    lenname = numberBox(Frame2, "lenname", "10");
    lenopen = numberBox(Frame2, "lenopen", "10");
    lenreceive = numberBox(Frame2, "lenreceive", "10");
    lenissue = numberBox(Frame2, "lenissue", "10");
    lenclose = numberBox(Frame2, "lenclose", "10");
    const char* widthCaptions[] = {"Code",    "Name",  "Open Balance",
                                   "Receive", "Issue", "Close Balance"};
    // Boxes and captions are paired by position, so the two arrays have to be changed together.
    zvTextBox* boxes[] = {lencode, lenname, lenopen, lenreceive, lenissue, lenclose};
    for (int i = 0; i < 6; ++i) {
        w->addWidget(new QLabel(QString::fromLatin1(widthCaptions[i]), Frame2), i, 0);
        w->addWidget(boxes[i], i, 1);
    }
    Command7 = button(Frame2, "Command7", "Hide");
    w->addWidget(Command7, 6, 1);
    Frame2->hide();
    outer->addWidget(Frame2);

    // Options of the item-wise report, hidden until F6. reportt() reads the boxes at the moment of
    // printing.
    frmLedger = new QGroupBox(this);
    frmLedger->setObjectName(QStringLiteral("frmLedger"));
    auto* l = new QGridLayout(frmLedger);
    PrintFrame1 = new PrintFrame(frmLedger);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    PrintFrame1->setMinimumSize(PrintFrame1->size());  // its buttons are placed, not laid out
    Check1 = check(frmLedger, "Check1", "Party Wise Page Break");
    Check2 = check(frmLedger, "Check2", "Generate Index");
    zvPage = numberBox(frmLedger, "zvPage", "1");
    cmdHide = button(frmLedger, "cmdHide", "Hide");
    l->addWidget(PrintFrame1, 0, 0, 1, 4);
    l->addWidget(Check1, 1, 0);
    l->addWidget(Check2, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Page Numbering Start from"), frmLedger), 2, 0);
    l->addWidget(zvPage, 2, 1);
    l->addWidget(cmdHide, 2, 3);
    frmLedger->hide();
    outer->addWidget(frmLedger);

    // Load: both filters ticked on first use; what was left last time after that.
    fg1->setCols(9);
    fg1->setFixedCols(0);
    fg1->setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    fg1->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    comInvType->setCurrentIndex(0);
    // Both filters ticked on first use; afterwards as they were left (the loader
    // below only ticks, so a box remembered unticked starts unticked).
    for (QCheckBox* c : {chknegative, chkeffected}) {
        // A stored row counts as remembered whatever its value is. When the query throws, this
        // stays false and the box starts ticked, as on first use.
        bool remembered = false;
        try {
            remembered = !core::SharedConnection()
                              .query(QStringLiteral("select tagval from tagmemo where tagname = ?"),
                                     {core::ScreenValueKey(objectName(), c->objectName())})
                              .eof();
        } catch (const base::Error&) {
            // No remembered values on this database.
        }
        c->setChecked(!remembered);
    }
    // There is nothing to print before a first summary(), which enables both buttons.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    fg1->hide();
    core::LoadScreenValues(this, QString(), true);
    // Gives the print frame its way back to this form, whose IReportHost entry is printReport().
    PrintFrame1->callform = this;

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int shift) { keyDown(key, shift); });
    // The validators of both item boxes answer true after the lookup, so they do not hold the
    // focus back.
    keys->setValidator(txtfrom, [this](bool) {
        validateItemBox(txtfrom);
        return true;
    });
    keys->setValidator(txt2, [this](bool) {
        validateItemBox(txt2);
        return true;
    });
    // The handlers read the database and can throw base::Error, so they are connected through the
    // error barrier and not with a bare connect.
    ui::connectGuarded(Command4, &QPushButton::clicked, this, [this] { summary(); });
    // Nothing is reset here: what was typed stays in the boxes and the next &OK uses it.
    ui::connectGuarded(Command6, &QPushButton::clicked, this, [this] { Frame1->hide(); });
    ui::connectGuarded(Command5, &QPushButton::clicked, this, [this] { showRange(); });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { SummaryReport(false); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { SummaryReport(true); });
    ui::connectGuarded(Command3, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(Command7, &QPushButton::clicked, this, [this] { Frame2->hide(); });
    ui::connectGuarded(cmdHide, &QPushButton::clicked, this, [this] { frmLedger->hide(); });
    ui::connectGuarded(PrintFrame1, &PrintFrame::funcExit, this, [this] { close(); });
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this](int, int) { openCurrentRow(); });
}

// A blank box stays blank, which the request takes as an open end of the item range. Otherwise the
// typed text is looked up in labitemmast and the box takes over whatever comes back.
void frmSummary::validateItemBox(QLineEdit* box) {
    if (box->text().trimmed().isEmpty()) return;
    masters::PickRequest p;
    p.keyType = QStringLiteral("S");
    p.code = box->text();
    p.keyColumn = QStringLiteral("code");
    p.table = QStringLiteral("labitemmast");
    p.listQuery = QStringLiteral("select * from labitemmast ");
    p.orderColumn = QStringLiteral("code");
    p.orderableColumns = QStringLiteral("code`name");
    p.caption = QStringLiteral("Search form");
    p.callingForm = this;
    box->setText(masters::LookupOrPick(p));
}

// ReadStockSummary() runs before the grid is touched, so if it throws, the grid, rows_ and ran_
// still hold the previous run. After it the order is fixed: fill the cells, set the widths, then
// let HigHLIGHTRows() sum the filled cells and append the total.
void frmSummary::summary() {
    SummaryRequest q;
    q.fromDate = dateFrom->value();
    q.toDate = date2->value();
    q.fromItem = txtfrom->text();
    q.toItem = txt2->text();
    // Follows the order in which the constructor filled comInvType: 1 is Purchase, 2 is Sale.
    // Index 0 gives All, and so does -1, which a combo box reports when nothing is chosen.
    q.kind = comInvType->currentIndex() == 1   ? SummaryKind::Purchase
             : comInvType->currentIndex() == 2 ? SummaryKind::Sale
                                               : SummaryKind::All;
    q.onlyAffected = chkeffected->isChecked();
    q.onlyNegative = chknegative->isChecked();
    rows_ = ReadStockSummary(q);
    ran_ = true;
    // The stars of the last run go too: the cells are cleared and the grid is cut back to six
    // columns, so no mark is left on a row that now holds another item.
    fg1->clearCells();
    fg1->setFixedCols(0);
    fg1->setFixedRows(1);
    fg1->setCols(6);
    // One more row than items, for the headings. Three items give 4 rows here and 5 once
    // HigHLIGHTRows() has added the total.
    fg1->setRows(int(rows_.size()) + 1);
    const char* headings[] = {"ItemCode",   "ItemName", "OpeningBal",
                              "ReceiveQty", "IssueQty", "CloseBal"};
    for (int c = 0; c < 6; ++c) fg1->setTextMatrix(0, c, QLatin1String(headings[c]));
    fg1->setRedraw(false);
    int r = 1;
    for (const SummaryRow& s : rows_) {
        // Columns 2 to 5 must stay in the order opening, received, issued, closing:
        // HigHLIGHTRows() adds them by position and tests column 5 for a negative balance.
        fg1->setTextMatrix(r, 0, s.code.trimmed());
        fg1->setTextMatrix(r, 1, s.name.trimmed());
        fg1->setTextMatrix(r, 2, number(s.opening));
        fg1->setTextMatrix(r, 3, number(s.received));
        fg1->setTextMatrix(r, 4, number(s.issued));
        fg1->setTextMatrix(r, 5, number(s.closing));
        ++r;
    }
    fg1->setRedraw(true);
    // Fixed widths first, widening afterwards; the other way round, long names would be cut back
    // to 1500. This call also adds the mark column.
    Setcolwidth();
    // Item names longer than their 1500 twips show whole.
    core::WidenColumnsToTexts(fg1);
    // The parameters make way for the grid; showRange() brings them back.
    Frame1->hide();
    HigHLIGHTRows();
    fg1->show();
    Command1->setEnabled(true);
    Command2->setEnabled(true);
}

// Belongs after the fill, because summary() has just set the grid to six columns and the seventh,
// kMark, is added here.
void frmSummary::Setcolwidth() {
    fg1->setCols(7);
    fg1->setColWidth(0, 1600);
    for (int c = 1; c <= 5; ++c) fg1->setColWidth(c, 1500);
    fg1->setColWidth(kMark, 0);
}

// Must run once per fill. The total becomes an ordinary row of the grid, so a second run without
// refilling would count it as an item and double the figures.
void frmSummary::HigHLIGHTRows() {
    // Opening, received, issued and closing. Items of 10, 5, 3, 12 and 0, 2, 4, -2 give 10, 7, 7,
    // 10, so opening + received - issued = closing holds for the total row as well.
    double totals[4] = {0, 0, 0, 0};
    for (int r = 1; r < fg1->rows(); ++r) {
        for (int c = 0; c < 4; ++c)
            totals[c] += core::ToDbl(base::Value(fg1->textMatrix(r, c + 2)));
        // The tick is read during the run, so changing it afterwards shows with the next &OK.
        // Shape1 takes its colour when the first negative row is met.
        if (chkreqcolor->isChecked() && core::ToDbl(base::Value(fg1->textMatrix(r, 5))) < 0) {
            HighLightROW(r, kNegative);
            paint(Shape1, kNegative);
        }
    }
    // Added after the loop, so the loop above cannot take the new row in.
    fg1->setRows(fg1->rows() + 1);
    const int last = fg1->rows() - 1;
    // The word goes into the name column and the code cell stays empty; openCurrentRow() and
    // reportt() pass over a row without a code.
    fg1->setTextMatrix(last, 1, QStringLiteral("TOTAL"));
    for (int c = 0; c < 4; ++c) fg1->setTextMatrix(last, c + 2, number(totals[c]));
    HighLightROW(last, kTotal);
    paint(Shape2, kTotal);
}

// Also moves the grid's current row, so after a summary the total row is current. A total is
// painted right across, a negative item just in its closing balance.
void frmSummary::HighLightROW(int row, const QColor& colour) {
    fg1->setRow(row);
    if (colour == kTotal) {
        for (int c = 0; c < fg1->cols(); ++c) fg1->setCellBackColor(row, c, colour);
        return;
    }
    fg1->setCellBackColor(row, 5, colour);
}

// A toggle: a second call on the same row takes the star away. Row 0 holds the headings and is not
// marked.
void frmSummary::markstar() {
    const int r = fg1->row();
    if (r < 1) return;
    fg1->setTextMatrix(
        r, kMark,
        fg1->textMatrix(r, kMark) == QLatin1String("*") ? QString() : QStringLiteral("*"));
}

// The star is switched before the checks below, so the total row can carry one too; reportt()
// drops it. A second double-click on an item opens its ledger again and removes its star.
void frmSummary::openCurrentRow() {
    markstar();
    const int r = fg1->row();
    const QString code = fg1->textMatrix(r, 0).trimmed();
    if (code.isEmpty() || r == fg1->rows() - 1) return;
    base::DateTime from = dateFrom->value();
    OpenItemLedger(this, code, QString(), from, date2->value());
}

// Takes the rows from rows_ and not from the grid, so the TOTAL row does not enter the report as
// an item and quantities go in as numbers. The preview flag chooses the runner at the end; columns
// and titles are the same for both.
void frmSummary::SummaryReport(bool preview) {
    if (!ran_) return;
    const std::vector<db::Field> fields{{QStringLiteral("itemcode"), db::ado::VarWChar, 10, {}},
                                        {QStringLiteral("itemname"), db::ado::VarWChar, 50, {}},
                                        {QStringLiteral("OpeningBal"), db::ado::Double, 8, {}},
                                        {QStringLiteral("ReceiveQty"), db::ado::Double, 8, {}},
                                        {QStringLiteral("IssueQty"), db::ado::Double, 8, {}},
                                        {QStringLiteral("CloseBal"), db::ado::Double, 8, {}}};
    // Values go in one after another, row by row. The add() calls must match the order and number
    // of the fields, or values end up under the wrong column.
    db::Recordset::Builder b(fields.size());
    for (const SummaryRow& s : rows_) {
        b.add(s.code.trimmed());
        b.add(s.name.trimmed());
        b.add(s.opening);
        b.add(s.received);
        b.add(s.issued);
        b.add(s.closing);
    }
    db::Recordset rs = b.finish(fields, QStringLiteral("summary"));
    printing::ReportColumns cols;
    auto add = [&](const char* caption, const char* field, const zvTextBox* box, bool totals) {
        // One flag drives both options: quantity columns get totals and decimals, code and name
        // get neither.
        printing::ColumnOptions o;
        o.totals = totals;
        o.showdecimal = totals;
        printing::AddReportColumn(cols, QString::fromLatin1(caption), QString::fromLatin1(field),
                                  base::Value(core::ToDbl(base::Value(box->text()))), o);
    };
    add("Code", "itemcode", lencode, false);
    add("Name", "itemname", lenname, false);
    add("Opening Balance", "OpeningBal", lenopen, true);
    add("Received", "ReceiveQty", lenreceive, true);
    add("Issue", "IssueQty", lenissue, true);
    add("Closing Balance", "CloseBal", lenclose, true);
    printing::ReportJob job;
    // The job keeps a pointer to this local recordset, so the job must not be used after the
    // method returns.
    job.rs = &rs;
    job.titles[0] = QStringLiteral("Item Summary :");
    job.titles[1] = QStringLiteral("From Date ") + titleDate(dateFrom->value()) +
                    QStringLiteral(" To Date :") + titleDate(date2->value()) +
                    QStringLiteral("From Item ") + txtfrom->text() + QStringLiteral(" To Item:") +
                    txt2->text();
    job.WRAPREPORT = true;
    job.CLOSERS = true;
    job.showgt = true;
    job.firstPageNo = 1;
    if (preview)
        printing::RunPreviewReport(cols, job, false);
    else
        printing::RunDraftReport(cols, job, false);
}

void frmSummary::printReport(int outputKind) {
    reportt(outputKind);
}

// Goes by the stars in the grid, so it covers the items of the last summary that were marked
// since. The lines are read afresh for the dates in the boxes and grouped by itemdesc, which gives
// each item its own block.
void frmSummary::reportt(int outputKind) {
    QStringList marked;
    // Starts below the headings. The second test leaves out a starred total row, which has no
    // code.
    for (int r = 1; r < fg1->rows(); ++r)
        if (fg1->textMatrix(r, kMark) == QLatin1String("*") &&
            !fg1->textMatrix(r, 0).trimmed().isEmpty())
            marked << fg1->textMatrix(r, 0).trimmed();
    // The rows of this run, in memory: no table that another window or
    // workstation fills at the same time.
    const std::vector<ItemWiseRow> lines =
        ReadItemWiseLedger(marked, dateFrom->value(), date2->value());
    const std::vector<db::Field> fields{{QStringLiteral("SNO"), db::ado::Double, 8, {}},
                                        {QStringLiteral("code"), db::ado::VarWChar, 20, {}},
                                        {QStringLiteral("ISSUE"), db::ado::Double, 8, {}},
                                        {QStringLiteral("RECEIVE"), db::ado::Double, 8, {}},
                                        {QStringLiteral("BDATE"), db::ado::DBDate, 8, {}},
                                        {QStringLiteral("DESCR"), db::ado::VarWChar, 200, {}},
                                        {QStringLiteral("rBAL"), db::ado::Double, 8, {}},
                                        {QStringLiteral("itemdesc"), db::ado::VarWChar, 200, {}}};
    db::Recordset::Builder b(fields.size());
    for (const ItemWiseRow& r : lines) {
        b.add(double(r.sno));
        b.add(r.code);
        // An optional without a value becomes an empty base::Value and not 0, so a line with no
        // issue stays distinct from a quantity. Receipt and date are treated the same way.
        b.add(r.issue ? base::Value(*r.issue) : base::Value());
        b.add(r.receive ? base::Value(*r.receive) : base::Value());
        b.add(r.bdate ? base::Value(r.bdate->datePart()) : base::Value());
        b.add(r.descr);
        b.add(r.rbal);
        b.add(r.itemdesc);
    }
    db::Recordset rs = b.finish(fields, QStringLiteral("tmpled"));
    printing::ReportColumns cols;
    auto add = [&](const char* caption, const char* field, int width, bool totals) {
        printing::ColumnOptions o;
        // Group and page break are set alike on all the columns. Balance gets no totals, because a
        // running balance cannot be added up: 10 followed by 12 does not make 22.
        o.group = QStringLiteral("itemdesc");
        o.newpage = Check1->isChecked();
        o.totals = totals;
        o.showunit = totals;
        o.showdecimal = true;
        printing::AddReportColumn(cols, QString::fromLatin1(caption), QString::fromLatin1(field),
                                  width, o);
    };
    add("Date", "bdate", 12, false);
    add("Decription", "descr", 20, false);
    add("Issue", "Issue", 12, true);
    add("Receive", "receive", 12, true);
    add("Balance", "rbal", 14, false);
    printing::ReportJob job;
    job.rs = &rs;
    job.WRAPREPORT = true;
    job.CLOSERS = true;
    job.showgt = true;
    // The number is narrowed to 16 bits, so 32767 is the highest page to start from.
    job.firstPageNo = qint16(core::ToDbl(base::Value(zvPage->text())));
    job.printpageno = Check2->isChecked();
    printing::RunTabularReport(outputKind, cols, job);
}

// The last run stays in the grid and printable until &OK is pressed again.
void frmSummary::showRange() {
    Frame1->show();
    core::TrySetFocus(dateFrom);
}

// The key comes by reference; setting it to 0 keeps a key handled here from having a further
// effect. Enter is dealt with first, as a move to the next control.
void frmSummary::keyDown(int& key, int /*shift*/) {
    core::EnterAsTab(this, key);
    if (key == ui::vbKey::Escape) {
        key = 0;
        close();
    } else if (key == ui::vbKey::F1 + 4) {  // F5
        Frame2->setVisible(!Frame2->isVisible());
        key = 0;
    } else if (key == ui::vbKey::F1 + 5) {  // F6
        frmLedger->setVisible(!frmLedger->isVisible());
        key = 0;
    }
}

// A second close event does not save again. The flag is set before the save, so a save that throws
// is not tried once more on a later close.
void frmSummary::closeEvent(QCloseEvent* event) {
    if (!saved_) {
        saved_ = true;
        core::SaveScreenValues(this);
    }
    QWidget::closeEvent(event);
}

}  // namespace stock
