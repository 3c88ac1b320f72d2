/*
 * Shows, enters and deletes stock bills of one kind, tc; purchase() decides whether vendor, rate,
 * discount and amount take part or just item and quantity. The screen is either browsing or
 * editing: loadData() fills it, add() and edit() unlock it, save() and cancel() lock it again.
 * Cell entry has one path: openCell() puts an editor over the grid, and gridfocus() writes its
 * text back, recomputes the row and moves on. shownAs_ holds the stored state behind the screen,
 * which save() passes along so that a change made elsewhere can be noticed.
 */
#include "frmtransactionbill.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "StockBills.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/TextUtilities.h"
#include "app/masters/LookupOrPick.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace stock {

namespace {

// These are grid positions and also the order of entry: moveFrom() steps with col + 1 from rate to
// quantity to discount, so those three must stay side by side. The headings and widths in LoadFg()
// follow the same order.
constexpr int kCode = 0, kName = 1, kRate = 2, kQty = 3, kDisc = 4, kAmount = 5;

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromLatin1(tip));
    return b;
}

// Plain number text for cells and the quantity total, without the amount format that lbltotal
// gets.
QString plain(double v) {
    return core::ToStr(base::Value(v));
}

// While a bill is edited its lines live in the grid's text; amounts, totals and save() read their
// numbers back through this.
double cellNumber(const ui::Grid* g, int row, int col) {
    return core::ToDbl(base::Value(g->textMatrix(row, col)));
}

}  // namespace

