// The Stock Movement Report of the last 30 days as the stock history grows: a
// laboratory's bookings at 275 a day (10,000, 300,000 and 1,000,000 on the local
// file; 100,000 and 300,000 on MariaDB when CORV_MARIADB_SOCKET and
// CORV_MARIADB_DRIVER name a server), each with the consumption of one of 50
// items, every fifth a line of a material used bill and every 27th one of a
// receipt (1.24 million stock lines at 1,000,000), carried as the start-up carries
// them, with 3 and with 13 years of carried months (a receipt of every item each
// month in the years before the first booking, where the bookings span fewer):
//   month_3y, month_13y
//           ReadStockSummary of every item over the 30 days before today (each
//           item's opening, receipts, issues and closing; the carried stock's
//           check of the month it stands on included), beside the plain read of
//           the same days' stock lines, their rows read to the end as the
//           statement returns them (not converted to text).
// Goal: within 2x of the plain read at every size and history, and at the largest
// size within 1.2x of the smallest; month_13y as month_3y (flat in the years of
// history). CORV_BENCH_SIZES (comma-separated) replaces the sizes.
//
// Measured (Release, one MariaDB server of the test settings, the machine shared
// with other builds; medians of five):
// MariaDB, the machine at a load of 35-60 from other builds: 100,000 / 300,000
// with 3 years 59.3 / 55.0 ms beside plain reads of 39.1 / 42.2 ms (ratios 1.52 /
// 1.30, growth 0.93); at 300,000, run again alone, 3 years 46.5 ms beside 25.8
// (1.81), 13 years 47.1 ms beside 26.1 (1.80). Before, the carried stock's check and
// the openings grouped every pair's months before the one read: 25-56 ms, 4-9x the
// plain reads, and ten more years of carried months took the report from 33.6 to
// 57.6 ms.
#include <QCoreApplication>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "app/core/StockMonths.h"
#include "app/stock/StockLedger.h"

namespace {

constexpr int kItems = 50;

// A receipt of every item on the 15th of each month from `years` before today up
// to the month of the first booking, so that the carried stock spans that many
// years of months.
void fillOlderMonths(db::Connection& c, int size, int years) {
    const base::DateTime first = benchsupport::BulkBookings::firstDay(size);
    const base::DateTime today = base::DateTime::today();
    db::Statement line = c.prepare(
        QStringLiteral("insert into labbilltr (billno, tc, acode, icode, rate, qty, amt, ri, "
                       "labno, labtestcode, bdate) values (?, 'PU', 'V1', ?, 4, 30, 120, 'R', ' ', "
                       "'', ?)"));
    for (base::DateTime day = base::DateTime::fromParts(today.year() - years, today.month(), 15);
         day < base::DateTime::fromParts(first.year(), first.month(), 1);
         day = base::DateTime::fromParts(day.month() == 12 ? day.year() + 1 : day.year(),
                                         day.month() % 12 + 1, 15))
        for (int i = 0; i < kItems; ++i)
            line.execute({QStringLiteral("old%1").arg(core::StockMonthOf(day)),
                          QStringLiteral("I%1").arg(i, 3, 10, QLatin1Char('0')), day});
}

// The stock lines of the history's bookings, written as the postings write them.
void fillStock(benchsupport::BulkBookings& b, bool server, int size, int years) {
    db::Connection& c = *b.conn;
    for (int i = 0; i < kItems; ++i)
        c.execute(QStringLiteral("insert into labitemmast (code, name, balance) values (?, ?, 0)"),
                  {QStringLiteral("I%1").arg(i, 3, 10, QLatin1Char('0')),
                   QStringLiteral("Item %1").arg(i)});
    const QString number = server ? QStringLiteral("cast(substr(labno, 4) as unsigned)")
                                  : QStringLiteral("cast(substr(labno, 4) as integer)");
    const auto item = [&](int step) {
        const QString n = QStringLiteral("(") + number + QStringLiteral(" + %1)").arg(step);
        return server ? QStringLiteral("concat('I', lpad(") + n +
                            QStringLiteral(" mod %1, 3, '0'))").arg(kItems)
                      : QStringLiteral("'I' || printf('%03d', ") + n +
                            QStringLiteral(" % %1)").arg(kItems);
    };
    const auto every = [&](int n) {
        return number +
               (server ? QStringLiteral(" mod %1 = 0") : QStringLiteral(" % %1 = 0")).arg(n);
    };
    c.beginTransaction();
    c.execute(QStringLiteral("insert into labbilltr (billno, tc, acode, icode, qty, ri, labno, "
                             "labtestcode, bdate) select labno, 'PT', '', ") +
              item(0) + QStringLiteral(", 1, 'I', labno, 'T1', tdate from labm"));
    c.execute(QStringLiteral("insert into labbilltr (billno, tc, acode, icode, rate, qty, amt, "
                             "ri, labno, labtestcode, bdate) select labno, 'IS', ' ', ") +
              item(7) + QStringLiteral(", 0, 2, 0, 'I', ' ', '', tdate from labm where ") +
              every(5));
    c.execute(QStringLiteral("insert into labbilltr (billno, tc, acode, icode, rate, qty, amt, "
                             "ri, labno, labtestcode, bdate) select labno, 'PU', 'V1', ") +
              item(13) + QStringLiteral(", 4, 30, 120, 'R', ' ', '', tdate from labm where ") +
              every(27));
    fillOlderMonths(c, size, years);
    // As the start-up finds them: lines of an earlier version, carried once.
    core::RebuildStockMonths(c);
    c.commit();
    if (server) c.query(QStringLiteral("analyze table labbilltr, labstockmonth, labitemmast"));
}

stock::SummaryRequest lastThirtyDays() {
    stock::SummaryRequest q;
    q.toDate = base::DateTime::today().addDays(-1);
    q.fromDate = q.toDate.addDays(-29);
    return q;
}

template <int Years>
void month(benchmark::State& state, bool server, int size, bool layer) {
    // (a database of its own for each history: FilledOnce keeps one a prepare)
    benchsupport::BulkBookings* b = benchsupport::FilledOnce(
        server, size,
        [server, size](benchsupport::BulkBookings& made) { fillStock(made, server, size, Years); });
    if (!b) return state.SkipWithError(benchsupport::noDatabaseText());
    const stock::SummaryRequest q = lastThirtyDays();
    size_t rows = 0;
    for (auto _ : state) {
        if (layer) {
            const std::vector<stock::SummaryRow> summary = stock::ReadStockSummary(q);
            double sum = 0;
            for (const stock::SummaryRow& r : summary) sum += r.opening + r.closing;
            benchmark::DoNotOptimize(sum);
            rows = summary.size();
        } else {
            db::Recordset rs = b->conn->query(
                QStringLiteral("select icode, tc, ri, qty from labbilltr where bdate >= ? and "
                               "bdate < ?"),
                {q.fromDate, q.toDate.addDays(1)});
            rows = size_t(rs.recordCount());
            benchmark::DoNotOptimize(benchsupport::readCells(rs));
        }
    }
    state.counters[layer ? "items" : "lines"] = double(rows);
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::steadyByDefault(argc, argv);
    QCoreApplication app(argc, argv);
    benchsupport::setGoal("month", {2.0, 1.2});
    benchsupport::registerFamily("month_3y", month<3>, {10000, 300000, 1000000}, {100000, 300000});
    benchsupport::registerFamily("month_13y", month<13>, {10000, 300000, 1000000},
                                 {100000, 300000});
    return benchsupport::runWithGrowth(argc, argv);
}
