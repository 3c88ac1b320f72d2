// The medicine batch picker at a pharmacy's realistic sizes: 200,000 store lines
// (and 20,000, to show the cost stays flat as the lines grow) over 2,000 medicines
// of a few batches each in several stores, on the local file and on MariaDB when
// CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server:
//   batchlist  the picker's batch list of one medicine in one store, beside the bare
//              select of that medicine's lines in the store by the index;
//   mrpfill    the picker's fill of missing prices for that medicine's batches,
//              beside the same bare select.
// Prints the ratio of each pair and, per family, the growth from 20,000 to 200,000.
#include <QCoreApplication>
#include <map>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "app/core/Conversions.h"
#include "app/core/StoreBills.h"

namespace {

constexpr int kSmall = 20000, kLarge = 200000, kMedicines = 2000;

benchsupport::BulkBookings* database(bool server, int size) {
    static std::map<std::pair<bool, int>, std::unique_ptr<benchsupport::BulkBookings>> made;
    auto& slot = made[{server, size}];
    if (!slot) {
        slot = std::make_unique<benchsupport::BulkBookings>(server);
        if (slot->conn) {
            db::Connection& c = *slot->conn;
            c.execute(
                "create table medimast (code char(10), Name varchar(50), IsBatch float, mrp "
                "float, rate float, taxp float, saltcode char(10))");
            c.execute(
                "create table StoreBillTr (icode char(10), gcode char(10), codefld1 "
                "varchar(20), expdt date, mrp float, qty float, QtyPerPack float, tc char(2), "
                "RI char(1), cancel char(1), BILLNO char(10))");
            c.beginTransaction();
            for (int m = 0; m < kMedicines; ++m)
                c.execute(
                    "insert into medimast values (?, ?, 1, 10, 9, 5, 'S')",
                    {QString("M%1").arg(m, 5, 10, QChar('0')), QString("Medicine %1").arg(m)});
            // Lines spread over the medicines, four batches and three stores each.
            for (int i = 0; i < size; ++i) {
                const int m = i % kMedicines;
                c.execute("insert into StoreBillTr values (?, ?, ?, ?, ?, ?, 10, ?, ?, 'N', ?)",
                          {QString("M%1").arg(m, 5, 10, QChar('0')),
                           QString("G%1").arg((i / kMedicines) % 3),
                           QString("B%1").arg((i / (3 * kMedicines)) % 4),
                           base::DateTime::fromParts(2027, 1 + (i % 12), 1), (i % 7) ? 0.0 : 12.5,
                           double(1 + i % 5), QString(i % 4 ? "SA" : "PU"),
                           QString(i % 4 ? "I" : "R"), QString("BL%1").arg(i / 10)});
            }
            c.commit();
            core::EnsureListIndexes();
        }
    }
    if (!slot->conn) return nullptr;
    slot->use();
    return slot.get();
}

const QString kMedicine = QStringLiteral("M00777");
const QString kBareSelect = QStringLiteral(
    "select codefld1, expdt, mrp, qty, RI, cancel, QtyPerPack, tc from StoreBillTr where icode "
    "= ? and gcode = ?");

double bare(db::Connection& c) {
    double n = 0;
    for (db::Recordset rs = c.query(kBareSelect, {kMedicine, QString("G1")}); !rs.eof();
         rs.moveNext())
        n += core::ToDbl(rs.value(3));
    return n;
}

void batchList(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    for (auto _ : state) {
        double n = 0;
        if (layer) {
            for (db::Recordset rs = db->conn->query(core::StoreBatchListSql(true, false, false),
                                                    {kMedicine, QString("G1")});
                 !rs.eof(); rs.moveNext())
                n += core::ToDbl(rs.value(2));
        } else {
            n = bare(*db->conn);
        }
        benchmark::DoNotOptimize(n);
    }
}

void mrpFill(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    const QStringList batches{"B0", "B1", "B2", "B3"};
    for (auto _ : state) {
        double n = 0;
        if (layer) {
            for (db::Recordset rs =
                     db->conn->query(core::StoreBatchMrpFillSql(batches), {kMedicine});
                 !rs.eof(); rs.moveNext())
                n += core::ToDbl(rs.value(2));
        } else {
            n = bare(*db->conn);
        }
        benchmark::DoNotOptimize(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<int> sizes = benchsupport::sizes({kSmall, kLarge});
    benchsupport::registerFamily("batchlist", batchList, sizes);
    benchsupport::registerFamily("mrpfill", mrpFill, sizes);
    return benchsupport::runWithGrowth(argc, argv);
}
