// The payments at a laboratory's realistic sizes (10,000 and 300,000 bookings at
// 275 a day, from BulkBookings; the balance list also at 1,000,000 on the local file,
// and at 100,000 and 300,000 on MariaDB), each beside the plain statements of the
// same rows, on the local file and on MariaDB when CORV_MARIADB_SOCKET and
// CORV_MARIADB_DRIVER name a server:
//   balancelist  "Show" of Balance Payments over the last 30 days, into the grid's
//                values, beside the bare selects of the rows it must read: the
//                patient-account rows of the bookings billed in those days, and
//                those bookings with their patients, through the same indexes;
//   reprintpick  the reprint's pick list of 30 days, its first page as the list
//                shows it, beside the bare select of those payments;
//   paymentsave  1,000 balance payments saved, beside the bare inserts of their rows;
//   bookingpost  the booking save's LR and LP postings with a cash booking's
//                register row, 1,000 times, beside the bare inserts;
//   purge        "Clear Waste Data" at 300,000 bookings (every hundredth booking
//                deleted), beside the set-based deletes of the same rows.
// Prints the ratio of each pair and, per family, the growth from its smallest size
// to its largest (CORV_BENCH_SIZES, comma-separated, replaces the sizes).
#include <QCoreApplication>
#include <map>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "app/accounts/BalancePayment.h"
#include "app/accounts/PaymentPurge.h"
#include "app/accounts/PaymentRegister.h"
#include "app/accounts/VoucherCodes.h"
#include "app/accounts/VoucherPosting.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Statements.h"
#include "platform/base/NumberText.h"
#include "platform/db/ListQuery.h"

