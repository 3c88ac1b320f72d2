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
//   balancedetail "Balance Detail" of one lab number, beside the bare selects of
//               its postings.
// Prints the ratio of each pair and, per family, the growth from 10,000 to 300,000.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "ReportBench.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Statements.h"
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
    try {
        for (auto _ : state) {
            if (layer && press)
                press(screen);
            else if (layer)
                screen.printReport(kPreview);
            else
                for (const QString& sql : direct) readAll(db->conn->query(sql, range));
        }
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

// One lab number's postings: the newest booking, whose bill lies in the range.
void balanceDetail(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    benchsupport::QuietPrompter prompter;
    const base::DateTime from = base::DateTime::today().addDays(-29), to = base::DateTime::today();
    const QString labNo = QStringLiteral("LB-%1").arg(size, 7, 10, QLatin1Char('0'));
    for (auto _ : state) {
        if (layer) {
            reports::FrmreceiptBalanceReport detail(labNo, from, to);
            benchmark::DoNotOptimize(detail.fg1);
        } else {
            readAll(db->conn->query(
                QStringLiteral("select rectno, refno, amt, vdate, acode, tc from accounts where "
                               "refno = ? and drcr = 'D' and vdate >= ? and vdate < ?"),
                {labNo, core::DayStart(from), core::DayStart(to).addDays(1)}));
            readAll(db->conn->query(
                QStringLiteral("select amt, drcr, tc from accounts where refno = ?"), {labNo}));
        }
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

// The fill of the grid, which the output then prints from.
void patientTests(benchmark::State& state, bool server, int size, bool layer) {
    screenFamily<reports::frmtstrep>(state, server, size, layer, {}, {kTests},
                                     [](reports::frmtstrep& s) { s.cmdok_Click(); });
}

using benchsupport::registerFamily;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    registerFamily("balancedetail", balanceDetail, sizes);
    return benchsupport::runWithGrowth(argc, argv, sizes);
}
