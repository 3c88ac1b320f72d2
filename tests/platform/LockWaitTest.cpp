// How long a session waits for what another holds, and what it can tell of the wait
// while it lasts: against the real MariaDB test server and on the local file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThread>
#include <atomic>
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

// A runner as the program's, without a window: a server's step on a thread of its
// own, and once it has waited a while, the probe asked what it waits for; the local
// file's waits as the file tells them.
struct ProbingRunner : db::Connection::StepRunner {
    std::vector<WaitFor> told;
    int waitedMs = 0;
    int ends = 0;
    std::function<void()> whileWaiting;  // once, at the local file's first wait

    void waiting(int ms, WaitFor what) override {
        if (!inWait) told.push_back(what);
        inWait = true;
        waitedMs = ms;
        if (whileWaiting) std::exchange(whileWaiting, nullptr)();
    }
    void ended() override {
        inWait = false;
        ++ends;
    }
    bool inWait = false;
    void run(const std::function<void()>& step, const db::WaitProbe& probe) override {
        std::atomic<bool> ended{false};
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                step();
            } catch (...) {
                failure = std::current_exception();
            }
            ended = true;
        });
        for (int waited = 0; !ended && waited < 400; waited += 20) QThread::msleep(20);
        if (!ended) told.push_back(probe.ask());
        worker.join();
        if (failure) std::rethrow_exception(failure);
    }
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
    auto runner = std::make_shared<ProbingRunner>();
    desk->setStepRunner(runner);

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
    auto runner = std::make_shared<ProbingRunner>();
    desk.setStepRunner(runner);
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
    EXPECT_GE(runner->ends, 2);
    desk.beginTransaction();
    desk.execute(QStringLiteral("insert into t values (2)"));
    desk.commit();
    EXPECT_EQ(writer.query(QStringLiteral("select count(*) from t")).value(0).toInteger(), 2);
}
