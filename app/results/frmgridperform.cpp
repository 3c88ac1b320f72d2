/*
 * Shows the tests of many lab numbers in one grid: either a row per lab number and a column per
 * test, or, patient-wise, rows of name and value pairs. The selection controls gather dates, head,
 * tests and lab numbers; cmdShow_Click checks them, empties the cell maps, loads the entries,
 * marks the locked ones and hands them to buildGrid. Each entry's field goes into COllTest and
 * fieldAt_ ties its cell to its index there, which is how getTestCap finds the test behind a cell.
 * While a sheet is up, lockInputs keeps the dates, head, tests and layout disabled.
 */
#include "frmgridperform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "LabNumberLoad.h"
#include "ResultServices.h"
#include "app/booking/SearchScreenParts.h"
#include "app/booking/TwipsControls.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/ScreenMemory.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/masters/LookupOrPick.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace results {

namespace {

using booking::button;
using booking::caption;
using booking::place;

constexpr int kDesignWidth = 14400, kDesignHeight = 9600;
// A key no lab number or test has: the list always opens.
const QString kNoCode = QStringLiteral("\x01");

QRadioButton* option(QWidget* parent, const char* name, const QString& text, int left, int top,
                     int width) {
    auto* o = place<QRadioButton>(parent, name, left, top, width, 300);
    o->setText(text);
    return o;
}

QLabel* detail(QWidget* parent, const char* name, int left, int top, int width) {
    auto* l = place<QLabel>(parent, name, left, top, width, 300);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

}  // namespace

frmgridperform::frmgridperform(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmgridperform"));
    setWindowTitle(QStringLiteral("Worksheet View"));
    resize(ui::twipsToPixels(kDesignWidth), ui::twipsToPixels(kDesignHeight));

    Frame1 = place<QFrame>(this, "Frame1", 100, 60, kDesignWidth - 200, 2340);
    Frame1->setFrameShape(QFrame::StyledPanel);
    Label1 = caption(Frame1, "Label1", QStringLiteral("From Date"), 120, 150);
    zvfdate = booking::searchparts::datePicker(Frame1, "zvfdate");
    zvfdate->setGeometry(ui::twipsToPixels(1080), ui::twipsToPixels(100), ui::twipsToPixels(2150),
                         zvfdate->height());
    // The second date beside the first, whatever width the picker takes.
    Label2 = caption(Frame1, "Label2", QStringLiteral("To"), 3400, 150);
    zvtdate = booking::searchparts::datePicker(Frame1, "zvtdate");
    zvtdate->setGeometry(ui::twipsToPixels(3780), ui::twipsToPixels(100), ui::twipsToPixels(2150),
                         zvtdate->height());

    // The head's row under the dates, however tall the pickers are drawn.
    const int headTop =
        std::max(520, int(ui::pixelsToTwips(zvfdate->geometry().bottom() + 1)) + 40);
    // bottom() is the last line of pixels inside the picker, hence the + 1 above. A picker ending
    // at 600 twips puts this row at 640; one ending at 400 leaves it at the least value, 520.
    Label3 = caption(Frame1, "Label3", QStringLiteral("Head"), 120, headTop + 50);
    txthead = place<QLineEdit>(Frame1, "txthead", 1080, headTop, 920, 330);
    lblheadername = detail(Frame1, "lblheadername", 2050, headTop + 15, 2150);
    cmdSelecttests = button(Frame1, "cmdSelecttests", QStringLiteral("&Select Tests"), 4280,
                            headTop - 20, 1700, 380);

    // Radio buttons exclude each other within one parent, so the lab choice and the layout choice
    // each need a frame of their own.
    Frame3 = place<QFrame>(Frame1, "Frame3", 100, 960, 4000, 420);
    Frame3->setFrameShape(QFrame::StyledPanel);
    optAllLabs = option(Frame3, "optAllLabs", QStringLiteral("All Labs"), 100, 60, 1200);
    optLabSelected = option(Frame3, "optLabSelected", QStringLiteral("Selected"), 1350, 60, 1200);
    cmdSelectLab = button(Frame3, "cmdSelectLab", QStringLiteral("Select .."), 2650, 30, 1250, 360);
    optAllLabs->setChecked(true);

    Frame2 = place<QFrame>(Frame1, "Frame2", 4280, 960, 1700, 700);
    Frame2->setFrameShape(QFrame::StyledPanel);
    opttest = option(Frame2, "opttest", QStringLiteral("Tests Wise"), 100, 40, 1550);
    optpatient = option(Frame2, "optpatient", QStringLiteral(" Patient Wise"), 100, 360, 1550);
    opttest->setChecked(true);

    // The caption wraps rather than push the count under the layout choice.
    constexpr int kCountLeft = 4280 - 100 - 650;
    Label9 = caption(Frame1, "Label9", QStringLiteral("Select no. of columns (for Patient Wise)"),
                     120, 1450);
    Label9->setWordWrap(true);
    // The text starts at 120 and must end 100 twips short of the box at 3530 (4280 - 100 - 650),
    // which leaves 3530 - 100 - 120 = 3310. The height can be asked for only once this width
    // stands.
    Label9->setFixedWidth(ui::twipsToPixels(kCountLeft - 100 - 120));
    Label9->setFixedHeight(Label9->heightForWidth(Label9->width()));
    cmbcolselect = place<QComboBox>(Frame1, "cmbcolselect", kCountLeft, 1480, 650, 330);
    cmdShow = button(Frame1, "cmdShow", QStringLiteral("Show"), 4280, 1760, 1700, 420);

    Label5 = caption(Frame1, "Label5", QStringLiteral("Lab no"), 6000, 150);
    lbllabno = detail(Frame1, "lbllabno", 7000, 120, 3400);
    Label6 = caption(Frame1, "Label6", QStringLiteral("Name"), 6000, 550);
    lblpatnanme = detail(Frame1, "lblpatnanme", 7000, 520, 3400);
    Label7 = caption(Frame1, "Label7", QStringLiteral("Test name"), 6000, 950);
    lbltestname = detail(Frame1, "lbltestname", 7000, 920, 3400);
    Label4 = caption(Frame1, "Label4", QStringLiteral("Unit"), 10500, 150);
    lblunits = detail(Frame1, "lblunits", 11900, 120, 2100);
    Label8 = caption(Frame1, "Label8", QStringLiteral("Normal Range"), 10500, 550);
    lblNormalRange = detail(Frame1, "lblNormalRange", 11900, 520, 2100);
    cmdsave = button(Frame1, "cmdsave", QStringLiteral("&Save Data"), 10500, 1400, 1100, 420);
    Command1 = button(Frame1, "Command1", QStringLiteral("Cancel"), 11700, 1400, 1000, 420);
    Cmdprint = button(Frame1, "Cmdprint", QStringLiteral("&Print"), 12800, 1400, 1000, 420);
    lblPrintSettings =
        caption(Frame1, "lblPrintSettings", QStringLiteral("F5: Print Settings"), 11500, 1950);

    fg1 = place<ui::Grid>(this, "fg1", 100, 2500, kDesignWidth - 200, kDesignHeight - 2600);
    // The fixed rows hold the head's name, the test code and the test name; the fixed columns hold
    // the lab number and the patient's name.
    fg1->setFixedRows(3);
    fg1->setFixedCols(2);
    // The two editors belong to the form, not to a cell, and start hidden. The key handler takes
    // either of them being visible as an edit in progress.
    txtedit = place<QLineEdit>(this, "txtedit", 0, 0, 1000, 300);
    txtedit->hide();
    cmbedit = place<QComboBox>(this, "cmbedit", 0, 0, 1500, 300);
    cmbedit->setEditable(true);
    cmbedit->setInsertPolicy(QComboBox::NoInsert);
    cmbedit->hide();

    frameAdjustwidth = place<QGroupBox>(this, "frameAdjustwidth", 3960, 2520, 4400, 1300);
    frameAdjustwidth->setTitle(QStringLiteral("Adjust Widths"));
    frameAdjustwidth->setAutoFillBackground(true);
    chklabdept = place<QCheckBox>(frameAdjustwidth, "chklabdept", 150, 300, 4100, 300);
    chklabdept->setText(QStringLiteral("Add The Lab No Selection Status"));
    chkhead = place<QCheckBox>(frameAdjustwidth, "chkhead", 150, 620, 4100, 300);
    chkhead->setText(QStringLiteral("Add The Date Rage For Report Heading"));
    Chkextraspace = place<QCheckBox>(frameAdjustwidth, "Chkextraspace", 150, 940, 4100, 300);
    Chkextraspace->setText(QStringLiteral("Extra Space in Print"));
    frameAdjustwidth->hide();

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& k, int) {
        if (k == ui::vbKey::Escape) {
            k = 0;
            ui::guarded(this, [this] { Esc_Key(); });
        } else if (k == ui::vbKey::F1 + 4) {
            k = 0;
            // F1 + 4 is F5, which opens and closes the print settings. They lie over the top of
            // the grid, so they are raised each time.
            frameAdjustwidth->setVisible(!frameAdjustwidth->isVisible());
            frameAdjustwidth->move(ui::twipsToPixels(3960), ui::twipsToPixels(2520));
            frameAdjustwidth->raise();
        } else if (k == ui::vbKey::F1 + 1 && QApplication::focusWidget() == fg1 &&
                   !txtedit->isVisible() && !cmbedit->isVisible()) {
            // F2 edits within the cell, as a double click does.
            k = 0;
            ui::guarded(this, [this] { fg1_KeyPress(ui::vbKey::Return); });
        } else if ((k == ui::vbKey::Return || k == ui::vbKey::Tab) &&
                   (txtedit->isVisible() || cmbedit->isVisible())) {
            // Enter takes the value and goes down to the next lab number; Tab to
            // the next cell on the right.
            const bool down = k == ui::vbKey::Return;
            // down is read first, because clearing k loses which key was pressed. The two numbers
            // are the step in rows and in columns: 1, 0 for Enter and 0, 1 for Tab.
            k = 0;
            ui::guarded(this, [this, down] { commitAndMove(down ? 1 : 0, down ? 0 : 1); });
        }
    });
    // While closing_ is set the head is not looked up, so no pick list opens. The check always
    // passes and never holds the focus.
    keys->setValidator(txthead, [this](bool strict) {
        if (strict && !closing_) ui::guarded(this, [this] { txthead_Leave(); });
        return true;
    });
    txtedit->installEventFilter(this);
    cmbedit->installEventFilter(this);
    fg1->installEventFilter(this);
    // Keys reach the grid itself but mouse events reach its viewport, so both are watched.
    fg1->viewport()->installEventFilter(this);

    // clicked does not fire on setChecked, so choosing a layout in code leaves cmbcolselect as it
    // is.
    connect(optpatient, &QRadioButton::clicked, this, [this] { cmbcolselect->setEnabled(true); });
    connect(opttest, &QRadioButton::clicked, this, [this] { cmbcolselect->setEnabled(false); });
    ui::connectGuarded(cmdShow, &QPushButton::clicked, this, &frmgridperform::cmdShow_Click);
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this, &frmgridperform::cmdsave_Click);
    ui::connectGuarded(Command1, &QPushButton::clicked, this, &frmgridperform::Command1_Click);
    ui::connectGuarded(Cmdprint, &QPushButton::clicked, this, &frmgridperform::Cmdprint_Click);
    ui::connectGuarded(cmdSelectLab, &QPushButton::clicked, this,
                       &frmgridperform::cmdSelectLab_Click);
    ui::connectGuarded(cmdSelecttests, &QPushButton::clicked, this,
                       &frmgridperform::cmdSelecttests_Click);
    ui::connectGuarded(fg1, &ui::Grid::keyAscii, this, [this](int a) { fg1_KeyPress(a); });
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this, [this] { fg1_DblClick(); });
    ui::connectGuarded(fg1, &QTableWidget::currentCellChanged, this, [this] { fg1_EnterCell(); });
}

