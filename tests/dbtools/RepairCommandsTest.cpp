// Indexing and the repair commands of data already stored, on both databases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Indexes.h"
#include "app/core/Logs.h"
#include "app/core/TempTables.h"
#include "app/core/frmDetailError.h"
#include "app/dbtools/RepairCommands.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace {

using testsupport::LabBackend;

// Each test written with TEST_P runs once for each backend named at the end of the suite. The base
// class supplies `lab`, the database under test, and `prompts`, the script of messages a command
// may show and the answers it gets. Results are compared as text, one string for a row with its
// fields joined by a bar, such as `L1|Anita|0`.
class RepairCommands : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A skip or fatal failure inside the base set-up only returns from that function, so it is
        // asked for here. Without this the set-up would go on to create tables with no database
        // behind it.
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        testsupport::CreateDeclaredTables({"CONSMAST"});
    }
    void run(const QString& sql, const db::Params& values = {}) { lab.conn->execute(sql, values); }
    QStringList column(const QString& sql) { return lab.rowsOf(sql); }
    // Three bookings, one for each case of the fill commands: L1 has blank names and codes that
    // exist, L2 has codes P9 and C9 that no row carries, and L3 has its names already. All start
    // with isuploaded 1, so a 0 afterwards marks a row the command wrote to.
    void bookings() {
        run("insert into patient (code, name) values ('P1', 'Anita')");
        // The doubled quote stores the name as O'Brien, so filling it in also shows that a quote
        // in a name survives the command.
        run("insert into consmast (code, name) values ('C1', 'O''Brien')");
        run("insert into labm (labno, pcode, patname, refcon, consname, isuploaded) values "
            "('L1', 'P1', '', 'C1', '', 1)");
        run("insert into labm (labno, pcode, patname, refcon, consname, isuploaded) values "
            "('L2', 'P9', ' ', 'C9', '', 1)");
        run("insert into labm (labno, pcode, patname, refcon, consname, isuploaded) values "
            "('L3', 'P1', 'Kept', 'C1', 'Kept too', 1)");
    }
};

// The account that stays depends on the voucher kind: LR rows keep SALE, LP and PP rows keep CASH,
// and their other rows go to PCA. So `LR|CASH` becomes `LR|PCA` while `LP|CASH` stays. A JV row is
// left alone although its account is SALE.
TEST_P(RepairCommands, UpdatePreviousAccountsMovesEveryOtherBillAndPaymentRowToTheParty) {
    const char* rows[][2] = {{"LR", "SALE"}, {"LR", "CASH"}, {"LP", "CASH"}, {"LP", "SALE"},
                             {"PP", "CASH"}, {"PP", "BANK"}, {"JV", "SALE"}};
    int n = 0;
    // The running number gives vcode 1 to 7. With one digit each, ordering by it gives the rows
    // back in the order of the array, also when it is compared as text.
    for (auto& r : rows)
        run("insert into accounts (vcode, tc, acode) values (?, ?, ?)",
            {QString::number(++n), r[0], r[1]});
    const QStringList before = column("select tc, acode from accounts order by vcode");

    // The role is checked before the question is asked: as USER the password message is the only
    // one scripted, and the command returns false.
    core::app().currentUserRole = "USER";
    prompts.expectMessage("You need Manager password to access this option");
    EXPECT_FALSE(dbtools::UpdatePreviousAccounts());
    core::app().currentUserRole = "MANAGER";
    prompts.expectMessage("Are you sure you want to update previous accounts entries", ui::No);
    EXPECT_FALSE(dbtools::UpdatePreviousAccounts());
    // Compared after both the refusal and the No, so neither way out may have written a row.
    EXPECT_EQ(column("select tc, acode from accounts order by vcode"), before);

    prompts.expectMessage("Are you sure you want to update previous accounts entries", ui::Yes);
    EXPECT_TRUE(dbtools::UpdatePreviousAccounts());
    EXPECT_EQ(
        column("select tc, acode from accounts order by vcode"),
        QStringList({"LR|SALE", "LR|PCA", "LP|CASH", "LP|PCA", "PP|CASH", "PP|PCA", "JV|SALE"}));
}

