// Eight workstations doing a laboratory's mixed work at machine rates beside one
// workstation alone doing the same, on a history of 300,000 bookings, on one
// MariaDB server and on the local file. Each desk repeats, as fast as it can:
//   - a new booking of five tests (its numbers drawn by the counters), 300 of its
//     500 paid at booking (the booking screen's save);
//   - its results entered in three saves (tests 1 and 2, 3 and 4, then 5) on the
//     page result entry opened for it (result entry's save): the departments of
//     a booking finish their tests at different times, so a booking's results come
//     in a few saves, not one;
//   - on every second booking the balance paid later, at the receipt number the
//     payment screen proposes (the balance payments' save): about half the
//     patients pay in part at booking and the rest when they collect the report.
// So 4.5 saves a booking: one booking, three of results, half a payment; the
// booking and the payment draw numbers shared by every desk, the result saves
// write one booking's own rows.
// One round is the first desk alone for three seconds, then all eight for three
// seconds, so that both meet the same load of the machine. Counters, per kind of
// save (booking, result, payment) and all together ("saves"), _1 of the one desk
// and _8 of the eight: the stored saves a second of all desks together, the ratio
// eight over one, the longest any one save took and the 95th percentile, and the
// saves refused (a refusal is counted, not a failure of the bench; its message
// goes to the error stream). Printed after the runs, with the aim on the server:
// eight desks at least three times one, no save over a second. On the local file a
// write keeps out every other writer, so eight cannot store more than one there:
// its figures are shown beside, without an aim.
//
// Measured (300,000 bookings, three rounds; two runs each; 15 cores at a load of
// 8 to 18 from other builds; none refused):
//                    saves a second         the longest, p95, median save (ms)
//                    one desk   eight       of one desk      of eight desks
// with every save of the server taking the save lock:
//   server  booking  17.9-18.0  20.3-20.4   40-48, 14, 11    165-193, 118, 91
//           result   53.6-53.9  60.8-61.2   16-17, 12, 9     152-172, 89, 78
//           payment   8.8-9.0    9.9-10.2   18-19, 15, 12    133-149, 118-122, 89
//           all      80.2-80.8  91.0-91.9   (eight over one: 1.13-1.14)
//   local   booking   102-112    90-99      11-12, 6, 2.5    731-847, 123-162, 3.1
//           result    306-337   270-298      6-12, 2, 1.5    696-1010, 54-55, 1.7
//           payment    51-56     45-49       6-7, 1.5, 1.1   717-776, 136-144, 1.4
//           all       459-505   405-447     (0.88)
// Seven of the eight sessions were found waiting, at each look, in the save lock's
// read that begins every save's transaction (most often result entry's); a result
// save is about twenty round trips, each of them inside the lock.
// With the saves of one booking's own rows (result entry's) ordered by that
// booking's rows, not by the save lock:
//   server  booking  18.4-18.8  48.8-51.1   14-15, 13, 11    118-130, 102-109, 79-81
//           result   55.1-56.5  146-153     13-16, 11, 9     15, 13, 10
//           payment   9.4       24.5-25.3   14-16, 14, 13    110-115, 98-105, 77-81
//           all      82.9-84.7  220-230     (2.59-2.77)
//   local   booking    96-102    84-89      9-11, 7, 2.6     649-672, 120-158, 3.1-3.3
//           result    288-305   251-268      6-9, 2.2, 1.6   624-890, 54-55, 1.8
//           payment    48-51     42-45       6-7, 1.8, 1.1   613-1012, 156-239, 1.5
//           all       432-457   376-402     (0.87-0.88)
// Result saves of eight desks now take what one desk's take; the bookings and the
// payments still take the save lock one after another: the eight desks' 74-76 a
// second, each 11-13 ms alone, hold it nearly all the time (four to seven of the
// eight sessions wait in its read at each look), and each booking's results wait
// for their booking, so eight store 2.6-2.8 times one.
// Then, on a quiet machine (load 1 to 2), before (one run) and after (two runs)
// every statement's wait probe stopped compiling three patterns of its connection
// string (half of a workstation's time), the balance payment sent its reads in one
// statement and its writes in one more (21 round trips from the lock to the commit,
// now 7),
// the booking read the approval scheme with its checks and the door wrote the
// bookings' marks with the lock's count:
//                    saves a second         the longest, p95, median save (ms)
//                    one desk   eight       of one desk      of eight desks
//   before  booking  23.8       56.6        13, 11, 7.5      114, 95, 68
//           result   71.5      169.7        12, 9.7, 6.9     17, 12, 8.7
//           payment  11.9       28.2        13, 13, 9.7      114, 95, 70
//           all     107.2      254.4        (2.37)
//   after   booking  37.6-38.0  84.9-88.5   10-11, 7.5-7.9, 5.8-5.9  68-70, 61, 47-49
//           result  113-114    255-265       8-9, 5.6-6.0, 4.3-4.4   9.0, 6.7-6.8, 4.8-5.0
//           payment  18.8-18.9  42.4-44.3    6-6.5, 5.0, 3.5-3.6     63-66, 56-57, 44-46
//           all     169-171    382-398      (2.24-2.36)
// Eight desks store half as much again, one desk three fifths more; the ratio falls,
// as the one desk's saves outside the lock sped up most. Of a booking's save under
// the lock about 2.8 ms is the server's own work alone and 4.0 ms beside seven other
// desks (a payment's 1.5 and 3.4 ms: most proposed receipt numbers were taken by
// another desk meanwhile and are drawn again), read from the server's log of each
// statement's time; the lock is busy nearly all the time at eight desks.
//
// The server is the tests' own (CORV_MARIADB_SOCKET, CORV_MARIADB_DRIVER; without
// them its run is left out); the local file is one in a temporary folder, which
// every desk opens by its path, as the program does. Each desk is a process of
// this bench (DeskProcesses.h). CORV_BENCH_SIZES replaces the size.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "DeskProcesses.h"
#include "QuietPrompter.h"
#include "app/accounts/BalancePayment.h"
#include "app/accounts/PaymentEntry.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/booking/BookingSave.h"
#include "app/results/LabNumberLoad.h"
#include "app/results/ResultSave.h"

