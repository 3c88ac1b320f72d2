// The booking save of 10 tests with its numbers drawn by the counters, with and
// without department numbers, on a laboratory's history of 10,000, 300,000 and
// 1,000,000 bookings over three years, beside the bare inserts of the same rows
// (patient, booking, test rows, vouchers, payment) as prepared statements in one
// transaction per booking; the same at 100,000 and 300,000 on MariaDB when
// CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server. The goal: the save within 2x its bare
// inserts at every size, and at 1,000,000 within 1.2x of its time at 10,000.
// Besides the ratios it prints how the save grows from the smallest history to the
// largest.
//
// A history is filled once for its size: run each size in a process of its own
// (CORV_BENCH_SIZES, comma-separated, replaces the sizes), with
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true, so that
// the save's runs and the bare inserts' take turns; the ratios are of the medians.
// CORV_BENCH_TRACE prints the statements that took longest, and on MariaDB what the
// server counted of the connection's statements a save (Questions, Com_*);
// CORV_BENCH_TRACE=order every statement of the last save in its order;
// CORV_BENCH_TRACE=server what the server took for each statement of the last save
// (CORV_BENCH_SQLWIDTH characters of each, 120 at least; CORV_BENCH_PROFILE=n the
// stages of its statement n too); CORV_BENCH_TRACE=plans the plan of each
// statement of the last save. A statement's time runs to the next statement the
// connection is sent: the commit and the rows written through statements prepared
// before (the local file's inserts) are not sent as statements, so their time falls
// to the statement before them, and the time after the save's last statement is
// shown apart as "the commit and the rest".
//
// Where it stands (a quiet machine, the bench and a MariaDB server of its own on
// cores of their own, one process a run and size, medians of 9 interleaved
// repetitions): local file, 10,000 / 300,000 / 1,000,000, three runs: 1.82 / 1.86
// / 1.77, 1.71 / 1.77 / 1.80, 1.90 / 1.55 / 1.77; with department numbers 1.93 /
// 1.82 / 1.78, 1.70 / 1.88 / 1.86, 1.97 / 1.68 / 1.74; the save at 1,000,000 over
// 10,000 (medians of the runs) 1.16 and 1.07, where the bare inserts grow 1.17.
// MariaDB, 300,000, five runs: 1.35, 1.26, 1.38, 1.54, 1.34; with department
// numbers 1.34, 1.46, 1.71, 1.69, 1.51. On the local file a row to write is no
// longer indexed by its names as it is filled, each table's last row shape keeps
// its column sizes and statement head, and a read's text is looked through for
// " into " in one plain pass: 3.34 million instructions a save fell to 3.13
// million, the save's processor time from about 2.0 ms to 1.6 ms, and taking
// turns with the build before, the ratios at 300,000 from 1.99, 2.00, 2.15, 2.01,
// 2.09, 2.71, 2.06 to 1.61, 1.78, 1.78, 1.82, 1.72, 1.84, 1.97 (with department
// numbers from 1.98, 2.47, 1.97, 1.83, 2.06, 2.23, 2.17 to 1.88, 1.86, 1.79, 1.77,
// 1.74, 1.76, 1.67).
// Before that (the bench and a MariaDB server of its own on four cores of
// their own, the other developers' benches and builds on the others, the machine
// busy: the save 5.6-10 ms, the bare inserts 3.3-5.6 ms; one process a run,
// medians of 9 interleaved repetitions): MariaDB, 300,000, this build and the one
// before taking turns, eleven runs each, the machine at its busiest: 1.76, 1.43,
// 1.61, 1.33, 1.57, 1.66, 1.82, 1.85, 1.86, 1.82, 1.59, with department numbers
// 1.66, 1.34, 1.61, 1.58, 1.81, 1.40, 1.96, 2.13, 1.82, 2.03, 2.05 (before: 1.79,
// 1.71, 1.51, 1.45, 1.25, 1.46, 1.88, 1.71, 1.90, 1.44, 1.78; 1.75, 2.17, 1.46,
// 1.72, 1.33, 1.45, 2.28, 1.85, 1.91, 2.32, 1.72): the same within the runs'
// spread, the save's processor time at 10,000 a median 2.79 ms where it was 2.91
// (twelve runs each, taking turns). The build before it, against its own
// before, six runs each: 1.56, 1.51, 1.39, 1.59, 1.43, 1.33, with
// department numbers 1.76, 1.70, 1.55, 1.62, 1.63, 1.70 (before: 1.61, 1.64, 1.69,
// 1.64, 1.64, 1.81; 1.81, 1.87, 1.73, 1.87, 1.81, 1.67), and four more runs before
// the union was kept: 1.46, 1.58, 1.40, 1.83; 1.80, 1.72, 1.62, 1.96 (before: 2.03,
// 1.64, 1.88, 1.70; 2.51, 1.68, 1.81, 2.13); the save's own processor time a
// median 2.5 ms a save (2.7 with department numbers) where it was 3.0 (3.1), the
// bare inserts' 1.4 either way. Local file, 10,000: no change beyond the runs'
// spread. The figures before them, on a quieter machine: MariaDB 1.48-2.34, with
// department numbers 1.52-2.45; local file, 10,000 / 300,000 / 1,000,000: 1.43 /
// 1.42 / 1.46, with department numbers 2.09 / 1.67 / 1.66; the save at 1,000,000
// over 10,000: 0.80, 0.70.
// On MariaDB a new booking is eight round trips, each waiting on the one before
// (the bare inserts send nineteen): the start, the lock and counters, the looks at
// the numbers with the engine's first reads, the counters' update with the new
// patient's, booking's and test rows, the reads after the rows, the balance moves
// with the vouchers' and payment rows, the rows read for a lost commit's answer,
// the commit. No read can share a round trip: the driver sends a call of several
// statements as one text only while none of them returns rows; with one that does
// (a select, parenthesized or not, a "with", an insert with "returning") it
// prepares and runs each statement apart (a prepare and an execute each on the
// server; two selects in one call 285 us, one alone 52 us), and it refuses a
// COMMIT after a read. What is left is work on both sides. The server's: the looks
// at the numbers, a union of 17 reads, 0.5-1.0 ms, most of it planning its parts
// (the parts planned alone take 0.33 ms, the union 0.53 ms); index hints or
// per-statement estimate settings save 0.1 ms of it, within the runs' spread. On
// the busy machine the server's slow log gives the save 3.6 ms of server time
// (the looks at the numbers 1.2 ms, the rows read for a lost commit's answer 0.4,
// half of it quoting their columns, the reads after the rows 0.3, each update
// 0.25: a first write or a write after an insert into the same table costs two to
// three times what it costs alone) beside 1.3 ms for the bare inserts. Each read
// of the union costs its planning and reading wherever it stands: reads of one
// table folded into one part (the test library's names and heads, the booking's
// receipt and lab number, the payment's receipt and serial), the single-row reads
// as one row of subqueries, or the optimizer's condition selectivity and rowid
// filter set for the statement, changed nothing beyond the spread. The
// program's: 3.4 million instructions a save beside 0.67 million for the bare
// inserts (valgrind --tool=callgrind, CORV_BENCH_SIZES=10000, the save and the
// bare inserts' loop collected alone); 3.8 million before a kept read run again
// took its columns from its last description while the driver reports their
// types and sizes as before (the driver converts every column name it hands out,
// 9,000 instructions each), values that fit their column were no longer counted
// and non-empty texts no longer converted, and booked test lines and statements
// with their values were written into one text each; 4.3 million before the
// common functions were handed the program's state only where they read it, a
// row's columns added under their folded names, the last date text read kept,
// dates written digit by digit and the union of one shape of reads made once.
// A fifth of them are the driver's, on the calls sent as text: it converts each
// text sent from UTF-16 through a converter opened for the call (sending the
// text as UTF-8 instead has the driver manager garble what is not ASCII), looks
// at each character to size the converted text, and splits a call's
// statements. Binding a value costs the driver 3,200 instructions; keeping a
// kept statement's values bound between its runs would spare them, but the
// bare inserts bind twice as many values as the save (109 to 57).
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <map>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/booking/BookingSave.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"

