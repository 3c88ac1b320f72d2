/*
 * Lists the profiles and groups of testlib by serial number and moves the selected one a place up
 * or down. A move exchanges two serials in the database at once, then reloads the grid, so the
 * grid shows stored state and there is nothing to save on closing. The grid's text is also the
 * input of a move: codes come from column 1 and serials from column 0, which ties move to the
 * column order of the query in grid_load.
 */
#include "frmgrprfseq.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "LibraryChanges.h"
#include "LibraryScreens.h"
#include "TestLibServices.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/ScreenMemory.h"
#include "app/core/frmDetailError.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

// The QPointer turns null when the dialog is destroyed, so the next call builds a new one instead
// of returning a dangling reference.
frmgrprfseq& frmgrprfseq::shared() {
    static QPointer<frmgrprfseq> instance;
    if (!instance) instance = new frmgrprfseq;
    return *instance;
}

void mnupanelgrpseq_Click() {
    // The sequence is part of the catalogue every booking screen lists.
    if (!LibraryActionAllowed(kTestLibraryArea, kModify)) {
        ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Edit Test Head"));
        return;
    }
    // The window is reused, and showEvent reads the list afresh at each opening.
    frmgrprfseq::shared().exec();
}

frmgrprfseq::frmgrprfseq(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmgrprfseq"));
    setWindowTitle(QStringLiteral("Form2"));
    Label1 = new QLabel(QStringLiteral("Sequencing Utility for Profiles & Groups"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setBold(true);
    Label1->setFont(big);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setProperty("Tag", QStringLiteral("GRTESTLIB2"));
    Frame3 = new QGroupBox(QStringLiteral("Frame3"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Command5 = new QToolButton(Frame3);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setArrowType(Qt::UpArrow);
    Command5->setToolTip(QStringLiteral("Move up"));
    Command4 = new QToolButton(Frame3);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setArrowType(Qt::DownArrow);
    Command4->setToolTip(QStringLiteral("Move down"));
    auto* arrows = new QVBoxLayout(Frame3);
    arrows->addWidget(Command5);
    arrows->addWidget(Command4);
    arrows->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(fg1, 1);
    body->addWidget(Frame3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(body, 1);
    // A twip is 1/1440 inch, so this asks for roughly 5.2 by 4.5 inches.
    resize(ui::twipsToPixels(7500), ui::twipsToPixels(6500));
    connect(Command5, &QToolButton::clicked, this, &frmgrprfseq::moveUp);
    connect(Command4, &QToolButton::clicked, this, &frmgrprfseq::moveDown);
    // Every move is written as it is made: Esc closes the window, as its close box
    // does.
    ui::FocusKeyLayer::install(this)->setEscape([this] { reject(); });
}

void frmgrprfseq::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    grid_load();
}

// Row 0 takes its headings from the query's field names and the records start at row 1, which the
// limits in move rely on.
void frmgrprfseq::grid_load() {
    try {
        fg1->clearCells();
        fg1->setFixedCols(0);
        fg1->setFixedRows(1);
        db::Recordset rs = core::SharedConnection().query(QStringLiteral(
            "Select sno,code,Name from testlib where ispf='Y' or isgrp='Y'  order by sno"));
        fg1->setCols(3);
        // One heading row plus the records, but at least two rows: 5 records give 6 rows, and none
        // give 2, the second one blank.
        fg1->setRows(qMax(2, rs.recordCount() + 1));
        for (int c = 0; c < 3; ++c) fg1->setTextMatrix(0, c, rs.field(c).name);
        int r = 1;
        for (; !rs.eof(); rs.moveNext(), ++r) {
            // A missing serial is shown as a blank cell, so it can be told from a stored 0.
            fg1->setTextMatrix(
                r, 0, rs.value(0).isNull() ? QString() : PlainNumber(core::ToDbl(rs.value(0))));
            fg1->setTextMatrix(r, 1, core::ToStr(rs.value(1)));
            fg1->setTextMatrix(r, 2, core::ToStr(rs.value(2)));
        }
        fg1->setColWidth(0, 700);
        fg1->setColWidth(1, 1000);
        fg1->setColWidth(2, 3500);
        // Follows the default widths so that they do not overwrite the layout it loads.
        core::LoadGridLayout(this);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("In FillProfiles"), false, 1, &e);
        core::ShowErrorDetails(e.description(), QString(), this);
    }
}

void frmgrprfseq::moveUp() {
    move(-1);
}

void frmgrprfseq::moveDown() {
    move(1);
}

// Expects by to be -1 or 1. With 6 grid rows the entries are rows 1 to 5: row 1 cannot go up, and
// row 5 cannot go down since 5 + 1 reaches the row count.
void frmgrprfseq::move(int by) {
    const int r = fg1->row();
    if (by < 0 && r <= 1) {
        ui::msgBox(QStringLiteral("You Cant Move The Test Furthur up"), ui::Information);
        return;
    }
    if (by > 0 && r + 1 >= fg1->rows()) {
        ui::msgBox(QStringLiteral("You Cant Move The Test Furthur Down"), ui::Information);
        return;
    }
    // Each code is paired with the other row's serial: if row 3 holds A with 30 and row 4 holds B
    // with 40, moving row 3 down passes A with 40 and B with 30.
    const int n = r + by;
    try {
        // Both numbers change together, or neither does.
        ExchangeCompositeSerials(
            fg1->textMatrix(r, 1), RoundHalfEven(core::ToDbl(fg1->textMatrix(n, 0))),
            fg1->textMatrix(n, 1), RoundHalfEven(core::ToDbl(fg1->textMatrix(r, 0))));
    } catch (const base::Error& e) {
        core::LogError(by < 0 ? QStringLiteral("while pressing Up Btn")
                              : QStringLiteral("Pressing Down Button"),
                       false, 1, &e);
        core::ShowErrorDetails(e.description(), QString(), this);
        // Leaves without a reload, so the grid and the selection stay as before the failed move.
        return;
    }
    grid_load();
    // The reload has put the moved entry in row n. Selecting it there lets repeated clicks carry
    // the same entry further.
    fg1->setCurrent(n, 1);
    fg1->setFocus();
}

}  // namespace testlib