// The kind is set before the body runs because dataset(), the last step, already queries by it. By
// then the grid, the editors and the labels must exist too, since loading the first bill writes to
// them.
frmtransactionbill::frmtransactionbill(const QString& kind, QWidget* parent)
    : QWidget(parent), tc(kind) {
    setObjectName(QStringLiteral("frmtransactionbill"));
    setWindowTitle(QStringLiteral("welcome"));
    auto* outer = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    txtsno = new QLineEdit(this);
    txtsno->setObjectName(QStringLiteral("txtsno"));
    // The number is not typed: it comes from a stored bill, from NextStockBillNo() or from the
    // save.
    txtsno->setReadOnly(true);
    txtsno->setEnabled(false);
    DTPicker1 = new zvDate(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    lblVendor = new QLabel(QStringLiteral("Vendor "), this);
    txtvname = new QLineEdit(this);
    txtvname->setObjectName(QStringLiteral("txtvname"));
    LblName = new QLabel(this);
    LblName->setObjectName(QStringLiteral("LblName"));
    LblName->setMinimumWidth(220);
    lblVendorSno = new QLabel(QStringLiteral("Vendor S.no"), this);
    txtvsno = new QLineEdit(this);
    txtvsno->setObjectName(QStringLiteral("txtvsno"));
    txtsno->setMaximumWidth(160);
    txtvname->setMaximumWidth(160);
    txtvsno->setMaximumWidth(260);
    DTPicker1->setFixedSize(DTPicker1->size());
    head->addWidget(new QLabel(QStringLiteral("S.no"), this), 0, 0);
    head->addWidget(txtsno, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 2, Qt::AlignRight);
    head->addWidget(DTPicker1, 0, 3);
    head->setColumnStretch(4, 1);
    head->addWidget(lblVendor, 1, 0);
    head->addWidget(txtvname, 1, 1);
    head->addWidget(LblName, 1, 2, 1, 2);
    head->addWidget(lblVendorSno, 2, 0);
    head->addWidget(txtvsno, 2, 1);
    outer->addLayout(head);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* items = new QWidget(tabs);
    auto* itemsLayout = new QVBoxLayout(items);
    fg1 = new ui::Grid(items);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setMinimumSize(660, 260);
    itemsLayout->addWidget(fg1, 1);
    // Both editors are children of the grid's viewport, so they lie over the cells and use the
    // same coordinates. They are hidden except while a cell is edited, and gridfocus() goes by
    // that visibility to know which one is open.
    ticode = new QLineEdit(fg1->viewport());
    ticode->setObjectName(QStringLiteral("ticode"));
    ticode->hide();
    txtnum = new zvTextBox(fg1->viewport());
    txtnum->setObjectName(QStringLiteral("txtnum"));
    txtnum->setIsNumeric(true);
    // Quantities of a thousandth of a unit, as the consumables hold them.
    txtnum->setDecimalPlaces(3);
    txtnum->hide();
    auto* foot = new QGridLayout;
    txtrem = new QLineEdit(items);
    txtrem->setObjectName(QStringLiteral("txtrem"));
    lbltotal = new QLabel(items);
    lbltotal->setObjectName(QStringLiteral("lbltotal"));
    lbltotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbltotal->setMinimumWidth(120);
    lblqty = new QLabel(items);
    lblqty->setObjectName(QStringLiteral("lblqty"));
    lblqty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblqty->setMinimumWidth(80);
    foot->addWidget(new QLabel(QStringLiteral("Remarks"), items), 0, 0);
    foot->addWidget(txtrem, 0, 1);
    foot->addWidget(new QLabel(QStringLiteral("Grand Total"), items), 0, 2);
    foot->addWidget(lblqty, 0, 3);
    foot->addWidget(lbltotal, 0, 4);
    itemsLayout->addLayout(foot);
    tabs->addTab(items, QStringLiteral("Items"));
    outer->addWidget(tabs, 1);

    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* buttons = new QHBoxLayout(Frame1);
    cmdadd = button(Frame1, "cmdadd", "&Add", "Add a new record");
    cmddelete = button(Frame1, "cmddelete", "&Delete", "Delete the current record");
    cmdexit = button(Frame1, "cmdexit", "E&xit", "Closes this screen");
    cmdlist = button(Frame1, "cmdlist", "&List", "List all the records");
    cmdedit = button(Frame1, "cmdedit", "&Edit", "Edit the existing record");
    cmdnext = button(Frame1, "cmdnext", "&Next", "Get the Next Record");
    cmdback = button(Frame1, "cmdback", "&Back", "Get the previous record");
    for (QPushButton* b : {cmdadd, cmddelete, cmdexit, cmdlist, cmdedit, cmdnext, cmdback})
        buttons->addWidget(b);
    Frame2 = new QWidget(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* ok = new QHBoxLayout(Frame2);
    cmdok = button(Frame2, "cmdok", "&OK", "Save the changes");
    cmdcancel = button(Frame2, "cmdcancel", "&Cancel", "Cancel changes");
    ok->addWidget(cmdok);
    ok->addWidget(cmdcancel);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int shift) { keyDown(key, shift); });
    // Leaving the editor with the mouse stores the cell just as Enter does. gridfocus() hides the
    // editor, so the visibility test keeps the loss of focus that follows from storing it a second
    // time.
    keys->setValidator(ticode, [this](bool) {
        if (ticode->isVisible()) gridfocus();
        return true;
    });
    keys->setValidator(txtnum, [this](bool) {
        if (txtnum->isVisible()) gridfocus();
        return true;
    });
    keys->setValidator(txtvname, [this](bool) {
        validateVendor();
        return true;
    });
    ui::connectGuarded(cmdadd, &QPushButton::clicked, this, [this] { add(); });
    ui::connectGuarded(cmdedit, &QPushButton::clicked, this, [this] { edit(); });
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] { save(); });
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, [this] { cancel(); });
    ui::connectGuarded(cmddelete, &QPushButton::clicked, this, [this] { remove(); });
    ui::connectGuarded(cmdnext, &QPushButton::clicked, this, [this] { next(); });
    ui::connectGuarded(cmdback, &QPushButton::clicked, this, [this] { back(); });
    ui::connectGuarded(cmdlist, &QPushButton::clicked, this, [this] { list(); });
    ui::connectGuarded(cmdexit, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(fg1, &ui::Grid::keyAscii, this, [this](int key) { editgrid(key); });
    // Goes to openCell() and not to editgrid(), where Return on a number cell would accept the
    // number and move on instead of opening the cell.
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this](int, int) { openCell(ui::vbKey::Return); });

    LoadFg();
    enablestate(false);
    showPanels(false);
    if (!purchase())
        for (QWidget* w : {static_cast<QWidget*>(txtvname), static_cast<QWidget*>(txtvsno),
                           static_cast<QWidget*>(lblVendor), static_cast<QWidget*>(lblVendorSno),
                           static_cast<QWidget*>(LblName)})
            w->hide();
    dataset();
}