namespace {

int saves() {
    return benchsupport::quick() ? 5 : 100;
}
constexpr int kTests = 10;
constexpr int kDays = 3 * 365;

// One filled history at a time, kept for every benchmark of its size.
struct History {
    int size = 0;
    bool server = false;
    std::unique_ptr<benchsupport::BulkBookings> db;
    int direct = 0;  // bookings written by hand so far
};

History& history(int size, bool server) {
    static History h;
    if (h.db && h.size == size && h.server == server) {
        h.db->use();
        return h;
    }
    h.db.reset();
    h.size = size;
    h.server = server;
    h.direct = 0;
    h.db = std::make_unique<benchsupport::BulkBookings>(server);
    if (!h.db->conn) return h;
    h.db->fill(size, (size + kDays - 1) / kDays);
    db::Connection& c = *h.db->conn;
    for (int i = 6; i <= kTests; ++i)
        c.execute(QStringLiteral("insert into testlib (code, name, lcode, dcode, ismain, rate, "
                                 "ispf, isgrp, ispkg) values (?, ?, 'H', 'D', 'Y', 100, 'N', 'N', "
                                 "'N')"),
                  {QStringLiteral("T%1").arg(i), QStringLiteral("Test %1").arg(i)});
    // Each test is its own only component.
    for (int i = 1; i <= kTests; ++i)
        c.execute(QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, 1)"),
                  {QStringLiteral("T%1").arg(i), QStringLiteral("T%1").arg(i)});
    benchsupport::DrawFromCounters(c);
    c.execute(QStringLiteral("insert into systun (code, value) values ('lbdno', 'N')"));
    core::LoadSettings();
    // Filled and written into the file before anything is timed.
    h.db->settle();
    return h;
}

