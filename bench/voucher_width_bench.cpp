// The booking save on a history whose vouchers carry codes of another width (a
// converted database: LR0000001 ..., nine characters, under the transaction codes
// the save draws from), beside the same save on a history of as many vouchers
// whose codes lie outside the series (CLR0000001 ...): 10,000, 300,000 and
// 1,000,000 bookings (four voucher rows each) on the local file, 100,000 and
// 300,000 on MariaDB when CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a
// server:
//   widthsave  100 saves of a new cash booking of five tests, its numbers drawn by
//              the counters and its bill and payment vouchers' codes by their
//              series (LR000001 ... in both histories).
// Goal: within 1.2x of the save without the codes of the other width at every size,
// and at the largest size within 1.2x of the smallest. CORV_BENCH_SIZES
// (comma-separated) replaces the sizes.
#include <QCoreApplication>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/booking/BookingSave.h"
#include "app/core/Settings.h"

namespace {

int saves() {
    return benchsupport::quick() ? 5 : 100;
}

class QuietHost : public booking::BookingSaveHost {
public:
    void showErrorDetails(const QString& description) override {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(description));
    }
};

void readyToSave(benchsupport::BulkBookings& b) {
    // Each test is its own only component.
    for (int i = 1; i <= 5; ++i)
        b.conn->execute(
            QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, 1)"),
            {QStringLiteral("T%1").arg(i), QStringLiteral("T%1").arg(i)});
    benchsupport::DrawFromCounters(*b.conn);
    b.conn->execute(QStringLiteral("insert into systun (code, value) values ('lbdno', 'N')"));
}

// The history of a size with the vouchers' codes of another width (`wide`) or
// outside the series, made once each.
benchsupport::BulkBookings* history(bool server, int size, bool wide) {
    const auto fill = [wide](benchsupport::BulkBookings& b, int n) {
        b.voucherLead = wide ? QString() : QStringLiteral("C");
        b.voucherDigits = 7;
        b.fill(n);
    };
    return wide ? benchsupport::FilledOnce(server, size, readyToSave, fill)
                : benchsupport::FilledOnce(server, size, readyToSave,
                                           [fill](auto& b, int n) { fill(b, n); });
}

void widthSave(benchmark::State& state, bool server, int size, bool layer) {
    benchsupport::BulkBookings* b = history(server, size, layer);
    if (!b) return state.SkipWithError(benchsupport::noDatabaseText());
    core::LoadSettings();
    QuietHost host;
    static int n = 0;
    for (auto _ : state) {
        booking::BookingEntry e =
            benchsupport::NewCounterBooking(QStringLiteral("New patient %1").arg(++n), 5);
        booking::SaveBtn(e, host);
        if (!e.entrySaved) {
            state.SkipWithError("a save failed");
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::steadyByDefault(argc, argv);
    QCoreApplication app(argc, argv);
    benchsupport::QuietPrompter prompter;
    benchsupport::setGoal("widthsave", {1.2, 1.2});
    for (bool server : {false, true})
        for (int size : benchsupport::sizes(server ? std::vector<int>{100000, 300000}
                                                   : std::vector<int>{10000, 300000, 1000000}))
            for (bool layer : {true, false})
                benchmark::RegisterBenchmark(
                    benchsupport::familyLabel("widthsave", server, size, layer).c_str(),
                    [=](benchmark::State& s) { widthSave(s, server, size, layer); })
                    ->Iterations(saves())
                    ->Unit(benchmark::kMillisecond);
    return benchsupport::runWithGrowth(argc, argv);
}
