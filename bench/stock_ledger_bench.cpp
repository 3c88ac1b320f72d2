// The item ledger over 300,000 stock lines of 300 items in the shape the program
// writes them (receipt and used-bill lines under their labbill headers, the
// consumption rows of bookings), 100,000 of them lines of one item inside the
// ledger's range, on the local file and on MariaDB when CORV_MARIADB_SOCKET and
// CORV_MARIADB_DRIVER name a server:
//   ledger  the ledger window's build from its opening to the filled grid (opening
//           balance, movements, purchase bill numbers, running balances, the
//           grid's rows), beside the bare select of the same lines read to the end.
#include <QApplication>
#include <map>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/core/Conversions.h"
#include "app/stock/iledger.h"

namespace {

constexpr int kLines = 300000, kOfTheItem = 100000, kItems = 300;
const QString kItem = QStringLiteral("I0000");
const base::DateTime kFrom = base::DateTime::fromParts(2024, 1, 1);
const base::DateTime kTo = base::DateTime::fromParts(2024, 12, 31);

int lines() {
    return benchsupport::quick() ? kLines / 100 : kLines;
}

// Line n: the first third belong to the item inside the range, the rest to the
// other items before and inside it; every third is a booking's consumption row,
// the others receipt and used-bill lines of five lines to a bill.
void fillLocal(db::Connection& c, int count) {
    c.beginTransaction();
    db::Statement line = c.prepare(
        "insert into labbilltr (billno, tc, acode, icode, rate, qty, discp, amt, ri, labno, "
        "labtestcode, bdate) values (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)");
    db::Statement head =
        c.prepare("insert into labbill (billno, tc, acode, bdate) values (?, ?, 'V1', ?)");
    const int ofItem = count / 3;
    for (int n = 1; n <= count; ++n) {
        const bool item = n <= ofItem;
        const QString icode =
            item ? kItem : QStringLiteral("I%1").arg(1 + n % (kItems - 1), 4, 10, QChar('0'));
        const base::DateTime when = item ? kFrom.addDays((n % 360) + (n % 97) / 100.0)
                                         : base::DateTime::fromParts(2023, 1, 1).addDays(n % 700);
        const int kind = n % 3;
        if (kind == 0) {
            const QString lab = QStringLiteral("LB%1").arg(n, 8, 10, QChar('0'));
            line.execute({lab, "PT", "", icode, 0.0, 1.0, 0.0, "I", lab, "CBC", when});
            continue;
        }
        const QString bill = QStringLiteral("b%1").arg(n / 5, 6, 10, QChar('0'));
        const char* tc = kind == 1 ? "PU" : "IS";
        if (n % 5 == 1) head.execute({bill + tc, tc, when.datePart()});
        line.execute({bill + tc, tc, kind == 1 ? "V1" : " ", icode, 4.0, 2.0, 8.0,
                      kind == 1 ? "R" : "I", " ", "", when.datePart()});
    }
    c.commit();
}

void fillServer(db::Connection& c, int count) {
    const int ofItem = count / 3;
    c.execute(QStringLiteral(
                  "insert into labbilltr (billno, tc, acode, icode, rate, qty, discp, amt, ri, "
                  "labno, labtestcode, bdate) select if(seq mod 3 = 0, concat('LB', lpad(seq, "
                  "8, '0')), concat('b', lpad(floor(seq / 5), 6, '0'), if(seq mod 3 = 1, 'PU', "
                  "'IS'))), elt(1 + seq mod 3, 'PT', 'PU', 'IS'), if(seq mod 3 = 1, 'V1', ' '), "
                  "if(seq <= %1, 'I0000', concat('I', lpad(1 + seq mod %2, 4, '0'))), if(seq "
                  "mod 3 = 0, 0, 4), if(seq mod 3 = 0, 1, 2), 0, if(seq mod 3 = 0, 0, 8), "
                  "if(seq mod 3 = 1, 'R', 'I'), if(seq mod 3 = 0, concat('LB', lpad(seq, 8, "
                  "'0')), ' '), if(seq mod 3 = 0, 'CBC', ''), if(seq <= %1, '2024-01-01' + "
                  "interval (seq mod 360) day + interval (seq mod 97) minute, '2023-01-01' + "
                  "interval (seq mod 700) day) from seq_1_to_%3")
                  .arg(ofItem)
                  .arg(kItems - 1)
                  .arg(count));
    c.execute(QStringLiteral(
        "insert into labbill (billno, tc, acode, bdate) select billno, min(tc), 'V1', "
        "min(date(bdate)) from labbilltr where tc in ('PU', 'IS') group by billno"));
    c.query(QStringLiteral("analyze table labbilltr, labbill"));
}

benchsupport::BulkBookings* database(bool server) {
    static std::map<bool, std::unique_ptr<benchsupport::BulkBookings>> made;
    auto& slot = made[server];
    if (!slot) {
        slot = std::make_unique<benchsupport::BulkBookings>(server);
        if (slot->conn) {
            for (const core::TableDeclaration& t : core::PermanentTables())
                if (t.name.compare(QLatin1String("LabBill"), Qt::CaseInsensitive) == 0 ||
                    t.name.compare(QLatin1String("tagmemo"), Qt::CaseInsensitive) == 0)
                    core::EnsureTable(t.fields, t.name);
            if (server)
                fillServer(*slot->conn, lines());
            else
                fillLocal(*slot->conn, lines());
        }
    }
    if (!slot->conn) return nullptr;
    slot->use();
    return slot.get();
}

void ledger(benchmark::State& state, bool server, bool layer) {
    auto* db = database(server);
    if (!db) return state.SkipWithError("no MariaDB server");
    benchsupport::QuietPrompter quiet;
    for (auto _ : state) {
        double n = 0;
        if (layer) {
            base::DateTime from = kFrom;
            auto screen =
                std::make_unique<stock::iledger>(kItem, QString(), from, kTo, QStringList());
            n = double(screen->rows()) + screen->data().closing();
        } else {
            db::Recordset rs = db->conn->query(
                QStringLiteral("select bdate, qty, ri, billno, tc, rate, icode from labbilltr "
                               "where icode = ? and bdate >= ? and bdate < ?"),
                {kItem, kFrom, kTo.addDays(1)});
            for (; !rs.eof(); rs.moveNext())
                for (int f = 0; f < rs.fieldCount(); ++f) benchmark::DoNotOptimize(rs.value(f));
            n = rs.recordCount();
        }
        benchmark::DoNotOptimize(n);
        if (quiet.asked) return state.SkipWithError("the ledger asked something");
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (bool server : {false, true}) {
        const std::string where = server ? "mariadb" : "local";
        for (bool layer : {true, false})
            benchmark::RegisterBenchmark(
                ("ledger_" + where + (layer ? "/layer" : "/direct")).c_str(),
                [server, layer](benchmark::State& s) { ledger(s, server, layer); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(benchsupport::quick() ? 1 : 5);
    }
    return benchsupport::runWithRatios(argc, argv);
}
