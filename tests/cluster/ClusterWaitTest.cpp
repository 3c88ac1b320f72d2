// A workstation of a cluster whose save meets a node that hangs, and one whose own node
// is away from the cluster: the wait is shown while it lasts and ends in plain words,
// and the question to connect again says that the server is not part of the cluster,
// asked again only after a while of trying.
#include <QElapsedTimer>
#include <QLabel>
#include <QSet>
#include <QThread>

#include "app/core/DatabaseWait.h"
#include "app/core/Logs.h"
#include "app/core/SaveAgain.h"
#include "app/shell/DatabaseSelection.h"
#include "booking/SaveFixture.h"
#include "support/MariaDbCluster.h"

using namespace booking;
using namespace bookingtest;

namespace {

class ClusterWaits : public SaveTest {
protected:
    void SetUp() override {
        REQUIRE_CLUSTER(cluster);
        if (!lab.open(LabBackend::MariaDb, cluster.socket(1))) REQUIRE_MARIADB(*lab.maria);
        addLibrary();
        core::SetWaitWindowWatcher(
            [this](core::DatabaseWaitWindow& w) { shown.insert(w.lblwaitfor->text()); });
    }
    void TearDown() override {
        core::SetWaitWindowWatcher(nullptr);
        if (admin.isOpen()) admin.execute("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'");
        if (cluster.available()) {
            for (int node = 1; node <= cluster.nodes(); ++node) cluster.freeze(node, false);
            QString why;
            EXPECT_TRUE(cluster.waitUntilAgreed(180, &why)) << why.toStdString();
        }
        SaveTest::TearDown();
    }
    QString shownText() const { return QStringList(shown.values()).join("\n"); }
    // One booking saved and on every node, the waits shown, before a node is stopped.
    void saveOneBookingEverywhere() {
        core::ShowDatabaseWaits(*lab.conn);
        BookingEntry first = entry({"CBC"});
        ASSERT_TRUE(save(first)) << host.errors.join("\n").toStdString();
        QString why;
        ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();
    }
    static constexpr const char* kClusterWait =
        "Waiting for the other servers of the database cluster: one of them does not answer.";

    testsupport::MariaDbCluster cluster;
    db::Connection admin;  // on the node a test cuts off from the others
    QSet<QString> shown;
};

// The user's side of the question to connect again, with when each came.
class AwayPrompter : public testsupport::ScriptedPrompter {
public:
    QStringList questions;
    QList<qint64> at;
    QElapsedTimer since;
    ui::Answer message(const QString& prompt, int, const QString&) override {
        questions << prompt;
        at << since.elapsed();
        return questions.size() == 1 ? ui::Yes : ui::No;
    }
};

}  // namespace

// Node 3 stops answering while a workstation on node 1 saves: the save waits for the
// cluster to go on without it, its window saying so, and is then stored or refused in
// the words that say nothing was stored.
TEST_P(ClusterWaits, ASaveCaughtByAHungNodeShowsTheWaitAndEndsInPlainWords) {
    ASSERT_NO_FATAL_FAILURE(saveOneBookingEverywhere());
    ASSERT_TRUE(cluster.freeze(3));
    BookingEntry e = entry({"GLU"}, "LB-0000002");
    prompts.allowAnyMessage();
    const bool saved = save(e);
    EXPECT_TRUE(cluster.freeze(3, false));
    EXPECT_TRUE(shown.contains(kClusterWait)) << shownText().toStdString();
    if (saved) {
        EXPECT_EQ(lab.rows("labm"), 2);
    } else {
        EXPECT_EQ(lab.rows("labm"), 1);
        ASSERT_FALSE(prompts.asked().empty()) << host.errors.join("\n").toStdString();
        const QString told = prompts.asked().back().text;
        EXPECT_TRUE(told == core::SaveConflictText() || told == core::SaveWaitedText())
            << told.toStdString();
    }
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join("\n").toStdString();
}

// A read on node 1 waits for the cluster to say that node 1 has what was committed
// before it, and node 3 hangs: the window names the cluster's wait, as for a commit,
// and the read ends once the cluster goes on without node 3.
TEST_P(ClusterWaits, AReadCaughtByAHungNodeShowsTheClustersWait) {
    ASSERT_NO_FATAL_FAILURE(saveOneBookingEverywhere());
    ASSERT_TRUE(cluster.freeze(3));
    // The first reads after the stop may still pass, or wait only a moment: the
    // cluster has what it needs of node 3 for a while. Read until one waits long
    // enough for the window to say what for, or node 3 is out.
    QElapsedTimer since;
    since.start();
    qint64 count = 0;
    while (!shown.contains(kClusterWait) && since.elapsed() < 30000)
        count = lab.conn->query("select count(*) from labm", {}).cell(0, 0).toInteger();
    EXPECT_TRUE(cluster.freeze(3, false));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(shown.contains(kClusterWait)) << shownText().toStdString();
}

