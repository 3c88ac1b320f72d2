// The test library screen over a catalogue of 5,000 tests in 40 departments
// (5 heads of 25 tests each): the time from creating the screen of one
// department to its filled lists (the heads, the first head's tests), and of a
// click that moves to another head, beside a plain select of the same rows on
// the data layer.
#include <QApplication>
#include <QTemporaryDir>

#include "AppState.h"
#include "BenchRatio.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/testlib/frmtestlibrary.h"
#include "platform/db/Connection.h"
#include "platform/ui/Grid.h"

namespace {

// Builds one temporary catalogue and times two ways of reading it: through the screen with its two
// lists, and through bare selects of the rows those lists show. The first benchmark to run fills
// the database by calling database() ahead of its timed loop, and later ones reuse it. That call
// also sets the shared connection, so it has to come before a screen is made. The screen and
// direct versions step through the same departments or heads in the same order, which keeps their
// times comparable.
constexpr int kDepartments = 40;
constexpr int kHeadsPerDepartment = 5;
// Divisible by 5, so a head splits into five whole groups of one main test and four sub tests; 40
// x 5 x 25 gives the 5,000 tests.
constexpr int kTestsPerHead = 25;

struct Database {
    QTemporaryDir dir;
    db::ConnectionPtr conn = std::make_shared<db::Connection>();
    Database() {
        conn->openLocalFile(dir.filePath("Corvantis.mdb"));
        // Neither EnsureSchema nor the screen is handed a connection, so the shared one is set
        // before either is used.
        core::app().sharedConnection = conn;
        core::EnsureSchema();
        conn->beginTransaction();
        db::Statement dept =
            conn->prepare("insert into dept (code, name, dtyp) values (?, ?, 'L')");
        db::Statement head =
            conn->prepare("insert into testlibhead (code, name, dcode, sno) values (?, ?, ?, ?)");
        db::Statement test = conn->prepare(
            "insert into testlib (code, name, lcode, dcode, grp, ismain, ispf, isgrp, ispkg, sno, "
            "rate, lbound, ubound, units) values (?, ?, ?, ?, ?, ?, 'N', 'N', 'N', ?, ?, '1', '9', "
            "'mg/dl')");
        db::Statement member =
            conn->prepare("insert into testlibtr (mcode, scode, sno) values (?, ?, ?)");
        int n = 0;
        for (int d = 0; d < kDepartments; ++d) {
            const QString dcode = QStringLiteral("D%1").arg(d, 2, 10, QLatin1Char('0'));
            dept.execute({dcode, QStringLiteral("Department %1").arg(d)});
            for (int h = 0; h < kHeadsPerDepartment; ++h) {
                const QString hcode = dcode + QStringLiteral("H%1").arg(h);
                head.execute(
                    {hcode, QStringLiteral("Head %1 of %2").arg(h).arg(dcode), dcode, h + 1});
                QString main;
                for (int t = 0; t < kTestsPerHead; ++t, ++n) {
                    const QString code = QStringLiteral("T%1").arg(n, 5, 10, QLatin1Char('0'));
                    // Every fifth test a main test, the four after it its sub tests.
                    if (t % 5 == 0) main = code;
                    test.execute({code, QStringLiteral("Test %1").arg(n), hcode, dcode, main,
                                  t % 5 == 0 ? "Y" : "N", t + 1, 100.0 + t});
                    // The main test is also listed as a member of itself, since main equals code
                    // when t is 0, 5, 10 and so on. The sno runs on through the head: the second
                    // group has 6 to 10, not 1 to 5.
                    member.execute({main, code, t + 1});
                }
            }
        }
        conn->commit();
    }
};

// Built on the first call and kept until the process ends. The benchmarks call it before their
// loops so that the fill stays out of the measured time.
Database& database() {
    static Database d;
    return d;
}

const QString kHeads = QStringLiteral(
    "select code, name, dcode, sno from testlibhead where dcode = ? order by sno, name");
const QString kTests = QStringLiteral(
    "select sno, code, name, rate, lbound, ubound, units, ismain from testlib where lcode = ? and "
    "coalesce(ispf, 'N') <> 'Y' order by sno, name");

void BM_open_layer(benchmark::State& state) {
    database();
    int d = 0;
    for (auto _ : state) {
        testlib::frmtestlibrary screen;
        // The department is set before show(), which fills the lists from it. As d starts at 0, a
        // run of 20 iterations opens D00 to D19, none of them twice.
        screen.dcode = QStringLiteral("D%1").arg(d++ % kDepartments, 2, 10, QLatin1Char('0'));
        screen.show();
        // Read straight after show() with no event loop in between, so this holds only while
        // show() itself fills the lists. The 25 tests make 26 rows.
        if (screen.fg2->rows() != kTestsPerHead + 1)
            state.SkipWithError("the tests were not listed");
        benchmark::DoNotOptimize(screen.fg2->rows());
        state.PauseTiming();
        screen.hide();
        state.ResumeTiming();
    }
}

void BM_open_direct(benchmark::State& state) {
    database();
    int d = 0;
    for (auto _ : state) {
        const QString dcode =
            QStringLiteral("D%1").arg(d++ % kDepartments, 2, 10, QLatin1Char('0'));
        db::Recordset heads = database().conn->query(kHeads, {dcode});
        // H0 has sno 1 and so comes first in the order of kHeads; its tests are the ones the
        // screen lists on opening.
        db::Recordset tests = database().conn->query(kTests, {dcode + QStringLiteral("H0")});
        benchmark::DoNotOptimize(heads.recordCount() + tests.recordCount());
    }
}

void BM_head_layer(benchmark::State& state) {
    database();
    testlib::frmtestlibrary screen;
    screen.dcode = QStringLiteral("D17");
    screen.show();
    int h = 0;
    for (auto _ : state) {
        // Heads start at row 1, so h runs through rows 1 to 5 and back to 1. The handler is then
        // called directly, which puts the refill of fg2 inside the timed step.
        screen.fg1->setCurrent(1 + h++ % kHeadsPerDepartment, 0);
        screen.fg1Selected();
        benchmark::DoNotOptimize(screen.fg2->rows());
    }
}

void BM_head_direct(benchmark::State& state) {
    database();
    int h = 0;
    for (auto _ : state) {
        db::Recordset tests = database().conn->query(
            kTests, {QStringLiteral("D17H%1").arg(h++ % kHeadsPerDepartment)});
        benchmark::DoNotOptimize(tests.recordCount());
    }
}

}  // namespace

// The iteration count is fixed and equal within a pair, so both sides cover the same departments;
// for the head clicks, 50 iterations make ten rounds of the five heads.
BENCHMARK(BM_open_layer)
    ->Name("libraryOpen5000/layer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_open_direct)
    ->Name("libraryOpen5000/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_head_layer)
    ->Name("libraryHeadClick5000/layer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK(BM_head_direct)
    ->Name("libraryHeadClick5000/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

int main(int argc, char** argv) {
    // Set before QApplication is constructed, because Qt chooses its platform plugin there;
    // offscreen lets show() work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