// As the settings screen leaves it: the table and the program's copy alike.
void departmentNumbers(db::Connection& c, bool on) {
    c.execute(QStringLiteral("update systun set value = ? where code = 'lbdno'"),
              {on ? QStringLiteral("Y") : QStringLiteral("N")});
    core::LoadSettings();
}

class QuietHost : public booking::BookingSaveHost {
public:
    void showErrorDetails(const QString& description) override {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(description));
    }
};

// What the session's profiling counted of each statement since it was switched on
// (CORV_BENCH_PROFILE=n: the stages of its statement n too).
void printServerTimes(db::Connection& c) {
    c.execute(QStringLiteral("set profiling = 0"));
    db::Recordset rs = c.query(QStringLiteral("show profiles"));
    const int width = std::max(qEnvironmentVariableIntValue("CORV_BENCH_SQLWIDTH"), 120);
    double total = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const double ms = rs.value(1).toDouble() * 1000;
        total += ms;
        std::fprintf(stderr, "%8.3f ms server  %s\n", ms,
                     qPrintable(rs.value(2).toText().left(width)));
    }
    std::fprintf(stderr, "%8.3f ms server in all\n", total);
    if (!qEnvironmentVariableIsSet("CORV_BENCH_PROFILE")) return;
    db::Recordset p = c.query(QStringLiteral("show profile for query ") +
                              qEnvironmentVariable("CORV_BENCH_PROFILE"));
    for (; !p.eof(); p.moveNext())
        std::fprintf(stderr, "   %-30s %8.3f ms\n", qPrintable(p.value(0).toText()),
                     p.value(1).toDouble() * 1000);
}

// The plan of each reading or writing statement sent, as the database gives it:
// every step on the local file, and on the server the table, access, index and
// rows counted of each step.
void printPlans(db::Connection& c, const std::vector<std::pair<QString, db::Params>>& sent) {
    for (const auto& [sql, params] : sent) {
        const QString head = sql.trimmed().left(7).toLower();
        if (!head.startsWith(QLatin1String("select")) &&
            !head.startsWith(QLatin1String("(select")) &&
            !head.startsWith(QLatin1String("update")) && !head.startsWith(QLatin1String("delete")))
            continue;
        std::fprintf(stderr, "%s\n", qPrintable(sql.left(200)));
        QString text = sql;
        // The local file's statements are written in the program's own dialect.
        if (c.isLocalFile()) text.replace(QLatin1String("select top 1 "), QLatin1String("select "));
        try {
            db::Recordset plan = c.query((c.isLocalFile() ? QStringLiteral("explain query plan ")
                                                          : QStringLiteral("explain ")) +
                                             text,
                                         params);
            for (; !plan.eof(); plan.moveNext()) {
                if (c.isLocalFile()) {
                    std::fprintf(stderr, "    %s\n", qPrintable(core::ToStr(plan.value(3))));
                    continue;
                }
                std::fprintf(stderr, "    %-12s %-8s %-28s rows %-8s %s\n",
                             qPrintable(core::ToStr(plan.value(QStringLiteral("table")))),
                             qPrintable(core::ToStr(plan.value(QStringLiteral("type")))),
                             qPrintable(core::ToStr(plan.value(QStringLiteral("key")))),
                             qPrintable(core::ToStr(plan.value(QStringLiteral("rows")))),
                             qPrintable(core::ToStr(plan.value(QStringLiteral("Extra")))));
            }
        } catch (const base::Error& e) {
            std::fprintf(stderr, "    (no plan: %s)\n", qPrintable(e.description().left(120)));
        }
    }
}

