/*
 * Drives the search windows through their widgets, found by object name, and checks where the
 * search lands. The grid tests share a screen whose dialog is opened in the fixture and then
 * steered by find(), so each step of a test starts from the cell the step before it left. The list
 * tests work on a patient table through a recordset and check the row it stands on. Prompts that a
 * search raises are announced to a scripted prompter before the click that causes them.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ColumnSearch.h"
#include "PickListTesting.h"
#include "frmSearchonGrid.h"
#include "frmsrchstr.h"
#include "listsmall.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"

using namespace picktest;
using masters::frmSearchonGrid;

namespace {

// A screen with a grid: captions in row 0, data rows 1 to 5.
class GridSearchTest : public ::testing::Test {
protected:
    // The grid is filled and its third column narrowed to nothing before the dialog opens, because
    // the dialog's column list is expected to reflect both.
    void SetUp() override {
        grid = new ui::Grid(&screen);
        grid->setFixedCols(0);
        grid->setRows(6);
        grid->setCols(4);
        const QStringList captions = {"Code", "Name", "Hidden", " "};
        // "ab" is in rows 1 and 4 of Name in different case, while "5" and "0.5" tell a numeric
        // comparison from a textual one.
        const QStringList rows[] = {{"C1", "CAB", "x", "y"},
                                    {"C2", "5", "x", "y"},
                                    {"C3", "Blue", "x", "y"},
                                    {"C4", "cabin", "x", "y"},
                                    {"C5", "0.5", "x", "y"}};
        for (int c = 0; c < 4; ++c) grid->setTextMatrix(0, c, captions[c]);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) grid->setTextMatrix(r + 1, c, rows[r][c]);
        // A width of 0 hides the column although it has a caption. The last column is the opposite
        // case: shown, but with a blank caption.
        grid->setColWidth(2, 0);
        screen.show();
        search = masters::ShowGridSearch(grid, &screen, false);
    }
    void find(const QString& column, const QString& text, bool next = false) {
        search->findChild<QComboBox*>("cmbcolumns")->setCurrentText(column);
        search->findChild<QLineEdit*>("txtfind")->setText(text);
        search->findChild<QPushButton*>(next ? "cmdFindNext" : "cmdFind")->click();
    }

    QWidget screen;
    ui::Grid* grid = nullptr;
    // A QPointer turns null when the dialog is deleted, so a test may still ask about it after
    // closing.
    QPointer<frmSearchonGrid> search;
};

}  // namespace

TEST_F(GridSearchTest, OffersShownCaptionedColumnsOnly) {
    auto* combo = search->findChild<QComboBox*>("cmbcolumns");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Code");
    EXPECT_EQ(combo->itemText(1), "Name");
    // No column is chosen beforehand, which is why find() sets one before it clicks.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(search->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(GridSearchTest, FindAndFindNextGoRoundAndShadeOnlyTheLastCell) {
    find("Name", "ab");  // contained, any case
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(grid->cellBackColor(1, 1), QColor(200, 200, 200));
    // Find Next goes on below row 1, passes "5" and "Blue", and stops at "cabin" in row 4.
    find("Name", "ab", true);
    EXPECT_EQ(grid->row(), 4);
    EXPECT_NE(grid->cellBackColor(1, 1), QColor(200, 200, 200));  // no grey left behind
    EXPECT_EQ(grid->cellBackColor(4, 1), QColor(200, 200, 200));
    find("Name", "ab", true);  // from the last match on, round to the top
    EXPECT_EQ(grid->row(), 1);
    // "5.0" is not part of the text "5", so row 2 can match only by value. "0.5" in row 5 is a
    // different number.
    find("Name", "5.0");  // equal numbers
    EXPECT_EQ(grid->row(), 2);
    find("Name", "", true);  // an empty text matches the next row
    EXPECT_EQ(grid->row(), 3);
    // F3 in the text box acts as Find Next. The text is still empty, so it moves one row on, from
    // 3 to 4.
    QTest::keyClick(search->findChild<QLineEdit*>("txtfind"), Qt::Key_F3);
    EXPECT_EQ(grid->row(), 4);
}

TEST_F(GridSearchTest, NothingFoundIsSaidAndEscCloses) {
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage("Sorry! The Entered Value Does not exist. Please Change and Retry");
    find("Code", "0");  // "0" is a text to contain, not the number 0
    QTest::keyClick(search->findChild<QLineEdit*>("txtfind"), Qt::Key_Escape);
    // Closing may leave work in the event queue. The check after it accepts a deleted dialog as
    // well as a hidden one.
    QApplication::processEvents();
    EXPECT_TRUE(search.isNull() || !search->isVisible());
}

TEST_F(GridSearchTest, ClosesWithTheScreenThatOwnsTheGrid) {
    screen.close();
    QApplication::processEvents();
    EXPECT_TRUE(search.isNull() || !search->isVisible());
}

TEST(SearchTextPrompt, OkKeepsTheTextAndEscLeavesItEmpty) {
    QString typed, escaped;
    // The script is set up before ask() because it has to act on the dialog while ask() is still
    // waiting for its answer.
    whenShown("frmsrchstr", [](QWidget* w) {
        QTest::keyClicks(child<QLineEdit>(w, "Text1"), "blood");
        child<QPushButton>(w, "Command1")->click();
    });
    typed = masters::frmsrchstr::ask();
    whenShown("frmsrchstr", [](QWidget* w) {
        // The same text is typed before Esc, so the empty result shows that it was dropped and not
        // that nothing was entered.
        QTest::keyClicks(child<QLineEdit>(w, "Text1"), "blood");
        QTest::keyClick(child<QLineEdit>(w, "Text1"), Qt::Key_Escape);
    });
    escaped = masters::frmsrchstr::ask();
    EXPECT_EQ(typed, "blood");
    EXPECT_EQ(escaped, "");
}

class ListSmallTest : public LocalPatients {};

TEST_F(ListSmallTest, OrdersTypedSearchAndExactColumnSearch) {
    testsupport::ScriptedPrompter prompter;
    masters::listsmall w;
    // The recordset, its query, the names split by backticks and the current order are all handed
    // over before show(), which builds the window from them.
    w.RS1 = std::make_shared<db::Recordset>(
        conn->query("select code, name, rate from patient order by code"));
    w.sqlquery = "select code, name, rate from patient";
    w.ordstr = "Code`name`rate";
    w.corder = "Code";
    w.show();
    auto* grid = w.findChild<QWidget*>("DataGrid1");
    // Command0(2) stands for the second name in ordstr and Command0(3) for the third, rate.
    EXPECT_EQ(w.findChild<QPushButton*>("Command0(2)")->text(), "name");
    EXPECT_EQ(w.findChild<QPushButton*>("Command0(2)")->x(), ui::twipsToPixels(1435));

    w.findChild<QPushButton*>("Command0(2)")->click();
    EXPECT_EQ(w.corder, "name");
    // The typed letters add up in prkey and move the recordset: in name order "Blair Hunt" comes
    // before "Blake Rowe", so "bla" stops there.
    QTest::keyClicks(grid, "bla");
    EXPECT_EQ(w.prkey, "bla");
    EXPECT_EQ(w.RS1->value("name"), base::Value("Blair Hunt"));
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_Backspace);  // nothing left to remove
    EXPECT_EQ(w.prkey, "");

    // The column search compares exact leading characters.
    auto* list = w.findChild<QListWidget*>("List1");
    // Row 1 counts from 0 and is the name column.
    list->setCurrentRow(1);
    w.findChild<QLineEdit*>("Text1")->setText("Carl");
    w.findChild<QPushButton*>("seek")->click();
    EXPECT_EQ(w.RS1->value("code"), base::Value("P004"));
    prompter.expectMessage("Value not found");
    // The lower-case "c" finds nothing, and the recordset stays on P004, where the search before
    // it stopped.
    w.findChild<QLineEdit*>("Text1")->setText("carl");
    w.findChild<QPushButton*>("seek")->click();
    EXPECT_EQ(w.RS1->value("code"), base::Value("P004"));

    // On a numeric order typed letters do nothing and Enter does not close.
    w.findChild<QPushButton*>("Command0(3)")->click();
    QTest::keyClicks(grid, "7");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(w.prkey, "");
    EXPECT_TRUE(w.isVisible());
    // Back on the name order, the same Enter key that was ignored on rate closes the window.
    w.findChild<QPushButton*>("Command0(2)")->click();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ListSmallTest, FindInRecordsetStopsOnTheFirstRowBeginningWithTheText) {
    db::Recordset rs = conn->query("select code, name, rate from patient order by name");
    struct Case {
        const char* column;
        const char* text;
        bool found;
        const char* code;
    };
    // The cases cover a column name in another case, a numeric column compared by its leading
    // digits, a quote in the text and a column that does not exist. The last two give false and
    // raise no error.
    const std::array<Case, 5> cases = {{
        {"name", "bl", true, "P002"},
        {"NAME", "BLAK", true, "P001"},
        {"rate", "45", true, "P002"},
        {"name", "O'", false, "P001"},
        {"nosuch", "a", false, "P001"},
    }};
    for (const Case& c : cases) {
        // Each case starts on the same row, P001. A miss must leave the recordset there, so the
        // cases that find nothing expect P001 as well.
        rs.setAbsolutePosition(3);  // Blake Rowe
        EXPECT_EQ(masters::FindInRecordset(c.column, c.text, rs), c.found) << c.column << c.text;
        EXPECT_EQ(rs.value("code"), base::Value(c.code)) << c.column << c.text;
    }
}
