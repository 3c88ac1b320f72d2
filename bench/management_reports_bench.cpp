// The management reports at a laboratory's realistic sizes (10,000 and 300,000
// bookings at 275 a day, as the booking save writes them, from SavedBookings: 200
// consultants, 20 panels, 10 PROs, concessions, profiles, later payments and
// cancellations), each over the last 30 days (about the same 8,250 bookings at
// both sizes), on the local file and on MariaDB when CORV_MARIADB_SOCKET and
// CORV_MARIADB_DRIVER name a server:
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
//               (about 100,000 bookings; the small database whole in the tests'
//               quick run) through the text preview, the HTML export and the PDF,
//               each output checked once to hold every row, beside the bare
//               selects of those bookings and their vouchers.
// Prints the ratio of each pair and, per family, the growth from 10,000 to 300,000.
//
// Measured (shared machine at a load of 3 to 7, three of these runs at once,
// medians of five interleaved repetitions; per run the ratios at 10,000 / 300,000,
// then the growth; "before" is the tree before the panel report read the server's
// schema once per database and bounded the period only on a long bookings table,
// the other families' code the same):
// - panel, MariaDB: 1.12 / 0.59 (1.50), 1.06 / 0.53 (1.42), 1.25 / 0.57 (1.44)
//   (three runs more: growth 1.28, 1.53, 2.02); before 2.07 / 0.66 (0.93), 1.65 /
//   0.55 (0.88), 1.65 / 0.62 (0.93), when every run read the period's lowest and
//   highest lab numbers and the columns' collations. A table of fewer than 50,000
//   bookings is now left to the server, which reads it whole: the small database's
//   report takes 8.6-12.4 ms (18-20 before), the large one's 14-18 ms (16-19
//   before), so the growth is the bounds' read of the period's date index entries
//   (3 ms on the server) and its round trip. Local: 0.90 / 1.24 (1.62), 1.49 /
//   1.36, 1.03 / 1.16 (5-6 ms a report); before 1.47 / 1.14, 0.76 / 1.02, 1.35 / 0.93.
// - collection, local: 1.11 / 1.78, 2.07 / 2.69, 1.78 / 1.38; before 2.32 / 2.47,
//   2.04 / 2.01, 1.42 / 1.49. Each receipt's patient name is found through the
//   patient table's key index and then its row (two searches for each of about
//   9,000 receipts), which the bare select of the register does not do: without the
//   names the ratios are 1.15 / 1.28 (a run alone). Read apart (by the codes'
//   range, or the newest patients first) they cost more; a (code, name) index did
//   not shorten the join. MariaDB: 1.54 / 2.00, 1.74 / 1.92, 1.59 / 1.94; before
//   1.47 / 1.43, 1.46 / 2.60, 1.49 / 1.98. collectiondept, local: 0.96 / 0.83,
//   0.91 / 1.33, 1.08 / 0.84; MariaDB: 1.15 / 1.19, 1.25 / 1.06, 1.04 / 1.01.
// - pro, local: 1.86 / 0.91 (0.82), 1.62 / 1.11 (1.08), 1.26 / 1.40 (1.10); before
//   1.63 / 1.48 (1.48), 1.39 / 1.16 (1.43), 1.46 / 1.27 (1.18): 2-3 ms a report,
//   whose bare select grows alike (1.2 to 1.9 ms). MariaDB: 1.22 / 1.04, 0.91 /
//   1.15, 1.15 / 1.11.
// - revenue, MariaDB: 1.51 / 1.38 (1.73), 1.71 / 1.27 (1.18), 1.85 / 1.28 (1.24);
//   before 1.31 / 1.20 (1.53), 1.51 / 1.53 (1.26), 1.66 / 1.30 (1.45): the
//   period's bookings are looked up from the date index, one search of the table's
//   key each, at 300,000. Local: 1.12 / 1.18, 1.77 / 1.51, 1.04 / 1.58; before 1.26
//   / 1.42, 1.30 / 1.53, 1.42 / 2.10. deptrevenue, MariaDB: 1.29 / 1.02, 1.67 /
//   1.18, 1.54 / 1.04; local: 1.05 / 1.17, 1.09 / 0.85, 1.28 / 1.21.
// - consultants, MariaDB: 1.24 / 1.08, 0.99 / 0.89, 0.92 / 0.93; local: 2.04 /
//   1.07, 1.41 / 1.43, 1.90 / 1.68 (before 1.59 / 1.05, 1.28 / 1.23, 1.11 / 1.45).
//   balance, MariaDB: 0.88 / 0.71, 0.98 / 0.77, 0.84 / 0.68; local: 0.90 / 0.71,
//   0.64 / 0.91, 0.72 / 0.95. patienttests, MariaDB: 0.91 / 0.57, 1.00 / 0.56, 1.06
//   / 0.55; local: 0.97 / 1.16, 1.04 / 0.67, 1.07 / 0.97. Their other growths
//   0.71-1.34; balancedetail's 0.72-1.20.
// - exports of 100,000 rows, local / MariaDB: text 1.44-1.74 / 1.37-1.63, HTML
//   1.79-1.89 / 1.29-1.48, PDF 1.66-1.91 / 1.40-1.66 (before: text 1.53-1.77 /
//   1.31-1.90, HTML 1.37-1.85 / 1.62-1.71, PDF 1.36-1.90 / 1.19-1.55).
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

constexpr int kSmall = 10000, kLarge = 300000;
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
    if (!db) return state.SkipWithError("no MariaDB server");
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
    if (!db) return state.SkipWithError("no MariaDB server");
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
    if (!db) return state.SkipWithError("no MariaDB server");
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

// The exports run on the largest database only, labelled by the rows they hold.
void registerExports(const std::vector<int>& sizes) {
    const int size = *std::max_element(sizes.begin(), sizes.end());
    const int rows = size >= kLarge ? 100000 : size;
    const std::pair<Output, const char*> outputs[] = {
        {Output::Text, "exporttext"}, {Output::Html, "exporthtml"}, {Output::Pdf, "exportpdf"}};
    for (const auto& [out, name] : outputs)
        for (bool server : {false, true})
            for (bool layer : {true, false}) {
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
    const std::vector<int> sizes = benchsupport::sizes({kSmall, kLarge});
    registerFamily("consultants", consultants, sizes);
    registerFamily("panel", panel, sizes);
    registerFamily("pro", pro, sizes);
    registerFamily("revenue", revenue, sizes);
    registerFamily("collection", collection, sizes);
    registerFamily("collectiondept", collectionDept, sizes);
    registerFamily("balance", balance, sizes);
    registerFamily("deptrevenue", deptRevenue, sizes);
    registerFamily("patienttests", patientTests, sizes);
    for (bool server : {false, true})
        for (int size : sizes) {
            const std::string label =
                benchsupport::familyLabel("balancedetail", server, size, true);
            benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& s) {
                balanceDetail(s, server, size, true);
            })->Unit(benchmark::kMillisecond);
        }
    registerExports(sizes);
    return benchsupport::runWithGrowth(argc, argv, sizes);
}
