// A workstation whose statement runs long is given up only on a server that says
// nothing: one that is slow to greet new connections is alive, and a proxy that sends
// the question to another node, where the session is not, tells nothing of the
// session's own node.
#include <QElapsedTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/MariaDb.h"
#include "support/MariaDbCluster.h"
#include "support/SilenceBound.h"
#include "support/SocketRelay.h"

namespace {

using db::ErrorKind;
using db::WaitFor;

// What a watcher was told while the step ran.
struct ToldNoAnswer : db::Connection::StepWatcher {
    bool noAnswer = false;
    void waiting(const db::StepWait& w) override {
        if (w.what == WaitFor::NoAnswer) noAnswer = true;
    }
};

class ServerAlive : public ::testing::Test {
protected:
    void TearDown() override {
        for (int node = 1; node <= cluster.nodes(); ++node) cluster.freeze(node, false);
        QString why;
        if (cluster.available()) {
            EXPECT_TRUE(cluster.waitUntilAgreed(180, &why)) << why.toStdString();
        }
    }
    testsupport::MariaDbCluster cluster;
};

}  // namespace

// A link (or a server's thread pool) that greets each new connection only after four
// seconds, more than a side connection's old limit of three: a statement far longer
// than the bound of a silent server runs to its end, and the probe asks over one
// connection it keeps for the step, not a new one every few seconds.
TEST_F(ServerAlive, ALongStatementThroughALinkThatGreetsLateRunsToItsEnd) {
    REQUIRE_CLUSTER(cluster);
    constexpr int kBound = 6;
    testsupport::SilenceBound bound(kBound);
    testsupport::MariaDbDatabase node(cluster.socket(1));
    REQUIRE_MARIADB(node);
    testsupport::SocketRelay relay({cluster.socket(1)});
    relay.setGreetingDelay(std::chrono::seconds(4));
    db::Connection desk;
    desk.openOdbc(relay.connectionString(node.name()), db::Dialect::MySql);
    auto watcher = std::make_shared<ToldNoAnswer>();
    desk.setStepWatcher(watcher);
    int asked = 0;
    desk.setLostConnectionHandler([&](const db::DbError&) {
        ++asked;
        return false;
    });
    const int before = relay.taken();
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(desk.query(QStringLiteral("select sleep(%1)").arg(kBound * 3)).value(0).toInteger(),
              0);
    EXPECT_GE(took.elapsed(), kBound * 3 * 1000);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(watcher->noAnswer);
    EXPECT_EQ(relay.taken() - before, 1) << "one side connection for the whole step";
}

// A proxy in front of the nodes with a backup route (it sends new connections to node 2
// once its check finds node 1 gone): node 1 stops answering under a workstation's
// statement. The probe reaches node 2, where the session is not: that is no answer
// from the session's own server, and the connection is given up at the bound, not
// kept until node 1 goes on again.
TEST_F(ServerAlive, AFrozenNodeBehindAProxyWithABackupIsGivenUpAtTheBound) {
    REQUIRE_CLUSTER(cluster);
    constexpr int kBound = 4;
    testsupport::SilenceBound bound(kBound);
    testsupport::MariaDbDatabase node(cluster.socket(1));
    REQUIRE_MARIADB(node);
    testsupport::SocketRelay proxy({cluster.socket(1), cluster.socket(2)});
    db::Connection desk;
    desk.openOdbc(proxy.connectionString(node.name()), db::Dialect::MySql);
    desk.query(QStringLiteral("select 1"));
    struct Log : db::Connection::StepWatcher {
        QStringList seen;
        void waiting(const db::StepWait& w) override {
            seen << QStringLiteral("%1:%2:%3").arg(w.waitedMs).arg(int(w.what)).arg(w.unansweredMs);
        }
    };
    auto log = std::make_shared<Log>();
    desk.setStepWatcher(log);
    qint64 askedAfter = -1;
    QElapsedTimer sinceFrozen;
    desk.setLostConnectionHandler([&](const db::DbError&) {
        if (askedAfter < 0) askedAfter = sinceFrozen.elapsed();
        return false;
    });
    // Node 1 stops as the statement is sent, and goes on by itself after a while
    // should the workstation wait for it.
    std::atomic<bool> frozen{false};
    std::mutex m;
    std::condition_variable cv;
    bool over = false;
    std::thread goesOn;
    desk.setStatementObserver([&](const QString& sql, const db::Params&) {
        if (frozen || !sql.contains(QLatin1String("sleep"))) return;
        frozen = cluster.freeze(1);
        proxy.setDown(0);
        sinceFrozen.start();
        goesOn = std::thread([&] {
            std::unique_lock lock(m);
            cv.wait_for(lock, std::chrono::seconds(25), [&] { return over; });
            cluster.freeze(1, false);
        });
    });
    ErrorKind kind = ErrorKind::Other;
    try {
        desk.query(QStringLiteral("select sleep(40)"));
    } catch (const db::DbError& e) {
        kind = e.kind();
    }
    desk.setStatementObserver(nullptr);
    {
        std::lock_guard lock(m);
        over = true;
    }
    cv.notify_all();
    if (goesOn.joinable()) goesOn.join();
    cluster.freeze(1, false);
    ASSERT_TRUE(frozen);
    EXPECT_EQ(kind, ErrorKind::ConnectionLost);
    EXPECT_GE(askedAfter, 0);
    EXPECT_LT(askedAfter, (1 + kBound + 3) * 1000) << log->seen.join(" ").toStdString();
}