// Brings the grid back to the headings and one empty row, the state that both loading and entry
// build on.
void frmtransactionbill::LoadFg() {
    fg1->clearCells();
    fg1->setCols(6);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setRows(2);
    const char* headings[] = {"Item Code", "Name", "Rate", "Qty", "Disc%", "Amount"};
    const double widths[] = {1500, 3000, 1500, 1500, 1500, 1500};
    for (int c = 0; c < 6; ++c) {
        fg1->setTextMatrix(0, c, QLatin1String(headings[c]));
        fg1->setColWidth(c, widths[c]);
    }
    if (!purchase()) {
        // Width 0 hides these columns but keeps their positions, so the same constants serve both
        // kinds of bill. The cells still exist and can hold text, which save() does not pass on.
        for (int c : {kRate, kDisc, kAmount}) fg1->setColWidth(c, 0);
        lbltotal->hide();
    }
    lbltotal->setText(QStringLiteral(" "));
    lblqty->setText(QStringLiteral(" "));
    fg1->setCurrent(1, kCode);
}

// Locking the grid also stops cell entry, because editgrid() and openCell() test fg1->isEnabled()
// first.
void frmtransactionbill::enablestate(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(DTPicker1), static_cast<QWidget*>(txtvname),
                       static_cast<QWidget*>(txtvsno), static_cast<QWidget*>(fg1)})
        w->setEnabled(on);
    txtsno->setEnabled(false);
}

// Exactly one of the two button rows is shown, so a bill cannot be left for another or deleted by
// its button halfway through an edit.
void frmtransactionbill::showPanels(bool editing) {
    Frame1->setVisible(!editing);
    Frame2->setVisible(editing);
}

// Empties the header and the grid and sets today's date. The remarks are not included; add() and
// remove() clear txtrem themselves.
void frmtransactionbill::clear() {
    // Empty rather than one blank: a code typed into the box starts at its first letter.
    txtsno->clear();
    txtvname->clear();
    txtvsno->clear();
    LblName->setText(QString());
    DTPicker1->setValue(base::DateTime::today());
    LoadFg();
}

// An aggregate over no rows still returns one row, holding null. The empty text is therefore what
// tells that no bill of this kind exists, and the screen then stays as it is.
void frmtransactionbill::dataset() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select min(billno) from labbill where tc = ?"), {tc});
    const QString first = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    if (!first.isEmpty()) loadData(first);
}

// Asks the database and not the screen: the number can be blank or belong to a new bill, and a
// stored bill may have been deleted at another desk since it was loaded. Number and kind must both
// match.
bool frmtransactionbill::storedBillShown() const {
    const QString no = txtsno->text().trimmed();
    if (no.isEmpty()) return false;
    return !core::SharedConnection()
                .query(QStringLiteral("select billno from labbill where billno = ? and tc = ?"),
                       {no, tc})
                .eof();
}

