// The label group master as the laboratory keeps its groups: opened from "Sample
// Groups", codes drawn in order, saves whole, browsing, the marks and the typed codes.
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <thread>

#include "SampleDeskFixture.h"
#include "app/labels/LabelGroups.h"
#include "app/labels/frmLabelGroups.h"

using labeltest::SampleDeskTest;
using testsupport::LabBackend;

// Runs each case against both backends with tests T1 to T3 in the library. A case opens the master
// through the main window's menu, works its buttons, grid and cell editor, then reads the tables
// back through lab to see what a save really wrote. The expected prompts have to be queued before
// the click or call that raises them, and the message lists are compared in order. Rows are filled
// in two ways: through the editor, which looks the code up, or by writing the cell directly, which
// does not.
class LabelGroupMaster : public SampleDeskTest {
protected:
    void SetUp() override {
        SampleDeskTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so
        // without this check the lines below would run with no database behind them.
        if (IsSkipped() || HasFatalFailure()) return;
        labels::EnsureLabelGroupKey();
        // The digit of the code is the last argument: '1' - '0' gives 1 for T1, and so on to 3 for
        // T3.
        for (const char* t : {"T1", "T2", "T3"}) test(t, "H1", t[1] - '0');
    }
    // The main window is built on the first call and kept for later ones. Every call runs the menu
    // entry again and takes the last master among the window's children, or null when the menu
    // opened none.
    labels::frmLabelGroups* openMaster() {
        if (!main_) {
            main_ = std::make_unique<shell::MDIForm1>();
            main_->show();
        }
        main_->runMenu("mnuSampleGrp");
        auto all = main_->findChildren<labels::frmLabelGroups*>();
        return all.isEmpty() ? nullptr : all.last();
    }
    // Takes the path of a user typing in column 0, so the test's name is filled in beside the code
    // and a fresh empty row follows. Setting the cell's text directly does neither.
    static void typeRow(labels::frmLabelGroups* g, int row, const QString& code) {
        g->fg1->setCurrent(row, 0);
        g->startCellEdit(0);
        g->txtedit->setText(code);
        g->takeEditorText();
    }
    // Starts at 1 because row 0 holds the headings. The empty row kept for the next entry is
    // included, which is why the expected lists end with "".
    static QStringList codes(labels::frmLabelGroups* g) {
        QStringList out;
        for (int r = 1; r < g->fg1->rows(); ++r) out << g->fg1->textMatrix(r, 0);
        return out;
    }
};

TEST_P(LabelGroupMaster, OpensBrowsingWithItsButtonsAndSavesANewGroupWhole) {
    auto* g = openMaster();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle(), "Label Group");
    const std::pair<QPushButton*, const char*> buttons[] = {
        {g->CMDADD, "&Add"},     {g->cmdedit, "&Edit"},    {g->cmdnext, "&Next"},
        {g->cmdPrev, "&Back"},   {g->Cmdlist, "&List"},    {g->cmdexit, "E&xit"},
        {g->cmdsave, "Save"},    {g->cmdcancel, "Cancel"}, {g->cmdsel, "Select"},
        {g->cmddelete, "Delete"}};
    for (const auto& [b, caption] : buttons) EXPECT_EQ(b->text(), caption);
    EXPECT_EQ(g->CMDADD->toolTip(), "Add a new record");
    EXPECT_EQ(g->cmdPrev->toolTip(), "Get the previous record");
    EXPECT_EQ(g->cmdexit->toolTip(), "Closes this screen");
    EXPECT_TRUE(g->CMDADD->isEnabled());
    EXPECT_FALSE(g->cmdsave->isEnabled());
    EXPECT_FALSE(g->cmdcancel->isEnabled());
    EXPECT_EQ(g->fg1->textMatrix(0, 2), "Delete");

    QTest::mouseClick(g->CMDADD, Qt::LeftButton);
    EXPECT_TRUE(g->cmdsave->isEnabled());
    // A name made only of blanks counts as missing.
    g->txtname->setText("   ");
    prompts.expectMessage("Please Enter the Group Name");
    QTest::mouseClick(g->cmdsave, Qt::LeftButton);
    g->txtname->setText("Blood Tube");
    typeRow(g, 1, "T1");
    EXPECT_EQ(g->fg1->textMatrix(1, 1), "Test T1");
    // The headings, the T1 row and the new empty row.
    EXPECT_EQ(g->fg1->rows(), 3);
    // Leaves a gap: row 1 has no code while row 2 gets T2. The save must refuse this and write
    // nothing, not even the group's own row.
    g->fg1->setTextMatrix(1, 0, "");
    typeRow(g, 2, "T2");
    prompts.expectMessage("Please Add the Test ");
    QTest::mouseClick(g->cmdsave, Qt::LeftButton);
    EXPECT_EQ(lab.rows("LabTestGroups"), 0);
    g->fg1->setTextMatrix(1, 0, "T1");
    prompts.expectMessage("Data Save Successfully");
    QTest::mouseClick(g->cmdsave, Qt::LeftButton);
    EXPECT_EQ(prompts.messages(), QStringList({"Please Enter the Group Name",
                                               "Please Add the Test ", "Data Save Successfully"}));
    EXPECT_EQ(g->txtcode->text(), "GPT0000001");
    EXPECT_EQ(lab.text("select Name from LabTestGroups"), "Blood Tube");
    // Only T1 and T2 are stored; rows without a code are not written.
    EXPECT_EQ(lab.rows("LabTestGroupTR"), 2);
    EXPECT_FALSE(g->cmdsave->isEnabled());

    // Editing replaces the tests; the name and the date stay.
    exec("update LabTestGroups set CreateDate = ?", {base::DateTime::fromParts(2024, 3, 5)});
    QTest::mouseClick(g->cmdedit, Qt::LeftButton);
    EXPECT_FALSE(g->txtname->isEnabled());
    g->fg1->setTextMatrix(1, 0, "T3");
    // Blanks count as no code. After the filled row 1 this does not stop the save as the gap did;
    // the row is just left out, so one test remains.
    g->fg1->setTextMatrix(2, 0, "  ");
    prompts.expectMessage("Data Save Successfully");
    QTest::mouseClick(g->cmdsave, Qt::LeftButton);
    EXPECT_EQ(lab.text("select tcode from LabTestGroupTR"), "T3");
    EXPECT_EQ(lab.rows("LabTestGroupTR"), 1);
    EXPECT_EQ(lab.text("select Name from LabTestGroups"), "Blood Tube");
    // The date was moved to 5 March 2024 before the edit, so a save that stamped the current day
    // would show up here.
    EXPECT_EQ(core::ToDate(lab.conn->query("select CreateDate from LabTestGroups").value(0)).date(),
              QDate(2024, 3, 5));
}

