// The start-up's work on the layout as one piece: its window on an older
// database, the revision it records, a database of a newer program refused
// before anything is written, and on a server the claim that lets one
// workstation at a time do the work.
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "SchemaFixture.h"
#include "app/core/AppState.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/schema/SchemaProgress.h"
#include "app/core/schema/SchemaRevision.h"

using namespace core;
using schematest::Backend;
using schematest::SchemaFixture;

namespace {

class SchemaRevisionTest : public SchemaFixture {
protected:
    void SetUp() override {
        SchemaFixture::SetUp();
        core::app().versionText = QStringLiteral("31.8.1");
    }

    // The step texts the window showed, read as each statement is sent.
    void watchSteps() {
        auto steps = std::make_shared<QStringList>();
        conn().setStatementObserver([steps](const QString&, const db::Params&) {
            QDialog* w = SchemaProgress::window();
            if (!w) return;
            const QString step = w->findChild<QLabel*>(QStringLiteral("lblStep"))->text();
            if (steps->isEmpty() || steps->last() != step) *steps << step;
        });
        steps_ = steps;
    }
    QStringList steps() const { return steps_ ? *steps_ : QStringList(); }

    void setStored(int revision, const QString& version) {
        conn().execute(QStringLiteral("update Corvantis_schema set revision = ?, version = ? "
                                      "where code = 'REVISION'"),
                       {revision, version});
    }

    std::shared_ptr<QStringList> steps_;
};

// A line of stock each month of three years, of two items.
void addStockLines(db::Connection& c) {
    for (int m = 0; m < 36; ++m) {
        const base::DateTime day = base::DateTime::fromParts(2021 + m / 12, m % 12 + 1, 10);
        c.execute(QStringLiteral("insert into labbilltr (billno, tc, icode, qty, ri, bdate) "
                                 "values (?, 'MR', 'ITEM1', 5, 'R', ?), (?, 'MU', 'ITEM2', 2, "
                                 "'I', ?)"),
                  {QStringLiteral("R%1").arg(m), day, QStringLiteral("U%1").arg(m), day});
    }
}

}  // namespace

// A new database is made, not upgraded: its window says so, and not that an
// upgrade takes a while.
TEST_P(SchemaRevisionTest, ANewDatabaseIsToldAsBeingMade) {
    ASSERT_FALSE(conn().tableExists(QStringLiteral("labm")));
    QString notice;
    BringSchemaUpToDate([&] {
        EnsureSchema();
        QDialog* w = SchemaProgress::window();
        ASSERT_NE(w, nullptr) << "making the database showed no window";
        notice = w->findChild<QLabel*>(QStringLiteral("lblNotice"))->text();
    });
    EXPECT_EQ(notice,
              "Making the database: its tables, indexes and first rows are being made for this "
              "version of the program; please do not close the program.");
    EXPECT_TRUE(conn().tableExists(QStringLiteral("labm")));
}