void saveLayer(benchmark::State& state, int size, bool server, bool dno) {
    History& h = history(size, server);
    if (!h.db->conn) {
        state.SkipWithError("no MariaDB server");
        return;
    }
    departmentNumbers(*h.db->conn, dno);
    QuietHost host;
    static int n = 0;
    // With CORV_BENCH_TRACE set, the statements of the saves that took longest,
    // each up to the next one, with their total time.
    const bool trace = qEnvironmentVariableIsSet("CORV_BENCH_TRACE");
    std::map<QString, double> spent;
    QElapsedTimer clock;
    QString last;
    // CORV_BENCH_TRACE=order: every statement of the last save, in its order.
    const bool inOrder = qEnvironmentVariable("CORV_BENCH_TRACE") == QLatin1String("order");
    std::vector<std::pair<double, QString>> sequence;
    // CORV_BENCH_TRACE=plans: the plan of each statement of the last save.
    const bool plans = qEnvironmentVariable("CORV_BENCH_TRACE") == QLatin1String("plans");
    std::vector<std::pair<QString, db::Params>> sent;
    if (trace)
        h.db->conn->setStatementObserver([&](const QString& sql, const db::Params& params) {
            if (plans) sent.emplace_back(sql, params);
            if (!last.isEmpty()) {
                spent[last] += clock.nsecsElapsed() / 1e6;
                if (inOrder) sequence.emplace_back(clock.nsecsElapsed() / 1e6, last);
            }
            last = sql;
            clock.start();
        });
    // On the server, what it counted of this connection's statements, by kind.
    auto serverCounts = [&] {
        std::map<QString, qint64> counts;
        if (!server || !trace) return counts;
        db::Recordset rs = h.db->conn->query(QStringLiteral("show session status"));
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = rs.value(0).toText();
            if (name == QLatin1String("Questions") || name.startsWith(QLatin1String("Com_")))
                counts[name] = rs.value(1).toText().toLongLong();
        }
        return counts;
    };
    // CORV_BENCH_TRACE=server: how long the server took for each statement of the
    // last save, as its session's profiling counts them.
    const bool serverTimes =
        server && qEnvironmentVariable("CORV_BENCH_TRACE") == QLatin1String("server");
    const std::map<QString, qint64> before = serverCounts();
    int left = int(state.max_iterations);
    for (auto _ : state) {
        sequence.clear();
        sent.clear();
        if (serverTimes && --left == 0) {
            h.db->conn->execute(QStringLiteral("set profiling_history_size = 100"));
            h.db->conn->execute(QStringLiteral("set profiling = 1"));
        }
        booking::BookingEntry e =
            benchsupport::NewCounterBooking(QStringLiteral("New patient %1").arg(++n), kTests);
        booking::SaveBtn(e, host);
        // What the save did after its last statement seen, its commit among it.
        if (trace && !last.isEmpty()) {
            const double ms = clock.nsecsElapsed() / 1e6;
            const QString rest = QStringLiteral("(the commit and the rest after) ") + last;
            spent[rest] += ms;
            if (inOrder) sequence.emplace_back(ms, rest);
            last.clear();
        }
        if (!e.entrySaved) {
            state.SkipWithError("a save failed");
            break;
        }
    }
    if (!trace) return;
    h.db->conn->setStatementObserver(nullptr);
    if (plans) printPlans(*h.db->conn, sent);
    if (serverTimes) printServerTimes(*h.db->conn);
    const std::map<QString, qint64> after = serverCounts();
    for (const auto& [name, count] : after) {
        const auto was = before.find(name);
        const qint64 more = count - (was == before.end() ? 0 : was->second);
        if (more > 0)
            std::fprintf(stderr, "%8.1f a save  %s\n", double(more) / double(state.iterations()),
                         qPrintable(name));
    }
    for (const auto& [ms, sql] : sequence)
        std::fprintf(stderr, "%8.2f ms  %s\n", ms, qPrintable(sql.left(160)));
    std::vector<std::pair<double, QString>> slowest;
    for (const auto& [sql, ms] : spent) slowest.emplace_back(ms, sql);
    std::sort(slowest.rbegin(), slowest.rend());
    for (std::size_t i = 0; i < slowest.size() && i < 12; ++i)
        std::fprintf(stderr, "%10.1f ms  %s\n", slowest[i].first,
                     qPrintable(slowest[i].second.left(200)));
}