QSize frmgridperform::sizeHint() const {
    return {ui::twipsToPixels(kDesignWidth), ui::twipsToPixels(kDesignHeight)};
}

void frmgridperform::showEvent(QShowEvent* event) {
    // The form can be shown again after a close, so the flag is dropped at each show while the
    // load runs at the first one only.
    closing_ = false;
    if (!loaded_) {
        loaded_ = true;
        ui::guarded(this, [this] { Form_Load(); });
    }
    QWidget::showEvent(event);
}

void frmgridperform::Form_Load() {
    collselectedlabs_ = std::make_shared<base::Collection>();
    // The print settings are check boxes: they come back too.
    core::LoadScreenValues(this, QString(), true);
    // What follows runs after the remembered values are loaded and overrides them: the head starts
    // blank, and the list holds 3 to 8 with index 1, that is 4 pairs, chosen.
    cmbcolselect->clear();
    for (int n = 3; n <= 8; ++n) cmbcolselect->addItem(QString::number(n));
    cmbcolselect->setCurrentIndex(1);
    // Columns 0 and 1 hold the lab number and name, 2 and 3 have no width, so the first name and
    // value pair starts at 4.
    firstPairCol_ = 4;
    COllTest.clear();
    collmaintest = std::make_shared<base::Collection>();
    Frame1->show();
    fg1->setCols(4);
    fg1->setColWidth(2, 0);
    fg1->setColWidth(3, 0);
    fg1->setColWidth(1, 2500);
    fg1->hide();
    txthead->setEnabled(true);
    txthead->clear();
    lblheadername->clear();
    cmdSelecttests->setEnabled(true);
    cmdShow->setEnabled(true);
    // Nothing is on the grid yet, so saving, cancelling and printing wait for lockInputs and
    // buildGrid to enable them.
    cmdsave->setEnabled(false);
    Command1->setEnabled(false);
    Cmdprint->setEnabled(false);
    cmbcolselect->setEnabled(false);
    core::TrySetFocus(opttest);
}

