// The session's mark of its transactions on a node of the cluster at the edges of a
// commit: a mark table gone (a proxy that moved the session to another node) is made
// again, and a mark that cannot be read after the node answered the commit leaves the
// commit's end not known, never "not stored". The saves then find out by their own
// keys what the database holds.
#include <gtest/gtest.h>

#include "accounts/PaymentsFixture.h"
#include "app/core/SaveAgain.h"
#include "support/CommitCutter.h"
#include "support/LostCommitDesk.h"
#include "support/MariaDb.h"
#include "support/MariaDbCluster.h"

namespace {

using testsupport::CommitCutter;

class SessionMark : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_CLUSTER(cluster);
        database = std::make_unique<testsupport::MariaDbDatabase>(cluster.socket(1));
        REQUIRE_MARIADB(*database);
        setup = database->connection();
        setup->execute("create table t (id int primary key)");
    }
    std::int64_t rows() { return setup->query("select count(*) from t").value(0).toInteger(); }
    // The statement that takes the session's temporary tables away, as a session
    // moved to another node finds them.
    static void dropMark(db::Connection& c) {
        c.execute("drop temporary table if exists corv_session_mark");
    }

    testsupport::MariaDbCluster cluster;
    std::unique_ptr<testsupport::MariaDbDatabase> database;
    db::ConnectionPtr setup;
};

TEST_F(SessionMark, AMarkGoneIsMadeAgainAndATransactionItEndedRunsAgainOnce) {
    db::ConnectionPtr c = database->openAnother();
    c->beginTransaction();
    c->execute("insert into t values (1)");
    c->commit();

    // Between two transactions: the next one makes it again and is stored.
    dropMark(*c);
    c->beginTransaction();
    c->execute("insert into t values (2)");
    c->commit();
    EXPECT_EQ(rows(), 2);

    // Inside one: the transaction is gone with it, a conflict, and nothing of it stays.
    c->beginTransaction();
    c->execute("insert into t values (3)");
    dropMark(*c);
    try {
        c->commit();
        ADD_FAILURE() << "a commit without its mark told stored";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::Conflict) << e.what();
    }
    if (c->transactionLevel() > 0) c->rollback();
    EXPECT_EQ(rows(), 2);

    // A save so ended runs again once, and is stored once.
    int tries = 0;
    core::SaveAgainOnConflict(*c, "a save", [&] {
        c->beginTransaction();
        c->execute("insert into t values (4)");
        if (++tries == 1) dropMark(*c);
        c->commit();
    });
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(rows(), 3);
}

TEST_F(SessionMark, AMarkThatCannotBeReadAfterTheCommitLeavesItsEndNotKnown) {
    CommitCutter cutter(cluster.socket(1));
    ASSERT_TRUE(cutter.listening());
    db::Connection c;
    c.openOdbc(cutter.through(cluster.connectionString(1, database->name())), db::Dialect::MySql);
    c.setLostConnectionHandler([](const db::DbError&) { return true; });
    int id = 10;
    for (const CommitCutter::Cut cut :
         {CommitCutter::Cut::AtTheNextCommand, CommitCutter::Cut::NextFindsNoTable}) {
        SCOPED_TRACE(cut == CommitCutter::Cut::AtTheNextCommand ? "connection ended"
                                                                : "table missing");
        const std::int64_t before = rows();
        c.beginTransaction();
        c.execute("insert into t values (?)", {++id});
        cutter.arm(cut);
        try {
            c.commit();
            ADD_FAILURE() << "the commit told stored without its mark";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::CommitUnknown) << e.what();
        }
        EXPECT_TRUE(cutter.cutMade());
        EXPECT_EQ(rows(), before + 1) << "the node kept it";
        // The session goes on: its next transaction is marked and stored.
        c.beginTransaction();
        c.execute("insert into t values (?)", {++id});
        c.commit();
        EXPECT_EQ(rows(), before + 2);
    }
}

// The booking save and the payment save on a node of the cluster, their commit cut
// on the way or their mark unreadable after it: each says what the database holds.
class ClusterLostCommit : public paymentstest::Payments {
protected:
    QString server() const override { return cluster.available() ? cluster.socket(1) : QString(); }
    void SetUp() override {
        REQUIRE_CLUSTER(cluster);
        Payments::SetUp();
    }
    testsupport::MariaDbCluster cluster;
};

TEST_P(ClusterLostCommit, TheBookingAndThePaymentSayWhatTheDatabaseKept) {
    using testsupport::LostEnd;
    const testsupport::LostCase cases[] = {
        {CommitCutter::Cut::BeforeTheAnswer, true, LostEnd::Stored, "answer lost"},
        {CommitCutter::Cut::BeforeTheServer, true, LostEnd::NotStored, "commit lost"},
        {CommitCutter::Cut::NextFindsNoTable, true, LostEnd::Stored, "mark gone"}};
    int n = 0;
    for (const testsupport::LostCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool kept = c.end == LostEnd::Stored;
        const QString labNo = QStringLiteral("LB-%1").arg(++n, 7, 10, QLatin1Char('0'));
        {
            testsupport::LostCommitDesk desk(lab);
            booking::BookingEntry e = entry({"THY"}, labNo);
            e.amttot = e.Testamt = "1000";
            e.tamtPAID = "300";
            e.balamt = "700";
            desk.arm(c.cut);
            if (kept)
                testsupport::ExpectLostEndMessage(prompts, c, "the booking", "lab no. " + labNo);
            EXPECT_EQ(save(e), kept) << host.errors.join("\n").toStdString();
            EXPECT_TRUE(desk.cutter.cutMade());
            EXPECT_EQ(lab.number("select count(*) from labm where labno = ?", {labNo}),
                      kept ? 1 : 0);
            if (!kept) {
                ASSERT_EQ(host.errors.size(), 1);
                EXPECT_EQ(host.errors[0],
                          "The booking is not saved. " +
                              testsupport::LostEndText(c, "the booking", "lab no. " + labNo));
                host.errors.clear();
                EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
            }
        }
        testsupport::LostCommitDesk desk(lab);
        // Apart from the receipt series the bookings draw from.
        const QString receipt = QStringLiteral("PR-%1").arg(n, 6, 10, QLatin1Char('0'));
        desk.arm(c.cut);
        testsupport::ExpectLostEnd(prompts, c, "the payment", "receipt no. " + receipt, [&] {
            core::Notices notices;
            accounts::SaveBalancePayment(payment(labNo, receipt, 200), notices);
            core::ShowNotices(notices);
        });
        EXPECT_EQ(lab.number("select count(*) from payment where rectno = ?", {receipt}),
                  kept ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cluster, ClusterLostCommit,
                         testing::Values(testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
