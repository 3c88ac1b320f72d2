// How long a session waits for what another holds, and what it can tell of the wait
// while it lasts: against the real MariaDB test server and on the local file.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <thread>

#include "platform/db/Connection.h"
#include "support/MariaDb.h"

using db::ErrorKind;
using db::WaitFor;

namespace {

// Sets the sessions' bound for a test; connections opened after it take it.
class WaitBound {
public:
    explicit WaitBound(int seconds) { db::setLockWaitSeconds(seconds); }
    ~WaitBound() { db::setLockWaitSeconds(60); }
};

// A watcher as the program's, without a window: what each step that waited was told
// it waits for (the server's probe, the local file's own wait), once a step.
struct Watching : db::Connection::StepWatcher {
    std::vector<WaitFor> told;
    int waitedMs = 0;
    int ends = 0;
    std::function<void()> whileWaiting;  // once, at the first wait told

    void waiting(const db::StepWait& w) override {
        waitedMs = w.waitedMs;
        if (w.what != WaitFor::Server && !toldThisStep) {
            told.push_back(w.what);
            toldThisStep = true;
        }
        if (whileWaiting) std::exchange(whileWaiting, nullptr)();
    }
    void ended() override {
        toldThisStep = false;
        ++ends;
    }
    bool toldThisStep = false;
};

ErrorKind kindOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const db::DbError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "the step did not fail";
    return ErrorKind::Other;
}

}  // namespace

TEST(SessionWaits, EachMariaDbSessionWaitsForLocksAsLongAsTheBoundSays) {
    testsupport::MariaDbDatabase server;
    REQUIRE_MARIADB(server);
    for (const int seconds : {60, 7}) {
        WaitBound bound(seconds);
        const db::ConnectionPtr c = server.openAnother();
        const db::Recordset rs =
            c->query(QStringLiteral("select @@lock_wait_timeout, @@innodb_lock_wait_timeout"));
        EXPECT_EQ(rs.value(0).toInteger(), seconds);
        EXPECT_EQ(rs.value(1).toInteger(), seconds);
    }
}

namespace {

struct Held {
    const char* name;
    QStringList hold;  // the other session's statements, kept until the case ends
    QString waits;     // the desk's statement that waits for it
    WaitFor what;
};

void PrintTo(const Held& h, std::ostream* os) {
    *os << h.name;
}

class HeldByAnother : public ::testing::TestWithParam<Held> {};

}  // namespace