// The same rows, written by hand: one patient, one booking, ten test rows (with
// department numbers, each with its department's number, as the save writes
// them), four voucher rows and one payment row.
void saveDirect(benchmark::State& state, int size, bool server, bool dno) {
    History& h = history(size, server);
    if (!h.db->conn) {
        state.SkipWithError("no MariaDB server");
        return;
    }
    db::Connection& c = *h.db->conn;
    db::Statement patient =
        c.prepare(QStringLiteral("insert into patient (code, name, sex, age, isuploaded, "
                                 "ismodified) values (?, ?, 'M', 40, 0, 0)"));
    db::Statement labm = c.prepare(QStringLiteral(
        "insert into labm (labno, pcode, tdate, ramt, amt, paid, rctno, patname, cashval, pd, "
        "testcodes, isuploaded, ismodified) values (?, ?, ?, 1000, 1000, 1000, ?, ?, 'CASH', 'P', "
        "'T1,T2,T3,T4,T5,T6,T7,T8,T9,T10', 0, 0)"));
    db::Statement labtest = c.prepare(QStringLiteral(
        "insert into labtest (labno, pcode, bcode, tcode, rate, tdate, ischk, isprnt, isdlv, "
        "isperf, dcode, dno, booksno, isuploaded, ismodified, hideinduplicate) values (?, ?, ?, "
        "?, 100, ?, 'N', 'N', 'N', 'N', 'D', ?, ?, 0, 0, 0)"));
    db::Statement account =
        c.prepare(QStringLiteral("insert into accounts (vcode, drcr, acode, amt, vdate, tc, "
                                 "active, rectno, username, refno) "
                                 "values (?, ?, ?, 1000, ?, ?, 'Y', ?, 'bench', ?)"));
    db::Statement payment = c.prepare(QStringLiteral(
        "insert into payment (rectno, labno, sno, paymode, pcode, amt, drcr, bdate, cancel, "
        "isuploaded) values (?, ?, 1, 'C', ?, 1000, 'C', ?, 'N', 0)"));
    const base::DateTime when = base::DateTime::now();
    const bool serverTimes =
        server && qEnvironmentVariable("CORV_BENCH_TRACE") == QLatin1String("server");
    int left = int(state.max_iterations);
    for (auto _ : state) {
        if (serverTimes && --left == 0) {
            c.execute(QStringLiteral("set profiling_history_size = 100"));
            c.execute(QStringLiteral("set profiling = 1"));
        }
        const int n = ++h.direct;
        const QString labNo = QStringLiteral("LD-%1").arg(n, 7, 10, QLatin1Char('0'));
        const QString code = QStringLiteral("D%1").arg(n, 7, 10, QLatin1Char('0'));
        const QString receipt = QStringLiteral("D-%1").arg(n, 8, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("Direct patient %1").arg(n);
        c.beginTransaction();
        patient.execute({code, name});
        labm.execute({labNo, code, when, receipt, name});
        // Below the history's numbers, so that the save's draws never count them.
        const base::Value number =
            dno ? base::Value(QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'))) : base::Value();
        for (int t = 1; t <= kTests; ++t) {
            const QString test = QStringLiteral("T%1").arg(t);
            labtest.execute({labNo, code, test, test, when, number, t});
        }
        const QString lr = QStringLiteral("DR%1").arg(n, 6, 10, QLatin1Char('0'));
        const QString lp = QStringLiteral("DP%1").arg(n, 6, 10, QLatin1Char('0'));
        account.execute({lr, QStringLiteral("D"), QStringLiteral("PCA"), when, QStringLiteral("LR"),
                         QString(), labNo});
        account.execute({lr, QStringLiteral("C"), QStringLiteral("SALE"), when,
                         QStringLiteral("LR"), QString(), labNo});
        account.execute({lp, QStringLiteral("C"), QStringLiteral("PCA"), when, QStringLiteral("LP"),
                         receipt, labNo});
        account.execute({lp, QStringLiteral("D"), QStringLiteral("CASH"), when,
                         QStringLiteral("LP"), receipt, labNo});
        payment.execute({receipt, labNo, code, when});
        c.commit();
    }
    if (serverTimes) printServerTimes(c);
}

void add(const std::string& name, int size, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark((name + "/" + std::to_string(size)).c_str(), run)
        ->Iterations(saves())
        ->Unit(benchmark::kMillisecond);
}

void addSize(int size, bool server) {
    const std::string where = server ? "mariadb" : "localfile";
    for (bool dno : {false, true}) {
        const std::string name = std::string("save_") + (dno ? "dno_" : "") + where;
        add(name + "/layer", size, [=](benchmark::State& s) { saveLayer(s, size, server, dno); });
        add(name + "/direct", size, [=](benchmark::State& s) { saveDirect(s, size, server, dno); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::QuietPrompter prompter;
    for (int size : benchsupport::sizes({10000, 300000, 1000000})) addSize(size, false);
    for (int size : benchsupport::sizes({100000, 300000})) addSize(size, true);
    benchsupport::setGoal("save", {2.0, 1.2});
    return benchsupport::runWithRatios(argc, argv);
}
