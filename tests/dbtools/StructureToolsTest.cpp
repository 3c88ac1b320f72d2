// The structure tools: the table list, a table's columns and their preview, the
// print of every table, the primary-key checks and the table export, on both
// databases and opened from the console as the program wires it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/dbtools/runcmd.h"
#include "app/dbtools/trial.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/shell/ShellWindows.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"
#include "syprop.h"

namespace {

using testsupport::LabBackend;
using testsupport::whenShown;

// These cases drive the dbtools::trial window through its buttons and grid signals, then check
// grid cells, the schema in the database or the files it wrote. The fixture adds one ordinary
// table and two whose names begin with xt to the lab database, and the TEST_P cases run on it for
// both backends. Expected dialogs are queued on prompts before the click that raises them. The
// plain tests at the end need no lab: they check type names, the text of the foreign-key query,
// and a print made from a small database of its own. The preview runner and the print-options
// asker are shared hooks, so they are put back after use.
class StructureTools : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A skip or a fatal failure in the base returns from the base's SetUp alone, so control
        // comes back here and has to stop before lab.conn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        // The two columns differ in both attributes the column grid reports: a variable-length
        // text that refuses null, and a fixed-length number that accepts it.
        lab.conn->execute("create table lowtab (code varchar(10) not null, amount double)");
        // The prefix is given in both letter cases, so a filter that knew just one of them would
        // let a table through to the listing check.
        lab.conn->execute("create table xtwork1 (a varchar(5))");
        lab.conn->execute("create table XTWORK2 (a varchar(5))");
    }
    void TearDown() override {
        // The runner outlives the test. The preview case stores a lambda in it that captures
        // locals by reference, and these would dangle if it stayed there.
        dbtools::trial::previewRunner() = {};
        LabDatabaseTest::TearDown();
    }
    // Searches column 0 from row 1, below the headings, and compares exactly, letter case
    // included. The result is -1 when nothing matches, so callers check for a row above 0 before
    // using it.
    static int rowOf(ui::Grid* g, const QString& text) {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 0) == text) return r;
        return -1;
    }
};

TEST_P(StructureTools, StructureToolsOpenFromTheConsoleAndListTheTablesWithoutTemporaryOnes) {
    dbtools::runcmd console;
    console.show();
    ASSERT_TRUE(console.Command5->isEnabled());
    QStringList listed;
    // The handler is registered before the click on Command5 because the window opens during that
    // click. It gathers the names while the window is up and closes it with Escape; the checks
    // after the click read what it left in listed.
    whenShown("trial", [&](QWidget* w) {
        auto* tools = static_cast<dbtools::trial*>(w);
        EXPECT_EQ(tools->windowTitle(), "Trial");
        QTest::mouseClick(tools->Command1, Qt::LeftButton);
        for (int r = 1; r < tools->fg1->rows(); ++r) listed << tools->fg1->textMatrix(r, 0);
        QTest::keyClick(tools, Qt::Key_Escape);
    });
    QTest::mouseClick(console.Command5, Qt::LeftButton);
    // Comparing with a sorted copy checks the order without spelling out the whole list, which
    // also holds the lab's own tables.
    QStringList sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(listed, sorted);
    // The table was created as lowtab, so finding it in capitals shows that the list changes the
    // case of the names.
    EXPECT_TRUE(listed.contains("LOWTAB"));
    EXPECT_TRUE(listed.contains("LABM"));
    for (const QString& t : listed) {
        EXPECT_EQ(t, t.toUpper());
        // Names are listed in capitals, so this one prefix covers xtwork1 as well as XTWORK2.
        EXPECT_FALSE(t.startsWith("XT")) << t.toStdString();
    }
}

