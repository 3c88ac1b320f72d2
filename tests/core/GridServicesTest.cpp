// Grid cell editing through an overlaid editor and the small grid and screen services.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/core/GridServices.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ProgramPrinter.h"

namespace {

// A shown window with a grid on it. The editors of the tests are made as children of the same
// window, beside the grid, so their geometry can be compared directly with the cell's.
struct GridScreen {
    QWidget w;
    ui::Grid* fg;
    GridScreen(int rows = 5, int cols = 5) {
        w.resize(700, 500);
        fg = new ui::Grid(&w);
        fg->setObjectName("fg");
        fg->setGeometry(20, 20, 600, 400);
        fg->setRows(rows);
        fg->setCols(cols);
        w.show();
        w.activateWindow();
        // Focus is only given inside an active window, so the focus checks need this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

TEST(BeginGridCellEdit, TypedDigitStartsANumericEditorWithTheCaretAfterIt) {
    GridScreen s;
    auto* editor = new zvTextBox(&s.w);
    editor->setObjectName("txtRate");
    editor->setIsNumeric(true);
    editor->hide();
    s.fg->setTextMatrix(2, 3, "120");
    s.fg->setCurrent(2, 3);
    core::BeginGridCellEdit(s.fg, editor, '5');
    // The typed digit replaces the 120 of the cell instead of being added to it.
    EXPECT_EQ(editor->text(), "5");
    EXPECT_EQ(editor->textBox()->cursorPosition(), 1);
    EXPECT_FALSE(editor->textBox()->hasSelectedText());
    EXPECT_TRUE(editor->isVisible());
    // The editor carries the column it was opened for in its Tag property, here column 3.
    EXPECT_EQ(editor->property("Tag").toString(), "3");
    EXPECT_EQ(QApplication::focusWidget(), editor->textBox());
    EXPECT_EQ(editor->geometry().topLeft(), s.fg->cellGeometry(2, 3).topLeft());
    QTest::keyClick(editor->textBox(), Qt::Key_0);
    EXPECT_EQ(editor->text(), "50") << "typing goes on after the first digit";
}

TEST(BeginGridCellEdit, TextEditorTrimsTheCellAndAppendsTheTypedKey) {
    GridScreen s;
    auto* editor = new QLineEdit(&s.w);
    editor->hide();
    s.fg->setTextMatrix(1, 2, " ab ");
    s.fg->setCurrent(1, 2);
    // A text editor keeps what the cell holds: " ab " is trimmed to "ab" and the x goes behind it,
    // where the numeric editor starts afresh.
    core::BeginGridCellEdit(s.fg, editor, 'x');
    EXPECT_EQ(editor->text(), "abx");
    EXPECT_EQ(editor->cursorPosition(), 3);
    editor->hide();
    // Key 13 opens the editor without adding a character, so the caret ends at 2, behind the
    // trimmed text.
    core::BeginGridCellEdit(s.fg, editor, 13);  // a double-click
    EXPECT_EQ(editor->text(), "ab");
    EXPECT_EQ(editor->cursorPosition(), 2);
    EXPECT_EQ(editor->width(), s.fg->cellGeometry(1, 2).width() + 3);
    s.fg->commitEditor(editor, "abc");
    EXPECT_EQ(s.fg->textMatrix(1, 2), "abc");
}

TEST(BeginGridCellEdit, EmptyDateCellStartsAtTheServersTime) {
    GridScreen s;
    auto* editor = new zvDate(&s.w);
    editor->hide();
    s.fg->setCurrent(3, 1);
    const auto server = base::DateTime::fromParts(2024, 7, 1, 9, 45);
    // The clock is passed in as a function, which lets the test fix the time an empty cell starts
    // with.
    core::BeginGridCellEdit(s.fg, editor, 13, [&] { return server; });
    EXPECT_EQ(editor->value(), server);
    EXPECT_EQ(editor->property("Tag").toString(), "1");
    editor->hide();
    s.fg->setTextMatrix(3, 1, "05/06/2024");
    // With a date in the cell the clock's value is not taken. The text is read day first, so
    // 05/06/2024 is the 5th of June.
    core::BeginGridCellEdit(s.fg, editor, 32, [&] { return server; });
    EXPECT_EQ(editor->value(), base::DateTime::fromParts(2024, 6, 5));
    auto* combo = new QComboBox(&s.w);
    combo->addItems({"Positive", "Negative"});
    combo->hide();
    // Taken before the edit starts, since placing the editor over the cell may change its size.
    const int comboHeight = combo->height();
    s.fg->setTextMatrix(2, 2, "Negative");
    s.fg->setCurrent(2, 2);
    core::BeginGridCellEdit(s.fg, combo, 13);
    EXPECT_EQ(combo->currentText(), "Negative");
    EXPECT_EQ(combo->height(), comboHeight) << "a combo box keeps its own height";
}

TEST(StripeGridRows, GreysEverySecondRowUpToRow400UnlessAllAreAsked) {
    // With 1001 rows the last is row 1000, so both the limit of 400 and the unlimited run can be
    // seen.
    GridScreen s(1001, 2);
    s.fg->setCurrent(5, 1);
    core::StripeGridRows(s.fg, false);
    const QColor grey(240, 240, 240);
    EXPECT_EQ(s.fg->cellBackColor(1, 1), grey);
    EXPECT_EQ(s.fg->cellBackColor(1, 0), grey);
    EXPECT_FALSE(s.fg->cellBackColor(2, 1).isValid());
    EXPECT_EQ(s.fg->cellBackColor(399, 1), grey);
    // Row 401 is odd and would be grey but for the limit; row 2 above is plain because it is even.
    EXPECT_FALSE(s.fg->cellBackColor(401, 1).isValid());
    // Striping must leave the current cell where the user had it and the redrawing switched on.
    EXPECT_EQ(s.fg->row(), 5);
    EXPECT_EQ(s.fg->col(), 1);
    EXPECT_TRUE(s.fg->redraw());
    core::StripeGridRows(s.fg, true);
    EXPECT_EQ(s.fg->cellBackColor(999, 1), grey);
    EXPECT_FALSE(s.fg->cellBackColor(1000, 1).isValid());
}

TEST(GridServices, RecordsetFieldIndexCountsFromOne) {
    std::vector<db::Field> fields(3);
    fields[0].name = "code";
    fields[1].name = "name";
    fields[2].name = "rate";
    fields[2].type = db::ado::Double;
    const db::Recordset rs(fields,
                           {base::Value("T01"), base::Value("Haemoglobin"), base::Value(120.0)});
    EXPECT_EQ(core::RecordsetFieldIndex(rs, "NAME"), 2);
    EXPECT_EQ(core::RecordsetFieldIndex(rs, "code"), 1);
    // 0 means that no field has the name. "tcode" only contains "code", and a partial match does
    // not count.
    EXPECT_EQ(core::RecordsetFieldIndex(rs, "tcode"), 0);
}

TEST(GridServices, TrySetFocusRefusesDisabledAndHiddenControls) {
    GridScreen s;
    auto* a = new QLineEdit(&s.w);
    auto* b = new QLineEdit(&s.w);
    // A child made after its parent is shown stays hidden until show() is called, so this one
    // needs no hide().
    auto* hidden = new QLineEdit(&s.w);
    a->show();
    b->show();
    a->setFocus();
    QApplication::processEvents();
    b->setEnabled(false);
    EXPECT_FALSE(core::TrySetFocus(b));
    EXPECT_FALSE(core::TrySetFocus(hidden));
    // Both refusals leave the focus where it was.
    EXPECT_EQ(QApplication::focusWidget(), a);
    b->setEnabled(true);
    EXPECT_TRUE(core::TrySetFocus(b));
    EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST(GridServices, ResizeControlsScalesOnlyScreensLargerThanTheDesign) {
    struct Case {
        int width, height;  // pixels
        QRect expected;
    };
    const QRect designed(100, 100, 200, 40);
    // At 15 twips a pixel, 995 pixels are 14925 twips, and 14925 / 11940 = 1.25, which turns 100,
    // 200 and 40 into 125, 250 and 50. The second screen is wider than the third but too low, so
    // width alone does not start the scaling.
    const std::array<Case, 3> cases{{{796, 400, designed},                    // 11940 x 6000 twips
                                     {1000, 467, designed},                   // 15000 x 7000 twips
                                     {995, 663, QRect(125, 125, 250, 50)}}};  // 14925 x 9945
    for (const auto& c : cases) {
        QWidget screen;
        screen.resize(c.width, c.height);
        auto* frame = new QFrame(&screen);
        frame->setGeometry(0, 0, 400, 200);
        // The box lies inside a frame, so the scaling must reach nested controls and not only the
        // screen's direct children.
        auto* box = new QLineEdit(frame);
        box->setGeometry(designed);
        core::ResizeControls(&screen);
        EXPECT_EQ(box->geometry(), c.expected) << c.width;
    }
}

TEST(GridServices, PrinterIsPickedByNameWithoutRegardToCase) {
    // The chosen printer is kept for the whole program, so the test starts from the default and
    // returns to it at the end.
    ui::ProgramPrinter::followDefault();
    EXPECT_FALSE(ui::ProgramPrinter::selectByName("Nowhere", {"HP LaserJet", "Label"}));
    EXPECT_TRUE(ui::ProgramPrinter::followsDefault());
    // The spaces around the name are ignored. Both spellings of the name match, and the later
    // entry of the list wins.
    EXPECT_TRUE(
        ui::ProgramPrinter::selectByName(" hp laserjet ", {"HP LaserJet", "Label", "hp laserjet"}));
    EXPECT_EQ(ui::ProgramPrinter::name(), "hp laserjet") << "the last that matches stays";
    // A name that is not found leaves the earlier choice in place.
    core::SelectPrinterByName("no such printer anywhere");
    EXPECT_EQ(ui::ProgramPrinter::name(), "hp laserjet");
    ui::ProgramPrinter::followDefault();
}

}  // namespace
