// A backup, a compaction and a restore killed at a moment drawn at random, as a
// power cut or a killed program stops them: afterwards the database opens, is
// sound and holds its bookings, and every file offered as a backup is a whole
// database. Each runs in a process of its own (this binary started again), killed
// with SIGKILL; CORV_KILL_RUNS sets how many times each is killed (10;
// 40 for a thorough run). The next start finds none of the run's working files.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/dbtools/Form5.h"
#include "platform/base/ProgramFolder.h"
#include "support/ChildWork.h"
#include "support/ScriptedPrompter.h"

namespace {

constexpr int kBookings = 3000;
constexpr int kBackupBookings = 1000;

enum class Work { Backup, Compaction, Restore };
const char* nameOf(Work w) {
    switch (w) {
        case Work::Backup:
            return "backup";
        case Work::Compaction:
            return "compaction";
        case Work::Restore:
            return "restore";
    }
    return "";
}

// A database of the program's tables that matter here: bookings with their tests
// and patients, the settings (backups into "backups" beside it) and a user. Rows
// deleted from a filler leave the compaction something to do.
void makeDatabase(const QString& path, int bookings) {
    db::Connection c;
    c.openLocalFile(path, true);
    c.execute(QStringLiteral("create table labm (labno varchar(20) primary key, pname memo)"));
    c.execute(QStringLiteral("create table labtest (labno varchar(20), tcode varchar(10))"));
    c.execute(QStringLiteral("create index labtest_labno on labtest (labno)"));
    c.execute(QStringLiteral("create table patient (code varchar(20), name varchar(50))"));
    c.execute(
        QStringLiteral("create table systun (code varchar(12) not null primary key, descr "
                       "varchar(50), type varchar(1), pos integer, isUploaded integer, value "
                       "varchar(100), remarks memo)"));
    c.execute(QStringLiteral("create table userrole (username varchar(20), role varchar(20))"));
    c.execute(QStringLiteral("create table filler (t memo)"));
    c.execute(QStringLiteral("insert into systun (code, value) values ('sybakdir', 'backups')"));
    c.execute(QStringLiteral("insert into userrole values ('KESTRAL7', 'MANAGER')"));
    c.beginTransaction();
    const QString name(300, QLatin1Char('n'));
    for (int i = 0; i < bookings; ++i) {
        const QString labno = QStringLiteral("LB-%1").arg(i, 7, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("insert into labm values (?, ?)"), {labno, name});
        c.execute(QStringLiteral("insert into labtest values (?, 'T1')"), {labno});
        c.execute(QStringLiteral("insert into patient values (?, 'P')"), {labno});
    }
    for (int i = 0; i < 200; ++i)
        c.execute(QStringLiteral("insert into filler values (?)"),
                  {QString(4000, QLatin1Char('f'))});
    c.commit();
    c.execute(QStringLiteral("delete from filler"));
    c.close();
}

// The bookings of a whole, sound database; nothing for one that is not.
std::optional<int> wholeBookings(const QString& path) {
    try {
        db::Connection c;
        c.openLocalFile(path, false);
        if (c.integrityCheck() != QLatin1String("ok")) return std::nullopt;
        const int labm =
            int(core::ToDbl(c.query(QStringLiteral("select count(*) from labm")).value(0)));
        const int tests =
            int(core::ToDbl(c.query(QStringLiteral("select count(*) from labtest")).value(0)));
        c.close();
        if (tests != labm) return std::nullopt;
        return labm;
    } catch (const base::Error&) {
        return std::nullopt;
    }
}

// The work itself, in the helper process: the program's own routine on the folder
// given, the user answering Yes to whatever it asks.
int doWork(const QStringList& args) {
    if (args.size() < 2) return 64;
    const QString work = args[0];
    base::ProgramFolder::setPath(args[1]);
    core::app().databaseType = QStringLiteral("ACCESS");
    core::app().currentUserName = QStringLiteral("KESTRAL7");
    testsupport::ScriptedPrompter yes;
    bool done = false;
    const QString database = base::ProgramFolder::file(QStringLiteral("Corvantis.mdb"));
    if (work != QLatin1String("restore")) {
        auto conn = std::make_shared<db::Connection>();
        conn->openLocalFile(database, false);
        core::app().sharedConnection = conn;
        core::LoadSettings();
    }
    QElapsedTimer took;
    std::printf("go\n");
    std::fflush(stdout);
    took.start();
    if (work == QLatin1String("backup")) {
        yes.expectMessageContaining(QStringLiteral("Backup taken."));
        done = core::BackupDatabase();
    } else if (work == QLatin1String("compaction")) {
        yes.expectMessageContaining(QStringLiteral("Please first take Backup"), ui::Yes)
            .expectMessageContaining(QStringLiteral("Please Close all the windows"), ui::Yes)
            .expectMessageContaining(QStringLiteral("Are you sure"), ui::Yes)
            .expectMessageContaining(QStringLiteral("Success fully compacted Data"));
        done = core::BackupAndCompact();
    } else {
        done = dbtools::RestoreDatabaseFile(base::ProgramFolder::file(QStringLiteral("Kept.old")));
    }
    std::printf("took %lld\n", took.elapsed());
    std::fflush(stdout);
    core::app().sharedConnection.reset();
    return done ? 0 : 1;
}

const bool registered = testsupport::registerChildWork("killed-midway", doWork);

class KilledMidway : public ::testing::TestWithParam<Work> {
protected:
    // A fresh folder of the run: the database, and for the restore a backup to put
    // in its place, holding fewer bookings.
    void prepare(const QString& folder) {
        ASSERT_TRUE(QFile::copy(templates_.filePath(QStringLiteral("Corvantis.mdb")),
                                QDir(folder).filePath(QStringLiteral("Corvantis.mdb"))));
        if (GetParam() == Work::Restore) {
            ASSERT_TRUE(QFile::copy(templates_.filePath(QStringLiteral("Kept.old")),
                                    QDir(folder).filePath(QStringLiteral("Kept.old"))));
        }
        // Files of the user's that look like working files.
        for (const char* name : {"Kept.old.tmp", "Corvantis.mdc.txt"}) {
            QFile f(QDir(folder).filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // What the next start finds beside the database once it has cleared what a
    // run cut short left: no working file of a compaction or a restore (the
    // backup's own go with its next run), and the user's files all there.
    void expectNoWorkingFiles(const QString& folder) {
        if (GetParam() == Work::Backup) return;
        core::RemoveUnfinishedWork(QDir(folder).filePath(QStringLiteral("Corvantis.mdb")));
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            if (name == QLatin1String("Kept.old.tmp") || name == QLatin1String("Corvantis.mdc.txt"))
                continue;
            for (const char* end : {".tmp", ".mdc", "-journal", ".restoring", ".restoring-wal",
                                    ".restoring-shm", ".mdc-wal", ".mdc-shm"})
                EXPECT_FALSE(name.endsWith(QLatin1String(end))) << name.toStdString() << " is left";
        }
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Kept.old.tmp"))));
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Corvantis.mdc.txt"))));
    }
    // Runs the work on the folder; killed after `killAfterMs` once it has begun
    // (never when negative). The time the work took when it ran to its end.
    qint64 run(const QString& folder, int killAfterMs) {
        bool ended = false;
        const QByteArray out = testsupport::runChildWorkKilledAfter(
            "killed-midway", {QLatin1String(nameOf(GetParam())), folder}, killAfterMs, &ended);
        if (killAfterMs < 0) {
            EXPECT_TRUE(ended) << out.toStdString();
        }
        const qsizetype at = out.indexOf("took ");
        if (!ended || at < 0) return -1;
        return out.mid(at + 5).trimmed().toLongLong();
    }
    // What a killed run must leave: the database whole with the bookings of before
    // (or, restored, of the backup), and every file offered as a backup whole.
    void expectWhole(const QString& folder) {
        base::ProgramFolder::setPath(folder);
        const std::optional<int> kept =
            wholeBookings(QDir(folder).filePath(QStringLiteral("Corvantis.mdb")));
        ASSERT_TRUE(kept.has_value()) << "Corvantis.mdb is not a sound database";
        if (GetParam() == Work::Restore)
            EXPECT_TRUE(*kept == kBookings || *kept == kBackupBookings) << *kept;
        else
            EXPECT_EQ(*kept, kBookings);
        QList<QFileInfo> offered = dbtools::BackupFilesOfProgramFolder();
        offered += QDir(QDir(folder).filePath(QStringLiteral("backups")))
                       .entryInfoList({QStringLiteral("*.mdb")}, QDir::Files);
        offered += QDir(folder).entryInfoList({QStringLiteral("*.abc")}, QDir::Files);
        for (const QFileInfo& f : offered) {
            const std::optional<int> rows = wholeBookings(f.absoluteFilePath());
            EXPECT_TRUE(rows.has_value()) << f.fileName().toStdString() << " is not whole";
            if (rows && f.fileName() != QLatin1String("Kept.old")) {
                EXPECT_TRUE(*rows == kBookings ||
                            (GetParam() == Work::Restore && *rows == kBackupBookings))
                    << f.fileName().toStdString();
            }
        }
        base::ProgramFolder::reset();
    }

    QTemporaryDir templates_;
};

}  // namespace

TEST_P(KilledMidway, LeavesTheDatabaseAndEveryBackupWhole) {
    makeDatabase(templates_.filePath(QStringLiteral("Corvantis.mdb")), kBookings);
    makeDatabase(templates_.filePath(QStringLiteral("Kept.old")), kBackupBookings);
    const int runs = qEnvironmentVariableIsSet("CORV_KILL_RUNS")
                         ? qEnvironmentVariableIntValue("CORV_KILL_RUNS")
                         : 10;
    // Runs to their end, to know how long the work takes: the shortest of three,
    // as a loaded machine makes some runs far longer than the work.
    qint64 takes = -1;
    for (int i = 0; i < 3; ++i) {
        QTemporaryDir folder;
        prepare(folder.path());
        const qint64 took = run(folder.path(), -1);
        ASSERT_GT(took, 0) << "the work did not run to its end";
        expectWhole(folder.path());
        takes = takes < 0 ? took : std::min(takes, took);
    }
    int cutShort = 0;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir folder;
        prepare(folder.path());
        // A moment within the work's time and a little past it.
        const int after = int(QRandomGenerator::global()->bounded(qint64(takes * 12 / 10 + 1)));
        SCOPED_TRACE("killed after " + std::to_string(after) + " ms of " + std::to_string(takes));
        if (run(folder.path(), after) < 0) ++cutShort;
        expectWhole(folder.path());
        expectNoWorkingFiles(folder.path());
        if (HasFatalFailure()) return;
    }
    // The kills fell inside the work, not after it.
    EXPECT_GE(cutShort, runs / 4);
}

INSTANTIATE_TEST_SUITE_P(Works, KilledMidway,
                         testing::Values(Work::Backup, Work::Compaction, Work::Restore),
                         [](const testing::TestParamInfo<Work>& i) {
                             return std::string(nameOf(i.param));
                         });