// Puts one stored bill on the screen and locks it. The grid is reset before the lines go in, and
// grandtotal() follows them because it sums the cells.
void frmtransactionbill::loadData(const QString& billNo) {
    db::Connection& conn = core::SharedConnection();
    txtsno->setText(billNo);
    LoadFg();
    // The header stands on its own: a bill saved without lines shows it too.
    db::Recordset h = conn.query(
        QStringLiteral("select labbill.acode, labvendor.name, labbill.bdate, "
                       "labbill.vendorbillno, labbill.remks from labbill left outer join "
                       "labvendor on labvendor.code = labbill.acode where labbill.billno = ? and "
                       "labbill.tc = ?"),
        {billNo, tc});
    if (!h.eof()) {
        txtvname->setText(core::ToStr(h.value(0)));
        LblName->setText(core::ToStr(h.value(1)).trimmed());
        DTPicker1->setValue(core::ToDate(h.value(2)));
        txtvsno->setText(core::ToStr(h.value(3)));
        txtrem->setText(core::ToStr(h.value(4)));
    }
    // The outer join keeps a line whose item is no longer in labitemmast; its name is then empty.
    db::Recordset rs = conn.query(
        QStringLiteral("select labbilltr.icode, labitemmast.name, labbilltr.rate, labbilltr.qty, "
                       "labbilltr.discp, labbilltr.amt from labbilltr left outer join "
                       "labitemmast on labitemmast.code = labbilltr.icode where labbilltr.billno "
                       "= ? and labbilltr.tc = ?"),
        {billNo, tc});
    // Row 0 holds the headings. A line fills the empty last row and a new one is added: LoadFg()
    // leaves 2 rows, so three lines make 5, with the lines in rows 1 to 3 and row 4 free for
    // entry.
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        fg1->setTextMatrix(r, kCode, core::ToStr(rs.value(0)).trimmed());
        fg1->setTextMatrix(r, kName, core::ToStr(rs.value(1)).trimmed());
        fg1->setTextMatrix(r, kRate, plain(core::ToDbl(rs.value(2))));
        fg1->setTextMatrix(r, kQty, plain(core::ToDbl(rs.value(3))));
        fg1->setTextMatrix(r, kDisc, plain(core::ToDbl(rs.value(4))));
        // Goes through FormatAmount() and back, so the cell and the grand total use the amount as
        // it is shown.
        const double amount = core::ToDbl(base::Value(core::FormatAmount(rs.value(5))));
        fg1->setTextMatrix(r, kAmount, plain(amount));
        fg1->setRows(fg1->rows() + 1);
    }
    grandtotal();
    enablestate(false);
    // What an edit of it started now would replace.
    shownAs_ = StoredStockBill(billNo, tc, &conn);
}

// Skips rows without an item code, the same rule as in save(), so the totals cover the lines that
// would be stored. Amounts must be recomputed before this is called.
void frmtransactionbill::grandtotal() {
    double amount = 0, qty = 0;
    for (int r = 1; r < fg1->rows(); ++r) {
        if (fg1->textMatrix(r, kCode).trimmed().isEmpty()) continue;
        amount += cellNumber(fg1, r, kAmount);
        qty += cellNumber(fg1, r, kQty);
    }
    lbltotal->setText(core::FormatAmount(base::Value(amount)));
    lblqty->setText(plain(qty));
}

// Handles keys pressed on the grid itself, with no editor open. A locked grid and the heading row
// are ignored.
void frmtransactionbill::editgrid(int key) {
    if (!fg1->isEnabled() || fg1->row() < 1) return;
    const int col = fg1->col();
    // Enter on a number that stands (a purchase rate brought by the item) takes it
    // and moves on, so what is typed next goes to the next cell, not after it.
    if (key == ui::vbKey::Return && (col == kRate || col == kQty || col == kDisc)) {
        // Without an item there is no line to compute, so the cursor stays where it is.
        if (fg1->textMatrix(fg1->row(), kCode).trimmed().isEmpty()) return;
        recomputeAmount(fg1->row());
        moveFrom(fg1->row(), col);
        grandtotal();
        return;
    }
    openCell(key);
}

