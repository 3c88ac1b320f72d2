/*
 * Builds and fills the dialog in which one test of the library is entered or changed. The
 * constructor only makes the widgets; the data arrives with the first show, so status, code and
 * the other public settings must be in place before then. Form_Load lays out the grids, then
 * either takes a position for a new test or copies the stored row into the boxes, and last
 * remembers the entry so that closing can tell whether something would be lost. Texts without a
 * box here, such as the table layout, travel in members beside the widgets. The validate methods
 * answer whether a box may be left.
 */
#include "frmAddtestdetails.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "TestEditorGrids.h"
#include "TestEditorServices.h"
#include "TestEditorWidgets.h"
#include "TestSave.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

namespace {

// The first entry is what a new test starts with. loadTest writes "Normal" and "Paragraph" itself
// and tabBtn_Click compares with "TABLE", so a renamed entry has to be renamed there too.
const char* const kTestTypes[] = {"Normal", "Sub Heading", "Paragraph", "Table",
                                  "Date",   "Time",        "Image"};

// The bound boxes of the bands in the order of the table columns: infant bands 1
// and 2, then C, A, O, E, F; each male lower, male upper, female lower, female upper.
const char* const kBoundBoxes[7][4] = {
    {"lbagemon1Male", "Ubagemon1Male", "lbagemon1FeMale", "Ubagemon1FeMale"},
    {"lbagemon2Male", "Ubagemon2Male", "lbagemon2FeMale", "Ubagemon2FeMale"},
    {"tlbmc", "tubmc", "tlbfc", "tubfc"},
    {"tlbma", "tubma", "tlbfa", "tubfa"},
    {"tlbmo", "tubmo", "tlbfo", "tubfo"},
    {"tlbmE", "tubmE", "tlbfE", "tubfE"},
    {"tlbmf", "tubmF", "tlbfF", "tubfF"},
};

// Takes its measures in twips (1440 to the inch), relative to the parent of the widget. It is
// meant for widgets outside a layout, since a layout would set its own geometry over this one.
void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width),
                   ui::twipsToPixels(height));
}

}  // namespace

// The three builders come first because the later steps use what they made: FitNumberBoxes is
// handed the whole dialog, and the two list helpers keep working on grids and a box that
// buildScreen creates. Nothing is read from the database yet.
frmAddtestdetails::frmAddtestdetails(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAddtestdetails"));
    setWindowTitle(QString());
    buildScreen();
    buildBands();
    buildOptionFrames();
    wireKeys();
    FitNumberBoxes(this);
    days_ = std::make_unique<WeekdayList>(fgday, txtday);
    items_ = std::make_unique<ConsumablesList>(fg1);
}

// Defaulted here and not in the class, because destroying the helpers held by unique_ptr needs
// their complete types, which this file has through its includes.
frmAddtestdetails::~frmAddtestdetails() = default;

