// A server connection lost at each step of a transaction, against the real MariaDB
// test server: killed from another connection, or ended by the server's idle limit.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "platform/db/Connection.h"
#include "support/CommitCutter.h"
#include "support/MariaDb.h"

using base::Value;
using db::ErrorKind;

namespace {

enum class Cut { Kill, IdleLimit };
enum class Step { Begin, StatementInside, Commit, Rollback, Prepare, PrepareInside, Catalogue };

struct LostCase {
    Step step;
    Cut cut;
};

void PrintTo(const LostCase& c, std::ostream* os) {
    const char* steps[] = {"Begin",    "StatementInside", "Commit",
                           "Rollback", "Prepare",         "PrepareInside"};
    *os << steps[int(c.step)] << (c.cut == Cut::Kill ? " killed" : " idle limit");
}

class LostConnection : public ::testing::TestWithParam<LostCase> {
protected:
    void SetUp() override {
        REQUIRE_MARIADB(server);
        conn = server.connection();
        conn->execute(QStringLiteral("CREATE TABLE Kept (id int)"));
        desk = server.openAnother();
        desk->setLostConnectionHandler([this](const db::DbError& e) {
            ++asked;
            EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost) << e.description().toStdString();
            return true;
        });
    }

    std::int64_t rows() {
        return conn->query(QStringLiteral("SELECT COUNT(*) FROM Kept")).value(0).toInteger();
    }

    // Ends the desk's connection on the server's side, and waits until it is gone.
    void cut(Cut how) {
        const std::int64_t id =
            desk->query(QStringLiteral("SELECT CONNECTION_ID()")).value(0).toInteger();
        if (how == Cut::Kill) {
            conn->execute(QStringLiteral("KILL CONNECTION %1").arg(id));
        } else {
            // Only the idle limit of this session; the statement itself is not idle.
            desk->execute(QStringLiteral("SET SESSION wait_timeout = 2"));
        }
        const QDeadlineTimer deadline(30000);
        while (conn->query(QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist "
                                          "WHERE id = %1")
                               .arg(id))
                   .value(0)
                   .toInteger() > 0) {
            ASSERT_FALSE(deadline.hasExpired()) << "the server kept the connection";
            QThread::msleep(50);
        }
    }

    ErrorKind kindOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const db::DbError& e) {
            return e.kind();
        }
        return ErrorKind::Other;
    }

    // The save after the loss works on the connection taken up again.
    void nextSaveWorks(std::int64_t before) {
        desk->beginTransaction();
        desk->execute(QStringLiteral("INSERT INTO Kept VALUES (9)"));
        desk->commit();
        EXPECT_EQ(rows(), before + 1);
        EXPECT_EQ(desk->transactionLevel(), 0);
    }

    testsupport::MariaDbDatabase server;
    db::ConnectionPtr conn;
    db::ConnectionPtr desk;
    int asked = 0;
};