TEST_P(SchemaRevisionTest, AnOlderDatabaseShowsEachStepAndRecordsTheRevision) {
    // An earlier version's database: its layout, stock lines without the carried
    // stock, an index it did not have, and no revision.
    EnsureSchema();
    addStockLines(conn());
    conn().execute(QStringLiteral("delete from LabStockMonth"));
    conn().execute(local() ? QStringLiteral("drop index labtest_TCODE")
                           : QStringLiteral("drop index labtest_TCODE on labtest"));
    EXPECT_EQ(ReadSchemaRevision(conn()).revision, 0);
    watchSteps();
    QString title, notice;
    BringSchemaUpToDate([&] {
        EnsureSchema();
        QDialog* w = SchemaProgress::window();
        ASSERT_NE(w, nullptr) << "the work on an older database showed no window";
        title = w->windowTitle();
        notice = w->findChild<QLabel*>(QStringLiteral("lblNotice"))->text();
        // It stays while the work goes on: closed, it would only hide what is being done.
        EXPECT_FALSE(w->close());
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
    });
    conn().setStatementObserver({});

    EXPECT_EQ(title, "Please wait...");
    EXPECT_EQ(notice,
              "The database is being brought to this version of the program. The first start "
              "after an upgrade takes a while (minutes on years of data); please do not close "
              "the program.");
    const QStringList seen = steps();
    EXPECT_TRUE(seen.contains("Making the index labtest_TCODE of table labtest: 1 of 1"))
        << seen.join('\n').toStdString();
    EXPECT_TRUE(seen.contains("Making the carried stock: month 1 of 36"));
    EXPECT_TRUE(seen.contains("Making the carried stock: month 17 of 36"));
    EXPECT_TRUE(seen.contains("Making the carried stock: month 36 of 36"));
    EXPECT_EQ(SchemaProgress::window(), nullptr) << "the window stayed after the work";

    // Each month carries every line up to its end.
    db::Recordset rs = conn().query(QStringLiteral(
        "select icode, mon, balance, linecount from LabStockMonth where mon > 0 order by icode, "
        "mon"));
    ASSERT_EQ(rs.recordCount(), 72);
    for (int r = 0; r < 72; ++r) {
        const int month = r % 36 + 1;
        const bool received = rs.cell(r, 0).toText().trimmed() == "ITEM1";
        EXPECT_EQ(rs.cell(r, 2).toDouble(), (received ? 5.0 : -2.0) * month) << r;
        EXPECT_EQ(rs.cell(r, 3).toInteger(), month) << r;
    }

    const SchemaRevisionRow stored = ReadSchemaRevision(conn());
    EXPECT_EQ(stored.revision, kSchemaRevision);
    EXPECT_EQ(stored.version, "31.8.1");

    // The next start finds nothing to do and shows nothing.
    steps_.reset();
    watchSteps();
    bool windowShown = false;
    BringSchemaUpToDate([&] {
        EnsureSchema();
        windowShown = SchemaProgress::window() != nullptr;
    });
    conn().setStatementObserver({});
    EXPECT_FALSE(windowShown);
}

TEST_P(SchemaRevisionTest, ADatabaseOfANewerProgramIsRefusedBeforeAnythingIsWritten) {
    BringSchemaUpToDate([] { EnsureSchema(); });
    setStored(kSchemaRevision + 1, QStringLiteral("31.9"));
    QStringList sent;
    conn().setStatementObserver(
        [&sent](const QString& sql, const db::Params&) { sent << sql.trimmed(); });
    bool worked = false;
    try {
        BringSchemaUpToDate([&] { worked = true; });
        ADD_FAILURE() << "the newer database was let in";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), kNewerSchema);
        EXPECT_EQ(e.description(),
                  QStringLiteral("This database was brought to a newer version of the program "
                                 "(version 31.9, schema revision %1); install that version on "
                                 "this workstation")
                      .arg(kSchemaRevision + 1));
    }
    conn().setStatementObserver({});
    EXPECT_FALSE(worked);
    for (const QString& s : sent)
        EXPECT_TRUE(s.startsWith("select", Qt::CaseInsensitive)) << s.toStdString();
}

TEST_P(SchemaRevisionTest, WorkWithAFailedStepLeavesTheRevisionForTheNextStart) {
    BringSchemaUpToDate([] { CountSchemaFailure(); });
    EXPECT_EQ(ReadSchemaRevision(conn()).revision, 0);
    BringSchemaUpToDate([] {});
    EXPECT_EQ(ReadSchemaRevision(conn()).revision, kSchemaRevision);
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaRevisionTest,
                         testing::Values(Backend::LocalFile, Backend::MariaDb),
                         schematest::backendName);

