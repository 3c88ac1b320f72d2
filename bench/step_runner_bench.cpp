// The program's step watcher (core::ShowDatabaseWaits, so that a step that waits shows
// its window) beside the same work without it, on the local file, where a step costs
// least: saves of 60 rows with their values in one transaction each, and rows read by
// key one statement at a time as a save reads them. Goal: at most 1.5x the work
// without it.
//
// Where it stands (the machine shared with builds): with each step handed to the step
// thread, as a server's are, saves200 2.4-3.0x and lookup10k 1.4-1.6x, a hand-over
// costing 4-75 us where a step of the local file takes 2-50 us; with the local
// file's steps on the calling thread, the window shown from the file's own wait:
// 0.8-1.0x and 1.2x.
#include <QApplication>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "app/core/DatabaseWait.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kSaves = 200;
constexpr int kRowsASave = 60;
constexpr int kLookups = 10000;

std::unique_ptr<db::Connection> opened(const QTemporaryDir& dir, bool runner) {
    auto c = std::make_unique<db::Connection>();
    c->openLocalFile(dir.filePath(QStringLiteral("bench.mdb")));
    c->execute(QStringLiteral("create table labtest (labno varchar(12), tcode varchar(10), "
                              "tval varchar(50), rate float)"));
    c->execute(QStringLiteral("create index labtest_labno on labtest (labno)"));
    if (runner) core::ShowDatabaseWaits(*c);
    return c;
}

void saves(benchmark::State& state, bool runner) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto c = opened(dir, runner);
        state.ResumeTiming();
        for (int s = 0; s < kSaves; ++s) {
            c->beginTransaction();
            const QString labNo = QStringLiteral("LB%1").arg(s, 7, 10, QLatin1Char('0'));
            for (int r = 0; r < kRowsASave; ++r)
                c->execute(QStringLiteral("insert into labtest values (?, ?, ?, ?)"),
                           {labNo, QStringLiteral("T%1").arg(r), QString::number(r % 97), 120.5});
            c->commit();
        }
    }
}

void lookups(benchmark::State& state, bool runner) {
    QTemporaryDir dir;
    auto c = opened(dir, runner);
    c->beginTransaction();
    for (int i = 0; i < 1000; ++i)
        c->execute(QStringLiteral("insert into labtest values (?, 'HB', '12', 120.5)"),
                   {QStringLiteral("LB%1").arg(i, 7, 10, QLatin1Char('0'))});
    c->commit();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            const db::Recordset rs =
                c->query(QStringLiteral("select rate from labtest where labno = ?"),
                         {QStringLiteral("LB%1").arg(i % 1000, 7, 10, QLatin1Char('0'))});
            sum += rs.value(0).toDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_saves_layer(benchmark::State& state) {
    saves(state, true);
}
void BM_saves_direct(benchmark::State& state) {
    saves(state, false);
}
void BM_lookups_layer(benchmark::State& state) {
    lookups(state, true);
}
void BM_lookups_direct(benchmark::State& state) {
    lookups(state, false);
}

}  // namespace

BENCHMARK(BM_saves_layer)->Name("saves200/layer")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_saves_direct)->Name("saves200/direct")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_lookups_layer)->Name("lookup10k/layer")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_lookups_direct)
    ->Name("lookup10k/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The runner hands steps over only on the program's thread of a window program.
    QApplication app(argc, argv);
    benchsupport::setGoal("saves200", {1.5, 0});
    benchsupport::setGoal("lookup10k", {1.5, 0});
    return benchsupport::runWithRatios(argc, argv);
}
