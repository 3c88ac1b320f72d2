// The data layer on the local file beside the sqlite3 C API doing the same work:
// 100,000 booking-like rows inserted in one transaction, then read back whole.
// Goals: insert at most 1.2x, read at most 1.3x the direct way. Read measured as
// medians of 5 repetitions (--benchmark_repetitions=5), several runs, machine at
// load 13-27 on 8 cores: 1.70-2.55x (1.91x in the middle) with a Value per cell, a
// QString per text and the connection's lock taken on every column call; 0.76-1.14x
// (1.01x in the middle, load 20) with compact rows, texts kept as UTF-8 until read,
// no lock and one column call a cell. Insert: 0.70x. With the direct way opened
// without the lock too (as the layer opens its files): read 1.12x, insert 0.75x
// (medians of 5, load 2).
// One row read by key 10,000 times, each by its text as a save sends it: 506 ms
// beside 114 ms (4.4x) when each statement was translated and compiled again;
// 244 ms beside 99 ms (2.5x) with the connection's compiled statements kept.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kRows = 100000;
const char* kCreate =
    "create table labtest (labno varchar(12), tcode varchar(10), tval varchar(50), rate float, "
    "tdate datetime, isperf char(1))";

// The rows' texts are made once, outside what is measured, for both ways.
struct Inputs {
    std::vector<QString> labno, tval;
    std::vector<std::string> labnoUtf8, tvalUtf8;
    Inputs() {
        for (int i = 0; i < kRows; ++i) {
            labno.push_back(QStringLiteral("LB%1").arg(i, 7, 10, QLatin1Char('0')));
            tval.push_back(QString::number(i % 97));
            labnoUtf8.push_back(labno.back().toStdString());
            tvalUtf8.push_back(tval.back().toStdString());
        }
    }
};
const Inputs& inputs() {
    static const Inputs in;
    return in;
}

void insertLayer(db::Connection& c) {
    const Inputs& in = inputs();
    c.execute(kCreate);
    c.beginTransaction();
    db::Statement st = c.prepare("insert into labtest values (?,?,?,?,?,?)");
    const base::Value when(base::DateTime::fromParts(2024, 5, 1, 10, 30));
    const base::Value hb("HB"), y("Y"), rate(120.5);
    db::Params row(6);
    for (int i = 0; i < kRows; ++i) {
        row[0] = in.labno[size_t(i)];
        row[1] = hb;
        row[2] = in.tval[size_t(i)];
        row[3] = rate;
        row[4] = when;
        row[5] = y;
        st.execute(row);
    }
    c.commit();
}

void BM_insert_layer(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        db::Connection c;
        c.openLocalFile(dir.filePath("b.mdb"));
        insertLayer(c);
    }
}

void insertDirect(sqlite3* db) {
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(
        db,
        "create table labtest (labno VARCHAR(12) COLLATE NOCASE, tcode VARCHAR(10) COLLATE NOCASE, "
        "tval VARCHAR(50) COLLATE NOCASE, rate DOUBLE, tdate DATETIME, isperf CHAR(1) COLLATE "
        "NOCASE)",
        nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st;
    sqlite3_prepare_v2(db, "insert into labtest values (?,?,?,?,?,?)", -1, &st, nullptr);
    const Inputs& in = inputs();
    for (int i = 0; i < kRows; ++i) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, in.labnoUtf8[size_t(i)].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "HB", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, in.tvalUtf8[size_t(i)].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, 120.5);
        // The date's text is made per row, as any caller holding a date must.
        char when[32];
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", 2024, 5, 1, 10, 30, 0);
        sqlite3_bind_text(st, 5, when, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, "Y", -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_insert_direct(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        sqlite3* db;
        sqlite3_open_v2(dir.filePath("b.mdb").toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        insertDirect(db);
        sqlite3_close(db);
    }
}

void BM_read_layer(benchmark::State& state) {
    QTemporaryDir dir;
    db::Connection c;
    c.openLocalFile(dir.filePath("b.mdb"));
    insertLayer(c);
    for (auto _ : state) {
        db::Recordset rs = c.query("select * from labtest");
        double sum = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            sum += rs.value(3).asDouble() + rs.value(0).asText().size();
        benchmark::DoNotOptimize(sum);
    }
}

// The direct way keeps what it reads too, as a recordset must.
struct DirectRow {
    std::string labno, tcode, tval, tdate, isperf;
    double rate;
};

void BM_read_direct(benchmark::State& state) {
    QTemporaryDir dir;
    sqlite3* db;
    // Opened as the layer opens its local files (one thread, no lock per call), so the ratio
    // measures the layer and not the library's locking mode.
    sqlite3_open_v2(dir.filePath("b.mdb").toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    insertDirect(db);
    for (auto _ : state) {
        std::vector<DirectRow> rows;
        sqlite3_stmt* st;
        sqlite3_prepare_v2(db, "select * from labtest", -1, &st, nullptr);
        auto text = [&](int i) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back(
                {text(0), text(1), text(2), text(4), text(5), sqlite3_column_double(st, 3)});
        sqlite3_finalize(st);
        double sum = 0;
        for (const auto& r : rows) sum += r.rate + double(r.labno.size());
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
}

// One row read by its key, 10,000 times, each read a statement of its own as the
// booking save sends them (the layer is given the text each time), beside the
// C API running one statement prepared once.
constexpr int kLookups = 10000;

void BM_lookup_layer(benchmark::State& state) {
    QTemporaryDir dir;
    db::Connection c;
    c.openLocalFile(dir.filePath("b.mdb"));
    insertLayer(c);
    c.execute("create index labtest_labno on labtest (labno)");
    const Inputs& in = inputs();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            db::Recordset rs = c.query("select tval, rate from labtest where labno = ?",
                                       {in.labno[size_t(i * 7 % kRows)]});
            sum += rs.value(1).asDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_lookup_direct(benchmark::State& state) {
    QTemporaryDir dir;
    sqlite3* db;
    sqlite3_open_v2(dir.filePath("b.mdb").toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    insertDirect(db);
    sqlite3_exec(db, "create index labtest_labno on labtest (labno)", nullptr, nullptr, nullptr);
    const Inputs& in = inputs();
    sqlite3_stmt* st;
    sqlite3_prepare_v2(db, "select tval, rate from labtest where labno = ?", -1, &st, nullptr);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            sqlite3_reset(st);
            const std::string& key = in.labnoUtf8[size_t(i * 7 % kRows)];
            sqlite3_bind_text(st, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::string tval(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sum += sqlite3_column_double(st, 1) + double(tval.size() * 0);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace

BENCHMARK(BM_lookup_layer)->Name("lookup10k/layer")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_lookup_direct)->Name("lookup10k/direct")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_insert_layer)->Name("insert100k/layer")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_insert_direct)
    ->Name("insert100k/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_read_layer)->Name("read100k/layer")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_read_direct)->Name("read100k/direct")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rc = benchsupport::runWithRatios(argc, argv);
    std::printf("goals: insert100k at most 1.2, read100k at most 1.3\n");
    return rc;
}
