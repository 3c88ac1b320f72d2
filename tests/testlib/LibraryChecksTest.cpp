/*
 * Tests the two maintenance runs of the test library: the self diagnosis, which lists broken
 * references in the table errdesc and returns their number, and the booking serials, which bring
 * the membership table testlibtr into line with testlib. The tests plant faulty rows, start a run
 * directly or through its menu entry, and compare what the tables hold afterwards. The menu paths
 * add what the user sees: a report preview or a message for the diagnosis, a question and the file
 * NotBook.txt for the serials.
 */
#include <QJsonObject>
#include <QWidget>

#include "LibraryFixture.h"
#include "app/printing/preview/testform.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/testlib/LibraryChecks.h"
#include "app/testlib/TestLibServices.h"

using namespace libtest;

class LibraryChecks : public LibraryTest {
protected:
    // Closes report previews before the base fixture is taken down. A failed assertion can leave a
    // test before its own close, and the preview would then still be open in the next test.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("testform")) w->close();
        LibraryTest::TearDown();
    }
    // The rows come back as one text joined by blanks, and an empty text means no findings.
    QString findings() {
        return lib->column(QStringLiteral("select descr from errdesc order by descr, item"));
    }
    // Gives the items listed under one kind of finding, with duplicates kept, so a test can also
    // check how often an item was reported.
    QString items(const char* finding) {
        return lib->column(QStringLiteral("select item from errdesc where descr = ? order by item"),
                           {QLatin1String(finding)});
    }
};

// The planted rows give nine findings: LONE without membership, OK1 with two own rows, six tests
// whose head is missing and one whose department is missing.
TEST_F(LibraryChecks, SelfDiagnosisFindsOneOfEachKindAndIsNotBlindedByANullMember) {
    lib->dept(QStringLiteral("D1"), QStringLiteral("Biochemistry"));
    lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 1);
    lib->test(QStringLiteral("OK1"), QStringLiteral("Sound"), QStringLiteral("H1"),
              QStringLiteral("D1"), 1);
    // A main test with no membership row, beside a row whose composite code is null.
    conn->execute(QStringLiteral(
        "insert into testlib (code, lcode, dcode, ismain) values ('LONE', 'H1', 'D1', 'Y')"));
    // In SQL a "not in" over a list that contains a null is true for no row. With this row in the
    // table such a query would miss LONE, so the row guards the way the check is written.
    lib->member(QString(), QStringLiteral("OK1"), 1);
    conn->execute(QStringLiteral("update testlibtr set mcode = null where mcode = ''"));
    // Two own rows of one test.
    lib->member(QStringLiteral("OK1"), QStringLiteral("OK1"), 1);
    // Five tests under a head that does not exist, one of a missing department,
    // and two whose head and department are null.
    for (int i = 1; i <= 5; ++i) {
        const QString code = QStringLiteral("NH%1").arg(i);
        lib->test(code, code, QStringLiteral("H9"), QStringLiteral("D1"), i);
    }
    lib->test(QStringLiteral("ND"), QStringLiteral("x"), QStringLiteral("H1"), QStringLiteral("D9"),
              1);
    // Both references are null here, and neither is reported. As a sub test it is not looked for
    // in testlibtr either.
    conn->execute(
        QStringLiteral("insert into testlib (code, ismain, grp) values ('NULL1', 'N', 'OK1')"));
    conn->execute(
        QStringLiteral("insert into testlib (code, ismain, grp, lcode, dcode) values ('EMPTY', "
                       "'N', 'OK1', '', 'D1')"));

    // 1 + 1 + 6 + 1 = 9, the six being the five tests under H9 and the one with the empty head
    // code.
    EXPECT_EQ(testlib::RunSelfDiagnosis(), 9);
    EXPECT_EQ(items("Not in testlibtr"), QStringLiteral("LONE"));
    EXPECT_EQ(items("Duplicate in testlibtr"), QStringLiteral("OK1"));
    EXPECT_EQ(items("Duplicate in testlib"), QString());  // the key keeps codes unique
    // An empty head code is a head nobody has; a null one is no code at all.
    EXPECT_EQ(items("Not in TestLibHead"), QStringLiteral(" H9 H9 H9 H9 H9"));
    EXPECT_EQ(items("Not in Department"), QStringLiteral("D9"));
}

