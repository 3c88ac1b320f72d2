/*
 * Edits the cuts of all listed consultants for one department in a grid and saves them together.
 * tdept_Validate loads the list, keeps the department in dept_ and the cuts as read in shownCuts_,
 * and locks the department box. Keys in the grid open the single editor zvtxt over a cell, and
 * gridfocus writes its text back. SaveBtn_Click rebuilds the cuts from the cell texts and passes
 * them on with shownCuts_ for comparison; cancelbtn_Click empties everything and unlocks the box.
 */
#include "frmconscut.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CutGrid.h"
#include "ReferralCutRecords.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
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
// Positions in the captions and widths arrays of Mshflexgridload too. A new column goes before
// ConsColumnCount and needs an entry in both arrays.
enum { ConsCodeCol, ConsNameCol, ConsPercentCol, ConsAmountCol, ConsColumnCount };
}

frmconscut::frmconscut(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmconscut"));
    setWindowTitle(QStringLiteral("Consultant Wise Cuts"));
    auto* title = new QLabel(QStringLiteral("Consultant Wise Cuts"), this);
    title->setObjectName(QStringLiteral("Label1"));
    auto* deptCaption = new QLabel(QStringLiteral("Department"), this);
    deptCaption->setObjectName(QStringLiteral("Label2"));
    tdept = new QLineEdit(this);
    tdept->setObjectName(QStringLiteral("tdept"));
    tdept->setMaximumWidth(ui::controlPixels(1500));
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One box serves every cell. It is a child of the viewport so that it shares the cells'
    // coordinates, and its visibility tells the other methods whether an edit is open.
    zvtxt = CutNumberBox(fg1->viewport(), "zvtxt");
    zvtxt->hide();
    SaveBtn = CutButton(this, "SaveBtn", "&Save");
    cancelbtn = CutButton(this, "cancelbtn", "&Cancel");
    xitbtn = CutButton(this, "xitbtn", "E&xit");

    auto* top = new QHBoxLayout;
    top->addWidget(deptCaption);
    top->addWidget(tdept);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {SaveBtn, cancelbtn, xitbtn}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(top);
    layout->addWidget(fg1, 1);
    layout->addLayout(buttons);
    // The frame sizes a child window by what its controls need: the grid asks
    // for room for all its columns.
    fg1->setMinimumSize(ui::controlPixels(8000), ui::controlPixels(4500));

    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setRows(1);
    Mshflexgridload();

    ui::connectGuarded(fg1, &ui::Grid::keyAscii, this, [this](int a) { gridKey(a); });
    // A double click goes the way of a typed Space, so the column checks in gridKey hold for it as
    // well.
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this] { gridKey(ui::vbKey::Space); });
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] { gridfocus(); });
    fg1->installEventFilter(this);
    ui::connectGuarded(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtn_Click(); });
    ui::connectGuarded(cancelbtn, &QPushButton::clicked, this, [this] { cancelbtn_Click(); });
    connect(xitbtn, &QPushButton::clicked, this, &QWidget::close);
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    // Escape works in two steps: with the editor open it drops the typed text and leaves the
    // window, otherwise it closes the window.
    keys->setKeyDown([this](int& key, int) {
        if (key != ui::vbKey::Escape) return;
        key = 0;
        if (zvtxt->isVisible()) {
            fg1->cancelEditor(zvtxt);
        } else {
            close();
        }
    });
    LookUpWhenLeft(keys, tdept, this, [this] { tdept_Validate(); });
}

void frmconscut::Mshflexgridload() {
    const char* captions[ConsColumnCount] = {"Cons Code", "Cons Name", "Cut (%)", "Cut Amt"};
    const int widths[ConsColumnCount] = {1500, 3000, 1500, 1500};
    fg1->setCols(ConsColumnCount);
    for (int c = 0; c < ConsColumnCount; ++c) {
        fg1->setTextMatrix(0, c, QLatin1String(captions[c]));
        fg1->setColWidth(c, widths[c]);
    }
}

