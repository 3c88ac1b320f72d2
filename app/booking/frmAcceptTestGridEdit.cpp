// Editing the cells of the test grid in place, and the grid's own keys, clicks
// and focus.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "BookingGrid.h"
#include "FocusEvents.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmAcceptTest.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace booking {

void frmAcceptTest::fg1edit(int keypressed) {
    const int col = fg1->col();
    QWidget* editor = nullptr;
    if (col == colTestId)
        editor = txt;
    else if (col == colRate || col == colDiscPct || col == colDiscAmt || col == colTaxPct ||
             col == colTaxAmt)
        editor = zvtxt;
    if (!editor || fg1->row() < 1) return;
    editRow_ = fg1->row();
    editCol_ = col;
    core::BeginGridCellEdit(fg1, editor, keypressed);
}

// A value typed into a cell is written, checked and followed by the row's other
// amounts; a refused value becomes 0 after its message. The text to write
// (the refused entry's "00.00" or the amount) is returned.
QString frmAcceptTest::recomputeEditedCell(int row, int col, bool& refused) {
    refused = false;
    const double rate = Cell(*fg1, row, colRate);
    auto refuse = [&](const QString& message) {
        if (!message.isEmpty()) ui::msgBox(message);
        fg1->setTextMatrix(row, col, QStringLiteral("00.00"));
        refused = true;
    };
    switch (col) {
        case colDiscPct:
            if (Cell(*fg1, row, colDiscPct) > 100)
                refuse(QStringLiteral("Percentage should less than 100"));
            SetAmount(*fg1, row, colDiscAmt, rate * Cell(*fg1, row, colDiscPct) / 100);
            SetAmount(*fg1, row, colTaxAmt, RowTax(*fg1, row));
            break;
        case colDiscAmt:
            if (rate <= 0) {
                refuse(QString());
                break;
            }
            if (Cell(*fg1, row, colDiscAmt) > rate)
                refuse(QStringLiteral("Consession Amount should less than Rate"));
            SetAmount(*fg1, row, colDiscPct, Cell(*fg1, row, colDiscAmt) * 100 / rate);
            SetAmount(*fg1, row, colTaxAmt, RowTax(*fg1, row));
            break;
        case colRate:
            if (Cell(*fg1, row, colDiscPct) >= 0) {
                SetAmount(*fg1, row, colDiscAmt, rate * Cell(*fg1, row, colDiscPct) / 100);
                SetAmount(*fg1, row, colTaxAmt, RowTax(*fg1, row));
            }
            if (rate > 0) {
                SetAmount(*fg1, row, colDiscPct, Cell(*fg1, row, colDiscAmt) * 100 / rate);
                SetAmount(*fg1, row, colTaxAmt, RowTax(*fg1, row));
            }
            break;
        case colTaxPct:
            if (rate < 0) {
                refuse(QString());
                break;
            }
            if (Cell(*fg1, row, colTaxPct) > 99)
                refuse(QStringLiteral("Tax(%)  should less than 100"));
            SetAmount(*fg1, row, colTaxAmt, RowTax(*fg1, row));
            break;
        case colTaxAmt: {
            if (rate <= 0) {
                refuse(QString());
                break;
            }
            if (Cell(*fg1, row, colTaxAmt) > rate)
                refuse(QStringLiteral("Tax Amount should less than Rate"));
            const double taxable = rate - Cell(*fg1, row, colDiscAmt);
            // Nothing left to tax: the tax percent stays as it was.
            if (taxable != 0)
                SetAmount(*fg1, row, colTaxPct, Cell(*fg1, row, colTaxAmt) * 100 / taxable);
            break;
        }
        default:
            break;
    }
    return fg1->textMatrix(row, col);
}