namespace {

constexpr size_t kDesks = 8;
constexpr int kTests = 5;
// The results of a booking's five tests, saved as three pages of result entry.
const std::vector<std::vector<int>> kResultSaves{{1, 2}, {3, 4}, {5}};
constexpr int kPaidLaterEvery = 2;
constexpr double kAimedRatio = 3, kLongestAimedMs = 1000;

enum Kind { Booking, Result, Payment, kKinds };
const char* const kKindNames[kKinds] = {"booking", "result", "payment"};

int roundMilliseconds() {
    return benchsupport::quick() ? 300 : 3000;
}

// What one desk answers for a round: per kind, the saves refused and how long each
// save took (stored or refused), in microseconds: "refused:t,t,... refused:... ...".
struct DeskRound {
    std::array<long, kKinds> refused{};
    std::array<std::vector<long>, kKinds> micros;

    QByteArray text() const {
        QByteArray out;
        for (int k = 0; k < kKinds; ++k) {
            if (k) out += ' ';
            out += QByteArray::number(refused[size_t(k)]) + ':';
            for (size_t i = 0; i < micros[size_t(k)].size(); ++i)
                out += (i ? "," : "") + QByteArray::number(micros[size_t(k)][i]);
        }
        return out;
    }
    static DeskRound read(const QByteArray& line) {
        DeskRound r;
        const QList<QByteArray> kinds = line.split(' ');
        for (int k = 0; k < kKinds && k < kinds.size(); ++k) {
            const QList<QByteArray> parts = kinds[k].split(':');
            r.refused[size_t(k)] = parts.value(0).toLong();
            for (const QByteArray& t : parts.value(1).split(','))
                if (!t.isEmpty()) r.micros[size_t(k)].push_back(t.toLong());
        }
        return r;
    }
};

// One workstation: on each line "t" and a number of milliseconds, the mix of the
// header for that time (a booking's work begun before the time is up is finished).
class RushDesk {
public:
    explicit RushDesk(db::Connection&) {}