namespace {

constexpr int kSmall = 10000, kLarge = 300000, kSaves = 1000;

// One filled database per kind and size, kept for every family.
benchsupport::BulkBookings* database(bool server, int size) {
    static std::map<std::pair<bool, int>, std::unique_ptr<benchsupport::BulkBookings>> made;
    auto& slot = made[{server, size}];
    if (!slot) {
        slot = std::make_unique<benchsupport::BulkBookings>(server);
        if (slot->conn) slot->fill(size);
    }
    if (!slot->conn) return nullptr;
    slot->use();
    return slot.get();
}

base::DateTime today() {
    return base::DateTime::today();
}

void balanceList(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    const base::DateTime from = today().addDays(-29), to = today();
    for (auto _ : state) {
        std::vector<QString> cells;
        if (layer) {
            db::Recordset rs = accounts::OpenBalanceList(from, to);
            for (; !rs.eof(); rs.moveNext()) {
                cells.push_back(core::ToStr(rs.value(1)).trimmed());
                cells.push_back(core::ToStr(rs.value(2)).trimmed());
                cells.push_back(core::FormatAmount(base::Value(core::ToDbl(rs.value(3)))));
                cells.push_back(base::numberText(core::ToDbl(rs.value(4))));
                cells.push_back(core::ToDate(rs.value(5)).format(QStringLiteral("dd/MMM/yyyy")));
                cells.push_back(core::ToStr(rs.value(6)).trimmed());
            }
        } else {
            // The rows the list must read, as they are: the patient-account rows of the
            // bookings billed in the period, and those bookings with their patients.
            const db::Params period{core::DayStart(from), core::DayStart(to).addDays(1)};
            static const QString billed = QStringLiteral(
                "(select b.refno from accounts b where b.tc = 'LR' and b.vdate >= ? and "
                "b.vdate < ?)");
            db::Recordset rows = db->conn->query(
                QStringLiteral("select a.refno, a.drcr, a.amt from accounts a where a.acode = "
                               "'PCA' and a.tc in ('LR','LP','PP') and a.refno in ") +
                    billed,
                period);
            for (; !rows.eof(); rows.moveNext()) {
                cells.push_back(core::ToStr(rows.value(0)).trimmed());
                cells.push_back(core::ToStr(rows.value(1)));
                cells.push_back(base::numberText(core::ToDbl(rows.value(2))));
            }
            db::Recordset rs = db->conn->query(
                QStringLiteral("select m.labno, p.name, m.amt, m.tdate, p.code from labm m left "
                               "join patient p on m.pcode = p.code where m.labno in ") +
                    billed,
                period);
            for (; !rs.eof(); rs.moveNext()) {
                cells.push_back(core::ToStr(rs.value(0)).trimmed());
                cells.push_back(core::ToStr(rs.value(1)).trimmed());
                cells.push_back(base::numberText(core::ToDbl(rs.value(2))));
                cells.push_back(core::ToDate(rs.value(3)).format(QStringLiteral("dd/MMM/yyyy")));
                cells.push_back(core::ToStr(rs.value(4)).trimmed());
            }
        }
        benchmark::DoNotOptimize(cells);
    }
}

void reprintPick(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    const base::DateTime from = today().addDays(-29), to = today();
    for (auto _ : state) {
        QStringList shown;
        if (layer) {
            auto list = core::OpenListQuery(accounts::BalancePaymentPickQuery(from, to),
                                            QStringLiteral("Rectno"), QStringLiteral("ASC"));
            for (int r = 0; r < 30; ++r) shown << list->value(r, 0).toText();
        } else {
            db::Recordset rs = db->conn->query(
                QStringLiteral("select rectno, refno, vdate, amt from accounts where tc = 'PP' "
                               "and drcr = 'C' and vdate >= ? and vdate < ?"),
                {core::DayStart(from), core::DayStart(to).addDays(1)});
            for (int r = 0; r < 30 && !rs.eof(); ++r, rs.moveNext()) shown << rs.value(0).toText();
        }
        benchmark::DoNotOptimize(shown);
    }
}

void paymentSave(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    static int serial = 0;
    db::Statement row =
        db->conn->prepare(QStringLiteral("insert into accounts (vcode, drcr, acode, amt, vdate, "
                                         "tc, active, rectno, username, refno) values (?, ?, ?, "
                                         "10, ?, 'PP', 'Y', ?, 'bench', ?)"));
    db::Statement reg = db->conn->prepare(
        QStringLiteral("insert into payment (rectno, labno, sno, paymode, amt, drcr, bdate, "
                       "cancel, isuploaded) values (?, ?, 9, 'C', 10, 'C', ?, 'N', 0)"));
    for (auto _ : state) {
        ++serial;
        const QString labNo =
            QStringLiteral("LB-%1").arg(size - serial % 1000, 7, 10, QLatin1Char('0'));
        const QString receipt = QStringLiteral("Q-%1").arg(serial, 8, 10, QLatin1Char('0'));
        if (layer) {
            accounts::BalancePayment p;
            p.labNo = labNo;
            p.receiptNo = receipt;
            p.amount = 10;
            p.date = base::DateTime::now();
            core::Notices notices;
            accounts::SaveBalancePayment(p, notices);
        } else {
            const QString code = QStringLiteral("QQ%1").arg(serial, 6, 10, QLatin1Char('0'));
            const base::DateTime now = base::DateTime::now();
            db->conn->beginTransaction();
            row.execute({code, QStringLiteral("C"), QStringLiteral("PCA"), now, receipt, labNo});
            row.execute({code, QStringLiteral("D"), QStringLiteral("CASH"), now, receipt, labNo});
            reg.execute({receipt, labNo, now});
            db->conn->commit();
        }
    }
}

void bookingPost(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    static int serial = 0;
    db::Statement row = db->conn->prepare(
        QStringLiteral("insert into accounts (vcode, drcr, acode, amt, vdate, tc, active, "
                       "rectno, username, refno) values (?, ?, ?, 500, ?, ?, 'Y', ?, 'bench', ?)"));
    db::Statement reg = db->conn->prepare(
        QStringLiteral("insert into payment (rectno, labno, sno, paymode, amt, drcr, bdate, "
                       "cancel, isuploaded) values (?, ?, 1, 'C', 500, 'C', ?, 'N', 0)"));
    for (auto _ : state) {
        ++serial;
        const QString labNo = QStringLiteral("BN-%1").arg(serial, 7, 10, QLatin1Char('0'));
        const QString receipt = QStringLiteral("B-%1").arg(serial, 8, 10, QLatin1Char('0'));
        const base::DateTime now = base::DateTime::now();
        db->conn->beginTransaction();
        if (layer) {
            for (const char* tc : {"LR", "LP"}) {
                base::DateTime day = base::DateTime::fromParts(1900, 1, 1);
                const bool bill = QLatin1String(tc) == QLatin1String("LR");
                accounts::VoucherRows rows(2);
                const QString code = accounts::NextVoucherCode(QLatin1String(tc), day);
                for (accounts::voucher& v : rows) {
                    v.tc = QLatin1String(tc);
                    v.vcode = code;
                    v.refno = labNo;
                    v.vdate = now.format(QStringLiteral("dd/MMM/yyyy HH:nn:ss"));
                    v.amt = 500;
                    v.rectno = bill ? QString() : receipt;
                }
                rows[0].acode = QStringLiteral("PCA");
                rows[0].drcr = bill ? QStringLiteral("D") : QStringLiteral("C");
                rows[1].acode = bill ? QStringLiteral("SALE") : QStringLiteral("CASH");
                rows[1].drcr = bill ? QStringLiteral("C") : QStringLiteral("D");
                accounts::PostLabVouchers(rows, {}, {}, QStringLiteral("labm"));
            }
            accounts::PaymentEntry p;
            p.labNo = labNo;
            p.receiptNo = receipt;
            p.amount = 500;
            p.payMode = QStringLiteral("C");
            p.date = now;
            p.alwaysInsert = true;
            accounts::SavePaymentRecord(p);
        } else {
            const QString lr = QStringLiteral("LX%1").arg(serial, 6, 10, QLatin1Char('0'));
            const QString lp = QStringLiteral("LY%1").arg(serial, 6, 10, QLatin1Char('0'));
            row.execute({lr, QStringLiteral("D"), QStringLiteral("PCA"), now, QStringLiteral("LR"),
                         QString(), labNo});
            row.execute({lr, QStringLiteral("C"), QStringLiteral("SALE"), now, QStringLiteral("LR"),
                         QString(), labNo});
            row.execute({lp, QStringLiteral("C"), QStringLiteral("PCA"), now, QStringLiteral("LP"),
                         receipt, labNo});
            row.execute({lp, QStringLiteral("D"), QStringLiteral("CASH"), now, QStringLiteral("LP"),
                         receipt, labNo});
            reg.execute({receipt, labNo, now});
        }
        db->conn->commit();
    }
}

// Every hundredth booking deleted, so its payments are waste: as many rows for
// either way.
void purge(benchmark::State& state, bool server, bool layer) {
    auto* db = database(server, kLarge);
    if (!db) return state.SkipWithError("no MariaDB server");
    for (auto _ : state) {
        state.PauseTiming();
        // A hundredth of the bookings of its own for each way.
        db->conn->execute(layer ? QStringLiteral("delete from labm where labno like '%00'")
                                : QStringLiteral("delete from labm where labno like '%50'"));
        state.ResumeTiming();
        if (layer) {
            accounts::PurgeOrphanPayments();
        } else {
            db->conn->beginTransaction();
            db->conn->execute(QStringLiteral(
                "delete from payment where not exists (select 1 from labm m where m.labno = "
                "payment.labno)"));
            db->conn->execute(QStringLiteral(
                "delete from accounts where tc in ('PP','PR','LP') and not exists (select 1 from "
                "labm m where m.labno = accounts.refno)"));
            db->conn->commit();
        }
    }
}

using Family = void (*)(benchmark::State&, bool, int, bool);

void registerFamily(const char* name, Family f, int iterations) {
    for (bool server : {false, true})
        for (int size : benchsupport::sizes({kSmall, kLarge}))
            for (bool layer : {true, false}) {
                const std::string label = benchsupport::familyLabel(name, server, size, layer);
                auto* b = benchmark::RegisterBenchmark(
                    label.c_str(), [=](benchmark::State& s) { f(s, server, size, layer); });
                b->Unit(benchmark::kMillisecond);
                if (iterations > 0) b->Iterations(iterations);
            }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The list over a laboratory's history as it grows.
    benchsupport::registerFamily("balancelist", balanceList, {kSmall, kLarge, 1000000},
                                 {100000, kLarge});
    registerFamily("reprintpick", reprintPick, 0);
    const int saves = benchsupport::quick() ? 20 : kSaves;
    registerFamily("paymentsave", paymentSave, saves);
    registerFamily("bookingpost", bookingPost, saves);
    for (bool server : {false, true})
        for (bool layer : {true, false}) {
            const std::string label = std::string("purge_") + (server ? "mariadb" : "local") +
                                      (layer ? "/layer" : "/direct");
            benchmark::RegisterBenchmark(label.c_str(),
                                         [=](benchmark::State& s) { purge(s, server, layer); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::Initialize(&argc, argv);
    benchsupport::setGoal("balancelist", {2.0, 1.2});
    benchsupport::setGoal("reprintpick", {2.0, 1.2});
    benchsupport::GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    reporter.printFamilyGrowth();
    benchmark::Shutdown();
    return 0;
}
