/*
 * Tests cell editing in the detail grid of a master screen, from the key or click that opens an
 * editor to the rows that OK stores. The fixture's open() builds a screen with a text or combo
 * column, a number column, a date column and a locked one. A cell's value passes its check hook,
 * is written to the cell, and then the leave hook runs and the cursor moves on; a refusal stops
 * that path with the editor still open. Hooks registered through hook() log their names in calls,
 * so tests can compare the order and the number of runs.
 */
#include <QComboBox>

#include "MasterFixture.h"
#include "app/masters/MasterDefinition.h"
#include "app/masters/MasterDefinitions.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"

namespace {

using masters::dbformgrid;
using masters::HookArgs;
using masters::HookRegistry;

// A PRO-like master whose detail grid has one column of each editor kind: the
// PRO record hook stores the first column's cells, so what OK saves shows what
// the grid held when it was pressed.
class DetailGridTest : public testsupport::MasterTest {
protected:
    // A and B are the codes the combo column offers, and P1 is the master record whose detail rows
    // the tests save and count.
    void SetUp() override {
        MasterTest::SetUp();
        conn->execute("insert into CONSMAST (code, Name) values ('A', 'Dr A')");
        conn->execute("insert into CONSMAST (code, Name) values ('B', 'Dr B')");
        conn->execute("insert into promast (CODE, NAME) values ('P1', 'Field staff')");
    }

    // firstType picks the editor of column 0: 0 gives text and 3 a combo filled by the query,
    // while types 1 and 2 below are number and date. The definition is complete before build() is
    // called. The screen deletes itself on close, so the pointer must not be used after that.
    // EXPECT_TRUE stands here because ASSERT_TRUE cannot be used in a function that returns a
    // value.
    dbformgrid* open(int firstType, const QString& firstCheck = {}) {
        auto* s = new dbformgrid;
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->tabname = "promast";
        s->deforder = "CODE";
        s->RSETTYPE = "U";
        s->Tag = "PRO";
        masters::AddListColumn(s->rsFields, "*");
        masters::FldProps code;
        code.FLDNAME = "CODE";
        code.Key = true;
        masters::AddFieldDef(s->fldcoll, code);
        masters::FldProps name;
        name.FLDNAME = "NAME";
        masters::AddFieldDef(s->fldcoll, name);
        s->hasGrid = true;
        masters::AddGridColumnDef(s->gridProps, "First", true, "leftfirst", 10, firstType,
                                  firstCheck, "select code from CONSMAST order by code");
        masters::AddGridColumnDef(s->gridProps, "Number", true, "", 10, 1, "chknum", "");
        masters::AddGridColumnDef(s->gridProps, "Seen", true, "leftdate", 12, 2, "", "");
        masters::AddGridColumnDef(s->gridProps, "Locked", false, "", 10, 0, "", "");
        EXPECT_TRUE(s->build());
        s->show();
        s->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        return s;
    }

    // Registers a hook that logs its name before it answers, so refused checks are counted too.
    // The answer is stored by copy, but whatever it captures by reference must still exist when
    // the hook runs.
    void hook(const char* name, std::function<bool()> answer) {
        HookRegistry::globalfn().add(name, [this, name, answer](HookArgs& a) {
            calls << QString::fromLatin1(name);
            EXPECT_TRUE(a.form) << "column hooks get the screen";
            return answer();
        });
    }

    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