    QByteArray answer(const QString& line) {
        const int milliseconds = line.mid(1).toInt();
        DeskRound round;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) oneBooking(round);
        return round.text();
    }

private:
    // Times one save; false when it was refused: `save` gave false or raised (its
    // message, the first few of each kind, to the error stream).
    template <class Save>
    bool timed(DeskRound& round, Kind kind, Save&& save) {
        QElapsedTimer clock;
        clock.start();
        bool stored = false;
        try {
            stored = save();
        } catch (const base::Error& e) {
            if (told_[kind]++ < 5)
                std::fprintf(stderr, "refused: %s: %s\n", kKindNames[kind],
                             qPrintable(e.description().left(300)));
        }
        round.micros[size_t(kind)].push_back(long(clock.nsecsElapsed() / 1000));
        if (!stored) ++round.refused[size_t(kind)];
        return stored;
    }

    void oneBooking(DeskRound& round) {
        booking::BookingEntry e = benchsupport::NewCounterBooking(
            QStringLiteral("Desk %1 patient %2").arg(benchsupport::DeskNumber()).arg(++n_), kTests);
        e.tamtPAID = QStringLiteral("300");
        e.balamt = QStringLiteral("200");
        if (!timed(round, Booking, [&] {
                booking::SaveBtn(e, host_);
                return e.entrySaved;
            }))
            return;
        const QString labno = e.txtlabno;
        // The page as result entry opens it for the lab number, and its saves as the
        // user types each test's result.
        results::LabNumberResults page = results::LoadLabNumberResults(labno, QString());
        if (page.fields.size() < size_t(kTests))
            throw base::Error(0, QStringLiteral("result entry shows %1 tests of the booking")
                                     .arg(page.fields.size()));
        for (const std::vector<int>& numbers : kResultSaves) {
            for (int i : numbers) {
                auto& f = page.fields[size_t(i - 1)];
                f->tval = f->CURRVAL = QString::number(10 + n_ % 7 + i);
                f->ISPERF = QStringLiteral("Y");
            }
            timed(round, Result, [&] {
                return results::SaveLabResults(labno, page.fields, numbers, page.info,
                                               page.shown) == results::SaveOutcome::Saved;
            });
        }
        if (n_ % kPaidLaterEvery != 0) return;
        // The payment screen: the booking and its balance loaded, the receipt number
        // proposed, the balance paid.
        const accounts::LabForPayment lab = accounts::LoadLabForPayment(labno);
        accounts::BalancePayment p;
        p.labNo = labno;
        p.date = base::DateTime::today();
        p.receiptNo = accounts::NextSeriesReceiptNo();
        p.receiptProposed = true;
        p.amount = lab.balance;
        p.balanceShown = lab.balance;
        p.patientCode = lab.patientCode;
        timed(round, Payment, [&] {
            core::Notices notices;
            accounts::SaveBalancePayment(p, notices);
            return true;
        });
    }

    benchsupport::CountingHost host_;
    int n_ = 0;
    std::array<int, kKinds> told_{};
};

using Place = benchsupport::DeskPlace;