void frmAcceptTest::gridfocus() {
    if (txt->isHidden() && zvtxt->isHidden()) return;
    trace(QStringLiteral("gridfocus"), QStringLiteral("inside gridfocus"));
    const int row = editRow_ >= 1 && editRow_ < fg1->rows() ? editRow_ : fg1->row();
    const int col = editCol_ >= 0 ? editCol_ : fg1->col();
    bool refused = false;
    if (!txt->isHidden()) {
        fg1->setTextMatrix(row, colTestId, txt->text());
    } else {
        SetAmount(*fg1, row, col, core::ToDbl(base::Value(zvtxt->text())));
        recomputeEditedCell(row, col, refused);
    }
    // Hidden before the cursor moves, so that leaving the cell finds no editor.
    txt->hide();
    zvtxt->hide();
    editRow_ = editCol_ = -1;
    if (fg1->isEnabled()) fg1->setFocus();
    if (row >= fg1->rows() - 1) fg1->setRows(fg1->rows() + 1);
    if (col == colTestId) {
        // The next code typed goes into the next row, whatever this test's rate: a
        // test the laboratory gives no rate (one computed from others) must not take
        // the next code into its Rate cell, which holds digits only and drops the
        // rest. A rate is typed by moving onto the cell. A code that was refused
        // leaves its row free for the next one.
        const bool booked = !fg1->textMatrix(row, colTestId).trimmed().isEmpty();
        fg1->setCurrent(booked ? row + 1 : row, colTestId);
    } else if (col == colRate) {
        fg1->setCurrent(row, colDiscPct);
    } else if (col == colDiscPct && !refused) {
        fg1->setCurrent(row + 1, colTestId);
    } else {
        fg1->setCurrent(row, col);
    }
    updateamt(false);
    trace(QStringLiteral("gridfocus"), QStringLiteral("outside gridfocus"));
}

bool frmAcceptTest::chkPercinGrid() const {
    return booking::chkPercinGrid(*fg1);
}

// Every command first finishes what is being typed: the field with the focus is
// left (its check runs as when the user leaves it; a refusal keeps the focus
// there and stops the command), and an open cell editor is written into its cell.
bool frmAcceptTest::commitPendingEdit() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != focusSink_ && isAncestorOf(focus)) {
        for (QWidget* field : validatedFields_) {
            if (focus != field && !field->isAncestorOf(focus)) continue;
            focusSink_->setFocus(Qt::OtherFocusReason);
            focusEvents_->flush();
            if (QApplication::focusWidget() != focusSink_) return false;
            break;
        }
    }
    // A code typed while the window had lost the focus (a message box closed
    // with no window taking the focus back) never had its check: it has it now,
    // so that no code is written into the grid without its test.
    if (!txt->isHidden() && focus != txt) {
        const int row = editRow_ >= 1 && editRow_ < fg1->rows() ? editRow_ : fg1->row();
        if (txt->text().trimmed() != fg1->textMatrix(row, colTestId).trimmed()) txt_Validate();
    }
    gridfocus();
    return true;
}

void frmAcceptTest::fg1_KeyDown(int keyCode) {
    if (keyCode == 112) {  // F1
        if (cmdsave->isEnabled()) openfrmselect();
        return;
    }
    if (keyCode != 117) return;  // F6: empties the row
    const int col = fg1->col();
    const ui::Answer a = ui::msgBox(QStringLiteral("Are You Sure You want to delete This Entry"),
                                    ui::YesNo + ui::Question);
    fg1->setFocus();
    if (a == ui::No) return;
    for (int c = 0; c < fg1->cols(); ++c) fg1->setTextMatrix(fg1->row(), c, QString());
    fg1->setCol(col);
    updateamt(false);
}

void frmAcceptTest::fg1_GotFocus() {
    if (fasttestsearch_) {
        Label43->show();
        frmdet->show();
    }
    gridfocus();
}

void frmAcceptTest::fg1_LostFocus() {
    Label43->hide();
}

void frmAcceptTest::fg1_Click() {
    if (fasttestsearch_) frmdet->show();
}

void frmAcceptTest::txt_KeyDown(int keyCode) {
    if (keyCode != 112) return;  // F1: the test picker through the code box
    txt->setText(QStringLiteral("...."));
    ui::focusNextField(txt);
}

bool frmAcceptTest::txt_Validate() {
    if (txt->isHidden()) return true;
    try {
        new_system();
    } catch (const base::Error& e) {
        reportError(QStringLiteral("new_system"), e);
    }
    return true;
}

}  // namespace booking