// The workstation's own node stops answering (SIGSTOP: it keeps the connection and
// answers nothing) in the middle of a save, the other nodes alive: the window says
// that the server answers nothing and when the connection is given up, the save ends
// within that bound in plain words, nothing of it stored; once the node goes on, the
// workstation connects again and works on, and what was saved before stays.
TEST_P(ClusterWaits, ASaveOnAFrozenOwnNodeEndsWithinTheBoundAndTheWorkstationWorksOn) {
    constexpr int kBound = 4;
    db::setNoAnswerSeconds(kBound);
    struct Bound {
        ~Bound() { db::setNoAnswerSeconds(30); }
    } bound;
    core::ShowDatabaseWaits(*lab.conn);
    QSet<QString> waited;
    core::SetWaitWindowWatcher([&](core::DatabaseWaitWindow& w) {
        shown.insert(w.lblwaitfor->text());
        waited.insert(w.lblwaited->text());
    });
    BookingEntry first = entry({"CBC"});
    ASSERT_TRUE(save(first)) << host.errors.join("\n").toStdString();
    QString why;
    ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();

    QElapsedTimer sinceFrozen;
    qint64 askedAfter = -1;
    int asked = 0;
    lab.conn->setLostConnectionHandler([&](const db::DbError&) {
        if (asked++ == 0) askedAfter = sinceFrozen.elapsed();
        cluster.freeze(1, false);
        return asked < 40;
    });
    // Stopped as the save sends its booking's row.
    bool frozen = false;
    lab.conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        if (frozen || !sql.startsWith("insert into labm", Qt::CaseInsensitive)) return;
        frozen = cluster.freeze(1);
        sinceFrozen.start();
    });
    BookingEntry e = entry({"GLU"}, "LB-0000002");
    const bool saved = save(e);
    lab.conn->setStatementObserver(nullptr);
    cluster.freeze(1, false);
    ASSERT_TRUE(frozen);
    EXPECT_FALSE(saved);
    // The bound counts from the first question left unanswered, asked after about a
    // second; each question gives up within a few seconds.
    EXPECT_GE(askedAfter, 0);
    EXPECT_LT(askedAfter, (1 + kBound + 3 + 3) * 1000);
    EXPECT_TRUE(shown.contains("Waiting for the database server, which does not answer."))
        << shownText().toStdString();
    const QString givenUp = QStringLiteral(
                                "after %1 s without an answer the connection to it "
                                "is given up.")
                                .arg(kBound);
    EXPECT_TRUE(std::any_of(waited.begin(), waited.end(), [&](const QString& t) {
        return t.endsWith(givenUp);
    })) << QStringList(waited.values()).join("\n").toStdString();
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_EQ(host.errors[0],
              "The booking is not saved. The database did not take it; nothing of it was "
              "stored. The details are in the error log " +
                  core::ErrorLogPath() + ".");
    EXPECT_EQ(lab.rows("labm"), 1);

    // The node is back: the workstation saves as before.
    host.errors.clear();
    ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    EXPECT_EQ(lab.rows("labm"), 2);
    ASSERT_TRUE(cluster.waitUntilAgreed(120, &why)) << why.toStdString();
    db::Connection other;
    other.openOdbc(cluster.connectionString(2, lab.maria->name()), db::Dialect::MySql);
    EXPECT_EQ(other.query("select count(*) from labm").value(0).toInteger(), 2);
}

// Node 3 cut off from the others (it no longer takes work): its workstation is told
// so in plain words, tries for a while with the wait shown, and is only then asked
// again.
TEST_P(ClusterWaits, ANodeAwayIsSaidInPlainWordsAndAskedAgainOnlyAfterAWhileOfTrying) {
    lab.conn->execute("create table t (id int primary key)");
    QString why;
    ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();
    db::Connection desk;
    desk.openOdbc(cluster.connectionString(3, lab.maria->name()), db::Dialect::MySql);
    desk.setLostConnectionHandler(shell::AskToReconnect);
    core::ShowDatabaseWaits(desk);
    EXPECT_EQ(desk.query("select count(*) from t").value(0).toInteger(), 0);

    // Opened while the node takes work: a new connection to it is refused once it
    // is away.
    admin.openOdbc(cluster.connectionString(3, QString()), db::Dialect::MySql);
    admin.execute("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=1'");
    const auto ready = [&] {
        return admin.query("show status like 'wsrep_ready'").value(1).toText();
    };
    for (int i = 0; i < 300 && ready() != "OFF"; ++i) QThread::msleep(100);
    ASSERT_EQ(ready(), "OFF");

    AwayPrompter away;
    away.since.start();
    try {
        desk.query("select count(*) from t");
        ADD_FAILURE() << "the read went through on a node away";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::ConnectionLost);
    }
    const QString question =
        "The database server is not taking work: it is not part of the database cluster now "
        "(it has left the cluster, or lost the other servers).\nWhere the workstations reach "
        "the cluster through a proxy or an address that moves between its servers, connecting "
        "again leads to a server that takes work. Where this workstation reaches its own server "
        "by a fixed address, connecting again works once that server is back in the cluster; "
        "until then a manager can point the workstation to another server of the cluster "
        "(Utilities > Connection String Settings, then start the program again).\nDo you want "
        "to connect again?";
    ASSERT_EQ(away.questions.size(), 2) << away.questions.join("\n---\n").toStdString();
    EXPECT_EQ(away.questions[0], question);
    EXPECT_EQ(away.questions[1], question);
    EXPECT_GE(away.at[1] - away.at[0], 9000) << "asked again without a while of trying";
    EXPECT_TRUE(shown.contains("Connecting to the database server again."))
        << shownText().toStdString();
    EXPECT_FALSE(desk.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Cluster, ClusterWaits, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);
