/*
 * Builds the collection window and runs its booking list, its filters and its keys. search() lays
 * the list out afresh and loadData() fills it from the bookings that match currentFilter(); each
 * booking's date goes into rowDates_ under the same index as its grid row. Choosing a row passes
 * it to selectBooking(), which fills the patient panel below the list. A row picked for printing
 * carries its mark in the hidden IsSelect column, so reloading the list drops the marks.
 */
#include "frmlabelprint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/Statements.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/SymbolMarks.h"

namespace labels {

namespace {

QRadioButton* option(QWidget* parent, const char* name, const char* caption) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

QLabel* label(QWidget* parent, const char* caption, const char* name = nullptr) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

ui::Grid* grid(QWidget* parent, const char* name) {
    auto* g = new ui::Grid(parent);
    g->setObjectName(QLatin1String(name));
    // With no fixed column, column 0 is a data column like the others.
    g->setFixedCols(0);
    ui::installSymbolMarks(g);
    return g;
}

}  // namespace

// buildWindow() has to run first, as every later step works on the widgets it creates. The list
// needs its layout before loadData() writes to it, and the departments have to be in the combo box
// before the filter is read.
frmlabelprint::frmlabelprint(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmlabelprint"));
    setWindowTitle(QStringLiteral("Sample Collection / Label Printing"));
    buildWindow();
    // Opening: the loading guard stands until the first selection has run.
    loading = true;
    gridLayout();
    clearAll();
    // clearAll() does not cover the pre-sample grid, so it gets its layout here.
    preSampleLayout();
    lblnarration->clear();
    txtlabnolike->clear();
    txtnamelike->clear();
    txtpatnolike->clear();
    opttoday->setChecked(true);
    // setChecked() does not emit clicked, so the handler that buildWindow() ties to the Today
    // button has not run. The date boxes have to be switched off by hand.
    DateEnable(false);
    // The department list is filled as the window opens, so its condition applies.
    ui::guarded(this, [&] { LoadCombo(); });
    ui::guarded(this, [&] { loadData(); });
}

void frmlabelprint::buildWindow() {
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    txtlabnolike = ui::NamedLineEdit(this, "txtlabnolike");
    txtnamelike = ui::NamedLineEdit(this, "txtnamelike");
    txtpatnolike = ui::NamedLineEdit(this, "txtpatnolike");
    top->addWidget(label(this, "Lab No Like"));
    top->addWidget(txtlabnolike);
    top->addWidget(label(this, "Name like"));
    top->addWidget(txtnamelike);
    top->addWidget(label(this, "MRD No Like"));
    top->addWidget(txtpatnolike);
    cmdShowData = new QPushButton(QStringLiteral("Show"), this);
    cmdShowData->setObjectName(QStringLiteral("cmdShowData"));
    // Stays hidden until showLabnoList(true); search() hides it again.
    cmdShowData->hide();
    top->addWidget(cmdShowData);
    cmdselectAll = new QPushButton(QStringLiteral("Select All"), this);
    cmdselectAll->setObjectName(QStringLiteral("cmdselectAll"));
    top->addWidget(cmdselectAll);
    top->addStretch();
    outer->addLayout(top);

    auto* middle = new QHBoxLayout;
    frmadvance = new QGroupBox(QStringLiteral("Serach Parameters"), this);
    frmadvance->setObjectName(QStringLiteral("frmadvance"));
    auto* adv = new QVBoxLayout(frmadvance);
    auto* deptRow = new QHBoxLayout;
    deptRow->addWidget(label(frmadvance, "Department"));
    cmbdept = new QComboBox(frmadvance);
    cmbdept->setObjectName(QStringLiteral("cmbdept"));
    cmbdept->setEditable(false);
    deptRow->addWidget(cmbdept, 1);
    adv->addLayout(deptRow);
    auto* basedOn = new QGroupBox(QStringLiteral("Based On"), frmadvance);
    auto* based = new QVBoxLayout(basedOn);
    based->addWidget(label(basedOn, "Based On Print Status of Labels"));
    rdbnotpnt = option(basedOn, "rdbnotpnt", "Not Printed");
    rdbprinted = option(basedOn, "rdbprinted", "Printed");
    rdball = option(basedOn, "rdball", "All");
    rdbnotpnt->setChecked(true);
    based->addWidget(rdbnotpnt);
    based->addWidget(rdbprinted);
    based->addWidget(rdball);
    adv->addWidget(basedOn);
    alldates = option(frmadvance, "alldates", "Don't Remember");
    month = option(frmadvance, "month", " Within a month");
    week = option(frmadvance, "week", " Within a week");
    specificdis = option(frmadvance, "specificdis", "Specify Date Range");
    opttoday = option(frmadvance, "opttoday", "Today");
    // The five date choices exclude one another through this group. The three print-status buttons
    // need none: they share basedOn as parent, and Qt makes radio buttons with the same parent
    // exclusive. The two sets therefore keep separate choices.
    auto* dateGroup = new QButtonGroup(this);
    for (QRadioButton* r : {alldates, month, week, specificdis, opttoday}) {
        dateGroup->addButton(r);
        adv->addWidget(r);
    }
    auto* dates = new QGridLayout;
    zvDate1 = new zvDate(frmadvance);
    zvDate1->setObjectName(QStringLiteral("zvDate1"));
    zvDate2 = new zvDate(frmadvance);
    zvDate2->setObjectName(QStringLiteral("zvDate2"));
    dates->addWidget(label(frmadvance, "Date"), 0, 0, 1, 2);
    dates->addWidget(label(frmadvance, "From"), 1, 0);
    dates->addWidget(zvDate1, 1, 1);
    dates->addWidget(label(frmadvance, "To"), 2, 0);
    dates->addWidget(zvDate2, 2, 1);
    adv->addLayout(dates);
    cmdShow = new QPushButton(QStringLiteral("Show"), frmadvance);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    adv->addWidget(cmdShow);
    for (const char* line :
         {"-----Short Cut  Keys for Labels ------", "F2   :- Print All Selected",
          "F3   :- Select All", "F4   :- Deselect All", "F7 Mark/Unmark Sample Collected",
          "F11 :- Select Labno", "* Sample to be collected Later"})
        adv->addWidget(label(frmadvance, line));
    adv->addStretch();
    middle->addWidget(frmadvance);

    // The bookings and the chosen booking's details share the room beside the
    // search parameters, one above the other, so that the window fits a laboratory's
    // monitor whole.
    auto* listSide = new QVBoxLayout;
    cmdprntselected = new QPushButton(QStringLiteral("Print All Selected"), this);
    cmdprntselected->setObjectName(QStringLiteral("cmdprntselected"));
    listSide->addWidget(cmdprntselected, 0, Qt::AlignLeft);
    Display = grid(this, "Display");
    listSide->addWidget(Display, 1);
    auto* legend = new QHBoxLayout;
    auto* swatch = new QLabel(this);
    swatch->setFixedSize(24, 14);
    swatch->setAutoFillBackground(true);
    // The same colour as kPrinted, written out a second time; change both together or the legend
    // no longer matches the rows.
    swatch->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    legend->addWidget(swatch);
    legend->addWidget(label(this, "Printed"));
    legend->addStretch();
    lblResetLayout = label(this, "Advanced", "lblResetLayout");
    legend->addWidget(lblResetLayout);
    listSide->addLayout(legend);
    middle->addLayout(listSide, 1);
    outer->addLayout(middle, 1);

    frmPatient = new QGroupBox(QStringLiteral("Patient Details"), this);
    frmPatient->setObjectName(QStringLiteral("frmPatient"));
    auto* pat = new QGridLayout(frmPatient);
    txtlabno = ui::NamedLineEdit(frmPatient, "txtlabno");
    txtname = ui::NamedLineEdit(frmPatient, "txtname");
    txtage = ui::NamedLineEdit(frmPatient, "txtage");
    txtsex = ui::NamedLineEdit(frmPatient, "txtsex");
    auto* ids = new QHBoxLayout;
    ids->addWidget(label(frmPatient, "Lab No"));
    ids->addWidget(txtlabno);
    ids->addWidget(label(frmPatient, "Name"));
    ids->addWidget(txtname, 2);
    ids->addWidget(label(frmPatient, "Age"));
    ids->addWidget(txtage);
    ids->addWidget(label(frmPatient, "Sex"));
    ids->addWidget(txtsex);
    CHKSAMPLE = new QCheckBox(QStringLiteral("Sampled Collected"), frmPatient);
    CHKSAMPLE->setObjectName(QStringLiteral("CHKSAMPLE"));
    ids->addWidget(CHKSAMPLE);
    lbluser = label(frmPatient, "USER AND TIME", "lbluser");
    ids->addWidget(lbluser);
    pat->addLayout(ids, 0, 0, 1, 4);
    pat->addWidget(label(frmPatient, "Head Names"), 1, 0);
    pat->addWidget(label(frmPatient, "Group Names"), 1, 2);
    pat->addWidget(label(frmPatient, "Samples to be collected"), 1, 3);
    fgtestname = grid(frmPatient, "fgtestname");
    fgtest = grid(frmPatient, "fgtest");
    fgGroup = grid(frmPatient, "fgGroup");
    fgPreSample = grid(frmPatient, "fgPreSample");
    pat->addWidget(fgtestname, 2, 0);
    pat->addWidget(fgtest, 2, 1);
    pat->addWidget(fgGroup, 2, 2);
    pat->addWidget(fgPreSample, 2, 3);
    // Each grid wide enough for its shown columns.
    fgtestname->setMinimumWidth(210);
    fgtest->setMinimumWidth(260);
    fgGroup->setMinimumWidth(310);
    fgPreSample->setMinimumWidth(220);
    lblnarration = label(frmPatient, "narration", "lblnarration");
    lblnarration->setWordWrap(true);
    pat->addWidget(lblnarration, 3, 1, 1, 3);
    listSide->addWidget(frmPatient, 1);
    // There is no booking to work on yet; selectBooking() enables the panel.
    frmPatient->setEnabled(false);
    lbluser->hide();

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int shift) { handleKey(key, shift); });
    // No Exit button: Esc closes the window, as its close box does.
    keys->setEscape([this] { close(); });
    // Leaving a filter box that has text in it reloads the list at once. A blank box starts no
    // search, so emptying one leaves the old list standing until the next search. The answer is
    // true whatever the search finds.
    for (QLineEdit* filter : {txtlabnolike, txtnamelike, txtpatnolike})
        keys->setValidator(filter, [this, filter](bool) {
            if (!filter->text().trimmed().isEmpty()) ui::guarded(this, [&] { search(); });
            return true;
        });

    ui::connectGuarded(cmdShow, &QPushButton::clicked, this, [this] { search(); });
    ui::connectGuarded(cmdShowData, &QPushButton::clicked, this, [this] { search(); });
    for (QRadioButton* r : {opttoday, week, month})
        ui::connectGuarded(r, &QRadioButton::clicked, this, [this] { DateEnable(false); });
    ui::connectGuarded(specificdis, &QRadioButton::clicked, this, [this] { DateEnable(true); });
    ui::connectGuarded(Display, &QTableWidget::cellDoubleClicked, this,
                       [this](int, int) { selectBooking(Display->row()); });
    ui::connectGuarded(CHKSAMPLE, &QCheckBox::clicked, this, [this] { chksampleClicked(); });
    ui::connectGuarded(fgtest, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (fgtest->col() == kTestMark) ischeckbox(fgtest->row());
    });
    // Space or Enter in the mark column: the key press of the test grid.
    ui::connectGuarded(fgtest, &ui::Grid::keyAscii, this, [this](int ascii) {
        if ((ascii == ' ' || ascii == '\r') && fgtest->col() == kTestMark)
            ischeckbox(fgtest->row());
    });
    // Row 0 is the heading, and Qt reports -1 when no cell is current; both are skipped. The
    // narration column has no width, so this label is where its text is read.
    connect(fgtest, &QTableWidget::currentCellChanged, this, [this](int row, int) {
        if (row > 0) lblnarration->setText(fgtest->textMatrix(row, kTestNarration));
    });
    // Clicks and current-cell changes are both needed. Moving with the arrow keys gives no click,
    // and clicking the cell that is already current gives no change. headFilter() may run twice
    // for one click, which does no harm as it works everything out again from the current row.
    for (auto signal : {&QTableWidget::cellClicked, &QTableWidget::cellDoubleClicked})
        ui::connectGuarded(fgtestname, signal, this, [this](int, int) { headFilter(); });
    connect(fgtestname, &QTableWidget::currentCellChanged, this, [this] { headFilter(); });
    ui::connectGuarded(fgPreSample, &QTableWidget::cellClicked, this,
                       [this](int r, int c) { preSampleClicked(r, c); });
    ui::connectGuarded(fgGroup, &QTableWidget::cellClicked, this,
                       [this](int r, int c) { groupClicked(r, c); });
    ui::connectGuarded(cmdselectAll, &QPushButton::clicked, this, [this] { cmdselectAll_Click(); });
    ui::connectGuarded(cmdprntselected, &QPushButton::clicked, this,
                       [this] { cmdprntselected_Click(); });
}

