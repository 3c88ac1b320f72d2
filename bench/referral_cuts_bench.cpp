// The consultant cut screens at a laboratory's realistic sizes (10,000 and 300,000
// bookings at 275 a day, as the booking save writes them, from SavedBookings: 200
// referring consultants, 300 tests in 12 departments, every fifth booking at a
// concession of 10 %), with sample collectors on a tenth of the bookings, on the
// local file and on MariaDB when CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name
// a server. The cut rows: a department cut and a referred-by and a performed-by
// percent for every consultant and department, test cuts for 50 consultants on 60
// tests each.
//   referredby   "Consultant Wise Cuts Report" for 20 consultants over the last 30
//                days (about 825 bookings at both sizes), from the output button
//                to the job walked once by a sink, beside the bare selects of
//                those bookings and of their test rows joined to the library;
//   performedby  the same through "Performed by Cut";
//   deptcutsave  Save of "Consultant Wise Cuts" for 200 consultants of one
//                department, beside 200 bare updates in one transaction;
//   testcutsave  Save of "Test wise Referred by Cuts" of 300 listed tests, beside
//                300 bare updates in one transaction.
// Prints the ratio of each pair and, per statement, the growth from 10,000 to
// 300,000.
#include <QApplication>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "ReportBench.h"
#include "app/core/Formatting.h"
#include "app/core/InTransaction.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/reports/FRMCONSULTANCUTS.h"
#include "app/reports/ReferralCutRecords.h"
#include "app/reports/frmconscutperform.h"
#include "controls/datepicker/zvDate.h"

