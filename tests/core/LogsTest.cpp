#include <QRegularExpression>

#include "CoreFixture.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBarrier.h"
#include "support/ScriptedPrompter.h"

using namespace core;
using coretest::CoreTest;
using coretest::setSetting;

class Logs : public CoreTest {};

TEST_F(Logs, ErrorLineHasTheFieldsInOrder) {
    base::Error e(5, "Invalid procedure call", "frmBook");
    LogError("the message", true, 1, &e);
    LogError("no error", true, 3);
    const QStringList lines = errorLog().split("\r\n");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    const QString stamp = "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d";
    EXPECT_TRUE(
        QRegularExpression(
            "^" + stamp +
            " : tester 1:frmBook \\| 5 \\| Invalid procedure call \\|test 0 \\| the message$")
            .match(lines[0])
            .hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression("^" + stamp + " : tester 3: \\| 0 \\|  \\|test 0 \\| no error$")
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
}

TEST_F(Logs, UnforcedLinesFollowTheLogSwitch) {
    LogError("before the settings", false);
    EXPECT_TRUE(errorLog().isEmpty());
    setSetting("syenablelog", "Y");
    LogError("on", false);
    setSetting("syenablelog", "N");
    LogError("off", false);
    LogError("forced", true);
    const QString log = errorLog();
    EXPECT_TRUE(log.contains("| on\r\n"));
    EXPECT_FALSE(log.contains("| off\r\n"));
    EXPECT_TRUE(log.contains("| forced\r\n"));
}

// An error that reaches a screen's edge is shown with its number, but the
// database's own text and statement only ever reach the error log.
TEST_F(Logs, TheErrorBarrierShowsNoDriverText) {
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("5 : Invalid procedure call");
    ui::guarded("frmBook", [] { throw base::Error(5, "Invalid procedure call", "frmBook"); });
    prompts.expectMessage("The database reported an error. The details are in the error log " +
                          ErrorLogPath() + ".");
    ui::guarded("frmBook", [] {
        throw db::DbError(db::ErrorKind::Constraint, "[driver] CHECK constraint failed: refused",
                          "insert into labm (labno) values ('LB1')", "23000", 3819);
    });
    EXPECT_FALSE(prompts.pending());
    const QString log = errorLog();
    EXPECT_TRUE(log.contains("CHECK constraint failed: refused")) << log.toStdString();
    EXPECT_TRUE(log.contains("insert into labm (labno) values (?)")) << log.toStdString();
    EXPECT_FALSE(log.contains("LB1")) << "a value in the error log";
}

// The error log, which every user may open, keeps a statement without the values it
// carries: a patient's name, age and amounts never go there; its words, tables and
// columns (names in their quotes too) do.
TEST(ValuesLeftOut, EveryValueOfAStatementIsLeftOutAndItsNamesStay) {
    const std::pair<const char*, const char*> cases[] = {
        {"insert into labm (labno, patname, patage, amt) values ('LB1', 'Asha O''Rao', 34, "
         "-1250.5)",
         "insert into labm (labno, patname, patage, amt) values (?, ?, ?, -?)"},
        {"update `labm` set spec1 = \"x;y\", t2.col3 = 1e-5 where labno = 'LB-0000001'",
         "update `labm` set spec1 = ?, t2.col3 = ? where labno = ?"},
        {"select top 10 * from [Lab Test] where tdate >= #01/Jan/2024# and code = 0x1F",
         "select top ? * from [Lab Test] where tdate >= ? and code = ?"},
        {"select * from t where a = 'never closed", "select * from t where a = ?"},
    };
    for (const auto& [sql, shape] : cases) EXPECT_EQ(ValuesLeftOut(sql), shape) << sql;
}

// A write whose connection was lost before the database answered it, reaching a
// screen without a save's mark to tell more, is told as not known: never that nothing
// of it was stored.
TEST_F(Logs, AWriteWhoseAnswerWasLostIsToldAsNotKnown) {
    const db::DbError lost(db::ErrorKind::CommitUnknown, "[driver] Lost connection to server",
                           "update labm set isprint = 1 where rctno = 'R1'", "08S01", 2013);
    EXPECT_EQ(LoggedFailureText("MarkReceiptPrinted", lost), StoredNotKnownWords());
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("The receipt was not marked. " + StoredNotKnownWords());
    ReportFailure("The receipt was not marked.", lost);
    EXPECT_EQ(StoredNotKnownWords(),
              "The connection to the database was lost before the database answered, so whether "
              "this was stored is not known. Look it up before doing it again.");
}

// On a full disk the error log takes nothing: a failure's message says so, and
// where the log is, instead of sending the user to a log without the reason.
TEST_F(Logs, AFullDiskIsToldWhereTheLogCouldNotBeWritten) {
    const QString log = core::app().errorLogFile;
    core::app().errorLogFile = QStringLiteral("/dev/full");
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(
        "The settings were not saved. The details could not be written to the error log "
        "/dev/full: the disk is full.");
    ReportFailure("The settings were not saved.", base::Error(61, "Disk full"));
    prompts.expectMessage(
        "The database reported an error. The details could not be written to the error log "
        "/dev/full: the disk is full.");
    ui::guarded("frmBook", [] {
        throw db::DbError(db::ErrorKind::Other, "database or disk is full", "insert into labm",
                          "HY000", 13);
    });
    EXPECT_FALSE(prompts.pending());
    // A log that takes the next line is pointed to again.
    core::app().errorLogFile = log;
    prompts.expectMessage("The settings were not saved. The details are in the error log " +
                          ErrorLogPath() + ".");
    ReportFailure("The settings were not saved.", base::Error(61, "Disk full"));
}

TEST_F(Logs, QueryLineLayoutAndSwitches) {
    useLocal();
    db::Recordset rs;
    OpenRecordset(rs, "select 1");
    EXPECT_TRUE(queryLog().isEmpty()) << "no settings loaded yet";
    setSetting("syenablelog", "Y");
    OpenRecordset(rs, "select 2");
    const QString log = queryLog();
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d : tester : select 2 "
                                   "\\|  Time Taken [0-9.E-]+\r\n$")
                    .match(log)
                    .hasMatch())
        << log.toStdString();
    setSetting("syqryrq", "N");
    OpenRecordset(rs, "select 3");
    EXPECT_FALSE(queryLog().contains("select 3"));
    setSetting("syqryrq", "Y");
    setSetting("syenablelog", "N");
    OpenRecordset(rs, "select 4");
    EXPECT_FALSE(queryLog().contains("select 4"));
}

