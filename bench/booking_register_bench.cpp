// The booking register's searches at a laboratory's realistic sizes (10,000,
// 300,000 and 1,000,000 bookings at 275 a day, five test rows each, from
// BulkBookings, on the local file; 100,000 and 300,000 on MariaDB when
// CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server):
//   register    "Within a month" (about 8,500 bookings): the statement run and its
//               rows read into the values and the state the grid shows;
//   department  the department-wise search of the same month, its lines read;
// each beside the plain select of the same bookings' LABM and patient columns and
// of their test rows.
// Prints the ratio of each pair and, per family, the growth from the smallest size
// to the largest. CORV_BENCH_SIZES (comma-separated) replaces the sizes.
#include <QCoreApplication>
#include <algorithm>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "app/booking/BookingRegister.h"
#include "app/booking/DepartmentSearch.h"
#include "app/core/Conversions.h"
#include "platform/base/NumberText.h"

namespace {

benchsupport::BulkBookings* database(bool server, int size) {
    return benchsupport::FilledOnce(server, size, [](benchsupport::BulkBookings&) {});
}

// The plain read of the month's bookings with their patients, and of their test
// rows' states, into texts.
size_t plainSelect(db::Connection& conn, const base::DateTime& from) {
    db::Recordset rs = conn.query(
        QStringLiteral("select labm.tdate, labm.labno, labm.patname, labm.amt, patient.age, "
                       "labm.consname, labm.testnames, patient.addr1, patient.mobile, "
                       "labm.approvedby from labm left outer join patient on labm.pcode = "
                       "patient.code where labm.tdate >= ?"),
        {from});
    size_t cells = 0;
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < 10; ++c) cells += size_t(core::ToStr(rs.cell(r, c)).size());
    db::Recordset tests = conn.query(
        QStringLiteral("select labtest.labno, labtest.isperf, labtest.isprnt from labm inner join "
                       "labtest on labtest.labno = labm.labno where labm.tdate >= ?"),
        {from});
    for (int r = 0; r < tests.recordCount(); ++r)
        for (int c = 0; c < 3; ++c) cells += size_t(core::ToStr(tests.cell(r, c)).size());
    return cells;
}

base::DateTime monthStart(const base::DateTime& now) {
    return booking::SearchPeriodStart(booking::SearchDates::Month, now);
}

void registerSearch(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    booking::RegisterCriteria c;
    c.dates = booking::SearchDates::Month;
    c.now = base::DateTime::now();
    size_t rows = 0;
    for (auto _ : state) {
        if (layer) {
            size_t cells = 0;
            const std::vector<booking::RegisterRow> found = booking::SearchBookingRegister(c);
            for (const booking::RegisterRow& r : found) {
                cells += size_t(core::ToDate(r.date).toText().size() +
                                base::numberText(r.amount).size() +
                                booking::RegisterRowState(r).size() + r.labno.size());
            }
            rows = found.size();
            benchmark::DoNotOptimize(cells);
        } else {
            benchmark::DoNotOptimize(plainSelect(*db->conn, monthStart(c.now)));
        }
    }
    if (layer) state.counters["rows"] = double(rows);
}

void departmentSearch(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    booking::DepartmentCriteria c;
    c.department = QStringLiteral("D");
    c.collectionCentre = c.payMode = QStringLiteral("All");
    c.dates = booking::SearchDates::Month;
    c.now = base::DateTime::now();
    size_t lines = 0;
    for (auto _ : state) {
        if (layer) {
            size_t cells = 0;
            const std::vector<booking::DepartmentLine> found = booking::SearchDepartmentBookings(c);
            for (const booking::DepartmentLine& l : found)
                cells += size_t(core::ToDate(l.date).toText().size() +
                                base::numberText(l.amount).size() + l.labno.size());
            lines = found.size();
            benchmark::DoNotOptimize(cells);
        } else {
            benchmark::DoNotOptimize(plainSelect(*db->conn, monthStart(c.now)));
        }
    }
    if (layer) state.counters["lines"] = double(lines);
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::steadyByDefault(argc, argv);
    QCoreApplication app(argc, argv);
    const std::vector<int> local{10000, 300000, 1000000}, server{100000, 300000};
    benchsupport::registerFamily("register", registerSearch, local, server);
    benchsupport::registerFamily("department", departmentSearch, local, server);
    benchsupport::setGoal("register", {2.0, 1.2});
    benchsupport::setGoal("department", {2.0, 1.2});
    return benchsupport::runWithGrowth(argc, argv);
}