namespace {

constexpr int kSmall = 10000, kLarge = 300000;
constexpr int kPreview = 2;  // any output: the sink takes the job before a renderer
using benchsupport::consultantCode;
using benchsupport::departmentCode;
using benchsupport::kConsultants;
using benchsupport::kDepartments;
constexpr int kTests = benchsupport::kLibraryTests;

QString consultant(int i) {
    return consultantCode(i);
}
QString department(int i) {
    return departmentCode(i);
}

// The cut rows, and the sample collectors of the bookings.
void addCuts(benchsupport::BulkBookings& b) {
    db::Connection& c = *b.conn;
    const bool server = c.dialect() == db::Dialect::MySql;
    core::InTransaction(c, [&] {
        db::Statement cut =
            c.prepare("insert into conscut (cons, dcode, cutp, cuta) values (?, ?, ?, ?)");
        db::Statement refer = c.prepare("insert into refbycut (ccode, dept, cut) values (?, ?, ?)");
        db::Statement perform =
            c.prepare("insert into perfbycut (ccode, dept, cut) values (?, ?, ?)");
        for (int i = 0; i < kConsultants; ++i)
            for (int d = 1; d <= kDepartments; ++d) {
                cut.execute({consultant(i), department(d), 10 + d % 3 * 5, d % 4 == 0 ? 20 : 0});
                refer.execute({consultant(i), department(d), 15});
                perform.execute({consultant(i), department(d), 10});
            }
        db::Statement testCut =
            c.prepare("insert into testcut (ccode, tcode, cutp, cutamt) values (?, ?, ?, ?)");
        for (int i = 0; i < 50; ++i)
            for (int t = 1; t <= 60; ++t)
                testCut.execute(
                    {consultant(i), QStringLiteral("T%1").arg(t), t % 2 ? 5 : 0, t % 2 ? 0 : 30});
        const QString number =
            server ? "cast(substr(labno, 4) as unsigned)" : "cast(substr(labno, 4) as integer)";
        c.execute("update labm set samcon = 'SC1' where " + number +
                  (server ? " mod 10" : " % 10") + " = 1");
    });
    if (server) c.query("analyze table conscut, testcut, refbycut, perfbycut, labm");
}

benchsupport::BulkBookings* database(bool server, int size) {
    return benchsupport::reportDatabase(server, size, addCuts);
}

QStringList chosen() {
    QStringList out;
    for (int i = 0; i < 20; ++i) out << consultant(i * 7);
    return out;
}

template <typename Screen>
void statement(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    benchsupport::QuietPrompter prompter;
    benchsupport::walkJobs();
    const base::DateTime from = base::DateTime::today().addDays(-29), to = base::DateTime::today();
    Screen screen;
    screen.zvDate1->setValue(from);
    screen.zvDate2->setValue(to);
    screen.chooseConsultants(chosen());
    const db::Params range{core::DayStart(from), core::DayStart(to).addDays(1)};
    const QString cons = core::SqlInList(chosen());
    const QString bookings =
        "select labno, tdate, patname, consname, testcodes, ramt, conca, amt, concp, refcon, "
        "samcon from labm where tdate >= ? and tdate < ? and refcon in " +
        cons;
    const QString tests =
        "select t.labno, t.bcode, t.rate, l.dcode, l.ispf from labtest t inner join labm m on "
        "m.labno = t.labno left outer join testlib l on l.code = t.bcode where m.tdate >= ? and "
        "m.tdate < ? and m.refcon in " +
        cons;
    try {
        for (auto _ : state) {
            if (layer) {
                screen.printReport(kPreview);
            } else {
                benchsupport::readAll(db->conn->query(bookings, range));
                benchsupport::readAll(db->conn->query(tests, range));
            }
        }
    } catch (const base::Error& e) {
        state.SkipWithError(qPrintable(e.description()));
    }
    if (prompter.asked > 0) state.SkipWithError("the statement asked something");
    reports::reportServices() = reports::ReportServices{};
}

void referredBy(benchmark::State& state, bool server, int size, bool layer) {
    statement<reports::FRMCONSULTANCUTS>(state, server, size, layer);
}
void performedBy(benchmark::State& state, bool server, int size, bool layer) {
    statement<reports::frmconscutperform>(state, server, size, layer);
}

// The saves do not depend on the bookings: measured on the small database.
void deptCutSave(benchmark::State& state, bool server, bool layer) {
    auto* db = database(server, kSmall);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    std::vector<reports::ConsultantCut> cuts = reports::ReadConsultantCuts(department(3));
    db::Connection& c = *db->conn;
    double n = 0;
    for (auto _ : state) {
        n += 1;
        if (layer) {
            // Every consultant's cut changed since it was listed: the save's whole
            // work (the read under the save lock, the check, every row's update).
            std::vector<reports::ConsultantCut> changed = cuts;
            for (reports::ConsultantCut& k : changed) k.cutp = n;
            reports::SaveConsultantCuts(department(3), cuts, changed);
            cuts = std::move(changed);
        } else {
            core::InTransaction(c, [&] {
                db::Statement update =
                    c.prepare("update conscut set cutp = ?, cuta = ? where cons = ? and dcode = ?");
                for (const reports::ConsultantCut& k : cuts)
                    update.execute({n, k.cuta, k.cons, department(3)});
            });
        }
    }
}

void testCutSave(benchmark::State& state, bool server, bool layer) {
    auto* db = database(server, kSmall);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    // Every test of the library for a consultant with test cuts: 300 rows, all
    // stored once the first save has run.
    db::Connection& c = *db->conn;
    // Each test's cut as stored, as the editor lists them.
    std::vector<reports::TestCutLine> lines;
    for (int t = 1; t <= kTests; ++t) {
        reports::TestCutLine l;
        l.code = QStringLiteral("T%1").arg(t);
        db::Recordset rs = c.query("select cutp, cutamt from testcut where ccode = ? and tcode = ?",
                                   {consultant(7), l.code});
        if (!rs.eof()) {
            l.cutp = core::ToDbl(rs.value(0));
            l.cutamt = core::ToDbl(rs.value(1));
        }
        lines.push_back(l);
    }
    {
        std::vector<reports::TestCutLine> first = lines;
        for (reports::TestCutLine& l : first) l.cutamt += 1;
        reports::SaveTestCuts(consultant(7), lines, first);
        lines = std::move(first);
    }
    double n = 0;
    for (auto _ : state) {
        n += 1;
        if (layer) {
            std::vector<reports::TestCutLine> changed = lines;
            for (reports::TestCutLine& l : changed) l.cutp = n;
            reports::SaveTestCuts(consultant(7), lines, changed);
            lines = std::move(changed);
        } else {
            core::InTransaction(c, [&] {
                db::Statement update = c.prepare(
                    "update testcut set cutp = ?, cutamt = ? where ccode = ? and tcode = ?");
                for (const reports::TestCutLine& l : lines)
                    update.execute({n, l.cutamt, consultant(7), l.code});
            });
        }
    }
}

void registerSave(const char* name, void (*f)(benchmark::State&, bool, bool)) {
    for (bool server : {false, true})
        for (bool layer : {true, false}) {
            const std::string label = std::string(name) + (server ? "_mariadb" : "_local") +
                                      (layer ? "/layer" : "/direct");
            benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& s) {
                f(s, server, layer);
            })->Unit(benchmark::kMillisecond);
        }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::steadyByDefault(argc, argv);
    const std::vector<int> sizes = benchsupport::sizes({kSmall, kLarge});
    benchsupport::registerFamily("referredby", referredBy, sizes);
    benchsupport::registerFamily("performedby", performedBy, sizes);
    registerSave("deptcutsave", deptCutSave);
    registerSave("testcutsave", testCutSave);
    return benchsupport::runWithGrowth(argc, argv);
}