// The first run has one finding and opens the report; the second, after the row is put right, must
// show the message instead. That errdesc is empty afterwards shows that a run clears the findings
// of the one before.
TEST_F(LibraryChecks, ACleanLibraryShowsNoDataAndASecondRunKeepsOnlyItsOwnFindings) {
    lib->dept(QStringLiteral("D1"), QStringLiteral("Biochemistry"));
    lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 1);
    lib->test(QStringLiteral("T1"), QStringLiteral("Sugar"), QStringLiteral("H1"),
              QStringLiteral("D9"), 1);
    shell::RegisterShellWindows();
    auto main = std::make_unique<shell::MDIForm1>();
    main->show();
    main->runMenu(QStringLiteral("mnuselfdiag"));
    printing::testform* preview = nullptr;
    // The preview is a window of its own that the menu call does not hand back, so it is looked up
    // by object name among the visible ones.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("testform") && w->isVisible())
            preview = static_cast<printing::testform*>(w);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Selfdiagnosis"));
    // The captions "Item" (30 characters) and "Descr" (50), then the finding's row.
    QStringList texts;
    QList<int> widths;
    // Texts and widths are added in step, so one index serves both lists. Items of another kind
    // are skipped, which keeps captions and cells next to each other.
    for (const QJsonValue& v : preview->dumpPage(1)) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("kind")).toString() != QLatin1String("text")) continue;
        texts << o.value(QStringLiteral("text")).toString().trimmed();
        widths << o.value(QStringLiteral("width")).toInt();
    }
    const qsizetype item = texts.indexOf(QStringLiteral("Item"));
    ASSERT_GE(item, 0);
    EXPECT_EQ(texts.value(item + 1), QStringLiteral("Descr"));
    // A column's width is its characters times 110: 30 gives 3300 and 50 gives 5500.
    EXPECT_EQ(widths.value(item), 30 * 110);
    EXPECT_EQ(widths.value(item + 1), 50 * 110);
    EXPECT_EQ(texts.value(item + 2), QStringLiteral("D9"));
    EXPECT_EQ(texts.value(item + 3), QStringLiteral("Not in Department"));
    EXPECT_TRUE(preview->isReportCompleted());
    // Closed before the second run, so that a preview found by the last loop could only come from
    // that run.
    preview->close();

    conn->execute(QStringLiteral("update testlib set dcode = 'D1'"));
    prompter.expectMessage(QStringLiteral("Sorry No data found"));
    main->runMenu(QStringLiteral("mnuselfdiag"));
    EXPECT_EQ(findings(), QString());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("testform") && w->isVisible());
}

TEST_F(LibraryChecks, ProfilesWithoutMembersAreFoundLikeMainTests) {
    lib->dept(QStringLiteral("D1"), QStringLiteral("Biochemistry"));
    lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 1);
    lib->composite(QStringLiteral("P1"), QStringLiteral("Lipid"), QStringLiteral("ISPF"), 100);
    // Gives the profile a head that exists, so that the missing membership is the one finding
    // left.
    conn->execute(QStringLiteral("update testlib set lcode = 'H1'"));
    EXPECT_EQ(testlib::RunSelfDiagnosis(), 1);
    EXPECT_EQ(items("Not in testlibtr"), QStringLiteral("P1"));
}

