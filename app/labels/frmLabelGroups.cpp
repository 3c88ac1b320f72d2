/*
 * Runs the screen that keeps named groups of tests: a code, a name and a grid of tests with an
 * empty entry row under them. IsEnable() switches between browsing and editing; Add or Edit starts
 * a change, Save or Cancel ends it, and Next, Back and List show another group and read its tests
 * through loadGroupTests(). A test code is typed in the floating editor txtedit, looked up, then
 * written to the current row with its test name. markedRows counts the ticks in the delete column,
 * so code that ticks, removes or reloads rows has to keep it in step.
 */
#include "frmLabelGroups.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "LabelGroups.h"
#include "app/booking/frmselgrptest.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/masters/LookupOrPick.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/SymbolMarks.h"

namespace labels {

namespace {

// Grid columns, in the order of the headings in groupGridLayout(); the two must change together.
constexpr int kCode = 0, kName = 1, kDelete = 2;

// The parent owns the button, so nothing here deletes it. An empty tip gives no tooltip; a null
// one is not allowed, because its first character is read.
QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    if (*tip) b->setToolTip(QString::fromLatin1(tip));
    return b;
}

}  // namespace

frmLabelGroups::frmLabelGroups(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLabelGroups"));
    setWindowTitle(QStringLiteral("Label Group"));
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Label Group"), this);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSize(12);
    heading->setFont(hf);
    outer->addWidget(heading);
    auto* boxes = new QGridLayout;
    txtcode = new QLineEdit(this);
    txtcode->setObjectName(QStringLiteral("txtcode"));
    txtcode->setReadOnly(true);
    txtname = new QLineEdit(this);
    txtname->setObjectName(QStringLiteral("txtname"));
    boxes->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 0);
    boxes->addWidget(txtcode, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Name"), this), 1, 0);
    boxes->addWidget(txtname, 1, 1);
    outer->addLayout(boxes);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    ui::installSymbolMarks(fg1);
    fg1->setMinimumSize(480, 260);
    outer->addWidget(fg1, 1);
    // A child of the grid's viewport and in no layout, so it can lie over a cell. Its visibility
    // doubles as the sign that a cell edit is open: commitCellEdit() and takeEditorText() do
    // nothing while it is hidden.
    txtedit = new QLineEdit(fg1->viewport());
    txtedit->setObjectName(QStringLiteral("txtedit"));
    txtedit->hide();
    auto* row1 = new QHBoxLayout;
    CMDADD = button(this, "CMDADD", "&Add", "Add a new record");
    cmdedit = button(this, "cmdedit", "&Edit", "Edit the existing record");
    cmdnext = button(this, "cmdnext", "&Next", "Get the Next Record");
    cmdPrev = button(this, "cmdPrev", "&Back", "Get the previous record");
    Cmdlist = button(this, "Cmdlist", "&List", "List all the records");
    cmdexit = button(this, "cmdexit", "E&xit", "Closes this screen");
    for (QPushButton* b : {CMDADD, cmdedit, cmdnext, cmdPrev, Cmdlist, cmdexit}) row1->addWidget(b);
    auto* row2 = new QHBoxLayout;
    cmdsave = button(this, "cmdsave", "Save", "");
    cmdcancel = button(this, "cmdcancel", "Cancel", "");
    cmdsel = button(this, "cmdsel", "Select", "");
    cmddelete = button(this, "cmddelete", "Delete", "");
    for (QPushButton* b : {cmdsave, cmdcancel, cmdsel, cmddelete}) row2->addWidget(b);
    outer->addLayout(row2);
    outer->addLayout(row1);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int shift) { keyDown(key, shift); });
    // Answers true whatever the lookup gave, so a code that was not found does not hold the focus
    // in the cell.
    keys->setValidator(txtedit, [this](bool) {
        commitCellEdit();
        return true;
    });
    ui::connectGuarded(CMDADD, &QPushButton::clicked, this, [this] { add(); });
    ui::connectGuarded(cmdedit, &QPushButton::clicked, this, [this] { edit(); });
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, [this] { cancel(); });
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this, [this] { save(); });
    ui::connectGuarded(cmdnext, &QPushButton::clicked, this, [this] { move(true); });
    ui::connectGuarded(cmdPrev, &QPushButton::clicked, this, [this] { move(false); });
    ui::connectGuarded(Cmdlist, &QPushButton::clicked, this, [this] { list(); });
    ui::connectGuarded(cmdsel, &QPushButton::clicked, this, [this] { select(); });
    ui::connectGuarded(cmddelete, &QPushButton::clicked, this, [this] { deleteMarked(); });
    ui::connectGuarded(cmdexit, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(fg1, &QTableWidget::cellClicked, this,
                       [this](int r, int c) { markClicked(r, c); });
    ui::connectGuarded(fg1, &ui::Grid::keyAscii, this, [this](int ascii) { startCellEdit(ascii); });
    // A double click starts the edit as if Return had been pressed, while a typed key passes its
    // own character.
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this](int, int) { startCellEdit(ui::vbKey::Return); });

    groupGridLayout();
    IsEnable(false);
    cmdcancel->setEnabled(false);
    core::TrySetFocus(txtname);
}