Place& place(bool server, int size) {
    Place& p = benchsupport::DeskPlaces()[{server, size}];
    if (p.db) return p;
    p.db = std::make_unique<benchsupport::BulkBookings>(server);
    if (!p.db->conn) return p;
    p.db->fill(size);
    // What result entry reads beside the bookings, and the saves' marks, which the
    // schema step makes for every database (without it each save's mark is refused
    // and the save goes on without one, a round trip longer).
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (QStringList{"TESTLINT", "Gridvals", "USERPERM", "Corvantis_SaveMark"}.contains(
                t.name, Qt::CaseInsensitive))
            core::EnsureTable(t.fields, t.name);
    benchsupport::ReadyForNewBookings(*p.db->conn, kTests);
    p.db->settle();
    for (size_t desk = 1; desk <= kDesks; ++desk) {
        if (server)
            p.desks.addOnServer(QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;DATABASE=%3;")
                                    .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"),
                                         qEnvironmentVariable("CORV_MARIADB_SOCKET"),
                                         p.db->name()));
        else
            p.desks.addOnFile(p.db->folder() + QStringLiteral("/Corvantis.mdb"));
    }
    // A round not counted: each desk's first saves prepare their statements and
    // fill the program's caches, which the one desk would otherwise pay alone.
    std::vector<QByteArray> warmed;
    p.desks.tell(kDesks, "t" + QByteArray::number(roundMilliseconds() / 3));
    if (!p.desks.answers(kDesks, warmed))
        p.missing = QStringLiteral("a workstation did not answer");
    return p;
}

// What the desks of all rounds of one run stored, and how long they took.
struct Tally {
    std::array<long, kKinds> refused{};
    std::array<std::vector<long>, kKinds> micros;
    double seconds = 0;

    void add(const DeskRound& r) {
        for (size_t k = 0; k < kKinds; ++k) {
            refused[k] += r.refused[k];
            micros[k].insert(micros[k].end(), r.micros[k].begin(), r.micros[k].end());
        }
    }
    long stored(size_t k) const { return long(micros[k].size()) - refused[k]; }
    double perSecond(size_t k) const { return seconds > 0 ? double(stored(k)) / seconds : 0; }
    double allPerSecond() const {
        double all = 0;
        for (size_t k = 0; k < kKinds; ++k) all += perSecond(k);
        return all;
    }
    // The longest save (share 1) or the one at a share of them, in milliseconds.
    double atShare(size_t k, double share) const {
        std::vector<long> sorted = micros[k];
        if (sorted.empty()) return 0;
        std::sort(sorted.begin(), sorted.end());
        const size_t at = size_t(std::ceil(share * double(sorted.size()))) - 1;
        return double(sorted[std::min(at, sorted.size() - 1)]) / 1000.0;
    }
    double longest() const {
        double most = 0;
        for (size_t k = 0; k < kKinds; ++k) most = std::max(most, atShare(k, 1));
        return most;
    }
    long allRefused() const {
        long all = 0;
        for (long r : refused) all += r;
        return all;
    }
};

// Every desk of `count` working for the round's time: what they stored, and the
// time from the word to the last answer.
bool runRound(Place& p, size_t count, Tally& tally) {
    QElapsedTimer clock;
    clock.start();
    p.desks.tell(count, "t" + QByteArray::number(roundMilliseconds()));
    std::vector<QByteArray> answers;
    if (!p.desks.answers(count, answers)) return false;
    tally.seconds += double(clock.nsecsElapsed()) / 1e9;
    for (const QByteArray& a : answers) tally.add(DeskRound::read(a));
    return true;
}

// The figures printed after the runs, by the run's name.
std::map<std::string, std::pair<Tally, Tally>>& summaries() {
    static std::map<std::string, std::pair<Tally, Tally>> made;
    return made;
}

