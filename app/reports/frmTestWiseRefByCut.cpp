/*
 * Shows a consultant's cuts, percent and amount, for the tests of a department or for profiles,
 * and lets the user change and save them. Once the needed codes are entered, the inputs are locked
 * and the list is read into the grid; Cancel unlocks them. Cells are edited through one floating
 * number box, whose text reaches the grid only when gridfocus commits it, so code that reads or
 * overwrites the cuts calls that first. loadedCons_ and shownLines_ remember whose list was read
 * and how it looked, and saving passes both along with the grid's present values. Nothing reaches
 * the database before Save is confirmed.
 */
#include "frmTestWiseRefByCut.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "CutGrid.h"
#include "ReferralCutRecords.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/core/MasterSave.h"
#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace reports {

namespace {

// Column positions used for loading, editing, sorting and saving; the captions and widths in
// Mshflexgridload follow the same order.
enum { TestCodeCol, TestNameCol, TestRateCol, TestPercentCol, TestAmountCol, TestColumnCount };
// The first row under the header is kept empty and hidden: a double-click on it
// sorts the tests.
constexpr int kFirstTest = 2;

}  // namespace

frmTestWiseRefByCut::frmTestWiseRefByCut(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTestWiseRefByCut"));
    setWindowTitle(QStringLiteral("Test wise Referred by Cuts"));
    auto* head = CutLabel(this, "Label1", QStringLiteral("Test wise Referred by Cuts"));
    // The consultant comes first in the order of the keys, then his department.
    txtcons = new QLineEdit(this);
    txtcons->setObjectName(QStringLiteral("txtcons"));
    txtDepart = new QLineEdit(this);
    txtDepart->setObjectName(QStringLiteral("txtDepart"));
    opttest = new QRadioButton(QStringLiteral("Test"), this);
    opttest->setObjectName(QStringLiteral("opttest"));
    optprofile = new QRadioButton(QStringLiteral("Profile"), this);
    optprofile->setObjectName(QStringLiteral("optprofile"));
    for (QLineEdit* b : {txtcons, txtDepart}) b->setMaximumWidth(ui::controlPixels(1500));
    lblCons = CutLabel(this, "lblCons", QString());
    lblDepart = CutLabel(this, "lblDepart", QString());
    lblCutp = CutLabel(this, "lblCutp", QStringLiteral("0"));
    lblCutAmt = CutLabel(this, "lblCutAmt", QStringLiteral("0"));
    txtCutP = CutNumberBox(this, "txtCutP");
    txtCutAmt = CutNumberBox(this, "txtCutAmt");
    for (zvTextBox* b : {txtCutP, txtCutAmt}) {
        b->setText(QStringLiteral("0"));
        b->setMinimumWidth(ui::controlPixels(1200));
    }
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A child of the viewport, not of the form, so that it can lie over the cell being edited. It
    // stays hidden until gridKey opens it, and its visibility is what tells gridfocus that an edit
    // is open.
    zvtxt = CutNumberBox(fg1->viewport(), "zvtxt");
    zvtxt->hide();
    SaveBtn = CutButton(this, "SaveBtn", "&Save");
    cancelbtn = CutButton(this, "cancelbtn", "&Cancel");
    xitbtn = CutButton(this, "xitbtn", "E&xit");

    auto* choice = new QGridLayout;
    choice->addWidget(opttest, 0, 0);
    choice->addWidget(optprofile, 0, 1);
    choice->addWidget(CutLabel(this, "Label2", QStringLiteral("Consultant")), 1, 0);
    choice->addWidget(txtcons, 1, 1);
    choice->addWidget(lblCons, 1, 2);
    choice->addWidget(CutLabel(this, "Label3", QStringLiteral("Department")), 2, 0);
    choice->addWidget(txtDepart, 2, 1);
    choice->addWidget(lblDepart, 2, 2);
    choice->setColumnStretch(2, 1);
    auto* defaults = new QGridLayout;
    defaults->addWidget(CutLabel(this, "Label4", QStringLiteral("Default")), 0, 0, 1, 2);
    defaults->addWidget(CutLabel(this, "Label5", QStringLiteral("Cut (%)")), 1, 0);
    defaults->addWidget(lblCutp, 1, 1);
    defaults->addWidget(CutLabel(this, "Label6", QStringLiteral("Cut Amount")), 2, 0);
    defaults->addWidget(lblCutAmt, 2, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(choice, 1);
    top->addLayout(defaults);
    auto* replace = new QGridLayout;
    replace->addWidget(
        CutLabel(this, "Label7", QStringLiteral("Press F7 to replace all Cut (%) with")), 0, 0);
    replace->addWidget(txtCutP, 0, 1);
    replace->addWidget(
        CutLabel(this, "Label8", QStringLiteral("Press F8 to replace all Cut amount with")), 1, 0);
    replace->addWidget(txtCutAmt, 1, 1);
    replace->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {SaveBtn, cancelbtn, xitbtn}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addLayout(top);
    layout->addWidget(fg1, 1);
    layout->addLayout(replace);
    layout->addLayout(buttons);
    // The frame sizes a child window by what its controls need: the grid asks
    // for room for all its columns.
    fg1->setMinimumSize(ui::controlPixels(11500), ui::controlPixels(4500));

    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setRows(2);
    Mshflexgridload();
    // Ticked before the signals are connected, so optionChanged does not run while the form is
    // being built.
    opttest->setChecked(true);

    // A change of choice makes both buttons emit toggled, one with false and one with true. Acting
    // on true alone runs optionChanged once per change.
    ui::connectGuarded(opttest, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optionChanged(true);
    });
    ui::connectGuarded(optprofile, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optionChanged(false);
    });
    ui::connectGuarded(fg1, &ui::Grid::keyAscii, this, [this](int a) { gridKey(a); });
    // Sorting is tied to row 1 of the code and name columns. In the cut columns a double-click
    // opens the editor with 0, meaning no typed character; gridKey itself turns away rows above
    // the first test.
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (row == 1 && (col == TestCodeCol || col == TestNameCol)) {
            sortOn(col);
        } else if (col == TestPercentCol || col == TestAmountCol) {
            gridKey(0);
        }
    });
    // Moving to another cell commits the open edit. The grid's current cell is already the new one
    // by then, so gridfocus relies on the remembered editRow_ and editCol_.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] { gridfocus(); });
    fg1->installEventFilter(this);
    ui::connectGuarded(SaveBtn, &QPushButton::clicked, this, [this] { savedata(); });
    ui::connectGuarded(cancelbtn, &QPushButton::clicked, this, [this] { cancelbtn_Click(); });
    connect(xitbtn, &QPushButton::clicked, this, &QWidget::close);
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int shift) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            close();
        } else if ((key == ui::vbKey::F1 + 6 || key == ui::vbKey::F1 + 7) &&
                   shift == ui::vbShift::Ctrl) {
            // Worked out before key is set to 0, since afterwards the two keys could no longer be
            // told apart.
            const bool percent = key == ui::vbKey::F1 + 6;
            key = 0;
            // This handler is not attached through connectGuarded as the buttons are, so it brings
            // its own guard for errors thrown while replacing.
            ui::guarded(this, [&] {
                if (percent)
                    askReplace(TestPercentCol,
                               QStringLiteral("Do you want to all replace Cut (%) with "), txtCutP);
                else
                    askReplace(TestAmountCol,
                               QStringLiteral("Do you want to all replace Cut amount with "),
                               txtCutAmt);
            });
        }
    });
    LookUpWhenLeft(keys, txtcons, this, [this] { txtcons_Validate(); });
    LookUpWhenLeft(keys, txtDepart, this, [this] { txtDepart_Validate(); });
}