class SchemaClaimTest : public SchemaRevisionTest {
protected:
    void TearDown() override {
        SetClaimQuietSeconds(60);
        SchemaRevisionTest::TearDown();
    }
    // A database whose claim another run holds, naming that session.
    void claimedBy(const QString& holder, const QString& step, const QString& session) {
        BringSchemaUpToDate([] {});
        setStored(0, QString());
        conn().execute(QStringLiteral("update Corvantis_schema set holder = ?, beat = 3, step = ?, "
                                      "session = ? where code = 'STEP'"),
                       {holder, step, session});
    }
    // The other workstation ends its work after a while: the revision, then the claim.
    static void finishes(db::Connection& c, std::atomic<bool>& done) {
        c.execute(QStringLiteral(
            "update Corvantis_schema set revision = 1, version = '31.8.1' where code = "
            "'REVISION'"));
        done = true;
        c.execute(QStringLiteral(
            "update Corvantis_schema set holder = '', beat = beat + 1, step = '', session = '' "
            "where code = 'STEP'"));
    }
    QString holderNow() {
        return conn()
            .query(QStringLiteral("select holder from Corvantis_schema where code = 'STEP'"))
            .value(0)
            .toText()
            .trimmed();
    }
};

// A copy of this workstation's disk image on another machine: the same host name, the
// same program folder, maybe the same process number. Its claim is its session's, and
// it is waited for while that session lives, however long it is not heard of.
TEST_P(SchemaClaimTest, AnotherWorkstationsClaimIsWaitedForWhileItsSessionLives) {
    db::ConnectionPtr c = maria_->openAnother();
    const QString host = SchemaClaimant().section(' ', 0, 0);
    claimedBy(host + " 0f3c9a6e5b2d4c1e8f7a6b5c4d3e2f1a", "Making table labm: 4 of 9",
              SchemaClaimSession(*c));
    SetClaimQuietSeconds(1);
    std::atomic<bool> done{false};
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        finishes(*c, done);
    });
    watchSteps();
    bool workedAfter = false;
    BringSchemaUpToDate([&] { workedAfter = done.load(); });
    conn().setStatementObserver({});
    other.join();
    EXPECT_TRUE(workedAfter) << "the work ran while the other workstation held the claim";
    EXPECT_TRUE(steps().contains("Waiting for the workstation " + host +
                                 ", which is bringing the database to this version of the "
                                 "program: Making table labm: 4 of 9"))
        << steps().join('\n').toStdString();
}

// A start killed midway: its session is gone, or its server was started again since;
// its claim is taken over at once, not after a while unheard of.
TEST_P(SchemaClaimTest, TheClaimOfASessionThatIsGoneIsTakenOverAtOnce) {
    QString ended;
    {
        db::ConnectionPtr c = maria_->openAnother();
        ended = SchemaClaimSession(*c);
    }
    const QString own = SchemaClaimSession(conn());
    QString restarted = own;
    const QRegularExpression started(QStringLiteral("started=(\\d+)"));
    const auto m = started.match(own);
    ASSERT_TRUE(m.hasMatch()) << own.toStdString();
    restarted.replace(m.capturedStart(1), m.capturedLength(1),
                      QString::number(m.captured(1).toLongLong() - 3600));
    SetClaimQuietSeconds(600);
    for (const QString& session : {ended, restarted}) {
        SCOPED_TRACE(session.toStdString());
        claimedBy("DESK2 0f3c9a6e5b2d4c1e8f7a6b5c4d3e2f1a",
                  "Making the carried stock: month 3 of 36", session);
        QElapsedTimer took;
        took.start();
        bool worked = false;
        BringSchemaUpToDate([&] { worked = true; });
        EXPECT_TRUE(worked);
        EXPECT_LT(took.elapsed(), 20000);
        EXPECT_EQ(ReadSchemaRevision(conn()).revision, kSchemaRevision);
        EXPECT_EQ(holderNow(), "") << "the claim was not let go";
    }
}

