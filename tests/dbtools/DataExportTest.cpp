// The data export: the export file made in the program folder with its four
// tables, the test library and a range's bookings copied into it, read back with
// the database's own command-line tool, on both main databases.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/dbtools/ExportTables.h"
#include "app/dbtools/frmexport.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "controls/datepicker/zvDate.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

using testsupport::LabBackend;
using testsupport::whenShown;

// The rows of a select on a database file, as the sqlite3 tool prints them.
QStringList fileRows(const QString& file, const QString& sql) {
    // The tool runs as a separate process, so it sees only what has reached the file, and it must
    // be found on the PATH. The tests also pass statements that write, such as create table or
    // create trigger, and then ignore the returned list.
    QProcess p;
    p.start("sqlite3", {file, sql});
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Empty lines are dropped, so a row whose printed value is empty or NULL is missing from the
    // list instead of showing as an empty string.
    QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return rows;
}

// Year and month are fixed, so the tests differ only in day and time: exportAt(12, 23, 59, 30) is
// 12 December 2026, 23:59:30.
base::DateTime exportAt(int day, int h, int m, int s = 0) {
    return base::DateTime::fromQDateTime(QDateTime(QDate(2026, 12, day), QTime(h, m, s)));
}

class DataExport : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
    }
    // Writes one labm row and one labtest row joined by labno. The labtest row is always dated 1
    // December 08:00, outside the range exported below, so it can reach the export file only
    // through its booking's date and not through its own.
    void book(const QString& labno, const QString& patient, const base::DateTime& when) {
        lab.conn->execute("insert into labm (labno, pcode, tdate, patname) values (?, ?, ?, ?)",
                          {labno, patient, base::Value(when), QString("Name of ") + patient});
        lab.conn->execute("insert into labtest (labno, tcode, tdate, rate) values (?, 'T1', ?, 50)",
                          {labno, base::Value(exportAt(1, 8, 0))});
    }
    // Any message the click leads to must be scripted before this is called, because the click is
    // handled before the call returns.
    void create(dbtools::frmexport& screen, const QString& name) {
        screen.tdiskname->setText(name);
        QTest::mouseClick(screen.Command1, Qt::LeftButton);
    }
};

// One screen serves the whole test and the steps build on each other: week1.mdb, made first, is
// the file the duplicate name runs into and the connection the failed opens must leave in place.
TEST_P(DataExport, DataExportMakesItsFileInTheProgramFolderWithTheFourTables) {
    shell::MDIForm1 main;
    main.runMenu("mnuexp");
    auto* screen = main.findChild<dbtools::frmexport*>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Export Utility");
    EXPECT_EQ(screen->findChild<QLabel*>("Label6")->text(), "F10 :  For Creating New Database");
    EXPECT_FALSE(screen->Frame1->isVisible());
    // However small the main window lets its window be (no smaller than its
    // minimum: the window does not grow when F10 shows the panel), the dates show
    // whole and the panel fits.
    {
        dbtools::frmexport smallest;
        // An untouched picker gives the width that counts as showing a date whole.
        const zvDate drawn;
        // What the window's layout lets it squeeze each picker to.
        for (zvDate* d : {smallest.fromdte, smallest.todte})
            EXPECT_GE(QWidgetItem(d).minimumSize().width(), drawn.width());
        // The minimum has to be read while the panel is still hidden. The layout counts Frame1
        // only once it is shown, so the second size is the one that includes it.
        const QSize held = smallest.minimumSize();
        smallest.Frame1->show();
        const QSize needed = smallest.layout()->totalMinimumSize();
        EXPECT_GE(held.width(), needed.width());
        EXPECT_GE(held.height(), needed.height());
    }

    create(*screen, "week1");
    const QString file = lab.folder.file("week1.mdb");
    EXPECT_EQ(screen->lbldb->text(), "Connected to Database :  " + file);
    const auto columns = [&](const QString& table) {
        return fileRows(file, "select count(*) from pragma_table_info('" + table + "')");
    };
    EXPECT_EQ(columns("tmptestlib"), QStringList({"76"}));
    EXPECT_EQ(columns("tmpPATIENT"), QStringList({"14"}));
    EXPECT_EQ(columns("tmpLabM"), QStringList({"37"}));
    EXPECT_EQ(columns("tmpLabTest"), QStringList({"15"}));
    // The column name notnull is quoted because it is also an SQL keyword in SQLite. A value of 1
    // means code is declared not null.
    EXPECT_EQ(fileRows(file,
                       "select \"notnull\" from pragma_table_info('tmpPATIENT') where "
                       "name = 'code'"),
              QStringList({"1"}));
    EXPECT_EQ(fileRows(file,
                       "select name from sqlite_master where type = 'table' order by "
                       "rowid"),
              QStringList({"tmptestlib", "tmpPATIENT", "tmpLabM", "tmpLabTest"}));

    prompts.expectMessage(
        "Sorry database already exist with this physical name. Please select another name in "
        "name of database on disk ");
    // The blanks around the name are trimmed, so this is week1 again and meets the existing file.
    create(*screen, " week1 ");
    prompts.expectMessageContaining("without");
    create(*screen, "../outside");
    EXPECT_FALSE(QFile::exists(lab.folder.file("../outside.mdb")));

    // An empty path is what a cancelled file dialog returns.
    prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile, QString());
    prompts.expectMessage("NO, FILE WAS SELECTED");
    QTest::mouseClick(screen->Command2, Qt::LeftButton);
    // A file of another kind: the error details window with its reason.
    lab.folder.write("notes.MDB", "just some text, no database");
    prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile, lab.folder.file("notes.MDB"));
    bool details = false;
    // Set up before the click that brings the window up. The flag proves that it appeared, and
    // closing it lets the test go on.
    whenShown("frmDetailError", [&](QWidget* w) {
        details = true;
        w->close();
    });
    QTest::mouseClick(screen->Command2, Qt::LeftButton);
    EXPECT_TRUE(details);
    EXPECT_EQ(screen->lbldb->text(), "Connected to Database :  " + file);
    // An older file gains the declared columns it lacks.
    fileRows(lab.folder.file("old.mdb"), "create table tmpLabM (labno char(10))");
    prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile, lab.folder.file("old.mdb"));
    QTest::mouseClick(screen->Command2, Qt::LeftButton);
    // The file started with labno alone and ends with the same 37 columns as a newly made tmpLabM.
    EXPECT_EQ(
        fileRows(lab.folder.file("old.mdb"), "select count(*) from pragma_table_info('tmpLabM')"),
        QStringList({"37"}));

    core::app().currentUserRole = "USER";
    prompts.expectMessage("You need Manager password to access this option");
    main.runMenu("mnuexp");
    // The one screen is the one opened at the start, so the refused menu call added none.
    EXPECT_EQ(main.findChildren<dbtools::frmexport*>().size(), 1);
}