void frmlabelprint::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    shownOnce_ = true;
}

// Resets the list to its heading and one blank row. Columns of width 0 are not shown but are still
// read: selectBooking() takes the code and the type from them, and IsSelect holds the print mark.
// The order of the headings has to match the col... numbers in the class.
void frmlabelprint::gridLayout() {
    Display->clearCells();
    Display->setCols(11);
    Display->setRows(2);
    Display->setFixedRows(1);
    Display->setFixedCols(0);
    struct Col {
        const char* heading;
        double width;
    };
    const Col cols[] = {{"Lab No", 1800}, {"Patient Name", 3500}, {"Age", 800},
                        {"Sex", 800},     {"Date", 2600},         {"Code", 0},
                        {"TestName", 0},  {"Patno", 0},           {"Type", 0},
                        {"Cash", 1800},   {"IsSelect", 0}};
    for (int c = 0; c < 11; ++c) {
        Display->setTextMatrix(0, c, QLatin1String(cols[c].heading));
        Display->setColWidth(c, cols[c].width);
        if (c <= colDate) Display->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // One entry for the heading and one for the blank row, so that a grid row number can be used
    // as the index as it is.
    rowDates_.assign(2, base::DateTime());
}

// Each chain ends in a default: Today when no other date choice is checked, Not Printed when
// neither of the other two is. The two dates are passed on for every choice, also while their
// boxes are switched off.
BookingListFilter frmlabelprint::currentFilter() const {
    BookingListFilter f;
    f.dates = alldates->isChecked()      ? ListDates::DontRemember
              : month->isChecked()       ? ListDates::Month
              : week->isChecked()        ? ListDates::Week
              : specificdis->isChecked() ? ListDates::Range
                                         : ListDates::Today;
    f.status = rdbprinted->isChecked() ? LabelStatus::Printed
               : rdball->isChecked()   ? LabelStatus::All
                                       : LabelStatus::NotPrinted;
    f.from = zvDate1->value();
    f.to = zvDate2->value();
    f.department = cmbdept->currentText();
    f.labnoLike = txtlabnolike->text();
    f.nameLike = txtnamelike->text();
    f.mrdnoLike = txtpatnolike->text();
    return f;
}

// Expects a list fresh from gridLayout(), as it writes from row 1 without clearing old rows. A
// blank row is kept below the last booking: with three bookings the grid grows from 2 rows to 5,
// the heading in row 0, bookings in 1 to 3 and row 4 blank.
void frmlabelprint::loadData() {
    clearAll();
    const std::vector<BookingListRow> rows = LoadBookingList(currentFilter());
    // Comes after the query, so that a query that throws does not leave the grid with its drawing
    // switched off.
    Display->setRedraw(false);
    int r = 1;
    for (const BookingListRow& b : rows) {
        // The order is that of the column numbers. The test name and the mark start out empty.
        const QString cells[] = {b.labno,   b.patname, b.patage,     b.patsex,  b.dateText, b.pcode,
                                 QString(), b.patno,   b.typeText(), b.cashval, QString()};
        for (int c = 0; c < 11; ++c) Display->setTextMatrix(r, c, cells[c]);
        // Two more than the row just filled: itself being counted from 0, plus the blank row. For
        // r = 3 that makes 5 entries, as many as the grid will have rows.
        rowDates_.resize(size_t(r) + 2);
        rowDates_[size_t(r)] = b.tdate;
        if (b.printedLabels > 0) displaycolor(r);
        Display->setRows(Display->rows() + 1);
        ++r;
    }
    Display->setRedraw(true);
}

// gridLayout() has to come before loadData(), which relies on finding a single blank row under the
// heading.
void frmlabelprint::search() {
    showLabnoList(false);
    gridLayout();
    loadData();
}

void frmlabelprint::displaycolor(int row) {
    for (int c = 0; c < Display->cols(); ++c) Display->setCellBackColor(row, c, kPrinted);
}

// Each layout call sets its grid back to a heading and one blank row, so loading can start at row
// 1 again.
void frmlabelprint::clearAll() {
    fgtest->clearCells();
    testgridLayout();
    fgtestname->clearCells();
    testnamegridLayout();
    fgGroup->clearCells();
    groupgridLayout();
    for (QLineEdit* e : {txtlabno, txtname, txtage, txtsex}) e->clear();
}

void frmlabelprint::DateEnable(bool dtstate) {
    zvDate1->setEnabled(dtstate);
    zvDate2->setEnabled(dtstate);
}

// The last department of the user's list becomes the choice: of three, the one at index 2. With no
// departments nothing is chosen and the filter gets an empty department name.
void frmlabelprint::LoadCombo() {
    cmbdept->clear();
    cmbdept->addItems(UserDepartments(core::app().currentUserName));
    if (cmbdept->count() > 0) cmbdept->setCurrentIndex(cmbdept->count() - 1);
}

void frmlabelprint::showLabnoList(bool show) {
    cmdShowData->setVisible(show);
}

// The function keys follow one another in code, so F1 + 6 is F7. EnterAsTab() takes the key by
// reference and runs before the switch, which therefore sees whatever it leaves there. F11 works
// only while the list has the focus; the other keys work from any control.
void frmlabelprint::handleKey(int& key, int shift) {
    (void)shift;
    core::EnterAsTab(this, key);
    QWidget* active = ui::FocusKeyLayer::of(this)->activeControl();
    switch (key) {
        case ui::vbKey::F1 + 1:  // F2
            cmdprntselected_Click();
            break;
        case ui::vbKey::F1 + 2:  // F3
            cmdselectAll_Click();
            break;
        case ui::vbKey::F1 + 3:  // F4
            deselectAll();
            break;
        case ui::vbKey::F1 + 6:  // F7
            markWithF7();
            break;
        case ui::vbKey::F1 + 11:  // F12
            noSelectionForWorkSheet();
            break;
        case ui::vbKey::F1 + 10:  // F11
            if (active == Display) displayF11();
            break;
        default:
            break;
    }
}

// The text in the hidden column is the mark itself and the colour only shows it. Code that asks
// whether a row is marked tests that text for being non-blank.
void frmlabelprint::markRowSelected(int row, bool on) {
    Display->setTextMatrix(row, colIsSelect, on ? QStringLiteral("Y") : QString());
    for (int c = 0; c < Display->cols(); ++c)
        Display->setCellBackColor(row, c, on ? kMarked : kUnmarked);
}

// Turns the mark of the current row over, shows its booking and steps down, so that repeated F11
// works through the list. After the last booking it lands on the blank row, where the lab number
// test makes a further F11 do nothing.
void frmlabelprint::displayF11() {
    const int row = Display->row();
    if (row < 1 || Display->textMatrix(row, colLabno).trimmed().isEmpty()) return;
    markRowSelected(row, Display->textMatrix(row, colIsSelect).trimmed().isEmpty());
    selectBooking(row);
    if (row < Display->rows() - 1) {
        // The focus has to be back on the list, since handleKey() passes F11 on only when Display
        // is the active control.
        Display->setFocus();
        Display->setCurrent(row + 1, Display->col());
    }
}

// Stays silent as soon as one booking is marked. The message comes when none is, an empty list
// included.
void frmlabelprint::noSelectionForWorkSheet() {
    for (int r = 1; r < Display->rows(); ++r)
        if (!Display->textMatrix(r, colLabno).trimmed().isEmpty() &&
            !Display->textMatrix(r, colIsSelect).trimmed().isEmpty())
            return;
    ui::msgBox(QStringLiteral("You Does not Select Any Record For Work Sheet"));
}

}  // namespace labels
