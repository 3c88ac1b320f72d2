// The lists the booking screen and Perform Test open, on a laboratory's history of
// 10,000, 300,000 and 1,000,000 bookings over three years (the booking save bench's
// history: five tests a booking, vouchers and payments; its patients' codes under
// P, and a day's newest patients under Q, as the booking save's counter numbers
// them) on the local file, and of 100,000 and 300,000 on MariaDB when
// CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server:
//   bookinglist    the booking screen's List (all bookings, latest first);
//   patientlist    F3 in the booking screen's patient box (all patients, latest
//                  code first);
//   bookingkey,    the same two lists on to their first key: the first letter of
//   patientkey     the newest code typed once the list shows, sent after what its
//                  first paint set going (the count, where it is made then), to
//                  the key handled and the rows painted again;
//   patientolderkey  F3 on to "P", the history's letter under the newest codes'
//                  (the values at the list's ends put it next to the end), beside
//                  a plain select of the rows from "P" on;
//   bookingend,    Ctrl+End in the two lists, pressed as soon as the list shows,
//   patientend     timed from the key to the last rows painted;
//   performmonth   Perform Test's lab number list of the last 30 days (latest
//                  first), opened by the lab number box's check;
// each timed from the button, the key or the box's check to the first paint of
// the list's rows (or the first key), beside a plain select of the rows that
// first screen shows, read through the same index and painted (and typed in) in
// the same list window. Each run is repeated five times, the repetitions of all
// runs and sizes interleaved in random order (the histories of every size stay
// made); prints the ratio of each pair and, per family, the growth from the
// smallest size to the largest, from the medians, with its goal: the lists usable
// as soon at every size (1.2). CORV_BENCH_SIZES (comma-separated) replaces the
// sizes of both databases.
//
// Measured (shared machine, load 12-14 on 15 cores; medians of five interleaved
// repetitions of 7; the list at the small / large size, growth, ratio to the
// plain select at each size), with the count made on a connection of its own
// after the first paint:
// - List: local 7.95 / 8.26 ms (1.04), ratio 1.50 / 1.95; MariaDB 10.8 / 12.0 ms
//   (1.11), ratio 1.95 / 1.79.
// - List, first key: local 20.0 / 21.0 ms (1.05); MariaDB 28.4 / 29.4 ms (1.03).
// - F3 patients: local 8.61 / 8.60 ms (1.00); MariaDB 10.5 / 10.8 ms (1.03,
//   0.95 in a second run).
// - F3 patients, first key: local 20.3 / 21.8 ms (1.07); MariaDB 24.8 / 30.1 ms
//   (1.21; 0.97 in a second run, the plain select grew 1.7x in the first).
//   Before, the count ran on the window's own connection right after the first
//   paint, so the first key waited for it: on InnoDB it reads a whole index (a
//   million patients: 0.29 s).
// - A second run, on a quieter machine: first paint growth 0.91 / 1.02 (local),
//   0.89 / 0.94 (MariaDB); first key 1.40 / 1.19 (local: 11.7 / 16.4 ms and 11.5 /
//   13.6), 0.94 / 1.06 (MariaDB). Ctrl+End, counted: local 3.72 / 8.20 ms (List),
//   3.90 / 6.74 (F3), MariaDB 6.18 / 6.57 and 6.45 / 6.47, beside 2.3-3.2 ms for
//   the last screen read plainly. The list's own read of its last rows at a
//   million is 0.5-0.7 ms; what grows on the local file is the table view taking
//   in a million rows once the count has grown it (about 20 ms in Qt alone, its
//   layout finished by whatever needs it next), which the local count, done
//   within the first polls, brings before the first key there too.
// - F3 patients, "P" under the newest codes' "Q" (medians of five interleaved
//   repetitions of 7, load 12): local 27.0 / 27.1 / 29.6 ms at 10,000 / 300,000 /
//   1,000,000 (growth 1.09; ratio to the plain select 1.55 / 1.58 / 1.84); MariaDB
//   40.6 / 42.0 ms at 100,000 / 300,000 (1.03; ratio 2.19 / 2.29). Before, the key
//   was placed between the first and the last code, next to the end, and the rows
//   after it counted: a count of the whole table (1.8 ms at 7,000 patients, 81 ms at
//   700,000 on the local file; 53 ms at 70,000 and 145 ms at 210,000 on MariaDB).
//   Now each side is counted a few screens first, and the top holds the key within
//   them. A second run (load 17-21): local 24.9 / 21.7 / 29.0 ms (1.17; ratio 1.51 /
//   1.33 / 1.35), MariaDB 38.0 / 37.5 ms (0.99; ratio 1.99 / 2.31). In the same run the newest code's letter: local 24.0 / 22.4 / 22.4 ms
//   (0.94), MariaDB 28.4 / 37.2 ms (1.31, the plain select 1.09).
//   After a longer start on the shorter one's first row stopped being counted, and a
//   side a count from a row found before proves far stopped being counted a few
//   screens (load 3-6; local at 10,000 / 1,000,000 only): "P" local 15.7 / 14.1 ms
//   (0.90; ratio 2.01 / 1.76), MariaDB 30.1 / 25.1 ms (0.83; ratio 2.12 / 1.81); "Q"
//   local 11.9 / 18.9 ms (1.60, repetitions from 10.5 to 21.2 ms at 10,000; run
//   again alone 11.3 / 12.9 ms, 1.14), MariaDB 23.0 / 21.7 ms (0.94).
// - Ctrl+End pressed as the list shows, the count made aside not yet in: it waits
//   for it, since the last row's number is the count's. Local: List 12.6 / 16.7 /
//   35.4 ms (growth 2.80), F3 13.5 / 20.8 / 33.9 ms (2.50); MariaDB: List 49.7 /
//   110 ms (2.22), F3 43.4 / 99.1 ms (2.28), beside 4.5-6.1 ms for the last screen
//   read plainly. The goal (1.2) is not met: the list has to show its last rows
//   before it knows their numbers for that.
//   Now it does: the last rows are read from the end (the list's order turned
//   round, one block) and shown unnumbered until the count comes (medians of five
//   interleaved repetitions of 7, load 12-15; the list, then the plain read of the
//   last screen beside it, at each size): local List 5.02 / 5.52 / 5.25 ms (growth
//   1.05; ratio 1.43 / 1.67 / 1.25), F3 4.41 / 3.64 / 3.73 ms (0.85; ratio 1.37 /
//   1.23 / 1.18); MariaDB List 7.57 / 6.28 ms (0.83; ratio 2.15 / 1.71), F3 6.74 /
//   6.50 ms (0.97; ratio 2.09 / 2.95, the plain read 3.23 / 2.21 ms). What is left
//   beside the plain read: the list's read of a whole block from the end (128 rows,
//   with its shape, in one statement) where the screen shows 17, and the view's
//   taking in the rows in place of those from the top. A second run (load 5-8):
//   MariaDB List 5.11 / 5.11 ms (1.00; ratio 1.90 / 1.42), F3 5.96 / 6.03 ms (1.01;
//   ratio 2.06 / 1.71); local List 3.94 / 5.24 / 6.18 ms (1.57), F3 2.80 / 2.76 /
//   3.48 (1.24), beside plain reads of 4.60 / 4.30 / 4.41 and 3.76 / 2.09 / 2.38 ms.
//   A third, the local file alone (load 8-10): List 3.41 / 3.12 / 3.52 ms (1.03;
//   ratio 1.31 / 1.12 / 1.33), F3 2.69 / 3.09 / 3.29 ms (1.22; ratio 1.08 / 1.32 /
//   1.62). At 10,000 the local count is often in before the key (the counted way:
//   the view takes in the whole list), so the local growth compares two ways of a
//   few milliseconds each.
// - Perform Test's month: 3.4-4.6 ms at 10,000 (ratio 1.33, 1.59, 1.46); 9.2-11.6
//   ms at 1,000,000 (27,000 bookings a month), where the plain select sorts the
//   month (16.6-20.7 ms): ratio 0.58, 0.44, 0.66. On MariaDB at 300,000: 5.6 / 6.3
//   / 5.9 ms beside 3.8 / 3.6 / 3.6 ms, ratio 1.49, 1.76, 1.66 (before the list
//   read its shape with its first rows and the month holding the newest booking
//   stopped reading its span first: 11.7 / 13.4 / 12.8 ms, ratio 3.07, 3.28, 3.26).
//   What is left: a probe of the newest booking, the lookup of the typed number,
//   the first rows with the list's shape (one statement), and the list window.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <chrono>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "ListRows.h"
#include "QuietPrompter.h"
#include "app/booking/frmAcceptTest.h"
#include "app/core/Formatting.h"
#include "app/core/SqlDialect.h"
#include "app/masters/lISTfORM.h"
#include "app/results/frmtestsupto.h"
#include "controls/datepicker/zvDate.h"

