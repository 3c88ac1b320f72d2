// Result entry of a lab number of 60 tests (five heads, every other test a choice
// with option rows): opening it and moving through its pages, beside a plain
// select of the same rows; and saving one page, beside bare updates of the same
// rows in one transaction. On the local file.
#include <QApplication>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "app/core/AppState.h"
#include "app/core/RowSave.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "app/results/LabNumberLoad.h"
#include "app/results/ResultSave.h"
#include "app/results/performtest.h"

namespace {

// Times opening, paging and saving one lab number through the results code, and the same rows
// through plain statements. Each of the four functions builds its own Database before its timed
// loop, so filling the tables is not measured. That object also sets the shared connection and
// user in core::app(), so only one should be alive at a time. The layer functions are given just
// the lab number L1, while the direct ones use the fixture's connection; both rely on the codes
// and the lab number written by the constructor.
constexpr int kTests = 60;

// A fresh local file with one patient, one booking and its tests, and the application state
// pointed at it. The file lives in the temporary folder, so it lasts only as long as this object.
struct Database {
    QTemporaryDir dir;
    db::ConnectionPtr conn = std::make_shared<db::Connection>();

    Database() {
        conn->openLocalFile(dir.filePath(QStringLiteral("Corvantis.mdb")));
        core::app().databaseType = QStringLiteral("ACCESS");
        core::app().sharedConnection = conn;
        core::app().currentUserName = QStringLiteral("bench");
        core::app().currentUserRole = QStringLiteral("MANAGER");
        core::ForgetColumnSizes();
        const QStringList tables{"LabM",
                                 "LabTest",
                                 "PATIENT",
                                 "testlib",
                                 "testlibHEAD",
                                 "Dept",
                                 "systun",
                                 "TESTLINT",
                                 "Gridvals",
                                 "USERROLE",
                                 "USERPERM",
                                 "Lab_Approval_Selection_Details",
                                 "Lab_Approval_Request",
                                 "LabTestCult"};
        // The names are matched without regard to case. A listed name that has no declaration is
        // passed over silently here and shows up only when a later statement needs the table.
        for (const core::TableDeclaration& t : core::PermanentTables())
            if (tables.contains(t.name, Qt::CaseInsensitive)) core::EnsureTable(t.fields, t.name);
        conn->execute(
            QStringLiteral("insert into patient (code, name, age, sex) values "
                           "('P1', 'Bench', 40, 'M')"));
        conn->execute(
            QStringLiteral("insert into labm (labno, pcode, patname, isuploaded) "
                           "values ('L1', 'P1', 'Bench', 0)"));
        for (int h = 1; h <= 5; ++h)
            conn->execute(
                QStringLiteral("insert into testlibhead (code, name, dcode, sno) values (?, ?, "
                               "'D', ?)"),
                {QStringLiteral("H%1").arg(h), QStringLiteral("Head %1").arg(h), h});
        // One transaction covers the whole loop: 60 library rows, 60 booked tests and 4 options
        // for each of the 30 odd-numbered tests, 240 inserts with a single commit.
        conn->beginTransaction();
        for (int i = 1; i <= kTests; ++i) {
            // Two digits, padded with zero: test 3 is T03. saveDirect builds its codes with the
            // same pattern, and its updates would match no row if the two differed.
            const QString code = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
            // The integer division puts 12 tests under each head: tests 1 to 12 give H1, test 13
            // gives 12 / 12 + 1 = H2, and test 60 gives 59 / 12 + 1 = H5. More than 60 tests would
            // name a head H6 that the loop above does not insert.
            conn->execute(
                QStringLiteral("insert into testlib (code, name, lcode, dcode, sno, ismain, ispf, "
                               "lbound, ubound, units, Option1) values (?, ?, ?, 'D', ?, 'Y', "
                               "'N', '10', '20', 'mg/dl', ?)"),
                {code, QStringLiteral("Test %1").arg(i),
                 QStringLiteral("H%1").arg((i - 1) / 12 + 1), i,
                 i % 2 ? QStringLiteral("Nil") : QString()});
            if (i % 2)
                for (int o = 1; o <= 4; ++o)
                    conn->execute(
                        QStringLiteral("insert into testlint (code, optionid) values (?, ?)"),
                        {code, QStringLiteral("Option %1").arg(o)});
            conn->execute(QStringLiteral("insert into labtest (labno, pcode, tcode, booksno, "
                                         "isperf, isprnt, tval) values ('L1', 'P1', ?, ?, 'N', "
                                         "'N', '15')"),
                          {code, i});
        }
        conn->commit();
    }
    ~Database() {
        // The application's pointer shares ownership of the connection, so it has to be let go as
        // well; otherwise the connection would outlive this object and its folder. Members are
        // destroyed after this body, so both pointers are released before the folder is removed.
        core::app().sharedConnection.reset();
        conn.reset();
    }
};

void openLayer(benchmark::State& state) {
    Database db;
    for (auto _ : state) {
        // The window is made and destroyed inside the timed loop, so each pass pays for a complete
        // opening and closing. The lab number is set before Form_Load runs.
        results::performtest w;
        w.labno = QStringLiteral("L1");
        w.Form_Load();
        // Nothing in the loop itself changes lastfld, so it ends only because the page calls bring
        // lastfld up to the size of capscoll. The page being left is handled first, then the
        // number goes up, then the next page is loaded.
        while (w.lastfld < int(w.capscoll.size())) {
            w.SAVENUNLOAD();
            ++w.pageno;
            w.LoadNextPage();
        }
        benchmark::DoNotOptimize(w.lastfld);
    }
}

// The rows alone: the tests with their library columns and the option lists.
void openDirect(benchmark::State& state) {
    Database db;
    db::Connection& c = *db.conn;
    for (auto _ : state) {
        db::Recordset rs = c.query(QStringLiteral(
            "select labtest.tcode, labtest.tval, testlib.name, testlib.lbound, testlib.ubound, "
            "testlib.units, testlib.option1, testlibhead.name from (labtest left join testlib on "
            "labtest.tcode = testlib.code) left join testlibhead on testlib.lcode = "
            "testlibhead.code where labtest.labno = 'L1' order by testlibhead.sno, testlib.sno"));
        int n = 0;
        // Counts rows without fetching their values, so this side measures the statement and the
        // stepping alone. The left joins keep a test even if its library row or head is missing.
        // With the fixture's rows n ends at 60 tests + 120 options = 180.
        for (; !rs.eof(); rs.moveNext()) ++n;
        db::Recordset opts = c.query(QStringLiteral("select code, optionid from testlint"));
        for (; !opts.eof(); opts.moveNext()) ++n;
        benchmark::DoNotOptimize(n);
    }
}

void saveLayer(benchmark::State& state) {
    Database db;
    // Loaded once outside the timing; the passes then change and save the same field objects.
    results::LabNumberResults r = results::LoadLabNumberResults(QStringLiteral("L1"), QString());
    std::vector<int> page;
    // The page holds positions counted from 1, which is why the loop below subtracts 1 to index
    // the fields. At least 14 fields must have been loaded.
    for (int i = 1; i <= 14; ++i) page.push_back(i);
    int n = 0;
    for (auto _ : state) {
        // Each pass moves n on by 14, so a field never gets the value it had in the pass before:
        // the first field gets 1, 15, 29, then 43 % 30 = 13. The first pass writes 1 to 14, which
        // also differs from the stored 15. Every save therefore has changed values.
        for (int i : page) r.fields[size_t(i - 1)]->tval = QString::number(++n % 30);
        results::SaveLabResults(QStringLiteral("L1"), r.fields, page, r.info, r.shown);
    }
}

void saveDirect(benchmark::State& state) {
    Database db;
    db::Connection& c = *db.conn;
    // Prepared once before the loop, so the passes only bind and run it.
    db::Statement update = c.prepare(QStringLiteral(
        "update labtest set tval = ?, comments = '', isperf = 'Y' where labno = 'L1' and "
        "tcode = ?"));
    int n = 0;
    for (auto _ : state) {
        // One pass is 14 single-row updates, one update of the remarks on all 60 rows of the
        // booking and one of its labm row, made lasting by a single commit.
        c.beginTransaction();
        for (int i = 1; i <= 14; ++i)
            update.execute(
                {QString::number(++n % 30), QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'))});
        c.execute(QStringLiteral("update labtest set remarks = '' where labno = 'L1'"));
        c.execute(
            QStringLiteral("update labm set performby = '', isuploaded = 0 where labno = "
                           "'L1'"));
        c.commit();
    }
}

}  // namespace

// The two sides of a pair share the name before the slash and the same time unit.
BENCHMARK(openLayer)->Name("OpenAndPage/layer")->Unit(benchmark::kMillisecond);
BENCHMARK(openDirect)->Name("OpenAndPage/direct")->Unit(benchmark::kMillisecond);
BENCHMARK(saveLayer)->Name("SavePage/layer")->Unit(benchmark::kMillisecond);
BENCHMARK(saveDirect)->Name("SavePage/direct")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must be set before the application object is built, because Qt picks its platform plugin
    // then; with offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
