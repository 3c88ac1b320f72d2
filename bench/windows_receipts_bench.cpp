// The Windows receipts and the Print Receipt dialog's pick list at a laboratory's
// realistic sizes (10,000 and 300,000 bookings at 275 a day, from BulkBookings),
// on the local file and on MariaDB when CORV_MARIADB_SOCKET and
// CORV_MARIADB_DRIVER name a server:
//   receiptpick     the pick list over the last month (about 8,000 bookings): its
//                   statement and the first page of rows as the list shows them,
//                   beside the bare select of those bookings and their patients'
//                   names by the indexed tdate;
//   windowsreceipt  200 receipts of style W built and written to PDF, beside the
//                   bare selects of the same rows;
//   type2receipt    the same 200 receipts in style S.
// Prints the ratio of each pair and, per family, the growth from 10,000 to 300,000.
#include <QApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Statements.h"
#include "app/receipts/FrmReceipt.h"
#include "app/receipts/StandardType2Receipt.h"
#include "app/receipts/WindowsReceipt.h"
#include "platform/base/ProgramFolder.h"

namespace {

constexpr int kSmall = 10000, kLarge = 300000, kReceipts = 200, kPage = 30;

benchsupport::BulkBookings* database(bool server, int size) {
    static std::map<std::pair<bool, int>, std::unique_ptr<benchsupport::BulkBookings>> made;
    auto& slot = made[{server, size}];
    if (!slot) {
        slot = std::make_unique<benchsupport::BulkBookings>(server);
        if (slot->conn) {
            slot->fill(size);
            for (const core::TableDeclaration& t : core::PermanentTables())
                for (const char* name : {"rformat", "COLLCENTRE", "printset", "PanelRate"})
                    if (t.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                        core::EnsureTable(t.fields, t.name);
            core::EnsureListIndexes();
        }
    }
    if (!slot->conn) return nullptr;
    slot->use();
    return slot.get();
}

QString receipt(int n) {
    return QStringLiteral("R-%1").arg(n, 8, 10, QLatin1Char('0'));
}

void receiptPick(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    const base::DateTime to = base::DateTime::today(), from = to.addDays(-29);
    for (auto _ : state) {
        QStringList shown;
        if (layer) {
            auto list = core::OpenListQuery(receipts::FrmReceipt::PickQuery(from, to),
                                            QStringLiteral("Labm.rctno"), QStringLiteral("ASC"));
            for (int r = 0; r < kPage; ++r)
                for (int c = 0; c < 6; ++c) shown << core::ToStr(list->value(r, c));
        } else {
            db::Recordset rs = db->conn->query(
                QStringLiteral("select m.rctno, m.labno, m.tdate, m.patname, m.bal, p.mobile from "
                               "labm m left join patient p on p.code = m.pcode where m.tdate >= "
                               "? and m.tdate < ?"),
                {core::DayStart(from), core::DayStart(to).addDays(1)});
            for (int r = 0; r < kPage && !rs.eof(); ++r, rs.moveNext())
                for (int c = 0; c < 6; ++c) shown << core::ToStr(rs.value(c));
        }
        benchmark::DoNotOptimize(shown);
    }
}

template <typename Build>
void receiptsToPdf(benchmark::State& state, bool server, int size, bool layer, Build build) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    static QTemporaryDir out;
    for (auto _ : state) {
        size_t cells = 0;
        for (int n = kSmall / 2; n < kSmall / 2 + kReceipts; ++n) {
            const QString no = receipt(n);
            if (layer) {
                auto r = build(no);
                const report::OutputResult done =
                    report::exportPdf(*r.report, out.filePath(QStringLiteral("r.pdf")));
                if (!done.done()) return state.SkipWithError("no PDF written");
                cells += size_t(r.report->pageCount());
            } else {
                for (const char* sql :
                     {"select m.labno, t.dcode, m.amt, t.tdate, l.rday, l.rptime, l.rphrs, "
                      "m.panel, l.code, l.name, l.narration, l.prcomnt, t.rate, t.bcode from "
                      "labtest t inner join labm m on m.labno = t.labno left join testlib l on "
                      "l.code = t.bcode where m.rctno = ?",
                      "select m.rctno, m.labno, m.cashval, m.isprint, m.tdate, m.conca, m.ramt, "
                      "m.amt, m.paid, p.pre, p.name, p.age, p.sex from labm m left join patient p "
                      "on p.code = m.pcode where m.rctno = ?",
                      "select y.paymode, y.chqdt, y.chqno, y.bankname from payment y where "
                      "y.rectno = ?"}) {
                    db::Recordset rs = db->conn->query(QString::fromLatin1(sql), {no});
                    for (; !rs.eof(); rs.moveNext())
                        cells += size_t(core::ToStr(rs.value(0)).size());
                }
            }
        }
        benchmark::DoNotOptimize(cells);
    }
}

void windowsReceipt(benchmark::State& state, bool server, int size, bool layer) {
    receiptsToPdf(state, server, size, layer, receipts::BuildWindowsReceipt);
}

void type2Receipt(benchmark::State& state, bool server, int size, bool layer) {
    receiptsToPdf(state, server, size, layer, receipts::BuildStandardType2Receipt);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::QuietPrompter quiet;
    QTemporaryDir folder;
    base::ProgramFolder::setPath(folder.path());
    const std::vector<int> sizes = benchsupport::sizes({kSmall, kLarge});
    benchsupport::registerFamily("receiptpick", receiptPick, sizes);
    benchsupport::registerFamily("windowsreceipt", windowsReceipt, sizes);
    benchsupport::registerFamily("type2receipt", type2Receipt, sizes);
    benchsupport::steadyByDefault(argc, argv);
    return benchsupport::runWithGrowth(argc, argv);
}
