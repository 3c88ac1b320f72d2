/*
 * Checks that renaming a library code reaches the rows that refer to it, and that a rename which
 * fails or is refused leaves them as they were. The two helpers seed and count rows by walking the
 * column list that CodeColumns.h gives, so the checks follow that list instead of a copy of it.
 * Two tests drive the FRMCHANGECODE window by keys and clicks, with the answers to its questions
 * queued in the prompter beforehand; the others call RenameCode directly with a kind letter, T, H
 * or D. The last test repeats the failing rename on MariaDB and sets up the program state by
 * itself.
 */
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "LibraryFixture.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/testlib/CodeChange.h"
#include "app/testlib/CodeColumns.h"
#include "app/testlib/FRMCHANGECODE.h"

using namespace libtest;

namespace {

// One row naming the code in every column that holds a test code, plus the
// test itself with a sub test grouped under it.
void holdTestCodeEverywhere(db::Connection& c, const QString& code) {
    // The test is its own group: code and grp hold the same value, so a rename meets the code
    // twice in this one row.
    c.execute(
        QStringLiteral("insert into testlib (code, name, grp, ismain) values (?, 'Sugar', ?, 'Y')"),
        {code, code});
    // The sub test holds the code in grp alone and keeps its own code SUB1, by which the rename
    // test finds it again afterwards.
    c.execute(QStringLiteral(
                  "insert into testlib (code, name, grp, ismain) values ('SUB1', 'Part', ?, 'N')"),
              {code});
    // The columns beside the code that some tables want filled.
    const QHash<QString, QStringList> required = {
        {QStringLiteral("labitemtest"), {QStringLiteral("icode")}},
        {QStringLiteral("labbilltr"), {QStringLiteral("tc")}},
        {QStringLiteral("lab_samp_collect"), {QStringLiteral("labno")}},
        {QStringLiteral("lab_Sample_Coll_tstws"),
         {QStringLiteral("labno"), QStringLiteral("SampleCode")}},
    };
    for (const testlib::CodeColumn& col : testlib::TestCodeColumns()) {
        const QString table = QLatin1String(col.table);
        // The two rows above stand for testlib. A further row here would upset the count of two
        // rows with isUploaded 0 that the rename test expects.
        if (table == QLatin1String("testlib")) continue;
        const QStringList others = required.value(table);
        // Column and value lists grow in step. For a code column c of lab_Sample_Coll_tstws the
        // statement becomes: insert into lab_Sample_Coll_tstws (c, labno, SampleCode) values (?,
        // 'X', 'X').
        QString names = QLatin1String(col.column);
        QString values = QStringLiteral("?");
        for (const QString& o : others) {
            names += QStringLiteral(", ") + o;
            values += QStringLiteral(", 'X'");
        }
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // while the code is bound. A table listed with two code columns gets two rows, one for
        // each.
        c.execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names, values),
                  {code});
    }
}

// How many rows of the code columns still hold the code.
int rowsHolding(db::Connection& c, const QString& code) {
    // The sum runs over columns, not over distinct rows: a row that holds the code in two listed
    // columns counts twice. The tests therefore compare a count with an earlier one and do not
    // expect a fixed number.
    int n = 0;
    for (const testlib::CodeColumn& col : testlib::TestCodeColumns()) {
        db::Recordset rs = c.query(QStringLiteral("select count(*) from %1 where %2 = ?")
                                       .arg(QLatin1String(col.table), QLatin1String(col.column)),
                                   {code});
        n += int(rs.value(0).toDouble());
    }
    // The test's own code in testlib is counted by a separate query, on top of what the list
    // yields.
    db::Recordset rs =
        c.query(QStringLiteral("select count(*) from testlib where code = ?"), {code});
    return n + int(rs.value(0).toDouble());
}

}  // namespace

// Adds nothing to the library fixture, which supplies conn, lib and prompter; the name groups the
// tests. The MariaDB test needs another suite name because googletest does not let TEST and TEST_F
// share one.
class CodeChange : public LibraryTest {};

