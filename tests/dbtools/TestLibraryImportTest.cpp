// The department test-library import: another laboratory's database file made by
// the test, one department's heads, tests and memberships replaced from it as one
// change, on both main databases.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/TableDeclarations.h"
#include "app/core/ValueTests.h"
#include "app/core/schema/PermanentTables.h"
#include "app/dbtools/frmimport.h"
#include "app/dbtools/runcmd.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace {

using testsupport::LabBackend;

// Imports department D1 from a second database file through dbtools::frmimport and checks both the
// replacement and the refusals. The fixture fills the main database with two departments, and the
// source with rows for D1 and one stray department. A case sets the department, chooses the file
// and presses cmdexport, with the dialogs that the click raises queued beforehand. Success is
// judged by reading the D1 tests from both databases in one format, a refusal by comparing the
// library with a snapshot taken at the start.
const QString kFirst =
    "Do You Really Want to Import Test from Other Database\n\r     The Current Test will be "
    "Deleted from the Library";
// The texts are expected whole, including the \n\r breaks and the runs of blanks, so a change of
// layout in a dialog has to be made here too.
const QString kBackup =
    "Please Take The Back Up of the Current Database Before Importing\n\r"
    "                              Its Highly Recomended";
const QString kTaken = "              Backup Taken ";

