// The tests of the second booking screen: the grid and its cell editors, a code
// typed into it, the test picker shared with the booking screen, the members
// panel, and the Add and Edit commands.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "BookingGrid.h"
#include "CompositeExpansion.h"
#include "PanelRate.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Lookups.h"
#include "app/core/Statements.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmnewAcceptTest.h"
#include "frmseltest.h"
#include "platform/base/NumberText.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace booking {

namespace {}  // namespace

// Turns a test code into the group the picker recorded for it; pickTests stores the answer in
// column 4. The scan starts at row 1, skips rows marked removed and compares trimmed upper-case
// text, so " ab1" matches "AB1". The first match wins, and a code that is not found gives an empty
// string.
QString frmnewAcceptTest::GET_GCODE(const QString& code, const TestPicker& picker) const {
    const QString wanted = code.trimmed().toUpper();
    for (int r = 1; r < picker.chosenRows(); ++r)
        if (!picker.chosenRemoved(r) && picker.chosenCode(r).trimmed().toUpper() == wanted)
            return picker.chosenGroup(r);
    return {};
}

// Opens the editor over the current cell: txt for the code in column 0, zvtxt for the rate in
// column 2. The cell is remembered in editRow_ and editCol_ because the grid's cursor may already
// have moved when the editor's text is taken back.
void frmnewAcceptTest::fg1edit(int keyCode) {
    if (fg1->row() < 1) return;
    const int col = fg1->col();
    if (col != 0 && col != 2) return;
    editRow_ = fg1->row();
    editCol_ = col;
    core::BeginGridCellEdit(fg1, col == 0 ? static_cast<QWidget*>(txt) : zvtxt, keyCode);
}

// Commits the open editor into its cell and moves the cursor on. It runs both when zvtxt is
// validated and when the grid's current cell changes, so it must return at once when no editor is
// open; the cursor moves made below come back here and end on that test.
void frmnewAcceptTest::gridfocus() {
    if (txt->isHidden() && zvtxt->isHidden()) return;
    // After a cell change fg1->row() is the new row, not the edited one, so the remembered cell
    // comes first and the cursor is only the fallback.
    const int row = editRow_ >= 1 && editRow_ < fg1->rows() ? editRow_ : fg1->row();
    const int col = editCol_ >= 0 ? editCol_ : fg1->col();
    fg1->setTextMatrix(row, col, !txt->isHidden() ? txt->text() : zvtxt->text());
    // Hidden before the cursor moves, so that the move finds no editor open.
    txt->hide();
    zvtxt->hide();
    editRow_ = editCol_ = -1;
    if (fg1->isEnabled()) fg1->setFocus();
    // Keeps a row below the edited one. With rows 0 to 4 and row 4 edited, the grid grows to six
    // rows, so moving to row 5 is valid.
    if (row == fg1->rows() - 1) fg1->setRows(fg1->rows() + 1);
    if (col == 2) {
        fg1->setCurrent(row + 1, 0);
    } else if (col == 0) {
        // On to the next code, also after a test without a rate: a code typed next
        // into the Rate cell would be lost there. A refused code leaves its row free.
        fg1->setCurrent(fg1->textMatrix(row, 0).trimmed().isEmpty() ? row : row + 1, 0);
    }
    updateamt();
}

// The code the panel in tpanel uses for this test, taken from PanelRate. A blank panel returns an
// empty string without a lookup.
QString frmnewAcceptTest::panelTestCode(const QString& code) const {
    if (tpanel->text().trimmed().isEmpty()) return {};
    return core::LookupWhere(QStringLiteral("tcode"), code, QStringLiteral("PanelRate"),
                             QStringLiteral("ptestcode"), QStringLiteral("panel"), tpanel->text());
}

// Writes columns 0 to 3 only; the callers set the group in column 4 and the panel's code in column
// 5. With a panel code the name carries it in brackets: name "Sugar" and code "P7" show as
// "Sugar(P7)".
void frmnewAcceptTest::fillRow(int row, const QString& code, const QString& name, double rate,
                               const QString& dept) {
    const QString ptest = panelTestCode(code).trimmed();
    fg1->setTextMatrix(row, 0, code);
    fg1->setTextMatrix(row, 1,
                       ptest.isEmpty()
                           ? name.trimmed()
                           : name.trimmed() + QLatin1Char('(') + ptest + QLatin1Char(')'));
    fg1->setTextMatrix(row, 2, base::numberText(LookupPanelRate(tpanel->text(), code, rate)));
    fg1->setTextMatrix(row, 3, dept);
}