    QStringList calls;
    testsupport::ScriptedPrompter prompts;
};

TEST_F(DetailGridTest, TextCellIsCheckedWrittenAndTheCursorMovesOn) {
    QString refuse = "BAD";
    // Declared before the hook that captures it by reference. The check reads s only when a cell
    // is left, and by then open() has set it.
    dbformgrid* s = nullptr;
    hook("chkfirst", [&] { return s->txtedit()->text() != refuse; });
    hook("leftfirst", [] { return true; });
    s = open(0, "chkfirst");
    click(s, "Edit");
    ui::Grid* g = s->detailGrid();
    // Row 0 holds the captions and row 1 is the empty entry row, so a fresh grid has two rows.
    g->setFocus();
    g->setCurrent(1, 0);
    QTest::keyClick(g, 'B');
    ASSERT_TRUE(s->txtedit()->isVisible()) << "a typed character opens the editor";
    EXPECT_EQ(s->txtedit()->text(), "B") << "with that character only";
    QTest::keyClicks(s->txtedit(), "AD");
    key(s->txtedit(), Qt::Key_Return);
    EXPECT_TRUE(s->txtedit()->isVisible()) << "a refused value keeps its editor";
    EXPECT_EQ(g->textMatrix(1, 0), "") << "and the cell its old text";
    EXPECT_EQ(calls, QStringList{"chkfirst"}) << "no leave hook while the value is refused";
    QApplication::processEvents();
    // Clicking elsewhere tries to commit the open editor as Enter does. The check refuses "BAD" a
    // second time, so the move is undone and the leave hook still has not run.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->cellGeometry(1, 2, g->viewport()).center());
    EXPECT_TRUE(s->txtedit()->isVisible()) << "clicking another cell does not take it either";
    EXPECT_EQ(g->col(), 0) << "the cursor stays on the refused cell";
    EXPECT_EQ(g->textMatrix(1, 0), "");
    EXPECT_EQ(calls, (QStringList{"chkfirst", "chkfirst"})) << "checked once for the click";
    s->txtedit()->setText("A");
    key(s->txtedit(), Qt::Key_Return);
    EXPECT_FALSE(s->txtedit()->isVisible());
    EXPECT_EQ(g->textMatrix(1, 0), "A");
    EXPECT_EQ(g->rows(), 2) << "a text cell adds no row";
    EXPECT_EQ(g->col(), 1) << "the cursor moves to the next column";
    // Three checks stand against one leave hook: Enter and the click were refused, and only the
    // accepted "A" reached leftfirst.
    EXPECT_EQ(calls, (QStringList{"chkfirst", "chkfirst", "chkfirst", "leftfirst"}));

    // A double click opens the editor on the cell's text; leaving the cell for
    // another one writes the editor's value into the cell it left.
    g->setCurrent(1, 0);
    QApplication::processEvents();  // the grid lays its rows out
    const QPoint at = g->cellGeometry(1, 0, g->viewport()).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(s->txtedit()->isVisible());
    EXPECT_EQ(s->txtedit()->text(), "A");
    // The cursor stands behind the existing text, so typing after a double click appends, whereas
    // a typed character replaces the cell's text.
    EXPECT_EQ(s->txtedit()->cursorPosition(), 1);
    s->txtedit()->setText("B");
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->cellGeometry(1, 2, g->viewport()).center());
    EXPECT_EQ(g->col(), 2);
    EXPECT_EQ(g->cellBackColor(1, 2), QColor(200, 0, 200)) << "the cell under the cursor";
    EXPECT_EQ(g->cellBackColor(1, 0), QColor(255, 255, 255));
    EXPECT_FALSE(s->txtedit()->isVisible());
    EXPECT_EQ(g->textMatrix(1, 0), "B");
    click(s, "OK");
    EXPECT_EQ(value("select cons from protr where code = 'P1'"), "B");
    s->close();
}

// Neither the check nor the leave hook named in the definition is registered here. Both gaps must
// be passed over, so that the value reaches the cell and is saved by OK.
TEST_F(DetailGridTest, ACellCheckThatIsMissingLetsTheValueStandAndLockedColumnsOpenNothing) {
    dbformgrid* s = open(0, "nosuchcheck");
    click(s, "Edit");
    ui::Grid* g = s->detailGrid();
    g->setFocus();
    // Column 3 is the locked one; it has a text type, so it is the editable flag alone that keeps
    // the editor shut.
    g->setCurrent(1, 3);
    QTest::keyClick(g, 'x');
    EXPECT_EQ(s->openCellEditor(), nullptr) << "a column that cannot be edited opens no editor";
    g->setCurrent(1, 0);
    QTest::keyClick(g, 'A');
    key(s->txtedit(), Qt::Key_Return);
    EXPECT_FALSE(s->txtedit()->isVisible())
        << "a check that no hook table has is the definition's mistake, not the user's";
    EXPECT_EQ(g->textMatrix(1, 0), "A");
    click(s, "OK");
    EXPECT_FALSE(s->inEntry());
    EXPECT_EQ(count("select count(*) from protr where code = 'P1' and cons = 'A'"), 1);
    s->close();
}

