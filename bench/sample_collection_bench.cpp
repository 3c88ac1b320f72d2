// The sample collection desk at a laboratory's realistic sizes (10,000, 300,000 and
// 1,000,000 bookings at 275 a day, from BulkBookings, with printed-label rows for
// every third booking, on the local file; 100,000 and 300,000 on MariaDB when
// CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server):
//   week        the "Within a week" list of every booking (about 2,000), its printed
//               count with each, read into the rows the list shows;
//   weekcounted the same list beside the plain select that counts the printed labels
//               too (what the list costs beyond its statement);
//   unprinted   the same week's bookings with no label printed yet (the list's
//               first state);
//   selection   a booking of 20 tests in 4 label groups chosen: its collection mark,
//               its test grid, its pre-samples and its label grid read;
// the lists beside the plain selects of the week's LABM columns and of the
// week's printed-label rows (the rows the list reads to count and to choose by),
// the selection
// beside the plain selects of the rows its four reads come from. Prints the ratio
// of each pair and, per family, the growth from the smallest size to the largest.
// CORV_BENCH_SIZES (comma-separated) replaces the sizes.
#include <QCoreApplication>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "app/labels/SampleCollection.h"

namespace {

const QString kChosen = QStringLiteral("LB-SEL0001");

// The desk's own tables, the printed labels of every third booking, and the chosen
// booking: 20 tests under 4 heads, 5 to each label group, every fifth with a
// pre-sample, two of them to come later, two groups printed.
void fillDesk(benchsupport::BulkBookings& bulk, bool server) {
    db::Connection& c = *bulk.conn;
    static const QStringList tables{"PrintLabel",     "lab_samp_collect", "LabTestGroups",
                                    "LabTestGroupTR", "lab_Sample_Coll",  "VODUR_Sample_type"};
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (tables.contains(t.name, Qt::CaseInsensitive)) core::EnsureTable(t.fields, t.name);
    core::EnsureListIndexes();
    c.beginTransaction();
    const QString third = server ? QStringLiteral("cast(substr(labno, 4) as unsigned) mod 3 = 0")
                                 : QStringLiteral("cast(substr(labno, 4) as integer) % 3 = 0");
    c.execute(QStringLiteral("insert into printlabel (labno, name, gcode, pdate, labdate, lgroup, "
                             "agesex, ltype, isprinted, type, paymenttype) select labno, patname, "
                             "'GPT0000001', tdate, tdate, 'Group 1', '40/M', 'B', '1', 'G', "
                             "'CASH' from labm where ") +
              third);
    for (int h = 1; h <= 4; ++h)
        c.execute(QStringLiteral("insert into testlibhead (code, name, dcode) values (?, ?, 'D')"),
                  {QStringLiteral("SH%1").arg(h), QStringLiteral("Head %1").arg(h)});
    for (int s = 1; s <= 4; ++s)
        c.execute(QStringLiteral("insert into VODUR_Sample_type (code, name) values (?, ?)"),
                  {QStringLiteral("PS%1").arg(s), QStringLiteral("Sample %1").arg(s)});
    for (int g = 1; g <= 4; ++g)
        c.execute(QStringLiteral("insert into LabTestGroups (code, name) values (?, ?)"),
                  {QStringLiteral("GPS000000%1").arg(g), QStringLiteral("Group %1").arg(g)});
    const base::DateTime now = core::ServerNow(&c);
    for (int t = 1; t <= 20; ++t) {
        const QString code = QStringLiteral("S%1").arg(t, 2, 10, QLatin1Char('0'));
        const int group = (t - 1) / 5 + 1;
        c.execute(QStringLiteral("insert into testlib (code, name, lcode, dcode, ismain, rate, "
                                 "ispf, isgrp, ispkg, sno, presample) values (?, ?, ?, 'D', 'Y', "
                                 "100, 'N', 'N', 'N', ?, ?)"),
                  {code, QStringLiteral("Test ") + code, QStringLiteral("SH%1").arg(group), t,
                   t % 5 == 0 ? QStringLiteral("PS%1").arg(group) : QString()});
        c.execute(QStringLiteral("insert into LabTestGroupTR (tcode, gcode, tname) values (?, ?, "
                                 "?)"),
                  {code, QStringLiteral("GPS000000%1").arg(group), QStringLiteral("Test ") + code});
        c.execute(QStringLiteral("insert into labtest (labno, pcode, bcode, tcode, rate, tdate, "
                                 "ischk, isprnt, isdlv, isperf, dcode, booksno, isuploaded, "
                                 "ismodified, hideinduplicate) values (?, 'P0000001', ?, ?, 100, "
                                 "?, 'N', 'N', 'N', 'N', 'D', ?, 0, 0, 0)"),
                  {kChosen, code, code, now, t});
    }
    c.execute(QStringLiteral("insert into labm (labno, pcode, tdate, ramt, amt, paid, patname, "
                             "cashval, pd, isuploaded, ismodified) values (?, 'P0000001', ?, "
                             "2000, 2000, 0, 'Chosen Patient', 'CASH', 'P', 0, 0)"),
              {kChosen, now});
    for (const char* later : {"S03", "S14"})
        c.execute(QStringLiteral("insert into lab_samp_collect (labno, tcode, status, narration, "
                                 "usercode, tdate) values (?, ?, 1, 'Comes tomorrow', 'bench', "
                                 "?)"),
                  {kChosen, QLatin1String(later), now});
    for (const char* g : {"GPS0000001", "GPS0000003"})
        c.execute(QStringLiteral("insert into printlabel (labno, name, gcode, pdate, labdate, "
                                 "isprinted, type) values (?, 'Chosen Patient', ?, ?, ?, '1', "
                                 "'G')"),
                  {kChosen, QLatin1String(g), now, now});
    c.commit();
    if (server) c.query(QStringLiteral("analyze table printlabel, labtest, LabTestGroupTR"));
}

benchsupport::BulkBookings* database(bool server, int size) {
    return benchsupport::FilledOnce(
        server, size, [server](benchsupport::BulkBookings& made) { fillDesk(made, server); });
}

// The plain read of the week's bookings, into texts, and of their printed-label
// rows, which the list reads too (it counts them, or picks the bookings without
// one); `counted` counts them in the bookings' statement instead, as the list does.
size_t plainWeek(db::Connection& conn, bool counted) {
    const base::DateTime from = core::ServerNow(&conn).datePart().addDays(-7);
    db::Recordset rs = conn.query(
        QStringLiteral("select labno, pcode, patname, patno, mrdtype, patage, patsex, cashval, "
                       "tdate") +
            (counted ? QStringLiteral(", (select count(*) from printlabel where printlabel.labno "
                                      "= labm.labno) as cntprint")
                     : QString()) +
            QStringLiteral(" from labm where tdate >= ? order by tdate desc, labno desc"),
        {from});
    size_t cells = benchsupport::textCells(rs);
    if (counted) return cells;
    db::Recordset printed =
        conn.query(QStringLiteral("select printlabel.labno from labm inner join printlabel on "
                                  "printlabel.labno = labm.labno where labm.tdate >= ?"),
                   {from});
    return cells + benchsupport::textCells(printed);
}

size_t listCells(const std::vector<labels::BookingListRow>& rows) {
    size_t cells = 0;
    for (const labels::BookingListRow& r : rows)
        cells += size_t(r.labno.size() + r.patname.size() + r.dateText.size() +
                        r.typeText().size() + r.printedLabels);
    return cells;
}

void weekList(benchmark::State& state, bool server, int size, bool layer,
              labels::LabelStatus status, bool counted = false) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    labels::BookingListFilter f;
    f.dates = labels::ListDates::Week;
    f.status = status;
    f.department = QStringLiteral("All");
    size_t rows = 0;
    for (auto _ : state) {
        if (layer) {
            const std::vector<labels::BookingListRow> found = labels::LoadBookingList(f);
            rows = found.size();
            benchmark::DoNotOptimize(listCells(found));
        } else {
            benchmark::DoNotOptimize(plainWeek(*db->conn, counted));
        }
    }
    if (layer) state.counters["rows"] = double(rows);
}