// Makes the main panel, the details grid, the buttons and the two floating grids, then connects
// the buttons. Widgets are made first and placed afterwards, so the order of creation and the
// order on the screen are independent of each other.
void frmAddtestdetails::buildScreen() {
    auto* title = NewTitleLabel(this, "TEST DETAILS");

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::StyledPanel);

    // Qt's default tab order is the order in which widgets are created. Moving one of these lines
    // therefore moves the box in the tab sequence, even though its place on the panel stays the
    // same.
    tcode = NewTextBox(panel, "tcode");
    tname = NewTextBox(panel, "tname");
    trate = NewNumberBox(panel, "trate", 2, QString());
    tlbound = NewTextBox(panel, "tlbound");
    tubound = NewTextBox(panel, "tubound");

    typtest = new QComboBox(panel);
    typtest->setObjectName(QStringLiteral("typtest"));
    // Editable so that loadTest can show a stored type that is not in the list: setEditText has an
    // effect only on an editable box. The price is that the user can type a type too, so readers
    // of the text must allow for blanks and letter case.
    typtest->setEditable(true);
    tgrpunder = NewTextBox(panel, "tgrpunder");
    imgadd = NewButton(panel, "imgadd", "...");
    imgadd->setToolTip(QStringLiteral("Pick the main test"));
    // Without a focus policy a click on the button leaves the focus where it was, so picking a
    // main test does not first count as leaving the group-under box.
    imgadd->setFocusPolicy(Qt::NoFocus);
    tunits = NewTextBox(panel, "tunits");
    trangef = NewTextBox(panel, "trangef");
    tranget = NewTextBox(panel, "tranget");
    tformula = NewTextBox(panel, "tformula");
    advbtn = NewButton(panel, "advbtn", "&Advance");

    tdefval = NewTextBox(panel, "tdefval");
    tcondition = NewTextBox(panel, "tcondition");
    tcomments = NewTextBox(panel, "tcomments");
    tsrchparam = NewTextBox(panel, "tsrchparam");
    Tprintcomments = NewTextBox(panel, "Tprintcomments");

    treporttime = NewNumberBox(panel, "treporttime", 0, QStringLiteral("0"));
    txtreptime = NewNumberBox(panel, "txtreptime", 0, QStringLiteral("0"));
    txtday = NewTextBox(panel, "txtday");
    // Shown, not typed: the schedule is chosen in fgday, and days_ is built over both this box and
    // that grid.
    txtday->setReadOnly(true);
    txtday->setFocusPolicy(Qt::NoFocus);
    cmdday = NewButton(panel, "cmdday", "-");
    tremarks = NewTextBox(panel, "tremarks");
    txtshortname = NewTextBox(panel, "txtshortname");
    txtmethod = NewTextBox(panel, "txtmethod");

    txtPreSample = NewTextBox(panel, "txtPreSample");
    lblpresample = NewLabel(panel, "", "lblpresample");

    detbtn = NewButton(panel, "detbtn", "&Interpretations");
    tabBtn = NewButton(panel, "tabBtn", "Define &Table");
    Optionbtn = NewButton(panel, "Optionbtn", "O&ptions");
    cmdprec = NewButton(panel, "cmdprec", "Precautions");

    auto* groups = new QGridLayout;
    // Puts a caption at (row, col) and its widget at (row, col + 1), so each call uses two
    // columns. With an extra widget both share the second cell, the main one taking the spare
    // width: tgrpunder stretches and imgadd keeps its size.
    auto field = [](QGridLayout* g, int row, int col, const char* caption, QWidget* w,
                    QWidget* extra = nullptr) {
        g->addWidget(new QLabel(QString::fromUtf8(caption)), row, col);
        if (!extra) {
            g->addWidget(w, row, col + 1);
            return;
        }
        auto* line = new QHBoxLayout;
        line->addWidget(w, 1);
        line->addWidget(extra);
        g->addLayout(line, row, col + 1);
    };
    auto* g1 = new QGridLayout;
    field(g1, 0, 0, "Code", tcode);
    field(g1, 1, 0, "Name", tname);
    field(g1, 2, 0, "Rate", trate);
    field(g1, 3, 0, "Low Bound", tlbound);
    field(g1, 4, 0, "Upper Bound", tubound);
    auto* g2 = new QGridLayout;
    field(g2, 0, 0, "Type Of Test", typtest);
    field(g2, 1, 0, "Group Under", tgrpunder, imgadd);
    field(g2, 2, 0, "Units", tunits);
    field(g2, 3, 0, "Range From", trangef);
    field(g2, 4, 0, "Range upto", tranget);
    field(g2, 5, 0, "Formula", tformula);
    auto* g4 = new QGridLayout;
    field(g4, 0, 0, "Report Coll. Days", treporttime);
    auto* hours = new QHBoxLayout;
    hours->addWidget(txtreptime, 1);
    hours->addWidget(new QLabel(QStringLiteral("(In Hours.)")));
    g4->addWidget(new QLabel(QStringLiteral("Time")), 1, 0);
    g4->addLayout(hours, 1, 1);
    field(g4, 2, 0, "Select Day", txtday, cmdday);
    field(g4, 3, 0, "Remarks", tremarks);
    field(g4, 4, 0, "Short name", txtshortname);
    field(g4, 5, 0, "Method", txtmethod);
    auto* g3 = new QGridLayout;
    field(g3, 0, 0, "Default Values", tdefval);
    field(g3, 1, 0, "Condition", tcondition);
    field(g3, 2, 0, "Comments", tcomments);
    field(g3, 3, 0, "Search Parameters", tsrchparam);
    field(g3, 4, 0, "Print Comments", Tprintcomments);
    field(g3, 5, 0, "Pre Sample", txtPreSample, lblpresample);
    lblpresample->setMinimumWidth(ui::twipsToPixels(2200));

    groups->addLayout(g1, 0, 0);
    groups->addLayout(g2, 0, 1);
    auto* advRow = new QHBoxLayout;
    advRow->addWidget(advbtn);
    advRow->addStretch(1);
    groups->addLayout(advRow, 1, 1);
    groups->addLayout(g4, 2, 0);
    groups->addLayout(g3, 2, 1);
    groups->setColumnStretch(0, 1);
    groups->setColumnStretch(1, 1);
    groups->setHorizontalSpacing(ui::twipsToPixels(400));
    auto* panelButtons = new QHBoxLayout;
    for (QPushButton* b : {detbtn, tabBtn, Optionbtn, cmdprec}) panelButtons->addWidget(b);
    panelButtons->addStretch(1);
    // Adding the nested layouts to one installed on the panel is also what gives the caption
    // labels a parent; they were created without one, and until this point nothing owns them.
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(groups);
    panelLayout->addLayout(panelButtons);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* detailsCaption = NewLabel(Frame1, "Details");
    // The grid has one row per named text, and txtdetail is a hidden edit box beside it in the
    // same frame. It is left out of the layout so that it takes no room of its own.
    fgdetail = new ui::Grid(Frame1);
    fgdetail->setObjectName(QStringLiteral("fgdetail"));
    txtdetail = NewTextBox(Frame1, "txtdetail");
    txtdetail->hide();
    auto* detailsLayout = new QVBoxLayout(Frame1);
    detailsLayout->addWidget(detailsCaption);
    detailsLayout->addWidget(fgdetail);
    lblhint = NewLabel(this,
                       "For Making Formula : :  {DLC}+{TLC} / {|100} For Condition : : "
                       "{DLC}+{TLC} ~ = ~ 100",
                       "lblhint");
    lblhint->setWordWrap(true);
    lblAnnouncements = NewLabel(this, "Online Help / FAQ on Formulas", "lblAnnouncements");
    lblAnnouncements->setCursor(Qt::PointingHandCursor);
    QFont link = lblAnnouncements->font();
    link.setUnderline(true);
    lblAnnouncements->setFont(link);
    lblAnnouncements->setStyleSheet(QStringLiteral("color: blue"));
    auto* hints = new QVBoxLayout;
    hints->addWidget(lblhint);
    hints->addWidget(lblAnnouncements);
    hints->addStretch(1);
    auto* detailsRow = new QHBoxLayout;
    detailsRow->addWidget(Frame1, 2);
    detailsRow->addLayout(hints, 1);

    okbtn = NewButton(this, "okbtn", "&OK");
    cancelbtn = NewButton(this, "cancelbtn", "&Cancel");
    // Leaving a box for Cancel must not run that box's validation; otherwise a blank code would
    // bring up its message and hold back a user who only wants to get out.
    ui::setCausesValidation(cancelbtn, false);
    cmdedittest = NewButton(this, "cmdedittest", "Edit Test Item");
    auto* bottom = new QHBoxLayout;
    for (const char* hint :
         {"F2: For Adding Interpretation", "F6: For Deleting Row", "F8: For Adding Row"})
        bottom->addWidget(NewLabel(this, hint));
    bottom->addStretch(1);
    for (QPushButton* b : {okbtn, cancelbtn, cmdedittest}) bottom->addWidget(b);
    // Ten hidden buttons, int1btn to int10btn. An & marks a single character as the mnemonic, so
    // the tenth caption is written out apart: i = 8 gives "Detail &9", i = 9 gives "Detail 1&0"
    // with the digit 0.
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("int%1btn").arg(i + 1);
        const QString caption =
            i < 9 ? QStringLiteral("Detail &%1").arg(i + 1) : QStringLiteral("Detail 1&0");
        intbtn[size_t(i)] = new QPushButton(caption, this);
        intbtn[size_t(i)]->setObjectName(name);
        intbtn[size_t(i)]->hide();
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(panel);
    layout->addLayout(detailsRow, 1);
    layout->addLayout(bottom);
    resize(ui::twipsToPixels(13545), ui::twipsToPixels(10125));

    // The two grids stay outside the layout and are made after the panel, which puts them above it
    // in the stacking order. Created earlier, they would open behind the panel.
    fgday = new ui::Grid(this);
    fgday->setObjectName(QStringLiteral("fgday"));
    place(fgday, 5400, 1800, 3400, 2700);
    fgday->hide();
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->hide();

    connect(okbtn, &QPushButton::clicked, this, &frmAddtestdetails::okbtn_Click);
    connect(cancelbtn, &QPushButton::clicked, this, &frmAddtestdetails::cancelbtn_Click);
    connect(tabBtn, &QPushButton::clicked, this, &frmAddtestdetails::tabBtn_Click);
    connect(cmdday, &QPushButton::clicked, this, &frmAddtestdetails::cmdday_Click);
    connect(Optionbtn, &QPushButton::clicked, this, &frmAddtestdetails::Optionbtn_Click);
    connect(advbtn, &QPushButton::clicked, this, &frmAddtestdetails::advbtn_Click);
    connect(cmdprec, &QPushButton::clicked, this, &frmAddtestdetails::cmdprec_Click);
    connect(detbtn, &QPushButton::clicked, this, &frmAddtestdetails::detbtn_Click);
    connect(cmdedittest, &QPushButton::clicked, this, &frmAddtestdetails::cmdedittest_Click);
    connect(imgadd, &QPushButton::clicked, this, &frmAddtestdetails::imgadd_Click);
}

