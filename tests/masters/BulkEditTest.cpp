/*
 * Drives a bulk edit window with key strokes and mouse clicks over a small stock table, then reads
 * back both the grid and the table. The fixture creates the table and matching field definitions,
 * and open() hands them to the window, which lists the rows by name. An edit goes from a grid cell
 * into an editor, back to the cell on Enter, and into the table on OK. Checks and double-click
 * actions are found by name in the global hook registry. Messages the window will show are
 * announced to the scripted prompter before the action that raises them.
 */
#include <QLabel>
#include <QListWidget>

#include "MasterFixture.h"
#include "app/core/Logs.h"
#include "app/masters/MasterDefinition.h"
#include "app/masters/MasterDefinitions.h"
#include "app/masters/frmMultiupdate.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"

namespace {

using masters::frmMultiupdate;
using masters::HookArgs;
using masters::HookRegistry;

class BulkEditTest : public testsupport::MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        // The check on qty lets a test make the database itself refuse a row: 99 passes, 100 does
        // not. Two of the three names below go on with "B" after "Dr ", which the search test
        // needs in order to step from one match to the next.
        conn->execute(
            "create table stock (code char(10), name varchar(30), grp char(10), qty integer, "
            "seen datetime, isModified integer, check (qty < 100))");
        conn->execute("insert into stock values ('S1', 'Dr Alpha', 'G1', 1, null, 0)");
        conn->execute("insert into stock values ('S2', 'Dr Beta', 'G1', 2, null, 0)");
        conn->execute("insert into stock values ('S3', 'Dr Bravo', 'G2', 3, null, 0)");
        // The order of the add calls matters: code lands in grid column 0 and name in column 1,
        // and tests address both by number. The later columns are looked up by caption through
        // column().
        auto add = [this](const char* column, bool key, const char* check = "",
                          const char* dblclick = "", bool editable = true) {
            masters::FldProps f;
            f.FLDNAME = column;
            f.Key = key;
            f.cvalidate = check;
            f.dblclickfunction = dblclick;
            f.iseditable = editable;
            masters::AddFieldDef(fields, f);
        };
        add("code", true);
        add("name", false, "chkname");
        add("grp", false, "", "pickgrp", false);
        add("qty", false);
        add("seen", false);
    }

    // Fills a window the caller owns instead of returning one, because ASSERT_TRUE compiles only
    // in a function returning void. The definition is set before load(), and the wait for
    // activation comes last since the tests send keys to focused widgets.
    void open(frmMultiupdate& mu) {
        mu.tabname = "stock";
        mu.fldcoll = fields;
        mu.currorder = "name";
        mu.metag = "STOCK";
        ASSERT_TRUE(mu.load());
        mu.show();
        mu.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mu));
    }

    // Row 0 of the grid holds the field names as captions, so data rows count from 1. Gives -1 for
    // a name that is not there.
    static int column(ui::Grid* g, const char* name) {
        for (int c = 0; c < g->cols(); ++c)
            if (g->textMatrix(0, c) == name) return c;
        return -1;
    }

    masters::FieldDefs fields;
    testsupport::ScriptedPrompter prompts;
};