QStringList frmgridperform::selectedLabs() const {
    QStringList labs;
    if (collselectedlabs_)
        for (int i = 1; i <= collselectedlabs_->count(); ++i)
            labs << core::ToStr(collselectedlabs_->item(i));
    return labs;
}

// --- selection ----------------------------------------------------------------

void frmgridperform::txthead_Leave() {
    if (txthead->text().trimmed().isEmpty()) {
        lblheadername->clear();
        return;
    }
    masters::PickRequest r;
    r.code = txthead->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("testlibhead");
    r.listQuery = QStringLiteral("select * from testlibhead");
    r.orderColumn = QStringLiteral("name");
    r.orderableColumns = QStringLiteral("code`name");
    r.caption = QStringLiteral("Search form");
    r.callingForm = this;
    r.callingControl = txthead;
    txthead->setText(masters::LookupOrPick(r));
    // The name is read again for the code that came back, which may differ from what was typed; no
    // row gives a blank name.
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select name from testlibhead where code = ?"), {txthead->text()});
    lblheadername->setText(rs.eof() ? QString() : core::ToStr(rs.value(0)));
}

void frmgridperform::cmdSelectLab_Click() {
    // The serials count days, so floor drops the time of day, and 1439/1440 of a day is 23:59. A
    // range from 5 to 6 March thus runs from the 5th at 00:00 to the 6th at 23:59.
    const base::DateTime from(std::floor(zvfdate->value().serial()));
    const base::DateTime to(std::floor(zvtdate->value().serial()) + 1439.0 / 1440.0);
    const QString range = QStringLiteral("tdate >= ") + core::SqlDateTime(from) +
                          QStringLiteral(" and tdate <= ") + core::SqlDateTime(to);
    masters::PickRequest r;
    r.code = kNoCode;
    r.keyColumn = QStringLiteral("labno");
    r.table = QStringLiteral("labm");
    r.extraCondition = range;
    r.caption = QStringLiteral("Search form");
    r.orderColumn = QStringLiteral("labno");
    r.direction = QStringLiteral(" DESC ");
    r.listQuery = QStringLiteral("select Labno, Patname as PatientName,") +
                  core::SqlDateFormat(QStringLiteral("Tdate"), QStringLiteral("Dated")) +
                  QStringLiteral(
                      ", Pcode as PatientCode, Rctno as ReceiptNo, patno as RegisationNo, "
                      "consname as ConsultantName, TestNames, Tdate as TestDate from labm "
                      "where ") +
                  range;
    r.orderableColumns = QStringLiteral(
        "Labno`Patname||PatientName`Rctno||ReceiptNo`PatNo||RegistationNo`Tdate||TestDate");
    r.multiSelect = true;
    r.codeColumn = QStringLiteral("Labno");
    r.chosen = collselectedlabs_;
    r.callingForm = this;
    const QString first = masters::LookupOrPick(r).trimmed();
    if (!first.isEmpty()) collselectedlabs_->add(first);
    // Set even when nothing was picked; cmdShow_Click refuses an empty selection.
    optLabSelected->setChecked(true);
}