// Builds the floating frame of age limits and normal ranges. The row index b means the same band
// in kBoundBoxes, ages, maxLengths and bandBounds, and loadTest fills the boxes by it, so a band
// added or moved must change in all of them alike.
void frmAddtestdetails::buildBands() {
    fraBands = new QFrame(this);
    fraBands->setObjectName(QStringLiteral("fraBands"));
    fraBands->setFrameShape(QFrame::Box);
    // The frame floats over other widgets; without a filled background they would show through
    // between its boxes.
    fraBands->setAutoFillBackground(true);
    zvagemon1 = NewNumberBox(fraBands, "zvagemon1", 2, QStringLiteral("0"));
    zvagemon2 = NewNumberBox(fraBands, "zvagemon2", 2, QStringLiteral("0"));
    tagec = NewNumberBox(fraBands, "tagec", 2, QStringLiteral("0"));
    tagea = NewNumberBox(fraBands, "tagea", 2, QStringLiteral("0"));
    tageo = NewNumberBox(fraBands, "tageo", 2, QStringLiteral("0"));
    TageE = NewNumberBox(fraBands, "TageE", 2, QStringLiteral("0"));
    TageF = NewNumberBox(fraBands, "TageF", 2, QStringLiteral("0"));
    const std::array<zvTextBox*, 7> ages = {zvagemon1, zvagemon2, tagec, tagea,
                                            tageo,     TageE,     TageF};
    const int maxLengths[7] = {6, 3, 6, 3, 3, 3, 3};
    for (int b = 0; b < 7; ++b) {
        ages[size_t(b)]->setMaxLength(maxLengths[b]);
        for (int i = 0; i < 4; ++i)
            bandBounds[size_t(b)][size_t(i)] = NewTextBox(fraBands, kBoundBoxes[b][i]);
    }
    f2done = NewButton(fraBands, "f2done", "&Done");

    // Each band takes two grid rows, male above female, with the age box spanning both. A heading
    // takes one row before band 0 and before band 2: the months heading is row 0, bands 0 and 1
    // use rows 1 to 4, the years heading is row 5, bands 2 to 6 use rows 6 to 15, and the Done
    // button lands in row 16.
    auto* g = new QGridLayout(fraBands);
    int row = 0;
    auto heads = [&](const char* age) {
        g->addWidget(new QLabel(QString::fromUtf8(age)), row, 1);
        g->addWidget(new QLabel(QStringLiteral("Lower Bound")), row, 3);
        g->addWidget(new QLabel(QStringLiteral("Upper Bound")), row, 4);
        ++row;
    };
    QWidget* previous = nullptr;
    // Links each widget after the one passed before it; the first call has no predecessor and only
    // records itself. It is needed because the seven age boxes were created before the bounds, so
    // the default order would run through all the ages first instead of going from an age to its
    // own four bounds.
    auto chain = [&](QWidget* w) {
        if (previous) setTabOrder(previous, w);
        previous = w;
    };
    for (int b = 0; b < 7; ++b) {
        if (b == 0) heads("Age (mons)");
        if (b == 2) heads("Age (yrs)");
        g->addWidget(new QLabel(QStringLiteral("<=")), row, 0, 2, 1);
        g->addWidget(ages[size_t(b)], row, 1, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Male")), row, 2);
        g->addWidget(bandBounds[size_t(b)][0], row, 3);
        g->addWidget(bandBounds[size_t(b)][1], row, 4);
        g->addWidget(new QLabel(QStringLiteral("Female")), row + 1, 2);
        g->addWidget(bandBounds[size_t(b)][2], row + 1, 3);
        g->addWidget(bandBounds[size_t(b)][3], row + 1, 4);
        row += 2;
        chain(ages[size_t(b)]);
        for (int i = 0; i < 4; ++i) chain(bandBounds[size_t(b)][size_t(i)]);
    }
    auto* doneRow = new QHBoxLayout;
    doneRow->addWidget(f2done);
    doneRow->addWidget(new QLabel(QStringLiteral("F5: To Hide")));
    doneRow->addStretch(1);
    g->addLayout(doneRow, row, 0, 1, 5);
    chain(f2done);
    fraBands->adjustSize();
    fraBands->move(ui::twipsToPixels(120), ui::twipsToPixels(800));
    fraBands->hide();
    // Done only hides the frame. The values stay in the boxes, which keep them whether the frame
    // is visible or not, so there is nothing to copy back.
    connect(f2done, &QPushButton::clicked, fraBands, &QWidget::hide);
}

// Builds two separate floating frames: frameoptions with a grid of any number of options, filled
// by loadOptions from TESTLINT, and fraOptionBoxes with five fixed boxes, filled by loadTest from
// the test's own row. Both are merely hidden by their buttons and keep their contents.
void frmAddtestdetails::buildOptionFrames() {
    frameoptions = new QFrame(this);
    frameoptions->setObjectName(QStringLiteral("frameoptions"));
    frameoptions->setFrameShape(QFrame::Box);
    frameoptions->setAutoFillBackground(true);
    auto* caption = NewLabel(frameoptions, "Add options with Test");
    FOPTION = new ui::Grid(frameoptions);
    FOPTION->setObjectName(QStringLiteral("FOPTION"));
    // A hidden edit box that belongs to the frame but not to its layout, so the grid gets the
    // whole height.
    Txt = NewTextBox(frameoptions, "Txt");
    Txt->hide();
    cmdHide = NewButton(frameoptions, "cmdHide", "&Hide");
    auto* v = new QVBoxLayout(frameoptions);
    v->addWidget(caption);
    v->addWidget(FOPTION, 1);
    auto* h = new QHBoxLayout;
    auto* hints = new QVBoxLayout;
    hints->addWidget(NewLabel(frameoptions, "Press F8 to add options"));
    hints->addWidget(NewLabel(frameoptions, "Press F6 to delete option"));
    h->addLayout(hints);
    h->addStretch(1);
    h->addWidget(cmdHide);
    v->addLayout(h);
    place(frameoptions, 1060, 1000, 5200, 4200);
    frameoptions->hide();
    connect(cmdHide, &QPushButton::clicked, frameoptions, &QWidget::hide);

    fraOptionBoxes = new QFrame(this);
    fraOptionBoxes->setObjectName(QStringLiteral("Frame3"));
    fraOptionBoxes->setFrameShape(QFrame::Box);
    fraOptionBoxes->setAutoFillBackground(true);
    auto* og = new QGridLayout(fraOptionBoxes);
    og->addWidget(NewLabel(fraOptionBoxes, "Options Test Can Have"), 0, 0, 1, 2);
    for (int i = 0; i < 5; ++i) {
        // The pointer from constData() points into a temporary that lives until the end of this
        // full statement. Storing it in a variable first and calling NewTextBox on the next line
        // would leave it dangling.
        toption[size_t(i)] = NewTextBox(
            fraOptionBoxes, QStringLiteral("toption%1").arg(i + 1).toLatin1().constData());
        og->addWidget(toption[size_t(i)], i + 1, 0, 1, 2);
    }
    f1ok = NewButton(fraOptionBoxes, "f1ok", "&Back");
    og->addWidget(f1ok, 6, 1);
    fraOptionBoxes->adjustSize();
    fraOptionBoxes->hide();
    connect(f1ok, &QPushButton::clicked, fraOptionBoxes, &QWidget::hide);
}

// A dialog can be shown, hidden and shown again; loaded_ keeps a later show from filling the boxes
// anew over what the user has typed.
void frmAddtestdetails::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!loaded_) Form_Load();
}

