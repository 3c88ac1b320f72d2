// The conversion of the old DOS edition's data: dBASE fixtures written by a Python
// script, read by the program from their folder and, the same tables loaded into a
// database on the MariaDB server, through the data source OLDSRC; on both main
// databases.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "TestDataSources.h"
#include "app/core/AppState.h"
#include "app/dbtools/DbaseTable.h"
#include "app/dbtools/OldEditionConversion.h"
#include "app/dbtools/runcmd.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/frmutil.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

using testsupport::LabBackend;

// The texts are compared whole through expectMessage, so the odd blank before the comma and the
// capitals are part of what is checked.
const QString kVital =
    "This is a very vital command and will erase Your existing Data , Do You Really want To "
    "Proceed";
const QString kDsnMade = "Have You Made The Dsn OLDSRC";
// In the order the conversion asks them; convert() queues one answer for each and gives all four
// the same one.
const QStringList kCopies{"Do you want to copy consultants", "Do you want to copy Patients",
                          "Do you want to copy Panels", "Do you want to copy Panel Wise Rates"};

// Writes the fixtures with the script of this folder.
void writeFixtures(const QString& folder, const QStringList& extra = {}) {
    // A failed ASSERT leaves this helper alone and not the test that called it. The script gets
    // the target folder first and whatever is in `extra` after it.
    QProcess p;
    p.start("/usr/bin/python3",
            QStringList{QStringLiteral(CORV_DBTOOLS_GOLDEN "/../fixtures/old_edition.py"), folder} +
                extra);
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Every test starts with two marker rows: panel OLDP, which tells whether the panels were copied
// over, and test GONE, which tells whether the test library was rebuilt. The parameter chooses the
// main database; the old data comes from the shared test sources in either case.
class OldEditionConversion : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        // The base class opens lab.conn, which everything below uses. A skip or a fatal failure in
        // there returns only from that call, hence the check that follows.
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Needed for the local file as well, since the old tables are also read from a database on
        // that server.
        if (!sources().available()) GTEST_SKIP() << "no MariaDB test server";
        shell::RegisterShellWindows();
        // The rows put in below need their tables, and the copies asked for later write to them.
        testsupport::CreateDeclaredTables({"CONSMAST", "panel", "PanelRate"});
        lab.conn->execute("insert into panel (code, name) values ('OLDP', 'KEPT?')");
        lab.conn->execute("insert into testlib (code, name) values ('GONE', 'OLD TEST')");
        // The folder belongs to the shared sources and outlives a single test, so files of an
        // earlier test, such as a TESTLIB with a doubled code, must go first.
        sources().clearOldFolder();
        writeFixtures(sources().oldFolder());
    }
    // A type word on MariaDB: the column's name quoted.
    QString int1() const { return dbtools::QuotedName(*lab.conn, "int1"); }
    // One instance for all tests, so the old folder and the old database keep their contents from
    // one test to the next unless they are cleared.
    static testsupport::TestDataSources& sources() {
        return testsupport::TestDataSources::shared();
    }
    // Runs the conversion from the menu, every question answered Yes.
    void convert(bool copies = true) {
        // The answers are queued before the menu runs, because the questions come up inside
        // runMenu and are answered there. DONE is expected even when all copies are declined: the
        // library is converted all the same.
        shell::MDIForm1 main;
        prompts.expectMessage(kVital, ui::Yes);
        prompts.expectMessage(kDsnMade, ui::Yes);
        for (const QString& q : kCopies) prompts.expectMessage(q, copies ? ui::Yes : ui::No);
        prompts.expectMessage("DONE");
        main.runMenu("mnuimport");
    }
    // A snapshot of every table the conversion writes to, one text per row, for comparing two runs
    // or the state before and after one. The rows are sorted so that the order in which a database
    // returns them does not matter; panel goes unsorted, as it holds at most one row in these
    // tests.
    QStringList converted() {
        return lab.rowsOf(
                   "select code, name, hname, nol, unitreq, printreq, rangereq, headreq, "
                   "dcode from testlibhead order by code") +
               lab.rowsOf(
                   "select code, name, testtype, units, lbound, rate, ismain, grp, ispf, "
                   "lcode, dcode, " +
                   int1() + ", sno, name1, name10, int10 from testlib order by code") +
               lab.rowsOf("select mcode, scode from testlibtr order by mcode, scode") +
               lab.rowsOf("select code, name, signatory, eor from dept order by code") +
               lab.rowsOf("select code, name, addr1, phone1 from consmast order by code") +
               lab.rowsOf("select code, name, age, mons, panel from patient order by code") +
               lab.rowsOf("select code from panel") +
               lab.rowsOf("select panel, tcode, rate from panelrate order by tcode");
    }
    // The fixtures' tables as tables of the old database on the server.
    void loadIntoOldDatabase() {
        // The fixtures are read with the program's own dBASE reader, so the files must still be in
        // the old folder when this is called.
        db::Connection& old = *sources().old.connection();
        for (const char* t : {"TESTLIBH", "TESTLIB", "XRAYLIB", "DMAST", "PROFILE", "PROFTR",
                              "CLIENT", "CUSTOMER", "PANEL", "PANELTR"}) {
            db::Recordset rs =
                dbtools::ReadDbaseTable(dbtools::DbaseFileOf(sources().oldFolder(), t));
            // Both lists grow by one entry per field, which keeps the number of placeholders equal
            // to the number of columns.
            QStringList cols, marks;
            for (const db::Field& f : rs.fields()) {
                // Whatever is not a number, a date or a memo becomes a varchar of its defined
                // size: a field of size 8 gives varchar(8).
                const QString type = f.type == db::ado::Double ? "double"
                                     : f.type == db::ado::Date ? "datetime"
                                     : f.type == db::ado::LongVarChar
                                         ? "text"
                                         : QString("varchar(%1)").arg(f.definedSize);
                cols << "`" + f.name + "` " + type;
                marks << "?";
            }
            const QString table = QString::fromLatin1(t);
            // The old database is shared by the runs on both backends, so the table may be there
            // already and the create would fail.
            old.execute("drop table if exists " + table);
            old.execute("create table " + table + " (" + cols.join(',') + ")");
            // Values are bound, not written into the statement, so nulls stay null and a text like
            // D'DIMER needs no escaping.
            for (; !rs.eof(); rs.moveNext()) {
                db::Params row;
                for (int i = 0; i < rs.fieldCount(); ++i) row.push_back(rs.value(i));
                old.execute("insert into " + table + " values (" + marks.join(',') + ")", row);
            }
        }
    }
};