TEST_F(Logs, QueryAnalysisRecordsStatementsAndShowsThePreviousRun) {
    db::Connection& c = useLocal();
    int shown = 0;
    SetQueryAnalysisWindowHook([&] { ++shown; });
    ToggleQueryAnalysis();
    EXPECT_TRUE(QueryAnalysisOn());
    EXPECT_EQ(shown, 0);
    c.execute("create table t (code varchar(10))");
    ExecuteSql("insert into t values ('it''s')");
    db::Recordset rs;
    OpenRecordset(rs, "select * from t");
    db::Recordset rows = c.query(
        "select qryId, qry, qorcmdtype, qorQueryEndTime from qorQueryAnalyse order by qryId");
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(ToStr(rows.value("qry")), "insert into t values ('it''s')");
    rows.moveNext();
    EXPECT_EQ(ToStr(rows.value("qry")), "select * from t");
    EXPECT_EQ(ToDbl(rows.value("qorcmdtype")), 0);
    EXPECT_GT(ToDate(rows.value("qorQueryEndTime")).serial(), base::DateTime::today().serial());

    ToggleQueryAnalysis();  // off: the window shows what was recorded
    EXPECT_FALSE(QueryAnalysisOn());
    EXPECT_EQ(shown, 1);
    ToggleQueryAnalysis();  // on again: the previous rows are shown first, then emptied
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(c.query("select * from qorQueryAnalyse").recordCount(), 0);
    ToggleQueryAnalysis();
    SetQueryAnalysisWindowHook({});
}

TEST_F(Logs, SlowStatementsAreRecordedOnlyOnServerTypes) {
    db::Connection& c = useLocal();
    LogLongQuery("select 1", 4.5, 0);  // ACCESS: never
    EXPECT_FALSE(c.tableExists("COMM_LONG_Query"));
}