// Cancel and Exit are not covered: callers that start or end an edit set Cancel themselves, and
// Exit stays enabled. The state of Save also tells move() whether an edit is open.
void frmLabelGroups::IsEnable(bool editing) {
    // The casts give the list one element type; with mixed pointer types the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(txtname), static_cast<QWidget*>(cmdsave),
                       static_cast<QWidget*>(cmdsel), static_cast<QWidget*>(cmddelete),
                       static_cast<QWidget*>(fg1)})
        w->setEnabled(editing);
    for (QPushButton* b : {CMDADD, cmdedit, cmdnext, cmdPrev, Cmdlist}) b->setEnabled(!editing);
}

// Empties the grid down to the heading row and one entry row. It does not touch markedRows; add()
// and loadGroupTests() set that to 0 themselves.
void frmLabelGroups::groupGridLayout() {
    fg1->clearCells();
    fg1->setCols(3);
    fg1->setFixedCols(0);
    fg1->setFixedRows(1);
    fg1->setRows(2);
    const char* headings[] = {"Test Code", "Test Name", "Delete"};
    const double widths[] = {1500, 3000, 1500};
    for (int c = 0; c < 3; ++c) {
        fg1->setTextMatrix(0, c, QLatin1String(headings[c]));
        fg1->setColWidth(c, widths[c]);
        fg1->setCellAlignment(0, c, Qt::AlignCenter);
        QFont f = fg1->cellFont(0, c);
        f.setBold(true);
        f.setPointSize(9);
        fg1->setCellFont(0, c, f);
    }
    fg1->setRowHeight(0, 250);
    // Row 1, column 0 is the code cell of the entry row, the column in which startCellEdit()
    // accepts typing.
    fg1->setCurrent(1, 0);
}

// Fills the grid with the stored tests of the group in txtcode, dropping unsaved changes to the
// rows. One row is added after each test, so an empty entry row always remains: with two tests the
// rows grow from 2 to 4, tests in rows 1 and 2, row 3 empty.
void frmLabelGroups::loadGroupTests() {
    markedRows = 0;
    const std::vector<LabelGroupTest> tests = LoadLabelGroupTests(txtcode->text());
    groupGridLayout();
    int r = 1;
    for (const LabelGroupTest& t : tests) {
        fg1->setTextMatrix(r, kCode, t.tcode);
        fg1->setTextMatrix(r, kName, t.tname);
        fg1->setRows(fg1->rows() + 1);
        ++r;
    }
}

// The cleared code is what marks the group as new: save() passes it on empty, and cancel() sees
// from it that there is no stored group to go back to.
void frmLabelGroups::add() {
    txtcode->clear();
    txtname->clear();
    markedRows = 0;
    IsEnable(true);
    groupGridLayout();
    cmdcancel->setEnabled(true);
    core::TrySetFocus(txtname);
}

// Needs a group on the screen; without a code there is nothing to change.
void frmLabelGroups::edit() {
    if (txtcode->text().isEmpty()) return;
    IsEnable(true);
    cmdcancel->setEnabled(true);
    // Must follow IsEnable(true), which has just enabled the name.
    txtname->setEnabled(false);  // a saved group keeps its name
    fg1->setEnabled(true);
}

// A new group is blanked, a stored one is read again from the database. The name needs no
// restoring in the second case, since edit() keeps it locked.
void frmLabelGroups::cancel() {
    if (txtcode->text().trimmed().isEmpty()) {
        txtname->clear();
        groupGridLayout();
    } else {
        loadGroupTests();
    }
    cmdcancel->setEnabled(false);
    IsEnable(false);
}

