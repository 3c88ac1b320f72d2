// The lab report of Print Reports: 200 lab numbers of 20 tests each built and
// written to PDF, per report beside the bare selects of the same rows, and the
// row stage alone.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "app/core/AppState.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "app/labreport/LabReport.h"
#include "app/labreport/ReportRows.h"
#include "app/labreport/ReportRowsInput.h"
#include "platform/base/ProgramFolder.h"

namespace {

// Fills one temporary database and times the path from lab number to PDF against it, with the
// plain selects and the row stage measured separately. The benchmarks share the laboratory behind
// Lab(), which the first of them to run builds outside its timed loop. Their statements and
// reports read that data without changing the rows, so they can run alone or in sequence. main
// creates the QApplication before it hands over to the benchmark runner, so the laboratory is
// built with the application already in place.
constexpr int kLabNumbers = 200;
constexpr int kTests = 20;

// Pads to seven digits, so 1 gives LB0000001 and 200 gives LB0000200. The fill and the benchmarks
// both get their keys here, which keeps them matching.
QString LabNo(int n) {
    return QStringLiteral("LB%1").arg(n, 7, 10, QLatin1Char('0'));
}

// A laboratory of two heads and twenty tests, and 200 bookings of all of them.
struct Laboratory {
    QTemporaryDir dir;
    db::ConnectionPtr conn = std::make_shared<db::Connection>();

    Laboratory() {
        base::ProgramFolder::setPath(dir.path());
        conn->openLocalFile(dir.filePath(QStringLiteral("Corvantis.mdb")));
        // EnsureTable and the settings calls below are given no connection, so the shared one is
        // set before them.
        core::app().sharedConnection = conn;
        // The report also reads the booking's bill and payments (its balance line),
        // and the approval scheme as it is stored (systun).
        const QStringList tables{"LabM",        "LabTest",      "PATIENT",  "testlib",
                                 "testlibHEAD", "Dept",         "panel",    "rformat",
                                 "LabTestCult", "reposettings", "accounts", "systun"};
        // Case is ignored because the list mixes spellings such as LabM and testlibHEAD; a table
        // missing from the list is not created here.
        for (const core::TableDeclaration& t : core::PermanentTables())
            if (tables.contains(t.name, Qt::CaseInsensitive)) core::EnsureTable(t.fields, t.name);
        core::DefineReportSettings();
        core::LoadReportSettings();
        // One transaction spans the whole fill, so the 4,000 test rows are committed together and
        // not one by one.
        conn->beginTransaction();
        conn->execute("insert into dept (code, name, signatory) values ('LAB', 'Lab', 'Dr. Rao')");
        conn->execute(
            "insert into testlibhead (code, name, sno, printreq, unitreq, rangereq) "
            "values ('H1', 'HAEMATOLOGY', 1, 'Y', 'Y', 'Y')");
        conn->execute(
            "insert into testlibhead (code, name, sno, printreq, unitreq, rangereq) "
            "values ('H2', 'BIOCHEMISTRY', 2, 'Y', 'Y', 'Y')");
        // Odd tests go under H1 and even ones under H2, ten each; the direct select relies on
        // these two codes to find all twenty.
        for (int t = 1; t <= kTests; ++t)
            conn->execute(
                "insert into testlib (code, name, lcode, dcode, ismain, sno, units, "
                "lbound, ubound, ispf) values (?, ?, ?, 'LAB', 'Y', ?, 'mg/dl', '3.5', "
                "'5.5', 'N')",
                {QString("T%1").arg(t), QString("Test number %1").arg(t),
                 t % 2 ? QString("H1") : QString("H2"), t});
        conn->execute(
            "insert into patient (code, name, age, sex) values ('P1', 'Ram Kumar', 30, "
            "'M')");
        for (int n = 1; n <= kLabNumbers; ++n) {
            conn->execute("insert into labm (labno, pcode, cancellab) values (?, 'P1', 0)",
                          {LabNo(n)});
            // Values cycle through 3 to 6: booking 1 gets 5, 6, 3, 4 for its first four tests.
            // Against the bounds 3.5 and 5.5, half the results of each report fall outside the
            // range.
            for (int t = 1; t <= kTests; ++t)
                conn->execute(
                    "insert into labtest (labno, tcode, bcode, booksno, tval, isperf, "
                    "pcode) values (?, ?, ?, ?, ?, 'Y', 'P1')",
                    {LabNo(n), QString("T%1").arg(t), QString("T%1").arg(t), t,
                     QString::number(3 + (n + t) % 4)});
        }
        conn->commit();
    }
};

Laboratory& Lab() {
    static Laboratory lab;
    return lab;
}

void PrintReports200_layer(benchmark::State& state) {
    // Fetched before the clock starts, so the fill is not counted even when this benchmark is the
    // first to run.
    Laboratory& lab = Lab();
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (int n = 1; n <= kLabNumbers; ++n) {
            labreport::LabReportRequest request;
            request.labno = LabNo(n);
            labreport::LabReport report(request);
            if (report.build() != labreport::LabReport::Outcome::Built)
                state.SkipWithError("no report");
            if (!report::exportPdf(report.labReport(), lab.dir.filePath("report.pdf")).done())
                state.SkipWithError("export failed");
        }
    }
    // Elapsed milliseconds over reports printed: a single pass taking 1,000 ms gives 5 ms per
    // report.
    state.counters["ms per report"] =
        double(clock.elapsed()) / (double(kLabNumbers) * double(state.iterations()));
}

// The same rows read with one select of the booked tests and one of their library rows.
void PrintReports200_direct(benchmark::State& state) {
    Laboratory& lab = Lab();
    for (auto _ : state)
        for (int n = 1; n <= kLabNumbers; ++n) {
            db::Recordset tests = lab.conn->query(
                "select * from labtest where labno = ? and isperf = 'Y' order by booksno",
                {LabNo(n)});
            // Does not depend on the lab number, yet runs once for each, so that every report is
            // set beside its own read of the library.
            db::Recordset library = lab.conn->query(
                "select testlib.*, testlibhead.name from testlib left outer join testlibhead on "
                "testlib.lcode = testlibhead.code where testlib.lcode in ('H1', 'H2')");
            benchmark::DoNotOptimize(tests.recordCount() + library.recordCount());
        }
}

void RowStageOf20Tests(benchmark::State& state) {
    Lab();
    labreport::LabReportState s;
    s.request.labno = LabNo(1);
    // Read once ahead of the loop, which leaves the database out of the timing.
    const labreport::RowStageInput input = labreport::ReadRowStageInput(s, *Lab().conn);
    for (auto _ : state) {
        // Each pass starts from a fresh copy, so nothing BuildReportRows changes in the state
        // carries over; the copy itself is timed.
        labreport::LabReportState st = s;
        benchmark::DoNotOptimize(labreport::BuildReportRows(input, st).rows.size());
    }
}

}  // namespace

// One iteration is already 200 reports.
BENCHMARK(PrintReports200_layer)
    ->Name("PrintReports200/layer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(PrintReports200_direct)
    ->Name("PrintReports200/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(RowStageOf20Tests)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the QApplication is constructed, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