void frmconscut::tdept_Validate() {
    const QString code = PickMasterCode(this, tdept->text(), QStringLiteral("Dept"),
                                        QStringLiteral("Select Code,Name from Dept"),
                                        QStringLiteral("Select DepartMent"));
    tdept->setText(code);
    // No department chosen: nothing to list, and nothing a save could write.
    if (code.trimmed().isEmpty()) return;
    std::vector<ConsultantCut> cuts;
    {
        Hourglass wait;
        cuts = ReadConsultantCuts(code);
    }
    // Set only after the read has succeeded: if it throws, dept_ and shownCuts_ still belong
    // together. Saving uses dept_, not the text in the box.
    dept_ = code;
    shownCuts_ = cuts;
    // One row more than the cuts, for the captions: three consultants give four rows. With none,
    // only the captions remain and no cell is selected.
    fg1->setRows(int(cuts.size()) + 1);
    int row = 1;
    for (const ConsultantCut& k : cuts) {
        fg1->setTextMatrix(row, ConsCodeCol, k.cons);
        fg1->setTextMatrix(row, ConsNameCol, k.name);
        fg1->setTextMatrix(row, ConsPercentCol, CutText(k.cutp));
        fg1->setTextMatrix(row, ConsAmountCol, CutText(k.cuta));
        ++row;
    }
    Mshflexgridload();
    if (fg1->rows() > 1) fg1->setCurrent(1, ConsPercentCol);
    // Stays locked until Cancel, so the box cannot name a department other than the one listed.
    tdept->setEnabled(false);
}

void frmconscut::gridKey(int ascii) {
    const int row = fg1->row(), col = fg1->col();
    // Row 0 holds the captions, and code and name are not editable here.
    if (row < 1 || (col != ConsPercentCol && col != ConsAmountCol)) return;
    // The cell is remembered because gridfocus also runs after the current cell has moved, when
    // row() and col() already give the new one.
    editRow_ = row;
    editCol_ = col;
    core::BeginGridCellEdit(fg1, zvtxt, ascii);
}

// Runs on a cell change, when the grid regains focus and before a save; with no editor open it
// does nothing. Only a percent passes through CapPercent, an amount is stored as typed.
void frmconscut::gridfocus() {
    if (!zvtxt->isVisible()) return;
    QString text = zvtxt->text();
    if (editCol_ == ConsPercentCol) text = CapPercent(text);
    if (editRow_ >= 1 && editRow_ < fg1->rows()) fg1->setTextMatrix(editRow_, editCol_, text);
    fg1->cancelEditor(zvtxt);
}

void frmconscut::SaveBtn_Click() {
    // The loop below reads cells only, so text still in the editor would be missing from the save.
    gridfocus();
    if (ui::msgBox(QStringLiteral("Are You Sure You Want To Save The Data "),
                   ui::YesNo + ui::Question) != ui::Yes)
        return;
    if (dept_.trimmed().isEmpty()) return;
    std::vector<ConsultantCut> cuts;
    for (int r = 1; r < fg1->rows(); ++r) {
        ConsultantCut k;
        k.cons = fg1->textMatrix(r, ConsCodeCol);
        if (k.cons.trimmed().isEmpty()) continue;
        k.cutp = core::ToDbl(base::Value(fg1->textMatrix(r, ConsPercentCol)));
        k.cuta = core::ToDbl(base::Value(fg1->textMatrix(r, ConsAmountCol)));
        cuts.push_back(k);
    }
    try {
        Hourglass wait;
        // Only the cuts typed here are written: another desk's cut for another
        // consultant since the list was read stays.
        SaveConsultantCuts(dept_, shownCuts_, cuts);
    } catch (const base::Error& e) {
        // A refusal the user has already been shown is not reported again. Either way the return
        // keeps the window open with the typed cuts still in the grid.
        if (!core::ShownAsMasterRefusal(e, QStringLiteral("Saving the consultant cuts")))
            core::ReportFailure(QStringLiteral("The cuts were not saved."), e, objectName());
        return;
    }
    close();
}

void frmconscut::cancelbtn_Click() {
    // The editor is closed first, without writing: emptying the grid can move the current cell,
    // and gridfocus would then put the dropped text back.
    if (zvtxt->isVisible()) fg1->cancelEditor(zvtxt);
    // With dept_ empty, a Save pressed after Cancel ends before anything is written.
    dept_.clear();
    shownCuts_.clear();
    fg1->clearCells();
    fg1->setRows(1);
    Mshflexgridload();
    tdept->clear();
    tdept->setEnabled(true);
    tdept->setFocus();
}

bool frmconscut::eventFilter(QObject* watched, QEvent* event) {
    // A click back into the grid may land on the same cell, which gives no cell change, so the
    // focus event also closes the editor. The event itself still goes on to the base class.
    if (watched == fg1 && event->type() == QEvent::FocusIn) gridfocus();
    return QWidget::eventFilter(watched, event);
}

}  // namespace reports
