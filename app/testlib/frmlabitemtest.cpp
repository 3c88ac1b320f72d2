/*
 * Edits a test's consumables in a grid whose cells are typed into through three editors laid over
 * it. The first show moves Coll into the grid, and "Ok" builds Coll anew from the grid's rows.
 * Typing opens the editor for the current column; when the focus returns to the grid, gridfocus
 * writes the text into the cell and goes on to the next one. The picking_ flag holds this back
 * while the item list is open, because that list takes the focus away in the middle of a commit.
 */
#include "frmlabitemtest.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "TestEditorGrids.h"
#include "TestEditorWidgets.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

namespace {

// The order must match the headings and widths set in the constructor. The name column has no
// editor; its text follows from the item code.
enum Column { ColCode = 0, ColName = 1, ColQty = 2, ColUnit = 3 };

}  // namespace

frmlabitemtest::frmlabitemtest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmlabitemtest"));
    setWindowTitle(QStringLiteral("Edit Test Details"));

    Label1 = new QLabel(QStringLiteral("Edit Test Items"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    Label1->setFont(heading);

    auto* gridFrame = new QFrame(this);
    gridFrame->setObjectName(QStringLiteral("Frame1"));
    Text1 = new QLineEdit(gridFrame);
    Text1->setObjectName(QStringLiteral("Text1"));
    aktxt = new zvTextBox(gridFrame);
    aktxt->setObjectName(QStringLiteral("aktxt"));
    aktxt->setIsNumeric(true);
    aktxt->setDecimalPlaces(3);
    aktxt->setAlignment(1);
    Text2 = new QLineEdit(gridFrame);
    Text2->setObjectName(QStringLiteral("Text2"));
    fgitem = new ui::Grid(gridFrame);
    fgitem->setObjectName(QStringLiteral("fgitem"));
    auto* gridLayout = new QVBoxLayout(gridFrame);
    gridLayout->addWidget(fgitem);
    // The editors stay out of the layout, as they are shown over a cell on demand, one at a time.
    for (QWidget* editor :
         {static_cast<QWidget*>(Text1), static_cast<QWidget*>(aktxt), static_cast<QWidget*>(Text2)})
        editor->hide();

    auto* buttonFrame = new QFrame(this);
    buttonFrame->setObjectName(QStringLiteral("Frame2"));
    cmdok = new QPushButton(QStringLiteral("Ok"), buttonFrame);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdcancel = new QPushButton(QStringLiteral("Cancel"), buttonFrame);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    // In a QDialog, Enter would otherwise press an auto-default button, whereas here it moves on
    // like Tab.
    for (QPushButton* b : {cmdok, cmdcancel}) b->setAutoDefault(false);
    ui::setCausesValidation(cmdcancel, false);
    auto* buttons = new QHBoxLayout(buttonFrame);
    buttons->addStretch(1);
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(gridFrame, 1);
    layout->addWidget(buttonFrame);
    resize(ui::twipsToPixels(8800), ui::twipsToPixels(5400));

    // Tab skips hidden widgets. With one editor open and the other two hidden, the next stop is
    // therefore the grid, and its focus handler commits the text.
    setTabOrder(Text1, aktxt);
    setTabOrder(aktxt, Text2);
    setTabOrder(Text2, fgitem);
    setTabOrder(fgitem, cmdok);
    setTabOrder(cmdok, cmdcancel);

    fgitem->setCols(4);
    fgitem->setFixedCols(0);
    fgitem->setFixedRows(1);
    // The heading row and one blank row for entry.
    fgitem->setRows(2);
    const char* headings[] = {"Icode", "Name", "Qty", "Unit"};
    const double widths[] = {2000, 3000, 2000, 1000};
    for (int c = 0; c < 4; ++c) {
        fgitem->setTextMatrix(0, c, QLatin1String(headings[c]));
        fgitem->setColWidth(c, widths[c]);
    }
    fgitem->setCurrent(1, ColCode);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == kF6) {
            removeSelectedRow();
            key = 0;
        } else if (key == ui::vbKey::Escape) {
            key = 0;
            cancelClicked();
        }
    });
    // Sending the focus to the grid sets off the grid's own handler below, which does the commit.
    // A click on another control thus does not leave the code editor open.
    OnFocusChange(Text1, [this](bool in, Qt::FocusReason reason) {
        // Leaving for the item list or a message is no leaving of the editor.
        if (!in && !picking_ && Text1->isVisible() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            core::TrySetFocus(fgitem);
    });
    // Does nothing when no editor is open, so plain movement in the grid is unaffected.
    OnFocusChange(fgitem, [this](bool in, Qt::FocusReason) {
        if (in) gridfocus();
    });
    connect(fgitem, &ui::Grid::keyAscii, this, [this](int ascii) { editgrid(ascii); });
    connect(fgitem, &QTableWidget::cellDoubleClicked, this, [this] { editgrid(13); });
    connect(fgitem, &QTableWidget::currentCellChanged, this, [this] { gridfocus(); });
    connect(cmdok, &QPushButton::clicked, this, &frmlabitemtest::okClicked);
    connect(cmdcancel, &QPushButton::clicked, this, &frmlabitemtest::cancelClicked);
}

