/*
 * Shows one culture test in a dialog, lets the user change it and writes it back with its
 * antibiotics and consumables. The first show runs Form_Load, which fills the boxes from the
 * testlib row and then takes the snapshot that mayClose later compares with. The grid fg3 keeps an
 * antibiotic's code in a hidden column and its name in the visible one, with a blank last row for
 * the next entry; Text1 lies over it as the cell editor. Texts edited in their own windows wait in
 * members until okbtn_Click has save() write them, while Cancel just sets quit and hides the
 * dialog.
 */
#include "frmCulture.h"

#include <QApplication>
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
#include "TestEditorWidgets.h"
#include "TestLibRecords.h"
#include "TestSave.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
#include "app/core/TextUtilities.h"
#include "app/masters/LookupOrPick.h"
#include "app/masters/MasterServices.h"
#include "app/masters/RichTextEditing.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmMedicine.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

namespace {

// The number in this text is fixed, while the checks use kMaxAntibiotics, so the two have to be
// changed together.
const char* const kLimitMessage = "Number of medicines cannot be more than 60";

}  // namespace

// The widgets must exist before wireKeys attaches handlers to them and before the two list helpers
// receive their grids. The handlers use days_ only when an event arrives, so it may be created
// after them.
frmCulture::frmCulture(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCulture"));
    setWindowTitle(QStringLiteral("Culture Test Detail"));
    buildScreen();
    wireKeys();
    FitNumberBoxes(this);
    days_ = std::make_unique<WeekdayList>(fgday, txtday);
    items_ = std::make_unique<ConsumablesList>(fg1);
}

// Defined in this file, where the types behind days_ and items_ are complete, as their deletion
// requires.
frmCulture::~frmCulture() = default;