// Column 1 has width 0: it carries the full text of each detail out of sight, while the user sees
// the name in column 0 and the mark in column 2. Code that reads or writes a detail text goes
// through that unseen column.
void frmAddtestdetails::Mshflexgridload() {
    LayoutNamedTextGrid(
        fgdetail, {QStringLiteral("Views"), QStringLiteral("details"), QStringLiteral("Edit")},
        {5100, 0, 900});
}

// Takes the schedule in its stored text form, as the RDAY column holds it; get_Day gives the
// present choice back as text. The grid must have been laid out by then, which Form_Load does
// before loadTest.
void frmAddtestdetails::LOAD_DAYS(const QString& scheduleText) {
    days_->load(scheduleText);
}

QString frmAddtestdetails::get_Day() const {
    return days_->scheduleText();
}

// Fills the screen in a fixed order: grids and type list, then the test itself, then what is
// looked up by its code, then the snapshot of the entry. A database error is reported and leaves
// the dialog open with whatever had been filled up to that point.
void frmAddtestdetails::Form_Load() {
    // Set before the work and not after it, so a load that fails or shows a message is not started
    // a second time by another show event.
    loaded_ = true;
    try {
        tableSettings = clsTableFontSettings();
        Mshflexgridload();
        LimitTestCodeBoxes(tcode, tname, tgrpunder);
        days_->layout();
        FOPTION->setFixedCols(0);
        FOPTION->setFixedRows(1);
        FOPTION->setCols(3);
        FOPTION->setRows(2);
        // Only column 1, the option's text, is visible. Columns 0 and 2 have width 0, and
        // loadOptions keeps OPTIONDS in column 2 so that it stays with its row unseen.
        FOPTION->setColWidth(0, 0);
        FOPTION->setColWidth(1, 3500);
        FOPTION->setColWidth(2, 0);
        FOPTION->setTextMatrix(0, 1, QStringLiteral("Option ID"));
        FOPTION->setCurrent(1, 1);
        items_->reset();
        typtest->clear();
        for (const char* t : kTestTypes) typtest->addItem(QLatin1String(t));
        typtest->setCurrentIndex(0);
        // A sub test is opened from its main test, so the group is given and neither the box nor
        // the picker can change it. For an edit, loadTest afterwards replaces the text with the
        // stored GRP, but the box stays disabled.
        if (subtest) {
            tgrpunder->setText(subTestMain);
            tgrpunder->setEnabled(false);
            imgadd->setEnabled(false);
        }
        // Exactly "E" means edit; any other status, a lower-case "e" included, is treated as a new
        // test.
        if (status != QLatin1String("E")) {
            newTestPosition();
            for (int r = 1; r <= 10; ++r) fgdetail->setTextMatrix(r, 1, QString());
            tableLayout.clear();
            interpretations.clear();
            precautions.clear();
        } else {
            if (!loadTest()) {
                AnnounceMissingTest(code);
                quit = true;
                // This runs inside showEvent, while the dialog is still being shown. The zero
                // timer puts the hide off until control is back in the event loop. The early
                // return also skips the snapshot below, as there is no entry to protect.
                QTimer::singleShot(0, this, [this] { hide(); });
                return;
            }
            // Taken for an edit only, since a new test has no stored state that another desk could
            // have changed.
            shownAs_ = StoredTestDefinition(code);
        }
        // The options and consumables are both looked up by the text in tcode, so they have to
        // come after loadTest, which fills that box.
        loadOptions();
        items_->load(tcode->text());
        // Opening the table dialog is an optional service. When none is registered the button is
        // disabled with a reason in its tooltip, and tabBtn_Click still checks before calling.
        if (!testEditorServices().openTableEntry) {
            tabBtn->setEnabled(false);
            tabBtn->setToolTip(QStringLiteral("Not available in this version"));
        }
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Loading the test ") + code);
    }
    // Must stay last: what the screen holds now counts as unchanged, so a box filled after this
    // would look like the user's own typing. The lambda adds the three texts that no box shows;
    // without it a change to only the table layout, say, could go unnoticed on closing.
    entry_.take(this, [this] { return QStringList{tableLayout, interpretations, precautions}; });
}