// Handles a code typed into txt. The text is not copied into the cell here; new_system reads it
// from the hidden editor and decides whether it goes into the grid.
void frmnewAcceptTest::txt_Validate() {
    if (txt->isHidden()) return;
    txt->hide();
    // new_system works on the grid's current row, so the cursor must be back on the edited row
    // first. txt is hidden by now, which keeps gridfocus from acting on this move.
    if (editRow_ >= 1 && editRow_ < fg1->rows()) fg1->setCurrent(editRow_, 0);
    editRow_ = editCol_ = -1;
    // Taken before new_system, which may rebuild the grid through pickTests with fewer rows; hence
    // the range check before the row is read again.
    const int row = fg1->row();
    new_system();
    updateamt();
    // On to the next code, whatever the test's rate (see gridfocus).
    if (row < fg1->rows() && !fg1->textMatrix(row, 0).trimmed().isEmpty() &&
        !fg1->textMatrix(row, 3).trimmed().isEmpty())
        fg1->setCurrent(qMin(row + 1, fg1->rows() - 1), 0);
}

// Books the code in txt into the current row. Only a testlib entry with ismain 'Y' is accepted
// directly; a blank or unmatched code opens the picker instead.
void frmnewAcceptTest::new_system() {
    const QString typed = txt->text();
    db::Recordset rs = core::ConnOr(nullptr).query(
        QStringLiteral("select name, rate, dcode from testlib where code = ? and ismain = 'Y'"),
        {typed});
    if (typed.trimmed().isEmpty() || rs.eof()) {
        pickTests();
        return;
    }
    const int r = fg1->row();
    // A test is charged once: a code already booked in another row is refused.
    const int already = FindTestRow(*fg1, typed);
    // The same code typed again in its own row passes, which refreshes that row from testlib.
    if (already > 0 && already != r) {
        ui::msgBox(QStringLiteral("Test : ") + core::ToStr(rs.value(0)).trimmed() +
                   QStringLiteral(" already selected "));
        return;
    }
    fg1->setTextMatrix(r, 0, typed);
    const QString dept = core::ToStr(rs.value(2));
    if (dept.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("The Department for this Test has not been Assigned"));
        return;
    }
    fillRow(r, typed, core::ToStr(rs.value(0)), core::ToDbl(rs.value(1)), dept);
    if (!tpanel->text().trimmed().isEmpty()) {
        // The sixth column exists only once a code is typed with a panel set. pickTests cuts the
        // grid back to five columns, so it is added again on demand.
        if (fg1->cols() < 6) {
            fg1->setCols(6);
            fg1->setTextMatrix(0, 5, QStringLiteral("PanelTest"));
        }
        fg1->setTextMatrix(r, 5, panelTestCode(typed).trimmed());
    }
    fg1->setRows(fg1->rows() + 1);
}

// Preselects the booked tests in the picker, runs it, then rebuilds the whole grid from the chosen
// codes. Quitting the picker leaves the grid untouched; choosing nothing leaves one blank row.
// Rates are read afresh from testlib and passed through the panel lookup in fillRow.
void frmnewAcceptTest::pickTests() {
    frmseltest picker(this);
    picker.finalpos = 1;
    db::Connection& conn = core::ConnOr(nullptr);
    for (int r = 1; r < fg1->rows(); ++r) {
        const QString code = fg1->textMatrix(r, 0);
        if (code.trimmed().isEmpty()) continue;
        if (conn.query(QStringLiteral("select code from testlib where code = ?"), {code}).eof())
            continue;
        picker.preselectBooked(code, fg1->textMatrix(r, 4), core::TextToDbl(fg1->textMatrix(r, 2)));
    }
    picker.exec();
    if (picker.quit) return;
    const QStringList chosen = picker.chosenCodes();
    fg1->setFixedRows(1);
    fg1->setCols(5);
    fg1->setRows(2);
    // Row 1 survives the cut to two rows, so its old text has to be cleared by hand.
    for (int c = 0; c < 5; ++c) fg1->setTextMatrix(1, c, QString());
    if (!chosen.isEmpty()) {
        // One placeholder per code, so three codes give "?,?,?" with three bound values in the
        // same order.
        QStringList marks;
        db::Params values;
        for (const QString& c : chosen) {
            marks << QStringLiteral("?");
            values.push_back(c);
        }
        // The left joins keep a chosen test whose department or head has no matching record. Rows
        // follow the order of department, head and test, not the order of choosing.
        db::Recordset rs = conn.query(
            QStringLiteral("select testlib.code, testlib.name, testlib.rate, testlib.dcode from "
                           "(testlib left join dept on testlib.dcode = dept.code) left join "
                           "testlibhead on testlib.lcode = testlibhead.code where testlib.code "
                           "in (") +
                marks.join(QLatin1Char(',')) +
                QStringLiteral(") order by dept.sno, testlib.dcode, testlibhead.sno, "
                               "testlibhead.code, testlib.sno, testlib.code"),
            values);
        // Row 1 already exists, and each pass adds the row after the one it fills. Three tests
        // therefore end with five rows: the header, the tests and a blank one for the next code.
        for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
            const QString code = core::ToStr(rs.value(0));
            fillRow(i, code, core::ToStr(rs.value(1)), core::ToDbl(rs.value(2)),
                    core::ToStr(rs.value(3)));
            fg1->setTextMatrix(i, 4, GET_GCODE(code, picker));
            fg1->setRows(fg1->rows() + 1);
        }
    }
    updateamt();
}