// Name and Amount get no editor: the one comes from the item, the other from recomputeAmount(). A
// number can be entered once the row has an item code.
void frmtransactionbill::openCell(int key) {
    if (!fg1->isEnabled() || fg1->row() < 1) return;
    const int col = fg1->col();
    if (col == kCode) {
        core::BeginGridCellEdit(fg1, ticode, key);
        return;
    }
    if ((col == kRate || col == kQty || col == kDisc) &&
        !fg1->textMatrix(fg1->row(), kCode).trimmed().isEmpty())
        core::BeginGridCellEdit(fg1, txtnum, key);
}

// Runs while the cell still holds the old code, which is why it can be read from the grid for
// comparison. Name and rate are written here; the final code is left in ticode for gridfocus() to
// store.
void frmtransactionbill::validateItemCode() {
    const int r = fg1->row();
    const QString before = fg1->textMatrix(r, kCode).trimmed();
    masters::PickRequest p;
    p.keyType = QStringLiteral("S");
    p.code = ticode->text();
    p.keyColumn = QStringLiteral("code");
    p.table = QStringLiteral("Labitemmast");
    p.listQuery = QStringLiteral("select * from labitemmast");
    p.orderColumn = QStringLiteral("name");
    p.orderableColumns = QStringLiteral("Code`Name");
    p.caption = QStringLiteral("Select Item...");
    p.callingForm = this;
    // An emptied code skips the lookup, so clearing a cell does not ask for an item.
    const QString code = ticode->text().trimmed().isEmpty() ? QString() : masters::LookupOrPick(p);
    ticode->setText(code);
    // The row stops being a line. A quantity may remain in its cell, since the totals and save()
    // pass over rows without a code.
    if (code.trimmed().isEmpty()) {
        fg1->setTextMatrix(r, kName, QString());
        fg1->setTextMatrix(r, kRate, QString());
        return;
    }
    db::Recordset item = core::SharedConnection().query(
        QStringLiteral("select name, prate from labitemmast where code = ?"), {code.trimmed()});
    if (item.eof()) return;
    fg1->setTextMatrix(r, kName, core::ToStr(item.value(0)).trimmed());
    // The rate is brought in just for a changed item, so one typed by hand survives a second pass
    // over the code. A row with A1 at 12 keeps 12 when a1 is entered again; entering B2 replaces
    // it with the prate of B2.
    if (purchase() && code.trimmed().compare(before, Qt::CaseInsensitive) != 0)
        fg1->setTextMatrix(r, kRate, plain(core::ToDbl(item.value(1))));
}

// The validator also fires when the box is locked or the bill has no vendor, hence the first test.
// A blank vendor is accepted and just clears the name.
void frmtransactionbill::validateVendor() {
    if (!purchase() || !txtvname->isEnabled()) return;
    if (txtvname->text().trimmed().isEmpty()) {
        LblName->setText(QString());
        return;
    }
    masters::PickRequest p;
    p.keyType = QStringLiteral("S");
    p.code = txtvname->text();
    p.keyColumn = QStringLiteral("code");
    p.table = QStringLiteral("Labvendor");
    p.listQuery = QStringLiteral("select * from labvendor");
    p.orderColumn = QStringLiteral("code");
    p.orderableColumns = QStringLiteral("Code`name");
    p.caption = QStringLiteral("Select Item...");
    p.callingForm = this;
    const QString code = masters::LookupOrPick(p);
    txtvname->setText(code);
    // The name, or nothing for a code no vendor has.
    db::Recordset v = core::SharedConnection().query(
        QStringLiteral("select name from labvendor where code = ?"), {code.trimmed()});
    LblName->setText(v.eof() ? QString() : core::ToStr(v.value(0)).trimmed());
}