// Sets only the column count, headings and widths; the rows come from loadData. It is run again
// after each clearCells so that the headings are in place.
void frmTestWiseRefByCut::Mshflexgridload() {
    const char* captions[TestColumnCount] = {"Test Code", "Test Name", "Rate", "Cut (%)",
                                             "Cut Amount"};
    const int widths[TestColumnCount] = {1500, 5000, 1500, 1500, 1500};
    fg1->setCols(TestColumnCount);
    for (int c = 0; c < TestColumnCount; ++c) {
        fg1->setTextMatrix(0, c, QLatin1String(captions[c]));
        fg1->setColWidth(c, widths[c]);
    }
}

// A department applies to tests only, so its box is disabled for profiles. Both codes are cleared,
// which leaves txtDepart empty in profile mode; ShowCutAmt relies on that to do nothing there.
void frmTestWiseRefByCut::optionChanged(bool enableDept) {
    txtDepart->setEnabled(enableDept);
    for (QLineEdit* b : {txtcons, txtDepart}) b->clear();
    lblCons->clear();
    lblDepart->clear();
}

// Locked while a list is loaded, so that the codes on the screen keep belonging to the rows below
// them.
void frmTestWiseRefByCut::setInputsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtcons, txtDepart, opttest, optprofile})
        w->setEnabled(on);
}

