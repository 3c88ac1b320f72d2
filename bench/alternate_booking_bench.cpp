// The alternate booking screen's loads at a laboratory's realistic sizes (30,000
// and 300,000 bookings of five tests each from BulkBookings, every seventh with an
// extra charge), on the local file and on MariaDB when CORV_MARIADB_SOCKET and
// CORV_MARIADB_DRIVER name a server:
//   latest    the screen's load of the latest booking;
//   backnext  Back from the latest booking and Next to it again;
// each beside the bare selects of that booking's LABM row, test rows and charges
// by key (twice for backnext). Prints the ratio of each pair and the growth from
// the smallest size to the largest. CORV_BENCH_SIZES (comma-separated) replaces
// the sizes.
#include <QApplication>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/booking/frmnewAcceptTest.h"
#include "app/core/Conversions.h"

namespace {

const std::vector<int>& benchSizes() {
    static const std::vector<int> sizes = benchsupport::sizes({30000, 300000});
    return sizes;
}

QString lastLabNo(int size) {
    return QStringLiteral("LB-%1").arg(size, 7, 10, QLatin1Char('0'));
}

benchsupport::BulkBookings* database(bool server, int size) {
    return benchsupport::FilledOnce(server, size, [](benchsupport::BulkBookings& made) {
        static const QStringList more{"LabExAmt",  "LABLEDGERS", "prefixmas",
                                      "consmast",  "sampleby",   "panel",
                                      "PanelRate", "concauth",   "collcentre"};
        for (const core::TableDeclaration& t : core::PermanentTables())
            if (more.contains(t.name, Qt::CaseInsensitive)) core::EnsureTable(t.fields, t.name);
        core::EnsureListIndexes();
        db::Connection& c = *made.conn;
        c.execute(
            QStringLiteral("insert into labledgers (code, name, amt) values ('HC', "
                           "'Home Collection', 100)"));
        c.beginTransaction();
        db::Statement s = c.prepare(
            QStringLiteral("insert into labexamt (labno, icode, amt) values (?, 'HC', 100)"));
        for (int i = 7; i <= made.count(); i += 7) s.execute({lastLabNo(i)});
        c.commit();
    });
}

size_t bareSelects(db::Connection& conn, const QString& labNo) {
    size_t cells = 0;
    for (const char* sql :
         {"select * from labm where labno = ?", "select * from labtest where labno = ?",
          "select * from labexamt where labno = ?"}) {
        db::Recordset rs = conn.query(QLatin1String(sql), {labNo});
        cells += benchsupport::textCells(rs);
    }
    return cells;
}

void latest(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    booking::frmnewAcceptTest screen;
    screen.show();
    for (auto _ : state) {
        if (layer) {
            screen.LoadBooking(QString());
            benchmark::DoNotOptimize(screen.labNo().size());
        } else {
            benchmark::DoNotOptimize(bareSelects(*db->conn, lastLabNo(size)));
        }
    }
    if (layer && screen.labNo() != lastLabNo(size)) state.SkipWithError("load failed");
}

void backNext(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    booking::frmnewAcceptTest screen;
    screen.show();
    for (auto _ : state) {
        if (layer) {
            screen.previousEntry();
            screen.nextEntry();
            benchmark::DoNotOptimize(screen.labNo().size());
        } else {
            benchmark::DoNotOptimize(bareSelects(*db->conn, lastLabNo(size - 1)) +
                                     bareSelects(*db->conn, lastLabNo(size)));
        }
    }
    if (layer && screen.labNo() != lastLabNo(size)) state.SkipWithError("load failed");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::QuietPrompter prompter;
    benchsupport::registerFamily("latest", latest, benchSizes());
    benchsupport::registerFamily("backnext", backNext, benchSizes());
    return benchsupport::runWithGrowth(argc, argv);
}
