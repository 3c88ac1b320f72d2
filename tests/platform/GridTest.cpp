// The grid wrapper as screens use it: cells by row and column with the fixed ones
// counted, hidden columns that keep their values, styles, spans, the overlaid editor
// and page scrolling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"

namespace {

// A shown window with a grid of the given size. The grid sits at (30, 40) rather than the corner,
// so cell positions in the window's coordinates differ from those in the grid's own. The
// constructor waits until the window is exposed, since the tests ask about visibility and
// geometry. The window owns the grid.
struct GridForm {
    QWidget w;
    ui::Grid* fg;
    GridForm(int rows, int cols) {
        w.resize(600, 400);
        fg = new ui::Grid(&w);
        fg->setObjectName("fg");
        fg->setGeometry(30, 40, 500, 300);
        fg->setRows(rows);
        fg->setCols(cols);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};

TEST(Grid, CountsFixedRowsAndShowsTheFirstAsAFrozenHeader) {
    GridForm f(3, 3);
    auto* fg = f.fg;
    EXPECT_EQ(fg->rows(), 3);
    EXPECT_EQ(fg->fixedRows(), 1);
    fg->setTextMatrix(0, 1, "Code");
    fg->setTextMatrix(0, 2, "Name");
    fg->setTextMatrix(1, 1, "T01");
    fg->setTextMatrix(2, 0, "2");
    EXPECT_EQ(fg->textMatrix(0, 1), "Code");
    // Texts set in fixed cells also reach Qt's header items: row 0 feeds the horizontal header and
    // column 0 the vertical one, under the same indices.
    EXPECT_EQ(fg->horizontalHeaderItem(2)->text(), "Name");
    EXPECT_EQ(fg->verticalHeaderItem(2)->text(), "2");
    EXPECT_TRUE(fg->horizontalHeader()->isVisible());
    EXPECT_EQ(fg->textMatrix(1, 1), "T01");
    EXPECT_EQ(fg->textMatrix(9, 9), "") << "cells outside the grid read empty";
    // Fixed cells are not selectable; data cells are.
    EXPECT_FALSE(fg->item(0, 1)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(fg->item(1, 1)->flags() & Qt::ItemIsSelectable);
    // Without fixed rows the header goes away and row 0 must show as an ordinary row.
    fg->setFixedRows(0);
    EXPECT_FALSE(fg->horizontalHeader()->isVisibleTo(&f.w));
    EXPECT_FALSE(fg->isRowHidden(0));
}

TEST(Grid, ZeroWidthColumnIsHiddenAndKeepsItsValue) {
    GridForm f(3, 4);
    f.fg->setColWidth(3, 0);
    f.fg->setTextMatrix(1, 3, "hidden code");
    EXPECT_TRUE(f.fg->isColumnHidden(3));
    EXPECT_EQ(f.fg->colWidth(3), 0);
    EXPECT_EQ(f.fg->textMatrix(1, 3), "hidden code");
    // Widths are given in twips and laid out in pixels: 1500 / 15 = 100. The conversion rounds to
    // the nearest pixel, so 42 twips, or 2.8 pixels, become 3.
    f.fg->setColWidth(2, 1500);
    EXPECT_EQ(f.fg->columnWidth(2), 100) << "15 twips to a pixel";
    EXPECT_EQ(f.fg->colWidth(2), 1500);
    // A width above zero brings the hidden column back.
    f.fg->setColWidth(3, 900);
    EXPECT_FALSE(f.fg->isColumnHidden(3));
    EXPECT_EQ(ui::twipsToPixels(42), 3);
}

TEST(Grid, AddItemSplitsAtTabsAndRemoveItemShiftsRows) {
    GridForm f(1, 3);
    f.fg->addItem("1\tT01\tHaemoglobin");
    f.fg->addItem("2\tT02\tESR");
    // Inserting at 1 puts this row right below the header and pushes T01 to row 2 and T02 to row
    // 3.
    f.fg->addItem("0\tT00\tFirst", 1);
    ASSERT_EQ(f.fg->rows(), 4);
    EXPECT_EQ(f.fg->textMatrix(1, 2), "First");
    EXPECT_EQ(f.fg->textMatrix(3, 1), "T02");
    // Row 3 shows 2 because the header text is the item's first field, not the row's number.
    EXPECT_EQ(f.fg->verticalHeaderItem(3)->text(), "2");
    // The number is attached to T01 while it is in row 2 and must move up with it to row 1 when
    // the row above goes.
    f.fg->setRowData(2, 77);
    f.fg->removeItem(1);
    EXPECT_EQ(f.fg->rows(), 3);
    EXPECT_EQ(f.fg->textMatrix(1, 1), "T01");
    EXPECT_EQ(f.fg->rowData(1), 77);
    EXPECT_EQ(f.fg->verticalHeaderItem(1)->text(), "1");
}

TEST(Grid, KeepsColoursFontsAlignmentAndSpansPerCell) {
    GridForm f(4, 4);
    f.fg->setCellBackColor(1, 1, QColor(240, 240, 240));
    f.fg->setCellForeColor(1, 2, Qt::red);
    f.fg->setCellFontBold(2, 1, true);
    f.fg->setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // Added after the column's alignment was set, this becomes row 4; the three tabs leave columns
    // 0 to 2 empty and put 9 in column 3.
    f.fg->addItem("\t\t\t9");
    EXPECT_EQ(f.fg->cellBackColor(1, 1), QColor(240, 240, 240));
    EXPECT_FALSE(f.fg->cellBackColor(2, 2).isValid());
    EXPECT_EQ(f.fg->cellForeColor(1, 2), QColor(Qt::red));
    EXPECT_TRUE(f.fg->cellFont(2, 1).bold());
    EXPECT_FALSE(f.fg->cellFont(1, 1).bold());
    EXPECT_EQ(f.fg->cellAlignment(4, 3), Qt::AlignRight | Qt::AlignVCenter) << "new rows too";
    f.fg->setTextMatrix(1, 1, "Comments");
    f.fg->mergeCells(1, 1, 1, 3);
    EXPECT_EQ(f.fg->columnSpan(1, 1), 3);
    const QRect merged = f.fg->cellGeometry(1, 1);
    // The merged cell is as wide as columns 1 to 3 together, give or take a pixel.
    EXPECT_NEAR(merged.width(), f.fg->columnWidth(1) + f.fg->columnWidth(2) + f.fg->columnWidth(3),
                1);
    // Clearing has to undo the span as well as the text, or the next contents of columns 2 and 3
    // would stay covered.
    f.fg->clearCells();
    EXPECT_EQ(f.fg->columnSpan(1, 1), 1);
    EXPECT_EQ(f.fg->textMatrix(1, 1), "");
}

TEST(Grid, EditorLiesOverTheCurrentCellAndWritesBackToItsColumn) {
    GridForm f(5, 4);
    auto* editor = new QLineEdit(&f.w);
    editor->setObjectName("txtEdit");
    editor->hide();
    f.fg->setCurrent(2, 3);
    // The two numbers are extra width and height in twips: 42 gives 3 pixels and 92 gives 6, which
    // the size checks below add to the cell. The editor is the grid's sibling, so it is placed in
    // the parent's coordinates.
    f.fg->placeEditor(editor, 42, 92);
    QApplication::processEvents();
    const QRect cell = f.fg->cellGeometry(2, 3);
    EXPECT_EQ(editor->pos(), cell.topLeft());
    EXPECT_EQ(editor->width(), cell.width() + 3);
    EXPECT_EQ(editor->height(), cell.height() + 6);
    EXPECT_GE(cell.x(), f.fg->x()) << "in the grid's parent's coordinates";
    EXPECT_TRUE(editor->isVisible());
    // The Tag property carries the column being edited, as text.
    EXPECT_EQ(editor->property("Tag").toString(), "3");
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_DOUBLE_EQ(f.fg->cellWidth(), ui::pixelsToTwips(cell.width()));
    QTest::keyClicks(editor, "12.5");
    // Committing stores the text in the cell, hides the editor and hands the keyboard back to the
    // grid.
    f.fg->commitEditor(editor, editor->text());
    EXPECT_EQ(f.fg->textMatrix(2, 3), "12.5");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.fg);
}

TEST(Grid, TypedCharactersAreOfferedToTheScreen) {
    GridForm f(3, 3);
    QSignalSpy typed(f.fg, &ui::Grid::keyAscii);
    f.fg->setFocus();
    QTest::keyClick(f.fg, Qt::Key_5);
    QTest::keyClick(f.fg, Qt::Key_Return);
    QTest::keyClick(f.fg, Qt::Key_Down);  // navigation stays the grid's
    // Return counts as a typed character, 13, while Down sends no signal. The count is asserted
    // first because the lines below index into the recorded signals.
    ASSERT_EQ(typed.count(), 2);
    EXPECT_EQ(typed[0][0].toInt(), '5');
    EXPECT_EQ(typed[1][0].toInt(), 13);
}

// One wheel turn: the grid's row count with the header included, the top row before, the rotation
// (positive is away from the user) and the top row expected after.
struct PageCase {
    int rows;
    int top;
    int rotation;
    int expectedTop;
};

class GridWheel : public ::testing::TestWithParam<PageCase> {};

TEST_P(GridWheel, ScrollsAPageOfRows) {
    const PageCase c = GetParam();
    GridForm f(c.rows, 3);
    auto* fg = f.fg;
    // With no frame and no horizontal scroll bar, the whole height goes to the header and the
    // rows, which makes the page size exact.
    fg->setFrameShape(QFrame::NoFrame);
    fg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fg->setRowHeight(0, 300);  // 20 px header
    for (int r = 1; r < fg->rows(); ++r) fg->setRowHeight(r, 300);
    // 240 px: a page of 12 by height, of which rows top .. top+10 are in view.
    fg->resize(300, 240);
    // Lets the table finish its pending layout, so that the scroll range matches the new sizes
    // before the top row is set.
    QApplication::processEvents();
    fg->setTopRow(c.top);
    QApplication::processEvents();
    ASSERT_EQ(fg->topRow(), c.top);
    fg->scrollByWheelPage(c.rotation);
    QApplication::processEvents();
    EXPECT_EQ(fg->topRow(), c.expectedTop);
}

// A page moves ten rows, so one row stays in view: from top row 3 the last one seen, 13, becomes
// the top. Going back from 3 would give -7 and stops at 1, the first row below the header. Ten
// rows of 20 pixels take 200 of the 240, so nothing moves.
INSTANTIATE_TEST_SUITE_P(Pages, GridWheel,
                         ::testing::Values(PageCase{100, 3, 120,
                                                    1},  // away: up a page, not above 1
                                           PageCase{100, 3, -120, 13},  // towards: down a page
                                           PageCase{100, 13, 120, 3},
                                           PageCase{10, 1, -120, 1}));  // all rows fit: no scroll

}  // namespace

namespace {

TEST(Grid, WheelScrollsAPageWhenAsked) {
    GridForm f(100, 3);
    auto* fg = f.fg;
    for (int r = 1; r < fg->rows(); ++r) fg->setRowHeight(r, 300);
    fg->setRowHeight(0, 300);
    QApplication::processEvents();
    fg->setTopRow(20);
    QApplication::processEvents();
    const int before = fg->topRow();
    fg->setWheelScrollsPage(true);
    const QPointF at(50, 50);
    // One wheel notch, 120 units away from the user, sent to the viewport as Qt would deliver it.
    // sendEvent handles it at once and does not take ownership, so the event can live on the
    // stack.
    QWheelEvent away(at, fg->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(fg->viewport(), &away);
    QApplication::processEvents();
    // The bound is loose because the rows in view depend here on the frame and scroll bars; more
    // than five rows is enough to tell a page from Qt's usual three-line step.
    EXPECT_LT(fg->topRow(), before - 5) << "a page up, not three rows";
    EXPECT_GE(fg->topRow(), 1);
}

}  // namespace
