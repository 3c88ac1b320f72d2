// The management reports at a laboratory's realistic sizes (bookings at 275 a day,
// as the booking save writes them, from SavedBookings: 200 consultants, 20 panels,
// 10 PROs, concessions, profiles, later payments and cancellations), each over the
// last 30 days (about the same 8,250 bookings at every size): 10,000, 300,000 and
// 1,000,000 bookings on the local file, 100,000 and 300,000 on MariaDB when
// CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server:
//   consultants "Reffering Consultant Report" of two consultants from its output
//               button to the job, the job walked once by a sink, beside the bare
//               select of their bookings;
//   panel       "Panel Report" of every panel, beside the bare select of the
//               bookings with a panel;
//   pro         "PRO Report" of one PRO (20 consultants), beside the bare select
//               of their bookings;
//   revenue     "Total Revenue Report" from its output button to the job, the job
//               walked once by a sink, beside the bare selects of those bookings
//               and of the vouchers of the range;
//   collection  "Total Collection Report" (All), beside the bare select of the
//               payment register rows of the range;
//   collectiondept  the same with "Selected" and three departments, beside the
//               bare selects of the register rows and of the test rows;
//   balance     "Balance Amount Report" (None), beside the bare selects of those
//               bookings and of the vouchers of the range;
//   deptrevenue "Department  Revenue Summary" (All), beside the bare selects of
//               those bookings, of the vouchers of the range and of their test rows;
//   patienttests the fill of "Patient Test Report", beside the bare select of the
//               test rows of the range;
//   balancedetail "Balance Detail" of one lab number (its growth only);
//   exporttext, exporthtml, exportpdf  "Total Revenue Report" of the last 364 days
//               (about 100,000 bookings, on each database's largest history; the
//               small database whole in the tests' quick run) through the text preview, the HTML
//               export and the PDF, each output checked once to hold every row, beside the bare
//               selects of those bookings and their vouchers.
// Prints the ratio of each pair and, per family, the growth from its smallest size to
// its largest.
//
// Measured (shared machine at a load of 3 to 7, three of these runs at once,
// medians of nine interleaved repetitions; ratios at 10,000 / 300,000, then the
// growth). One whole run, before the panel report's covering index:
//   consultants local 1.35 / 1.42 (1.10), MariaDB 0.92 / 1.03 (1.25); panel 1.19 /
//   1.18 (1.01), 0.99 / 0.60 (1.55); pro 1.45 / 1.31 (1.31), 1.11 / 0.93 (1.02);
//   revenue 1.30 / 1.39 (1.06), 1.71 / 1.24 (1.35); collection 1.73 / 1.75 (1.06),
//   1.74 / 1.90 (1.09); collectiondept 1.02 / 1.15 (1.14), 1.15 / 1.27 (0.99);
//   balance 0.87 / 0.85 (1.05), 0.88 / 0.74 (1.57); deptrevenue 1.12 / 1.28 (1.11),
//   1.60 / 1.13 (1.13); patienttests 0.90 / 0.90 (1.00), 0.90 / 0.59 (1.13);
//   balancedetail growth 1.04, 1.15; exports of 100,000 rows, local / MariaDB: text
//   1.68 / 1.65, HTML 1.66 / 1.66, PDF 1.87 / 1.63.
// - panel: the date index holds what the report prints (labm(tdate, labno, panel,
//   patname, testcodes, amt)), so both databases read a period's bookings from the
//   index alone, at both sizes alike; the bare select takes the same index. MariaDB,
//   private server on four cores of its own, report at 10,000 / 300,000 (ms), then
//   the growth: 11.1 / 12.5 (1.13), 11.9 / 12.4 (1.04), 11.4 / 12.3 (1.08); the
//   tree before, beside these runs: 13.8 / 18.6 (1.35), 12.9 / 15.5 (1.21), 13.7 /
//   18.4 (1.35), whose period's bookings were read as one key range between the
//   lab numbers of the first and last by date plus a check of the date index for
//   those numbered outside them (that check, about 2 ms at 300,000, was the growth
//   left; the server's walk of 8,250 date index entries alone took about as long).
//   That form stays for a server whose index holds the test codes' first
//   characters only. Ratios: MariaDB 1.35 / 1.52, 1.17 / 1.26, 1.20 / 1.33 (the
//   bare select sped up more than the report: 27-33 ms at 300,000 before, 9-10
//   now); local 1.25 / 1.28 in a quiet run (rows sorted in memory: 1.41 / 1.40 with
//   the file's sort), 1.35-1.50 / 1.71-1.76 in noisier runs. A whole run of this
//   tree beside one of the tree before, both at a load of 2 to 4 (noisier than the
//   run above: collection on MariaDB 2.95 / 2.45 here, 2.67 / 3.07 before): panel
//   MariaDB 1.17 / 1.36 (0.95) beside 1.17 / 0.60 (1.22); the other families moved
//   within that noise both ways.
// - collection, MariaDB: joined in the statement, each receipt's patient costs the
//   server a search of the patient key (about 1.3 us a row through the collation,
//   12-16 ms of 9,000 receipts: ratios 1.79 / 1.92); read apart by the codes'
//   range, the server's part is 3 ms. Apart, the names were placed through hashes
//   of texts and held Values, which cost the program more than the server saves
//   (report 58-64 ms, 50 ms of it the process's own, beside 20-22 ms bare: 2.46-3.27
//   in six runs); keyed as bytes, sorted once, each name put into its rows as UTF-8,
//   the report takes 31-37 ms: 1.60 / 1.69, 1.68 / 1.61, 1.46 / 1.49, and 1.32 /
//   1.61 in a whole run on a busy machine.
// - collection, local: each receipt's patient name costs a search of the patient
//   table's key index (its text comparisons through the collation are the report's
//   largest cost beyond the bare select) and then its row; a (code, name) index, or
//   the names read apart by the codes' range (also in the leaner form above: 2.06,
//   1.78 beside 1.88, 1.75 joined, at 300,000), did not shorten it. Quiet runs
//   1.50-1.66 / 1.68-1.77; 1.28 / 1.99 in the busy whole run.
// - revenue, MariaDB: at 300,000 the period's bookings are looked up from the date
//   index one by one (24 ms of the server's time, the bare select's alike); bounded
//   by lab number too, the report measured no faster (growth 1.36, 1.35, 1.38 beside
//   1.23, 1.30, 1.39): its own work outweighs the read.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "ReportBench.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Statements.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/printclass.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "app/printing/tabular/htmlprint.h"
#include "app/printing/tabular/printhtml.h"
#include "app/reports/FRMDEPBKRP.h"
#include "app/reports/FrmreceiptBalanceReport.h"
#include "app/reports/ReportScreen.h"
#include "app/reports/frmCollectionReport.h"
#include "app/reports/frmbalpayrep.h"
#include "app/reports/frmpanelrep.h"
#include "app/reports/frmproreport.h"
#include "app/reports/frmreffby.h"
#include "app/reports/frmtotcollect.h"
#include "app/reports/frmtstrep.h"
#include "controls/datepicker/zvDate.h"
#include "platform/base/ProgramFolder.h"