// Returns false, with the screen still in editing, when the name or the first test is lacking. If
// SaveLabelGroup() throws, the lines after it are not reached, so editing also stays open.
bool frmLabelGroups::save() {
    // Takes in a code still standing in the open editor, before the checks and the loop below read
    // the grid.
    takeEditorText();
    if (txtname->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter the Group Name"));
        return false;
    }
    if (fg1->rows() < 2 || fg1->textMatrix(1, kCode).trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Add the Test "));
        return false;
    }
    std::vector<LabelGroupTest> tests;
    for (int r = 1; r < fg1->rows(); ++r)
        tests.push_back({fg1->textMatrix(r, kCode), fg1->textMatrix(r, kName)});
    const QString code = SaveLabelGroup(txtcode->text(), txtname->text(), tests);
    ui::msgBox(QStringLiteral("Data Save Successfully"));
    // The returned code goes into the box so that a later Edit or Next works from the group just
    // stored.
    txtcode->setText(code);
    IsEnable(false);
    cmdcancel->setEnabled(false);
    return true;
}

// After a Yes the screen stays on the group whether or not save() succeeded, so a refused save can
// be completed. Any other answer goes on to the neighbour.
void frmLabelGroups::move(bool next) {
    if (cmdsave->isEnabled()) {
        if (ui::msgBox(QStringLiteral("Do u want to save the data"), ui::YesNo + ui::Question) ==
            ui::Yes) {
            save();
            return;
        }
        cmdsave->setEnabled(false);
    }
    if (next)
        showNext();
    else
        showPrev();
}

// At the last group the code and name stay as they are, and the tests of that same group are read
// again.
void frmLabelGroups::showNext() {
    QString code, name;
    if (NeighbourLabelGroup(txtcode->text(), true, code, name)) {
        txtcode->setText(code);
        txtname->setText(name);
    } else {
        ui::msgBox(QStringLiteral("This is Last record"));
    }
    loadGroupTests();
}

// The counterpart of showNext(): false asks for the neighbour in the other direction, and at the
// first group the shown one is reloaded.
void frmLabelGroups::showPrev() {
    QString code, name;
    if (NeighbourLabelGroup(txtcode->text(), false, code, name)) {
        txtcode->setText(code);
        txtname->setText(name);
    } else {
        ui::msgBox(QStringLiteral("This is First record"));
    }
    loadGroupTests();
}

void frmLabelGroups::list() {
    masters::PickRequest r;
    r.keyType = QStringLiteral("S");
    r.code = txtedit->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("LabTestGroups");
    r.listQuery = QStringLiteral("select code, name from LabTestGroups");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.caption = QStringLiteral("Search The Test ");
    r.callingForm = this;
    const QString code = masters::LookupOrPick(r);
    // Nothing picked leaves the group on the screen untouched.
    if (code.trimmed().isEmpty()) return;
    txtcode->setText(code.trimmed());
    txtname->setText(LabelGroupName(QStringLiteral("LabTestGroups"), code));
    loadGroupTests();
    IsEnable(false);
}

// Hands the codes now in the grid to the test picker and writes the codes it returns from row 1
// down, each with its name from testlib.
void frmLabelGroups::select() {
    // An open editor is closed into the grid first, so its code is among those handed over.
    takeEditorText();
    QStringList codes;
    for (int r = 1; r < fg1->rows(); ++r)
        if (!fg1->textMatrix(r, kCode).trimmed().isEmpty())
            codes << fg1->textMatrix(r, kCode).trimmed();
    const std::optional<QStringList> chosen =
        booking::PickDepartmentTests(this, QString(), QString(), codes);
    if (!chosen) return;  // left with Esc: the list stays
    fg1->setRows(2);
    int r = 1;
    for (const QString& code : *chosen) {
        fg1->setTextMatrix(r, kCode, code);
        fg1->setTextMatrix(r, kName, LabelGroupName(QStringLiteral("testlib"), code));
        // Row 1 outlives the cut to two rows together with any tick it had, so the delete cell is
        // cleared along with the new code.
        fg1->setTextMatrix(r, kDelete, QString());
        fg1->setRows(fg1->rows() + 1);
        ++r;
    }
    markedRows = 0;
}