// The discount is a percentage of rate times quantity: 50 * 4 with 10 % off gives 200 * 0.9 = 180.
// The result is not rounded here.
void frmtransactionbill::recomputeAmount(int row) {
    // Worked out again on every change, a quantity of 0 included.
    const double amount = cellNumber(fg1, row, kRate) * cellNumber(fg1, row, kQty) *
                          (1 - cellNumber(fg1, row, kDisc) / 100);
    fg1->setTextMatrix(row, kAmount, plain(amount));
}

// The one place where an editor's text becomes cell text, called by the validators, keyDown() and
// save(). With no editor open it returns without changing anything, so callers need not check
// first.
void frmtransactionbill::gridfocus() {
    const int r = fg1->row();
    if (ticode->isVisible()) {
        // Has to come before the cell is written, because it compares the new code with the one
        // still in the cell.
        validateItemCode();
        fg1->setTextMatrix(r, kCode, ticode->text().trimmed());
        ticode->hide();
        if (!fg1->textMatrix(r, kCode).isEmpty()) recomputeAmount(r);
        moveFrom(r, kCode);
    } else if (txtnum->isVisible()) {
        // The column is asked of the editor, which knows the cell it was opened on, and not taken
        // from the grid's current column.
        const int col = ui::Grid::editorColumn(txtnum);
        fg1->setTextMatrix(r, col, plain(core::ToDbl(base::Value(txtnum->text()))));
        txtnum->hide();
        recomputeAmount(r);
        moveFrom(r, col);
    } else {
        return;
    }
    grandtotal();
    core::TrySetFocus(fg1);
}

// Sets the entry order. A purchase goes Code, Rate, Qty, Disc% and on to the next row's code;
// other bills go from Code straight to Qty and then to the next row, past the hidden columns. An
// empty code moves nothing.
void frmtransactionbill::moveFrom(int row, int col) {
    if (col == kCode) {
        if (fg1->textMatrix(row, kCode).isEmpty()) return;
        // A code in the last row adds an empty one below, so there is a next row to go to when the
        // line is finished.
        if (row == fg1->rows() - 1) fg1->setRows(fg1->rows() + 1);
        fg1->setCurrent(row, purchase() ? kRate : kQty);
        return;
    }
    if (!purchase() || col >= kDisc) {
        // Without a row below, the cursor goes back to the code of the same row.
        fg1->setCurrent(row + 1 < fg1->rows() ? row + 1 : row, kCode);
        return;
    }
    fg1->setCurrent(row, col + 1);
}

void frmtransactionbill::add() {
    clear();
    // A new bill starts with no remarks of the bill shown before.
    txtrem->clear();
    // For display until the bill is stored: save() replaces it with the number that
    // SaveStockBill() returns.
    txtsno->setText(NextStockBillNo());
    isNew = true;
    showPanels(true);
    enablestate(true);
    LoadFg();
    core::TrySetFocus(DTPicker1);
}

// Works on the values already on the screen, without reading them again. shownAs_ still holds the
// state from the last load or save, so a bill changed in between is noticed when it is saved.
void frmtransactionbill::edit() {
    // Only a bill that is stored can be edited.
    if (!storedBillShown()) return;
    enablestate(true);
    showPanels(true);
    isNew = false;
    fg1->setCurrent(1, kCode);
}