namespace {

constexpr int kLarge = 300000;
constexpr int kPreview = 2;  // any output: the sink takes the job before a renderer

benchsupport::BulkBookings* database(bool server, int size) {
    return benchsupport::reportDatabase(server, size);
}

using benchsupport::readAll;
using benchsupport::walkJobs;

template <typename Screen>
void screenFamily(benchmark::State& state, bool server, int size, bool layer,
                  const std::function<void(Screen&)>& prepare, const QStringList& direct,
                  const std::function<void(Screen&)>& press = {}) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    benchsupport::QuietPrompter prompter;
    walkJobs();
    const base::DateTime from = base::DateTime::today().addDays(-29), to = base::DateTime::today();
    Screen screen;
    screen.zvDate1->setValue(from);
    screen.zvDate2->setValue(to);
    if (prepare) prepare(screen);
    const db::Params range{core::DayStart(from), core::DayStart(to).addDays(1)};
    const auto once = [&] {
        if (layer && press)
            press(screen);
        else if (layer)
            screen.printReport(kPreview);
        else
            for (const QString& sql : direct) readAll(db->conn->query(sql, range));
    };
    try {
        // Both sides measured warm: the runs of the other families, interleaved with
        // these, leave other pages in the server's buffer pool (256 MB on the test
        // server), so a run's first pass reads the period back; it is left out of
        // the timing, alike for the report and for its bare select.
        once();
        for (auto _ : state) once();
    } catch (const base::Error& e) {
        // The other families still run; the run as a whole is marked failed.
        state.SkipWithError(qPrintable(e.description()));
    }
    if (prompter.asked > 0) state.SkipWithError("the report asked something");
    reports::reportServices() = reports::ReportServices{};
}