class TestLibraryImport : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        lab.conn->execute("insert into dept (code, name) values ('D1', 'HAEMATOLOGY')");
        lab.conn->execute("insert into dept (code, name) values ('D2', 'BIOCHEMISTRY')");
        // D1 starts with T1, T2 and the composite C1, while the source brings T1 and T3. An import
        // therefore has to change T1 (rate 100 to 500), drop T2 and C1, and add T3.
        lab.addHead("H1", "D1");
        lab.addTest("T1", "H1", "D1", 100);
        lab.addTest("T2", "H1", "D1", 100);
        lab.addComposite("C1", "D1", {"T1", "T2"});
        lab.addHead("B1", "D2");
        lab.addTest("X1", "B1", "D2", 70);
        // C2 belongs to D2 but has T1 of D1 as a member, so removing memberships by member code
        // alone would damage another department's composite.
        lab.addComposite("C2", "D2", {"T1", "X1"});
        // T2 is booked here and absent from the source, which shows whether a booking outlives the
        // test it names.
        lab.conn->execute("insert into labtest (labno, tcode, rate) values ('L1', 'T2', 100)");

        source = lab.folder.openLocalDatabase("Other.mdb");
        // The source tables are made from the program's own declarations, so they have the same
        // fields as the main ones. The names are compared without regard to case, as their
        // spelling is mixed.
        for (const core::TableDeclaration& t : core::PermanentTables())
            if (QStringList{"testlib", "testlibtr", "testlibHEAD"}.contains(t.name,
                                                                            Qt::CaseInsensitive))
                core::EnsureTable(t.fields, t.name, source.get());
        source->execute(
            "insert into testlibhead (code, name, hname, dcode, sno) values ('H1', 'HAEMA', "
            "'HAEMATOLOGY HEAD', 'D1', 1)");
        // H9 has no hname, so the import also meets a null; it is expected to read as empty text
        // afterwards.
        source->execute("insert into testlibhead (code, name, dcode) values ('H9', 'NEW', 'D1')");
        // T1 fills columns of several kinds: numbers, limits kept as text, a late spec column and
        // a long text. Its isuploaded is 1 here, while 0 is expected after the import.
        source->execute(
            "insert into testlib (code, name, lcode, dcode, ismain, rate, ispf, units, lbound, "
            "ubound, spec20, tablefont, int3, isuploaded) values ('T1', 'HAEMOGLOBIN', 'H1', "
            "'D1', 'Y', 500, 'N', 'g/dL', '12', '16', 'last spec', 'Arial', 'a long text', 1)");
        source->execute(
            "insert into testlib (code, name, lcode, dcode, ismain, rate) values ('T3', 'ESR', "
            "'H9', 'D1', 'Y', 60)");
        // Z1 belongs to D5, so neither this row nor its membership may arrive with an import of
        // D1.
        source->execute("insert into testlib (code, name, dcode) values ('Z1', 'OTHER', 'D5')");
        for (const char* row : {"('T1', 'T1', 1)", "('T3', 'T3', 1)", "('Z1', 'Z1', 1)"})
            source->execute(QString("insert into testlibtr (mcode, scode, sno) values ") + row);
    }
    // The three questions answered Yes, the backup message taken.
    void agree() {
        // The screen asks these questions before it looks at the department or the database, so
        // the refusals for a missing choice need agree() as well.
        prompts.expectMessage(kFirst, ui::Yes);
        prompts.expectMessage(kBackup);
        prompts.expectMessage(kTaken, ui::Yes);
    }
    void choose(dbtools::frmimport& screen, const QString& file) {
        prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile, file);
        QTest::mouseClick(screen.Command2, Qt::LeftButton);
    }
    // A snapshot across all departments, sorted by code so that two calls can be compared. It
    // holds the listed columns alone; a change in units, for example, would not show.
    QStringList library() {
        return lab.rowsOf("select code, name, rate, dcode from testlib order by code") +
               lab.rowsOf("select code, name, dcode from testlibhead order by code") +
               lab.rowsOf("select mcode, scode from testlibtr order by mcode, scode");
    }
    // The department's tests column by column, each read by the main column's type.
    QStringList testsOf(db::Connection& conn) {
        // The types come from lab.conn even when conn is the source, so both sides are formatted
        // by one rule. The keys are lower-cased because the spelling of a column name may differ
        // between the databases.
        QHash<QString, int> types;
        for (const db::ColumnInfo& c : lab.conn->columns("testlib"))
            types[c.name.toLower()] = c.type;
        const QStringList& cols = dbtools::ImportedTestColumns();
        QStringList quoted;
        // Names are quoted for the connection that will run the query, because the two kinds of
        // database do not share one quoting style.
        for (const QString& c : cols) quoted << dbtools::QuotedName(conn, c);
        QStringList out;
        for (db::Recordset rs = conn.query("select " + quoted.join(',') +
                                           " from testlib where dcode = 'D1' order by code");
             !rs.eof(); rs.moveNext()) {
            QStringList row;
            // Field i belongs to cols[i], because the select list was built from cols in the same
            // order.
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const base::Value v = rs.value(i);
                // A Null travels as the empty text, which a number column reads as 0.
                row << (core::IsNumericType(types.value(cols[i].toLower()))
                            ? QString::number(core::ToDbl(v))
                            : core::ToStr(v).trimmed());
            }
            out << row.join('|');
        }
        return out;
    }
    // Stays open for the whole test, so a case can add or delete source rows after the file has
    // been chosen on the screen.
    db::ConnectionPtr source;
};