// The commands share one set of rows and run in order, so each step starts from what the one
// before it left, including the isuploaded marks.
TEST_P(RepairCommands, TheBookingsCommandsThroughTheirMenuEntries) {
    bookings();
    run("insert into labtest (labno, tcode, isperf) values ('L1', 'T1', 'N')");
    run("insert into labtest (labno, tcode, isperf) values ('L2', 'T1', '')");
    shell::MDIForm1 w;

    // The answer has to be scripted before the menu entry runs, because the message comes up while
    // runMenu is still working.
    prompts.expectMessage("DONE");
    w.runMenu("MNUFILLPATNAME");
    // A blank name takes the patient's; a code no patient has gives an empty name.
    EXPECT_EQ(column("select labno, patname, isuploaded from labm order by labno"),
              QStringList({"L1|Anita|0", "L2||0", "L3|Kept|1"}));

    prompts.expectMessage("DONE");
    w.runMenu("MNUFILLCONSNAME");
    // L1 and L2 already stand at 0 from the step before. L3 still at 1 shows that a booking whose
    // name was filled is not written again.
    EXPECT_EQ(column("select labno, consname, isuploaded from labm order by labno"),
              QStringList({"L1|O'Brien|0", "L2||0", "L3|Kept too|1"}));

    prompts.expectMessage(shell::kChangesEveryonesData, ui::Yes);
    w.runMenu("MNUPERFY");
    // One tested row held N and the other an empty text; a single distinct value means both were
    // changed.
    EXPECT_EQ(column("select distinct isperf from labtest"), QStringList({"Y"}));

    core::app().currentUserRole = "USER";
    prompts.expectMessage("You need Manager password to access this option");
    w.runMenu("MNUFILLPATNAME");
    core::app().currentUserRole = "MANAGER";

    // Two messages in this order: the warning that everyone's data is changed, answered Yes, and
    // then the closing word.
    prompts.expectMessage(shell::kChangesEveryonesData, ui::Yes).expectMessage("DONE");
    w.runMenu("MNUBLANKLABNO");
    // Row counts are never negative, so a sum of 0 proves each of the three tables empty. The
    // patients go together with the bookings.
    EXPECT_EQ(lab.rows("labm") + lab.rows("labtest") + lab.rows("patient"), 0);
}

// The fill has to be all or nothing. L1, L2 and L4 have blank names and L3 is passed over, so the
// refusal of L4 can come after L1 was written; without a rollback L1 would then read `L1|Anita|0`.
TEST_P(RepairCommands, AFailingStatementLeavesEveryRowAsItWas) {
    bookings();
    run("insert into labm (labno, pcode, patname, isuploaded) values ('L4', 'P1', '', 1)");
    const QStringList before = column("select labno, patname, isuploaded from labm order by labno");
    // The third booking to be filled is refused by the database itself.
    lab.failOn("LABM", "update", "NEW.LABNO = 'L4'");
    prompts.expectMessage(
        "The database did not accept the change. The details are in the error log " +
        core::ErrorLogPath() + ".");
    EXPECT_FALSE(dbtools::FillPatName());
    EXPECT_EQ(column("select labno, patname, isuploaded from labm order by labno"), before);
}

// T1 has no department and takes D1 from its head H1, T2 keeps its own D2 and its isuploaded 1,
// and T3 names a head H9 that does not exist, so it stays empty but is marked 0.
TEST_P(RepairCommands, FillCorrectDeptGivesTestsTheirHeadsDepartmentAndBookedRowsTheirTests) {
    run("insert into testlibhead (code, dcode) values ('H1', 'D1')");
    run("insert into testlib (code, lcode, dcode, isuploaded) values ('T1', 'H1', '', 1)");
    run("insert into testlib (code, lcode, dcode, isuploaded) values ('T2', 'H1', 'D2', 1)");
    run("insert into testlib (code, lcode, dcode, isuploaded) values ('T3', 'H9', '', 1)");
    // Each entry is a booking and a test code. T4 is in no library row, which covers a booked test
    // whose code is unknown.
    for (const char* r : {"L1|T1", "L2|T1", "L1|T2", "L1|T3", "L1|T4"}) {
        const QStringList p = QString(r).split('|');
        run("insert into labtest (labno, tcode, dcode) values (?, ?, 'OLD')", {p[0], p[1]});
    }
    prompts.expectMessage("Done");
    EXPECT_TRUE(dbtools::FillCorrectDept());
    EXPECT_EQ(column("select code, dcode, isuploaded from testlib order by code"),
              QStringList({"T1|D1|0", "T2|D2|1", "T3||0"}));
    // The library has to be filled before the booked rows: L1|T1 can only get D1 once T1 has it.
    // OLD is overwritten on every row, with an empty text where the test has no department or is
    // unknown.
    EXPECT_EQ(column("select labno, tcode, dcode from labtest order by tcode, labno"),
              QStringList({"L1|T1|D1", "L2|T1|D1", "L1|T2|D2", "L1|T3|", "L1|T4|"}));
}