void frmlabitemtest::showEvent(QShowEvent* e) {
    // Loads once per dialog object: Coll must be filled before the first show, and a later show
    // keeps the grid as it is unless Form_Load is called directly.
    if (!loaded_) Form_Load();
    QDialog::showEvent(e);
}

// Runs for the closing box. "Ok" and Cancel hide the dialog instead, which raises no close event,
// so the quit value set by "Ok" is not overwritten here.
void frmlabitemtest::closeEvent(QCloseEvent* e) {
    quit = true;
    QDialog::closeEvent(e);
}

void frmlabitemtest::Form_Load() {
    loaded_ = true;
    fgitem->setRows(2);
    int row = 1;
    // The grid grows by a row after each item, which leaves a blank one at the end. Two items take
    // it from 2 rows to 4: rows 1 and 2 hold them, and row 3 is current, ready for a new code.
    for (const clslabitemtest& item : Coll) {
        fgitem->setTextMatrix(row, ColCode, item.icode);
        fgitem->setTextMatrix(row, ColName, item.iname);
        fgitem->setTextMatrix(row, ColQty, base::numberText(item.qty));
        fgitem->setTextMatrix(row, ColUnit, item.unit);
        fgitem->setRows(fgitem->rows() + 1);
        ++row;
    }
    Coll.clear();
    fgitem->setCurrent(row, ColCode);
}

// Goes by visibility, so it finds nothing once the dialog itself is hidden; a commit has to happen
// before that.
QWidget* frmlabitemtest::openEditor() const {
    for (QWidget* e :
         {static_cast<QWidget*>(aktxt), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2)})
        if (e->isVisible()) return e;
    return nullptr;
}

void frmlabitemtest::commitOpenEditor() {
    QWidget* editor = openEditor();
    // While the item list is open, the grid can receive the focus and arrive here again; the
    // half-finished code must not be written then.
    if (!editor || picking_) return;
    // Leaving the item-code editor turns the typed code into an item of the
    // master (or none, after Esc in the list) before it reaches the grid.
    if (editor == Text1) itemCodeLeft();
    // Read after itemCodeLeft, which may have replaced the text of Text1 with the code picked.
    const QString text = editor == aktxt ? aktxt->text() : static_cast<QLineEdit*>(editor)->text();
    fgitem->setTextMatrix(fgitem->row(), fgitem->col(), text);
    for (QWidget* e :
         {static_cast<QWidget*>(aktxt), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2)})
        e->hide();
}