// For profiles the consultant alone is enough, so the list is read at once. For tests it waits
// until txtDepart_Validate has a department. An empty code ends here with the inputs still open.
void frmTestWiseRefByCut::txtcons_Validate() {
    const QString code = PickMasterCode(this, txtcons->text(), QStringLiteral("ConsMast"),
                                        QStringLiteral("select Code,Name from ConsMast"),
                                        QStringLiteral("Search form"));
    txtcons->setText(code);
    if (code.trimmed().isEmpty()) return;
    lblCons->setText(core::LookupByCode(code, QStringLiteral("ConsMast")));
    if (optprofile->isChecked()) {
        setInputsEnabled(false);
        loadData();
    }
    ShowCutAmt();
}

void frmTestWiseRefByCut::txtDepart_Validate() {
    const QString code =
        PickMasterCode(this, txtDepart->text(), QStringLiteral("Dept"),
                       QStringLiteral("select Code,Name from Dept"), QStringLiteral("Search form"));
    txtDepart->setText(code);
    if (code.trimmed().isEmpty()) return;
    lblDepart->setText(core::LookupByCode(code, QStringLiteral("Dept")));
    // Without a consultant there is nobody whose cuts could be listed or saved.
    if (txtcons->text().trimmed().isEmpty()) {
        core::TrySetFocus(txtcons);
        return;
    }
    ShowCutAmt();
    setInputsEnabled(false);
    loadData();
}

// The pair from DepartmentCut holds the percent first and the amount second. These labels are for
// information only: neither loading nor saving reads them.
void frmTestWiseRefByCut::ShowCutAmt() {
    if (txtDepart->text().trimmed().isEmpty()) return;
    const auto cut = DepartmentCut(txtcons->text(), txtDepart->text());
    if (!cut) return;
    lblCutp->setText(CutText(cut->first));
    lblCutAmt->setText(CutText(cut->second));
}

void frmTestWiseRefByCut::loadData() {
    Hourglass wait;
    const std::vector<TestCutLine> lines =
        ReadTestCuts(txtcons->text(), txtDepart->text(), optprofile->isChecked());
    // Kept before the empty check, so savedata works with the consultant the list was read for and
    // with the cuts as they were read, not with the text in the box.
    loadedCons_ = txtcons->text();
    shownLines_ = lines;
    if (lines.empty()) return;
    fg1->setRedraw(false);
    fg1->clearCells();
    // Three lines make 5 rows: the heading in row 0, the empty row 1 and the tests in rows 2 to 4.
    fg1->setRows(int(lines.size()) + kFirstTest);
    int row = kFirstTest;
    for (const TestCutLine& l : lines) {
        fg1->setTextMatrix(row, TestCodeCol, l.code);
        fg1->setTextMatrix(row, TestNameCol, l.name);
        fg1->setTextMatrix(row, TestRateCol, CutText(l.rate));
        fg1->setTextMatrix(row, TestPercentCol, CutText(l.cutp));
        fg1->setTextMatrix(row, TestAmountCol, CutText(l.cutamt));
        ++row;
    }
    // Height 0 hides the empty row; cancelbtn_Click gives it the heading's height back.
    fg1->setRowHeight(1, 0);
    Mshflexgridload();
    fg1->setRedraw(true);
    // Puts the cursor on the first percent, ready for typing. This also fires currentCellChanged,
    // but gridfocus returns at once as long as no editor is open.
    fg1->setCurrent(kFirstTest, TestPercentCol);
}

