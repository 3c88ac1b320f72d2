// The moment a restore or a compaction puts the new file in place of the database,
// and what a run that did not get there leaves: a workstation that opens the file
// in that moment works on the new file; a disk that fills during the run is told
// as a full disk; the working files of a run cut short go at the next start.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <future>
#include <thread>

#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/Conversions.h"
#include "app/dbtools/Form5.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/WholeFiles.h"
#include "platform/db/Connection.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

// Named, so that it meets the restore screen's own helpers in no unity file.
namespace replacing {
namespace {

using testsupport::ScriptedPrompter;

void makeDatabase(const QString& path, int rows) {
    db::Connection c;
    c.openLocalFile(path, true);
    c.execute(QStringLiteral("create table labm (labno varchar(20), pname varchar(50))"));
    c.execute(QStringLiteral("create table labtest (labno varchar(20), tcode varchar(10))"));
    c.execute(QStringLiteral("create table patient (code varchar(20), name varchar(50))"));
    c.execute(QStringLiteral("create table systun (code varchar(20), val varchar(50))"));
    c.execute(QStringLiteral("create table userrole (username varchar(20), role varchar(20))"));
    c.execute(QStringLiteral("insert into systun values ('sybakdir', '')"));
    c.execute(QStringLiteral("insert into userrole values ('KESTRAL7', 'MANAGER')"));
    for (int i = 0; i < rows; ++i)
        c.execute(QStringLiteral("insert into labm values (?, 'P')"),
                  {QStringLiteral("LB-%1").arg(i, 7, 10, QLatin1Char('0'))});
    c.close();
}

int bookingsOf(const QString& path, const QString& where = {}) {
    db::Connection c;
    c.openLocalFile(path, false);
    const int n = int(core::ToDbl(
        c.query(QStringLiteral("select count(*) from labm") + where).value(0)));
    c.close();
    return n;
}

QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / 1024 / 1024, 'f', 1) + QStringLiteral(" MB");
}

qint64 withWal(const QString& path) {
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

enum class Replacement { Restore, Compaction };

class Replacing : public ::testing::TestWithParam<Replacement> {
protected:
    void SetUp() override {
        base::ProgramFolder::setPath(folder.path());
        core::app().databaseType = QStringLiteral("ACCESS");
        makeDatabase(database, 4);
        makeDatabase(kept, 3);
    }
    void TearDown() override {
        db::localFileOpenedObserver() = {};
        core::compactionSeams() = {};
        core::SharedConnection().close();
        base::ProgramFolder::reset();
    }
    // The restore of Kept.old, or the repair's compaction of Corvantis.mdb, with
    // what it asks answered Yes; the last message is `told`.
    bool replace(ScriptedPrompter& prompts, const QString& told, bool whole = true) {
        if (GetParam() == Replacement::Restore) {
            if (!told.isEmpty()) prompts.expectMessage(told);
            return dbtools::RestoreDatabaseFile(kept);
        }
        prompts.expectMessageContaining(QStringLiteral("Please first take Backup"), ui::Yes)
            .expectMessageContaining(QStringLiteral("Please Close all the windows"), ui::Yes)
            .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes);
        if (whole)
            prompts.expectMessage(told);
        else
            prompts.expectMessageContaining(told);
        return core::CompactDatabase(QStringLiteral("Corvantis.mdb"));
    }
    // Its bookings once it is done.
    int replacedBookings() const { return GetParam() == Replacement::Restore ? 3 : 4; }

    testsupport::TempProgramFolder folder;
    const QString database = folder.file(QStringLiteral("Corvantis.mdb"));
    const QString kept = folder.file(QStringLiteral("Kept.old"));
};

thread_local bool secondWorkstation = false;

// A workstation that opens the database in the moment the new file takes its name
// has opened the old file, and waits for the hold: once the hold is let go it
// works on the new file, and its save is kept.
TEST_P(Replacing, AWorkstationOpeningAtTheReplacementSavesIntoTheNewFile) {
    std::promise<void> opened;
    std::thread second;
    std::atomic<bool> saved{false};
    QString refused;
    std::atomic<bool> once{false};
    db::localFileOpenedObserver() = [&](const QString&) {
        if (secondWorkstation && !once.exchange(true)) opened.set_value();
    };
    core::compactionSeams().replace = [&](const QString& from, const QString& to) {
        second = std::thread([&] {
            secondWorkstation = true;
            try {
                db::Connection c;
                c.openLocalFile(database, false);
                c.execute(
                    QStringLiteral("insert into labm values ('LB-SECOND', 'saved meanwhile')"));
                c.close();
                saved = true;
            } catch (const base::Error& e) {
                refused = e.description();
            }
        });
        // The second workstation holds the file open, about to read it.
        opened.get_future().wait();
        base::putInPlace(from, to);
    };
    ScriptedPrompter prompts;
    const bool done =
        replace(prompts, GetParam() == Replacement::Restore
                             ? QString()
                             : QStringLiteral("Success fully compacted Data,Please re-run the "
                                              "Package"),
                false);
    if (second.joinable()) second.join();
    ASSERT_TRUE(done);
    ASSERT_TRUE(saved) << refused.toStdString();
    EXPECT_EQ(bookingsOf(database), replacedBookings() + 1);
    EXPECT_EQ(bookingsOf(database, QStringLiteral(" where labno = 'LB-SECOND'")), 1)
        << "the save went into the file the new one replaced";
}