void frmCulture::buildScreen() {
    auto* title = NewTitleLabel(this, "CULTURE TEST DETAILS");

    tcode = NewTextBox(this, "tcode");
    tname = NewTextBox(this, "tname");
    txtshortname = NewTextBox(this, "txtshortname");
    trate = NewNumberBox(this, "trate", 2, QString());
    tunits = NewTextBox(this, "tunits");
    tgrpunder = NewTextBox(this, "tgrpunder");
    treporttime = NewNumberBox(this, "treporttime", 0, QStringLiteral("0"));
    txtreptime = NewNumberBox(this, "txtreptime", 0, QStringLiteral("0"));
    tcomments = NewTextBox(this, "tcomments");
    tsrchparam = NewTextBox(this, "tsrchparam");
    tremarks = NewTextBox(this, "tremarks");
    Tprintcomments = NewTextBox(this, "Tprintcomments");
    typtest = new QComboBox(this);
    typtest->setObjectName(QStringLiteral("typtest"));
    txtday = NewTextBox(this, "txtday");
    // Shows the chosen days and takes no typing or focus; the days are changed in the fgday grid.
    txtday->setReadOnly(true);
    txtday->setFocusPolicy(Qt::NoFocus);
    cmdday = NewButton(this, "cmdday", "-");

    auto* fields = new QGridLayout;
    int row = 0;
    // Places a caption and its box in one of two halves of the grid: column 0 uses grid columns 0
    // and 1, column 1 uses 2 and 3. The row advances only after a right-hand field, so calls must
    // come in pairs, left first.
    auto field = [&](const char* caption, QWidget* w, int column, QWidget* extra = nullptr) {
        fields->addWidget(new QLabel(QString::fromUtf8(caption)), row, column * 2);
        if (!extra) {
            fields->addWidget(w, row, column * 2 + 1);
        } else {
            auto* line = new QHBoxLayout;
            line->addWidget(w, 1);
            line->addWidget(extra);
            fields->addLayout(line, row, column * 2 + 1);
        }
        if (column == 1) ++row;
    };
    field("Code", tcode, 0);
    field("Type Of Test", typtest, 1);
    field("Name", tname, 0);
    field("Group Under", tgrpunder, 1);
    field("Short name", txtshortname, 0);
    field("Units", tunits, 1);
    field("Rate", trate, 0);
    field("Report Coll. Days", treporttime, 1);
    // This row is built by hand because its boxes need a unit label or a button beside them. The
    // row++ in its last call takes over the step that field() makes after a right-hand entry.
    auto* hours = new QHBoxLayout;
    hours->addWidget(txtreptime, 1);
    hours->addWidget(new QLabel(QStringLiteral("(In Hours.)")));
    fields->addWidget(new QLabel(QStringLiteral("Time")), row, 0);
    fields->addLayout(hours, row, 1);
    fields->addWidget(new QLabel(QStringLiteral("Select Day")), row, 2);
    auto* dayLine = new QHBoxLayout;
    dayLine->addWidget(txtday, 1);
    dayLine->addWidget(cmdday);
    fields->addLayout(dayLine, row++, 3);
    field("Comments", tcomments, 0);
    field("Search Parameters", tsrchparam, 1);
    field("Remarks", tremarks, 0);
    field("Print Comments", Tprintcomments, 1);

    auto* detailRow = new QHBoxLayout;
    for (int i = 0; i < 10; ++i) {
        const QString caption =
            i < 9 ? QStringLiteral("Detail &%1").arg(i + 1) : QStringLiteral("Detail 1&0");
        intbtn[size_t(i)] = new QPushButton(caption, this);
        intbtn[size_t(i)]->setObjectName(QStringLiteral("int%1btn").arg(i + 1));
        // Push buttons in a QDialog are automatic defaults unless told otherwise, and Enter could
        // then press one of them.
        intbtn[size_t(i)]->setAutoDefault(false);
        detailRow->addWidget(intbtn[size_t(i)]);
        connect(intbtn[size_t(i)], &QPushButton::clicked, this, [this, i] { editDetail(i); });
    }
    detbtn = NewButton(this, "detbtn", "&Interpretations");
    cmdprec = NewButton(this, "cmdprec", "Precautions");
    auto* textsRow = new QHBoxLayout;
    textsRow->addWidget(detbtn);
    textsRow->addWidget(cmdprec);
    textsRow->addStretch(1);

    auto* medFrame = new QFrame(this);
    medFrame->setObjectName(QStringLiteral("Frame2"));
    fg3 = new ui::Grid(medFrame);
    fg3->setObjectName(QStringLiteral("fg3"));
    // The cell editor shares the grid's parent and is in no layout, because it is laid over the
    // cell being edited.
    Text1 = NewTextBox(medFrame, "Text1");
    Text1->hide();
    cmdMed = NewButton(medFrame, "cmdMed", "Add Medicine");
    Command1 = NewButton(medFrame, "Command1", "Import Medicines");
    auto* medButtons = new QVBoxLayout;
    medButtons->addWidget(cmdMed);
    medButtons->addWidget(Command1);
    medButtons->addStretch(1);
    auto* medLayout = new QHBoxLayout(medFrame);
    medLayout->addWidget(fg3, 1);
    medLayout->addLayout(medButtons);

    // Never shown: it serves as storage for the consumables that items_ manages.
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->hide();
    cmd_edit = NewButton(this, "cmd_edit", "&Edit Test Items");
    okbtn = NewButton(this, "okbtn", "&OK");
    cancelbtn = NewButton(this, "cancelbtn", "&Cancel");
    ui::setCausesValidation(cancelbtn, false);
    auto* bottom = new QHBoxLayout;
    for (const char* hint : {"F6: For Deleting Row", "F8: For Adding Row", "F9 For Specimen"})
        bottom->addWidget(NewLabel(this, hint));
    bottom->addStretch(1);
    for (QPushButton* b : {cmd_edit, okbtn, cancelbtn}) bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(fields);
    layout->addLayout(detailRow);
    layout->addLayout(textsRow);
    layout->addWidget(medFrame, 1);
    layout->addLayout(bottom);
    resize(ui::twipsToPixels(11500), ui::twipsToPixels(9600));

    // Kept out of the layout, as it floats over the fields; cmdday_Click gives it its place and
    // size.
    fgday = new ui::Grid(this);
    fgday->setObjectName(QStringLiteral("fgday"));
    fgday->hide();

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    // The specimen panel also floats over other controls, which would show through without a
    // filled background.
    Frame1->setAutoFillBackground(true);
    auto* specs = new QGridLayout(Frame1);
    // Twenty boxes in two blocks of ten: i = 13 ("Specimen 14") gets row 3, with its label in grid
    // column 2 and its box in column 3.
    for (int i = 0; i < 20; ++i) {
        txtspec1[size_t(i)] = new QLineEdit(Frame1);
        txtspec1[size_t(i)]->setObjectName(QStringLiteral("txtspec1_%1").arg(i));
        specs->addWidget(new QLabel(QStringLiteral("Specimen %1").arg(i + 1)), i % 10,
                         (i / 10) * 2);
        specs->addWidget(txtspec1[size_t(i)], i % 10, (i / 10) * 2 + 1);
        if (i > 0) setTabOrder(txtspec1[size_t(i - 1)], txtspec1[size_t(i)]);
    }
    cmdOK = NewButton(Frame1, "cmdOK", "&OK");
    specs->addWidget(cmdOK, 10, 3);
    setTabOrder(txtspec1[19], cmdOK);
    Frame1->adjustSize();
    Frame1->hide();

    QWidget* order[] = {tcode,     typtest,    tname,       tgrpunder,      txtshortname,
                        tunits,    trate,      treporttime, txtreptime,     cmdday,
                        tcomments, tsrchparam, tremarks,    Tprintcomments, fg3,
                        cmdMed,    Command1,   cmd_edit,    okbtn,          cancelbtn};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(okbtn, &QPushButton::clicked, this, &frmCulture::okbtn_Click);
    connect(cancelbtn, &QPushButton::clicked, this, &frmCulture::cancelbtn_Click);
    connect(cmdday, &QPushButton::clicked, this, &frmCulture::cmdday_Click);
    connect(cmdMed, &QPushButton::clicked, this, &frmCulture::cmdMed_Click);
    connect(Command1, &QPushButton::clicked, this, &frmCulture::Command1_Click);
    connect(cmd_edit, &QPushButton::clicked, this, &frmCulture::cmd_edit_Click);
    // OK here merely hides the panel. The specimens stay in their boxes, where save() reads them,
    // so they are stored with the test and not before.
    connect(cmdOK, &QPushButton::clicked, Frame1, &QWidget::hide);
    connect(detbtn, &QPushButton::clicked, this,
            [this] { DETL = EditRichText(this, DETL, QStringLiteral("Interpretations")); });
    connect(cmdprec, &QPushButton::clicked, this,
            [this] { prec = EditRichText(this, prec, QStringLiteral("Precautions")); });
}