// True when the dialog may go: the entry is compared with the snapshot from Form_Load, and the
// question is put to the user when something would be lost.
bool frmAddtestdetails::mayClose() {
    return ui::mayCloseWithoutSaving(entry_,
                                     QStringLiteral("Close the screen without saving the test?"));
}

// The visibility test keeps a dialog that is already hidden, as after a missing test, from asking
// about unsaved entry. Ignoring the event is what keeps the window open when the user declines.
void frmAddtestdetails::closeEvent(QCloseEvent* e) {
    // The close box drops what was typed as Cancel does: only once the user agrees.
    if (isVisible() && !mayClose()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Zero stands for "no position given". A caller that set sno, say 4 to insert a test there, keeps
// it; otherwise the test goes after the last one of the head lcode.
void frmAddtestdetails::newTestPosition() {
    if (sno == 0) sno = NextTestPosition(lcode);
}

// Copies the stored row into the boxes and members. Returns false before touching a single box
// when no row has the code, for instance because the test was deleted meanwhile; Form_Load then
// closes the screen. Database errors are raised to Form_Load.
bool frmAddtestdetails::loadTest() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select * from testlib where code = ?"), {base::Value(code)});
    if (rs.eof()) return false;
    auto text = [&rs](const char* field) { return core::ToStr(rs.value(QLatin1String(field))); };
    // Sends the value through a double and back to text, so that these boxes get the program's own
    // number format instead of the form in which the column delivers it.
    auto number = [&rs](const char* field) {
        return base::numberText(core::ToDbl(rs.value(QLatin1String(field))));
    };
    sno = std::int16_t(core::ToDbl(rs.value(QStringLiteral("SNO"))));
    txtshortname->setText(text("shortname"));
    tcode->setText(text("code"));
    // The code is the key by which the row, options and consumables are found, so it is fixed
    // while an existing test is edited.
    tcode->setEnabled(false);
    tname->setText(text("name"));
    trate->setText(number("RATE"));
    tlbound->setText(text("lbound"));
    tubound->setText(text("Ubound"));
    treporttime->setText(number("rptime"));
    txtreptime->setText(number("rphrs"));
    tremarks->setText(text("remarks"));
    txtmethod->setText(text("method"));
    // A blank type reads as Normal and the stored code X, in either letter case, as Paragraph: " x
    // " is trimmed and shown as "Paragraph". Anything else appears as stored, in the list or not.
    const QString type = text("TestType").trimmed();
    if (type.isEmpty())
        typtest->setEditText(QStringLiteral("Normal"));
    else if (type.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0)
        typtest->setEditText(QStringLiteral("Paragraph"));
    else
        typtest->setEditText(type);
    tgrpunder->setText(text("GRP"));
    tunits->setText(text("units"));
    trangef->setText(text("LowVal"));
    tranget->setText(text("HighVal"));
    tformula->setText(text("FORMULA"));
    tdefval->setText(text("defval"));
    tcondition->setText(text("condition"));
    tcomments->setText(text("comments"));
    tsrchparam->setText(text("SearchParam"));
    for (int i = 0; i < 5; ++i)
        toption[size_t(i)]->setText(core::ToStr(rs.value(QStringLiteral("option%1").arg(i + 1))));
    tagec->setText(text("AgeC"));
    tagea->setText(text("AgeA"));
    tageo->setText(text("AgeO"));
    TageE->setText(text("AgeE"));
    TageF->setText(text("AgeF"));
    Tprintcomments->setText(text("prcomnt"));
    tableSettings.FONTNAME = text("tableFont");
    tableSettings.fontsize = std::int16_t(core::ToDbl(rs.value(QStringLiteral("tableFontsize"))));
    tableSettings.capWidth = core::ToDbl(rs.value(QStringLiteral("tableCaptionWidth")));
    tableSettings.colwisth = core::ToDbl(rs.value(QStringLiteral("tableColWidth")));
    const NormalRangeBands bands = ReadNormalRangeBands(rs);
    zvagemon1->setText(number("agemon1"));
    zvagemon2->setText(number("agemon2"));
    // Writes the four bounds in the order of a kBoundBoxes row: male lower, male upper, female
    // lower, female upper.
    auto showBand = [this](int b, const AgeBand& band) {
        bandBounds[size_t(b)][0]->setText(band.male.lower);
        bandBounds[size_t(b)][1]->setText(band.male.upper);
        bandBounds[size_t(b)][2]->setText(band.female.lower);
        bandBounds[size_t(b)][3]->setText(band.female.upper);
    };
    for (int b = 0; b < 2; ++b) showBand(b, bands.infants[size_t(b)]);
    // The two infant bands occupy rows 0 and 1 of bandBounds, hence the shift: years[0] goes to
    // row 2 and years[4] to row 6, the last one.
    for (int b = 0; b < 5; ++b) showBand(b + 2, bands.years[size_t(b)]);
    txtPreSample->setText(text("PRESAMPLE"));
    // Columns name1 to name10 and int1 to int10 map straight to grid rows 1 to 10, row 0 being the
    // heading. Where name and text are both blank, column 0 is left as it is.
    for (int n = 1; n <= 10; ++n) {
        const QString name = core::ToStr(rs.value(QStringLiteral("name%1").arg(n)));
        const QString body = core::ToStr(rs.value(QStringLiteral("int%1").arg(n)));
        // A text without a name still shows, under its number.
        if (!name.trimmed().isEmpty())
            fgdetail->setTextMatrix(n, 0, name);
        else if (!body.trimmed().isEmpty())
            fgdetail->setTextMatrix(n, 0, QString::number(n));
        RefreshEditMark(fgdetail, n);
        fgdetail->setTextMatrix(n, 1, body);
    }
    core::StripeGridRows(fgdetail, false);
    // These three have no box on this screen; they wait in members until their own button opens
    // them.
    tableLayout = text("defineTab");
    interpretations = text("details");
    precautions = text("precautions");
    LOAD_DAYS(text("RDAY"));
    return true;
}

void frmAddtestdetails::loadOptions() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select OPTIONID, OPTIONDS from TESTLINT where CODE = ?"),
        {base::Value(tcode->text())});
    // One row for the heading and one blank row at the end besides the options: 3 options give 5
    // rows, with the options in rows 1 to 3 and row 4 empty. With no options the grid still has
    // its heading and one empty row.
    FOPTION->setRows(rs.recordCount() + 2);
    for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
        FOPTION->setTextMatrix(row, 1, core::ToStr(rs.value(0)));
        FOPTION->setTextMatrix(row, 2, core::ToStr(rs.value(1)));
    }
}

