// The single-select list over 10,000, 100,000 and 1,000,000 patients on the
// local file (and 100,000 on MariaDB when the test server's variables are set):
// the time from opening the list to its first painted window, beside a plain
// select of the rows it shows opened in the same window; the time of each typed
// letter of the incremental search, beside a plain select of the rows shown at
// the letter's place; and the peak resident memory of a process that opens the
// list and types the name, at each size. With CORV_BENCH_TRACE set, the typed
// search's statements are counted and the slowest shown.
//
// Measured, the typed name on MariaDB at 100,000 (medians of five repetitions of 3,
// three interleaved runs, load 3-5): before each side of a typed start was first
// counted a few screens, 51.6 / 55.2 / 55.7 ms, 46 statements; then 55.8 / 50.8 /
// 58.6 ms, 62 statements: a longer start on the same first row counted the rows
// between the two keys both ways (none), and a key more than a few screens past the
// shorter start's row had the top counted a few screens too (1,025 index entries
// read, about 1.2 ms on the server) before the rows from that row were counted
// whole. Now the same first row counts nothing, nor a side already proven far:
// 50.0 / 56.5 / 59.2 ms, 37 statements. The runs differ by less than their noise
// at this load; each statement saved is a round trip a loaded server makes longer.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>

#include "AppState.h"
#include "BenchRatio.h"
#include "ListRows.h"
#include "Statements.h"
#include "lISTfORM.h"
#include "platform/db/Connection.h"

namespace {

const QString kList = QStringLiteral("select code, name, sex, age, mobile from patient");

const char* kFirst[] = {"Amit",  "Blake", "Carl",  "Divya", "Emma",  "Farid",  "Gita", "Hari",
                        "Irene", "Jatin", "Kavya", "Leo",   "Meera", "Nikhil", "Omar", "Priya",
                        "Qasim", "Rhea",  "Sunil", "Tara",  "Uma",   "Vikram", "Wen",  "Yash"};
const char* kLast[] = {"Shah", "Rowe", "Binns", "Nair", "Stone", "Khan", "Iyer", "Das"};

QString nameOf(int i) {
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(kFirst[i % 24]), QLatin1String(kLast[(i / 24) % 8]))
        .arg(i % 1000, 4, 10, QLatin1Char('0'));
}

// A name seven tenths down the list, typed letter by letter.
QString typedFor(int rows) {
    return nameOf(rows / 10 * 7 + 1).toLower();
}

void fill(db::Connection& c, int rows) {
    c.execute(
        "create table patient (code varchar(10), name varchar(50), sex "
        "char(1), age integer, "
        "mobile varchar(15))");
    c.beginTransaction();
    db::Statement st = c.prepare("insert into patient values (?,?,?,?,?)");
    for (int i = 0; i < rows; ++i)
        st.execute({QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0')), nameOf(i),
                    i % 2 ? "M" : "F", i % 90,
                    QStringLiteral("98%1").arg(i, 8, 10, QLatin1Char('0'))});
    c.commit();
    // The patient list's order column has its index, as the schema gives it.
    c.execute("create index patient_name on patient (name)");
}

QString& folder() {
    static QTemporaryDir dir;
    static QString path = dir.path();
    return path;
}

QString fileOf(int rows) {
    return QDir(folder()).filePath(QStringLiteral("patients%1.mdb").arg(rows));
}

db::ConnectionPtr localDatabase(int rows) {
    static std::map<int, db::ConnectionPtr> open;
    auto& conn = open[rows];
    if (!conn) {
        const bool made = QFileInfo::exists(fileOf(rows));
        conn = std::make_shared<db::Connection>();
        conn->openLocalFile(fileOf(rows));
        if (!made) fill(*conn, rows);
    }
    return conn;
}

db::ConnectionPtr mariaDatabase() {
    static db::ConnectionPtr conn;
    static bool tried = false;
    if (tried) return conn;
    tried = true;
    const QString socket = qEnvironmentVariable("CORV_MARIADB_SOCKET");
    const QString driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
    if (socket.isEmpty() || driver.isEmpty()) return nullptr;
    const QString server = QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;").arg(driver, socket);
    db::Connection admin;
    admin.openOdbc(server, db::Dialect::MySql);
    admin.execute("DROP DATABASE IF EXISTS corvbench_list");
    admin.execute("CREATE DATABASE corvbench_list CHARACTER SET utf8mb4");
    conn = std::make_shared<db::Connection>();
    conn->openOdbc(server + QStringLiteral("DATABASE=corvbench_list;"), db::Dialect::MySql);
    fill(*conn, 100000);
    return conn;
}