namespace {

constexpr int kDays = 3 * 365;
constexpr int kMonthDays = 30;

const QString kBookingColumns =
    QStringLiteral("select labno,tdate,rctno,pcode,patname,consname,PATNO,Testnames from labm");

// The history of a size, with every table of the program, so that the screens
// find what they read; each size is kept, as the runs of all sizes interleave.
// Null, the run skipped, where no server answers.
benchsupport::BulkBookings* history(benchmark::State& state, bool server, int size) {
    benchsupport::BulkBookings* made = benchsupport::FilledOnce(
        server, size,
        [](benchsupport::BulkBookings& made) {
            for (const core::TableDeclaration& t : core::PermanentTables())
                core::EnsureTable(t.fields, t.name);
            core::EnsureListIndexes();
            made.conn->execute(
                QStringLiteral("insert into dept (code, name) values ('D', 'Dept D')"));
            // The newest patients, a day's, under the counter's letter (the booking
            // save's Q...), the history's under P.
            made.conn->beginTransaction();
            db::Statement patient = made.conn->prepare(
                QStringLiteral("insert into patient (code, name, sex, age, isuploaded, ismodified) "
                               "values (?, ?, 'M', 40, 0, 0)"));
            for (int i = 1; i <= benchsupport::kBookingsPerDay; ++i)
                patient.execute({QStringLiteral("Q%1").arg(i, 7, 10, QLatin1Char('0')),
                                 QStringLiteral("Counter patient %1").arg(i)});
            made.conn->commit();
        },
        [](benchsupport::BulkBookings& made, int n) { made.fill(n, (n + kDays - 1) / kDays); });
    if (!made) state.SkipWithError(benchsupport::noDatabaseText());
    return made;
}

// Times a list window from an action that opens it (modal) to the first paint of
// its rows, then closes it as Esc would. Returns the milliseconds, or a negative
// value when no list with rows was painted. With a key to press, the time runs on
// to the key handled and the rows painted again: the key is sent once what the
// first paint set going has had its turn (the count, where it is made then).
struct ListKey {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
    // The plain select's condition: the rows the key shows, where they are not the
    // first screen's.
    QString shown;
    bool none() const { return key == Qt::Key_unknown && text.isEmpty(); }
};

class FirstListPaint : public QObject {
public:
    explicit FirstListPaint(ListKey key = {}) : key_(std::move(key)) {
        qApp->installEventFilter(this);
    }
    ~FirstListPaint() override { qApp->removeEventFilter(this); }

