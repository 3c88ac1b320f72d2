// The start-up's damage check on a local database file of a gigabyte (set
// CORV_BENCH_MB for another size), beside reading the file once from start to end
// (the least any check of every page costs) and beside the integrity check that
// the compaction runs. damage/layer against damage/direct is the check's cost in
// reads of the file; integrity/layer against the same read shows what it saves.
// backup/layer against backup/direct is a backup through the engine over a plain
// copy of the file.
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "platform/db/Connection.h"

namespace {

struct BigFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Corvantis.mdb"));
    BigFile() {
        const qint64 megabytes = qEnvironmentVariableIsSet("CORV_BENCH_MB")
                                     ? qEnvironmentVariableIntValue("CORV_BENCH_MB")
                                     : 1024;
        db::Connection c;
        c.openLocalFile(path);
        // Rows of a day's bench work: lab number, test, result, remarks; one index.
        c.execute(
            QStringLiteral("create table labtest (labno varchar(12), tcode varchar(10), "
                           "result varchar(100), remarks varchar(255))"));
        c.execute(QStringLiteral("create index labtest_lab on labtest (labno, tcode)"));
        db::Statement ins = c.prepare(QStringLiteral("insert into labtest values (?, ?, ?, ?)"));
        const QString remarks(200, QLatin1Char('r'));
        qint64 n = 0;
        while (QFile(path).size() + QFile(path + QStringLiteral("-wal")).size() <
               megabytes * 1024 * 1024) {
            c.beginTransaction();
            for (int i = 0; i < 20000; ++i, ++n)
                ins.execute({QStringLiteral("LB%1").arg(n, 7, 10, QLatin1Char('0')),
                             QStringLiteral("T%1").arg(n % 500), QString::number(n), remarks});
            c.commit();
        }
        c.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::printf("file of %lld MB, %lld rows\n", QFile(path).size() / 1024 / 1024, n);
    }
};

BigFile& bigFile() {
    static BigFile f;
    return f;
}

void BM_damage_layer(benchmark::State& state) {
    db::Connection c;
    c.openLocalFile(bigFile().path, false);
    for (auto _ : state)
        if (c.damageCheck() != QLatin1String("ok")) state.SkipWithError("damage reported");
}
BENCHMARK(BM_damage_layer)->Name("damage/layer")->Unit(benchmark::kMillisecond)->Iterations(3);

// Every byte of the file read once, in large pieces.
void BM_damage_direct(benchmark::State& state) {
    QByteArray buf(4 << 20, '\0');
    for (auto _ : state) {
        QFile f(bigFile().path);
        f.open(QIODevice::ReadOnly);
        qint64 total = 0;
        for (qint64 n; (n = f.read(buf.data(), buf.size())) > 0;) total += n;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_damage_direct)->Name("damage/direct")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_integrity_layer(benchmark::State& state) {
    db::Connection c;
    c.openLocalFile(bigFile().path, false);
    for (auto _ : state) benchmark::DoNotOptimize(c.integrityCheck());
}
BENCHMARK(BM_integrity_layer)
    ->Name("integrity/layer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_integrity_direct(benchmark::State& state) {
    BM_damage_direct(state);
}
BENCHMARK(BM_integrity_direct)
    ->Name("integrity/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A backup of the file through the engine, as "Back Up" takes it while the program
// has it open, beside a plain copy of the file.
void BM_backup_layer(benchmark::State& state) {
    db::Connection c;
    c.openLocalFile(bigFile().path, false);
    const QString copy = bigFile().dir.filePath(QStringLiteral("backup.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
        c.backupTo(copy);
    }
}
BENCHMARK(BM_backup_layer)->Name("backup/layer")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_backup_direct(benchmark::State& state) {
    const QString copy = bigFile().dir.filePath(QStringLiteral("copy.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
        QFile::copy(bigFile().path, copy);
    }
}
BENCHMARK(BM_backup_direct)->Name("backup/direct")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runWithRatios(argc, argv);
}