// Routes the keys and connects the antibiotic grid with its editor. As in the other editor, a key
// that was used is set to 0.
void frmCulture::wireKeys() {
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        QWidget* focus = QApplication::focusWidget();
        if (key == ui::vbKey::Escape) {
            key = 0;
            if (mayClose()) cancelbtn_Click();
        } else if (key == ui::vbKey::Return && focus == Text1) {
            key = 0;
            commitAntibiotic();
        } else if (key == ui::vbKey::Return && focus == fgday) {
            key = 0;
            days_->toggleCurrent();
        } else if (key == kF6 && focus == fg3) {
            key = 0;
            askDeleteAntibiotic();
        } else if (key == kF8) {
            key = 0;
            if (fg3->isEnabled()) appendAntibioticRow();
        } else if (key == kF9) {
            key = 0;
            toggleSpecimens();
        }
    });
    // Only the group box is checked on leaving; the code is checked when OK is clicked.
    keys->setValidator(tgrpunder, [this](bool strict) { return !strict || tgrpunder_Validate(); });
    // Space (32) and the control keys do not start an entry. A double click passes 13 instead,
    // which editAntibiotic accepts in the name column alone.
    connect(fg3, &ui::Grid::keyAscii, this, [this](int ascii) {
        if (ascii > 32) editAntibiotic(ascii);
    });
    connect(fg3, &QTableWidget::cellDoubleClicked, this, [this] { editAntibiotic(13); });
    connect(fg3, &QTableWidget::currentCellChanged, this, [this] { commitAntibiotic(); });
    OnFocusChange(fg3, [this](bool in, Qt::FocusReason) {
        if (in) commitAntibiotic();
    });
    // When the user leaves the editor, the focus is sent to the grid, whose focus handler then
    // commits the typed name. While the pick list is open, picking_ keeps the focus from being
    // pulled away from it.
    OnFocusChange(Text1, [this](bool in, Qt::FocusReason reason) {
        // Leaving for the list of antibiotics or a message is no leaving.
        if (!in && !picking_ && Text1->isVisible() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            core::TrySetFocus(fg3);
    });
    connect(fgday, &QTableWidget::cellDoubleClicked, this, [this] { days_->toggleCurrent(); });
}

