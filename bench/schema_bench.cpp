// The schema step on the local file: on an empty database (every table created)
// and on an up-to-date one (nothing to do), each beside one PRAGMA table_info pass
// over every table through the sqlite3 C API, the least an up-to-date check can read.
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "app/core/AppState.h"
#include "app/core/schema/EnsureSchema.h"

namespace {

// Times core::EnsureSchema on a new database and on one that already has its tables, and sets both
// beside a bare table_info pass made through sqlite3. EnsureSchema takes no argument, so
// openShared puts the connection into the application state before it is called. The up-to-date
// database is built once by upToDate() and serves two of the benchmarks. Reporter keeps the
// measured times by name, from which main prints the ratios.
db::ConnectionPtr openShared(const QString& path) {
    auto conn = std::make_shared<db::Connection>();
    conn->openLocalFile(path);
    core::app().databaseType = QStringLiteral("ACCESS");
    core::app().sharedConnection = conn;
    return conn;
}

void BM_schema_empty(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        core::app().errorLogFile = dir.filePath(QStringLiteral("Error.txt"));
        auto conn = openShared(dir.filePath(QStringLiteral("Corvantis.mdb")));
        state.ResumeTiming();
        core::EnsureSchema();
        // Both references held here are dropped with the clock stopped, before the folder goes at
        // the end of the pass.
        state.PauseTiming();
        core::app().sharedConnection.reset();
        conn.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_schema_empty)->Unit(benchmark::kMillisecond);

// Member order matters: conn is destroyed before dir, whose removal deletes the file. Running
// EnsureSchema in the constructor means that later calls find the tables in place.
struct UpToDate {
    QTemporaryDir dir;
    db::ConnectionPtr conn;
    UpToDate() {
        core::app().errorLogFile = dir.filePath(QStringLiteral("Error.txt"));
        conn = openShared(dir.filePath(QStringLiteral("Corvantis.mdb")));
        core::EnsureSchema();
    }
};
UpToDate& upToDate() {
    static UpToDate db;
    return db;
}

void BM_schema_uptodate(benchmark::State& state) {
    UpToDate& db = upToDate();
    // The shared connection is global and BM_schema_empty leaves it empty, so it is set again
    // here.
    core::app().sharedConnection = db.conn;
    for (auto _ : state) core::EnsureSchema();
}
BENCHMARK(BM_schema_uptodate)->Unit(benchmark::kMillisecond);

// One table_info pass over every table of the same up-to-date file.
void BM_table_info_pass(benchmark::State& state) {
    UpToDate& db = upToDate();
    sqlite3* h = nullptr;
    // A separate read-only handle on the same file; sqlite3 expects the path in UTF-8.
    sqlite3_open_v2(db.conn->localFilePath().toUtf8().constData(), &h, SQLITE_OPEN_READONLY,
                    nullptr);
    for (auto _ : state) {
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(h, "select name from sqlite_master where type='table'", -1, &list,
                           nullptr);
        int columns = 0;
        while (sqlite3_step(list) == SQLITE_ROW) {
            const std::string sql =
                "PRAGMA table_info(\"" +
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(list, 0))) + "\")";
            sqlite3_stmt* info = nullptr;
            sqlite3_prepare_v2(h, sql.c_str(), -1, &info, nullptr);
            while (sqlite3_step(info) == SQLITE_ROW) ++columns;
            sqlite3_finalize(info);
        }
        // Statements must be finalized before sqlite3_close, which otherwise refuses with
        // SQLITE_BUSY.
        sqlite3_finalize(list);
        benchmark::DoNotOptimize(columns);
    }
    sqlite3_close(h);
}
BENCHMARK(BM_table_info_pass)->Unit(benchmark::kMillisecond);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The adjusted time is per iteration in the benchmark's own unit, milliseconds for all
        // three here, so the times can be divided directly.
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double pass = reporter.times["BM_table_info_pass"];
    // When a filter leaves the pass out, the map yields 0 and the ratios are skipped. With a pass
    // of 0.5 ms, a schema time of 2 ms prints as 4.0 times.
    if (pass > 0) {
        for (const char* name : {"BM_schema_empty", "BM_schema_uptodate"}) {
            const double t = reporter.times[name];
            std::printf("%s: %.3f ms, %.1f times one table_info pass (%.3f ms)\n", name, t,
                        t / pass, pass);
        }
    }
    benchmark::Shutdown();
    return 0;
}
