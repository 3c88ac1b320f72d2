// A booking save that waits for what another session holds: a window says what it
// waits for and repaints while the save waits, and at the sessions' bound the save is
// refused with nothing stored; once the other session lets go, saving again stores it.
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QSet>
#include <QTimer>

#include "SaveFixture.h"
#include "app/core/DatabaseWait.h"
#include "support/MariaDb.h"

using namespace booking;
using namespace bookingtest;

namespace {

// Counts the paints of the widgets it watches.
class PaintCount : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return QObject::eventFilter(o, e);
    }
};

class SaveWaits : public SaveTest {
protected:
    void SetUp() override {
        // The sessions opened from here on wait two seconds for a lock.
        db::setLockWaitSeconds(2);
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        core::ShowDatabaseWaits(*lab.conn);
        core::SetWaitWindowWatcher([this](core::DatabaseWaitWindow& w) {
            shown.insert(w.lblwaitfor->text());
            waitedTexts.insert(w.lblwaited->text());
            // Installed at every call, never remembered by the window's address: a
            // later save's window may stand where an earlier one stood. A filter
            // installed again is not installed twice.
            w.lblsign->installEventFilter(&paints);
        });
    }
    void TearDown() override {
        core::SetWaitWindowWatcher(nullptr);
        if (lab.conn) lab.conn->setStepWatcher(nullptr);
        SaveTest::TearDown();
        db::setLockWaitSeconds(60);
    }

    QSet<QString> shown, waitedTexts;
    PaintCount paints;
};

struct HeldWhileSaving {
    const char* name;
    QStringList statements;  // another session's, held while the save waits
    QString waitsFor;        // what the window says
};

}  // namespace

TEST_P(SaveWaits, AWaitShowsWhatItWaitsForAndAtTheBoundNothingIsStored) {
    const bool server = GetParam() == LabBackend::MariaDb;
    std::vector<HeldWhileSaving> holds;
    if (server) {
        // A global read lock stops every session of the server, the other tests'
        // that scripts/test runs beside this one too: only on a server of its own.
        if (testsupport::ServerOfItsOwn())
            holds.push_back({"global read lock",
                             {"flush tables with read lock"},
                             "Waiting for the database, which another session has locked as a "
                             "whole (a backup)."});
        holds.insert(
            holds.end(),
            {
                {"labm locked",
                 {"lock tables labm write"},
                 "Waiting for a table that another session has locked."},
                // Another workstation's save under way: its transaction holds the save lock.
                {"save lock held",
                 {"begin", "select id from Corvantis_savelock for update"},
                 "Waiting for another workstation's save, which holds the rows this one needs."},
            });
    } else {
        holds = {{"file written",
                  {"begin", "update ccounter set cvalue = cvalue where code = 'PAT'"},
                  "Waiting for the database file, which another workstation or program is "
                  "writing."}};
    }
    // The first save makes what a save makes once (the save lock's row), unheld.
    BookingEntry first = entry({"CBC"});
    ASSERT_TRUE(save(first)) << host.errors.join("\n").toStdString();
    int stored = 1;
    for (const HeldWhileSaving& h : holds) {
        SCOPED_TRACE(h.name);
        shown.clear();
        waitedTexts.clear();
        paints.count = 0;
        const db::ConnectionPtr other = lab.openDesk();
        for (const QString& sql : h.statements) {
            if (sql == QLatin1String("begin"))
                other->beginTransaction();
            else
                other->execute(sql);
        }
        BookingEntry e = entry({"GLU"}, QStringLiteral("LB-00000%1").arg(stored + 1));
        prompts.expectMessage(
            "Another workstation or a backup held what this needed for longer than 2 seconds, so "
            "it could not be saved. Nothing was saved; it is safe to save again.");
        // A timer of another screen (a list's refresh) does not reach the database
        // while the save waits.
        int ticks = 0;
        QTimer refresh;
        QObject::connect(&refresh, &QTimer::timeout, [&] { ++ticks; });
        refresh.start(50);
        EXPECT_FALSE(save(e));
        refresh.stop();
        EXPECT_EQ(ticks, 0);
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join("\n").toStdString();
        EXPECT_EQ(e.frmstatus, "A");
        EXPECT_TRUE(shown.contains(h.waitsFor))
            << QStringList(shown.values()).join("\n").toStdString();
        EXPECT_GE(paints.count, 2) << "the window did not repaint while the save waited";
        // Each of these is a lock: the window says when the wait is given up.
        EXPECT_TRUE(waitedTexts.contains(
            "Waited 1 s so far. After 2 s it is given up, with nothing of it stored."))
            << QStringList(waitedTexts.values()).join("\n").toStdString();

        if (other->transactionLevel() > 0) other->rollback();
        if (server) other->execute(QStringLiteral("unlock tables"));
        EXPECT_EQ(lab.rows("labm"), stored);
        EXPECT_EQ(lab.rows("payment"), stored);
        // Free again: the same entry is saved, once.
        ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        ++stored;
        EXPECT_EQ(lab.rows("labm"), stored);
        EXPECT_EQ(lab.rows("payment"), stored);
    }
}

// Another session holds the row the save's held inserts need (its own booking row of
// the same lab number, not committed yet): the save's one bound is the whole wait,
// the statement that waited to it is not sent again alone to wait as long once more,
// and the save is refused in the words of a wait at the bound, nothing stored.
TEST_P(SaveWaits, ASaveBehindAnotherSessionsRowLocksWaitsOneBoundInAll) {
    if (GetParam() != LabBackend::MariaDb) GTEST_SKIP() << "the local file has no row locks";
    BookingEntry first = entry({"CBC"});
    ASSERT_TRUE(save(first)) << host.errors.join("\n").toStdString();
    const db::ConnectionPtr other = lab.openDesk();
    other->beginTransaction();
    other->execute("insert into labm (labno) values ('LB-0000002')");
    BookingEntry e = entry({"GLU"}, "LB-0000002");
    prompts.expectMessage(
        "Another workstation or a backup held what this needed for longer than 2 seconds, so it "
        "could not be saved. Nothing was saved; it is safe to save again.");
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(save(e));
    // Two seconds of the bound, and what the save does around its wait.
    EXPECT_LT(took.elapsed(), 3500);
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join("\n").toStdString();
    other->rollback();
    EXPECT_EQ(lab.rows("labm"), 1);
    EXPECT_EQ(lab.rows("payment"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, SaveWaits,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