const QString kBookings = QStringLiteral(
    "select labno, tdate, patname, consname, testcodes, ramt, amt, conca, rctno, panel, "
    "CancelLab, OriginalAmt, hcollamt from labm where tdate >= ? and tdate < ?");
// The bookings' vouchers of the range, through accounts(tc, vdate).
const QString kVouchers = QStringLiteral(
    "select refno, tc, drcr, amt from accounts where tc in ('LR', 'LP', 'PP') and vdate >= ? and "
    "vdate < ?");

void consultants(benchmark::State& state, bool server, int size, bool layer) {
    screenFamily<reports::frmreffby>(
        state, server, size, layer,
        [](reports::frmreffby& s) {
            s.chooseConsultants({"Dr C007", "Dr C100"});
        },
        {QStringLiteral("select labno, tdate, patname, amt, consname, testcodes, paid from labm "
                        "where tdate >= ? and tdate < ? and consname in ('Dr C007', 'Dr C100')")});
}

void panel(benchmark::State& state, bool server, int size, bool layer) {
    screenFamily<reports::frmpanelrep>(
        state, server, size, layer, {},
        {QStringLiteral("select labno, tdate, patname, testcodes, amt, panel from labm where "
                        "tdate >= ? and tdate < ? and panel > ' '")});
}

void pro(benchmark::State& state, bool server, int size, bool layer) {
    QStringList linked;  // the consultants linked to PRO01
    for (int i = 0; i < benchsupport::kConsultants; i += benchsupport::kPros)
        linked << benchsupport::consultantCode(i);
    screenFamily<reports::frmproreport>(
        state, server, size, layer,
        [](reports::frmproreport& s) {
            s.ProCode->setText(QStringLiteral("PRO01"));
            s.proname->setText(QStringLiteral("PRO 1"));
        },
        {QStringLiteral("select tdate, labno, patname, consname, amt, panel from labm where "
                        "tdate >= ? and tdate < ? and refcon in ") +
         core::SqlInList(linked)});
}

void revenue(benchmark::State& state, bool server, int size, bool layer) {
    screenFamily<reports::frmtotcollect>(state, server, size, layer, {}, {kBookings, kVouchers});
}

void collection(benchmark::State& state, bool server, int size, bool layer) {
    screenFamily<reports::frmCollectionReport>(
        state, server, size, layer, {},
        {QStringLiteral("select R.Labno, R.RECTNO, R.AMT, R.BDATE, R.PAYMODE, R.Username, "
                        "R.PCODE from Payment R where R.BDATE >= ? and R.BDATE < ?")});
}

void collectionDept(benchmark::State& state, bool server, int size, bool layer) {
    screenFamily<reports::frmCollectionReport>(
        state, server, size, layer,
        [](reports::frmCollectionReport& s) {
            s.OptSel->setChecked(true);
            s.chooseDepartments(
                {QStringLiteral("D01"), QStringLiteral("D02"), QStringLiteral("D03")});
        },
        {QStringLiteral("select R.Labno, R.RECTNO, R.AMT, R.BDATE, R.PAYMODE, R.Username, "
                        "R.PCODE from Payment R where R.BDATE >= ? and R.BDATE < ?"),
         QStringLiteral("select labno, tcode from labtest where tdate >= ? and tdate < ?")});
}