// The time of day travels with the date: L1 keeps its 10:30, and L2, booked with a date alone,
// reads 00:00.
TEST_P(RepairCommands, FillDateInBilltrGivesTheBookedTestsTheirBookingsDate) {
    run("insert into labm (labno, tdate) values ('L1', ?)",
        {base::Value(base::DateTime::fromParts(2026, 12, 1, 10, 30))});
    run("insert into labm (labno, tdate) values ('L2', ?)",
        {base::Value(base::DateTime::fromParts(2026, 12, 2))});
    run("insert into labtest (labno, tcode) values ('L1', 'T1')");
    run("insert into labtest (labno, tcode) values ('L2', 'T1')");
    prompts.expectMessage("Done");
    EXPECT_TRUE(dbtools::FillDateInBilltr());
    QStringList dates;
    // Each value passes through ToDate and one fixed format, so the comparison does not depend on
    // how either database writes a date.
    for (db::Recordset rs = lab.conn->query("select tdate from labtest order by labno"); !rs.eof();
         rs.moveNext())
        dates << core::ToDate(rs.value(0)).toQDateTime().toString("dd/MM/yyyy HH:mm");
    EXPECT_EQ(dates, QStringList({"01/12/2026 10:30", "02/12/2026 00:00"}));
}

TEST_P(RepairCommands, DropLabtestIndexSaysDoneAlsoWhenThereIsNoIndex) {
    if (GetParam() == LabBackend::MariaDb) {
        // No statement for this server: only the closing word.
        prompts.expectMessage("Done");
        dbtools::DropLabtestIndex(nullptr);
        return;
    }
    // The drop goes by the index's name, so the column it covers does not matter here.
    run("create index LabTest_Tval on labtest (labno)");
    prompts.expectMessage("Done");
    dbtools::DropLabtestIndex(nullptr);
    EXPECT_EQ(column("select name from sqlite_master where name = 'LabTest_Tval'"), QStringList());

    // The index is gone now, so the second drop fails and opens a modal error window that blocks
    // the call. The timer still fires inside that window's own event loop and presses its button;
    // the count shows that it came up exactly once.
    int details = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<core::frmDetailError*>(QApplication::activeModalWidget())) {
            ++details;
            QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        }
    });
    answer.start(20);
    prompts
        .expectMessage("The database did not accept the change. The details are in the error log " +
                       core::ErrorLogPath() + ".")
        .expectMessage("Done");
    // A failed drop is told and logged, yet the command still ends with its closing word.
    dbtools::DropLabtestIndex(nullptr);
    answer.stop();
    EXPECT_EQ(details, 1);
    QFile log(core::app().errorLogFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("WHILE DROPING INDEX LABTEST.TVAL"));
}

