// The booking save of 10 tests with its numbers drawn by the counters, with and
// without department numbers, on a laboratory's history of 10,000, 300,000 and
// 1,000,000 bookings over three years, beside the bare inserts of the same rows
// (patient, booking, test rows, vouchers, payment) as prepared statements in one
// transaction per booking; the same at 300,000 on MariaDB when CORV_MARIADB_SOCKET
// and CORV_MARIADB_DRIVER name a server. Besides the ratios it prints how the save
// grows from the smallest history to the largest.
//
// CORV_BENCH_SIZES (comma-separated) replaces the sizes. CORV_BENCH_TRACE prints
// the statements that took longest, and on MariaDB what the server counted of the
// connection's statements a save (Questions, Com_*); CORV_BENCH_TRACE=order every
// statement of the last save in its order; CORV_BENCH_TRACE=server what the server
// took for each statement of the last save (CORV_BENCH_SQLWIDTH characters of each, 120 at least);
// CORV_BENCH_TRACE=plans the plan of each statement of the last save. A statement's
// time runs to the next statement the connection is sent: the commit and the rows
// written through statements prepared before (the local file's inserts) are not
// sent as statements, so their time falls to the statement before them, and the
// time after the save's last statement is shown apart as "the commit and the rest".
//
// Measured with a new booking's voucher rows and payment row sent in one call too
// (10 round trips a save), the two builds taking turns, three runs each, load 8-10:
// MariaDB, 300,000, a server of its own: after 2.38, 1.76, 1.42, with department
// numbers 2.13, 1.75, 1.86; before 2.43, 1.95, 2.61, with department numbers 2.37,
// 2.01, 2.02. The shared server: after 1.52, 1.68, 1.85, with department numbers
// 1.92, 1.92, 2.04; before 1.75, 1.74, 2.10, with department numbers 2.00, 2.40,
// 2.66. Local file, 300,000 (after): 1.69, 1.72, 1.56, with department numbers
// 1.52, 1.60, 1.64.
// Measured with a new booking's patient, booking and test rows sent to MariaDB in
// one call (the connection lets the server take several statements in one; 11 round
// trips a save where there were 13, the same 13 statements). One save's statements
// on a server of its own, by the server's time (before): the start 0.05 ms, the lock
// and counters 0.17, the looks at the numbers with the engine's first reads 0.72,
// the counters' update 0.10, the patient 0.11, the booking 0.14, the test rows 0.30,
// the reads after the rows 0.27, the balance moves 0.09, the vouchers 0.17, the
// payment 0.08, the read-back 0.24, the commit 0.05: 2.5 ms beside 1.7 ms for the
// bare inserts' 19 statements. Three runs each, the two builds taking turns, load
// 4-9: MariaDB, 300,000, a server of its own: after 1.63, 1.95, 1.33, with
// department numbers 1.54, 1.68, 1.58; before 1.81, 2.29, 2.25, with department
// numbers 1.97, 1.92, 2.12. The shared server (the tests of this session on it):
// after 1.94, 2.09, 2.15, with department numbers 2.53, 2.25, 2.09; before 1.85,
// 1.92, 2.31, with department numbers 2.09, 2.36, 2.50. Local file, 300,000 (its
// save unchanged): after 2.02, 1.67, 1.50, with department numbers 1.73, 1.62,
// 2.06; before 2.18, 1.58, 1.67, with department numbers 1.81, 1.48, 1.69. What
// moves a run's ratio is the machine's load between the save's 100 runs and the
// bare inserts' (the bare inserts took 1.8-5.9 ms in these runs): the server's time
// for the save's reads of many parts doubles when it is short of CPU (the first
// reads 0.72 ms in one run, 1.43 ms in another, most of it the optimizer's
// statistics of their 16 parts), which the bare inserts' one-row statements feel
// less.
// Measured with a statement run once on a server taking the handle the last one
// left (the driver built and freed a handle's state for each, 2.6% of the
// process's CPU a save) and a server's insert of rows of one shape keeping its
// head, each row's values written after it in place (the values' texts had been
// 7.9% of the CPU, copied twice and joined); the two builds taking turns, each
// run the medians of 5 runs of 100 saves, load 4-6. After, local file 10,000 /
// 300,000 / 1,000,000: 1.67 / 1.22 / 1.58, 1.72 / 1.67 / 1.76, 1.47 / 1.49 /
// 1.75; with department numbers 1.73 / 1.94 / 1.69, 1.91 / 1.88 / 1.96, 1.84 /
// 1.60 / 1.84; MariaDB, 300,000, the shared server: 2.24, 1.66, 1.80, with
// department numbers 1.75, 1.78, 1.76; a server of its own (started as the test
// server is): 1.91, 1.96, 2.45, with department numbers 1.86, 1.63, 2.09. Before:
// local file 1.64 / 1.45 / 1.57, 1.46 / 1.71 / 1.70, 1.64 / 1.65 / 1.64; with
// department numbers 1.66 / 1.80 / 1.84, 1.64 / 1.94 / 1.83, 1.60 / 1.75 / 1.86;
// shared server 2.02, 1.80, 1.58, with department numbers 2.03, 2.17, 1.99; own
// server 2.28, 1.85, 1.75, with department numbers 2.23, 2.46, 1.98. An earlier
// round of the same kind gave the same picture (local file 1.37-2.29 after,
// 1.49-2.52 before; MariaDB 1.67-2.36 after, 1.59-2.32 before): the change
// is below what the runs tell apart. On a server of its own the save's server
// time is 2.9 ms beside 1.0 ms for the bare inserts' (the engine's first reads in
// one statement 0.8-0.9 ms of it, half of that the optimizer's statistics, where
// the keyed rows are read; the read-back before the commit 0.3 ms); the process's
// CPU is 0.9-1.6 ms beside 0.5-0.9 ms, of which the kernel's sends, wakes and
// polls take a third and the driver a fifth (the names of a result's columns
// converted for each run among it).
// Measured with a booking's test heads read in one statement of all its codes
// (where its rows tell the codes apart) and, for a new booking with department
// numbers, sent with the engine's first reads: on MariaDB the save with department
// numbers now sends 13.2 statements a save, as the save without (14.1 before); the
// head's read took 0.53 ms of the server's time as ten parts of a union, 0.24 ms
// as one. On the local file its ten statements are one. Three runs each, the
// medians of 5 runs of 100 saves, the shared server busy with other work (load
// 5-6); ratios at 10,000 / 300,000 / 1,000,000 (growth): local file 1.59 / 1.65 /
// 1.88 (1.20), 1.96 / 1.60 / 1.59 (1.01), 1.62 / 1.53 / 1.53 (0.95); with
// department numbers 2.04 / 2.10 / 1.88 (1.08), 1.79 / 1.95 / 2.03 (1.16), 1.95 /
// 1.61 / 1.87 (0.83); MariaDB, 300,000: 2.02, 2.28, 2.77; with department numbers
// 2.82, 2.79, 1.69. Before, the same session: local file 1.36 / 1.82 / 1.81
// (1.11), 1.67 / 1.66 / 2.56 (1.40), 1.92 / 1.77 / 1.76 (0.91); with department
// numbers 1.99 / 2.56 / 1.83 (0.82), 2.35 / 1.72 / 1.86 (0.83), 1.93 / 2.10 / 1.70
// (1.08); MariaDB 2.12, 2.57, 2.06; with department numbers 2.46, 1.74, 2.70. The
// bare inserts beside the save with department numbers now write its numbers too
// (the same rows; the local file's numbered-rows index takes them): local file
// 1.87 / 1.80 / 1.92, 1.75 / 1.56 / 1.59, 1.70 / 1.62 / 1.66; with department
// numbers 1.67 / 2.02 / 1.78, 2.34 / 1.87 / 1.86, 1.66 / 1.84 / 1.82; MariaDB
// 2.43, 1.96, 1.84; with department numbers 1.98, 1.64, 2.28. The bare inserts
// alone varied by a factor of two from run to run on MariaDB (1.7-4.1 ms), more
// than anything the change could show. With each size in a process of its own and
// the runs of the save and of the bare inserts in random order
// (--benchmark_enable_random_interleaving), the two builds taking turns: after,
// local file 1.52 / 1.74 / 1.86, 1.39 / 1.78 / 1.52, 1.60 / 1.88 / 1.79; with
// department numbers 1.74 / 1.79 / 2.11, 2.08 / 1.74 / 1.98, 1.54 / 1.83 / 1.81;
// MariaDB 1.77, 2.12, 2.14; with department numbers 2.47, 1.62, 2.17. Before:
// local file 1.62 / 1.65 / 1.84, 1.89 / 1.56 / 1.87, 1.38 / 1.75 / 1.72; with
// department numbers 1.87 / 1.63 / 1.67, 1.99 / 1.81 / 1.74, 2.38 / 1.98 / 1.96;
// MariaDB 2.69, 1.24, 2.09; with department numbers 3.07, 1.76, 1.96 (the bare
// inserts without the numbers). A save's server time is the bare inserts'
// and its reads' (the lock and counters, whether the numbers drawn are free, the
// booking's earlier rows and vouchers, the voucher series, the rows read back
// before the commit: 1.4 ms of 2.5 ms at 10,000); its process's CPU is 1.5-1.9 ms
// beside 0.8 ms, a fifth of it the kernel's waking of the server and of the
// process at each statement.
// Measured with a row's columns kept without a hash while they are few, their
// names' upper-cased and folded forms made once for every row, each save's
// statement found by its shape's hash, the column sizes taken in one look, the
// booked lines' fields cut whole and the database's kind asked without a copy
// (load 6, three runs, each the medians of 5 runs of 100 saves; the bare inserts
// took 0.85-1.4 ms here, 3.4-11 ms on MariaDB): local file 10,000 / 300,000 /
// 1,000,000: 1.68 / 2.69 / 1.53, 1.67 / 1.93 / 1.76, 1.22 / 1.65 / 1.55 (growth
// 0.79, 1.13, 1.03); with department numbers 1.65 / 2.40 / 1.42, 1.85 / 1.99 /
// 1.92, 1.79 / 1.90 / 1.86 (growth 0.79, 1.09, 0.88); MariaDB, 300,000: 2.03,
// 2.67, 1.55, with department numbers 2.43, 2.54, 2.06. A profile of the local
// save at 300,000 gives the process's own work 36% of the save (43% before: the
// row collections' keys, hashes and copies 12.6% then, about 7% now), the commit
// 36% (the same write and sync as the bare inserts'), the inserts' own work 14%
// and the reads 10%; what is left of the process's work is spread thin (no part
// above 2%). No statement is prepared again and no catalogue is read once the
// first save has run. On MariaDB a save sends 13.2 statements (begin and commit
// among them; 14.1 with department numbers) where the bare inserts send 19. The
// server's profile of one save gives 6.0 ms beside 5.8 ms for the bare inserts'
// (the reads that go together 1.6 ms of it); the process's CPU is 2.5-4.0 ms
// beside 0.9-2.3 ms, and the rest is the server's waits the profile leaves out.
// Measured with a new booking's department numbers written by its test rows'
// inserts (drawn before them, with the read of the tests' heads; load 6-8, three
// runs of 100 saves each): MariaDB, 300,000: 2.14, 3.77, 1.63 (7.9-9.1 ms beside
// bare inserts of 2.3-4.8 ms, which varied most); with department numbers 1.84,
// 5.10, 2.87 (6.8-8.3 ms beside 1.3-4.5 ms). In every run the save with department
// numbers now takes no longer than the save without (6.8-8.3 ms beside 7.9-9.1 ms;
// before, 8.1-9.4 ms beside 6.0-8.1 ms): the two updates and the read of the
// booking's departments are gone, one read of the heads and draws is left. Before,
// the same session: 2.53, 1.94, 2.37; with department numbers 3.41, 2.90, 3.18.
// Local file 10,000 / 300,000 / 1,000,000: 1.93 / 2.03 / 1.79, 1.50 / 2.16 / 2.07,
// 1.97 / 1.73 / 1.95; with department numbers 2.31 / 2.34 / 2.30,
// 2.65 / 2.43 / 2.42, 1.37 / 2.75 / 2.34 (before: 1.50 / 2.22 / 2.29,
// 2.88 / 2.29 / 2.10, 2.10 / 2.26 / 2.16; with department numbers
// 1.95 / 2.33 / 2.02, 2.15 / 2.07 / 2.76, 1.77 / 2.14 / 2.34). The local file's
// save is CPU in the process: a profile of the save at 10,000 gives the commit
// 28% (the same write and sync as the bare inserts'), the row layer's writes
// SaveRecord 22% and SaveRecords 16% (the statements' own work within), of which
// AddColumnValue 11% (the names' upper and folded copies, the collection's
// growth), the reads 13%.
// Earlier (shared machine at load 5-8, three runs, each the medians of 7 runs of
// 100 saves; ratios to the bare inserts at 10,000 / 300,000 / 1,000,000, growth of
// the save from 10,000 to 1,000,000):
// - local file: 1.84 / 2.36 / 2.13 (growth 0.93), 1.99 / 2.13 / 2.04 (1.07),
//   1.66 / 1.84 / 1.86 (0.88): 1.53 ms (1.23-1.29 ms CPU) beside 0.77-0.93 ms at
//   10,000 in a quiet run. With department numbers 3.08 / 2.11 / 2.19 (0.87),
//   1.88 / 2.21 / 2.72 (1.34), 2.60 / 2.05 / 1.66 (0.66). In the first run the
//   machine's disk was busy: every time was three times as long, the bare
//   inserts' too.
// - MariaDB, 300,000: 2.03, 1.84, 2.05 (4.7-5.4 ms beside 2.6 ms); with department
//   numbers 3.19, 3.18, 3.07 (8.2 ms beside 2.6 ms): their four statements (the
//   departments from the heads, the booking's numbers, the settings with the
//   largest number, the numbers written) take 1.8 ms of the server's time.
// - Every statement of a save reads through an index on both databases (the
//   settings' small collcentresett and the test masters aside); the balance move
//   ("update labm set bal ...") is a search by the key that finds no row (its
//   keys are the account codes), 0.01-0.03 ms. The time the trace gave it was the
//   commit's and that of the voucher and payment rows written after it. The
//   save's commit and the bare inserts' write alike (about 40 pages, 178 KB, and
//   one sync): what the save adds is the work of the process (1.2 ms of CPU
//   beside 0.5 ms), spread over the row layer, the reads and the engine.
// - At 1,000,000 the fixture's six-digit bill and payment series are full, so
//   those saves draw their voucher codes from the common series, whose look for
//   a row of the group read every common-series row the group had (0.1 ms a save
//   after 300 saves, growing with each); it now reads one.
// Before that (same session, load 5-11): local file 2.25 / 2.21 / 2.39,
//   2.60 / 2.97 / 2.89, 2.24 / 1.78 / 2.06; with department numbers
//   2.31 / 2.26 / 3.62, 2.96 / 2.25 / 4.56, 2.77 / 2.79 / 3.70; MariaDB 1.84, 1.65,
//   1.53, with department numbers 2.11, 2.33, 3.57 (the last two runs beside
//   other benches of this session).
// Earlier session (load 7-11): local file 2.55 / 1.66 / 1.95 (growth 1.16), with
//   department numbers 2.46 / 2.40 / 2.91 (1.55); MariaDB 1.89, with department
//   numbers 3.24; thirteen statements a new booking.
// Earlier (load 5-30):
// - local file, 10,000: 2.0 ms (1.55 ms CPU) beside 0.9 ms of bare inserts, ratio
//   2.2; with department numbers 2.3 ms. 1,000,000: 3.1 ms (2.15 ms CPU) beside
//   1.07 ms, growth 1.5 by wall, 1.4 by CPU; with department numbers 2.65 ms. (At a
//   load of 8-30 earlier: 7.4 ms at 10,000, 9.9 ms at 300,000.)
// - MariaDB, 10,000: 9.5-12 ms (3.3-3.4 ms CPU) beside 2.4-3.7 ms of bare
//   inserts, ratio 3.2-4 (the bare inserts vary most); 300,000 (with 44 statements
//   a save): 10.9 ms (3.9 ms CPU) beside 2.9 ms, ratio 3.7, with department numbers
//   13.3 ms, ratio 4.7. Before the server kept the statements compiled (a prepare,
//   an execute and a close for each statement with values): ratio 6-8, 11 ms
//   (4.8 ms CPU) beside 1.7 ms at 10,000 at the same load. 39 statements a save (73
//   at first: the receipt number looked up in one statement, numbers drawn free not
//   looked up again, the new test rows and each voucher's two rows in one insert
//   each, a voucher's balance moves in one update, no earlier rows read for a
//   voucher code drawn in the save, no look for the payment row of a booking's new
//   receipt, the lab number reserved by its insert alone, no delete of consumables
//   a booking never had, the booking's rows before the commit in one read, a
//   transaction begun by a statement instead of two autocommit switches, no
//   savepoints for the vouchers, whose failure ends the save); the bare inserts
//   send 17. The save is bound by its round trips (about 0.2 ms each here): what is
//   left is the counters (a locking read and an update each), the save lock and the
//   lookups the save makes of its numbers and masters. Binding the values of the
//   booking's own rows instead of writing them into the statements gained nothing
//   measurable.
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
    // The counters hand out numbers past those of the history.
    const char* counters[][2] = {{"PAT", "Q0000000"}, {"LAB", "LC-0000000"}, {"RCP", "S-00000000"}};
    for (const auto& k : counters)
        c.execute(QStringLiteral("insert into ccounter (code, cvalue) values (?, ?)"),
                  {QLatin1String(k[0]), QLatin1String(k[1])});
    const char* settings[][2] = {{"UseCounter", "Y"}, {"DptCounter", "N"}, {"lbdno", "N"}};
    for (const auto& s : settings)
        c.execute(QStringLiteral("insert into systun (code, value) values (?, ?)"),
                  {QLatin1String(s[0]), QLatin1String(s[1])});
    core::LoadSettings();
    return h;
}