// The desk's statement waits until the bound, is refused as a wait, and leaves its
// transaction going; the probe said what it waited for meanwhile.
TEST_P(HeldByAnother, TheWaitEndsAtTheBoundAndTheProbeNamesIt) {
    const Held& h = GetParam();
    // A global read lock stops every session of the server, the other tests' that
    // scripts/test runs beside this one too: it is taken only on a server of its own.
    if (h.what == WaitFor::Database && !testsupport::ServerOfItsOwn())
        GTEST_SKIP() << "a global read lock needs a MariaDB server of its own "
                        "(CORV_MARIADB_ALONE=1)";
    WaitBound bound(2);
    testsupport::MariaDbDatabase server;
    REQUIRE_MARIADB(server);
    server.connection()->execute(
        QStringLiteral("create table held (id int primary key, n int) engine=InnoDB"));
    server.connection()->execute(QStringLiteral("insert into held values (1, 0)"));
    const db::ConnectionPtr other = server.openAnother();
    const db::ConnectionPtr desk = server.openAnother();
    auto runner = std::make_shared<Watching>();
    desk->setStepWatcher(runner);

    for (const QString& sql : h.hold) {
        if (sql == QLatin1String("begin"))
            other->beginTransaction();
        else
            other->execute(sql);
    }
    desk->beginTransaction();
    EXPECT_EQ(kindOf([&] { desk->execute(h.waits); }), ErrorKind::LockWait);
    EXPECT_FALSE(desk->transactionEnded());
    desk->rollback();
    if (other->transactionLevel() > 0) other->rollback();
    other->execute(QStringLiteral("unlock tables"));
    ASSERT_EQ(runner->told.size(), 1u);
    EXPECT_EQ(runner->told[0], h.what);
    // What was waited for is free again: the same statement goes through at once.
    desk->execute(h.waits);
    EXPECT_EQ(runner->told.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Locks, HeldByAnother,
                         ::testing::Values(Held{"GlobalReadLock",
                                                {"flush tables with read lock"},
                                                "update held set n = n + 1 where id = 1",
                                                WaitFor::Database},
                                           Held{"TableLock",
                                                {"lock tables held write"},
                                                "select n from held",
                                                WaitFor::Table},
                                           Held{"RowLock",
                                                {"begin", "update held set n = 5 where id = 1"},
                                                "update held set n = n + 1 where id = 1",
                                                WaitFor::Rows}),
                         [](const auto& info) { return std::string(info.param.name); });

// The waits of a transaction share one bound: a statement that waited to it leaves
// the next one nothing to wait for, so it is refused at once rather than after the
// bound again. Statements sent together are not sent again alone after one of them
// waited to the bound.
TEST(SessionWaits, ATransactionsWaitsShareOneBoundAndAWaitAtTheBoundIsNotRunAgain) {
    WaitBound bound(2);
    testsupport::MariaDbDatabase server;
    REQUIRE_MARIADB(server);
    const db::ConnectionPtr setup = server.connection();
    setup->execute("create table held (id int primary key, n int) engine=InnoDB");
    setup->execute("insert into held values (1, 0), (2, 0), (3, 0)");
    const db::ConnectionPtr other = server.openAnother();
    other->beginTransaction();
    other->execute("update held set n = 1 where id in (1, 2)");
    const db::ConnectionPtr desk = server.openAnother();

    desk->beginTransaction();
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(kindOf([&] { desk->execute("update held set n = 2 where id = 1"); }),
              ErrorKind::LockWait);
    EXPECT_GE(took.elapsed(), 1500);
    took.restart();
    EXPECT_EQ(kindOf([&] { desk->execute("update held set n = 2 where id = 2"); }),
              ErrorKind::LockWait);
    EXPECT_LT(took.elapsed(), 1000) << "the second wait had the bound again";
    // What needs no other session's rows still runs.
    EXPECT_EQ(desk->execute("update held set n = 2 where id = 3"), 1);
    desk->rollback();

    // Outside a transaction each statement has the whole bound: a batch whose second
    // statement waited to it fails with the wait, once.
    qsizetype failed = -1;
    took.restart();
    try {
        desk->executeTogether(
            {"update held set n = 3 where id = 3", "update held set n = 3 where id = 1"}, &failed);
        ADD_FAILURE() << "the batch did not fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::LockWait) << e.what();
    }
    EXPECT_EQ(failed, 1);
    EXPECT_LT(took.elapsed(), 3500) << "the statement that waited was sent again alone";
    other->rollback();
}

TEST(SessionWaits, TheLocalFileWaitsForAnotherWriterUntilTheBoundAndNamesTheFile) {
    WaitBound bound(1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lab.mdb"));
    db::Connection writer;
    writer.openLocalFile(path);
    writer.execute(QStringLiteral("create table t (id integer)"));
    db::Connection desk;
    desk.openLocalFile(path, false);
    auto runner = std::make_shared<Watching>();
    desk.setStepWatcher(runner);
    // While it waits, nothing else reaches the connection (an event handled while the
    // window shows): it is refused, not run beside the step that waits.
    ErrorKind meanwhile = ErrorKind::NotOpen;
    runner->whileWaiting = [&] {
        meanwhile = kindOf([&] { desk.query(QStringLiteral("select count(*) from t")); });
    };

    writer.beginTransaction();
    writer.execute(QStringLiteral("insert into t values (1)"));
    EXPECT_EQ(kindOf([&] { desk.beginTransaction(); }), ErrorKind::LockWait);
    EXPECT_EQ(meanwhile, ErrorKind::Other);
    EXPECT_EQ(desk.transactionLevel(), 0);
    EXPECT_GE(runner->waitedMs, 900);
    // A read does not wait for the writer.
    EXPECT_EQ(desk.query(QStringLiteral("select count(*) from t")).value(0).toInteger(), 0);
    writer.commit();
    ASSERT_EQ(runner->told.size(), 1u);
    EXPECT_EQ(runner->told[0], WaitFor::File);
    EXPECT_EQ(runner->ends, 1);
    desk.beginTransaction();
    desk.execute(QStringLiteral("insert into t values (2)"));
    desk.commit();
    EXPECT_EQ(writer.query(QStringLiteral("select count(*) from t")).value(0).toInteger(), 2);
}

namespace {

// Sets the bound of a server's silence for a test.
class SilenceBound {
public:
    explicit SilenceBound(int seconds) { db::setNoAnswerSeconds(seconds); }
    ~SilenceBound() { db::setNoAnswerSeconds(30); }
};

// What a watcher was told of a server that answers nothing.
struct Silence : db::Connection::StepWatcher {
    bool noAnswer = false;
    int unansweredMs = 0;
    int endsAfterMs = 0;
    void waiting(const db::StepWait& w) override {
        if (w.what != WaitFor::NoAnswer) return;
        noAnswer = true;
        unansweredMs = std::max(unansweredMs, w.unansweredMs);
        endsAfterMs = w.endsAfterMs;
    }
};

}  // namespace

// A statement that runs long on a server that answers is its own business: the bound
// of a silent server never ends it.
TEST(ServerSilence, ALongStatementOnAServerThatAnswersRunsToItsEnd) {
    SilenceBound bound(1);
    testsupport::MariaDbDatabase server;
    REQUIRE_MARIADB(server);
    const db::ConnectionPtr desk = server.openAnother();
    auto watcher = std::make_shared<Silence>();
    desk->setStepWatcher(watcher);
    EXPECT_EQ(desk->query(QStringLiteral("select sleep(4)")).value(0).toInteger(), 0);
    EXPECT_FALSE(watcher->noAnswer);
}

// The server stops where it is (it keeps the connection and answers nothing) under a
// desk's transaction: the step ends as a lost connection once the server has answered
// nothing, a new connection included, for the bound, the watcher told so meanwhile; a
// statement's transaction is gone, a commit's end is not known. Once the server goes
// on, the desk connects again and works on, and what was stored before stays.
TEST(ServerSilence, AStepTheServerNeverAnswersEndsAsALostConnectionAtTheBound) {
    if (!testsupport::ServerOfItsOwn())
        GTEST_SKIP() << "stopping the server needs a MariaDB server of its own "
                        "(CORV_MARIADB_ALONE=1)";
    constexpr int kBound = 3;
    SilenceBound bound(kBound);
    testsupport::MariaDbDatabase server;
    REQUIRE_MARIADB(server);
    server.connection()->execute(
        QStringLiteral("create table kept (id int primary key) engine=InnoDB"));
    const auto rows = [&] {
        return server.connection()
            ->query(QStringLiteral("select count(*) from kept"))
            .value(0)
            .toInteger();
    };
    struct Case {
        const char* name;
        bool commit;
        ErrorKind kind;
    };
    int id = 0;
    for (const Case& c : {Case{"statement", false, ErrorKind::ConnectionLost},
                          Case{"commit", true, ErrorKind::CommitUnknown}}) {
        SCOPED_TRACE(c.name);
        const db::ConnectionPtr desk = server.openAnother();
        auto watcher = std::make_shared<Silence>();
        desk->setStepWatcher(watcher);
        int asked = 0;
        desk->setLostConnectionHandler([&](const db::DbError& e) {
            ++asked;
            EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost) << e.description().toStdString();
            EXPECT_TRUE(testsupport::FreezeServer(false));
            return true;
        });
        desk->execute(QStringLiteral("insert into kept values (?)"), {++id});
        const std::int64_t before = rows();
        desk->beginTransaction();
        desk->execute(QStringLiteral("insert into kept values (?)"), {++id});
        ASSERT_TRUE(testsupport::FreezeServer());
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(kindOf([&] {
                      if (c.commit)
                          desk->commit();
                      else
                          desk->execute(QStringLiteral("insert into kept values (?)"), {++id});
                  }),
                  c.kind);
        // The bound counts from the first question the server left unanswered, asked
        // after about a second; each question gives up within a few seconds.
        EXPECT_LT(took.elapsed(), (1 + kBound + 3 + 2) * 1000);
        testsupport::FreezeServer(false);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(watcher->noAnswer);
        EXPECT_EQ(watcher->endsAfterMs, kBound * 1000);
        EXPECT_GE(watcher->unansweredMs, (kBound - 1) * 1000);
        while (desk->transactionLevel() > 0) desk->rollback();
        // The server still held what was sent before it stopped, and ran it when it
        // went on: the commit stored the row, the statement's transaction was undone
        // with the lost session. The desk, connected again, reads it so at once: the
        // new connection waited for the lost session to end.
        EXPECT_EQ(desk->query(QStringLiteral("select count(*) from kept")).value(0).toInteger(),
                  before + (c.commit ? 1 : 0));
        EXPECT_EQ(rows(), before + (c.commit ? 1 : 0));
        desk->execute(QStringLiteral("insert into kept values (?)"), {++id});
        EXPECT_EQ(desk->query(QStringLiteral("select count(*) from kept where id = ?"), {id})
                      .value(0)
                      .toInteger(),
                  1);
    }
}

// What the lost session had sent before the server stopped still runs when the server
// goes on (here an insert that first waits for another session's lock): the new
// connection reads only once the lost session has ended, so what it finds of the lost
// work is what the server keeps, never a "not stored" that turns into stored after.
TEST(ServerSilence, TheNewConnectionReadsOnlyOnceTheLostSessionHasEnded) {
    if (!testsupport::ServerOfItsOwn())
        GTEST_SKIP() << "stopping the server needs a MariaDB server of its own "
                        "(CORV_MARIADB_ALONE=1)";
    SilenceBound bound(2);
    testsupport::MariaDbDatabase server;
    REQUIRE_MARIADB(server);
    server.connection()->execute(
        QStringLiteral("create table kept (id int primary key) engine=InnoDB"));
    const db::ConnectionPtr other = server.openAnother();
    other->beginTransaction();
    other->execute(QStringLiteral("insert into kept values (7)"));
    const db::ConnectionPtr desk = server.openAnother();
    desk->setStepWatcher(std::make_shared<Silence>());
    std::thread letGo;
    desk->setLostConnectionHandler([&](const db::DbError&) {
        EXPECT_TRUE(testsupport::FreezeServer(false));
        // The other session lets go of the row a while after the server goes on.
        if (!letGo.joinable())
            letGo = std::thread([&] {
                QThread::msleep(1500);
                other->rollback();
            });
        return true;
    });
    ASSERT_TRUE(testsupport::FreezeServer());
    // Outside a transaction, what became of it is not known.
    EXPECT_EQ(kindOf([&] { desk->execute(QStringLiteral("insert into kept values (7)")); }),
              ErrorKind::CommitUnknown);
    EXPECT_EQ(
        desk->query(QStringLiteral("select count(*) from kept where id = 7")).value(0).toInteger(),
        1);
    if (letGo.joinable()) letGo.join();
}

// A step begun on a thread of its own runs there, untold and without a window, on a
// connection of that thread's (as a count worked out aside opens): a server that
// answers nothing ends it as a lost connection at the same bound, and once the server
// goes on the next connection works.
TEST(ServerSilence, AStepOnAnotherThreadTheServerNeverAnswersEndsAtTheBound) {
    if (!testsupport::ServerOfItsOwn())
        GTEST_SKIP() << "stopping the server needs a MariaDB server of its own "
                        "(CORV_MARIADB_ALONE=1)";
    constexpr int kBound = 2;
    SilenceBound bound(kBound);
    testsupport::MariaDbDatabase server;
    REQUIRE_MARIADB(server);
    const db::Connection::Opener open = server.connection()->another();
    ErrorKind kind = ErrorKind::Other;
    qint64 tookMs = 0;
    std::thread aside([&] {
        std::unique_ptr<db::Connection> own = open();
        own->query(QStringLiteral("select 1"));
        if (!testsupport::FreezeServer()) return;
        QElapsedTimer took;
        took.start();
        kind = kindOf(
            [&] { own->query(QStringLiteral("select count(*) from information_schema.tables")); });
        tookMs = took.elapsed();
        testsupport::FreezeServer(false);
        EXPECT_EQ(open()->query(QStringLiteral("select 2")).value(0).toInteger(), 2);
    });
    aside.join();
    testsupport::FreezeServer(false);
    EXPECT_EQ(kind, ErrorKind::ConnectionLost);
    EXPECT_LT(tookMs, (1 + kBound + 3 + 2) * 1000);
}