// Returns true after the bill is stored. Wherever it returns false, isNew, shownAs_ and the edit
// panel are unchanged, so OK can be pressed again.
bool frmtransactionbill::save() {
    // Takes in a cell that is still open; without this the last thing typed would be missing from
    // the bill.
    gridfocus();
    StockBillHeader h;
    h.billno = txtsno->text().trimmed();
    h.tc = tc;
    h.acode = purchase() ? txtvname->text() : QString();
    h.vendorbillno = purchase() ? txtvsno->text() : QString();
    h.bdate = DTPicker1->value().datePart();
    h.remks = txtrem->text();
    // The stock readers add R and subtract I, so this one choice sets the direction of all the
    // bill's lines.
    const QString ri = purchase() ? QStringLiteral("R") : QStringLiteral("I");
    StockBillLines lines;
    for (int r = 1; r < fg1->rows(); ++r) {
        // A row without an item code is no line.
        if (fg1->textMatrix(r, kCode).trimmed().isEmpty()) continue;
        // A line that moves nothing would be stored as if something was received.
        if (cellNumber(fg1, r, kQty) <= 0) {
            // The heading is row 0, so r is the line as counted on the screen. The first such line
            // stops the save before anything is written.
            ui::msgBox(
                QStringLiteral("Line %1 (%2 %3) has no quantity. Enter its quantity "
                               "before saving.")
                    .arg(r)
                    .arg(fg1->textMatrix(r, kCode).trimmed(), fg1->textMatrix(r, kName).trimmed()),
                ui::OkOnly + ui::Exclamation);
            fg1->setCurrent(r, kQty);
            core::TrySetFocus(fg1);
            return false;
        }
        clsLabitem l;
        l.acode = h.acode;
        l.icode = fg1->textMatrix(r, kCode).trimmed();
        // On other bills rate, discount and amount keep the defaults of clsLabitem, whatever the
        // hidden cells contain.
        if (purchase()) {
            l.rate = cellNumber(fg1, r, kRate);
            l.discp = cellNumber(fg1, r, kDisc);
            l.amt = cellNumber(fg1, r, kAmount);
        }
        l.qty = cellNumber(fg1, r, kQty);
        l.RI = ri;
        lines.push_back(l);
    }
    // A new bill has no stored state to compare with; an edited one carries the state its screen
    // was based on.
    if (!isNew) h.shownAs = shownAs_;
    QString stored;
    try {
        stored = SaveStockBill(h, lines, isNew);
    } catch (const base::Error& e) {
        // Tested first, because this error's own description is the message to show. The uncertain
        // commit comes next, and what is left is reported as not saved.
        if (e.number() == core::kChangedSinceShown) {
            // Another desk's change stays; what was typed here stays on the screen.
            ui::msgBox(e.description(), ui::Exclamation);
            return false;
        }
        // The bill stays on the screen as typed, to be saved again.
        if (core::ShownAsLostCommitOutcome(e, QStringLiteral("frmtransactionbill save")))
            return false;
        ui::msgBox(QStringLiteral("The bill is not saved. ") +
                       core::LoggedFailureText(QStringLiteral("frmtransactionbill save"), e),
                   ui::OkOnly + ui::Critical);
        return false;
    }
    txtsno->setText(stored);
    isNew = false;
    // Read again after the save, because the next edit starts from here. With the old state, the
    // user's own save would look like a change by another desk.
    shownAs_ = StoredStockBill(stored, tc);
    ui::msgBox(QStringLiteral("Record has been saved "));
    showPanels(false);
    enablestate(false);
    return true;
}

// Drops the entry without asking. The editors are hidden first, so gridfocus() finds none open and
// writes nothing into the cleared grid. Afterwards the first bill of the kind is loaded, not the
// one shown before.
void frmtransactionbill::cancel() {
    ticode->hide();
    txtnum->hide();
    clear();
    isNew = false;
    showPanels(false);
    enablestate(false);
    dataset();
}

// Searches by comparison, so the given number need not exist any more; remove() relies on that.
// With 101, 104 and 107 stored, 104 leads to 107 or 101, even after 104 is deleted. Past either
// end the aggregate is null and the answer is empty.
QString frmtransactionbill::neighbour(const QString& billNo, bool next) const {
    db::Recordset rs = core::SharedConnection().query(
        next ? QStringLiteral("select min(billno) from labbill where billno > ? and tc = ?")
             : QStringLiteral("select max(billno) from labbill where billno < ? and tc = ?"),
        {billNo.trimmed(), tc});
    return rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
}