TEST_P(OldEditionConversion, OldEditionConversionRebuildsTheLibraryAndCopiesTheMasters) {
    // A low start value: the P0000042 expected further down can then come only from the copied
    // patients.
    lab.conn->execute("update ccounter set cvalue = 'P0000007' where code = 'PAT'");
    convert();
    // Heads: the counter of the run is shared by heads and text reports.
    EXPECT_EQ(
        lab.rowsOf("select code, hname from testlibhead order by hname"),
        QStringList({"CHEST|CHEST X-RAY PA", "D`DIM|D'DIMER", "ECG|ECG", "HAEMA001|HAEMA PROFILE",
                     "HAEMA003|HAEMATOCRIT REPORT", "HAEMA|HAEMATOLOGY", "HAEMO|HAEMOGRAM"}));
    // "ECG" and two blanks, as the local file keeps it (a server's char column drops them).
    if (GetParam() == LabBackend::LocalFile) {
        // Read straight from the query, because rowsOf shows this same code above without its
        // blanks.
        EXPECT_EQ(core::ToStr(
                      lab.conn->query("select code from testlibhead where hname = 'ECG'").value(0)),
                  "ECG  ");
    }
    EXPECT_EQ(lab.rowsOf("select unitreq, printreq, rangereq, headreq, nol from testlibhead where "
                         "hname = 'HAEMATOLOGY'"),
              QStringList({"Y|Y|N|Y|2"}));
    EXPECT_EQ(lab.rowsOf("select unitreq, printreq, rangereq from testlibhead where hname = "
                         "'HAEMOGRAM'"),
              QStringList({"N|N|Y"}));
    // Tests: the head found by its old name, though its print name differs.
    EXPECT_EQ(lab.rowsOf("select code, name, testtype, units, lbound, ismain, grp, lcode, ispf "
                         "from testlib where code in ('HB', 'ESR') order by code"),
              QStringList({"ESR|ESR|Paragraph|µmol/L||N|G01|HAEMA|N",
                           "HB|HAEMOGLOBIN|NORMAL|g/dL|12|Y|HB|HAEMA|N"}));
    // The line break inside the memo must come through as the carriage return and line feed that
    // were stored.
    EXPECT_EQ(lab.text("select " + int1() + " from testlib where code = 'HB'"),
              "Interpretation\r\nsecond line");
    // The numbers go on across both tables: 001 is in the head HAEMA001, 002 in the report
    // CHEST002, and 003 in the report HAEMA003, which shares its code with its own head. The first
    // and the tenth text with their titles stand for the numbered columns; CHEST002 has none of
    // the four, which gives the run of empty fields.
    EXPECT_EQ(lab.rowsOf("select code, testtype, lcode, " + int1() +
                         ", name1, int10, name10, grp from testlib where testtype = 'X' order by "
                         "code"),
              QStringList({"CHEST002|X|CHEST|||||CHEST002",
                           "HAEMA003|X|HAEMA003|first|Title|tenth|T10|HAEMA003"}));
    EXPECT_EQ(lab.rowsOf("select code, ispf, ismain, rate from testlib where code = 'LFT'"),
              QStringList({"LFT|Y|Y|300"}));
    // The marker row from SetUp: the library is replaced, not added to.
    EXPECT_EQ(lab.number("select count(*) from testlib where code = 'GONE'"), 0);
    // The rows agree with the grp column checked above: ESR has group G01 and gives G01|ESR, HB is
    // its own group and gives HB|HB. The two LFT rows are the members of that profile.
    EXPECT_EQ(lab.rowsOf("select mcode, scode from testlibtr where scode in ('HB', 'ESR') or "
                         "mcode = 'LFT' order by mcode, scode"),
              QStringList({"G01|ESR", "HB|HB", "LFT|ESR", "LFT|HB"}));
    EXPECT_EQ(lab.rowsOf("select code, name, signatory, eor from dept order by code"),
              QStringList({"D1|HAEMATOLOGY|DR A|END", "D2|CARDIOLOGY||"}));
    // The masters: only the consultant's end trimmed, the patient's code whole, a
    // row without its key left out, an empty old table emptying its target.
    EXPECT_EQ(core::ToStr(lab.conn->query("select code from consmast").value(0)), " C01");
    EXPECT_EQ(lab.rowsOf("select name, addr1, phone1 from consmast"),
              QStringList({"DR RAO|MG ROAD|123"}));
    // Sorted as text, so P0000042 comes before P01: they differ first at the third character, 0
    // against 1.
    EXPECT_EQ(lab.rowsOf("select code, name, age, mons, panel from patient order by code"),
              QStringList({"P0000042|RAVI|0|0|", "P01|ASHA|34|2|PN1"}));
    EXPECT_EQ(lab.rows("panel"), 0);
    EXPECT_EQ(lab.rowsOf("select panel, tcode, rate from panelrate order by tcode"),
              QStringList({"PN1|ESR|75", "PN1|HB|0"}));
    // The next patient code passes over the copied ones.
    EXPECT_EQ(lab.text("select cvalue from ccounter where code = 'PAT'"), "P0000042");

    // What the run showed: the captions in order, the bar before every fifth row.
    const dbtools::ConversionTrace& shown = dbtools::conversionTrace();
    // Four copies were answered Yes but three captions belong to them: the copy of the panels
    // shows none of its own.
    EXPECT_EQ(shown.captions, QStringList({"Importing TestlibH", "Importing Table Testlib",
                                           "Importing Table X-RAYS", "Importing Table DEPT.",
                                           "Importing Table PROFILES", "Importing Table PROFTR",
                                           "Importing Table consultant", "Importing Table Patient",
                                           "Importing  Panel WISE RATES"}));
    // The second 5 shows the count starting again with another table; 10 follows 5 where a table
    // has at least ten rows.
    EXPECT_EQ(shown.barValues, std::vector<int>({5, 5, 10}));

    // The same tables through the data source: one result.
    const QStringList fromFiles = converted();
    // Loading comes before clearing, as it reads the files. With the folder then empty, the second
    // run has to take its data from the data source.
    loadIntoOldDatabase();
    sources().clearOldFolder();
    lab.conn->execute("update ccounter set cvalue = 'P0000007' where code = 'PAT'");
    // This run starts on tables already converted, so rows added a second time would also show up
    // as a difference.
    convert();
    EXPECT_EQ(converted(), fromFiles);
}

