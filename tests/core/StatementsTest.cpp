/*
 * Runs statements that succeed, fail or are refused, and checks each trace they leave: the error
 * that is raised, the message shown, the list of recent queries, the error log and the
 * QOR_ERROR_REPORT table. Most tests first call useLocal() to work on a local database; two leave
 * it out on purpose to see what happens when the shared connection is not open. The recent-query
 * list and the log are shared by the statement functions, so the checks depend on the order of the
 * calls before them.
 */
#include <QRegularExpression>

#include "CoreFixture.h"
#include "app/core/Logs.h"
#include "app/core/QueryError.h"
#include "app/core/Statements.h"
#include "platform/db/DbError.h"

using namespace core;
using coretest::CoreTest;

class Statements : public CoreTest {};

TEST_F(Statements, OnlySelectsOpenUnlessAllowed) {
    db::Connection& c = useLocal();
    c.execute("create table t (code varchar(10))");
    db::Recordset rs;
    // Leading blanks and a line break right after the word select must not make the check refuse
    // the query.
    OpenRecordset(rs, "  select\ncount(*) from t");
    EXPECT_EQ(ToDbl(rs.value(0)), 0);
    // Taken after the accepted select, so that an unchanged size shows the refused update was not
    // remembered.
    const int remembered = RecentQueries().size();

    prompts.expectMessage("Only Select commands are allowed in open recordset");
    try {
        OpenRecordset(rs, "update t set code = 'x'");
        FAIL() << "an update was opened";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 1122);
        EXPECT_EQ(e.description(), "Error in open Recordset. Only select commands are allowed");
    }
    EXPECT_EQ(RecentQueries().size(), remembered);
    // The last argument lifts the restriction, and the insert really runs: the table has one row
    // afterwards.
    OpenRecordset(rs, "insert into t values ('a')", 3, 1, nullptr, true);
    EXPECT_EQ(c.query("select code from t").recordCount(), 1);
}

TEST_F(Statements, FailedSelectIsLoggedRecordedAndRaisedAsTheDatabaseSaidIt) {
    useLocal();
    db::Recordset rs;
    const QString sql = "select * from nosuchtable where code = 'it''s'";
    try {
        OpenRecordset(rs, sql);
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::MissingTable);
        EXPECT_TRUE(e.description().contains("nosuchtable")) << e.description().toStdString();
    }
    // The list of recent queries keeps the full text, values included, even though the statement
    // failed.
    EXPECT_EQ(RecentQueries().last(), sql);
    // The error log, which every user may open, has the statement without its values.
    const QString log = errorLog();
    // The quoted literal, with its doubled quote, is replaced as a whole by one question mark.
    const QString shape = "select * from nosuchtable where code = ?";
    EXPECT_TRUE(log.contains("\r\nQuery " + shape + "\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("| Error in Query " + shape + "\r\n"));
    EXPECT_FALSE(log.contains("it''s")) << log.toStdString();
    // The record stands in the database, with the quotes of the statement intact.
    db::Connection other;
    other.openLocalFile(local->localFilePath(), false);
    db::Recordset rows = other.query("select * from QOR_ERROR_REPORT");
    ASSERT_EQ(rows.recordCount(), 1);
    // Each of the text fields checked here is stored with one blank at its end.
    EXPECT_EQ(ToStr(rows.value("qryText")), sql + " ");
    EXPECT_TRUE(ToStr(rows.value("ErrDescription")).endsWith(" "));
    EXPECT_EQ(ToStr(rows.value("qryUser")), "tester ");
    EXPECT_EQ(ToStr(rows.value("qrySessionId")), "S0000007 ");
    EXPECT_EQ(ToDate(rows.value("QryDateTime")), base::DateTime::today());
}

TEST_F(Statements, ReportingOnABrokenSharedConnectionDoesNotReenterItself) {
    // The shared connection was never opened; the records go to a file of their
    // own. Reading the server time fails the same way and falls back to the clock.
    auto records = folder.openLocalDatabase("records.mdb");
    // The error records go to this connection, because the shared one cannot take them.
    app().savedConnectionString = records->connectionString();
    // For this type the server time comes from a SELECT, which fails on the same connection while
    // the first failure is being reported. Without protection against re-entry, reporting that
    // second failure would start the cycle again.
    app().databaseType = "SQL";
    // The slow-query record of SQL Server cannot be declared on the broken connection.
    prompts.allowAnyMessage();
    db::Recordset rs;
    try {
        OpenRecordset(rs, "select 1 from t");
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::NotOpen) << "the failure itself reaches the caller";
    }
    // Filters on the statement, trailing blank included, since the failed time query may have left
    // a record of its own.
    db::Recordset rows =
        records->query("select qryText from QOR_ERROR_REPORT where qryText = 'select 1 from t '");
    EXPECT_EQ(rows.recordCount(), 1);
    EXPECT_TRUE(errorLog().contains("| Error in Query SELECT getDATE() AS MYDATE \r\n"));
    // Plain numbers are masked in the log as well: the 1 became a question mark.
    EXPECT_TRUE(errorLog().contains("| Error in Query select ? from t\r\n"))
        << errorLog().toStdString();
}

