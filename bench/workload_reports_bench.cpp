// The bench screens of the management reports at a laboratory's realistic sizes
// (10,000 and 300,000 bookings at 275 a day, as the booking save writes them, from
// SavedBookings), each over the last 30 days (about the same 8,250 bookings at
// both sizes), on the local file and on MariaDB when CORV_MARIADB_SOCKET and
// CORV_MARIADB_DRIVER name a server. Test rows older than three days are
// performed, printed and checked, those of the last three days not; a tenth of the
// last 30 days' rows is unprinted; T1 and T2 carry a report time; bookings older
// than a week are marked complete, their messages sent.
//   workload     "Refresh Report" of the test workload to the filled result set and
//                grid, beside the bare selects of the bookings and their test rows;
//   patientlist  the double-click on the most booked test to the filled patient
//                list, beside the bare selects of the bookings and that test's rows;
//   undone       "UnPerformed" of the undone tests to the filled grid, beside the
//                bare selects of the bookings and their test rows;
//   delivery     "Show" of report delivery (All) to the filled grid, beside the
//                bare selects of the bookings and their test rows;
//   delay        "Refresh Report" of the test delay report, beside the bare select
//                of the test rows of the range;
//   deliverysave Save of the delivery list with 200 changed marks and no message,
//                beside the 200 bare updates in one transaction.
// Prints the ratio of each pair and, per family, the growth from 10,000 to 300,000.
#include <QApplication>
#include <QPointer>

#include "BenchRatio.h"
#include "QuietPrompter.h"
#include "ReportBench.h"
#include "app/booking/BookingServices.h"
#include "app/core/Formatting.h"
#include "app/reports/FRMDELAYREP.h"
#include "app/reports/frmdeliveryrep.h"
#include "app/reports/frmdiffrep.h"
#include "app/reports/frmworkload.h"
#include "app/reports/pdisplay.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/DeleteWindows.h"
#include "platform/ui/Grid.h"

namespace {

constexpr int kSmall = 10000, kLarge = 300000;

void addBenchState(benchsupport::BulkBookings& db) {
    const base::DateTime today = base::DateTime::today();
    db::Connection& c = *db.conn;
    c.execute(QStringLiteral("update labtest set isperf = 'Y', isprnt = 'Y', ischk = 'Y' where "
                             "tdate < ?"),
              {today.addDays(-2)});
    // A tenth of the month's rows: the first test of every second booking.
    c.execute(QStringLiteral("update labtest set isprnt = 'N' where tdate >= ? and booksno = 2 "
                             "and (labno like '%0' or labno like '%2' or labno like '%4' or "
                             "labno like '%6' or labno like '%8')"),
              {today.addDays(-29)});
    c.execute(QStringLiteral("update testlib set rptime = 24 where code in ('T1', 'T2')"));
    // Their messages went out when they were marked.
    c.execute(QStringLiteral("update labm set isMarkcomplete = 1, isSendWAmsg = 1 where tdate < ?"),
              {today.addDays(-7)});
}

benchsupport::BulkBookings* database(bool server, int size) {
    return benchsupport::reportDatabase(server, size, addBenchState);
}

const base::DateTime& fromDay() {
    static const base::DateTime d = base::DateTime::today().addDays(-29);
    return d;
}
db::Params range() {
    return {core::DayStart(fromDay()), core::DayStart(base::DateTime::today()).addDays(1)};
}

const QString kBookings = QStringLiteral(
    "select labno, pcode, tdate, patno, isMarkcomplete from labm where tdate >= "
    "? and tdate < ?");
const QString kTests = QStringLiteral(
    "select labno, tcode, bcode, isperf, isprnt, ischk from labtest where tdate >= ? and tdate "
    "< ?");

// The screen made once, `press` timed through the layer, the bare selects beside.
template <typename Screen>
void family(benchmark::State& state, bool server, int size, bool layer,
            const std::function<void(Screen&)>& prepare, const std::function<void(Screen&)>& press,
            const QStringList& direct) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    benchsupport::QuietPrompter prompter;
    benchsupport::walkJobs();
    try {
        Screen screen;
        if (prepare) prepare(screen);
        for (auto _ : state) {
            if (layer)
                press(screen);
            else
                for (const QString& sql : direct)
                    benchsupport::readAll(db->conn->query(sql, range()));
        }
    } catch (const base::Error& e) {
        state.SkipWithError(qPrintable(e.description()));
    }
    if (prompter.asked > 0) state.SkipWithError("the screen asked something");
    reports::reportServices() = reports::ReportServices{};
}

template <typename Screen>
void setRange(Screen& s) {
    s.zvDate1->setValue(fromDay());
    s.zvDate2->setValue(base::DateTime::today());
}