TEST_F(CodeChange, ATestCodeIsRenamedInEveryTableThatHoldsIt) {
    holdTestCodeEverywhere(*conn, QStringLiteral("GLU"));
    conn->execute(QStringLiteral("insert into labm (labno, testcodes) values ('L1', 'GLU')"));
    // Counted before the rename, so that the same number under the new code shows that no row was
    // lost, doubled or left behind.
    const int held = rowsHolding(*conn, QStringLiteral("GLU"));

    testlib::RenameCode(QStringLiteral("T"), QStringLiteral("GLU"), QStringLiteral("GLC"));

    EXPECT_EQ(rowsHolding(*conn, QStringLiteral("GLU")), 0);
    EXPECT_EQ(rowsHolding(*conn, QStringLiteral("GLC")), held);
    EXPECT_EQ(lib->text(QStringLiteral("select grp from testlib where code = 'SUB1'")),
              QStringLiteral("GLC"));
    // Both testlib rows count: the renamed test, and SUB1, of which only the group changed.
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib where isUploaded = 0")), 2);
    // The testcodes text of a booking in labm is not rewritten by a rename; it still reads GLU.
    EXPECT_EQ(lib->text(QStringLiteral("select testcodes from labm")), QStringLiteral("GLU"));
}

TEST_F(CodeChange, ARenameThatFailsHalfWayRenamesNothing) {
    holdTestCodeEverywhere(*conn, QStringLiteral("GLU"));
    // Taken while all the tables still exist; the drop below takes one of the counted rows with
    // it.
    const int held = rowsHolding(*conn, QStringLiteral("GLU"));
    // The last table of the list is gone: the statements before it must not stay.
    conn->execute(QStringLiteral("drop table Top20TestCode"));

    EXPECT_THROW(
        testlib::RenameCode(QStringLiteral("T"), QStringLiteral("GLU"), QStringLiteral("GLC")),
        base::Error);

    // rowsHolding queries every listed table, so the dropped one must exist again before counting.
    // It comes back empty, which is why held - 1 rows are expected under the old code and none
    // under the new one.
    conn->execute(QStringLiteral("create table Top20TestCode (TestCode varchar(8))"));
    EXPECT_EQ(rowsHolding(*conn, QStringLiteral("GLU")), held - 1);
    EXPECT_EQ(rowsHolding(*conn, QStringLiteral("GLC")), 0);
}

TEST_F(CodeChange, HeadAndConsultantCodesReachTheirApprovalsCutsAndEveryReferrer) {
    lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 1);
    lib->test(QStringLiteral("T1"), QStringLiteral("Sugar"), QStringLiteral("H1"),
              QStringLiteral("D1"), 1);
    conn->execute(QStringLiteral("insert into LabTestLibApprovals (testlibhead) values ('H1')"));
    conn->execute(QStringLiteral(
        "insert into Lab_Approval_Request (labno, testlibcode) values ('L1', 'H1')"));
    // Kind H renames a head: its own row in testlibhead, the lcode of the tests under it, and both
    // approval tables.
    testlib::RenameCode(QStringLiteral("H"), QStringLiteral("H1"), QStringLiteral("HB"));
    EXPECT_EQ(lib->text(QStringLiteral("select code from testlibhead")), QStringLiteral("HB"));
    EXPECT_EQ(lib->text(QStringLiteral("select lcode from testlib")), QStringLiteral("HB"));
    EXPECT_EQ(lib->text(QStringLiteral("select testlibhead from LabTestLibApprovals")),
              QStringLiteral("HB"));
    // Whatever its name suggests, testlibcode holds a head code in this row, and it follows the
    // head.
    EXPECT_EQ(lib->text(QStringLiteral("select testlibcode from Lab_Approval_Request")),
              QStringLiteral("HB"));

    conn->execute(QStringLiteral("insert into consmast (code, name) values ('C1', 'Dr Rao')"));
    // One booking holds the consultant in four columns at once, so each of them has to be renamed
    // by itself.
    conn->execute(
        QStringLiteral("insert into labm (labno, refcon, refcon1, refcon2, performby) values "
                       "('L1', 'C1', 'C1', 'C1', 'C1')"));
    // Together with the booking above, these rows put C1 into each column the loop below reads. A
    // column added to ConsultantCodeColumns needs a row here too, or its check finds no C9.
    for (const char* sql : {"insert into conscut (cons) values ('C1')",
                            "insert into testcut (ccode, tcode) values ('C1', 'T1')",
                            "insert into refbycut (ccode) values ('C1')",
                            "insert into perfbycut (ccode) values ('C1')",
                            "insert into protr (code, cons) values ('P1', 'C1')"})
        conn->execute(QLatin1String(sql));
    // Kind D renames a consultant.
    testlib::RenameCode(QStringLiteral("D"), QStringLiteral("C1"), QStringLiteral("C9"));
    for (const testlib::CodeColumn& col : testlib::ConsultantCodeColumns())
        EXPECT_EQ(lib->text(QStringLiteral("select %1 from %2")
                                .arg(QLatin1String(col.column), QLatin1String(col.table))),
                  QStringLiteral("C9"))
            << col.table << "." << col.column;
    // The consultant's own row in consmast is checked apart from the columns that refer to it.
    EXPECT_EQ(lib->text(QStringLiteral("select code from consmast")), QStringLiteral("C9"));
    EXPECT_EQ(lib->number(QStringLiteral("select isuploaded from labm")), 0);
}