// At the last bill the message appears and the current one stays on the screen; back() does the
// same at the first.
void frmtransactionbill::next() {
    const QString no = neighbour(txtsno->text(), true);
    if (no.isEmpty()) {
        ui::msgBox(QStringLiteral("This is the last record"));
        return;
    }
    loadData(no);
}

void frmtransactionbill::back() {
    const QString no = neighbour(txtsno->text(), false);
    if (no.isEmpty()) {
        ui::msgBox(QStringLiteral("This is the first record "));
        return;
    }
    loadData(no);
}

void frmtransactionbill::list() {
    masters::PickRequest p;
    p.keyType = QStringLiteral("s");
    p.code = QStringLiteral("xxxxxx");
    p.keyColumn = QStringLiteral("billno");
    p.table = QStringLiteral("labbill");
    // The kind is written into the statement itself, since listQuery is passed as text without
    // bound values, and its quotes are escaped so that they cannot end the literal. Without the
    // condition the list would offer bills of other kinds, while loadData() searches under tc.
    p.listQuery = QStringLiteral("select *  from labbill where tc='") + core::EscapeQuotes(tc) +
                  QLatin1Char('\'');
    p.orderColumn = QStringLiteral("billno");
    p.orderableColumns = QStringLiteral("billno`bdate");
    p.caption = QStringLiteral("Search form");
    p.callingForm = this;
    const QString no = masters::LookupOrPick(p).trimmed();
    // Esc keeps the bill that is shown.
    if (!no.isEmpty()) loadData(no);
}

// Asks before deleting and leaves the bill on the screen until the delete has gone through; after
// a failure the display is unchanged.
void frmtransactionbill::remove() {
    if (!storedBillShown()) return;
    if (ui::msgBox(QStringLiteral("Are you sure you want to delete this record"),
                   ui::YesNo + ui::Question) != ui::Yes)
        return;
    const QString no = txtsno->text().trimmed();
    try {
        // The delete goes through the line saving: no lines for this bill, with true as the last
        // argument.
        SaveStockBillLines({}, no, tc, true);
    } catch (const base::Error& e) {
        if (core::ShownAsLostCommitOutcome(e, QStringLiteral("frmtransactionbill remove"))) return;
        ui::msgBox(QStringLiteral("The bill is not deleted. ") +
                       core::LoggedFailureText(QStringLiteral("frmtransactionbill remove"), e),
                   ui::OkOnly + ui::Critical);
        return;
    }
    ui::msgBox(QStringLiteral("Record deleted "));
    // The next bill, else the one before, else an empty screen: never the deleted one.
    QString shown = neighbour(no, true);
    if (shown.isEmpty()) shown = neighbour(no, false);
    if (!shown.isEmpty()) {
        loadData(shown);
        return;
    }
    // Reached when no bill of this kind is left on either side.
    clear();
    txtrem->clear();
    enablestate(false);
}

// An open editor gets Enter, Tab and Escape first; other keys, and keys in other controls, go on
// to EnterAsTab().
void frmtransactionbill::keyDown(int& key, int /*shift*/) {
    QWidget* focused = ui::FocusKeyLayer::of(this)->activeControl();
    QWidget* editor = nullptr;
    if (focused == ticode) editor = ticode;
    // The focus may sit on a child widget inside the number box, so comparing with txtnum alone
    // would miss it.
    if (focused && (focused == txtnum || txtnum->isAncestorOf(focused))) editor = txtnum;
    if (editor && (key == ui::vbKey::Return || key == ui::vbKey::Tab)) {
        // gridfocus() picks the next cell itself, so the key is used up here; passed on, Enter
        // would also act as a Tab.
        gridfocus();
        key = 0;
        return;
    }
    if (editor && key == ui::vbKey::Escape) {
        // Closes the editor without gridfocus(), so what was typed is not written to the cell.
        fg1->cancelEditor(editor);
        key = 0;
        return;
    }
    core::EnterAsTab(this, key);
}

}  // namespace stock