// Changing the current cell below calls this method again through currentCellChanged. By then the
// commit has hidden the editors, so the inner call returns at once.
void frmlabitemtest::gridfocus() {
    if (!openEditor()) return;
    commitOpenEditor();
    const int row = fgitem->row();
    switch (fgitem->col()) {
        case ColCode:
            fgitem->setCol(ColQty);
            break;
        case ColQty:
            fgitem->setCol(ColUnit);
            break;
        default:
            // Leaving the unit in the last row appends a row first: with 2 rows and row 1 current,
            // the grid grows to 3 and the cursor goes to the code in row 2.
            if (row == fgitem->rows() - 1) fgitem->setRows(fgitem->rows() + 1);
            fgitem->setCurrent(row + 1, ColCode);
            break;
    }
    fgitem->setFocus();
}

void frmlabitemtest::editgrid(int keyAscii) {
    // Row 0 holds the headings and cannot be edited.
    if (fgitem->row() < 1) return;
    QWidget* editor = nullptr;
    switch (fgitem->col()) {
        case ColCode:
            editor = Text1;
            break;
        case ColQty:
            editor = aktxt;
            break;
        case ColUnit:
            editor = Text2;
            break;
        default:
            return;
    }
    core::BeginGridCellEdit(fgitem, editor, keyAscii);
}

bool frmlabitemtest::itemCodeLeft() {
    // Set before the list opens, since opening it already takes the focus from Text1.
    picking_ = true;
    try {
        masters::PickRequest r;
        r.code = Text1->text();
        r.keyColumn = QStringLiteral("Code");
        r.table = QStringLiteral("Labitemmast");
        r.listQuery = QStringLiteral("select * from labitemmast");
        r.orderColumn = QStringLiteral("Name");
        r.orderableColumns = QStringLiteral("Code`Name");
        r.caption = QStringLiteral("Select Item...");
        r.callingForm = this;
        r.callingControl = Text1;
        const QString code = masters::LookupOrPick(r);
        ReturnToScreen(this);
        Text1->setText(code);
        // The name follows the code: no code picked clears the name as well, so an old name does
        // not remain beside a blank code.
        fgitem->setTextMatrix(fgitem->row(), ColName,
                              code.isEmpty()
                                  ? QString()
                                  : core::LookupByCode(code, QStringLiteral("Labitemmast"), nullptr,
                                                       nullptr, QStringLiteral("Name")));
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Picking a consumable"), false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
    }
    picking_ = false;
    return true;
}

void frmlabitemtest::removeSelectedRow() {
    const int row = fgitem->row();
    if (row < 1) return;
    // Open editors are dropped without a commit; their text would otherwise land in the row that
    // moves up into this place.
    for (QWidget* e :
         {static_cast<QWidget*>(aktxt), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2)})
        fgitem->cancelEditor(e);
    // The grid keeps its entry row: removing the only row empties it instead.
    if (fgitem->rows() <= 2) {
        for (int c = 0; c < 4; ++c) fgitem->setTextMatrix(row, c, QString());
        return;
    }
    fgitem->removeItem(row);
    // After the last row is removed, the selection may point past the end: removing row 3 of 4
    // leaves 3 rows, so row 2 becomes current.
    if (fgitem->row() >= fgitem->rows()) fgitem->setRow(fgitem->rows() - 1);
}

void frmlabitemtest::okClicked() {
    // Takes in a value still being typed, which would be lost if the rows were read first.
    commitOpenEditor();
    Coll.clear();
    for (int row = 1; row < fgitem->rows(); ++row) {
        const QString code = fgitem->textMatrix(row, ColCode);
        // Skips the blank entry row, and with it any row that has a quantity or unit but no code.
        // Repeated codes are kept as separate items, in grid order.
        if (code.trimmed().isEmpty()) continue;
        clslabitemtest item;
        item.icode = code;
        item.qty = core::ToDbl(base::Value(fgitem->textMatrix(row, ColQty)));
        item.unit = fgitem->textMatrix(row, ColUnit);
        Coll.push_back(item);
    }
    // Set before hide, which ends a modal exec, so the caller finds the final value.
    quit = false;
    hide();
}

// Nothing typed goes back into Coll, so the caller has to look at quit before using the list.
void frmlabitemtest::cancelClicked() {
    quit = true;
    hide();
}

}  // namespace testlib