class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void showAndWaitForPaint(masters::lISTfORM& w) {
    PaintWatch watch;
    w.grid()->viewport()->installEventFilter(&watch);
    w.show();
    while (!watch.painted) QApplication::processEvents();
    w.grid()->viewport()->removeEventFilter(&watch);
}

void setUp(masters::lISTfORM& w, db::Connection* conn) {
    w.tmpConn = conn;
    w.sqlquery = kList;
    w.ordstr = QStringLiteral("code`name");
    w.corder = QStringLiteral("name");
    w.inchkfl = true;
}

// The list as LookupOrPick opens it: read on demand.
std::unique_ptr<masters::lISTfORM> openList(db::Connection* conn) {
    auto w = std::make_unique<masters::lISTfORM>();
    w->listQuery = core::OpenListQuery(kList, QStringLiteral("name"), QStringLiteral("ASC"), conn);
    setUp(*w, conn);
    showAndWaitForPaint(*w);
    return w;
}

void BM_open_layer(benchmark::State& state, db::Connection* conn) {
    for (auto _ : state) {
        auto w = openList(conn);
        benchmark::DoNotOptimize(w->currentRow());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

// A plain select of the rows shown, in the same window.
void BM_open_direct(benchmark::State& state, db::Connection* conn) {
    const QString limit =
        conn->isLocalFile() ? QStringLiteral(" limit %1") : QStringLiteral(" LIMIT %1");
    for (auto _ : state) {
        auto w = std::make_unique<masters::lISTfORM>();
        w->RS1 = std::make_shared<db::Recordset>(
            conn->query(kList + QStringLiteral(" order by name ASC") +
                        limit.arg(benchsupport::ListRowsShown())));
        setUp(*w, conn);
        showAndWaitForPaint(*w);
        benchmark::DoNotOptimize(w->currentRow());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

void typeName(masters::lISTfORM& w, const QString& typed) {
    for (QChar c : typed) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w.grid(), &press);
        QApplication::processEvents();
    }
}

// With CORV_BENCH_TRACE set, the statements of the typed search that took
// longest, each up to the next one.
class Trace {
public:
    explicit Trace(db::Connection& c) : conn_(c) {
        if (!qEnvironmentVariableIsSet("CORV_BENCH_TRACE")) return;
        if (conn_.dialect() == db::Dialect::MySql) {
            conn_.execute("SET profiling_history_size = 100");
            conn_.execute("SET profiling = 1");
        }
        conn_.setStatementObserver([this](const QString& sql, const db::Params&) {
            lap();
            ++statements_;
            last_ = sql;
            clock_.start();
        });
    }
    void print() {
        if (!qEnvironmentVariableIsSet("CORV_BENCH_TRACE")) return;
        lap();
        conn_.setStatementObserver(nullptr);
        if (conn_.dialect() == db::Dialect::MySql) {
            db::Recordset p = conn_.query("SHOW PROFILES");
            for (int r = 0; r < p.recordCount(); ++r)
                if (p.cell(r, 1).toDouble() > 0.005)
                    std::fprintf(stderr, "  server %.1f ms  %s\n", p.cell(r, 1).toDouble() * 1000,
                                 qPrintable(p.cell(r, 2).toText().left(200)));
            conn_.execute("SET profiling = 0");
        }
        std::vector<std::pair<double, QString>> slowest;
        double total = 0;
        for (const auto& [sql, ms] : spent_) {
            slowest.emplace_back(ms, sql);
            total += ms;
        }
        std::fprintf(stderr, "%d statements, %.1f ms\n", statements_, total);
        std::sort(slowest.rbegin(), slowest.rend());
        for (std::size_t i = 0; i < slowest.size() && i < 8; ++i)
            std::fprintf(stderr, "%10.1f ms  %s\n", slowest[i].first,
                         qPrintable(slowest[i].second.left(240)));
    }

private:
    void lap() {
        if (!last_.isEmpty()) spent_[last_] += clock_.nsecsElapsed() / 1e6;
        last_.clear();
    }
    db::Connection& conn_;
    std::map<QString, double> spent_;
    QElapsedTimer clock_;
    QString last_;
    int statements_ = 0;
};

void perKey(benchmark::State& state, const QString& typed) {
    state.counters["per_key_ms"] =
        benchmark::Counter(double(state.iterations() * typed.size()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each iteration opens the list and types the whole name, one key at a time,
// letting the window repaint after every letter; the time is per letter.
// With `before`, that name is typed and rubbed out first, outside the clock: a
// second name looked for in the same list.
void keyLayer(benchmark::State& state, db::Connection* conn, const QString& typed,
              const QString& before) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = openList(conn);
        QApplication::processEvents();  // the count, after the first paint
        if (!before.isEmpty()) {
            typeName(*w, before);
            for (int k = 0; k < before.size(); ++k) {
                QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
                QApplication::sendEvent(w->grid(), &back);
            }
            QApplication::processEvents();
        }
        Trace trace(*conn);
        state.ResumeTiming();
        typeName(*w, typed);
        state.PauseTiming();
        trace.print();
        const bool found = w->prkey == typed;
        w.reset();
        if (!found) {
            state.SkipWithError("the typed name was not found");
            break;
        }
        state.ResumeTiming();
    }
    perKey(state, typed);
}

void BM_key_layer(benchmark::State& state, db::Connection* conn, QString typed) {
    keyLayer(state, conn, typed, {});
}

void BM_key_again_layer(benchmark::State& state, db::Connection* conn, QString typed,
                        QString before) {
    keyLayer(state, conn, typed, before);
}

// For each letter, a plain select of the rows shown from the first name that
// begins with the letters typed so far.
void BM_key_direct(benchmark::State& state, db::Connection* conn, QString typed) {
    const QString sql =
        kList + QStringLiteral(" where name >= ? order by name ASC") +
        (conn->isLocalFile() ? QStringLiteral(" limit %1") : QStringLiteral(" LIMIT %1"))
            .arg(benchsupport::ListRowsShown());
    for (auto _ : state)
        for (int n = 1; n <= typed.size(); ++n) {
            db::Recordset rs = conn->query(sql, {typed.left(n)});
            benchmark::DoNotOptimize(rs.recordCount());
        }
    perKey(state, typed);
}

long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// In a process of its own: opens the list over the file, types the name and
// prints the peak resident memory.
int memoryChild(const QString& path, int rows) {
    auto conn = std::make_shared<db::Connection>();
    conn->openLocalFile(path);
    core::app().sharedConnection = conn;
    {
        auto w = openList(conn.get());
        QApplication::processEvents();
        typeName(*w, typedFor(rows));
        if (w->prkey != typedFor(rows)) return 1;
    }
    std::printf("%ld\n", peakKilobytes());
    return 0;
}

void reportMemory(const char* self, const std::vector<int>& sizes) {
    long base = 0;
    for (int rows : sizes) {
        QProcess child;
        child.start(QString::fromLocal8Bit(self),
                    {QStringLiteral("--memory"), fileOf(rows), QString::number(rows)});
        child.waitForFinished(600000);
        const long kb = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLong();
        if (!base) base = kb;
        std::printf("peak memory %d patients: %.1f MB (%+.1f MB beside %d)\n", rows, kb / 1024.0,
                    (kb - base) / 1024.0, sizes.front());
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--memory"))
        return memoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt());

    const std::vector<int> sizes = benchsupport::sizes({10000, 100000, 1000000});
    for (int rows : sizes) {
        db::Connection* conn = localDatabase(rows).get();
        const std::string n = std::to_string(rows);
        benchmark::RegisterBenchmark(("listOpen" + n + "/layer").c_str(), BM_open_layer, conn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("listOpen" + n + "/direct").c_str(), BM_open_direct, conn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("listKey" + n + "/layer").c_str(), BM_key_layer, conn,
                                     typedFor(rows))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("listKey" + n + "/direct").c_str(), BM_key_direct, conn,
                                     typedFor(rows))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        // A second name, six tenths down, after the first one was rubbed out.
        const QString second = nameOf(rows / 10 * 6 + 1).toLower();
        benchmark::RegisterBenchmark(("listKeyAgain" + n + "/layer").c_str(), BM_key_again_layer,
                                     conn, second, typedFor(rows))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("listKeyAgain" + n + "/direct").c_str(), BM_key_direct, conn,
                                     second)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    if (db::Connection* maria = benchsupport::quick() ? nullptr : mariaDatabase().get()) {
        benchmark::RegisterBenchmark("listOpenMariaDb100000/layer", BM_open_layer, maria)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("listOpenMariaDb100000/direct", BM_open_direct, maria)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("listKeyMariaDb100000/layer", BM_key_layer, maria,
                                     typedFor(100000))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("listKeyMariaDb100000/direct", BM_key_direct, maria,
                                     typedFor(100000))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    } else {
        std::printf(
            "MariaDB: CORV_MARIADB_SOCKET / CORV_MARIADB_DRIVER not set, "
            "not measured\n");
    }
    const int rc = benchsupport::runWithRatios(argc, argv);
    reportMemory(argv[0], sizes);
    return rc;
}