// Sub tests are entered under their main test with the numbers from testlib, rows that do not
// belong are removed, and the members of a composite keep their own numbers. The returned text
// lists what cannot be booked.
TEST_F(LibraryChecks, BookingSerialsRebuildTheMembershipTable) {
    lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 1);
    // Writes the testlib row alone, without the membership row that lib->test adds, so the run has
    // something to create.
    auto row = [&](const char* code, const char* grp, const char* ismain, double sno) {
        conn->execute(
            QStringLiteral("insert into testlib (code, name, lcode, grp, ismain, sno) values "
                           "(?, ?, 'H1', ?, ?, ?)"),
            {QLatin1String(code), QLatin1String(code), QLatin1String(grp), QLatin1String(ismain),
             sno});
    };
    // A main test and its sub tests, none of them a member of anything yet.
    row("GLU", "GLU", "Y", 3);
    row("GLUF", "GLU", "N", 4);
    row("GLUP", "GLU", "N", 5);
    // A main test with a sub test whose row carries a stale number, and another
    // main test recorded under it.
    lib->test(QStringLiteral("WID"), QStringLiteral("Widal"), QStringLiteral("H1"),
              QStringLiteral("D1"), 1);
    row("WIDO", "WID", "N", 2);
    // The 99 is out of date: the test's own row says 2, and the run has to carry that over.
    lib->member(QStringLiteral("WID"), QStringLiteral("WIDO"), 99);
    lib->test(QStringLiteral("UREA"), QStringLiteral("Urea"), QStringLiteral("H1"),
              QStringLiteral("D1"), 6);
    // UREA is a main test with a group of its own, so this row under WID must go while the one
    // under P1 stays.
    lib->member(QStringLiteral("WID"), QStringLiteral("UREA"), 1);
    // A composite of main tests and of a missing test; rows under a missing test
    // and under a sub test.
    lib->composite(QStringLiteral("P1"), QStringLiteral("Renal"), QStringLiteral("ISPF"), 1);
    // The numbers 7 and 8 differ from the tests' own 6 and 3, which shows whether the run
    // overwrites them.
    lib->member(QStringLiteral("P1"), QStringLiteral("UREA"), 7);
    lib->member(QStringLiteral("P1"), QStringLiteral("GLU"), 8);
    lib->member(QStringLiteral("P1"), QStringLiteral("GONE"), 9);
    lib->member(QStringLiteral("GONE"), QStringLiteral("UREA"), 1);
    lib->member(QStringLiteral("GLUF"), QStringLiteral("UREA"), 1);
    // Sub tests whose group names no test, or is empty.
    row("ORPH", "NOSUCH", "N", 1);
    row("NOGRP", "", "N", 2);
    // Composites that stay outside every membership.
    lib->composite(QStringLiteral("K1"), QStringLiteral("Checkup"), QStringLiteral("ISPKG"), 1);
    lib->composite(QStringLiteral("G1"), QStringLiteral("Liver"), QStringLiteral("ISGRP"), 1);

    const QString list = testlib::UpdateBookingSerials();

    // This and the next helper both order by scode, so their results match place by place: for GLU
    // the codes GLU, GLUF, GLUP go with 3, 4, 5.
    auto rows = [&](const char* mcode) {
        return lib->column(
            QStringLiteral("select scode from testlibtr where mcode = ? order by scode"),
            {QLatin1String(mcode)});
    };
    auto numbers = [&](const char* mcode) {
        return lib->column(
            QStringLiteral("select sno from testlibtr where mcode = ? order by scode"),
            {QLatin1String(mcode)});
    };
    EXPECT_EQ(rows("GLU"), QStringLiteral("GLU GLUF GLUP"));
    EXPECT_EQ(numbers("GLU"), QStringLiteral("3 4 5"));
    EXPECT_EQ(rows("WID"), QStringLiteral("WID WIDO"));
    EXPECT_EQ(numbers("WID"), QStringLiteral("1 2"));
    EXPECT_EQ(rows("P1"), QStringLiteral("GLU UREA"));
    // In code order GLU comes first with 8, then UREA with 7.
    EXPECT_EQ(numbers("P1"), QStringLiteral("8 7"));  // a composite's members keep their numbers
    EXPECT_EQ(rows("UREA"), QStringLiteral("UREA"));
    EXPECT_EQ(rows("GONE"), QString());
    EXPECT_EQ(rows("GLUF"), QString());
    EXPECT_EQ(rows("NOSUCH"), QString());
    EXPECT_EQ(rows(""), QStringLiteral("NOGRP"));  // a blank code is never deleted
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlibtr where scode = 'GONE'")),
              0);
    // The not bookable, in the database's order; the orphan was given a row before
    // the list was gathered.
    EXPECT_TRUE(list.contains(QStringLiteral(" Package K1  Checkup\r\n")));
    EXPECT_TRUE(list.contains(QStringLiteral(" Group G1  Liver\r\n")));
    // The two checks above accept either order, and the equal length rules out further entries. P1
    // is not listed because it still has members.
    EXPECT_EQ(list.size(), QStringLiteral(" Package K1  Checkup\r\n Group G1  Liver\r\n").size());
}

// P1 has no members here and so appears on the list, as a profile. The run needs a manager and a
// Yes to the question before it touches anything.
TEST_F(LibraryChecks, TheMenuAsksAManagerAndWritesTheNotBookableList) {
    lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 1);
    lib->composite(QStringLiteral("P1"), QStringLiteral("Renal"), QStringLiteral("ISPF"), 1);
    // The old content shows whether the file was written: after No it must still be there, after
    // Yes it must be replaced.
    folder.write(QStringLiteral("NotBook.txt"), "old");
    prompter.expectMessage(QStringLiteral("Are you sure that you want to update Booking Snos"),
                           ui::No);
    testlib::mnuupdtTestlib_Click();
    EXPECT_EQ(folder.read(QStringLiteral("NotBook.txt")), QStringLiteral("old"));

    // Two messages are expected in this order, the question and then the report of where the list
    // was saved. The second is matched in part, since it contains the path of the temporary
    // folder.
    prompter
        .expectMessage(QStringLiteral("Are you sure that you want to update Booking Snos"), ui::Yes)
        .expectMessageContaining(QStringLiteral("List of not Bookable Tests saved in "));
    testlib::mnuupdtTestlib_Click();
    EXPECT_TRUE(prompter.messages().last().endsWith(
        QStringLiteral("NotBook.txt\r\n Profile P1  Renal\r\n")));
    // The heading and the first entry share a line in the file. The two blanks between them are
    // the heading's own and the one each entry begins with.
    EXPECT_EQ(folder.read(QStringLiteral("NotBook.txt")),
              QStringLiteral("List of not Bookable Tests  Profile P1  Renal\r\n"));

    core::app().currentUserRole = QStringLiteral("USER");
    // A user without the manager's role gets this message in place of the question, so no answer
    // is queued.
    prompter.expectMessage(QStringLiteral("You need Manager password to access this option"));
    testlib::mnuupdtTestlib_Click();
}