TEST_P(OldEditionConversion, OldEditionConversionChangesNothingUnlessItRunsWhole) {
    shell::MDIForm1 main;
    // No further answer is queued: a No here must end the run before the next question.
    prompts.expectMessage(kVital, ui::No);
    main.runMenu("mnuimport");
    ASSERT_FALSE(prompts.asked().empty());
    // The mask keeps the icon bits of the style and drops the buttons. The ASSERT before it guards
    // back(), which is undefined on an empty list.
    EXPECT_EQ(prompts.asked().back().style & 0x70, int(ui::Exclamation));
    prompts.expectMessage(kVital, ui::Yes);
    prompts.expectMessage(kDsnMade, ui::No);
    main.runMenu("mnuimport");
    // Declining every copy leaves the masters.
    convert(false);
    EXPECT_EQ(lab.rowsOf("select code from panel"), QStringList({"OLDP"}));

    // Two old tests of one code: every table as it was before the first question.
    lab.conn->execute("delete from testlib");
    // With the library cut down to this one row, a conversion that stops halfway would show in the
    // snapshot, either by the row missing or by new ones beside it.
    lab.conn->execute("insert into testlib (code, name) values ('GONE', 'OLD TEST')");
    lab.conn->execute("delete from testlibhead");
    lab.conn->execute("delete from testlibtr");
    lab.conn->execute("delete from dept");
    const QStringList kept = converted();
    writeFixtures(sources().oldFolder());
    QProcess dup;
    // The fixtures already hold a test HB, so the appended record makes the code occur twice. The
    // path after the script arrives as sys.argv[1].
    dup.start("/usr/bin/python3",
              {"-c",
               "import dbf,sys; t=dbf.Table(sys.argv[1]); t.open(dbf.READ_WRITE); "
               "t.append({'code': 'HB', 'testname': 'AGAIN'}); t.close()",
               sources().oldFolder() + "/TESTLIB.dbf"});
    ASSERT_TRUE(dup.waitForFinished(30000));
    ASSERT_EQ(dup.exitCode(), 0) << dup.readAllStandardError().toStdString();
    prompts.expectMessage(kVital, ui::Yes);
    prompts.expectMessage(kDsnMade, ui::Yes);
    // No copy question is queued before this message: the failure has to come while the library is
    // converted, before the masters are asked about.
    prompts.expectMessageContaining(
        "The old data was not converted, every table is left as it was");
    main.runMenu("mnuimport");
    EXPECT_EQ(converted(), kept);
    // The failed run must not leave a dialog open that would block the program.
    EXPECT_FALSE(QApplication::activeModalWidget());

    // The utilities panel's button runs the same entry.
    shell::frmutil panel(&main);
    panel.show();
    auto* button = testsupport::child<QPushButton>(&panel, "Command3");
    ASSERT_EQ(button->text(), "&Convert from Old Corvantis");
    // The first question of the conversion is enough to prove the button reaches it, and No keeps
    // the data as it is. The panel closes even so.
    prompts.expectMessage(kVital, ui::No);
    button->click();
    EXPECT_FALSE(panel.isVisible());
    // Done last because the role is state of the whole program and would refuse the runs above.
    // The refusal comes in place of the first question.
    core::app().currentUserRole = "USER";
    prompts.expectMessage("You need Manager password to access this option");
    main.runMenu("mnuimport");
}

