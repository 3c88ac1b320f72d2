// The booking slip and the receipt of later payments at a laboratory's realistic
// sizes (10,000 and 300,000 bookings at 275 a day, from BulkBookings), on the
// local file and on MariaDB when CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name
// a server:
//   bookingslip  the slip of a ten-test booking in three departments built and
//                written to PDF 200 times, beside the bare selects of its rows;
//   ipdrange     the payments of a range of 1,000 receipt numbers as the receipt
//                reads them (debit rows with their bookings and patients), beside
//                one bare select of those rows by the indexed rectno;
//   ipdreceipt   200 payment receipts of a receipt range built and written to PDF,
//                beside the bare select of the same rows.
// Prints the ratio of each pair and, per family, the growth from 10,000 to 300,000.
#include <QApplication>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/core/Conversions.h"
#include "app/receipts/BalancePaymentReceipt.h"
#include "app/receipts/BookingSlip.h"
#include "platform/base/ProgramFolder.h"

namespace {

constexpr int kSmall = 10000, kLarge = 300000, kSlips = 200;

QString number(const char* prefix, int n, int width) {
    return QLatin1String(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// The booking every slip prints: ten tests in three departments.
const QString& slipLab() {
    static const QString lab = number("LB-", kSmall / 2, 7);
    return lab;
}

benchsupport::BulkBookings* database(bool server, int size) {
    return benchsupport::FilledOnce(server, size, [](benchsupport::BulkBookings& made) {
        for (const core::TableDeclaration& t : core::PermanentTables())
            for (const char* name : {"rformat", "printset", "PanelRate", "BookSlipFormat", "panel"})
                if (t.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    core::EnsureTable(t.fields, t.name);
        // Their indexes, as start-up makes them (the panel's code among them).
        core::EnsureListIndexes();
        db::Connection& c = *made.conn;
        c.execute(QStringLiteral(
            "insert into rformat (rctwnhd, rctwnft) values ('{\\rtf1 CITY LAB\\par}', "
            "'{\\rtf1 Thank you\\par}')"));
        c.execute(QStringLiteral(
            "insert into dept (code, name, sno) values ('D', 'Haematology', 1), ('E', "
            "'Biochemistry', 2), ('F', 'Microbiology', 3)"));
        for (int t = 6; t <= 10; ++t) {
            c.execute(QStringLiteral("insert into testlib (code, name, lcode, dcode, ismain, "
                                     "rate, ispf, isgrp, ispkg) values (?, ?, 'H', ?, 'Y', "
                                     "100, 'N', 'N', 'N')"),
                      {QStringLiteral("T%1").arg(t), QStringLiteral("Test %1").arg(t),
                       t <= 8 ? QStringLiteral("E") : QStringLiteral("F")});
            c.execute(QStringLiteral("insert into labtest (labno, pcode, bcode, tcode, rate, "
                                     "tdate, dcode, booksno) select labno, pcode, ?, ?, 100, "
                                     "tdate, ?, ? from labm where labno = ?"),
                      {QStringLiteral("T%1").arg(t), QStringLiteral("T%1").arg(t),
                       t <= 8 ? QStringLiteral("E") : QStringLiteral("F"), t, slipLab()});
        }
    });
}

void bookingSlip(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    static QTemporaryDir out;
    for (auto _ : state) {
        size_t cells = 0;
        for (int n = 0; n < kSlips; ++n) {
            if (layer) {
                receipts::BookingSlip s = receipts::BuildBookingSlip(slipLab());
                if (!report::exportPdf(*s.report, out.filePath(QStringLiteral("s.pdf"))).done())
                    return state.SkipWithError("no PDF written");
                cells += size_t(s.report->pageCount());
            } else {
                for (const char* sql :
                     {"select m.panel, l.code, t.dcode, t.tdate, l.rday, l.rptime, l.rphrs, "
                      "l.name, l.narration, l.prcomnt, m.amt, t.rate, t.bcode from labtest t "
                      "inner join labm m on m.labno = t.labno left join testlib l on t.bcode = "
                      "l.code where m.labno = ?",
                      "select labno, tdate, patno, pcode, consname from labm where labno = ?",
                      "select p.pre, p.name, p.age, p.sex from labm m inner join patient p on "
                      "p.code = m.pcode where m.labno = ?"}) {
                    db::Recordset rs = db->conn->query(QString::fromLatin1(sql), {slipLab()});
                    for (; !rs.eof(); rs.moveNext())
                        cells += size_t(core::ToStr(rs.value(0)).size());
                }
            }
        }
        benchmark::DoNotOptimize(cells);
    }
}

// Later payments are P-00000010, P-00000020 ... (every tenth booking).
QString payment(int n) {
    return number("P-", n * 10, 8);
}

void bareRange(benchsupport::BulkBookings& db, const QString& from, const QString& to,
               size_t& cells) {
    db::Recordset rs = db.conn->query(
        QStringLiteral("select a.rectno, a.amt, a.vdate, a.narr, a.acode, m.labno, p.name from "
                       "accounts a left join labm m on m.labno = a.refno left join patient p on "
                       "p.code = m.pcode where a.drcr = 'D' and a.rectno >= ? and a.rectno <= ?"),
        {from, to});
    for (; !rs.eof(); rs.moveNext()) cells += size_t(core::ToStr(rs.value(0)).size());
}

void ipdRange(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    const QString from = payment(1), to = payment(1000);
    for (auto _ : state) {
        size_t cells = 0;
        if (layer) {
            receipts::BalancePaymentRows rows = receipts::ReadBalancePayments(from, to, {});
            if (rows.receipts != 1000) return state.SkipWithError("not 1,000 payments");
            cells = size_t(rows.rows.rowCount());
        } else {
            bareRange(*db, from, to, cells);
        }
        benchmark::DoNotOptimize(cells);
    }
}

void ipdReceipt(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    static QTemporaryDir out;
    const QString from = payment(101), to = payment(300);
    for (auto _ : state) {
        size_t cells = 0;
        if (layer) {
            receipts::BalancePaymentReceipt r = receipts::BuildBalancePaymentReceipt(from, to, {});
            if (r.receipts != kSlips || !r.report) return state.SkipWithError("not 200 receipts");
            if (!report::exportPdf(*r.report, out.filePath(QStringLiteral("p.pdf"))).done())
                return state.SkipWithError("no PDF written");
            cells = size_t(r.report->pageCount());
        } else {
            bareRange(*db, from, to, cells);
        }
        benchmark::DoNotOptimize(cells);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::QuietPrompter quiet;
    QTemporaryDir folder;
    base::ProgramFolder::setPath(folder.path());
    const std::vector<int> sizes = benchsupport::sizes({kSmall, kLarge});
    benchsupport::registerFamily("bookingslip", bookingSlip, sizes);
    benchsupport::registerFamily("ipdrange", ipdRange, sizes);
    benchsupport::registerFamily("ipdreceipt", ipdReceipt, sizes);
    benchsupport::steadyByDefault(argc, argv);
    return benchsupport::runWithGrowth(argc, argv);
}