TEST_P(LostConnection, IsAskedOnceTakenUpAgainAndLeavesNothingHalfDone) {
    const LostCase c = GetParam();
    const QString insert = QStringLiteral("INSERT INTO Kept VALUES (1)");
    switch (c.step) {
        case Step::Begin:
            // Nothing was begun: the transaction begins on the new connection.
            cut(c.cut);
            desk->beginTransaction();
            desk->execute(insert);
            desk->commit();
            EXPECT_EQ(rows(), 1);
            break;
        case Step::StatementInside:
            desk->beginTransaction();
            desk->execute(insert);
            cut(c.cut);
            EXPECT_EQ(kindOf([&] { desk->execute(insert); }), ErrorKind::ConnectionLost);
            // The rest of the lost transaction may not run on the new connection.
            EXPECT_EQ(kindOf([&] { desk->execute(insert); }), ErrorKind::ConnectionLost);
            EXPECT_EQ(kindOf([&] { desk->query(QStringLiteral("SELECT 1")); }),
                      ErrorKind::ConnectionLost);
            EXPECT_EQ(desk->transactionLevel(), 1);
            EXPECT_NO_THROW(desk->rollback());
            EXPECT_EQ(rows(), 0);
            break;
        case Step::Commit:
            desk->beginTransaction();
            desk->execute(insert);
            cut(c.cut);
            // The server undid it with the connection; the caller is told that it
            // cannot know, and its rollback does nothing.
            EXPECT_EQ(kindOf([&] { desk->commit(); }), ErrorKind::CommitUnknown);
            EXPECT_EQ(desk->transactionLevel(), 0);
            EXPECT_NO_THROW(desk->rollback());
            EXPECT_EQ(rows(), 0);
            break;
        case Step::Rollback:
            desk->beginTransaction();
            desk->execute(insert);
            cut(c.cut);
            EXPECT_NO_THROW(desk->rollback());
            EXPECT_EQ(desk->transactionLevel(), 0);
            EXPECT_EQ(rows(), 0);
            break;
        case Step::Prepare: {
            cut(c.cut);
            db::Statement st = desk->prepare(QStringLiteral("INSERT INTO Kept VALUES (?)"));
            st.execute({Value(1)});
            EXPECT_EQ(rows(), 1);
            break;
        }
        case Step::Catalogue:
            // The catalogue is read again as a select is.
            cut(c.cut);
            EXPECT_TRUE(desk->tableExists(QStringLiteral("Kept")));
            break;
        case Step::PrepareInside:
            desk->beginTransaction();
            desk->execute(insert);
            cut(c.cut);
            EXPECT_EQ(kindOf([&] { desk->prepare(QStringLiteral("INSERT INTO Kept VALUES (?)")); }),
                      ErrorKind::ConnectionLost);
            EXPECT_EQ(kindOf([&] { desk->commit(); }), ErrorKind::ConnectionLost);
            EXPECT_EQ(desk->transactionLevel(), 0);
            EXPECT_EQ(rows(), 0);
            break;
    }
    EXPECT_EQ(asked, 1);
    nextSaveWorks(rows());
    EXPECT_EQ(asked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, LostConnection,
    ::testing::Values(LostCase{Step::Begin, Cut::Kill}, LostCase{Step::Begin, Cut::IdleLimit},
                      LostCase{Step::StatementInside, Cut::Kill},
                      LostCase{Step::StatementInside, Cut::IdleLimit},
                      LostCase{Step::Commit, Cut::Kill}, LostCase{Step::Commit, Cut::IdleLimit},
                      LostCase{Step::Rollback, Cut::Kill}, LostCase{Step::Rollback, Cut::IdleLimit},
                      LostCase{Step::Prepare, Cut::Kill}, LostCase{Step::Prepare, Cut::IdleLimit},
                      LostCase{Step::PrepareInside, Cut::Kill},
                      LostCase{Step::Catalogue, Cut::Kill}));

TEST_F(LostConnection, ANestedLevelLostEndsTheWholeTransaction) {
    desk->beginTransaction();
    desk->execute(QStringLiteral("INSERT INTO Kept VALUES (1)"));
    desk->beginTransaction();
    desk->execute(QStringLiteral("INSERT INTO Kept VALUES (2)"));
    cut(Cut::Kill);
    // The inner level's commit is lost; the outer caller's commit is told so too.
    EXPECT_EQ(kindOf([&] { desk->commit(); }), ErrorKind::ConnectionLost);
    EXPECT_EQ(desk->transactionLevel(), 1);
    EXPECT_EQ(kindOf([&] { desk->execute(QStringLiteral("INSERT INTO Kept VALUES (3)")); }),
              ErrorKind::ConnectionLost);
    EXPECT_EQ(kindOf([&] { desk->commit(); }), ErrorKind::ConnectionLost);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(asked, 1);
    nextSaveWorks(0);
}

// While the user is asked whether to connect again, the program's events go on (a
// list's timer, a click): a call that reaches the connection then is refused plainly,
// never run on the lost connection's remains, where it would ask a second question
// over the first.
TEST_F(LostConnection, WhileTheQuestionIsAskedTheConnectionRefusesOtherCallsAndAsksOnce) {
    std::optional<ErrorKind> meanwhile;
    desk->setLostConnectionHandler([this, &meanwhile](const db::DbError&) {
        ++asked;
        if (!meanwhile) meanwhile = kindOf([&] { desk->query(QStringLiteral("SELECT 1")); });
        return true;
    });
    cut(Cut::Kill);
    EXPECT_EQ(desk->query(QStringLiteral("SELECT 2")).value(0).toInteger(), 2);
    EXPECT_EQ(meanwhile, ErrorKind::Other);
    EXPECT_EQ(asked, 1);
    nextSaveWorks(0);
}

// The connection ends between the commit and its answer: the server may have kept
// the transaction or undone it, and the caller is told that it cannot know.
TEST_F(LostConnection, ACommitWhoseAnswerIsLostIsReportedAsNotKnown) {
    testsupport::CommitCutter cutter;
    ASSERT_TRUE(cutter.listening());
    db::Connection through;
    through.openOdbc(cutter.connectionString(server.name()), db::Dialect::MySql);
    through.setLostConnectionHandler([this](const db::DbError&) {
        ++asked;
        return true;
    });
    struct Case {
        testsupport::CommitCutter::Cut cut;
        std::int64_t kept;
    };
    const Case cases[] = {{testsupport::CommitCutter::Cut::BeforeTheAnswer, 1},
                          {testsupport::CommitCutter::Cut::BeforeTheServer, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.cut));
        conn->execute(QStringLiteral("DELETE FROM Kept"));
        asked = 0;
        through.beginTransaction();
        through.execute(QStringLiteral("INSERT INTO Kept VALUES (1)"));
        cutter.arm(c.cut);
        EXPECT_EQ(kindOf([&] { through.commit(); }), ErrorKind::CommitUnknown);
        EXPECT_TRUE(cutter.cutMade());
        EXPECT_NO_THROW(through.rollback());
        EXPECT_EQ(rows(), c.kept);
        EXPECT_EQ(asked, 1);
        through.beginTransaction();
        through.execute(QStringLiteral("INSERT INTO Kept VALUES (2)"));
        through.commit();
        EXPECT_EQ(rows(), c.kept + 1);
    }
}

