// The "Send SMS" listing of one day of 500 bookings (five tests each, every patient
// with a mobile number) as the queue smstab grows: 10,000, 300,000 and 1,000,000
// rows on the local file, 100,000 and 300,000 on MariaDB when CORV_MARIADB_SOCKET
// and CORV_MARIADB_DRIVER name a server:
//   listing  the bookings with their result and SMS texts and their latest queue
//            row (LoadSmsList), beside the bare selects of the same rows (the day's
//            bookings, their test rows and their queue rows).
// Prints the ratio of each pair and the growth from the smallest queue to the
// largest, which stays flat while the queue is read by lab number through its index.
// CORV_BENCH_SIZES (comma-separated) replaces the sizes.
#include <QCoreApplication>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "app/core/schema/ListIndexes.h"
#include "app/core/schema/PermanentTables.h"
#include "app/messaging/ResultsSms.h"

namespace {

constexpr int kDay = 500;
const QString kProvider = QStringLiteral("to={MOBILE}&msg={SMS}");

// The day's bookings and a queue of `queued` rows, one in fifty for the day's lab
// numbers, the rest for lab numbers of other days.
void fillQueue(benchsupport::BulkBookings& bulk, bool server, int queued) {
    db::Connection& c = *bulk.conn;
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (t.name.compare(QLatin1String("smstab"), Qt::CaseInsensitive) == 0)
            core::EnsureTable(t.fields, t.name);
    core::EnsureListIndexes();
    c.beginTransaction();
    c.execute(QStringLiteral("update patient set mobile = '9800000001'"));
    c.execute(QStringLiteral("update labtest set tval = '12.5'"));
    const base::DateTime now = core::ServerNow(&c);
    db::Statement s = c.prepare(QStringLiteral(
        "insert into smstab (code, labno, mobile, sms, sentdate, status) values (?, ?, ?, ?, ?, "
        "'Y')"));
    for (int i = 1; i <= queued; ++i) {
        const QString labno =
            i % 50 == 0 ? QStringLiteral("LB-%1").arg(i / 50 % kDay + 1, 7, 10, QChar('0'))
                        : QStringLiteral("LX-%1").arg(i, 7, 10, QChar('0'));
        s.execute({QStringLiteral("S%1").arg(i, 9, 10, QChar('0')), labno,
                   QStringLiteral("9800000001"), QStringLiteral("Dear PATIENT"), now});
    }
    c.commit();
    if (server) c.query(QStringLiteral("analyze table smstab, labtest, labm, patient"));
}

benchsupport::BulkBookings* database(bool server, int size) {
    return benchsupport::FilledOnce(
        server, size,
        [server, size](benchsupport::BulkBookings& made) { fillQueue(made, server, size); },
        [](benchsupport::BulkBookings& made, int) { made.fill(kDay, kDay); });
}

void listing(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    db::Connection& c = *db->conn;
    const base::DateTime today = base::DateTime::today();
    size_t rows = 0;
    for (auto _ : state) {
        if (layer) {
            const std::vector<messaging::SmsListRow> list =
                messaging::LoadSmsList(today, today, kProvider);
            rows = list.size();
            size_t cells = 0;
            for (const auto& r : list) cells += size_t(r.sms.size() + r.status.size());
            benchmark::DoNotOptimize(cells);
        } else {
            const db::Params day{today, today.addDays(1)};
            db::Recordset b = c.query(
                QStringLiteral("select labm.labno, patient.name, patient.mobile from labm left "
                               "outer join patient on labm.pcode = patient.code where labm.tdate "
                               ">= ? and labm.tdate < ?"),
                day);
            size_t cells = benchsupport::textCells(b);
            db::Recordset t = c.query(
                QStringLiteral("select labtest.labno, labtest.tdate, labtest.tcode, labtest.tval "
                               "from labtest inner join labm on labtest.labno = labm.labno where "
                               "labm.tdate >= ? and labm.tdate < ?"),
                day);
            cells += benchsupport::textCells(t);
            db::Recordset q = c.query(
                QStringLiteral("select smstab.labno, smstab.sentdate, smstab.status from smstab "
                               "inner join labm on smstab.labno = labm.labno where labm.tdate >= "
                               "? and labm.tdate < ?"),
                day);
            cells += benchsupport::textCells(q);
            benchmark::DoNotOptimize(cells);
        }
    }
    if (layer) state.counters["rows"] = double(rows);
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::steadyByDefault(argc, argv);
    QCoreApplication app(argc, argv);
    benchsupport::registerFamily("listing", listing, {10000, 300000, 1000000}, {100000, 300000});
    benchsupport::setGoal("listing", {0, 1.2});
    return benchsupport::runWithGrowth(argc, argv);
}