// An exception from a check counts as a refusal: its text is shown once, the cell stays empty and
// the editor keeps what was typed. Cancel has to get out without running the check again, or the
// user could never leave the entry.
TEST_F(DetailGridTest, ACellCheckThatFailsIsShownAndRefusesTheValueUntilCancel) {
    HookRegistry::globalfn().add("chkboom", [](HookArgs&) -> bool {
        throw base::Error(base::err::QueryFailed, "no such table: consmast");
    });
    dbformgrid* s = open(0, "chkboom");
    click(s, "Edit");
    ui::Grid* g = s->detailGrid();
    g->setFocus();
    g->setCurrent(1, 0);
    QTest::keyClick(g, 'x');
    prompts.expectMessage("1122 : no such table: consmast");
    key(s->txtedit(), Qt::Key_Return);
    EXPECT_TRUE(s->txtedit()->isVisible());
    EXPECT_EQ(g->textMatrix(1, 0), "");
    EXPECT_EQ(prompts.messages().size(), 1u);
    // The editor stays usable: what is typed next goes into it.
    QTest::keyClick(s->txtedit(), 'y');
    // The "y" follows the refused "x", so the message has neither cleared the editor nor taken the
    // keyboard from it. The message count stays at 1 because typing alone runs no check.
    EXPECT_EQ(s->txtedit()->text(), "xy");
    EXPECT_EQ(prompts.messages().size(), 1u) << "after y";
    click(s, "Cancel");
    EXPECT_EQ(prompts.messages().size(), 1u) << "after Cancel";
    EXPECT_FALSE(s->inEntry()) << "Cancel always leaves";
    EXPECT_EQ(s->openCellEditor(), nullptr);
    EXPECT_EQ(count("select count(*) from protr"), 0);
    s->close();
}

TEST_F(DetailGridTest, NumberCellAddsARowOnlyForAValueItsCheckPasses) {
    bool accept = false;
    // The answer reads accept by reference, so the same hook refuses the first Enter and passes
    // the second without being registered again.
    hook("chknum", [&] { return accept; });
    dbformgrid* s = open(0);
    click(s, "Edit");
    ui::Grid* g = s->detailGrid();
    g->setFocus();
    g->setCurrent(1, 1);
    QTest::keyClick(g, 'q');
    ASSERT_TRUE(s->gridzvtext()->isVisible());
    EXPECT_EQ(s->gridzvtext()->text(), "0") << "a character that is no digit starts at 0";
    s->gridzvtext()->setText("12");
    key(s->gridzvtext()->textBox(), Qt::Key_Return);
    EXPECT_TRUE(s->gridzvtext()->isVisible());
    EXPECT_EQ(g->rows(), 2) << "a refused number adds no row";
    accept = true;
    key(s->gridzvtext()->textBox(), Qt::Key_Return);
    EXPECT_FALSE(s->gridzvtext()->isVisible());
    EXPECT_EQ(g->textMatrix(1, 1), "12");
    // The accepted 12 takes the grid from two rows to three: captions, the row just filled and a
    // new empty one.
    EXPECT_EQ(g->rows(), 3);
    g->setCurrent(1, 1);
    // A digit replaces the old content: the cell holds 12, but the editor opens with 7, not 127.
    QTest::keyClick(g, '7');
    EXPECT_EQ(s->gridzvtext()->text(), "7");
    // The screen is still in entry, with the 7 uncommitted, so it is ended through the helper that
    // drops the entry.
    testsupport::closeDroppingEntry(s);
}

// The Seen column names a leave hook but no check, so calls may hold only leftdate. Cell text is
// read into a date when the editor opens and written back as day, short month name and year, such
// as 09/Jan/2025.
TEST_F(DetailGridTest, DateCellRunsItsLeaveHookWithoutACheckAndWritesTheSystemForm) {
    hook("leftdate", [] { return true; });
    dbformgrid* s = open(0);
    click(s, "Edit");
    ui::Grid* g = s->detailGrid();
    g->setTextMatrix(1, 2, "05/Mar/2024");
    g->setFocus();
    g->setCurrent(1, 2);
    key(g, Qt::Key_Return);
    ASSERT_TRUE(s->gridzvdate()->isVisible());
    EXPECT_EQ(s->gridzvdate()->value(), base::DateTime::fromParts(2024, 3, 5));
    s->gridzvdate()->setValue(base::DateTime::fromParts(2025, 1, 9));
    key(s->gridzvdate()->box(1), Qt::Key_Return);
    EXPECT_FALSE(s->gridzvdate()->isVisible());
    EXPECT_EQ(g->textMatrix(1, 2), "09/Jan/2025");
    EXPECT_EQ(calls, QStringList{"leftdate"});
    EXPECT_EQ(g->row(), 1);
    // The cursor goes on to the next column even though that one is locked.
    EXPECT_EQ(g->col(), 3);
    // Text that cannot be read as a date opens the editor on the zero date instead of failing.
    g->setTextMatrix(1, 2, "not a date");
    g->setCurrent(1, 2);
    key(g, Qt::Key_Return);
    EXPECT_EQ(s->gridzvdate()->value(), base::DateTime::zero());
    testsupport::closeDroppingEntry(s);
}

