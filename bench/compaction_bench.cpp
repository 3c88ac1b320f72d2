// The local file's compaction and backup at a laboratory's size: 1,000,000 bookings
// from BulkBookings (each with its patient, five test rows, its vouchers and
// receipts; CORV_BENCH_SIZES replaces the size):
//   compaction  "Compact database" as the menu runs it on the open database (the
//               copy aside, the compacted copy, their checks, the file replaced and
//               opened again), beside what it cannot do without: VACUUM INTO a new
//               file and a plain copy of the file aside.
//   backup      "Back Up" as the menu runs it (a copy through the engine under a
//               temporary name, flushed, renamed and recorded), beside a plain copy
//               of the file written to the disk.
// Prints the ratio of each pair. The files of a run are removed after it.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/core/Backup.h"
#include "app/core/Settings.h"
#include "platform/base/ProgramFolder.h"

namespace {

const std::vector<int>& benchSizes() {
    static const std::vector<int> sizes = benchsupport::sizes({1000000});
    return sizes;
}

// The manager at the bench answers Yes to the compaction's three questions.
class YesPrompter : public benchsupport::QuietPrompter {
public:
    ui::Answer message(const QString& prompt, int style, const QString& title) override {
        if (ui::buttonsOf(style) == ui::YesNo) return ui::Yes;
        return QuietPrompter::message(prompt, style, title);
    }
};

benchsupport::BulkBookings* database(int size) {
    return benchsupport::FilledOnce(false, size, [](benchsupport::BulkBookings& made) {
        base::ProgramFolder::setPath(made.folder());
        core::LoadSettings();
        const QString file = made.conn->localFilePath();
        std::printf("file of %lld MB\n", QFile(file).size() / 1024 / 1024);
    });
}

QString aside(benchsupport::BulkBookings& db, const char* name) {
    return QDir(db.folder()).filePath(QLatin1String(name));
}

// Everything but the database itself goes after a run.
void removeCopies(benchsupport::BulkBookings& db) {
    QDir dir(db.folder());
    for (const QString& f : dir.entryList(QDir::Files))
        if (!f.startsWith(QLatin1String("Corvantis.mdb"))) dir.remove(f);
    dir.setPath(aside(db, "backups"));
    dir.removeRecursively();
}

// Each run on the file as a day leaves it: the copies of the run before gone and
// its write-ahead file written into it.
void timed(benchmark::State& state, int size,
           const std::function<bool(benchsupport::BulkBookings&)>& run) {
    benchsupport::BulkBookings* db = database(size);
    YesPrompter yes;
    for (auto _ : state) {
        state.PauseTiming();
        removeCopies(*db);
        db->conn->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        state.ResumeTiming();
        if (!run(*db)) state.SkipWithError("the run failed");
    }
    removeCopies(*db);
}

bool compactAsTheMenuDoes(benchsupport::BulkBookings&) {
    return core::BackupAndCompact();
}

bool vacuumIntoAndCopy(benchsupport::BulkBookings& db) {
    db.conn->execute(QStringLiteral("VACUUM INTO ?"), {aside(db, "Corvantis.mdc")});
    return QFile::copy(db.conn->localFilePath(), aside(db, "Corvantis.old"));
}

bool backUpAsTheMenuDoes(benchsupport::BulkBookings&) {
    return core::BackupDatabase();
}

// A copy that is a backup is one on the disk.
bool copyToTheDisk(benchsupport::BulkBookings& db) {
    const QString copy = aside(db, "copy.mdb");
    if (!QFile::copy(db.conn->localFilePath(), copy)) return false;
    QFile f(copy);
    return f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const struct {
        const char* name;
        bool (*run)(benchsupport::BulkBookings&);
    } ways[] = {{"compaction/layer/", compactAsTheMenuDoes},
                {"compaction/direct/", vacuumIntoAndCopy},
                {"backup/layer/", backUpAsTheMenuDoes},
                {"backup/direct/", copyToTheDisk}};
    for (int size : benchSizes())
        for (const auto& way : ways) {
            auto run = way.run;
            benchmark::RegisterBenchmark((way.name + std::to_string(size)).c_str(),
                                         [=](benchmark::State& s) { timed(s, size, run); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    return benchsupport::runWithRatios(argc, argv);
}