// A disk that fills while the work runs: the user is told that the disk is full
// and how much the work needs, and the database stays as it was.
TEST_P(Replacing, ADiskThatFillsDuringTheRunIsToldAsFull) {
    const qint64 needed = GetParam() == Replacement::Restore ? withWal(database) + withWal(kept)
                                                             : 2 * withWal(database);
    // Free at the check before the work, full by the time it puts the file in place.
    bool full = false;
    core::compactionSeams().freeBytes = [&full](const QString&) -> qint64 {
        return full ? 0 : qint64(1) << 40;
    };
    core::compactionSeams().replace = [&full](const QString&, const QString&) {
        full = true;
        throw base::Error(75, QStringLiteral("No space left on device"));
    };
    const QString size = megabytes(needed);
    const QString copyAside =
        folder.file(QStringLiteral("CorvantisBeforeRepair") +
                    QDate::currentDate().toString(QStringLiteral("ddMM")) + QStringLiteral(".old"));
    ScriptedPrompter prompts;
    EXPECT_FALSE(replace(
        prompts,
        GetParam() == Replacement::Restore
            ? QStringLiteral("The database could not be restored from ") + kept +
                  QStringLiteral(": The disk is full: restoring it needs ") + size +
                  QStringLiteral(" free in ") + folder.path() +
                  QStringLiteral(", the disk has 0.0 MB free. Corvantis.mdb was left as it was.")
            : QStringLiteral("The disk is full: compacting the database needs ") + size +
                  QStringLiteral(" free in ") + folder.path() +
                  QStringLiteral(", the disk has 0.0 MB free. The database was left as it was. "
                                 "Copy before compacting: ") +
                  copyAside));
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(bookingsOf(database), 4);
}

INSTANTIATE_TEST_SUITE_P(Works, Replacing,
                         testing::Values(Replacement::Restore, Replacement::Compaction),
                         [](const testing::TestParamInfo<Replacement>& i) {
                             return std::string(i.param == Replacement::Restore ? "restore"
                                                                                : "compaction");
                         });

// What a compaction, a repair or a restore that was killed leaves beside the
// database goes at the next start, and only that: a file the user named, whatever
// it looks like, stays; nothing goes while another program has the file open.
TEST(UnfinishedWork, TheWorkingFilesOfARunCutShortGoAndNothingElse) {
    testsupport::TempProgramFolder folder;
    const QString database = folder.file(QStringLiteral("Corvantis.mdb"));
    makeDatabase(database, 2);
    const QStringList working{
        "Corvantis.mdc",           "Corvantis.mdc-journal",
        "Corvantis.mdc-wal",       "Corvantis2812.old.tmp",
        "Corvantis2812.old.tmp-wal", "CorvantisBeforeRepair0703.old.tmp",
        "Corvantis.mdb.restoring", "Corvantis.mdb.restoring-wal",
        "Corvantis.mdb.restoring-shm", "Corvantis2812.abc.tmp",
        "Corvantis2812_2.abc.tmp", "Corvantis0703.old-wal"};
    const QStringList users{"Corvantis0703.abc",      "Corvantis2812.old",
                            "Corvantis2812.old-wal",  "Corvantis.mdc.txt",
                            "My Corvantis.mdc",       "Corvantis.mdb.restoring.keep",
                            "Corvantis12345.old.tmp", "Other.mdc",
                            "notes.tmp"};
    for (const QString& name : working + users) {
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    {
        // In use by another program: nothing goes.
        db::Connection other;
        other.openLocalFile(database, false);
        other.query(QStringLiteral("select count(*) from labm"));
        core::RemoveUnfinishedWork(database);
        for (const QString& name : working)
            EXPECT_TRUE(QFileInfo::exists(folder.file(name))) << name.toStdString();
        other.close();
    }
    core::RemoveUnfinishedWork(database);
    for (const QString& name : working)
        EXPECT_FALSE(QFileInfo::exists(folder.file(name))) << name.toStdString();
    for (const QString& name : users)
        EXPECT_TRUE(QFileInfo::exists(folder.file(name))) << name.toStdString();
    EXPECT_EQ(bookingsOf(database), 2);
}

}  // namespace
}  // namespace replacing