void frmgridperform::cmdSelecttests_Click() {
    if (txthead->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Select test group"), ui::OkOnly);
        return;
    }
    // A new collection each time, so a second choice replaces the first instead of adding to it.
    collmaintest = std::make_shared<base::Collection>();
    masters::PickRequest r;
    r.code = kNoCode;
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("testlib");
    // The list query is plain text without parameters, so the head is quoted into it. Only main
    // tests of that head are offered.
    r.listQuery = QStringLiteral("select Code, Name from testlib where lcode = ") +
                  db::Connection::quoteLiteral(txthead->text()) +
                  QStringLiteral(" and ismain = 'Y'");
    r.orderColumn = QStringLiteral("Name");
    r.orderableColumns = QStringLiteral("Code`Name");
    r.caption = QStringLiteral("Select Tests");
    r.multiSelect = true;
    r.codeColumn = QStringLiteral("Code");
    r.chosen = collmaintest;
    r.callingForm = this;
    const QString first = masters::LookupOrPick(r).trimmed();
    if (!first.isEmpty()) collmaintest->add(first);
    ui::focusNextField(cmdSelecttests);
}

// --- the cell map -------------------------------------------------------------

int frmgridperform::getrowno(const QString& labno, const QString& patname) {
    // Rows go by the trimmed, upper-case lab number, so outer spaces or small letters make no
    // second row for it.
    const QString k = core::TrimUpper(labno);
    if (auto it = rowOfLab_.constFind(k); it != rowOfLab_.constEnd()) return *it;
    const int row = usedRows_++;
    // buildGrid has already sized the grid; growing here only covers a row it did not count.
    if (row >= fg1->rows()) fg1->setRows(row + 1);
    fg1->setTextMatrix(row, 0, labno);
    fg1->setTextMatrix(row, 1, patname);
    rowOfLab_.insert(k, row);
    return row;
}