// False refuses the code. Trimming serves only the blank test; the lookup uses the text exactly as
// typed, blanks at its ends included. When the lookup itself fails, the error is shown and the
// result is true, so a database error does not hold the user in the box.
bool frmAddtestdetails::tcode_Validate() {
    const QString typed = tcode->text();
    if (typed.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Code Can't have a Blank Value"));
        return false;
    }
    try {
        if (TestCodeExists(typed)) {
            ui::msgBox(QStringLiteral("Code Already Exists"));
            return false;
        }
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Checking the code ") + typed);
    }
    return true;
}

bool frmAddtestdetails::tgrpunder_Validate() {
    return GroupUnderLeft(this, tgrpunder, dcode);
}

void frmAddtestdetails::imgadd_Click() {
    PickGroupUnder(this, tgrpunder, dcode);
}

// Turns what was typed into a sample type code, letting the user pick from the list where needed,
// and shows the name belonging to it in the label. The result is true on every path, an error
// included, so this box can always be left.
bool frmAddtestdetails::txtPreSample_Validate() {
    try {
        masters::PickRequest r;
        r.code = txtPreSample->text();
        r.keyColumn = QStringLiteral("Code");
        r.table = QStringLiteral("VODUR_Sample_type");
        r.listQuery = QStringLiteral("Select * from VODUR_Sample_type");
        r.orderColumn = QStringLiteral("Name");
        r.orderableColumns = QStringLiteral("Code`Name");
        r.caption = QStringLiteral("Select Pre Sample");
        r.callingForm = this;
        r.callingControl = txtPreSample;
        txtPreSample->setText(masters::LookupOrPick(r));
        ReturnToScreen(this);
        // The name is looked up from the box after the pick, not from what was typed, so label and
        // code agree. A blank box clears the label without a query.
        lblpresample->setText(txtPreSample->text().isEmpty()
                                  ? QString()
                                  : core::LookupByCode(txtPreSample->text(),
                                                       QStringLiteral("VODUR_Sample_type"), nullptr,
                                                       nullptr, QStringLiteral("Name")));
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Picking the pre sample"));
    }
    return true;
}

void frmAddtestdetails::tabBtn_Click() {
    // Trimmed and upper-cased because the type box can be typed in: " table " passes as well as
    // the list's "Table".
    if (typtest->currentText().trimmed().toUpper() != QLatin1String("TABLE")) {
        ui::msgBox(QStringLiteral("First Select Type Of test as TABLE"));
        return;
    }
    const auto& open = testEditorServices().openTableEntry;
    if (!open) {
        ui::msgBox(QStringLiteral("Not available in this version"));
        return;
    }
    try {
        // The dialog works on a copy of the default values, written back only once it has
        // returned. If it raises, tdefval and tableLayout keep their former contents;
        // tableSettings is handed over directly, so changes to it take effect as the dialog makes
        // them.
        QString values = tdefval->text();
        tableLayout =
            open(tableLayout, QStringLiteral("Define Table"), values, tableSettings, this);
        tdefval->setText(values);
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Defining the table"));
    }
}

}  // namespace testlib
