// Print Reports over a range of lab numbers, printed without a preview to a
// print-to-file printer as the range's print run does it (one printer choice,
// one set of pictures, a report window per lab number): the time per report
// beside the bare selects of its rows, and the peak resident memory of a run of
// 5 and of 500 reports, each in a process of its own, so that a run that keeps
// its reports shows as memory growing with the run.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchRatio.h"
#include "QuietPrompter.h"
#include "app/core/AppState.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "app/labreport/OpenLabReport.h"
#include "app/labreport/PrintTest.h"
#include "platform/base/ProgramFolder.h"

namespace {

constexpr int kTests = 20;

QString LabNo(int n) {
    return QStringLiteral("LB%1").arg(n, 7, 10, QLatin1Char('0'));
}

void SetReportValue(db::Connection& c, const QString& code, const QString& value) {
    c.execute(QStringLiteral("update reposettings set val = ? where code = ?"), {value, code});
}

// A laboratory of two heads and twenty tests, a logo and the standard patient
// block, and `bookings` bookings of all the tests, each of its own patient.
void Fill(db::Connection& conn, const QString& folder, int bookings) {
    for (const core::TableDeclaration& t : core::PermanentTables())
        core::EnsureTable(t.fields, t.name);
    core::DefineReportSettings();
    conn.beginTransaction();
    for (const char* code : {"lbrqdate", "lbrqregno", "lbrqname", "lbrqage", "lbrqsex",
                             "lbrqreffby", "lbrqtelno", "lbrqlogo", "reqadhdr"})
        SetReportValue(conn, QString::fromLatin1(code), QStringLiteral("Y"));
    const QString logo = QDir(folder).filePath(QStringLiteral("logo.png"));
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    image.save(logo);
    conn.execute("insert into LogoSettings (flname, ht, wid, lft, tp) values (?, 0.8, 2.4, 0, 0)",
                 {logo});
    conn.execute("insert into dept (code, name, signatory) values ('LAB', 'Lab', 'Dr. Rao')");
    conn.execute(
        "insert into testlibhead (code, name, sno, printreq, unitreq, rangereq) "
        "values ('H1', 'HAEMATOLOGY', 1, 'Y', 'Y', 'Y')");
    conn.execute(
        "insert into testlibhead (code, name, sno, printreq, unitreq, rangereq) "
        "values ('H2', 'BIOCHEMISTRY', 2, 'Y', 'Y', 'Y')");
    for (int t = 1; t <= kTests; ++t)
        conn.execute(
            "insert into testlib (code, name, lcode, dcode, ismain, sno, units, lbound, ubound, "
            "ispf) values (?, ?, ?, 'LAB', 'Y', ?, 'mg/dl', '3.5', '5.5', 'N')",
            {QString("T%1").arg(t), QString("Test number %1").arg(t),
             t % 2 ? QString("H1") : QString("H2"), t});
    for (int n = 1; n <= bookings; ++n) {
        const QString pcode = QStringLiteral("P%1").arg(n, 6, 10, QLatin1Char('0'));
        conn.execute(
            "insert into patient (code, name, age, sex, phone1) values (?, ?, 30, 'M', "
            "'98450 12345')",
            {pcode, QStringLiteral("Patient %1").arg(n)});
        conn.execute(
            "insert into labm (labno, pcode, patname, tdate, refcon, cancellab) values (?, ?, ?, "
            "?, 'Dr. Iyer', 0)",
            {LabNo(n), pcode, QStringLiteral("Patient %1").arg(n),
             base::DateTime::fromParts(2026, 12, 17)});
        for (int t = 1; t <= kTests; ++t)
            conn.execute(
                "insert into labtest (labno, tcode, bcode, booksno, tval, isperf, pcode) "
                "values (?, ?, ?, ?, ?, 'Y', ?)",
                {LabNo(n), QString("T%1").arg(t), QString("T%1").arg(t), t,
                 QString::number(3 + (n + t) % 4), pcode});
    }
    conn.commit();
}

int Bookings() {
    return benchsupport::quick() ? 20 : 500;
}

struct Laboratory {
    QTemporaryDir dir;
    db::ConnectionPtr conn = std::make_shared<db::Connection>();
    Laboratory() {
        Open(dir.path());
        Fill(*conn, dir.path(), Bookings());
        core::LoadReportSettings();
    }
    void Open(const QString& folder) {
        base::ProgramFolder::setPath(folder);
        conn->openLocalFile(QDir(folder).filePath(QStringLiteral("Corvantis.mdb")));
        core::app().sharedConnection = conn;
        core::app().currentUserRole = QStringLiteral("MANAGER");
    }
};

Laboratory& Lab() {
    static Laboratory lab;
    return lab;
}

// The range as Print Reports prints it: one run, one report window per lab number.
bool PrintRange(const QString& folder, int reports) {
    labreport::PrintRun run;
    report::PrintOptions options;
    options.outputFile = QDir(folder).filePath(QStringLiteral("range.pdf"));
    run.options = options;
    for (int n = 1; n <= reports; ++n) {
        labreport::LabReportRequest request;
        request.labno = LabNo(n);
        request.prev = false;
        labreport::OpenLabReport(request, &run);
        if (run.cancelled) return false;
    }
    return run.warnings.isEmpty() && QFileInfo(options.outputFile).size() > 0;
}

int RangeSize() {
    return benchsupport::quick() ? 5 : 50;
}

void PrintRange_layer(benchmark::State& state) {
    Laboratory& lab = Lab();
    benchsupport::QuietPrompter prompter;
    for (auto _ : state)
        if (!PrintRange(lab.dir.path(), RangeSize()) || prompter.asked)
            state.SkipWithError("the range did not print");
    state.counters["ms per report"] =
        benchmark::Counter(double(state.iterations() * RangeSize()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The rows of each report: its booking and patient, its performed tests and the
// library rows of their heads.
void PrintRange_direct(benchmark::State& state) {
    Laboratory& lab = Lab();
    for (auto _ : state)
        for (int n = 1; n <= RangeSize(); ++n) {
            db::Recordset booking = lab.conn->query(
                "select * from labm left outer join patient on labm.pcode = patient.code "
                "where labm.labno = ?",
                {LabNo(n)});
            db::Recordset tests = lab.conn->query(
                "select * from labtest where labno = ? and isperf = 'Y' order by booksno",
                {LabNo(n)});
            db::Recordset library = lab.conn->query(
                "select testlib.*, testlibhead.name from testlib left outer join testlibhead on "
                "testlib.lcode = testlibhead.code where testlib.lcode in ('H1', 'H2')");
            benchmark::DoNotOptimize(booking.recordCount() + tests.recordCount() +
                                     library.recordCount());
        }
}

long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// In a process of its own: prints the first `reports` lab numbers of the
// laboratory in `folder`, then the peak resident memory.
int MemoryChild(const QString& folder, int reports) {
    auto conn = std::make_shared<db::Connection>();
    base::ProgramFolder::setPath(folder);
    conn->openLocalFile(QDir(folder).filePath(QStringLiteral("Corvantis.mdb")));
    core::app().sharedConnection = conn;
    core::app().currentUserRole = QStringLiteral("MANAGER");
    core::DefineReportSettings();
    core::LoadReportSettings();
    benchsupport::QuietPrompter prompter;
    // The run prints into a folder of its own, so two children never share a file.
    QTemporaryDir out;
    if (!PrintRange(out.path(), reports) || prompter.asked) return 1;
    std::printf("%ld\n", PeakKilobytes());
    return 0;
}

void ReportMemory(const char* self) {
    Laboratory& lab = Lab();
    const std::vector<int> runs = {5, Bookings()};
    long base = 0;
    for (int reports : runs) {
        QProcess child;
        child.start(QString::fromLocal8Bit(self),
                    {QStringLiteral("--memory"), lab.dir.path(), QString::number(reports)});
        child.waitForFinished(1800000);
        const long kb = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLong();
        if (child.exitCode() != 0 || kb == 0) {
            std::printf("ERROR OCCURRED: the run of %d reports failed\n", reports);
            return;
        }
        if (!base) base = kb;
        std::printf("peak memory printing %d reports: %.1f MB (%+.1f MB beside %d)\n", reports,
                    kb / 1024.0, (kb - base) / 1024.0, runs.front());
    }
}

}  // namespace

BENCHMARK(PrintRange_layer)->Name("PrintRange/layer")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PrintRange_direct)
    ->Name("PrintRange/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--memory"))
        return MemoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt());
    const int rc = benchsupport::runWithRatios(argc, argv);
    ReportMemory(argv[0]);
    return rc;
}