// The dialog can be shown again after being hidden, and loading again would overwrite what was
// typed.
void frmCulture::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!loaded_) Form_Load();
}

QString frmCulture::get_Day() const {
    return days_->scheduleText();
}

void frmCulture::LOAD_DAYS(const QString& scheduleText) {
    days_->load(scheduleText);
}

// Resets the grid to a heading row and one blank entry row. Width 0 hides the code column, which
// GetNoMed and save() still read.
void frmCulture::LoadFg3() {
    fg3->clearCells();
    fg3->setFixedCols(0);
    fg3->setFixedRows(1);
    fg3->setCols(2);
    fg3->setRows(2);
    fg3->setTextMatrix(0, 0, QStringLiteral("code"));
    fg3->setTextMatrix(0, 1, QStringLiteral("Medicines"));
    fg3->setColWidth(0, 0);
    fg3->setColWidth(1, 5000);
    fg3->setCurrent(1, 1);
}

void frmCulture::FillFg3() {
    // The grid's empty entry row takes the first antibiotic; one empty row follows
    // the last.
    int row = fg3->rows() - 1;
    // The grid grows after each entry, so there is always a row for the next one. Two antibiotics
    // in a fresh grid fill rows 1 and 2 and leave row 3 blank, four rows in all.
    for (const CultureAntibiotic& ab : ReadCultureAntibiotics(tcode->text())) {
        fg3->setTextMatrix(row, 0, ab.code);
        fg3->setTextMatrix(row, 1, ab.name);
        fg3->setRows(fg3->rows() + 1);
        ++row;
    }
}

// Counts rows by their code, not by their name, so blank and cleared rows take up none of the
// limit. Codes in rows 1 and 3 with row 2 blank give 2.
std::int16_t frmCulture::GetNoMed() const {
    std::int16_t n = 0;
    for (int r = 1; r < fg3->rows(); ++r)
        if (!fg3->textMatrix(r, 0).trimmed().isEmpty()) ++n;
    return n;
}