INSTANTIATE_TEST_SUITE_P(Backends, OldEditionConversion,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

// Needs neither a laboratory database nor the server, just a folder and the fixture script.
TEST(OldEditionFiles, TheDbaseReaderKeepsStoredTextsAndSkipsDeletedRecords) {
    QTemporaryDir folder;
    writeFixtures(folder.path());
    QProcess del;
    // t[1] is the second record, counting from 0. Deleting only marks it and leaves it in the
    // file, so the count of 1 below shows the reader passing over the mark.
    del.start("/usr/bin/python3",
              {"-c",
               "import dbf,sys; t=dbf.Table(sys.argv[1]); t.open(dbf.READ_WRITE); "
               "dbf.delete(t[1]); t.close()",
               folder.filePath("CLIENT.dbf")});
    ASSERT_TRUE(del.waitForFinished(30000));
    // Asked for in small letters, the file is found under its real name, which matters where file
    // names are case-sensitive.
    EXPECT_EQ(dbtools::DbaseFileOf(folder.path(), "client"), folder.filePath("CLIENT.dbf"));
    db::Recordset clients = dbtools::ReadDbaseTable(folder.filePath("CLIENT.dbf"));
    EXPECT_EQ(clients.recordCount(), 1);
    // The reader hands over the full width of 8 with its blanks; the trimming seen in consmast is
    // the conversion's work.
    EXPECT_EQ(core::ToStr(clients.value("CODE")), " C01    ");
    db::Recordset heads = dbtools::ReadDbaseTable(folder.filePath("TESTLIBH.dbf"));
    // The first three heads hold true, false and nothing. Field names are found in either case, as
    // LINESKIP and lineskip show.
    EXPECT_EQ(core::ToStr(heads.value("unityn")), "True");
    EXPECT_EQ(core::ToDbl(heads.value("LINESKIP")), 2);
    heads.moveNext();
    EXPECT_EQ(core::ToStr(heads.value("unityn")), "False");
    heads.moveNext();
    // An unfilled field must read as null, not as False or 0.
    EXPECT_TRUE(heads.value("unityn").isNull());
    EXPECT_TRUE(heads.value("lineskip").isNull());
    db::Recordset tests = dbtools::ReadDbaseTable(folder.filePath("TESTLIB.dbf"));
    EXPECT_EQ(core::ToStr(tests.value("INTP")), "Interpretation\r\nsecond line");
    tests.moveNext();
    // The micro sign lies outside ASCII, so this fails if the file's text is decoded wrongly.
    EXPECT_EQ(core::ToStr(tests.value("unit")).trimmed(), QString::fromUtf8("µmol/L"));
    // A missing file has to be an error and not an empty table, since an empty old table empties
    // its target.
    EXPECT_THROW(dbtools::ReadDbaseTable(folder.filePath("NOSUCH.dbf")), base::Error);
}

}  // namespace