// As the settings screen leaves it: the table and the program's copy alike.
void departmentNumbers(db::Connection& c, bool on) {
    c.execute(QStringLiteral("update systun set value = ? where code = 'lbdno'"),
              {on ? QStringLiteral("Y") : QStringLiteral("N")});
    core::LoadSettings();
}

booking::BookingEntry entry(int n) {
    booking::BookingEntry e;
    e.frmstatus = QStringLiteral("A");
    e.Text3 = QStringLiteral("New patient %1").arg(n);
    e.SEXCOMBO = QStringLiteral("MALE");
    e.txtage = QStringLiteral("40");
    e.zvDate1 = base::DateTime::today();
    e.zvhours = QStringLiteral("9");
    e.zvminutes = QStringLiteral("0");
    for (int i = 1; i <= kTests; ++i) {
        booking::BookingGridRow r;
        r.testId = QStringLiteral("T%1").arg(i);
        r.rate = QStringLiteral("100");
        r.dept = QStringLiteral("D");
        e.fg1.push_back(r);
    }
    e.Testamt = e.amttot = e.tamtPAID = QStringLiteral("1000");
    return e;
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
        booking::BookingEntry e = entry(++n);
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
    for (int size : benchsupport::sizes({300000})) addSize(size, true);
    return benchsupport::runWithRatios(argc, argv);
}