// Empties the current row's cells after a confirmation but keeps the row, so the other rows keep
// their numbers. Loops over the grid skip rows with a blank code.
void frmnewAcceptTest::clearRow() {
    const int r = fg1->row();
    if (r < 1) return;
    const int answer = ui::msgBox(QStringLiteral("Are You Sure You want to delete This Entry"),
                                  ui::YesNo + ui::Question);
    fg1->setFocus();
    if (answer == ui::No) return;
    for (int c = 0; c < fg1->cols(); ++c) fg1->setTextMatrix(r, c, QString());
    updateamt();
}

// Shows or hides the members panel. The list is built only when the panel has just become visible,
// so it reflects the grid at that moment.
void frmnewAcceptTest::tests() {
    fgtest->setVisible(fgtest->isHidden());
    fgtest->move(ui::twipsToPixels(4600), ui::twipsToPixels(3600));
    fgtest->raise();
    if (fgtest->isHidden()) return;
    // The list and the counter are shared by the calls for all booked rows, while item and listed
    // start anew for each row.
    std::vector<clstestbook> members;
    int counter = 0;
    for (int r = 1; r < fg1->rows(); ++r) {
        if (fg1->textMatrix(r, 0).trimmed().isEmpty()) continue;
        BookedItem item;
        item.bookedCode = fg1->textMatrix(r, 0);
        item.rate = core::TextToDbl(fg1->textMatrix(r, 2));
        item.department = fg1->textMatrix(r, 3);
        std::vector<clstestbook> listed;
        expandProfileTests(item.bookedCode, members, item, counter, listed);
    }
    ShowMembers(*fgtest, members);
}

// Opens the shown booking for changes. Both refusals come before the screen's state is touched, so
// a refused edit leaves the view as it was.
void frmnewAcceptTest::editEntry() {
    if (!core::ToBool(setting(QStringLiteral("LBMDTEST"), QStringLiteral("N")))) {
        ui::msgBox(QStringLiteral("Tests Booked from QV cannot be modified"));
        return;
    }
    // This screen keeps neither discounts nor tax per test: a save would drop
    // them, so such a booking is changed on the booking screen.
    if (!core::ConnOr(nullptr)
             .query(QStringLiteral("select tcode from labtest where labno = ? and (consa <> 0 or "
                                   "consp <> 0 or taxamt <> 0 or taxperc <> 0)"),
                    {labNo_})
             .eof()) {
        ui::msgBox(QStringLiteral("The tests of lab no. ") + labNo_ +
                   QStringLiteral(" carry discounts or tax, which this screen does not keep. "
                                  "Please change it on the booking screen."));
        return;
    }
    MSHFlexGrid1->hide();
    enableEntry(false);
    newEntry_ = false;
    paidTyped_ = false;
    ShowPreviousBalance();
    if (!core::TrySetFocus(combcollcentre)) core::TrySetFocus(Text3);
}

// Starts an empty booking. The setting defaults to Y here, while the one in editEntry defaults to
// N: where neither is set, adding is allowed and editing refused.
void frmnewAcceptTest::addEntry() {
    if (!core::ToBool(setting(QStringLiteral("lbADDNEWtst"), QStringLiteral("Y")))) {
        ui::msgBox(
            QStringLiteral("No new Test can be added\n\rFor Adding New Test Please check "
                           "tuning\n\r \"Allow New Accept Test\" "));
        return;
    }
    MSHFlexGrid1->hide();
    enableEntry(true);
    for (QLabel* l : {amttot, TOTCONC, TOTTEST, Testamt, EXAMT, balamt})
        l->setText(QStringLiteral("0"));
    core::TrySetFocus(zvDate1);
    if (lsample->isVisible()) lsample->clear();
    newEntry_ = true;
    paidTyped_ = false;
    // A new booking belongs to no department until the save gives it one.
    departmentCode_.clear();
    for (QLineEdit* e : {Trefby1, lreff, Trefby2, LREFF1, LREFF2}) e->setEnabled(true);
}

void frmnewAcceptTest::wireGrid() {
    connect(fg1, &ui::Grid::keyAscii, this, [this](int ascii) { fg1edit(ascii); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { fg1edit(32); });
    // While loading_ is set, cursor moves commit nothing.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] {
        if (!loading_) gridfocus();
    });
    validate(txt, [this] { txt_Validate(); });
    validate(zvtxt->textBox(), [this] { gridfocus(); });
}

}  // namespace booking