// Toggles the tick of a row and moves markedRows by one with it. Clicks in other columns or on the
// heading do nothing.
void frmLabelGroups::markClicked(int row, int col) {
    if (col != kDelete || row < 1) return;
    QFont f(QStringLiteral("Webdings"));
    f.setPointSize(12);
    fg1->setCellFont(row, kDelete, f);
    fg1->setCellAlignment(row, kDelete, Qt::AlignCenter);
    if (row >= fg1->rows() - 1) return;  // the empty entry row is never marked
    if (fg1->textMatrix(row, kDelete).trimmed().isEmpty()) {
        // In Webdings this letter shows as a tick. The other methods only test whether the cell is
        // empty.
        fg1->setTextMatrix(row, kDelete, QStringLiteral("a"));
        ++markedRows;
    } else {
        fg1->setTextMatrix(row, kDelete, QString());
        --markedRows;
    }
}

// With no ticks it returns before asking. The default button is No, so a stray Enter deletes
// nothing.
void frmLabelGroups::deleteMarked() {
    if (markedRows <= 0) return;
    if (ui::msgBox(QStringLiteral("Do you want to delete Selected rows?"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return;
    // The row number advances only when a row is kept, because a removal moves the next row up
    // into the same place. With A, B and C in rows 1 to 3 and A and B ticked, r stays 1 for both
    // removals, then C is kept; the entry row is never reached.
    for (int r = 1; r < fg1->rows() - 1;) {
        if (!fg1->textMatrix(r, kDelete).trimmed().isEmpty())
            fg1->removeItem(r);
        else
            ++r;
    }
    markedRows = 0;
}

// Removes the current row after a question, ticked or not. A row without a code, such as the entry
// row, is left alone.
void frmLabelGroups::deleteRowF6() {
    const int r = fg1->row();
    if (r < 1 || fg1->textMatrix(r, kCode).trimmed().isEmpty()) return;
    if (ui::msgBox(QStringLiteral("Do you want to delete this row?"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return;
    // With only one row under the heading the cells are blanked instead, so a row to type in
    // remains.
    if (fg1->rows() < 3) {
        for (int c = 0; c < fg1->cols(); ++c) fg1->setTextMatrix(r, c, QString());
    } else {
        // A ticked row takes its tick with it; without this the count would stay too high and
        // Delete would ask with nothing marked.
        if (!fg1->textMatrix(r, kDelete).trimmed().isEmpty()) --markedRows;
        fg1->removeItem(r);
    }
}

// Only the code can be typed; the name column is filled from the lookup and the delete column by
// clicks.
void frmLabelGroups::startCellEdit(int key) {
    if (!fg1->isEnabled() || fg1->col() != kCode || fg1->row() < 1) return;
    core::BeginGridCellEdit(fg1, txtedit, key);
}

// Replaces the typed text with the result of the lookup. It always returns true, and an empty
// editor skips the lookup.
bool frmLabelGroups::editorValidate() {
    masters::PickRequest r;
    r.keyType = QStringLiteral("S");
    r.code = txtedit->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("testlib");
    // Typed codes of the library stay as typed; the list offers tests in no group.
    r.listQuery = QStringLiteral(
        "select code, name from testlib where not exists (select 1 from LabTestGroupTR where "
        "LabTestGroupTR.tcode = testlib.code)");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.caption = QStringLiteral("Search The Test ");
    r.callingForm = this;
    if (txtedit->text().trimmed().isEmpty()) return true;
    txtedit->setText(masters::LookupOrPick(r));
    return true;
}

// The lookup has to come first, because takeEditorText() copies the text as it stands and hides
// the editor.
void frmLabelGroups::commitCellEdit() {
    if (!txtedit->isVisible()) return;
    editorValidate();
    takeEditorText();
}

// Writes the editor's text without looking it up through the pick list. save() and select() call
// it directly, commitCellEdit() after the lookup.
void frmLabelGroups::takeEditorText() {
    if (!txtedit->isVisible()) return;
    const int r = fg1->row();
    fg1->setTextMatrix(r, kCode, txtedit->text());
    fg1->setTextMatrix(r, kName, LabelGroupName(QStringLiteral("testlib"), txtedit->text()));
    // Filling the entry row adds a new one below: a code in row 1 of a two-row grid makes it three
    // rows. Changing an earlier row adds none.
    if (r == fg1->rows() - 1 && !fg1->textMatrix(r, kCode).trimmed().isEmpty())
        fg1->setRows(fg1->rows() + 1);
    txtedit->hide();
}

void frmLabelGroups::keyDown(int& key, int /*shift*/) {
    core::EnterAsTab(this, key);
    if (key == ui::vbKey::F1 + 5 && ui::FocusKeyLayer::of(this)->activeControl() == fg1) {  // F6
        deleteRowF6();
        // Zero marks the key as used up, so the grid does not handle it as well.
        key = 0;
    }
}

}  // namespace labels