// The combo gets its entries from the column's query, here A and B. Index 1 is chosen without
// Enter, so OK has to take "B" from the open list.
TEST_F(DetailGridTest, ComboChoiceIsKeptWhenOkIsPressedWithTheListOpen) {
    dbformgrid* s = open(3);
    click(s, "Edit");
    ui::Grid* g = s->detailGrid();
    g->setFocus();
    g->setCurrent(1, 0);
    QTest::keyClick(g, 'z');
    QComboBox* c = s->gridcombo();
    ASSERT_TRUE(c->isVisible());
    ASSERT_EQ(c->count(), 2);
    EXPECT_EQ(c->currentText(), "A") << "a typed character opens the list on its first entry";
    c->setCurrentIndex(1);
    click(s, "OK");
    EXPECT_FALSE(s->inEntry());
    EXPECT_EQ(value("select cons from protr where code = 'P1'"), "B");

    // A cell whose text is not in the list keeps it when nothing is chosen.
    conn->execute("delete from CONSMAST");
    // With CONSMAST emptied, the list must be read again and come up with no entries. Enter then
    // finds index -1, and writing the empty choice would wipe out "OLD".
    click(s, "Edit");
    g->setTextMatrix(1, 0, "OLD");
    g->setFocus();
    g->setCurrent(1, 0);
    key(g, Qt::Key_Return);
    ASSERT_TRUE(c->isVisible());
    EXPECT_EQ(c->count(), 0);
    EXPECT_EQ(c->currentIndex(), -1);
    key(c, Qt::Key_Return);
    EXPECT_EQ(g->textMatrix(1, 0), "OLD");
    testsupport::closeDroppingEntry(s);
}

TEST_F(DetailGridTest, ProMasterConsultantsAreTypedCheckedAndSaved) {
    dbformgrid* s = masters::ShowProMaster();
    ASSERT_TRUE(s);
    // The skip leaves the test at once, so the screen is closed before it.
    if (const QString missing = missingFieldHook(s); !missing.isEmpty()) {
        s->close();
        GTEST_SKIP() << "field hook " << missing.toStdString() << " is not registered yet";
    }
    // The program's PRO hook works on the screen's own cell editor and grid.
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    click(s, "Edit");
    ui::Grid* g = s->detailGrid();
    g->setFocus();
    g->setCurrent(1, 0);
    QTest::keyClick(g, 'A');
    key(s->txtedit(), Qt::Key_Return);
    // Typing the code alone fills the name beside it, looked up from CONSMAST, and opens a second
    // entry row. In the fixture's own screen a text cell adds no row; here that comes from the
    // program's hook.
    EXPECT_EQ(g->textMatrix(1, 1), "Dr A");
    EXPECT_EQ(g->rows(), 3);
    EXPECT_EQ(g->col(), 1);
    g->setCurrent(2, 0);
    QTest::keyClick(g, 'B');
    click(s, "OK");
    EXPECT_EQ(count("select count(*) from protr where code = 'P1'"), 2)
        << "the code still open in its editor is saved with the first";
    // Shown again from the stored rows, the short code column shows its caption whole.
    const int need = g->fontMetrics().horizontalAdvance(g->textMatrix(0, 0));
    EXPECT_EQ(g->textMatrix(0, 0), "Consultant Code");
    // The column width is held in twips and the font measure in pixels, so one must be converted
    // before they are compared.
    EXPECT_GE(ui::twipsToPixels(g->colWidth(0)), need);
    s->close();
}

}  // namespace