TEST_F(CodeChange, ATakenOrBlankNewCodeIsRefused) {
    lib->test(QStringLiteral("T1"), QStringLiteral("Sugar"), QStringLiteral("H1"),
              QStringLiteral("D1"), 1);
    lib->test(QStringLiteral("T2"), QStringLiteral("Urea"), QStringLiteral("H1"),
              QStringLiteral("D1"), 2);
    // The old code given again as the new one is refused as well, not passed over as a rename with
    // nothing to do.
    EXPECT_THROW(
        testlib::RenameCode(QStringLiteral("T"), QStringLiteral("T1"), QStringLiteral("T1")),
        base::Error);
    EXPECT_THROW(
        testlib::RenameCode(QStringLiteral("T"), QStringLiteral("T1"), QStringLiteral("T2")),
        base::Error);
    // A single blank counts as no code.
    EXPECT_THROW(
        testlib::RenameCode(QStringLiteral("T"), QStringLiteral("T1"), QStringLiteral(" ")),
        base::Error);
    // After the three refusals both tests still stand under their own codes; the fixture's
    // column() joins the values with blanks.
    EXPECT_EQ(lib->column(QStringLiteral("select code from testlib order by code")),
              QStringLiteral("T1 T2"));
}

TEST_F(CodeChange, TheScreenRenamesATestAsTheManagerTypesIt) {
    lib->test(QStringLiteral("GLU"), QStringLiteral("Glucose"), QStringLiteral("H1"),
              QStringLiteral("D1"), 1);
    lib->test(QStringLiteral("UREA"), QStringLiteral("Urea"), QStringLiteral("H1"),
              QStringLiteral("D1"), 2);
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("GLU"));
    // The kind letter is set before the window is shown, and the title checked below depends on
    // it.
    testlib::FRMCHANGECODE s;
    s.code = QStringLiteral("T");
    s.show();
    s.activateWindow();
    // Keys and focus reach a field only in the active window, so typing has to wait for the
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("CHANGE TEST CODE"));
    EXPECT_EQ(s.Text1->maxLength(), 8);

    // Leaving the empty box opens the list; Esc there leaves the box empty.
    whenShown(QStringLiteral("lISTfORM"), [](QWidget* w) {
        // The list is modal: the click below does not return until it is answered. The action that
        // presses Esc must therefore be waiting before the click.
        QTest::keyClick(w->findChild<QWidget*>(QStringLiteral("DataGrid1")), Qt::Key_Escape);
    });
    prompter.expectMessage(QStringLiteral("First select A Code"));
    QTest::mouseClick(s.Command1, Qt::LeftButton);
    // The list took the activation while it was open, so the window has to win it back before more
    // keys are sent.
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));

    s.Text1->setFocus();
    QTest::keyClicks(s.Text1, "GLU");
    QTest::keyClick(s.Text1, Qt::Key_Return);
    // Return in the first box looks up the code typed and shows the test's name.
    EXPECT_EQ(s.Label3->text(), QStringLiteral("Glucose"));
    QTest::keyClicks(s.Text2, "UREA");
    prompter.expectMessage(QStringLiteral("Code already exists in the Master"));
    QTest::keyClick(s.Text2, Qt::Key_Return);
    // UREA belongs to another test; after the message the focus stays in the box so that the code
    // can be corrected.
    EXPECT_TRUE(s.Text2->hasFocus());

    // setText replaces the refused UREA, where further key clicks would have added to it.
    s.Text2->setText(QStringLiteral("GLC"));
    prompter
        .expectMessage(QStringLiteral("Are You Sure You Want To Change The Code of GLU To GLC"),
                       ui::Yes)
        .expectMessage(QStringLiteral("Done"));
    QTest::keyClick(s.Text2, Qt::Key_Return);
    QTest::mouseClick(s.Command1, Qt::LeftButton);
    // The booking made above follows the rename: its labtest row now holds GLC.
    EXPECT_EQ(lib->text(QStringLiteral("select tcode from labtest")), QStringLiteral("GLC"));
    // After a rename the screen is emptied, ready for the next code.
    EXPECT_EQ(s.Text1->text(), QString());
    EXPECT_EQ(s.Label3->text(), QString());
}