TEST_P(LabelGroupMaster, CodesRunOnAndNextAndBackWalkTheGroups) {
    EXPECT_EQ(labels::NextLabelGroupCode(), "GPT0000001");
    group("GPT0000009", "Nine", {"T1"});
    // The next code follows the highest one stored, and the number keeps its seven digits when it
    // carries from 9 to 10.
    EXPECT_EQ(labels::NextLabelGroupCode(), "GPT0000010");
    group("GPT0000010", "Ten", {"T2", "T3"});
    auto* g = openMaster();
    // The first Next in a freshly opened window lands on the first group.
    QTest::mouseClick(g->cmdnext, Qt::LeftButton);
    EXPECT_EQ(g->txtcode->text(), "GPT0000009");
    EXPECT_EQ(codes(g), QStringList({"T1", ""}));
    prompts.expectMessage("This is First record");
    // Back on the first group only gives the message and stays there, so the Next that follows
    // reaches Ten.
    QTest::mouseClick(g->cmdPrev, Qt::LeftButton);
    QTest::mouseClick(g->cmdnext, Qt::LeftButton);
    EXPECT_EQ(g->txtname->text(), "Ten");
    // Written straight into the grid to prove the reload: Next on the last group stays there but
    // reads it from the tables again, and this text is gone.
    g->fg1->setTextMatrix(1, 0, "changed");
    prompts.expectMessage("This is Last record");
    QTest::mouseClick(g->cmdnext, Qt::LeftButton);
    EXPECT_EQ(codes(g), QStringList({"T2", "T3", ""}));  // loaded again
    // Editing: moving asks to save first.
    QTest::mouseClick(g->cmdedit, Qt::LeftButton);
    prompts.expectMessage("Do u want to save the data", ui::No);
    // The argument false moves back. Answering No drops the edit but still makes the move, from
    // Ten to Nine.
    g->move(false);
    EXPECT_EQ(g->txtcode->text(), "GPT0000009");
    EXPECT_EQ(prompts.messages(), QStringList({"This is First record", "This is Last record",
                                               "Do u want to save the data"}));
}

TEST_P(LabelGroupMaster, MarkedRowsAndF6LeaveTheGridAsAsked) {
    group("GPT0000001", "One", {"T1", "T2", "T3"});
    auto* g = openMaster();
    QTest::mouseClick(g->cmdnext, Qt::LeftButton);
    QTest::mouseClick(g->cmdedit, Qt::LeftButton);
    // Column 2 is the Delete column. Marking rows 1 and 3 counts two; row 4 has no code, so it
    // takes no mark and is not counted.
    g->markClicked(1, 2);
    g->markClicked(3, 2);
    g->markClicked(4, 2);  // the empty row
    EXPECT_EQ(g->markedRows, 2);
    EXPECT_EQ(g->fg1->textMatrix(4, 2), "");
    prompts.expectMessage("Do you want to delete Selected rows?", ui::Yes);
    QTest::mouseClick(g->cmddelete, Qt::LeftButton);
    ASSERT_EQ(prompts.asked().size(), 1u);
    // The question must open with its second button as the default.
    EXPECT_TRUE(prompts.asked()[0].style & ui::DefaultButton2);
    EXPECT_EQ(codes(g), QStringList({"T2", ""}));
    // F6 on the only row of a two-row grid empties it.
    g->fg1->setRows(2);
    // The grid now has the headings and one row, the fewest it may keep, so F6 clears that row's
    // text instead of removing the row.
    g->fg1->setCurrent(1, 0);
    prompts.expectMessage("Do you want to delete this row?", ui::Yes);
    key(g->fg1, Qt::Key_F6);
    EXPECT_EQ(codes(g), QStringList({""}));
    EXPECT_EQ(g->fg1->rows(), 2);
    EXPECT_EQ(lab.rows("LabTestGroupTR"), 3);  // only a save changes the tables
}