TEST_P(DataExport, DataExportCopiesTheTestLibraryAndTheBookingsOfWholeDays) {
    lab.addTest("HB", "H1", "D1", 120);
    lab.addTest("ESR", "H1", "D1", 80);
    // The bookings sit on the edges of 10 to 12 December: L0 is one second before the range, L1 on
    // its first instant, L2 thirty seconds before its end and L3 on the midnight just after it. L1
    // and L2 share patient P1.
    book("L0", "P0", exportAt(9, 23, 59, 59));
    book("L1", "P1", exportAt(10, 0, 0));
    book("L2", "P1", exportAt(12, 23, 59, 30));
    book("L3", "P2", exportAt(13, 0, 0));
    for (const char* p : {"P0", "P1", "P2"})
        lab.conn->execute("insert into patient (code, name) values (?, ?)",
                          {QString(p), QString(p)});
    dbtools::frmexport screen;
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.chkmast->setFocus();
    // The key goes to a check box, not to the window itself, so F10 has to work while a child
    // control has the focus.
    QTest::keyClick(screen.chkmast, Qt::Key_F10);
    EXPECT_TRUE(screen.Frame1->isVisible());
    create(screen, "week");
    const QString file = lab.folder.file("week.mdb");
    screen.fromdte->setValue(exportAt(10, 0, 0));
    // The To date is given as midnight, yet L2 at 23:59:30 that day is expected in the file: the
    // range runs to the end of the To day.
    screen.todte->setValue(exportAt(12, 0, 0));

    // Nothing ticked: nothing changes, and it says so all the same.
    prompts.expectMessage("Data Exported");
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    EXPECT_EQ(fileRows(file, "select count(*) from tmpLabM"), QStringList({"0"}));

    screen.chkmast->setChecked(true);
    screen.chkother->setChecked(true);
    prompts.expectMessage("Data Exported");
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    EXPECT_EQ(fileRows(file, "select code || '|' || rate from tmptestlib order by code"),
              QStringList({"ESR|80.0", "HB|120.0"}));
    EXPECT_EQ(fileRows(file,
                       "select labno || '|' || pcode || '|' || patname from tmpLabM order "
                       "by labno"),
              QStringList({"L1|P1|Name of P1", "L2|P1|Name of P1"}));
    EXPECT_EQ(fileRows(file, "select labno || '|' || tcode from tmpLabTest order by labno"),
              QStringList({"L1|T1", "L2|T1"}));
    // P1 has two bookings in the range but is copied once. P0 and P2 have none there and stay out.
    EXPECT_EQ(fileRows(file, "select code from tmpPATIENT"), QStringList({"P1"}));

    // A row the export file refuses leaves it as it was.
    fileRows(file,
             "create trigger refuse before insert on tmpPATIENT begin select "
             "raise(abort, 'refused'); end;");
    // The trigger refuses only patients, but the new rate would show if the test library had been
    // copied before the refusal. The old 80 and 120 prove that the whole export is undone, not
    // just the failing table.
    lab.conn->execute("update testlib set rate = 999");
    prompts.expectMessage(
        "Data not exported, the export file is left as it was. The details are in the error log " +
        core::ErrorLogPath() + ".");
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    EXPECT_EQ(fileRows(file, "select rate from tmptestlib order by code"),
              QStringList({"80.0", "120.0"}));
    EXPECT_EQ(fileRows(file, "select count(*) from tmpLabM"), QStringList({"2"}));
    fileRows(file, "drop trigger refuse");

    // A From date after the To date gives empty booking tables.
    screen.chkmast->setChecked(false);
    // From is now the 13th and To still the 12th. The two bookings of the earlier export must go,
    // so an export replaces the booking rows rather than adding to them.
    screen.fromdte->setValue(exportAt(13, 0, 0));
    prompts.expectMessage("Data Exported");
    QTest::mouseClick(screen.cmdexport, Qt::LeftButton);
    EXPECT_EQ(fileRows(file, "select count(*) from tmpLabM"), QStringList({"0"}));
    EXPECT_EQ(fileRows(file, "select count(*) from tmpPATIENT"), QStringList({"0"}));
    // With chkmast unticked the test library is not touched, so its two rows from the earlier
    // export remain.
    EXPECT_EQ(fileRows(file, "select count(*) from tmptestlib"), QStringList({"2"}));
}

// Each test runs once per main database, while the export file is read with sqlite3 in both runs.
INSTANTIATE_TEST_SUITE_P(Backends, DataExport,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