void rush(benchmark::State& state, const std::string& name, bool server, int size) {
    Place& p = place(server, size);
    if (!p.db->conn || !p.missing.isEmpty()) {
        state.SkipWithError(p.missing.isEmpty() ? "no MariaDB server" : qPrintable(p.missing));
        return;
    }
    Tally one, eight;
    for (auto _ : state)
        if (!runRound(p, 1, one) || !runRound(p, kDesks, eight)) {
            state.SkipWithError("a workstation did not answer");
            return;
        }
    for (size_t k = 0; k <= kKinds; ++k) {
        const bool all = k == kKinds;
        const std::string name = all ? "saves" : kKindNames[k];
        const double perOne = all ? one.allPerSecond() : one.perSecond(k);
        const double perEight = all ? eight.allPerSecond() : eight.perSecond(k);
        state.counters[name + "_per_s_1"] = perOne;
        state.counters[name + "_per_s_8"] = perEight;
        state.counters[name + "_ratio"] = perOne > 0 ? perEight / perOne : 0;
        state.counters[name + "_refused_1"] = double(all ? one.allRefused() : one.refused[k]);
        state.counters[name + "_refused_8"] = double(all ? eight.allRefused() : eight.refused[k]);
        if (all) continue;
        state.counters[name + "_max_ms_1"] = one.atShare(k, 1);
        state.counters[name + "_p50_ms_1"] = one.atShare(k, 0.5);
        state.counters[name + "_p95_ms_1"] = one.atShare(k, 0.95);
        state.counters[name + "_max_ms_8"] = eight.atShare(k, 1);
        state.counters[name + "_p50_ms_8"] = eight.atShare(k, 0.5);
        state.counters[name + "_p95_ms_8"] = eight.atShare(k, 0.95);
    }
    summaries()[name] = {one, eight};
}

// Per run: a line per kind with its figures, then the ratio and the longest save
// against the aim (on the server).
void printSummaries() {
    for (const auto& [name, tallies] : summaries()) {
        const auto& [one, eight] = tallies;
        const bool server = name.find("_mariadb_") != std::string::npos;
        std::printf(
            "%s: one desk | eight desks\n  %-8s %8s %8s %6s | %8s %8s %8s | %8s %8s %8s | "
            "%s\n",
            name.c_str(), "", "saves/s", "saves/s", "ratio", "max ms", "p95 ms", "p50 ms", "max ms",
            "p95 ms", "p50 ms", "refused");
        for (size_t k = 0; k < kKinds; ++k)
            std::printf(
                "  %-8s %8.1f %8.1f %6.2f | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %ld %ld\n",
                kKindNames[k], one.perSecond(k), eight.perSecond(k),
                one.perSecond(k) > 0 ? eight.perSecond(k) / one.perSecond(k) : 0, one.atShare(k, 1),
                one.atShare(k, 0.95), one.atShare(k, 0.5), eight.atShare(k, 1),
                eight.atShare(k, 0.95), eight.atShare(k, 0.5), one.refused[k], eight.refused[k]);
        const double ratio = one.allPerSecond() > 0 ? eight.allPerSecond() / one.allPerSecond() : 0;
        std::printf("  %-8s %8.1f %8.1f %6.2f%s; the longest save of eight %.1f ms%s\n", "all",
                    one.allPerSecond(), eight.allPerSecond(), ratio,
                    server ? " (aim 3.00 at least)" : " (no aim: one writer at a time)",
                    eight.longest(), server ? " (aim 1000 at most)" : "");
        if (server && (ratio < kAimedRatio || eight.longest() > kLongestAimedMs))
            std::printf("  short of the aim\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (benchsupport::IsDesk()) return benchsupport::RunDesk<RushDesk>(argc, argv);
    QCoreApplication app(argc, argv);
    benchsupport::QuietPrompter prompter;
    // Without a server named, only the local file's run is registered.
    const bool serverNamed = !qEnvironmentVariable("CORV_MARIADB_SOCKET").isEmpty() &&
                             !qEnvironmentVariable("CORV_MARIADB_DRIVER").isEmpty();
    if (!serverNamed) std::printf("no MariaDB server named: only the local file is run\n");
    for (int size : benchsupport::sizes({300000}))
        for (bool server : {true, false}) {
            if (server && !serverNamed) continue;
            const std::string name =
                "rush_" + std::string(server ? "mariadb_" : "local_") + std::to_string(size);
            benchmark::RegisterBenchmark(name.c_str(),
                                         [=](benchmark::State& s) { rush(s, name, server, size); })
                ->Iterations(benchsupport::quick() ? 1 : 3)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    const int rc = benchsupport::runWithRatios(argc, argv);
    printSummaries();
    benchsupport::CloseDeskPlaces();
    return rc;
}