TEST_P(RepairCommands, IndexingMakesTheThirtyNineIndexesTwiceOverAndCleansUp) {
    QStringList tables;
    // The list names a table once for each of its indexes and not always in the same case, as in
    // labtest and LABBILLTR, so each table is collected once whatever its case.
    for (const auto& i : dbtools::MainTableIndexes())
        if (!tables.contains(i.table, Qt::CaseInsensitive)) tables << i.table;
    testsupport::CreateDeclaredTables(tables + QStringList{"LabStockMonth"});
    // A stock line written around the postings, as by the SQL console: the command
    // carries it.
    run("insert into labbilltr (billno, tc, icode, ri, qty, labno, bdate) values ('b00001', "
        "'PU', 'TUBE', 'R', 5, ' ', '2024-05-01')");
    // A table with the name of a temporary one, which the clean-up after the indexing has to drop.
    const QString leftover = core::TempTableName("rep");
    run("create table " + leftover + " (a integer)");
    auto indexNames = [&] {
        QStringList names;
        if (GetParam() == LabBackend::LocalFile) {
            QProcess p;
            // The names are read by the sqlite3 command-line tool, outside the program's own
            // connection, so that tool must be on the path. It may print several names on a line,
            // hence the split at any white space.
            p.start("sqlite3", {lab.conn->localFilePath(), ".indexes"});
            EXPECT_TRUE(p.waitForFinished(20000));
            names = QString::fromUtf8(p.readAllStandardOutput())
                        .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        } else {
            // The server returns a row for each column of an index, so a name can come more than
            // once; the checks only ask whether it is there.
            for (const QString& t : tables)
                for (db::Recordset rs = lab.conn->query("show index from " + t); !rs.eof();
                     rs.moveNext())
                    names << core::ToStr(rs.value("Key_name"));
        }
        return names;
    };
    QStringList expected;
    for (const auto& i : dbtools::MainTableIndexes())
        expected << core::IndexName(i.table, i.columns);
    // Fatal on purpose, since fixed positions in the list are read next.
    ASSERT_EQ(expected.size(), 39);
    EXPECT_EQ(expected[14], "labtest_labno_ISPERF");
    EXPECT_EQ(expected[37], "LABBILLTR_icode_bdate");

    // The second round meets indexes and carried stock that already exist and must give the same
    // result.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QStringList shown;
        dbtools::Mnuindex_Click(nullptr, [&](const QString& t) { shown << t; });
        // One line for each of the 39 indexes and a last one for the stock.
        ASSERT_EQ(shown.size(), 40);
        EXPECT_EQ(shown[0], "Creating Index on patient With Name patient_code");
        EXPECT_EQ(shown[14], "Creating Index on labtest With Name labtest_labno_ISPERF");
        EXPECT_EQ(shown[39], "Carrying the stock of every month");
        // The posting of 5 on 2024-05-01 becomes month 202405 with balance 5 and one line, beside
        // an opening row for month 0. A second round that added instead of rebuilding would show
        // 10.
        EXPECT_EQ(lab.rowsOf("select icode, tc, mon, balance, linecount from labstockmonth "
                             "order by mon"),
                  QStringList({"TUBE|PU|0|0|0", "TUBE|PU|202405|5|1"}));
        const QStringList have = indexNames();
        for (const QString& name : expected) EXPECT_TRUE(have.contains(name)) << name.toStdString();
        // The clean-up screen drops the leftovers by itself and closes.
        auto cleanUp = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmDeletTemp") return true;
            return false;
        };
        // Waiting this way keeps the event loop running, which the clean-up screen needs to do its
        // work and close; the limit is ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !cleanUp(); }, 10000));
        EXPECT_FALSE(lab.conn->tableExists(leftover));
    }

    // A table the database lacks: its message, and every other index is made.
    run(GetParam() == LabBackend::LocalFile ? "drop index tagmemo_tagname" : "drop table tagmemo");
    if (GetParam() == LabBackend::LocalFile) run("drop table tagmemo");
    // The local file's index check finds no table first; then the table whose index
    // was not made, the database's words in the error log alone.
    if (GetParam() == LabBackend::LocalFile) prompts.expectMessage("Table Not found");
    prompts.expectMessage("The index on tagmemo was not made. The details are in the error log " +
                          core::ErrorLogPath() + ".");
    dbtools::Mnuindex_Click();
    // indexNames reads this list by reference, so the dropped table is taken out before it is
    // called; asking the server for its indexes would fail.
    tables.removeAll("tagmemo");
    const QStringList have = indexNames();
    // The last of the 39 names belongs to tagmemo and is left out.
    for (const QString& name : expected.mid(0, 38))
        EXPECT_TRUE(have.contains(name)) << name.toStdString();
    // The clean-up screen must be gone before the test ends, or it would still be open when the
    // database is taken down.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmDeletTemp") return false;
            return true;
        },
        10000));
}

INSTANTIATE_TEST_SUITE_P(Backends, RepairCommands,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

// Needs no database, as it only compares the text of the statement, double blank included. The
// empty text for MYSQL means there is nothing to run, which is why the MariaDB case above expects
// the closing word alone.
TEST(RepairCommandStatements, DropLabtestIndexByDatabaseType) {
    EXPECT_EQ(dbtools::DropLabtestIndexStatement("ACCESS"), "DROP INDEX  LabTest_Tval on labtest");
    EXPECT_EQ(dbtools::DropLabtestIndexStatement("SQL"), "DROP INDEX  Labtest.LabTest_Tval");
    EXPECT_EQ(dbtools::DropLabtestIndexStatement("ORACLE"), "DROP INDEX  LabTest_Tval");
    EXPECT_EQ(dbtools::DropLabtestIndexStatement("MYSQL"), "");
}

}  // namespace