// The column decides what a key does: in the two cut columns it starts an edit, in code and name
// it searches, and in the rate column it does nothing, so rates cannot be changed here. A grid
// without tests has only rows 0 and 1, and both are turned away.
void frmTestWiseRefByCut::gridKey(int ascii) {
    const int row = fg1->row(), col = fg1->col();
    if (row < kFirstTest) return;
    if (col == TestPercentCol || col == TestAmountCol) {
        // Remembered because the commit may come after the cursor has moved on.
        editRow_ = row;
        editCol_ = col;
        core::BeginGridCellEdit(fg1, zvtxt, ascii);
    } else if (col == TestCodeCol || col == TestNameCol) {
        findgridItem(ascii);
    }
}

// Jumps to a row whose text in the current column starts with the typed character. Space and
// control characters such as Enter are ignored, and without a match the cursor stays where it is.
void frmTestWiseRefByCut::findgridItem(int ascii) {
    if (ascii <= ui::vbKey::Space) return;
    const int found =
        FindRowStarting(fg1, fg1->col(), QString(QChar(ascii)), kFirstTest, fg1->row() + 1);
    if (found < 0) return;
    fg1->setCurrent(found, fg1->col());
    fg1->setTopRow(found);
}

// Commits the open edit to the cell where it began, and does nothing when none is open, so callers
// need not check first. A percent goes through CapPercent, an amount is stored as typed. The text
// is read before cancelEditor closes the box, and the row check covers a grid that has been given
// fewer rows since the edit began.
void frmTestWiseRefByCut::gridfocus() {
    if (!zvtxt->isVisible()) return;
    QString text = zvtxt->text();
    if (editCol_ == TestPercentCol) text = CapPercent(text);
    if (editRow_ >= kFirstTest && editRow_ < fg1->rows())
        fg1->setTextMatrix(editRow_, editCol_, text);
    fg1->cancelEditor(zvtxt);
}

// Sorts copies of the rows and writes them back from the first test row down, so unsaved cuts
// travel with their test. The order is that of text, ignoring case: "T10" comes before "T9". Rows
// that compare equal keep their order. shownLines_ is not reordered.
void frmTestWiseRefByCut::sortOn(int col) {
    std::vector<QStringList> rows;
    for (int r = kFirstTest; r < fg1->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < TestColumnCount; ++c) cells << fg1->textMatrix(r, c);
        rows.push_back(cells);
    }
    std::stable_sort(rows.begin(), rows.end(), [col](const QStringList& a, const QStringList& b) {
        return a[col].compare(b[col], Qt::CaseInsensitive) < 0;
    });
    int r = kFirstTest;
    for (const QStringList& cells : rows) {
        for (int c = 0; c < TestColumnCount; ++c) fg1->setTextMatrix(r, c, cells[c]);
        ++r;
    }
}

// Changes the grid only; the database follows on Save. Cuts typed one by one are overwritten too,
// while rows without a code are left alone.
void frmTestWiseRefByCut::ReplaceDataWith(int col, const QString& value) {
    for (int r = kFirstTest; r < fg1->rows(); ++r)
        if (!fg1->textMatrix(r, TestCodeCol).trimmed().isEmpty()) fg1->setTextMatrix(r, col, value);
}

