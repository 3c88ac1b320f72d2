// A watcher of a step's work: a window's repaint called on the caller's thread while
// one long statement runs, on the local file (SQLite's progress handler) and on
// MariaDB (the statement sent from another thread).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>

#include "platform/db/Connection.h"
#include "support/MariaDb.h"
#include "support/TempProgramFolder.h"

namespace {

struct Pumping : db::Connection::StepWatcher {
    std::function<void()> pump;
    bool watchesWork() const override { return true; }
    void waiting(const db::StepWait&) override { pump(); }
};

// Sets a watcher of the connection's work that calls `pump`; none for an empty one.
void setPump(db::Connection& conn, std::function<void()> pump) {
    if (!pump) return conn.setStepWatcher(nullptr);
    auto w = std::make_shared<Pumping>();
    w->pump = std::move(pump);
    conn.setStepWatcher(w);
}

struct Pumped {
    int calls = 0;
    qint64 longestGap = 0;  // ms between two calls, or from the start to the first
    QElapsedTimer clock;
    qint64 last = 0;
    bool refused = false;
};

// Runs `sql` with a pump that counts its calls and tries the connection itself.
Pumped runPumped(db::Connection& conn, const QString& sql) {
    Pumped p;
    p.clock.start();
    setPump(conn, [&] {
        const qint64 now = p.clock.elapsed();
        p.longestGap = std::max(p.longestGap, now - p.last);
        p.last = now;
        ++p.calls;
        try {
            conn.query(QStringLiteral("select 1"));
        } catch (const db::DbError&) {
            p.refused = true;
        }
    });
    conn.query(sql);
    setPump(conn, {});
    p.longestGap = std::max(p.longestGap, p.clock.elapsed() - p.last);
    return p;
}

void expectPumpedThrough(const Pumped& p) {
    EXPECT_GE(p.calls, 4) << "a statement of about a second pumped too seldom";
    EXPECT_LT(p.longestGap, 400) << "the window went unpainted for longer than that";
    EXPECT_TRUE(p.refused) << "the pump could use the connection its statement holds";
}

}  // namespace

TEST(WatchedWork, TheLocalFileCallsItInsideOneLongStatement) {
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn = folder.openLocalDatabase();
    // A count that keeps SQLite's machine busy for a second or so.
    const Pumped p = runPumped(
        *conn, QStringLiteral("with recursive n(x) as (select 1 union all select x + 1 from n "
                              "where x < 3000000) select count(*) from n"));
    expectPumpedThrough(p);
    // Without the pump, the same connection runs as before.
    EXPECT_EQ(conn->query(QStringLiteral("select 2")).value(0).toInteger(), 2);
}

TEST(WatchedWork, AServerStatementRunsAsideWhileTheCallersThreadPumps) {
    testsupport::MariaDbDatabase maria;
    REQUIRE_MARIADB(maria);
    db::Connection& conn = *maria.connection();
    expectPumpedThrough(runPumped(conn, QStringLiteral("select sleep(1)")));

    // A failure meets the caller as it would without the pump, and the
    // connection goes on.
    setPump(conn, [] {});
    try {
        conn.execute(QStringLiteral("insert into no_such_table values (1)"));
        ADD_FAILURE() << "the insert into a missing table went through";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::MissingTable);
    }
    setPump(conn, {});
    EXPECT_EQ(conn.query(QStringLiteral("select 3")).value(0).toInteger(), 3);
}