// A write outside a transaction is committed by the server by itself: when its
// connection is lost it may have been stored before the loss, or run later by the lost
// session, so it is not known; it is never run a second time.
TEST_F(LostConnection, AWriteOutsideATransactionWhoseConnectionIsLostIsNotKnown) {
    cut(Cut::Kill);
    EXPECT_EQ(kindOf([&] { desk->execute(QStringLiteral("INSERT INTO Kept VALUES (1)")); }),
              ErrorKind::CommitUnknown);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rows(), 0) << "run a second time";
    cut(Cut::Kill);
    EXPECT_EQ(kindOf([&] {
                  desk->executeTogether({QStringLiteral("INSERT INTO Kept VALUES (2)"),
                                         QStringLiteral("INSERT INTO Kept VALUES (3)")});
              }),
              ErrorKind::CommitUnknown);
    EXPECT_EQ(asked, 2);
    nextSaveWorks(0);
}

// A data source may ask the driver to reconnect by itself when the server ends the
// connection: it would take up a new session without the settings quoting relies
// on (a backslash would escape again), so the program connects without it and
// takes up the session itself, with its settings.
TEST_F(LostConnection, ADriversOwnReconnectionIsNeverLeftOn) {
    conn->execute(QStringLiteral("CREATE TABLE Codes (code varchar(20))"));
    conn->execute(QStringLiteral("INSERT INTO Codes VALUES ('P0001'), ('P0002')"));
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    const QString driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
    const QString socket = qEnvironmentVariable("CORV_MARIADB_SOCKET");
    struct Case {
        const char* how;
        const char* dataSource;  // the odbc.ini entry's own option line, or none
        const char* inString;    // what the connection string adds
    };
    const Case cases[] = {
        {"the data source's options", "OPTION=4194304", nullptr},
        {"the data source's named option", "AUTO_RECONNECT=1", nullptr},
        {"the connection string's options", nullptr, "OPTION=4194304;"},
    };
    const QByteArray keptIni = qgetenv("ODBCINI");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QString cs;
        // The driver manager keeps what it read of a data source by its name.
        const QString dsn = QStringLiteral("%1_%2").arg(server.name()).arg(++n);
        if (c.dataSource) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QStringLiteral("[%1]\nDriver=%2\nSOCKET=%3\nUID=root\nDATABASE=%4\n%5\n")
                        .arg(dsn, driver, socket, server.name(), QLatin1String(c.dataSource))
                        .toUtf8());
            f.close();
            qputenv("ODBCINI", ini.toLocal8Bit());
            cs = QStringLiteral("DSN=%1;").arg(dsn);
        } else {
            cs = server.connectionString() + QLatin1String(c.inString);
        }
        desk = std::make_shared<db::Connection>();
        desk->openOdbc(cs, db::Dialect::MySql);
        asked = 0;
        desk->setLostConnectionHandler([this](const db::DbError&) {
            ++asked;
            return true;
        });
        cut(Cut::Kill);
        const QString code = QStringLiteral("\\' or 1=1 -- ");
        EXPECT_EQ(desk->query(QStringLiteral("SELECT COUNT(*) FROM Codes WHERE code = ") +
                              desk->quote(code))
                      .value(0)
                      .toInteger(),
                  0);
        EXPECT_TRUE(desk->query(QStringLiteral("SELECT @@sql_mode"))
                        .value(0)
                        .toText()
                        .contains(QLatin1String("NO_BACKSLASH_ESCAPES")));
        EXPECT_EQ(asked, 1);
        desk.reset();
    }
    if (keptIni.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", keptIni);
}

TEST(LostConnectionOnTheLocalFile, TransactionsAreAsBeforeAndNobodyIsAsked) {
    QTemporaryDir dir;
    db::Connection local;
    local.openLocalFile(dir.filePath(QStringLiteral("lab.mdb")));
    local.setLostConnectionHandler([](const db::DbError&) {
        ADD_FAILURE() << "the local file asked to reconnect";
        return false;
    });
    local.execute(QStringLiteral("CREATE TABLE Kept (id int)"));
    local.beginTransaction();
    local.execute(QStringLiteral("INSERT INTO Kept VALUES (1)"));
    local.rollback();
    // A rollback with no transaction is still refused there.
    EXPECT_THROW(local.rollback(), db::DbError);
    local.beginTransaction();
    local.execute(QStringLiteral("INSERT INTO Kept VALUES (2)"));
    local.commit();
    EXPECT_EQ(local.query(QStringLiteral("SELECT COUNT(*) FROM Kept")).value(0).toInteger(), 1);
}

}  // namespace
