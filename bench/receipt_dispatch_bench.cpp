// The receipt dispatch and the text receipts at a laboratory's realistic sizes
// (10,000 and 300,000 bookings at 275 a day, from BulkBookings), over the same
// 1,000 receipts at both sizes, on the local file and on MariaDB when
// CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server:
//   receiptrange    the range collector's list of 1,000 receipt numbers with
//                   their cancellation, beside one bare select of those bookings
//                   by the indexed rctno;
//   textreceipt     1,000 standard text receipts written to the work file, beside
//                   the bare selects of the same bookings, patients, payments and
//                   test rows;
//   paymentreceipt  1,000 text payment receipts written to the work file, beside
//                   the bare select of their accounts rows.
// Prints the ratio of each pair and, per family, the growth from 10,000 to 300,000.
#include <QApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/TextReceipts.h"
#include "platform/base/ProgramFolder.h"
#include "syprop.h"

namespace {

constexpr int kSmall = 10000, kLarge = 300000, kReceipts = 1000;

benchsupport::BulkBookings* database(bool server, int size) {
    static std::map<std::pair<bool, int>, std::unique_ptr<benchsupport::BulkBookings>> made;
    auto& slot = made[{server, size}];
    if (!slot) {
        slot = std::make_unique<benchsupport::BulkBookings>(server);
        if (slot->conn) {
            slot->fill(size);
            for (const core::TableDeclaration& t : core::PermanentTables())
                if (t.name.compare(QLatin1String("Dosformat"), Qt::CaseInsensitive) == 0)
                    core::EnsureTable(t.fields, t.name);
            slot->conn->execute(QStringLiteral(
                "insert into dosformat (rcthd1, rcthd2, rctft1, lmargin, tmargin, pglen) values "
                "('CITY LABORATORY', '12 Market Road', 'Received by {USERNAME}', 0.5, 0.5, 11)"));
        }
    }
    if (!slot->conn) return nullptr;
    slot->use();
    // The settings the text printer and the receipts read, in the cache as the
    // start-up leaves them.
    auto cache = core::SettingsCachePtr();
    for (const auto& [code, value] : {std::pair{"sypg12inch", "N"}, {"sycurrsymb", "Rs."}})
        if (!cache->contains(QLatin1String(code)))
            cache->add(std::make_shared<syprop>(QLatin1String(code), QLatin1String(value)),
                       QLatin1String(code));
    return slot.get();
}

// The receipts of the middle of the history: the same numbers at both sizes.
QString receipt(int n) {
    return QStringLiteral("R-%1").arg(n, 8, 10, QLatin1Char('0'));
}
const QString kFirst = receipt(kSmall / 2), kLast = receipt(kSmall / 2 + kReceipts - 1);

void receiptRange(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    for (auto _ : state) {
        QStringList list;
        if (layer) {
            for (const receipts::RangeReceipt& r : receipts::ReceiptRangeRows(kFirst, kLast))
                if (!r.cancelled) list << r.receiptNo;
        } else {
            db::Recordset rs = db->conn->query(
                QStringLiteral("select rctno, labno, cancellab from labm where rctno >= ? and "
                               "rctno <= ?"),
                {kFirst, kLast});
            for (; !rs.eof(); rs.moveNext()) list << core::ToStr(rs.value(0));
        }
        if (list.size() != kReceipts) state.SkipWithError("the range lost receipts");
        benchmark::DoNotOptimize(list);
    }
}

void textReceipt(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    for (auto _ : state) {
        if (layer) {
            receipts::PrintDraftReceipt(kFirst, kLast, 0, QStringLiteral("CASH RECIEPT"));
        } else {
            size_t cells = 0;
            for (const char* sql :
                 {"select m.labno, m.rctno, m.tdate, m.consname, m.ramt, m.amt, m.paid from "
                  "labm m where m.rctno >= ? and m.rctno <= ?",
                  "select p.pre, p.name, p.age, p.sex, p.mobile from labm m inner join patient p "
                  "on p.code = m.pcode where m.rctno >= ? and m.rctno <= ?",
                  "select y.paymode, y.chqdt, y.chqno, y.bankname from labm m inner join payment "
                  "y on y.rectno = m.rctno and y.labno = m.labno where m.rctno >= ? and m.rctno "
                  "<= ?",
                  "select t.bcode, t.rate, l.name from labm m inner join labtest t on t.labno = "
                  "m.labno inner join testlib l on l.code = t.bcode where m.rctno >= ? and "
                  "m.rctno <= ?"}) {
                db::Recordset rs = db->conn->query(QString::fromLatin1(sql), {kFirst, kLast});
                for (; !rs.eof(); rs.moveNext()) cells += size_t(core::ToStr(rs.value(0)).size());
            }
            benchmark::DoNotOptimize(cells);
        }
    }
}

void paymentReceipt(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    for (auto _ : state) {
        if (layer) {
            receipts::PrintDraftPaymentReceipt(kFirst, kLast, 0);
        } else {
            db::Recordset rs = db->conn->query(
                QStringLiteral("select rectno, amt, username, acode, chqno, chqdt, bank, refno "
                               "from accounts where drcr = 'D' and rectno >= ? and rectno <= ?"),
                {kFirst, kLast});
            size_t cells = 0;
            for (; !rs.eof(); rs.moveNext()) cells += size_t(core::ToStr(rs.value(0)).size());
            benchmark::DoNotOptimize(cells);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::QuietPrompter quiet;
    printing::InitPrinterControlCodes();
    // The text printer writes the work file without asking.
    QTemporaryDir out;
    base::ProgramFolder::setPath(out.path());
    const QString file = out.filePath(QStringLiteral("receipt.txt"));
    printing::textPrintOptionsAsker() = [file] {
        printing::TextPrintOptions o;
        o.filname = file;
        return std::optional(o);
    };
    const std::vector<int> sizes = benchsupport::sizes({kSmall, kLarge});
    benchsupport::registerFamily("receiptrange", receiptRange, sizes);
    benchsupport::registerFamily("textreceipt", textReceipt, sizes);
    benchsupport::registerFamily("paymentreceipt", paymentReceipt, sizes);
    return benchsupport::runWithGrowth(argc, argv);
}