// The steps build on one another: the list must be filled before a search can find a row, and a
// row must be double-clicked before the preview has a table to show.
TEST_P(StructureTools, StructureToolsShowATablesColumnsAndPreviewThem) {
    dbtools::trial tools;
    tools.show();
    tools.showTables();
    // Find Table makes the row current, or says it found none.
    prompts.expectInput("Enter The table Name To Search", QString("lowtab"));
    QTest::mouseClick(tools.Command4, Qt::LeftButton);
    const int row = rowOf(tools.fg1, "LOWTAB");
    ASSERT_GT(row, 0);
    // The typed name was in small letters and the cell holds LOWTAB, so the search has to ignore
    // case to land on this row.
    EXPECT_EQ(tools.fg1->row(), row);
    prompts.expectInput("Enter The table Name To Search", QString("nosuch"));
    // The typed text runs straight into the words of the message, with no blank between them.
    prompts.expectMessage("nosuchDoes not found");
    QTest::mouseClick(tools.Command4, Qt::LeftButton);

    // With no table chosen the preview shows nothing.
    int previews = 0;
    QStringList previewed;
    QString heading, caption, field;
    int width = 0;
    // This runner takes the place of the preview and records what it is handed. It walks job.rs
    // during the call, so the rows are copied into previewed before the caller goes on.
    dbtools::trial::previewRunner() = [&](const printing::ReportColumns& cols,
                                          const printing::ReportJob& job) {
        ++previews;
        // A failing ASSERT_EQ returns from this lambda alone, not from the test. It also guards
        // the reads of cols[0] below.
        ASSERT_EQ(cols.size(), 1u);
        caption = cols[0].caption;
        field = cols[0].varname;
        width = cols[0].length;
        heading = job.titles[0];
        for (job.rs->moveFirst(); !job.rs->eof(); job.rs->moveNext())
            previewed << core::ToStr(job.rs->value(QStringLiteral("fld")));
    };
    QTest::mouseClick(tools.Command3, Qt::LeftButton);
    EXPECT_EQ(previews, 0);

    // The signal is emitted directly, so the handler runs without a mouse event and the row need
    // not be scrolled into view.
    tools.fg1->cellDoubleClicked(row, 0);
    EXPECT_EQ(tools.fg1->cellBackColor(row, 0), QColor(0, 255, 0));
    EXPECT_EQ(tools.TXTTABNAME->text(), "LOWTAB");
    EXPECT_EQ(tools.txtchildtable->text(), "LOWTAB");
    EXPECT_EQ(tools.fg2->textMatrix(0, 0), "Field Name");
    EXPECT_EQ(tools.fg2->colWidth(2), 1500);
    EXPECT_EQ(tools.fg2->textMatrix(1, 0).toLower(), "code");
    EXPECT_EQ(tools.fg2->textMatrix(1, 1), "varChar(10)");
    EXPECT_EQ(tools.fg2->textMatrix(1, 2), "0");  // variable length, not null
    EXPECT_EQ(tools.fg2->textMatrix(2, 1), "Double(8)");
    EXPECT_EQ(tools.fg2->textMatrix(2, 2), "3");  // fixed length, nullable
    // Leaving the cell makes it white again.
    tools.fg1->setCurrentCell(row == 1 ? 2 : 1, 0);
    EXPECT_EQ(tools.fg1->cellBackColor(row, 0), QColor(255, 255, 255));

    // A double-click on the columns previews as the button does.
    tools.fg2->cellDoubleClicked(1, 0);
    // The total is 1 because the earlier click on Command3, made before a table was chosen, added
    // nothing.
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(caption, "Field");
    EXPECT_EQ(field, "fld");
    EXPECT_EQ(width, 50);
    EXPECT_EQ(heading, "LOWTAB");
    ASSERT_EQ(previewed.size(), 2);
    // A previewed row is the column name, four blanks and the type text from the grid.
    // Lower-casing evens out both the name and the mixed case of varChar.
    EXPECT_EQ(previewed[0].toLower(), "code    varchar(10)");
    EXPECT_EQ(previewed[1].toLower(), "amount    double(8)");
    // No work table is left behind for other workstations to share.
    EXPECT_FALSE(lab.conn->tableExists("xtab"));
}