int frmgridperform::getcolno(const QString& testCode, const QString& testName,
                             const QString& headName) {
    const QString k = core::TrimUpper(testCode);
    if (auto it = colOfCode_.constFind(k); it != colOfCode_.constEnd()) return *it;
    const int col = usedCols_++;
    if (col >= fg1->cols()) fg1->setCols(col + 1);
    // A column's three heading rows are written when its first test turns up; later calls find the
    // column by its code.
    fg1->setTextMatrix(0, col, headName);
    fg1->setTextMatrix(1, col, testCode);
    fg1->setTextMatrix(2, col, testName);
    // Wide enough for the test's name, so the captions show whole.
    const int fit = fg1->fontMetrics().horizontalAdvance(testName.trimmed()) + 12;
    fg1->setColWidth(col,
                     ui::pixelsToTwips(qMax(fit, fg1->horizontalHeader()->defaultSectionSize())));
    colOfCode_.insert(k, col);
    return col;
}

// A lab number takes another row only when all its rows are full. A pair is free while its name
// cell is blank, and getcolnoPatient fills that cell, so each call must be followed by that one.
// With 4 pairs, 9 tests take three rows: 4, 4 and 1.
int frmgridperform::getrownoPatient(const QString& labno, const QString& patname) {
    const QString k = core::TrimUpper(labno);
    for (int row : rowsOfLab_.value(k))
        for (int c = firstPairCol_; c < patientCols_; c += 2)
            if (fg1->textMatrix(row, c).trimmed().isEmpty()) return row;
    const int row = usedRows_++;
    if (row >= fg1->rows()) fg1->setRows(row + 1);
    fg1->setTextMatrix(row, 0, labno);
    fg1->setTextMatrix(row, 1, patname);
    rowsOfLab_[k].append(row);
    return row;
}