    template <class Open>
    double time(Open&& open) {
        painted_ = -1;
        rows_ = 0;
        armed_ = true;
        clock_.start();
        open();
        armed_ = false;
        return rows_ > 0 ? painted_ : -1;
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!armed_ || e->type() != QEvent::Paint) return false;
        auto* view = qobject_cast<QTableView*>(watched->parent());
        if (!view || view->viewport() != watched) return false;
        auto* list = qobject_cast<masters::lISTfORM*>(view->window());
        if (!list) return false;
        armed_ = false;
        painted_ = clock_.nsecsElapsed() / 1e6;
        rows_ = view->model() ? view->model()->rowCount() : 0;
        if (key_.none()) {
            QTimer::singleShot(0, list, [list] { list->reject(); });
            return false;
        }
        QTimer::singleShot(0, list, [this, list, view] {
            QTimer::singleShot(0, list, [this, list, view] {
                // Ctrl+End is timed alone, from the key, pressed as soon as the
                // list shows: the count made aside since the first paint may not be
                // in yet.
                const double from = key_.key == Qt::Key_End ? clock_.nsecsElapsed() / 1e6 : 0;
                QKeyEvent key(QEvent::KeyPress, key_.key, key_.modifiers, key_.text);
                QApplication::sendEvent(view, &key);
                view->viewport()->repaint();
                painted_ = clock_.nsecsElapsed() / 1e6 - from;
                list->reject();
            });
        });
        return false;
    }

private:
    ListKey key_;
    bool armed_ = false;
    double painted_ = -1;
    int rows_ = 0;
    QElapsedTimer clock_;
};