// Prepares the grids and the type list, then either sets up a new test or reads the stored one.
// The grids must be laid out first, because loadTest marks days in one of them and FillFg3 starts
// from the blank row that LoadFg3 leaves.
void frmCulture::Form_Load() {
    // Set before anything can fail, so a failed load is not repeated at the next show.
    loaded_ = true;
    try {
        LimitTestCodeBoxes(tcode, tname, tgrpunder);
        LoadFg3();
        days_->layout();
        typtest->clear();
        for (const char* t :
             {"Culture", "Normal", "Sub Heading", "Paragraph", "Table", "Date", "Time"})
            typtest->addItem(QLatin1String(t));
        typtest->setCurrentIndex(0);
        // The type is fixed on this screen: the list stays on "Culture" and save() writes CULTURE
        // without reading it.
        typtest->setEnabled(false);
        if (subtest) {
            tgrpunder->setText(subTestMain);
            tgrpunder->setEnabled(false);
        }
        if (status != QLatin1String("E")) {
            // A position given by the opener is kept; 0 asks for the next one in the test head.
            if (sno == 0) sno = NextTestPosition(lcode);
            INTP.fill(QString());
            DEFTAB.clear();
            DETL.clear();
            prec.clear();
        } else if (!loadTest()) {
            AnnounceMissingTest(code);
            quit = true;
            // This code runs inside the show event, so hiding is put off until control is back in
            // the event loop. The return also skips the lists and the snapshot, which a missing
            // test does not need.
            QTimer::singleShot(0, this, [this] { hide(); });
            return;
        } else {
            // Kept for the save, which passes it to SaveTestEditor; for a new test it stays unset.
            shownAs_ = StoredTestDefinition(code);
        }
        // Both lists are read by the code in tcode, so they have to come after loadTest has filled
        // that box.
        FillFg3();
        items_->load(tcode->text());
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Loading the test ") + code);
    }
    // Taken last, so that loaded values do not count as typed work, and also after a load error
    // that was reported. The function adds texts that no box on the screen holds.
    entry_.take(this, [this] { return QStringList{DEFTAB, DETL, prec}; });
}

bool frmCulture::mayClose() {
    return ui::mayCloseWithoutSaving(entry_,
                                     QStringLiteral("Close the screen without saving the test?"));
}

