// The first start after an upgrade on a laboratory's history: bookings at 275 a
// day (1,000,000 on the local file; 300,000 on MariaDB when CORV_MARIADB_SOCKET and
// CORV_MARIADB_DRIVER name a server), each with one stock line of one of 50 items
// and every fifth a second, as an earlier version left them, with the window that
// shows the steps (offscreen) repainting as it does at a start-up:
//   indexes  the schema step's index builds on the bookings, test rows, vouchers,
//            receipts and stock lines (EnsureListIndexes under SchemaProgress, its
//            window repainting during each statement), beside the same CREATE
//            INDEX statements sent plainly.
//   carried  the carried stock made from the lines, a month at a time with the
//            window (EnsureStockMonths under SchemaProgress), beside the one
//            statement over every month that made it before.
// Goal: each within 1.5x of its plain statements. CORV_BENCH_SIZES
// (comma-separated) replaces the sizes.
#include <QApplication>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "app/core/AppState.h"
#include "app/core/Indexes.h"
#include "app/core/StockMonths.h"
#include "app/core/ValueTests.h"
#include "app/core/schema/ListIndexes.h"
#include "app/core/schema/SchemaProgress.h"

namespace {

constexpr int kItems = 50;

// The big tables whose indexes an earlier version lacked.
const QStringList kTables{"labm", "labtest", "accounts", "PAYMENT", "LABBILLTR"};

void fillStock(benchsupport::BulkBookings& b, bool server) {
    db::Connection& c = *b.conn;
    const QString number = server ? QStringLiteral("cast(substr(labno, 4) as unsigned)")
                                  : QStringLiteral("cast(substr(labno, 4) as integer)");
    const QString item =
        server ? QStringLiteral("concat('I', lpad(") + number +
                     QStringLiteral(" mod %1, 3, '0'))").arg(kItems)
               : QStringLiteral("'I' || printf('%03d', ") + number +
                     QStringLiteral(" % %1)").arg(kItems);
    const QString fifth =
        number + (server ? QStringLiteral(" mod 5 = 0") : QStringLiteral(" % 5 = 0"));
    c.beginTransaction();
    c.execute(QStringLiteral("insert into labbilltr (billno, tc, acode, icode, qty, ri, labno, "
                             "labtestcode, bdate) select labno, 'PT', '', ") +
              item + QStringLiteral(", 1, 'I', labno, 'T1', tdate from labm"));
    c.execute(QStringLiteral("insert into labbilltr (billno, tc, acode, icode, qty, ri, labno, "
                             "labtestcode, bdate) select labno, 'PU', 'V1', ") +
              item + QStringLiteral(", 30, 'R', ' ', '', tdate from labm where ") + fifth);
    c.commit();
}

// The list indexes of the big tables that the database holds, with the statements
// that make them.
std::vector<std::pair<QString, QString>> bigIndexes(db::Connection& c) {
    std::vector<std::pair<QString, QString>> out;
    for (const core::ListIndex& i : core::ListIndexes()) {
        if (!kTables.contains(i.table, Qt::CaseInsensitive)) continue;
        const QString name = core::IndexName(i.table, i.columns);
        for (const db::IndexInfo& have : c.indexes(i.table))
            if (have.name.compare(name, Qt::CaseInsensitive) == 0) {
                out.push_back({i.table, name});
                break;
            }
    }
    return out;
}

// The history of a size, filled once for both families.
benchsupport::BulkBookings* history(bool server, int size) {
    return benchsupport::FilledOnce(server, size, [server](benchsupport::BulkBookings& made) {
        fillStock(made, server);
        core::EnsureListIndexes();
    });
}

void dropIndexes(db::Connection& c, const std::vector<std::pair<QString, QString>>& made) {
    for (const auto& [table, name] : made)
        c.execute(c.isLocalFile() ? QStringLiteral("drop index ") + name
                                  : QStringLiteral("drop index ") + name +
                                        QStringLiteral(" on ") + table);
}

void indexes(benchmark::State& state, bool server, int size, bool layer) {
    benchsupport::BulkBookings* b = history(server, size);
    if (!b) return state.SkipWithError(benchsupport::noDatabaseText());
    db::Connection& c = *b->conn;
    static std::map<std::pair<bool, int>, std::vector<std::pair<QString, QString>>> known;
    auto& made = known[{server, size}];
    if (made.empty()) made = bigIndexes(c);
    std::vector<QString> statements;
    for (const core::ListIndex& i : core::ListIndexes())
        for (const auto& [table, name] : made)
            if (core::IndexName(i.table, i.columns).compare(name, Qt::CaseInsensitive) == 0)
                statements.push_back(core::ListIndexStatement(i));
    for (auto _ : state) {
        state.PauseTiming();
        dropIndexes(c, made);
        state.ResumeTiming();
        if (layer) {
            core::SchemaProgress progress(c);
            core::EnsureListIndexes();
        } else {
            for (const QString& s : statements) c.execute(s);
        }
    }
    state.counters["indexes"] = double(made.size());
}

// The statements that made the carried stock before it was made a month at a time.
void carriedInOneStatement(db::Connection& c) {
    const QString t = core::StockMonthTable();
    const QString lines = QStringLiteral("labbilltr.icode is not null and labbilltr.bdate is not null");
    const QString month = core::StockMonthSql(QStringLiteral("labbilltr.bdate"));
    const QString running = QStringLiteral(" over (partition by j.icode, j.tc order by j.mon)");
    c.beginTransaction();
    c.execute(QStringLiteral("delete from ") + t);
    c.execute(QStringLiteral("insert into ") + t +
              QStringLiteral(" (icode, tc, mon, balance, linecount) select labbilltr.icode, "
                             "labbilltr.tc, 0, 0, 0 from labbilltr where ") +
              lines + QStringLiteral(" group by labbilltr.icode, labbilltr.tc"));
    c.execute(QStringLiteral("insert into ") + t +
              QStringLiteral(" (icode, tc, mon, balance, linecount) select j.icode, j.tc, j.mon, "
                             "sum(j.net)") +
              running + QStringLiteral(", sum(j.cnt)") + running +
              QStringLiteral(" from (select h.icode, h.tc, g.mon, g.net, g.cnt from ") + t +
              QStringLiteral(" h join (select labbilltr.icode, labbilltr.tc, ") + month +
              QStringLiteral(" as mon, coalesce(sum(labbilltr.qty * ") +
              core::StockMovementSignSql(QStringLiteral("labbilltr.ri")) +
              QStringLiteral("), 0) as net, count(*) as cnt from labbilltr where ") + lines +
              QStringLiteral(" group by labbilltr.icode, labbilltr.tc, ") + month +
              QStringLiteral(") g on h.icode = g.icode and h.tc = g.tc where h.mon = 0) j"));
    c.commit();
}

void carried(benchmark::State& state, bool server, int size, bool layer) {
    benchsupport::BulkBookings* b = history(server, size);
    if (!b) return state.SkipWithError(benchsupport::noDatabaseText());
    db::Connection& c = *b->conn;
    for (auto _ : state) {
        state.PauseTiming();
        c.execute(QStringLiteral("delete from ") + core::StockMonthTable());
        state.ResumeTiming();
        if (layer) {
            core::SchemaProgress progress(c);
            core::EnsureStockMonths(&c);
        } else {
            carriedInOneStatement(c);
        }
    }
    state.counters["months"] =
        double(c.query(QStringLiteral("select count(*) from ") + core::StockMonthTable())
                   .value(0)
                   .toInteger());
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::steadyByDefault(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::setGoal("indexes", {1.5, 0});
    benchsupport::setGoal("carried", {1.5, 0});
    benchsupport::registerFamily("indexes", indexes, {1000000}, {300000});
    benchsupport::registerFamily("carried", carried, {1000000}, {300000});
    return benchsupport::runWithGrowth(argc, argv);
}
