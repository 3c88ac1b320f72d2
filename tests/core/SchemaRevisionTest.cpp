// The start-up's work on the layout as one piece: its window on an older
// database, the revision it records, a database of a newer program refused
// before anything is written, and on a server the claim that lets one
// workstation at a time do the work.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <atomic>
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
    // A database whose claim another run holds.
    void claimedBy(const QString& holder, const QString& step) {
        BringSchemaUpToDate([] {});
        setStored(0, QString());
        conn().execute(QStringLiteral("update Corvantis_schema set holder = ?, beat = 3, step = ? "
                                      "where code = 'STEP'"),
                       {holder, step});
    }
};

TEST_P(SchemaClaimTest, AnotherWorkstationsClaimIsWaitedForWithItsStepShown) {
    claimedBy("DESK2 /srv/corvantis #4242", "Making table labm: 4 of 9");
    std::atomic<bool> done{false};
    // The other workstation ends its work a moment later: the revision, then the claim.
    std::thread other([&] {
        db::ConnectionPtr c = maria_->openAnother();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        c->execute(QStringLiteral(
            "update Corvantis_schema set revision = 1, version = '31.8.1' where code = "
            "'REVISION'"));
        done = true;
        c->execute(QStringLiteral(
            "update Corvantis_schema set holder = '', beat = 4, step = '' where code = 'STEP'"));
    });
    watchSteps();
    bool workedAfter = false;
    BringSchemaUpToDate([&] { workedAfter = done.load(); });
    conn().setStatementObserver({});
    other.join();
    EXPECT_TRUE(workedAfter) << "the work ran while the other workstation held the claim";
    EXPECT_TRUE(
        steps().contains("Waiting for the workstation DESK2, which is bringing the "
                         "database to this version of the program: Making table labm: 4 "
                         "of 9"))
        << steps().join('\n').toStdString();
}

TEST_P(SchemaClaimTest, TheClaimOfThisWorkstationsKilledRunIsTakenOverAtOnce) {
    // A run of this program folder that has ended: its process number is free.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(5000));
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(5000));
    QString own = SchemaClaimant();
    own = own.left(own.lastIndexOf('#') + 1) + QString::number(pid);
    claimedBy(own, "Making the carried stock: month 3 of 36");
    bool worked = false;
    BringSchemaUpToDate([&] { worked = true; });
    EXPECT_TRUE(worked);
    EXPECT_EQ(ReadSchemaRevision(conn()).revision, kSchemaRevision);
    db::Recordset rs =
        conn().query(QStringLiteral("select holder from Corvantis_schema where code = 'STEP'"));
    EXPECT_EQ(rs.value(0).toText().trimmed(), "") << "the claim was not let go";
}

INSTANTIATE_TEST_SUITE_P(Server, SchemaClaimTest, testing::Values(Backend::MariaDb),
                         schematest::backendName);
