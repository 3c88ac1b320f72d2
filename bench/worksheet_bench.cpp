// The worksheet at a laboratory's realistic sizes (30,000 and 300,000 bookings
// from BulkBookings, the last day's 1,000 lab numbers with 10 tests each), on the
// local file and on MariaDB when CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name
// a server:
//   show   "Show" of the day test-wise: the query, the records and the grid
//          filled, beside the same statement's rows and columns read to their end;
//   save   "Save Data" of 1,000 changed records (100 lab numbers of 10 tests),
//          beside bare updates of the same LABTEST rows in one transaction.
// Prints the ratio of each pair and, per family, the growth from the smallest size
// to the largest. CORV_BENCH_SIZES (comma-separated) replaces the sizes.
#include <QApplication>
#include <algorithm>
#include <map>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/core/Conversions.h"
#include "app/results/WorksheetRecords.h"
#include "app/results/frmgridperform.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/Grid.h"

namespace {

constexpr int kPerDay = 1000;

const std::vector<int>& benchSizes() {
    static const std::vector<int> sizes = benchsupport::sizes({30000, 300000});
    return sizes;
}

benchsupport::BulkBookings* database(bool server, int size) {
    static std::map<std::pair<bool, int>, std::unique_ptr<benchsupport::BulkBookings>> made;
    auto& slot = made[{server, size}];
    if (!slot) {
        slot = std::make_unique<benchsupport::BulkBookings>(server);
        if (slot->conn) {
            slot->fill(size, kPerDay);
            db::Connection& c = *slot->conn;
            const QStringList more{"USERPERM", "Lab_Approval_Selection_Details", "CultureTest",
                                   "AntiBiotics"};
            for (const core::TableDeclaration& t : core::PermanentTables())
                if (more.contains(t.name, Qt::CaseInsensitive)) core::EnsureTable(t.fields, t.name);
            // The day's bookings take five tests more, ten in all.
            const base::DateTime today = base::DateTime::today();
            for (int t = 6; t <= 10; ++t) {
                const QString code = QStringLiteral("T%1").arg(t);
                c.execute(QStringLiteral("insert into testlib (code, name, lcode, dcode, ismain, "
                                         "rate, ispf, isgrp, ispkg, lbound, ubound) values (?, ?, "
                                         "'H', 'D', 'Y', 100, 'N', 'N', 'N', '10', '20')"),
                          {code, QStringLiteral("Test %1").arg(t)});
                c.execute(QStringLiteral("insert into labtest (labno, pcode, bcode, tcode, tdate, "
                                         "isperf, isprnt, dcode, booksno) select labno, pcode, ?, "
                                         "?, tdate, 'N', 'N', 'D', ? from labm where tdate >= ?"),
                          {code, code, t, today});
            }
        }
    }
    if (!slot->conn) return nullptr;
    slot->use();
    return slot.get();
}

results::frmgridperform* shownDay() {
    auto* w = new results::frmgridperform;
    w->show();
    w->zvfdate->setValue(base::DateTime::today());
    w->zvtdate->setValue(base::DateTime::today());
    w->cmdShow_Click();
    return w;
}

// The same statement the worksheet runs, every column of every row read.
size_t plainSelect(db::Connection& conn) {
    results::WorksheetSelection sel;
    sel.from = sel.to = base::DateTime::today();
    QString sql;
    db::Params params;
    results::WorksheetQuery(sel, sql, params, conn);
    db::Recordset rs = conn.query(sql, params);
    return benchsupport::textCells(rs);
}

void show(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    benchsupport::QuietPrompter quiet;
    size_t records = 0;
    for (auto _ : state) {
        if (layer) {
            std::unique_ptr<results::frmgridperform> w(shownDay());
            records = w->COllTest.size();
            benchmark::DoNotOptimize(w->fg1->rows());
        } else {
            benchmark::DoNotOptimize(plainSelect(*db->conn));
        }
    }
    if (layer) state.counters["records"] = double(records);
}

void save(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    benchsupport::QuietPrompter quiet;
    std::unique_ptr<results::frmgridperform> w(shownDay());
    // The first 100 lab numbers of the grid, every test of theirs.
    results::FieldCollection changed;
    for (int row = 4; row < 104 && row < w->fg1->rows(); ++row)
        for (int col = 4; col < w->fg1->cols(); ++col)
            if (results::TESTCAPS* f = w->getTestCap(row, col))
                for (const results::TestcapsPtr& p : w->COllTest)
                    if (p.get() == f) changed.push_back(p);
    db::Statement update = db->conn->prepare(QStringLiteral(
        "update labtest set tval = ?, comments = ?, isperf = ? where labno = ? and tcode = ?"));
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (layer) {
            for (const results::TestcapsPtr& f : changed) {
                f->CURRVAL = QString::number(10 + n % 10);
                f->inWorksheetViewisUpdated = true;
            }
            results::SaveWorksheetFields(changed);
        } else {
            db->conn->beginTransaction();
            for (const results::TestcapsPtr& f : changed)
                update.execute({QString::number(10 + n % 10), f->comments, QStringLiteral("Y"),
                                f->labno, f->FLDNAME});
            db->conn->commit();
        }
    }
    state.counters["records"] = double(changed.size());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::registerFamily("show", show, benchSizes());
    benchsupport::registerFamily("save", save, benchSizes());
    return benchsupport::runWithGrowth(argc, argv);
}