void workload(benchmark::State& state, bool server, int size, bool layer) {
    family<reports::frmworkload>(state, server, size, layer, setRange<reports::frmworkload>,
                                 [](reports::frmworkload& s) { s.Command1_Click(); },
                                 {kBookings, kTests});
}

void patientList(benchmark::State& state, bool server, int size, bool layer) {
    family<reports::frmworkload>(
        state, server, size, layer,
        [](reports::frmworkload& s) {
            setRange(s);
            s.Command1_Click();
            // The most booked test: every booking has T1.
            for (int r = 1; r < s.fg1->rows(); ++r)
                if (s.fg1->textMatrix(r, 1) == QLatin1String("T1")) s.fg1->setCurrent(r, 1);
        },
        [](reports::frmworkload& s) {
            s.fg1_DblClick();
            ui::DeleteWindowsWhere(
                [](QWidget* w) { return qobject_cast<reports::pdisplay*>(w) != nullptr; });
        },
        {kBookings, QStringLiteral("select labno, tcode, tval from labtest where tdate >= ? and "
                                   "tdate < ? and tcode = 'T1'")});
}

void undone(benchmark::State& state, bool server, int size, bool layer) {
    family<reports::frmdiffrep>(state, server, size, layer, setRange<reports::frmdiffrep>,
                                [](reports::frmdiffrep& s) { s.printpending(); },
                                {kBookings, kTests});
}

void setDeliveryRange(reports::frmdeliveryrep& s) {
    s.zvfromdate->setValue(fromDay());
    s.zvtodate->setValue(base::DateTime::today());
}

void delivery(benchmark::State& state, bool server, int size, bool layer) {
    family<reports::frmdeliveryrep>(state, server, size, layer, setDeliveryRange,
                                    [](reports::frmdeliveryrep& s) { s.loadData(); },
                                    {kBookings, kTests});
}

void delay(benchmark::State& state, bool server, int size, bool layer) {
    family<reports::FRMDELAYREP>(
        state, server, size, layer, setRange<reports::FRMDELAYREP>,
        [](reports::FRMDELAYREP& s) { s.cmdok_Click(); },
        {QStringLiteral("select tcode, tdate from labtest where tdate >= ? and tdate < ?")});
}

// "Saved Successfully", the one message a save shows, answered without a word.
struct SavePrompter : benchsupport::QuietPrompter {
    ui::Answer message(const QString& prompt, int style, const QString& title) override {
        if (prompt == QLatin1String("Saved Successfully")) return ui::Ok;
        return QuietPrompter::message(prompt, style, title);
    }
};

// 200 marks turned each round (on, then off again), no message sender.
void deliverySave(benchmark::State& state, bool server, int, bool layer) {
    auto* db = database(server, kSmall);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    SavePrompter prompter;
    booking::bookingServices().sendWhatsAppForLab = nullptr;
    reports::frmdeliveryrep screen;
    setDeliveryRange(screen);
    screen.loadData();
    QStringList labNos;
    for (int r = 1; r <= 200 && r < screen.fg1->rows(); ++r)
        labNos << screen.fg1->textMatrix(r, reports::frmdeliveryrep::ColLabNo);
    bool on = false;  // the first rows are the oldest, marked: off first
    try {
        for (auto _ : state) {
            if (layer) {
                for (int r = 1; r <= labNos.size(); ++r) screen.setMark(r, on);
                screen.cmdsave_Click();
            } else {
                db->conn->beginTransaction();
                for (const QString& l : labNos)
                    db->conn->execute(
                        QStringLiteral("update labm set isMarkcomplete = ? where labno = ?"),
                        {on ? 1 : 0, l});
                db->conn->commit();
            }
            on = !on;
        }
    } catch (const base::Error& e) {
        state.SkipWithError(qPrintable(e.description()));
    }
    if (prompter.asked > 0) state.SkipWithError("the save asked something");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::steadyByDefault(argc, argv);
    const std::vector<int> sizes = benchsupport::sizes({kSmall, kLarge});
    benchsupport::registerFamily("workload", workload, sizes);
    benchsupport::registerFamily("patientlist", patientList, sizes);
    benchsupport::registerFamily("undone", undone, sizes);
    benchsupport::registerFamily("delivery", delivery, sizes);
    benchsupport::registerFamily("delay", delay, sizes);
    for (bool server : {false, true})
        for (bool layer : {true, false}) {
            const std::string label = std::string("deliverysave_") +
                                      (server ? "mariadb" : "local") +
                                      (layer ? "/layer" : "/direct");
            benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& s) {
                deliverySave(s, server, kSmall, layer);
            })->Unit(benchmark::kMillisecond);
        }
    return benchsupport::runWithGrowth(argc, argv);
}