TEST_P(TestLibraryImport, TestLibraryImportReplacesTheDepartmentsLibraryFromTheOtherDatabase) {
    shell::MDIForm1 main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.runMenu("mnuimp");
    // The menu opens the screen as a child of the main window, which is how it is found here and
    // counted at the end.
    auto* screen = main.findChild<dbtools::frmimport*>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Import Utility in Corvantis");
    screen->txtdept->setText("D1");
    screen->pickDepartment();
    EXPECT_EQ(screen->lbldept->text(), "HAEMATOLOGY");
    choose(*screen, lab.folder.file("Other.mdb"));
    EXPECT_EQ(screen->lbldb->text(), "Connected to Database :  " + lab.folder.file("Other.mdb"));
    // The window grows to show the whole path.
    EXPECT_GE(screen->lbldb->width(), screen->lbldb->sizeHint().width());

    agree();
    prompts.expectMessage("Data Imported");
    QTest::mouseClick(screen->cmdexport, Qt::LeftButton);
    // Both sides are read with the same columns and types, so equal lists mean that T1 and T3
    // arrived complete and that T2 and C1 are gone.
    EXPECT_EQ(testsOf(*lab.conn), testsOf(*source));
    EXPECT_EQ(lab.rowsOf("select code, isuploaded from testlib where dcode = 'D1' order by code"),
              QStringList({"T1|0", "T3|0"}));
    EXPECT_EQ(lab.rowsOf("select code, hname, isuploaded from testlibhead where dcode = 'D1' "
                         "order by code"),
              QStringList({"H1|HAEMATOLOGY HEAD|0", "H9||0"}));
    // The other department's composite keeps its member; bookings stay.
    EXPECT_EQ(lab.rowsOf("select mcode, scode from testlibtr order by mcode, scode"),
              QStringList({"C2|T1", "C2|X1", "T1|T1", "T3|T3", "X1|X1"}));
    EXPECT_EQ(lab.rowsOf("select tcode from labtest"), QStringList({"T2"}));
    EXPECT_EQ(lab.rowsOf("select code from testlib where dcode = 'D2' order by code"),
              QStringList({"C2", "X1"}));

    core::app().currentUserRole = "USER";
    prompts.expectMessage("You need Manager password to access this option");
    main.runMenu("mnuimp");
    // The one screen found is the one opened at the start, so the refused call added none.
    EXPECT_EQ(main.findChildren<dbtools::frmimport*>().size(), 1);
}

// The attempts get further one by one: the questions, the missing department, the missing
// database, the contents of the source and at last the writing. Each queues just the dialogs that
// belong to its stopping point.
TEST_P(TestLibraryImport, TestLibraryImportChangesNothingWhenItCannotImportWhole) {
    dbtools::frmimport screen;
    screen.show();
    const QStringList before = library();
    // No at either question.
    prompts.expectMessage(kFirst, ui::No);
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    prompts.expectMessage(kFirst, ui::Yes);
    prompts.expectMessage(kBackup);
    prompts.expectMessage(kTaken, ui::No);
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    agree();
    prompts.expectMessage("Please Select The Department");
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    // The next message is about the database and no longer the department, so the text in the
    // field is enough without pickDepartment.
    screen.txtdept->setText("D1");
    agree();
    prompts.expectMessage("Please select the database to import from");
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    choose(screen, lab.folder.file("Other.mdb"));

    // A department the source has nothing of.
    screen.txtdept->setText("D2");
    agree();
    prompts.expectMessage(
        "The selected database has no test of the department D2. Nothing was imported");
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    // A source code that another department holds here.
    source->execute("insert into testlib (code, name, dcode) values ('X1', 'CLASH', 'D1')");
    screen.txtdept->setText("D1");
    agree();
    prompts.expectMessage("The code X1 belongs to the department D2 here. Nothing was imported");
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    // The clash is taken away again, so the next attempt gets past the check of the codes and
    // reaches the writing.
    source->execute("delete from testlib where code = 'X1'");
    // A row the main database refuses undoes the rest.
    lab.failOn("testlibhead", "insert");
    agree();
    prompts.expectMessage(
        "Tests not imported, the library is left as it was. The details are in the error log " +
        core::ErrorLogPath() + ".");
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    // This one comparison covers all the refusals so far, since none of them may have changed a
    // row.
    EXPECT_EQ(library(), before);

    // A source that lacks a column the import reads.
    db::ConnectionPtr older = lab.folder.openLocalDatabase("Older.mdb");
    // All three tables exist, but with few columns, so it is the check of the columns that has to
    // stop the import, and before it deletes anything.
    older->execute("create table testlibtr (mcode char(8), scode char(8), sno float)");
    older->execute("create table testlib (code char(8), name varchar(40), dcode char(10))");
    older->execute("create table testlibhead (code char(8), name varchar(40), dcode char(10))");
    choose(screen, lab.folder.file("Older.mdb"));
    agree();
    prompts.expectMessage(
        "The selected database lacks the column RDAY of testlib. Nothing was imported");
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    EXPECT_EQ(library(), before);
}

// The source is a local file in both runs, so the MariaDb run also carries values from one kind of
// database to the other.
INSTANTIATE_TEST_SUITE_P(Backends, TestLibraryImport,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