TEST_F(CodeChange, AMovedTestTakesTheDepartmentOfItsNewHead) {
    lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 1);
    lib->head(QStringLiteral("H2"), QStringLiteral("Serology"), QStringLiteral("D2"), 2);
    lib->test(QStringLiteral("GLU"), QStringLiteral("Glucose"), QStringLiteral("H1"),
              QStringLiteral("D1"), 1);
    testlib::FRMCHANGECODE s;
    // Kind L renames nothing. The first box takes a test and the second the head it moves to, so
    // the test keeps its code GLU while its lcode changes.
    s.code = QStringLiteral("L");
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Change Head Code Of Test"));
    EXPECT_EQ(s.Label2->text(), QStringLiteral("Head Code"));
    s.Text1->setFocus();
    QTest::keyClicks(s.Text1, "GLU");
    QTest::keyClick(s.Text1, Qt::Key_Return);
    // The label shows the old head's name, not its code H1.
    EXPECT_EQ(s.Label5->text(), QStringLiteral("Old Head Code: Biochemistry"));
    QTest::keyClicks(s.Text2, "H2");
    QTest::keyClick(s.Text2, Qt::Key_Return);
    EXPECT_EQ(s.Label6->text(), QStringLiteral("Serology"));
    // The question has the same wording as for a rename, although H2 is the new head and not a new
    // code for GLU.
    prompter
        .expectMessage(QStringLiteral("Are You Sure You Want To Change The Code of GLU To H2"),
                       ui::Yes)
        .expectMessage(QStringLiteral("Done"));
    EXPECT_TRUE(s.Command1_Click());
    EXPECT_EQ(lib->text(QStringLiteral("select lcode from testlib")), QStringLiteral("H2"));
    // The department comes from the new head: H2 lies in D2, so dcode goes from D1 to D2 without
    // the user typing it.
    EXPECT_EQ(lib->text(QStringLiteral("select dcode from testlib")), QStringLiteral("D2"));
}

// The same rename on the MariaDB server: one transaction there too.
TEST(CodeChangeOnMariaDb, ARenameThatFailsHalfWayRenamesNothing) {
    testsupport::MariaDbDatabase maria;
    REQUIRE_MARIADB(maria);
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter prompter;
    // EnsureSchema is given no connection, so the shared connection and the database type have to
    // be in place before it is called.
    core::app().sharedConnection = maria.connection();
    core::app().databaseType = QStringLiteral("MYSQL");
    core::app().errorLogFile = folder.file(QStringLiteral("Error.txt"));
    core::ForgetColumnSizes();
    core::EnsureSchema();
    db::Connection& c = *maria.connection();
    holdTestCodeEverywhere(c, QStringLiteral("GLU"));
    const int held = rowsHolding(c, QStringLiteral("GLU"));
    // MariaDB commits on its own at a drop or create table, so both statements are kept outside
    // the rename that is being tested.
    c.execute(QStringLiteral("drop table Top20TestCode"));
    EXPECT_THROW(
        testlib::RenameCode(QStringLiteral("T"), QStringLiteral("GLU"), QStringLiteral("GLC")),
        base::Error);
    c.execute(QStringLiteral("create table Top20TestCode (TestCode varchar(8))"));
    EXPECT_EQ(rowsHolding(c, QStringLiteral("GLU")), held - 1);

    // With the table back, the same rename on the same connection goes through, so the failed one
    // left no open transaction in its way. The new table is empty, hence held - 1 again.
    testlib::RenameCode(QStringLiteral("T"), QStringLiteral("GLU"), QStringLiteral("GLC"));
    EXPECT_EQ(rowsHolding(c, QStringLiteral("GLC")), held - 1);
    // Without the fixture the test puts the program state back by itself, and lets go of the
    // shared connection while the database object still exists.
    core::app().sharedConnection.reset();
    core::app().databaseType = QStringLiteral("ACCESS");
    core::app().errorLogFile.clear();
    core::ForgetColumnSizes();
}