TEST_F(Statements, AFailedStatementSaysSoAndOnlyTheErrorLogHasTheDatabaseText) {
    useLocal();
    // Registered once, for the first call; the silent call at the end shows no box.
    prompts.expectMessage(
        "The database did not accept the change. The details are in the error "
        "log " +
        ErrorLogPath() + ".");
    try {
        ExecuteSql("delete from nosuchtable");
        FAIL();
    } catch (const QueryError& e) {
        EXPECT_EQ(e.number(), 1122);
        EXPECT_EQ(e.description(), "Error has ocurred in execution query ");
        // The database's own wording travels apart from the general description, and LogError
        // joins the two in the log when it is given the error.
        EXPECT_TRUE(e.databaseDescription().contains("no such table"));
        LogError("handler", true, 1, &e);
    }
    EXPECT_TRUE(errorLog().contains("| 1122 | Error has ocurred in execution query no such table"))
        << errorLog().toStdString();
    EXPECT_TRUE(
        errorLog().contains("The database did not accept the change.\r\ndelete from "
                            "nosuchtable"))
        << errorLog().toStdString();
    // Silent: no box, the same error.
    EXPECT_THROW(ExecuteSql("delete from nosuchtable", nullptr, true), QueryError);
    EXPECT_EQ(RecentQueries().last(), "delete from nosuchtable");
}

TEST_F(Statements, RememberQueryKeepsTheLast51) {
    // Of the 60 entries the oldest nine are dropped, leaving 10 to 60, which makes 51.
    for (int i = 1; i <= 60; ++i) RememberQuery(QString::number(i));
    const QStringList& q = RecentQueries();
    ASSERT_EQ(q.size(), 51);
    EXPECT_EQ(q.first(), "10");
    EXPECT_EQ(q.last(), "60");
}

TEST_F(Statements, ServerNowOnTheLocalFileIsTheClockInWholeSeconds) {
    app().databaseType = "MYSQL";  // no statement: the shared connection is not even open
    // Cut to whole seconds as well, because ServerNow returns no fractions and could otherwise
    // appear to lie before this moment.
    const base::DateTime before = base::DateTime::now().wholeSeconds();
    const base::DateTime now = ServerNow();
    EXPECT_EQ(now, now.wholeSeconds());
    // Serials count days, so the difference times 86400 is in seconds; two are allowed for a clock
    // tick between the calls.
    EXPECT_LE(std::abs(now.serial() - before.serial()) * 86400, 2.0);
}

TEST_F(Statements, ValueLookupsCompareAsTextOrNumber) {
    db::Connection& c = useLocal();
    c.execute("create table pat (code varchar(20), age integer)");
    c.execute("insert into pat values ('O`Neil', 40)");
    c.execute("insert into pat values ('LB1', 7)");
    // The value is passed by reference and changed: the apostrophe becomes a backtick, the form in
    // which the row was stored.
    QString v = "O'Neil";
    EXPECT_FALSE(IsValueAbsent("s", v, "code", "pat"));
    EXPECT_EQ(v, "O`Neil");
    QString other = "x' or '1'='1";
    // A condition of blanks counts as no condition, and the quotes in the value stay part of the
    // value.
    EXPECT_TRUE(IsValueAbsent("S", other, "code", "pat", "   "));
    QString age = "40";
    EXPECT_FALSE(IsValueAbsent("N", age, "age", "pat"));
    // The extra condition narrows the search to LB1, whose age is 7, so 40 is absent there.
    EXPECT_TRUE(IsValueAbsent("N", age, "age", "pat", "code = 'LB1'"));
    QString bad = "4 or 1=1";
    // A numeric value is checked before use; text after the number raises an error.
    EXPECT_THROW(IsValueAbsent("N", bad, "age", "pat"), base::Error);

    // Returns the value as the table spells it, or the text passed in when no row matches.
    EXPECT_EQ(LookupWhereValue("S", "lb1", "code", "pat"), "LB1");
    EXPECT_EQ(LookupWhereValue("S", "none", "code", "pat"), "none");
    EXPECT_EQ(LookupWhereValue("s", "7", "age", "pat"), "7");
    // The column is an integer, so a text that is not a number raises an error even with the type
    // "s".
    EXPECT_THROW(LookupWhereValue("s", "LB1", "age", "pat"), base::Error);
}