// A claim whose session this workstation cannot look at (a login that may not list
// the others' sessions, a node it cannot reach) is kept while its holder is heard of,
// and taken over once it has not been for the quiet time.
TEST_P(SchemaClaimTest, AClaimNotLookedAtIsKeptWhileItsHolderIsHeardOf) {
    claimedBy("DESK2 0f3c9a6e5b2d4c1e8f7a6b5c4d3e2f1a", "Making table labm: 4 of 9",
              "id=7 server=n2:3306:/var/lib/mysql/ started=1766000000 "
              "node=6c1f0a2e-7d3b-11f2-9455-238596e5f3ed user=desk2@%25 socket=/run/n2.sock");
    SetClaimQuietSeconds(2);
    std::atomic<bool> beating{true};
    QElapsedTimer since;
    since.start();
    std::atomic<qint64> lastBeat{0};
    std::thread holder([&] {
        db::ConnectionPtr c = maria_->openAnother();
        for (int i = 0; i < 12; ++i) {
            c->execute(
                QStringLiteral("update Corvantis_schema set beat = beat + 1 where code = 'STEP'"));
            lastBeat = since.elapsed();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        beating = false;
    });
    qint64 workedAt = -1;
    BringSchemaUpToDate([&] { workedAt = since.elapsed(); });
    holder.join();
    EXPECT_FALSE(beating.load()) << "taken over while its holder was heard of";
    EXPECT_GE(workedAt, lastBeat.load() + 1500);
    EXPECT_LT(workedAt, lastBeat.load() + 15000);
    EXPECT_EQ(holderNow(), "");
}

// The holder is heard of while one statement of its work runs for longer than the
// quiet time (a change of a large table): from a connection of its own, every two
// seconds.
TEST_P(SchemaClaimTest, ALongStatementOfTheWorkKeepsItsClaimHeardOf) {
    BringSchemaUpToDate([] {});
    setStored(0, QString());
    db::ConnectionPtr watcher = maria_->openAnother();
    const auto row = [&] {
        db::Recordset rs = watcher->query(QStringLiteral(
            "select beat, holder, step, session from Corvantis_schema where code = 'STEP'"));
        return QStringList{rs.value(0).toText(), rs.value(1).toText().trimmed(),
                           rs.value(2).toText().trimmed(), rs.value(3).toText().trimmed()};
    };
    QStringList before, during;
    BringSchemaUpToDate([&] {
        SchemaStep(QStringLiteral("Making the index labtest_TCODE of table labtest: 3 of 12"));
        before = row();
        conn().execute(QStringLiteral("do sleep(5)"));
        during = row();
    });
    ASSERT_EQ(before.size(), 4);
    EXPECT_EQ(before[1], SchemaClaimant());
    EXPECT_EQ(before[3], SchemaClaimSession(conn()));
    EXPECT_GE(during[0].toInt() - before[0].toInt(), 2) << "not heard of during the statement";
    EXPECT_EQ(during[2], "Making the index labtest_TCODE of table labtest: 3 of 12");
    EXPECT_EQ(row()[1], "") << "the claim was not let go";
}

// A holder whose claim another workstation took over (its node was away, its session
// was not seen) waits at its next step for that one to be done, and only checks then.
TEST_P(SchemaClaimTest, AHolderWhoseClaimWasTakenOverWaitsForTheOneThatTookIt) {
    BringSchemaUpToDate([] {});
    setStored(0, QString());
    db::ConnectionPtr c = maria_->openAnother();
    std::atomic<bool> done{false};
    std::thread other;
    bool doneAtNextStep = false;
    BringSchemaUpToDate([&] {
        c->execute(QStringLiteral("update Corvantis_schema set holder = 'DESK2 "
                                  "0f3c9a6e5b2d4c1e8f7a6b5c4d3e2f1a', beat = beat + 1, session = ? "
                                  "where code = 'STEP'"),
                   {SchemaClaimSession(*c)});
        other = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(4000));
            finishes(*c, done);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        SchemaStep(QStringLiteral("Making table labm: 5 of 9"));
        doneAtNextStep = done.load();
    });
    other.join();
    EXPECT_TRUE(doneAtNextStep) << "the work went on beside the workstation that took it over";
    EXPECT_EQ(holderNow(), "");
}

INSTANTIATE_TEST_SUITE_P(Server, SchemaClaimTest, testing::Values(Backend::MariaDb),
                         schematest::backendName);