// Takes the first free pair of the row, writes the name and returns the value cell beside it: with
// columns 4 and 5 taken, the name goes into 6 and the result is 7. A return of 0 means the row had
// no free pair.
int frmgridperform::getcolnoPatient(const QString&, const QString& testName, const QString&,
                                    int row) {
    for (int c = firstPairCol_; c < patientCols_; c += 2) {
        if (!fg1->textMatrix(row, c).trimmed().isEmpty()) continue;
        fg1->setTextMatrix(row, c, testName);
        fg1->setColWidth(c, 3000);
        return c + 1;
    }
    return 0;
}

// Null for a cell with no test behind it, such as a heading or an unused pair. The pointer belongs
// to COllTest, so do not keep it over another cmdShow_Click, which empties that list.
TESTCAPS* frmgridperform::getTestCap(int row, int col) const {
    const auto it = fieldAt_.constFind(qMakePair(row, col));
    if (it == fieldAt_.constEnd()) return nullptr;
    return COllTest[size_t(*it)].get();
}

void frmgridperform::updtView(const TESTCAPS* f) {
    lblpatnanme->clear();
    lbltestname->clear();
    lblNormalRange->clear();
    lblunits->clear();
    if (!f) return;
    lbllabno->setText(f->labno);
    lblpatnanme->setText(f->inWorksheetViewPatname);
    lbltestname->setText(f->inWorksheetViewTestName);
    lblunits->setText(f->unit);
    lblNormalRange->setText(f->LBND.trimmed() + QLatin1Char('-') + f->UBND.trimmed());
}

// --- Show ---------------------------------------------------------------------

void frmgridperform::lockInputs(bool locked) {
    // The inputs stay as they were for the sheet on show, while saving and cancelling become
    // possible; unlocking turns both round.
    for (QWidget* w : std::initializer_list<QWidget*>{txthead, cmdSelecttests, cmdShow, zvfdate,
                                                      zvtdate, Frame2, opttest, optpatient})
        w->setEnabled(!locked);
    cmdsave->setEnabled(locked);
    Command1->setEnabled(locked);
}