TEST_P(LabelGroupMaster, ATypedLibraryCodeIsTakenEvenWhenAnotherGroupHoldsIt) {
    // T1 already belongs to a group, which must not stop it being typed into a new one. Only the
    // pick list leaves out grouped tests.
    group("GPT0000001", "One", {"T1"});
    auto* g = openMaster();
    QTest::mouseClick(g->CMDADD, Qt::LeftButton);
    g->fg1->setCurrent(1, 0);
    g->startCellEdit(0);
    g->txtedit->setText("T1");
    // Leaving the editor looks the code up: found in the library, it stays as typed.
    g->commitCellEdit();
    EXPECT_EQ(g->fg1->textMatrix(1, 0), "T1");
    EXPECT_EQ(g->fg1->textMatrix(1, 1), "Test T1");
}

TEST_P(LabelGroupMaster, AnUnknownCodeListsOnlyTheTestsInNoGroup) {
    group("GPT0000001", "One", {"T1"});
    auto* g = openMaster();
    QTest::mouseClick(g->CMDADD, Qt::LeftButton);
    g->fg1->setCurrent(1, 0);
    g->startCellEdit(0);
    g->txtedit->setText("ZZ");
    QStringList listed;
    QString caption;
    // Has to be set up before the commit below: the list opens and is answered inside that call,
    // and the checks after it read what this handler gathered.
    testsupport::whenShown("lISTfORM", [&](QWidget* w) {
        caption = w->windowTitle();
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            listed << grid->model()->index(r, 0).data().toString().trimmed();
        // Ctrl+End goes to the last row, T3, and Return picks it, so the cell ends with T3 in
        // place of ZZ.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    g->commitCellEdit();
    EXPECT_EQ(caption, "Search The Test ");
    EXPECT_EQ(listed, QStringList({"T2", "T3"}));
    EXPECT_EQ(g->fg1->textMatrix(1, 0), "T3");
    EXPECT_EQ(g->fg1->textMatrix(1, 1), "Test T3");
}

TEST_P(LabelGroupMaster, TwoWorkstationsSavingNewGroupsGetTwoCodes) {
    if (!lab.maria) GTEST_SKIP() << "the local file takes one writer at a time";
    // The other workstation has drawn GPT0000001 and holds its row, uncommitted.
    db::ConnectionPtr other = lab.maria->openAnother();
    other->beginTransaction();
    // Left uncommitted, this row makes another insert of the same code wait instead of failing at
    // once.
    other->execute("insert into LabTestGroups (Code, Name) values ('GPT0000001', 'Other')");
    other->execute("insert into LabTestGroupTR (tcode, gcode) values ('T3', 'GPT0000001')");
    db::ConnectionPtr mine = lab.maria->openAnother();
    QString saved;
    // The save blocks until the other connection commits. Run on this thread it would wait for
    // ever, since that commit comes further down.
    std::thread save([&] {
        saved =
            labels::SaveLabelGroup({}, "Mine", {{"T1", "Test T1"}, {"T2", "Test T2"}}, mine.get());
    });
    // Wait until this save waits on the other's code, then let the other commit.
    db::ConnectionPtr watch = lab.maria->openAnother();
    // Looks every 5 ms, so it gives up after some ten seconds. The insert showing up in the
    // server's process list means it is still running, that is, waiting.
    int waited = 0;
    for (; waited < 2000; ++waited) {
        const db::Recordset rs = watch->query(
            "select count(*) from information_schema.processlist where id <> connection_id() and "
            "info like 'insert into LabTestGroups (%'");
        if (core::ToDbl(rs.value(0)) > 0) break;
        QThread::msleep(5);
    }
    // Not an ASSERT: returning here would skip the commit and the join, and destroying a thread
    // that was not joined ends the whole program.
    EXPECT_LT(waited, 2000) << "the save never waited on the other's code";
    other->commit();
    save.join();
    // Once the other's GPT0000001 is committed, the waiting save must move on to the next code and
    // put its two tests under that, leaving the other's T3 alone.
    EXPECT_EQ(saved, "GPT0000002");
    EXPECT_EQ(lab.text("select count(*) from LabTestGroupTR where gcode = 'GPT0000002'"), "2");
    EXPECT_EQ(lab.text("select tcode from LabTestGroupTR where gcode = 'GPT0000001'"), "T3");
}

INSTANTIATE_TEST_SUITE_P(Backends, LabelGroupMaster,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