void everyBooking(benchmark::State& s, bool server, int size, bool layer) {
    weekList(s, server, size, layer, labels::LabelStatus::All);
}
void everyBookingCounted(benchmark::State& s, bool server, int size, bool layer) {
    weekList(s, server, size, layer, labels::LabelStatus::All, true);
}
void unprinted(benchmark::State& s, bool server, int size, bool layer) {
    weekList(s, server, size, layer, labels::LabelStatus::NotPrinted);
}

void selection(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError(benchsupport::noDatabaseText());
    db::Connection& c = *db->conn;
    size_t labelRows = 0;
    for (auto _ : state) {
        size_t cells = 0;
        if (layer) {
            const labels::CollectionState mark = labels::ReadCollectionState(kChosen);
            cells += size_t(mark.collectBy.size());
            QStringList codes;
            for (const labels::BookingTestRow& t : labels::LoadBookingTests(kChosen)) {
                codes << t.tcode;
                cells += size_t(t.headName.size() + t.name.size() + t.narration.size());
            }
            for (const labels::PreSampleRow& p : labels::LoadPreSamples(kChosen))
                cells += size_t(p.name.size());
            const std::vector<labels::LabelChoiceRow> choices =
                labels::LoadLabelChoices(kChosen, codes);
            for (const labels::LabelChoiceRow& r : choices) cells += size_t(r.name.size());
            labelRows = choices.size();
        } else {
            db::Recordset mark =
                c.query(QStringLiteral("select collectdate, collectby from labm where labno = ?"),
                        {kChosen});
            cells += benchsupport::textCells(mark);
            db::Recordset tests =
                c.query(QStringLiteral("select tcode from labtest where labno = ?"), {kChosen});
            db::Params codes;
            QStringList marks;
            for (; !tests.eof(); tests.moveNext()) {
                codes.emplace_back(core::ToStr(tests.value(0)).trimmed());
                marks << QStringLiteral("?");
            }
            db::Recordset lib = c.query(
                QStringLiteral("select code, name, lcode, presample, sno from testlib where code "
                               "in (") +
                    marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                codes);
            cells += benchsupport::textCells(lib);
            db::Recordset later = c.query(
                QStringLiteral("select tcode, status, narration from lab_samp_collect where "
                               "labno = ?"),
                {kChosen});
            cells += benchsupport::textCells(later);
            db::Recordset groups =
                c.query(QStringLiteral("select gcode, tcode from LabTestGroupTR where tcode in (") +
                            marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                        codes);
            cells += benchsupport::textCells(groups);
            db::Recordset printed = c.query(
                QStringLiteral("select gcode, type from printlabel where labno = ?"), {kChosen});
            cells += benchsupport::textCells(printed);
        }
        benchmark::DoNotOptimize(cells);
    }
    if (layer) state.counters["labels"] = double(labelRows);
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::steadyByDefault(argc, argv);
    QCoreApplication app(argc, argv);
    const std::vector<int> local{10000, 300000, 1000000}, server{100000, 300000};
    benchsupport::registerFamily("week", everyBooking, local, server);
    benchsupport::registerFamily("weekcounted", everyBookingCounted, local, server);
    benchsupport::registerFamily("unprinted", unprinted, local, server);
    benchsupport::registerFamily("selection", selection, local, server);
    benchsupport::setGoal("week", {2.0, 1.2});
    benchsupport::setGoal("weekcounted", {2.0, 1.2});
    benchsupport::setGoal("unprinted", {2.0, 1.2});
    benchsupport::setGoal("selection", {2.0, 1.2});
    return benchsupport::runWithGrowth(argc, argv);
}