void frmgridperform::cmdShow_Click() {
    if (!ResultActionAllowed(kPerformTestArea, kViewOperation)) {
        ui::msgBox(QStringLiteral("Sorry You are not authorized to View Work Sheet"), ui::OkOnly);
        return;
    }
    if (optLabSelected->isChecked() && collselectedlabs_->isEmpty()) {
        ui::msgBox(QStringLiteral("Please select atleast one Lab"), ui::OkOnly);
        return;
    }
    const bool patientWise = optpatient->isChecked();
    const int pairs = int(core::ToDbl(base::Value(cmbcolselect->currentText())));
    // fieldAt_ holds indexes into COllTest, so the list and the maps must be emptied together; an
    // old index would otherwise point to another test or past the end.
    COllTest.clear();
    rowOfLab_.clear();
    colOfCode_.clear();
    rowsOfLab_.clear();
    fieldAt_.clear();
    // Rows 0 to 2 are headings and row 3 carries no test, so data starts at row 4, just as it
    // starts at column 4.
    usedRows_ = 4;
    usedCols_ = 4;
    txtedit->hide();
    cmbedit->hide();
    fg1->hide();
    // Drawing stays off while the grid is rebuilt. It must be turned on again on the way out: in
    // the date check, in the catch around the load, and at the end of buildGrid.
    fg1->setRedraw(false);
    fg1->clearCells();
    fg1->setCols(4);
    fg1->setRows(4);
    fg1->setFixedRows(3);
    fg1->setFixedCols(2);
    fg1->setColWidth(1, 2500);
    fg1->setColWidth(2, 0);
    fg1->setColWidth(3, 0);
    if (patientWise) {
        // Each pair takes two columns after the first four: 4 pairs give 12, with names in 4, 6, 8
        // and 10. usedCols_ starts at the full width, so buildGrid does not cut off unused pairs.
        patientCols_ = 2 * pairs + 4;
        usedCols_ = patientCols_;
        fg1->setCols(patientCols_);
        for (int c = firstPairCol_; c < patientCols_; c += 2) {
            fg1->setColWidth(c, 1450);
            fg1->setColWidth(c + 1, 1200);
        }
        // Rows 0 to 2 take no room in this layout.
        fg1->horizontalHeader()->hide();
        fg1->setRowHidden(1, true);
        fg1->setRowHidden(2, true);
    } else {
        fg1->horizontalHeader()->show();
        fg1->setRowHidden(1, false);
        fg1->setRowHidden(2, false);
        for (int r = 0; r < 3; ++r) fg1->setRowHeight(r, fg1->rowHeight(3));
    }
    fg1->show();
    if (std::floor(zvfdate->value().serial()) > std::floor(zvtdate->value().serial())) {
        fg1->setRedraw(true);
        ui::msgBox(QStringLiteral(" Please enter correct date Entry "), ui::OkOnly);
        core::TrySetFocus(zvfdate);
        return;
    }
    lockInputs(true);

    WorksheetSelection s;
    s.from = zvfdate->value();
    s.to = zvtdate->value();
    s.selectedOnly = optLabSelected->isChecked();
    s.labs = selectedLabs();
    s.head = txthead->text().trimmed();
    for (int i = 1; i <= collmaintest->count(); ++i)
        s.mainTests << core::ToStr(collmaintest->item(i));
    s.patientWise = patientWise;
    std::vector<WorksheetEntry> entries;
    try {
        entries = LoadWorksheet(s, nullptr, &storedOperands_);
    } catch (...) {
        // Without this the grid would stay frozen after a failed load; the error itself goes on to
        // the caller.
        fg1->setRedraw(true);
        throw;
    }
    shownSelection = s;
    // The cells the user may not change are read-only: all of them without the
    // modify right, a printed report's without the right to edit after print.
    mayModify_ = ChkEditRights(false);
    const bool mayChangePrinted = mayModify_ && ChkEditRights(true);
    // This must come before buildGrid, which greys the cells by locked.
    for (const WorksheetEntry& e : entries)
        e.field->locked = !mayModify_ || (e.field->printed && !mayChangePrinted);
    buildGrid(entries, patientWise, pairs);
}