// The order matters: lowtab is checked while it has no key, then gets one, and is then checked
// again through the button and through a second attempt to add a key.
TEST_P(StructureTools, StructureToolsCheckAndAddPrimaryKeys) {
    dbtools::trial tools;
    tools.show();
    prompts.expectMessage("Table Not found");
    // The button works on the name in TXTTABNAME, so the text is set before the click.
    tools.TXTTABNAME->setText("nosuch");
    QTest::mouseClick(tools.cmdIndex, Qt::LeftButton);

    prompts.expectMessage("No primary set on This 'lowtab' table");
    tools.ChkPrimeryKey("lowtab");
    EXPECT_FALSE(tools.chkPrimeryKeyExists("LOWTAB"));
    EXPECT_TRUE(tools.CreatePrimaryKey("lowtab", "pk_lowtab", "code"));
    EXPECT_TRUE(tools.chkPrimeryKeyExists("lowtab"));
    QString keyName;
    // The name is read back from the database instead of being taken as pk_lowtab, because the
    // backend may choose its own: MariaDB names a primary key PRIMARY whatever the statement says.
    for (const db::IndexInfo& ix : lab.conn->indexes("lowtab"))
        if (ix.primaryKey) keyName = ix.name;
    ASSERT_FALSE(keyName.isEmpty());
    // With a key in place, the button that reported a missing table above now shows the name of
    // the key.
    prompts.expectMessage(keyName);
    tools.TXTTABNAME->setText("LOWTAB");
    QTest::mouseClick(tools.cmdIndex, Qt::LeftButton);
    // A table that has its key already gets none added.
    const size_t indexes = lab.conn->indexes("lowtab").size();
    EXPECT_FALSE(tools.CreatePrimaryKey("lowtab", "pk2", "amount"));
    EXPECT_EQ(lab.conn->indexes("lowtab").size(), indexes);
    // The foreign keys are SQL Server's alone.
    EXPECT_FALSE(tools.cmdfKey->isVisible());
    EXPECT_FALSE(tools.txtchildtable->isVisible());
    EXPECT_TRUE(prompts.messages().size() >= 3);
}

// The three answers take three paths: blanks export the settings to ExpSetting.xml, the name of an
// existing table gives a file with that name, and an unknown name gives a message and no file.
TEST_P(StructureTools, StructureToolsExportOneTableOrTheSettings) {
    // The list is set before the blank answer is given, so that the settings export has a table to
    // work on.
    core::app().settingsTableList = {"systun"};
    dbtools::trial tools;
    tools.show();
    // The window asks for a table name but no path, so the exports are looked for in the lab's
    // temporary folder.
    const QDir folder(lab.folder.path());
    // The answer is two blanks, not an empty text, so input made of blanks alone has to count as
    // no name.
    prompts.expectInput("Please enter the name of table", QString("  "));
    prompts.expectMessageContaining("Data exported to ");
    QTest::mouseClick(tools.cmdConvertTableStructure, Qt::LeftButton);
    EXPECT_TRUE(folder.exists("ExpSetting.xml"));

    prompts.expectInput("Please enter the name of table", QString("lowtab"));
    prompts.expectMessageContaining("Data exported to ");
    QTest::mouseClick(tools.cmdConvertTableStructure, Qt::LeftButton);
    EXPECT_TRUE(folder.exists("lowtab.xml"));

    prompts.expectInput("Please enter the name of table", QString("nosuch"));
    prompts.expectMessage("Table nosuch does not exist");
    QTest::mouseClick(tools.cmdConvertTableStructure, Qt::LeftButton);
    EXPECT_FALSE(folder.exists("nosuch.xml"));
}

// Every TEST_P of this suite runs once for each of the two values, and labBackendName supplies the
// ending of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, StructureTools,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

// The comparison is exact, so the spellings are fixed as they stand, including the blank at the
// end of "Big String " and the capital that alone separates 129 from 130. Several numbers share a
// name, such as 7 and 133 with "Date", so a name does not lead back to one number. The last five
// entries cover gaps inside the range (1, 15, 137) and numbers outside it (206, -1).
TEST(StructureToolsTypes, EveryTypeNumberHasItsNameAndAnyOtherNone) {
    const std::vector<std::pair<int, const char*>> names{{0, "Empty"},
                                                         {2, "Small Integer"},
                                                         {3, "Integer"},
                                                         {4, "Single"},
                                                         {5, "Double"},
                                                         {6, "Currency"},
                                                         {7, "Date"},
                                                         {8, "Big String "},
                                                         {9, "Dispatch"},
                                                         {10, "Error"},
                                                         {11, "Boolean"},
                                                         {12, "Varient"},
                                                         {13, "Unknown"},
                                                         {14, "Decimal"},
                                                         {16, "Tiny Integer"},
                                                         {17, "unsigned Tiny Integer"},
                                                         {18, "Unsigned Small integer"},
                                                         {19, "Unsigned Integer"},
                                                         {20, "Big Integer"},
                                                         {21, "Unsigned Big Integer"},
                                                         {64, "File Time"},
                                                         {72, "GUID"},
                                                         {128, "Binary"},
                                                         {129, "Char"},
                                                         {130, "char"},
                                                         {131, "Numeric"},
                                                         {132, "User Defined"},
                                                         {133, "Date"},
                                                         {134, "Date Time"},
                                                         {135, "Date Time"},
                                                         {136, "Chapter"},
                                                         {138, "prop. varient"},
                                                         {139, "Var Numeric"},
                                                         {200, "var Char"},
                                                         {201, "Long var char"},
                                                         {202, "varChar"},
                                                         {203, "Long var Wchar"},
                                                         {204, "var Binary"},
                                                         {205, "Long Var Binery"},
                                                         {1, "not defined"},
                                                         {15, "not defined"},
                                                         {137, "not defined"},
                                                         {206, "not defined"},
                                                         {-1, "not defined"}};
    for (const auto& [number, name] : names)
        EXPECT_EQ(dbtools::gettypename(number), name) << number;
}