// A dialog that OK or Cancel has already hidden closes without the question.
void frmCulture::closeEvent(QCloseEvent* e) {
    // The close box drops what was typed as Cancel does: only once the user agrees.
    if (isVisible() && !mayClose()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Copies the testlib row of code into the boxes and members and returns false when there is none.
// Besides the visible fields it replaces sno with the stored position, which save() writes back.
bool frmCulture::loadTest() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select * from testlib where code = ?"), {base::Value(code)});
    if (rs.eof()) return false;
    auto text = [&rs](const QString& field) { return core::ToStr(rs.value(field)); };
    auto number = [&rs](const char* field) {
        return base::numberText(core::ToDbl(rs.value(QLatin1String(field))));
    };
    txtshortname->setText(text(QStringLiteral("shortname")));
    sno = std::int16_t(core::ToDbl(rs.value(QStringLiteral("sno"))));
    tcode->setText(text(QStringLiteral("code")));
    // The code identifies the row being edited, so it cannot be changed here.
    tcode->setEnabled(false);
    tname->setText(text(QStringLiteral("name")));
    trate->setText(number("rate"));
    treporttime->setText(number("RPTIME"));
    txtreptime->setText(number("rphrs"));
    tremarks->setText(text(QStringLiteral("Remarks")));
    tgrpunder->setText(text(QStringLiteral("grp")));
    tunits->setText(text(QStringLiteral("units")));
    tcomments->setText(text(QStringLiteral("comments")));
    tsrchparam->setText(text(QStringLiteral("searchparam")));
    Tprintcomments->setText(text(QStringLiteral("prcomnt")));
    // Columns count from 1 and the array from 0: int1 goes to INTP[0], int10 to INTP[9]. save()
    // maps them back in the same way.
    for (int i = 0; i < 10; ++i) INTP[size_t(i)] = text(QStringLiteral("int%1").arg(i + 1));
    DEFTAB = text(QStringLiteral("DEFINETAB"));
    DETL = text(QStringLiteral("DETAILS"));
    prec = text(QStringLiteral("PRECAUTIONS"));
    LOAD_DAYS(text(QStringLiteral("RDAY")));
    for (int i = 0; i < 20; ++i)
        txtspec1[size_t(i)]->setText(text(QStringLiteral("spec%1").arg(i + 1)));
    return true;
}

bool frmCulture::tgrpunder_Validate() {
    return GroupUnderLeft(this, tgrpunder, dcode);
}

void frmCulture::cmdday_Click() {
    fgday->setVisible(!fgday->isVisible());
    // Being in no layout, the grid is given its place each time and is then raised above the
    // fields it covers.
    fgday->setGeometry(ui::twipsToPixels(1800), ui::twipsToPixels(3255), ui::twipsToPixels(3400),
                       ui::twipsToPixels(2700));
    if (fgday->isVisible()) {
        fgday->raise();
        fgday->setFocus();
    }
}

void frmCulture::toggleSpecimens() {
    Frame1->move(ui::twipsToPixels(3240), ui::twipsToPixels(3240));
    Frame1->raise();
    Frame1->setVisible(!Frame1->isVisible());
    if (Frame1->isVisible()) txtspec1[0]->setFocus();
}

// The index runs from 0 to 9, one less than the number on the button, so index 4 edits "Detail 5",
// which is stored as int5.
void frmCulture::editDetail(int index) {
    INTP[size_t(index)] =
        EditRichText(this, INTP[size_t(index)], QStringLiteral("Detail %1").arg(index + 1));
}

void frmCulture::refuseAtLimit() {
    ui::msgBox(QLatin1String(kLimitMessage));
    // The extra one is the heading row. Rows beyond the limit are cut off with whatever they hold.
    if (fg3->rows() > kMaxAntibiotics + 1) fg3->setRows(kMaxAntibiotics + 1);
}

void frmCulture::appendAntibioticRow() {
    fg3->setRows(fg3->rows() + 1);
}

// Opens the editor over the current cell. At the limit it stays shut even for a filled row, and
// clearing an entry with F6 makes room again.
void frmCulture::editAntibiotic(int keyAscii) {
    if (fg3->row() < 1) return;
    if (GetNoMed() >= kMaxAntibiotics) {
        ui::msgBox(QLatin1String(kLimitMessage));
        return;
    }
    if (keyAscii == 13 && fg3->col() != 1) return;
    // Typing in the hidden code column is moved to the name column, so a code is never typed by
    // hand.
    if (fg3->col() < 1) fg3->setCol(1);
    core::BeginGridCellEdit(fg3, Text1, keyAscii);
}

// Looks up the typed name among the antibiotics, lets the user pick when needed, stores code and
// name in the row and moves to the next one. The list takes the focus while it is open, and
// picking_ stops the focus handlers from starting a second commit in the meantime.
void frmCulture::commitAntibiotic() {
    if (!Text1->isVisible() || picking_) return;
    // Read before the list opens, so the result lands in the row where the typing began.
    const int row = fg3->row();
    picking_ = true;
    try {
        masters::PickRequest r;
        r.code = Text1->text();
        r.keyColumn = QStringLiteral("name");
        r.table = QStringLiteral("antibiotics");
        r.listQuery = QStringLiteral("select * from antibiotics ");
        r.orderColumn = QStringLiteral("Name");
        r.orderableColumns = QStringLiteral("Name");
        r.caption = QStringLiteral("Search form");
        r.returnFields = true;
        r.fieldCollection = std::make_shared<base::Collection>();
        // The collection goes in with two entries, so a count below three afterwards means the
        // lookup added nothing and the code is left blank. Otherwise the code is cut from the last
        // entry, whose parts are separated by backquotes.
        r.fieldCollection->add(QStringLiteral("Code"));
        r.fieldCollection->add(QStringLiteral("Code"));
        r.callingForm = this;
        r.callingControl = Text1;
        const QString name = masters::LookupOrPick(r);
        ReturnToScreen(this);
        Text1->setText(name);
        const int count = r.fieldCollection->count();
        fg3->setTextMatrix(row, 0,
                           name.isEmpty() || count < 3
                               ? QString()
                               : core::Token(2, core::ToStr(r.fieldCollection->item(count)), u'`'));
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Picking an antibiotic"));
    }
    // Reached after an error as well; left set, it would block every later commit.
    picking_ = false;
    fg3->setTextMatrix(row, 1, Text1->text());
    // The editor is hidden before the current cell and the focus change, since both trigger this
    // method again and it then returns at once.
    Text1->hide();
    // Filling the last row adds a new blank one, so row + 1 exists for the next line.
    if (row == fg3->rows() - 1) appendAntibioticRow();
    fg3->setCurrent(row + 1, 1);
    fg3->setFocus();
}

// Blanks the code and name but keeps the row, so the entries below do not move. The position is
// read before the question is shown, and a heading row is never cleared.
void frmCulture::askDeleteAntibiotic() {
    const int row = fg3->row();
    const int col = fg3->col();
    const ui::Answer a = ui::msgBox(QStringLiteral("Are You Sure You want to delete This Entry"),
                                    ui::YesNo + ui::Question);
    fg3->setFocus();
    if (a != ui::Yes || row < 1) return;
    fg3->setTextMatrix(row, 0, QString());
    fg3->setTextMatrix(row, 1, QString());
    fg3->setCol(col);
}

void frmCulture::cmdMed_Click() {
    if (!masters::MasterActionAllowed(1)) {
        ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Add Antibiotics"));
        return;
    }
    frmMedicine dialog(this);
    dialog.exec();
    ReturnToScreen(this);
    // Leaving the medicine dialog with its quit flag set changes nothing in the grid.
    if (dialog.quit) return;
    if (GetNoMed() >= kMaxAntibiotics) {
        refuseAtLimit();
        return;
    }
    // The last row is the blank entry row; it takes the new medicine, and another blank row is
    // added behind it.
    const int last = fg3->rows() - 1;
    fg3->setTextMatrix(last, 1, dialog.strname);
    fg3->setTextMatrix(last, 0, dialog.strcode);
    appendAntibioticRow();
}

void frmCulture::Command1_Click() {
    try {
        masters::PickRequest r;
        // No antibiotic has this code, so the list always opens.
        r.code = QStringLiteral("\x7f");
        r.keyColumn = QStringLiteral("Code");
        r.table = QStringLiteral("Antibiotics");
        r.listQuery = QStringLiteral(
            "select Code,Name,(select max(name) from LAB_Medicen_Group where "
            "LAB_Medicen_Group.code=antibiotics.groupmed) as MedicineGroup from antibiotics");
        r.orderColumn = QStringLiteral("Name");
        r.orderableColumns = QStringLiteral("Code`Name");
        r.caption = QStringLiteral("Select Medicines");
        r.multiSelect = true;
        r.chosen = std::make_shared<base::Collection>();
        r.codeColumn = QStringLiteral("Code");
        r.callingForm = this;
        const QString first = masters::LookupOrPick(r);
        ReturnToScreen(this);
        // The lookup returns one code by itself, and it is added to the others so that the loop
        // handles them all alike. A blank code gives a row with neither code nor name.
        r.chosen->add(first);
        int row = fg3->rows() < 2 ? 1 : fg3->rows() - 1;
        // Room is made before the loop. With four rows, the last one blank, three choices make
        // seven rows: 3, 4 and 5 are filled and 6 stays blank.
        fg3->setRows(fg3->rows() + r.chosen->count());
        for (const base::Value& v : *r.chosen) {
            // Tested before each entry, so a selection that is too long is taken up to the limit;
            // the entries already placed remain and the rest are left out.
            if (GetNoMed() >= kMaxAntibiotics) {
                refuseAtLimit();
                return;
            }
            const QString abcode = core::ToStr(v);
            fg3->setTextMatrix(row, 0, abcode);
            fg3->setTextMatrix(row, 1,
                               abcode.isEmpty()
                                   ? QString()
                                   : core::LookupByCode(abcode, QStringLiteral("AntiBiotics")));
            ++row;
        }
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Importing antibiotics"));
    }
}

// The user's changes are held by items_ and reach the database through save(), not here.
void frmCulture::cmd_edit_Click() {
    items_->edit(this, tcode->text());
}

void frmCulture::cancelbtn_Click() {
    quit = true;
    hide();
}

// Commits a name still being typed, checks the code, then lets SaveTestEditor run save(). A
// refusal leaves the dialog open with its contents; quit and newcode are set only after the store
// has succeeded.
bool frmCulture::okbtn_Click() {
    commitAntibiotic();
    if (!CodeMayBeSaved(tcode, QStringLiteral("Code Already Exists"))) return false;
    if (!SaveTestEditor(
            this, tcode, tgrpunder, [this] { save(); }, shownAs_,
            QStringLiteral("Code Already Exists")))
        return false;
    quit = false;
    newcode = tcode->text();
    hide();
    return true;
}

// Writes the testlib row first and then the records that go with its code: membership, antibiotics
// and consumables. The shift for a new test comes before the row, so the test's own position is
// not moved.
void frmCulture::save() {
    const QString testCode = tcode->text();
    const QString grp = tgrpunder->text();
    if (status == QLatin1String("N")) ShiftTestSno(sno, lcode);

    core::ColumnValues cols;
    auto add = [&cols](const QString& column, const base::Value& v) {
        core::AddColumnValue(cols, column, v);
    };
    add(QStringLiteral("name"), tname->text());
    add(QStringLiteral("lcode"), lcode);
    add(QStringLiteral("dcode"), dcode);
    add(QStringLiteral("grp"), grp);
    add(QStringLiteral("rate"), trate->text());
    add(QStringLiteral("units"), tunits->text());
    add(QStringLiteral("RDAY"), get_Day());
    // Written as a constant, because the type list is disabled and shows the name in another case.
    add(QStringLiteral("testtype"), QStringLiteral("CULTURE"));
    add(QStringLiteral("comments"), tcomments->text());
    add(QStringLiteral("searchparam"), tsrchparam->text());
    add(QStringLiteral("rphrs"), txtreptime->text());
    add(QStringLiteral("rptime"), treporttime->text());
    add(QStringLiteral("remarks"), tremarks->text());
    add(QStringLiteral("shortname"), txtshortname->text());
    for (int i = 0; i < 10; ++i) add(QStringLiteral("int%1").arg(i + 1), INTP[size_t(i)]);
    add(QStringLiteral("precautions"), prec);
    add(QStringLiteral("prcomnt"), Tprintcomments->text());
    add(QStringLiteral("details"), DETL);
    add(QStringLiteral("definetab"), DEFTAB);
    add(QStringLiteral("ispf"), QStringLiteral("N"));
    for (int i = 0; i < 20; ++i)
        add(QStringLiteral("spec%1").arg(i + 1), txtspec1[size_t(i)]->text());
    // A test grouped under its own code is a main test: "URC" under "URC" gives "Y", under any
    // other group "N". The comparison is exact, so case and spaces count.
    add(QStringLiteral("ismain"), testCode == grp ? QStringLiteral("Y") : QStringLiteral("N"));
    add(QStringLiteral("isUploaded"), 0);
    SaveTestRow(cols, testCode, sno);

    WriteOwnMembership(testCode, grp, sno);

    QStringList antibiotics;
    // Only the codes are passed on, in grid order and with blank rows included; the names serve
    // the display and are read again on loading.
    for (int r = 1; r < fg3->rows(); ++r) antibiotics << fg3->textMatrix(r, 0);
    RewriteCultureAntibiotics(testCode, antibiotics);
    RewriteConsumables(testCode, items_->toStore());
}

}  // namespace testlib