void frmTestWiseRefByCut::askReplace(int col, const QString& question, const zvTextBox* box) {
    // Committed first; otherwise an open editor would write its old text over the replaced value
    // on the next move of the cursor.
    gridfocus();
    // Turned into a number and back, and capped for percents, before asking, so the question shows
    // exactly the text that will go into the cells. No is the default button, as this overwrites
    // the whole column.
    QString value = CutText(core::ToDbl(base::Value(box->text())));
    if (col == TestPercentCol) value = CapPercent(value);
    if (ui::msgBox(question + value + QStringLiteral("?"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return;
    ReplaceDataWith(col, value);
}

void frmTestWiseRefByCut::savedata() {
    // A cut still in the editor is not yet in the grid and would be missing from the lines
    // collected below.
    gridfocus();
    if (ui::msgBox(QStringLiteral("Are You Sure You Want To Save The Data "),
                   ui::YesNo + ui::Question) != ui::Yes)
        return;
    std::vector<TestCutLine> lines;
    // Only the code and the two cuts are taken back from the grid; name and rate are for display
    // and stay unset in these lines.
    for (int r = kFirstTest; r < fg1->rows(); ++r) {
        TestCutLine l;
        l.code = fg1->textMatrix(r, TestCodeCol);
        if (l.code.trimmed().isEmpty()) continue;
        l.cutp = core::ToDbl(base::Value(fg1->textMatrix(r, TestPercentCol)));
        l.cutamt = core::ToDbl(base::Value(fg1->textMatrix(r, TestAmountCol)));
        lines.push_back(l);
    }
    if (!lines.empty() && !loadedCons_.trimmed().isEmpty()) {
        try {
            Hourglass wait;
            // Only the cuts typed here are written: another desk's cut for another
            // test since the list was read stays.
            SaveTestCuts(loadedCons_, shownLines_, lines);
        } catch (const base::Error& e) {
            // ReportFailure speaks only when ShownAsMasterRefusal returns false, so the user gets
            // one message and not two.
            if (!core::ShownAsMasterRefusal(e, QStringLiteral("Saving the test cuts")))
                core::ReportFailure(QStringLiteral("The cuts were not saved."), e, objectName());
            // Leaves before the success message and close(), so the form stays open with the typed
            // cuts and Save can be tried again.
            return;
        }
    }
    ui::msgBox(QStringLiteral("Saved successfully."), ui::OkOnly);
    close();
}

void frmTestWiseRefByCut::cancelbtn_Click() {
    // Drops the edit instead of committing it. This must come before the grid is emptied, because
    // a change of the current cell there would make gridfocus write the abandoned text.
    if (zvtxt->isVisible()) fg1->cancelEditor(zvtxt);
    // If Profile was chosen, this runs optionChanged(true). With Test ticked, the next line may
    // enable all the inputs, the department included.
    opttest->setChecked(true);
    setInputsEnabled(true);
    for (QLineEdit* b : {txtcons, txtDepart}) b->clear();
    lblCutAmt->setText(QStringLiteral("0"));
    lblCutp->setText(QStringLiteral("0"));
    lblCons->clear();
    lblDepart->clear();
    // With no remembered consultant, savedata has nobody to write cuts for and skips the write.
    loadedCons_.clear();
    shownLines_.clear();
    fg1->clearCells();
    fg1->setRows(2);
    fg1->setRowHeight(1, fg1->rowHeight(0));
    Mshflexgridload();
    core::TrySetFocus(txtcons);
}

// Returning to the grid commits an edit even when the current cell stays the same and
// currentCellChanged is silent. The event is then passed on, so the grid still handles its focus
// as usual.
bool frmTestWiseRefByCut::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg1 && event->type() == QEvent::FocusIn) gridfocus();
    return QWidget::eventFilter(watched, event);
}

}  // namespace reports
