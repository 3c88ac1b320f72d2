// The repair commands at a laboratory's size: 100,000 bookings from BulkBookings,
// their test rows spread over 2,000 tests, a tenth of the bookings without patient
// or consultant name and a tenth of the tests without department, on the local file
// and on MariaDB when CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server:
//   repair  "FILL PATNAME", "FILL CONSNAME", "Fill Correct Dept" and "Fill Date in
//           Billtr" as their entries run them, to their closing message, beside one
//           plain set-based UPDATE for each that gives the same rows.
// Prints the ratio of each pair. CORV_BENCH_SIZES (comma-separated) replaces the size.
#include <QApplication>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/core/TableDeclarations.h"
#include "app/dbtools/RepairCommands.h"

namespace {

constexpr int kTests = 2000;

const std::vector<int>& benchSizes() {
    static const std::vector<int> sizes = benchsupport::sizes({100000});
    return sizes;
}

bool onServer(db::Connection& c) {
    return !c.isLocalFile();
}

benchsupport::BulkBookings* database(bool server, int size) {
    return benchsupport::FilledOnce(server, size, [server](benchsupport::BulkBookings& made) {
        db::Connection& c = *made.conn;
        for (const core::TableDeclaration& t : core::PermanentTables())
            if (t.name.compare(QStringLiteral("CONSMAST"), Qt::CaseInsensitive) == 0)
                core::EnsureTable(t.fields, t.name);
        c.beginTransaction();
        db::Statement test = c.prepare(QStringLiteral(
            "insert into testlib (code, name, lcode, dcode, ismain, rate, ispf, isgrp, ispkg) "
            "values (?, ?, 'H', 'D', 'Y', 100, 'N', 'N', 'N')"));
        for (int i = 1; i <= kTests; ++i)
            test.execute({QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0')),
                          QStringLiteral("Test %1").arg(i)});
        db::Statement cons =
            c.prepare(QStringLiteral("insert into consmast (code, name) values (?, ?)"));
        for (int i = 1; i <= 50; ++i)
            cons.execute({QStringLiteral("C%1").arg(i), QStringLiteral("Dr. %1").arg(i)});
        // Each booked row on one of the 2,000 tests, each booking referred by one of
        // the 50 consultants.
        const QString number = server ? QStringLiteral("cast(substr(labno, 4) as unsigned)")
                                      : QStringLiteral("cast(substr(labno, 4) as integer)");
        const QString testCode =
            server ? QStringLiteral("concat('X', lpad((%1 * 7 + booksno) % %2 + 1, 4, '0'))")
                         .arg(number)
                         .arg(kTests)
                   : QStringLiteral("'X' || substr('0000' || ((%1 * 7 + booksno) % %2 + 1), -4)")
                         .arg(number)
                         .arg(kTests);
        c.execute(QStringLiteral("update labtest set tcode = ") + testCode);
        c.execute(QStringLiteral("update labm set refcon = ") +
                  (server ? QStringLiteral("concat('C', %1 % 50 + 1)").arg(number)
                          : QStringLiteral("'C' || (%1 % 50 + 1)").arg(number)) +
                  QStringLiteral(", consname = 'Dr.'"));
        c.commit();
    });
}

// A tenth of the names and departments blank again, as the commands find them.
void blankSome(db::Connection& c) {
    const QString tenth = onServer(c) ? QStringLiteral("right(labno, 1) = '0'")
                                      : QStringLiteral("substr(labno, -1) = '0'");
    c.execute(QStringLiteral("update labm set patname = '', consname = '' where ") + tenth);
    c.execute(QStringLiteral("update testlib set dcode = '' where code like 'X%0'"));
    c.execute(QStringLiteral("update labtest set dcode = 'OLD', tdate = null where ") + tenth);
}

void repair(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    benchsupport::QuietPrompter quiet;
    db::Connection& c = *db->conn;
    for (auto _ : state) {
        state.PauseTiming();
        blankSome(c);
        state.ResumeTiming();
        if (layer) {
            dbtools::FillPatName();
            dbtools::FillConsName();
            dbtools::FillCorrectDept();
            dbtools::FillDateInBilltr();
        } else {
            c.beginTransaction();
            c.execute(QStringLiteral(
                "update labm set patname = coalesce((select name from patient where patient.code "
                "= labm.pcode), ''), isuploaded = 0 where coalesce(trim(patname), '') = ''"));
            c.execute(QStringLiteral(
                "update labm set consname = coalesce((select name from consmast where "
                "consmast.code = labm.refcon), ''), isuploaded = 0 where coalesce(trim(consname), "
                "'') = ''"));
            c.execute(QStringLiteral(
                "update testlib set dcode = coalesce((select dcode from testlibhead where "
                "testlibhead.code = testlib.lcode), ''), isuploaded = 0 where "
                "coalesce(trim(dcode), '') = ''"));
            c.execute(QStringLiteral(
                "update labtest set dcode = coalesce((select dcode from testlib where testlib.code "
                "= labtest.tcode), '') where tcode is not null"));
            c.execute(QStringLiteral(
                "update labtest set tdate = (select tdate from labm where labm.labno = "
                "labtest.labno) where exists (select 1 from labm where labm.labno = "
                "labtest.labno)"));
            c.commit();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::registerFamily("repair", repair, benchSizes());
    return benchsupport::runWithGrowth(argc, argv);
}
