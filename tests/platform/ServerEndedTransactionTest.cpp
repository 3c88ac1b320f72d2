// A transaction the server ends (a deadlock with another session) is ended in the
// data layer too, against the real MariaDB test server: nothing the victim sends
// afterwards is stored outside it.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <thread>

#include "platform/db/Connection.h"
#include "support/MariaDb.h"

using base::Value;
using db::ErrorKind;

namespace {

// How the victim sends the statement that closes the circle of waits.
enum class Sent { Alone, SecondOfABatch, Prepared };

struct DeadlockCase {
    Sent sent;
    int levels;  // transaction levels the victim has begun
};

void PrintTo(const DeadlockCase& c, std::ostream* os) {
    const char* sent[] = {"alone", "second of a batch", "prepared"};
    *os << sent[int(c.sent)] << ", " << c.levels << " level(s)";
}

class ServerEndedTransaction : public ::testing::TestWithParam<DeadlockCase> {
protected:
    void SetUp() override {
        REQUIRE_MARIADB(server);
        conn = server.connection();
        conn->execute(QStringLiteral("CREATE TABLE Pair (id int primary key, v int)"));
        conn->execute(QStringLiteral("INSERT INTO Pair VALUES (1, 0), (2, 0)"));
        conn->execute(QStringLiteral("CREATE TABLE Kept (id int)"));
        winner = server.openAnother();
        victim = server.openAnother();
        winnerSession =
            winner->query(QStringLiteral("SELECT CONNECTION_ID()")).value(0).toInteger();
    }

    std::int64_t count(const QString& sql) { return conn->query(sql).value(0).toInteger(); }

    // Waits until the winner's statement is under way: it waits for the victim's row,
    // or (should the victim's statement come first) closes the circle itself; the
    // server takes the victim either way, as it has written less.
    void untilUnderWay(std::int64_t session) {
        const QDeadlineTimer deadline(30000);
        while (count(QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist "
                                    "WHERE id = %1 AND info LIKE 'UPDATE Pair%'")
                         .arg(session)) == 0) {
            ASSERT_FALSE(deadline.hasExpired()) << "the winner's statement never started";
            QThread::msleep(10);
        }
    }

    ErrorKind kindOf(const std::function<void()>& step, QString* description = nullptr) {
        try {
            step();
        } catch (const db::DbError& e) {
            if (description) *description = e.description();
            return e.kind();
        }
        return ErrorKind::Other;
    }

    testsupport::MariaDbDatabase server;
    db::ConnectionPtr conn, winner, victim;
    std::int64_t winnerSession = 0;
};

TEST_P(ServerEndedTransaction, TheVictimsLaterStatementsAndCommitAreRefusedAndNothingOfItIsStored) {
    const DeadlockCase c = GetParam();
    // The winner has written more, so the server takes the other for its victim.
    winner->beginTransaction();
    winner->execute(QStringLiteral("INSERT INTO Kept VALUES (10), (11), (12), (13), (14)"));
    winner->execute(QStringLiteral("UPDATE Pair SET v = v + 1 WHERE id = 1"));
    for (int i = 0; i < c.levels; ++i) victim->beginTransaction();
    victim->execute(QStringLiteral("UPDATE Pair SET v = v + 10 WHERE id = 2"));
    std::thread waiting([&] {
        winner->execute(QStringLiteral("UPDATE Pair SET v = v + 1 WHERE id = 2"));
        winner->commit();
    });
    untilUnderWay(winnerSession);

    QString first;
    const ErrorKind met = kindOf(
        [&] {
            const QString closing = QStringLiteral("UPDATE Pair SET v = v + 10 WHERE id = 1");
            switch (c.sent) {
                case Sent::Alone:
                    victim->execute(closing);
                    break;
                case Sent::SecondOfABatch:
                    victim->executeTogether(
                        {QStringLiteral("INSERT INTO Kept VALUES (20)"), closing});
                    break;
                case Sent::Prepared:
                    victim->prepare(QStringLiteral("UPDATE Pair SET v = v + 10 WHERE id = ?"))
                        .execute({Value(1)});
                    break;
            }
        },
        &first);
    waiting.join();
    ASSERT_EQ(met, ErrorKind::Conflict) << first.toStdString();

    EXPECT_TRUE(victim->transactionEnded());
    EXPECT_EQ(victim->transactionLevel(), c.levels);
    ASSERT_TRUE(victim->serverEnded().has_value());
    EXPECT_EQ(victim->serverEnded()->kind(), ErrorKind::Conflict);
    // Every later statement of the transaction meets the first failure, and none is
    // stored on its own.
    QString refused;
    EXPECT_EQ(
        kindOf([&] { victim->execute(QStringLiteral("INSERT INTO Kept VALUES (30)")); }, &refused),
        ErrorKind::Conflict);
    EXPECT_EQ(refused, first);
    EXPECT_EQ(kindOf([&] {
                  victim->executeTogether({QStringLiteral("INSERT INTO Kept VALUES (31)"),
                                           QStringLiteral("INSERT INTO Kept VALUES (32)")});
              }),
              ErrorKind::Conflict);
    EXPECT_EQ(kindOf([&] { victim->query(QStringLiteral("SELECT COUNT(*) FROM Kept")); }),
              ErrorKind::Conflict);
    EXPECT_EQ(kindOf([&] { victim->prepare(QStringLiteral("INSERT INTO Kept VALUES (?)")); }),
              ErrorKind::Conflict);
    EXPECT_EQ(kindOf([&] { victim->commit(); }), ErrorKind::Conflict);
    EXPECT_EQ(victim->transactionLevel(), c.levels - 1);
    while (victim->transactionLevel() > 0) victim->rollback();
    EXPECT_NO_THROW(victim->rollback());
    EXPECT_FALSE(victim->transactionEnded());

    // Only the winner's work is stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kept")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(v) FROM Pair")), 2);
    // The victim's next transaction is its own again, and what the server ended
    // is forgotten.
    victim->beginTransaction();
    EXPECT_FALSE(victim->serverEnded().has_value());
    victim->execute(QStringLiteral("INSERT INTO Kept VALUES (40)"));
    victim->commit();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kept")), 6);
}