TEST_F(BulkEditTest, EditorsWriteTheirCellsAndAnOpenOneIsSavedWithOk) {
    QStringList checked;
    // The hook sees the text while it is still in the editor, before the cell changes. Each
    // checked text is recorded, so the test can also prove how often the check ran.
    HookRegistry::globalfn().add("chkname", [&](HookArgs& a) {
        auto* t = qobject_cast<QLineEdit*>(a.control.data());
        checked << t->text();
        return t->text() != "BAD";
    });
    frmMultiupdate mu;
    open(mu);
    ui::Grid* g = mu.grid();
    EXPECT_EQ(mu.findChild<QLabel*>("Label1")->text(), "Order By(name)");
    g->setFocus();
    g->setCurrent(1, 0);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(mu.openEditor(), nullptr) << "the code is never edited";

    const int qty = column(g, "qty");
    g->setCurrent(2, qty);
    // The digit does two jobs: it opens the editor and becomes its first content, so Enter alone
    // then commits "7".
    QTest::keyClick(g, '7');
    ASSERT_TRUE(mu.zvtxtedit()->isVisible()) << "a number column gets the number editor";
    QTest::keyClick(mu.zvtxtedit()->textBox(), Qt::Key_Return);
    EXPECT_EQ(g->textMatrix(2, qty), "7");
    EXPECT_EQ(mu.changedRows(), 1);

    const int seen = column(g, "seen");
    g->setCurrent(2, seen);
    QTest::keyClick(g, Qt::Key_Return);
    ASSERT_TRUE(mu.zvDate1()->isVisible()) << "a date column gets the date editor";
    mu.zvDate1()->setValue(base::DateTime::fromParts(2024, 3, 5));
    QTest::keyClick(mu.zvDate1()->box(1), Qt::Key_Return);

    g->setCurrent(1, 1);
    QTest::keyClick(g, Qt::Key_Return);
    ASSERT_TRUE(mu.text1()->isVisible());
    mu.text1()->setText("BAD");
    QTest::keyClick(mu.text1(), Qt::Key_Return);
    EXPECT_TRUE(mu.text1()->isVisible()) << "a refused text keeps its editor";
    mu.text1()->setText("Dr Gamma");
    // No Enter is sent for "Dr Gamma". OK itself has to run the check on the open editor and take
    // its text, which is why the list below holds one entry from the refused Enter and one from
    // OK.
    QTest::mouseClick(mu.findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    EXPECT_EQ(checked, QStringList({"BAD", "Dr Gamma"}));
    EXPECT_EQ(mu.result(), QDialog::Accepted);
    EXPECT_EQ(value("select name from stock where code = 'S1'"), "Dr Gamma")
        << "the value still open in its editor is saved";
    EXPECT_EQ(value("select qty from stock where code = 'S2'"), "7");
    EXPECT_EQ(conn->query("select seen from stock where code = 'S2'").value(0).asDate(),
              base::DateTime::fromParts(2024, 3, 5));
    EXPECT_EQ(value("select isModified from stock where code = 'S3'"), "0")
        << "rows left alone are not written";
}

// Row 1 gets 5, which the table accepts, and row 2 gets 999, which breaks the qty check. The first
// update must not survive the failure of the second, and both rows must still count as changed so
// that the user can correct them.
TEST_F(BulkEditTest, TheRowsOfOneOkAreWrittenTogetherOrNotAtAll) {
    frmMultiupdate mu;
    open(mu);
    ui::Grid* g = mu.grid();
    const int qty = column(g, "qty");
    g->setFocus();
    for (auto [row, typed] : {std::pair{1, '5'}, std::pair{2, '9'}}) {
        g->setCurrent(row, qty);
        QTest::keyClick(g, typed);
        // The key that opened the editor already supplied the first digit. Row 1 adds nothing and
        // stays 5; row 2 adds "99" to its 9 and becomes 999.
        QTest::keyClicks(mu.zvtxtedit()->textBox(), row == 2 ? "99" : "");
        QTest::keyClick(mu.zvtxtedit()->textBox(), Qt::Key_Return);
    }
    ASSERT_EQ(g->textMatrix(2, qty), "999");
    prompts.expectMessage(
        "Error has ocurred in execution query. The details are in the error log " +
        core::ErrorLogPath() + ".");
    mu.cmdok_Click();
    EXPECT_NE(mu.result(), QDialog::Accepted) << "the window stays with its changes";
    EXPECT_EQ(value("select qty from stock where name = 'Dr Alpha'"), "1")
        << "the row written before the failing one is taken back";
    EXPECT_EQ(mu.changedRows(), 2);
}

// seek(false) starts a search and seek(true) goes on below the current row. By name the rows are
// Dr Alpha, Dr Beta and Dr Bravo, so "dr b" stops at row 2, then at row 3, and then reports a miss
// without moving the cursor.
TEST_F(BulkEditTest, ColumnSearchComparesTheFirstCharactersAndFindSaysWhenNothingMatches) {
    frmMultiupdate mu;
    open(mu);
    ui::Grid* g = mu.grid();
    ASSERT_EQ(mu.list1()->count(), 5);
    mu.list1()->setCurrentRow(1);  // name
    // The blanks around the text and its lower case must not matter; the blank inside it still
    // counts.
    mu.text3()->setText(" dr b ");
    EXPECT_TRUE(mu.seek(false));
    EXPECT_EQ(g->row(), 2);
    EXPECT_TRUE(mu.seek(true));
    EXPECT_EQ(g->row(), 3);
    prompts.expectMessage("Sorry not found");
    EXPECT_FALSE(mu.seek(true));
    EXPECT_EQ(g->row(), 3);
    // The cell must begin with the whole search text, not the other way round: "Dr Alpha" is only
    // the start of this longer text, so it is no match.
    mu.text3()->setText("DR ALPHA AND MORE");
    prompts.expectMessage("Sorry not found");
    EXPECT_FALSE(mu.seek(false));

    // The cursor sits in the code column, yet find() reaches row 3 through the name "Dr Bravo", so
    // it does not depend on the current column.
    g->setCurrent(1, 0);
    prompts.expectMessage("Sorry not found");
    EXPECT_FALSE(mu.find("Zzz"));
    EXPECT_EQ(g->row(), 1) << "no match selects nothing";
    EXPECT_TRUE(mu.find("dr br"));
    EXPECT_EQ(g->row(), 3);
    EXPECT_FALSE(prompts.pending());
}

TEST_F(BulkEditTest, EnterOnALockedColumnRunsItsDoubleClickHook) {
    int calls = 0;
    frmMultiupdate mu;
    // The window is declared before the hook because the lambda compares a.form with its address.
    HookRegistry::globalfn().add("pickgrp", [&](HookArgs& a) {
        ++calls;
        EXPECT_EQ(a.form, &mu);
        EXPECT_EQ(a.control, mu.grid());
        return false;
    });
    open(mu);
    ui::Grid* g = mu.grid();
    const int grp = column(g, "grp");
    g->setFocus();
    g->setCurrent(1, grp);
    QTest::keyClick(g, 'x');
    EXPECT_EQ(calls, 0) << "only Enter or a double click runs it";
    EXPECT_EQ(mu.openEditor(), nullptr) << "a locked column opens no editor";
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(calls, 1);
    QApplication::processEvents();
    // The event loop has to run first so that the rows are laid out and cellGeometry gives a real
    // position. The press and the double click together must add a single call, taking the count
    // from 1 to 2.
    const QPoint at = g->cellGeometry(2, grp, g->viewport()).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(mu.changedRows(), 0);
    HookRegistry::globalfn().remove("pickgrp");
    QTest::keyClick(g, Qt::Key_Return);  // a missing hook does nothing
    EXPECT_EQ(calls, 2);
}

}  // namespace

namespace {

// Layout follows the window only above its design size. The gap between grid and button frame is
// measured before any resize, so the later comparison needs no fixed number for it.
TEST_F(BulkEditTest, AWindowAboveItsDesignSizeGivesTheGridTheRoom) {
    frmMultiupdate mu;
    open(mu);
    ui::Grid* g = mu.grid();
    QWidget* frame = mu.findChild<QWidget*>("Frame1");
    const int gap = frame->y() - g->geometry().bottom();
    const QSize design = mu.size();
    mu.resize(ui::twipsToPixels(12000), ui::twipsToPixels(8000));
    EXPECT_EQ(g->width(), ui::twipsToPixels(11175)) << "smaller than its design: nothing moves";
    mu.resize(design.width() + 300, design.height() + 200);
    QApplication::processEvents();
    // The expected width comes from the outer frame of the window, less the grid's left edge and a
    // margin of 400 twips on the right.
    EXPECT_EQ(g->width(), mu.frameGeometry().width() - g->x() - ui::twipsToPixels(400));
    EXPECT_EQ(frame->y() - g->geometry().bottom(), gap) << "the gap to the buttons stays";
    EXPECT_GT(frame->y(), ui::twipsToPixels(5880));
}

}  // namespace
