// The session's mark of its transactions on a node of the cluster at the edges of a
// commit: a mark table gone (a proxy that moved the session to another node) is made
// again, and a mark that cannot be read after the node answered the commit leaves the
// commit's end not known, never "not stored". The saves then find out by their own
// keys what the database holds.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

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
// on the way or their mark unreadable after it: each says what the database holds of
// its own work, whatever another desk on another node writes of the booking
// meanwhile (a sample collection mark, the upload's mark, a later payment's voucher
// under the lab number).
class ClusterLostCommit : public paymentstest::Payments {
protected:
    QString server() const override { return cluster.available() ? cluster.socket(1) : QString(); }
    void SetUp() override {
        REQUIRE_CLUSTER(cluster);
        Payments::SetUp();
    }
    // A desk of the same database on another node.
    db::ConnectionPtr otherNode() {
        auto c = std::make_shared<db::Connection>();
        c->openOdbc(cluster.connectionString(2, lab.maria->name()), db::Dialect::MySql);
        return c;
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
            const db::ConnectionPtr elsewhere = otherNode();
            desk.meanwhile = [&] {
                elsewhere->execute(
                    "update labm set iscollected = 1, isuploaded = 1 where labno = ?", {labNo});
            };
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
        const db::ConnectionPtr elsewhere = otherNode();
        desk.meanwhile = [&] {
            elsewhere->execute(
                "insert into accounts (vcode, tc, refno, acode, drcr, amt) values "
                "(?, 'PP', ?, 'PCA', 'C', 5)",
                {QStringLiteral("PP%1").arg(90 + n), labNo});
        };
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

// The desk's commit is lost on node 1 and the desk connects again through a proxy
// that now leads to node 2. What node 2 reads of the save is what the cluster keeps
// only once the lost session on node 1 has ended: the look-up waits for it there
// (reached directly) and ends it when it does not end within the wait, so that a
// COMMIT that reaches node 1 late finds no session. A commit node 1 answered is found
// on node 2.
TEST_P(ClusterLostCommit, TheLookUpOnAnotherNodeWaitsForTheLostSessionOnItsOwnNode) {
    db::setOutliveSeconds(1);
    struct Restored {
        ~Restored() { db::setOutliveSeconds(10); }
    } restored;
    struct Case {
        CommitCutter::Cut cut;
        bool kept;
        const char* name;
    };
    int n = 0;
    for (const Case& c : {Case{CommitCutter::Cut::BeforeTheAnswer, true, "answer lost"},
                          Case{CommitCutter::Cut::LateToTheServer, false, "commit late"}}) {
        SCOPED_TRACE(c.name);
        const QString labNo = QStringLiteral("LB-%1").arg(++n, 7, 10, QLatin1Char('0'));
        testsupport::LostCommitDesk desk(lab);
        booking::BookingEntry e = entry({"THY"}, labNo);
        desk.arm(c.cut, std::chrono::milliseconds(4000));
        desk.cutter.sendNewTo(cluster.socket(2));
        if (c.kept)
            prompts.expectMessage(
                "The connection to the database was lost while the booking was "
                "being saved. It is saved with lab no. " +
                labNo + ".");
        EXPECT_EQ(save(e), c.kept) << host.errors.join("\n").toStdString();
        EXPECT_TRUE(desk.cutter.cutMade());
        EXPECT_EQ(desk.asked, 1);
        if (!c.kept) {
            EXPECT_EQ(host.errors,
                      QStringList{"The booking is not saved. The connection to the database was "
                                  "lost while the booking was being saved, and the database did "
                                  "not keep it."});
            host.errors.clear();
            const QDeadlineTimer deadline(30000);
            while (!desk.cutter.lateDone() && !deadline.hasExpired()) QThread::msleep(20);
            ASSERT_TRUE(desk.cutter.lateDone());
            EXPECT_FALSE(desk.cutter.lateAnswered()) << "the late commit found its session";
        }
        QString why;
        ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();
        EXPECT_EQ(otherNode()
                      ->query("select count(*) from labm where labno = ?", {labNo})
                      .value(0)
                      .toInteger(),
                  c.kept ? 1 : 0);
    }
}

// The same with node 1 hanging from the moment the commit was lost (it keeps its
// connections and answers nothing): it cannot be reached, and the look-up on node 2
// waits until the cluster has put node 1 out of its members (evs.suspect_timeout,
// at most evs.inactive_timeout), after which nothing node 1 still holds can be
// committed. The late COMMIT that node 1 finds once it goes on stores nothing.
TEST_P(ClusterLostCommit, TheLookUpWaitsUntilAHangingNodeIsOutOfTheCluster) {
    db::setOutliveSeconds(1);
    struct Restored {
        testsupport::MariaDbCluster& cluster;
        ~Restored() {
            db::setOutliveSeconds(10);
            cluster.freeze(1, false);
            QString why;
            EXPECT_TRUE(cluster.waitUntilAgreed(180, &why)) << why.toStdString();
        }
    } restored{cluster};
    const QString labNo = QStringLiteral("LB-0000001");
    testsupport::LostCommitDesk desk(lab);
    desk.meanwhile = [&] { EXPECT_TRUE(cluster.freeze(1)); };
    booking::BookingEntry e = entry({"THY"}, labNo);
    desk.arm(CommitCutter::Cut::LateToTheServer, std::chrono::milliseconds(2000));
    desk.cutter.sendNewTo(cluster.socket(2));
    EXPECT_FALSE(save(e));
    EXPECT_EQ(desk.asked, 1);
    EXPECT_EQ(host.errors,
              QStringList{"The booking is not saved. The connection to the database was lost "
                          "while the booking was being saved, and the database did not keep it."});
    EXPECT_EQ(otherNode()
                  ->query("select count(*) from labm where labno = ?", {labNo})
                  .value(0)
                  .toInteger(),
              0);
    EXPECT_TRUE(cluster.freeze(1, false));
    QString why;
    ASSERT_TRUE(cluster.waitUntilAgreed(180, &why)) << why.toStdString();
    for (int node : {1, 2}) {
        db::Connection c;
        c.openOdbc(cluster.connectionString(node, lab.maria->name()), db::Dialect::MySql);
        EXPECT_EQ(
            c.query("select count(*) from labm where labno = ?", {labNo}).value(0).toInteger(), 0)
            << "node " << node;
    }
}

INSTANTIATE_TEST_SUITE_P(Cluster, ClusterLostCommit,
                         testing::Values(testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