INSTANTIATE_TEST_SUITE_P(Deadlock, ServerEndedTransaction,
                         ::testing::Values(DeadlockCase{Sent::Alone, 1},
                                           DeadlockCase{Sent::SecondOfABatch, 1},
                                           DeadlockCase{Sent::Prepared, 1},
                                           DeadlockCase{Sent::Alone, 2},
                                           DeadlockCase{Sent::SecondOfABatch, 2}));

// A statement prepared before the deadlock: the victim's kept statement is refused
// too, so a save that prepared its statements before the deadlock stores nothing.
TEST_F(ServerEndedTransaction, AStatementPreparedBeforeTheEndIsRefusedAfterIt) {
    db::Statement insert = victim->prepare(QStringLiteral("INSERT INTO Kept VALUES (?)"));
    winner->beginTransaction();
    winner->execute(QStringLiteral("INSERT INTO Kept VALUES (10), (11), (12)"));
    winner->execute(QStringLiteral("UPDATE Pair SET v = v + 1 WHERE id = 1"));
    victim->beginTransaction();
    victim->execute(QStringLiteral("UPDATE Pair SET v = v + 10 WHERE id = 2"));
    std::thread waiting([&] {
        winner->execute(QStringLiteral("UPDATE Pair SET v = v + 1 WHERE id = 2"));
        winner->commit();
    });
    untilUnderWay(winnerSession);
    EXPECT_EQ(
        kindOf([&] { victim->execute(QStringLiteral("UPDATE Pair SET v = 0 WHERE id = 1")); }),
        ErrorKind::Conflict);
    waiting.join();
    EXPECT_EQ(kindOf([&] { insert.execute({Value(50)}); }), ErrorKind::Conflict);
    victim->rollback();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kept WHERE id = 50")), 0);
    insert.execute({Value(50)});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kept WHERE id = 50")), 1);
}

// A lock wait the server gives up on ends only its statement where the server keeps
// the transaction (its default): the data layer asks, and the transaction goes on.
TEST_F(ServerEndedTransaction, ALockWaitTimeoutTheServerDidNotRollBackLeavesTheTransaction) {
    const bool rollsBack = count(QStringLiteral("SELECT @@innodb_rollback_on_timeout")) != 0;
    winner->beginTransaction();
    winner->execute(QStringLiteral("UPDATE Pair SET v = v + 1 WHERE id = 1"));
    victim->execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    victim->beginTransaction();
    victim->execute(QStringLiteral("INSERT INTO Kept VALUES (1)"));
    EXPECT_EQ(
        kindOf([&] { victim->execute(QStringLiteral("UPDATE Pair SET v = 5 WHERE id = 1")); }),
        ErrorKind::LockWait);
    winner->commit();
    EXPECT_EQ(victim->transactionEnded(), rollsBack);
    if (rollsBack) {
        EXPECT_THROW(victim->commit(), db::DbError);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kept")), 0);
        return;
    }
    victim->execute(QStringLiteral("INSERT INTO Kept VALUES (2)"));
    victim->commit();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kept")), 2);
}

}  // namespace