void frmgridperform::buildGrid(const std::vector<WorksheetEntry>& entries, bool patientWise,
                               int pairs) {
    // The grid takes its size once: growing a row at a time restyles every cell
    // each time.
    QHash<QString, int> testsOfLab;
    QSet<QString> codes;
    // Counting uses the same trimmed, upper-case keys as the cell maps, so the sizes agree with
    // the rows and columns handed out later.
    for (const WorksheetEntry& e : entries) {
        ++testsOfLab[core::TrimUpper(e.field->labno)];
        codes.insert(core::TrimUpper(e.field->FLDNAME));
    }
    int rows = 0;
    // Patient-wise the division rounds up: 9 tests in 4 pairs give (9 + 3) / 4 = 3 rows, 8 tests
    // give 2. Test-wise a lab number takes one row however many tests it has.
    for (int n : testsOfLab) rows += patientWise ? (pairs > 0 ? (n + pairs - 1) / pairs : 0) : 1;
    fg1->setRows(4 + rows);
    if (!patientWise) fg1->setCols(4 + int(codes.size()));
    const QColor white(255, 255, 255);
    // Cancelled bookings keep their near-black cells, their text in a light grey
    // that stays readable there.
    const QColor cancelledBack(1, 0, 0), cancelledText(200, 200, 200);
    const QColor lockedBack(230, 230, 230);
    for (const WorksheetEntry& e : entries) {
        TESTCAPS& f = *e.field;
        int row = 0, col = 0;
        if (patientWise) {
            // The row has to be found first here, since the free pair is looked for within it.
            row = getrownoPatient(f.labno, f.inWorksheetViewPatname);
            col = getcolnoPatient(f.FLDNAME, e.displayName, e.headName, row);
        } else {
            col = getcolno(f.FLDNAME, f.inWorksheetViewTestName, e.headName);
            row = getrowno(f.labno, f.inWorksheetViewPatname);
        }
        COllTest.push_back(e.field);
        f.inWorksheetViewRowno = std::int16_t(row);
        f.inWorksheetViewColno = std::int16_t(col);
        fieldAt_.insert(qMakePair(row, col), int(COllTest.size()) - 1);
        fg1->setTextMatrix(row, col, e.cellText);
        if (e.cancelled) {
            fg1->setCellBackColor(row, col, cancelledBack);
            fg1->setCellForeColor(row, col, cancelledText);
            if (patientWise) {
                fg1->setCellBackColor(row, col - 1, cancelledBack);
                fg1->setCellForeColor(row, col - 1, cancelledText);
            }
        } else {
            // A cell the user may not change is greyed: typing on it says why.
            fg1->setCellBackColor(row, col, f.locked ? lockedBack : white);
            // Called after the background is set, which could otherwise paint over what markcolor
            // does to the cell; cancelled tests skip it and keep their own colours.
            markcolor(f, e.cellText);
        }
    }
    // Neighbouring equal texts merge: the head names across row 0 test-wise, the
    // lab number and name down columns 0 and 1 patient-wise.
    if (patientWise) {
        for (int c = 0; c <= 1; ++c) {
            int start = 4;
            // r runs one past the last row so that the final run is closed too. Rows 4 to 6 of one
            // lab number end at r = 7 and merge as 7 - 4 = 3 rows; a run of one is left alone.
            for (int r = 5; r <= fg1->rows(); ++r) {
                // Column 0 is compared as well, so two lab numbers of patients with the same name
                // keep separate name cells.
                if (r < fg1->rows() && fg1->textMatrix(r, c) == fg1->textMatrix(start, c) &&
                    fg1->textMatrix(r, 0) == fg1->textMatrix(start, 0))
                    continue;
                if (r - start > 1) fg1->mergeCells(start, c, r - start, 1);
                start = r;
            }
        }
    } else {
        int start = 4;
        for (int c = 5; c <= fg1->cols(); ++c) {
            if (c < fg1->cols() && fg1->textMatrix(0, c) == fg1->textMatrix(0, start)) continue;
            if (c - start > 1) fg1->mergeCells(0, start, 1, c - start);
            start = c;
        }
    }
    // Whatever the cell map left unused (a patient-wise row with no free pair).
    if (fg1->rows() > usedRows_) fg1->setRows(std::max(usedRows_, 4));
    if (fg1->cols() > usedCols_) fg1->setCols(usedCols_);
    Cmdprint->setEnabled(true);
    fg1->show();
    if (patientWise) fg1->horizontalHeader()->hide();
    fg1->setRedraw(true);
    // The number of pairs is fixed with the sheet; lockInputs does not cover this box.
    cmbcolselect->setEnabled(false);
}

// --- resizing -----------------------------------------------------------------

void frmgridperform::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = ui::pixelsToTwips(width()), h = ui::pixelsToTwips(height());
    // In a smaller window the controls keep their last places and sizes.
    if (!(h > 8670 && w > 12120)) return;
    auto at = [](QWidget* c, int left) { c->move(ui::twipsToPixels(left), c->y()); };
    // The grid starts at 100 and 2500 twips, so taking off 200 and 2600 leaves a margin of 100 on
    // the right and below.
    fg1->resize(ui::twipsToPixels(w - 200), ui::twipsToPixels(h - 2500 - 100));
    Frame1->resize(ui::twipsToPixels(w - 200), Frame1->height());
    for (QWidget* c : {Label5, Label6, Label7}) at(c, 6000);
    for (QWidget* c : {lbllabno, lblpatnanme, lbltestname}) at(c, 7000);
    for (QWidget* c : {Label4, Label8}) at(c, 10500);
    for (QWidget* c : {lblunits, lblNormalRange}) at(c, 11900);
    at(cmdsave, 10500);
    at(Command1, 11700);
    at(Cmdprint, 12800);
    // Placed from the frame's right edge, so the frame must have its new width by now.
    lblPrintSettings->move(Frame1->width() - lblPrintSettings->width() - ui::twipsToPixels(100),
                           lblPrintSettings->y());
}

}  // namespace results