// The plain select of the first screen of rows (of the last, for a key that goes
// to the end), shown in a list window as the program shows its lists (modal),
// timed in the same way.
double plainSelect(FirstListPaint& paint, db::Connection& conn, const QString& select,
                   const QString& order, bool last = false) {
    return paint.time([&] {
        masters::lISTfORM w;
        w.RS1 = std::make_shared<db::Recordset>(conn.query(
            select + QStringLiteral(" order by ") + order +
            (last ? QStringLiteral(" asc") : QStringLiteral(" desc")) +
            (conn.isLocalFile() ? QStringLiteral(" limit %1") : QStringLiteral(" LIMIT %1"))
                .arg(benchsupport::ListRowsShown())));
        w.tmpConn = &conn;
        w.sqlquery = select;
        w.corder = order;
        w.inchkfl = true;
        w.exec();
    });
}

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Each iteration's time is set by hand: what the screen does after the list
// closes (the booking screen shows the latest booking again) is not the list's.
template <class Once>
void timed(benchmark::State& state, Once&& once) {
    for (auto _ : state) {
        const double ms = once();
        if (ms < 0) {
            state.SkipWithError("no list of rows was painted");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}

QString monthStart() {
    return core::SqlDateTime(core::DayStart(base::DateTime::today().addDays(-kMonthDays)));
}

void bookingList(benchmark::State& state, bool server, int size, bool layer, const ListKey& key) {
    benchsupport::BulkBookings* b = history(state, server, size);
    if (!b) return;
    FirstListPaint paint(key);
    if (!layer) {
        timed(state, [&] {
            return plainSelect(paint, *b->conn, kBookingColumns, QStringLiteral("labno"),
                               key.key == Qt::Key_End);
        });
        return;
    }
    auto screen = std::make_unique<booking::frmAcceptTest>();
    screen->show();
    QApplication::setActiveWindow(screen.get());
    settle();
    timed(state, [&] {
        const double ms = paint.time(
            [&] { screen->findChild<QPushButton*>(QStringLiteral("Cmdlist"))->click(); });
        settle();
        return ms;
    });
    screen.reset();
    booking::frmAcceptTest::reopenlabno().clear();
}

void patientList(benchmark::State& state, bool server, int size, bool layer, const ListKey& key) {
    benchsupport::BulkBookings* b = history(state, server, size);
    if (!b) return;
    FirstListPaint paint(key);
    if (!layer) {
        timed(state, [&] {
            return plainSelect(
                paint, *b->conn,
                QStringLiteral("SELECT * FROM PATIENT") +
                    (key.shown.isEmpty() ? QString() : QStringLiteral(" WHERE ") + key.shown),
                QStringLiteral("CODE"), key.key == Qt::Key_End);
        });
        return;
    }
    auto screen = std::make_unique<booking::frmAcceptTest>();
    screen->show();
    QApplication::setActiveWindow(screen.get());
    settle();
    screen->findChild<QPushButton*>(QStringLiteral("CMDADD"))->click();
    settle();
    auto* patient = screen->findChild<QLineEdit*>(QStringLiteral("TxtPatientID"));
    timed(state, [&] {
        patient->setEnabled(true);
        patient->clear();
        // The key reaches the box's own keys only where the focus is; a modal list
        // that closed leaves no window active on the offscreen platform.
        QApplication::setActiveWindow(screen.get());
        patient->setFocus();
        settle();
        const double ms = paint.time([&] {
            QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
            QApplication::sendEvent(patient, &f3);
        });
        settle();
        return ms;
    });
    screen.reset();
    booking::frmAcceptTest::reopenlabno().clear();
}

void performMonth(benchmark::State& state, bool server, int size, bool layer) {
    benchsupport::BulkBookings* b = history(state, server, size);
    if (!b) return;
    FirstListPaint paint;
    if (!layer) {
        const QString to = core::SqlDateTimeSeconds(core::DayEnd(base::DateTime::today()));
        const QString select = QStringLiteral(
                                   "select Labno,Tdate,Pcode,Rctno,patname,consname,PATNO,"
                                   "TestNames from labm where tdate>=") +
                               monthStart() + QStringLiteral(" and tdate<= ") + to;
        timed(state, [&] { return plainSelect(paint, *b->conn, select, QStringLiteral("labno")); });
        return;
    }
    auto screen = std::make_unique<results::frmtestsupto>();
    screen->code = QStringLiteral("P");
    screen->show();
    QApplication::setActiveWindow(screen.get());
    settle();
    screen->zvDate1->setValue(base::DateTime::today().addDays(-kMonthDays));
    timed(state, [&] {
        screen->Text1->clear();
        screen->Text2->clear();
        const double ms = paint.time([&] { screen->labNo_Validate(screen->Text1); });
        settle();
        return ms;
    });
    screen.reset();
}

// The first letter of the newest code, typed once the list shows; Ctrl+End, the
// last row (the oldest).
void bookingKey(benchmark::State& state, bool server, int size, bool layer) {
    bookingList(state, server, size, layer, {Qt::Key_unknown, Qt::NoModifier, "L", {}});
}
void patientKey(benchmark::State& state, bool server, int size, bool layer) {
    patientList(state, server, size, layer, {Qt::Key_unknown, Qt::NoModifier, "Q", {}});
}
// The first letter of the history's codes, under the newest (another letter's).
void patientOlderKey(benchmark::State& state, bool server, int size, bool layer) {
    patientList(state, server, size, layer,
                {Qt::Key_unknown, Qt::NoModifier, "P", QStringLiteral("CODE < 'Q'")});
}
void bookingEnd(benchmark::State& state, bool server, int size, bool layer) {
    bookingList(state, server, size, layer, {Qt::Key_End, Qt::ControlModifier, {}, {}});
}
void patientEnd(benchmark::State& state, bool server, int size, bool layer) {
    patientList(state, server, size, layer, {Qt::Key_End, Qt::ControlModifier, {}, {}});
}
void bookingPaint(benchmark::State& state, bool server, int size, bool layer) {
    bookingList(state, server, size, layer, {});
}
void patientPaint(benchmark::State& state, bool server, int size, bool layer) {
    patientList(state, server, size, layer, {});
}

void add(const char* name, benchsupport::Family f, bool server, int size) {
    for (bool layer : {true, false})
        benchmark::RegisterBenchmark(benchsupport::familyLabel(name, server, size, layer).c_str(),
                                     [=](benchmark::State& s) { f(s, server, size, layer); })
            ->Iterations(benchsupport::quick() ? 2 : 7)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::steadyByDefault(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::QuietPrompter prompter;
    prompter.answeredByTheBench(QStringLiteral("lISTfORM"));
    for (bool server : {false, true})
        for (int size : benchsupport::sizes(server ? std::vector<int>{100000, 300000}
                                                   : std::vector<int>{10000, 300000, 1000000})) {
            add("bookinglist", bookingPaint, server, size);
            add("bookingkey", bookingKey, server, size);
            add("patientlist", patientPaint, server, size);
            add("patientkey", patientKey, server, size);
            add("patientolderkey", patientOlderKey, server, size);
            add("bookingend", bookingEnd, server, size);
            add("patientend", patientEnd, server, size);
            add("performmonth", performMonth, server, size);
        }
    // The list usable as soon at every size: the first paint and the first key
    // flat from the smallest history to the largest.
    for (const char* name : {"bookinglist", "bookingkey", "bookingend", "patientlist", "patientkey",
                             "patientolderkey", "patientend"})
        benchsupport::setGoal(name, {0, 1.2});
    return benchsupport::runWithGrowth(argc, argv);
}