// One lab number's postings: the newest booking, whose bill lies in the range. Only
// its growth is printed: the detail of one booking is asked of the database by its
// key, whatever the size.
void balanceDetail(benchmark::State& state, bool server, int size, bool) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    benchsupport::QuietPrompter prompter;
    const base::DateTime from = base::DateTime::today().addDays(-29), to = base::DateTime::today();
    const QString labNo = QStringLiteral("LB-%1").arg(size, 7, 10, QLatin1Char('0'));
    for (auto _ : state) {
        reports::FrmreceiptBalanceReport detail(labNo, from, to);
        benchmark::DoNotOptimize(detail.fg1);
    }
    if (prompter.asked > 0) state.SkipWithError("the detail asked something");
}

void balance(benchmark::State& state, bool server, int size, bool layer) {
    screenFamily<reports::frmbalpayrep>(
        state, server, size, layer,
        [](reports::frmbalpayrep& s) { s.cmbGroupon->setCurrentIndex(0); }, {kBookings, kVouchers});
}

const QString kTests = QStringLiteral(
    "select labno, tcode, bcode, rate, dcode from labtest where tdate >= ? and tdate < ?");

void deptRevenue(benchmark::State& state, bool server, int size, bool layer) {
    screenFamily<reports::FRMDEPBKRP>(state, server, size, layer, {},
                                      {kBookings, kVouchers, kTests});
}

// The fill of the grid, which the output then prints from: the test rows of the
// period and their bookings.
void patientTests(benchmark::State& state, bool server, int size, bool layer) {
    screenFamily<reports::frmtstrep>(state, server, size, layer, {},
                                     {kTests, QStringLiteral("select labno, tdate, rctno, patno, "
                                                             "pcode, refcon from labm where "
                                                             "tdate >= ? and tdate < ?")},
                                     [](reports::frmtstrep& s) { s.cmdok_Click(); });
}

// Every row of a long period out through the real renderers: "Total Revenue
// Report" over the last 364 days (about 100,000 bookings at 275 a day; the whole
// small database in the tests' quick run) into the text preview's work file, the
// HTML page and Report.pdf, beside the bare selects of those bookings and their
// vouchers. Each output is checked once to hold every row.
enum class Output { Text, Html, Pdf };

QTemporaryDir& outputFolder() {
    static QTemporaryDir dir;
    return dir;
}

// The lab numbers an output holds: each row prints its own once.
int rowsIn(const QString& file, Output out) {
    QByteArray text;
    if (out == Output::Pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), file, QStringLiteral("-")});
        p.waitForFinished(-1);
        text = p.readAllStandardOutput();
    } else {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) text = f.readAll();
    }
    return int(text.count("LB-"));
}

void exported(benchmark::State& state, Output out, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    benchsupport::QuietPrompter prompter;
    const base::DateTime to = base::DateTime::today(), from = to.addDays(-363);
    QString written;  // the file the renderer wrote last
    printing::textPreviewShower() = [&written](const QString& file) { written = file; };
    printing::documentOpener() = [&written](const QString& file) {
        written = file;
        return true;
    };
    const QString html = outputFolder().filePath(QStringLiteral("report.html"));
    reports::reportServices().runJob = [&](int, const printing::ReportColumns& cols,
                                           const printing::ReportJob& job) {
        if (out == Output::Text) {
            printing::RunDraftReport(cols, job, true);
        } else if (out == Output::Pdf) {
            printing::RunPdfReport(cols, job, false);
        } else {
            printing::RenderJob r{job, cols, printing::BuildTotals(cols)};
            printing::printhtml renderer(std::move(r));
            renderer.openViewer = false;
            printing::htmlprint writer;
            writer.preset(printing::ExportHtml, html);
            renderer.showreport(&writer);
            written = html;
        }
    };
    reports::frmtotcollect screen;
    screen.zvDate1->setValue(from);
    screen.zvDate2->setValue(to);
    const db::Params range{core::DayStart(from), core::DayStart(to).addDays(1)};
    const int expected = int(core::ToDbl(
        db->conn
            ->query(QStringLiteral("select count(*) from labm where tdate >= ? and tdate < ?"),
                    range)
            .value(0)));
    bool checked = false;
    try {
        for (auto _ : state) {
            if (layer) {
                screen.printReport(kPreview);
                if (!checked) {
                    state.PauseTiming();
                    checked = true;
                    const int rows = rowsIn(written, out);
                    if (rows != expected)
                        state.SkipWithError(
                            qPrintable(QStringLiteral("the output holds %1 of %2 rows")
                                           .arg(rows)
                                           .arg(expected)));
                    state.ResumeTiming();
                }
            } else {
                readAll(db->conn->query(kBookings, range));
                readAll(db->conn->query(kVouchers, range));
            }
        }
    } catch (const base::Error& e) {
        state.SkipWithError(qPrintable(e.description()));
    }
    if (prompter.asked > 0) state.SkipWithError("the report asked something");
    reports::reportServices() = reports::ReportServices{};
    printing::textPreviewShower() = [](const QString&) {};
    printing::documentOpener() = [](const QString&) { return true; };
}