// A quote inside the name has to be doubled: O'TAB becomes 'O''TAB'. Left single, it would end the
// literal after the O and spoil the statement. Just the text is examined, so no SQL Server is
// needed.
TEST(StructureToolsTypes, TheForeignKeyQueryTakesTheChildTableAsALiteral) {
    const QString sql = dbtools::ForeignKeyQuery("O'TAB");
    EXPECT_TRUE(sql.contains("where child_table = 'O''TAB' order by Parent_Table, Child_Table"))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains("sys.sysforeignkeys"));
}

// The printed text is compared byte for byte with a stored file. Without the lab fixture, the test
// has to set up the folder, the prompter, the application state, the settings and the printer
// codes itself, and all of that before the tool is created.
TEST(StructureToolsPrint, PrintDosAllTablesWritesEveryTableWithItsColumns) {
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter prompts;
    // The whole state is copied and replaced by a default one, so values left by earlier tests
    // cannot alter the printed text.
    const core::AppState saved = core::app();
    core::app() = core::AppState{};
    core::app().databaseType = QStringLiteral("ACCESS");
    db::ConnectionPtr conn = folder.openLocalDatabase("Small.mdb");
    core::app().sharedConnection = conn;
    conn->execute("create table systun (code varchar(20), value varchar(255))");
    conn->execute("create table dept (code varchar(5) not null, name varchar(40), rate double)");
    conn->execute("create table xtwork (a varchar(5))");
    // The page printer reads its settings from the cache, as start-up leaves it.
    core::SettingsCachePtr()->clear();
    // Each setting goes into the table and into the cache with the same value N, so the two
    // sources agree.
    for (const char* code : {"sypg12inch", "syreprundat"}) {
        conn->execute("insert into systun (code, value) values (?, 'N')", {QString(code)});
        core::SettingsCachePtr()->add(std::make_shared<syprop>(code, "N"), code);
    }
    printing::InitPrinterControlCodes();
    // The asker is a shared hook. The one installed below captures the local options by reference,
    // so the former one must be back before this test ends.
    auto keepAsker = printing::textPrintOptionsAsker();
    printing::TextPrintOptions options;
    options.filname = folder.file("tables.txt");
    // Answers the request for print options at once with a file name, so the output goes to
    // tables.txt and no dialog waits for input.
    printing::textPrintOptionsAsker() = [&]() -> std::optional<printing::TextPrintOptions> {
        return options;
    };
    {
        // The inner block destroys the window while the connection, the state and the asker it
        // works with are still in place.
        dbtools::trial tools;
        tools.printAllTables();
    }
    // The asker and the state are put back before the first ASSERT, since a failing one returns at
    // once and would leave them changed for the tests that follow.
    printing::textPrintOptionsAsker() = keepAsker;
    core::app() = saved;
    const QString made = folder.file("tables.txt");
    ASSERT_TRUE(QFile::exists(made));
    const QString golden = QStringLiteral(CORV_DBTOOLS_GOLDEN "/print_dos_all_tables.txt");
    // With CORV_WRITE_GOLDEN set to 1 the new output becomes the stored file, so the comparison
    // below then has the output on both sides.
    if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == "1") {
        // QFile::copy does not overwrite an existing file, so the old one has to go first.
        QFile::remove(golden);
        QFile::copy(made, golden);
    }
    QProcess cmp;
    // cmp ends with 0 when the files are identical, 1 when they differ and 2 on trouble such as a
    // missing file. Its output names the first difference and becomes the text of the failure. If
    // cmp cannot be started, waitForFinished returns false and the test fails there.
    cmp.start("cmp", {golden, made});
    ASSERT_TRUE(cmp.waitForFinished(10000));
    EXPECT_EQ(cmp.exitCode(), 0) << cmp.readAllStandardOutput().toStdString();
}

}  // namespace