// The exports run on each database's largest history only, labelled by the rows
// they hold.
void registerExports(const std::vector<int>& localSizes, const std::vector<int>& serverSizes) {
    const std::pair<Output, const char*> outputs[] = {
        {Output::Text, "exporttext"}, {Output::Html, "exporthtml"}, {Output::Pdf, "exportpdf"}};
    for (const auto& [out, name] : outputs)
        for (bool server : {false, true})
            for (bool layer : {true, false}) {
                const std::vector<int>& sizes = server ? serverSizes : localSizes;
                const int size = *std::max_element(sizes.begin(), sizes.end());
                const int rows = size >= kLarge ? 100000 : size;
                const std::string label = benchsupport::familyLabel(name, server, rows, layer);
                const Output o = out;
                benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& s) {
                    exported(s, o, server, size, layer);
                })->Unit(benchmark::kMillisecond);
            }
}

using benchsupport::registerFamily;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::steadyByDefault(argc, argv);
    // The renderers write into a folder of the bench's own.
    base::ProgramFolder::setPath(outputFolder().path());
    printing::InitPrinterControlCodes();
    const std::vector<int> local = benchsupport::sizes({10000, kLarge, 1000000}),
                           onServer = benchsupport::sizes({100000, kLarge});
    registerFamily("consultants", consultants, local, onServer);
    registerFamily("panel", panel, local, onServer);
    registerFamily("pro", pro, local, onServer);
    registerFamily("revenue", revenue, local, onServer);
    registerFamily("collection", collection, local, onServer);
    registerFamily("collectiondept", collectionDept, local, onServer);
    registerFamily("balance", balance, local, onServer);
    registerFamily("deptrevenue", deptRevenue, local, onServer);
    registerFamily("patienttests", patientTests, local, onServer);
    for (bool server : {false, true})
        for (int size : server ? onServer : local) {
            const std::string label =
                benchsupport::familyLabel("balancedetail", server, size, true);
            benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& s) {
                balanceDetail(s, server, size, true);
            })->Unit(benchmark::kMillisecond);
        }
    registerExports(local, onServer);
    benchsupport::setGoal("consultants", {2.0, 1.2});
    benchsupport::setGoal("panel", {2.0, 1.2});
    benchsupport::setGoal("pro", {2.0, 1.2});
    benchsupport::setGoal("revenue", {2.0, 1.2});
    benchsupport::setGoal("collection", {2.0, 1.2});
    benchsupport::setGoal("collectiondept", {2.0, 1.2});
    benchsupport::setGoal("balance", {2.0, 1.2});
    benchsupport::setGoal("deptrevenue", {2.0, 1.2});
    benchsupport::setGoal("patienttests", {2.0, 1.2});
    benchsupport::setGoal("balancedetail", {0, 1.2});
    return benchsupport::runWithGrowth(argc, argv);
}
