// The text-mode lab report and the patient history at a laboratory's realistic
// sizes (10,000 and 100,000 bookings from BulkBookings), on the local file and on
// MariaDB when CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server:
//   textreport  "Print Reports" in text mode over the last 300 lab numbers of 20
//               performed tests each (one paragraph, one table, comments on some),
//               through printclass into its work file, beside the bare selects of
//               the same rows (the bookings, their test rows with their library
//               and head rows);
//   history     Refresh of the history of a patient with 60 lab numbers of 40
//               tests, beside the bare selects of the same rows.
// Prints the ratio of each pair and, per family, the growth from the small size
// to the large one.
#include <QApplication>
#include <QFile>
#include <map>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/Settings.h"
#include "app/labreport/TextLabReport.h"
#include "app/labreport/history/frmpatienthistory.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>

namespace {

// Fills a database with a 40-test library, performed tests on the last bookings and one patient's
// visits, then times the printed report and the history screen against plain selects. The
// functions textReport and history both start with database(), which supplies the filled data and
// reloads the settings, and then run the application's path or the direct one as layer says. They
// rely on the lab numbers, patient code and counts that fillReports wrote, so a change on one side
// must be matched on the other. Printed bookings and visits stay the same at both sizes, so growth
// in time comes from larger tables and not from longer output.
constexpr int kSmall = 10000, kLarge = 100000;
constexpr int kPrinted = 300, kReportTests = 20;
// kHistoryTests is also the size of the test library, so it must not fall below kReportTests, or
// printed tests would have no library row.
constexpr int kVisits = 60, kHistoryTests = 40;

// Padding to seven digits makes text order equal number order, which the labno range in textReport
// depends on: 9701 becomes LB-0009701 and sorts before LB-0010000.
QString LabNo(int n) {
    return QStringLiteral("LB-%1").arg(n, 7, 10, QLatin1Char('0'));
}
// The LH- prefix sorts after LB-, so the visits never fall inside the printed range of lab
// numbers.
QString VisitNo(int n) {
    return QStringLiteral("LH-%1").arg(n, 7, 10, QLatin1Char('0'));
}

// Deleting first leaves a single row for the code, whether or not it was there before.
void setSetting(db::Connection& c, const QString& code, const QString& value) {
    c.execute(QStringLiteral("delete from systun where code = ?"), {code});
    c.execute(QStringLiteral("insert into systun (code, value) values (?, ?)"), {code, value});
}

// The test library of 40 tests in two heads (test 19 a paragraph, 20 a table), the
// last 300 bookings with 20 performed tests each, and the history patient's 60
// visits of 40 tests within the last 60 days.
void fillReports(benchsupport::BulkBookings& b) {
    db::Connection& c = *b.conn;
    // Runs ahead of the setSetting calls, so the values they write are the ones that stand.
    core::DefineReportSettings();
    c.beginTransaction();
    setSetting(c, QStringLiteral("lbprinttyp"), QStringLiteral("D"));
    setSetting(c, QStringLiteral("sypg12inch"), QStringLiteral("N"));
    c.execute(QStringLiteral("insert into dosformat (doshead) values ('CITY LABORATORY')"));
    c.execute(
        QStringLiteral("insert into dept (code, name, signatory, eor) values ('LAB', "
                       "'Lab', 'Dr. Rao', 'End of report')"));
    for (int h = 1; h <= 2; ++h)
        c.execute(QStringLiteral("insert into testlibhead (code, name, sno, dcode, printreq, "
                                 "unitreq, rangereq, headreq) values (?, ?, ?, 'LAB', 'Y', 'Y', "
                                 "'Y', 'Y')"),
                  {QStringLiteral("H%1").arg(h), QStringLiteral("HEAD %1").arg(h), h});
    // Empties the library so that it holds just T1 to T40 as defined here. Odd tests go to H1 and
    // even ones to H2, which puts the paragraph (19) in H1 and the table (20) in H2.
    c.execute(QStringLiteral("delete from testlib"));
    for (int t = 1; t <= kHistoryTests; ++t)
        c.execute(
            QStringLiteral("insert into testlib (code, name, lcode, dcode, ismain, sno, "
                           "testtype, units, lbound, ubound, definetab, ispf, isgrp, ispkg) values "
                           "(?, ?, ?, 'LAB', 'Y', ?, ?, 'mg/dl', '3.5', '5.5', ?, 'N', 'N', 'N')"),
            {QStringLiteral("T%1").arg(t), QStringLiteral("Test number %1").arg(t),
             t % 2 ? QStringLiteral("H1") : QStringLiteral("H2"), t,
             t == 19   ? QStringLiteral("PARAGRAPH")
             : t == 20 ? QStringLiteral("TABLE")
                       : QString(),
             t == 20 ? QStringLiteral("A`B`C") : QString()});
    // With 10,000 bookings this is 9701, the same start that textReport works out from size; the
    // two must agree, or the report meets bookings without performed tests.
    const int first = b.count() - kPrinted + 1;
    db::Statement perform = c.prepare(
        QStringLiteral("update labtest set isperf = 'Y', tval = ?, comments = ? where labno = ? "
                       "and tcode = ?"));
    db::Statement add = c.prepare(
        QStringLiteral("insert into labtest (labno, pcode, tcode, bcode, booksno, tval, "
                       "comments, isperf, isprnt, dno, tdate) values (?, ?, ?, ?, ?, ?, ?, 'Y', "
                       "'N', 'LAB', ?)"));
    for (int n = first; n <= b.count(); ++n) {
        const QString pcode = QStringLiteral("P%1").arg(n, 7, 10, QLatin1Char('0'));
        for (int t = 1; t <= kReportTests; ++t) {
            // Plain values run from 3 to 6 against the library's bounds of 3.5 and 5.5, so some
            // fall below, within and above. Booking 9701 gets 5 for T1 and 6, too high, for T2.
            // The table's value has three parts, as its definetab does.
            const QString tval = t == 19   ? QStringLiteral("Normal smear, no parasites seen.")
                                 : t == 20 ? QStringLiteral("1`2`3")
                                           : QString::number(3 + (n + t) % 4);
            // Gives two comments per booking, on tests 7 and 14.
            const QString comment =
                t % 7 == 0 ? QStringLiteral("Repeat after two weeks, fasting.") : QString();
            // T1 to T5 are updated, so their rows must already exist in labtest when the fill
            // starts, since an update that matches nothing adds nothing. T6 to T20 are inserted.
            if (t <= 5)
                perform.execute({tval, comment, LabNo(n), QStringLiteral("T%1").arg(t)});
            else
                add.execute({LabNo(n), pcode, QStringLiteral("T%1").arg(t),
                             QStringLiteral("T%1").arg(t), t, tval, comment,
                             base::DateTime::today()});
        }
    }
    c.execute(
        QStringLiteral("insert into patient (code, pre, name, age, sex) values ('PHIST', "
                       "'Mr.', 'History Patient', 50, 'M')"));
    for (int v = 1; v <= kVisits; ++v) {
        // The added 0.4 of a day makes the time 09:36. Visits fall on 60 different days, from
        // yesterday back to 60 days ago, so each can have its own place in the history.
        const base::DateTime when = base::DateTime::today().addDays(-v).addDays(0.4);
        c.execute(QStringLiteral("insert into labm (labno, pcode, patname, tdate, cancellab) "
                                 "values (?, 'PHIST', 'History Patient', ?, 0)"),
                  {VisitNo(v), when});
        for (int t = 1; t <= kHistoryTests; ++t)
            add.execute({VisitNo(v), QStringLiteral("PHIST"), QStringLiteral("T%1").arg(t),
                         QStringLiteral("T%1").arg(t), t, QString::number(4 + (v + t) % 3),
                         QString(), when});
    }
    c.commit();
}

benchsupport::BulkBookings* database(bool server, int size) {
    benchsupport::BulkBookings* b =
        benchsupport::FilledOnce(server, size, [](benchsupport::BulkBookings& made) {
            // The tables have to exist before fillReports inserts into them.
            for (const core::TableDeclaration& t : core::PermanentTables())
                core::EnsureTable(t.fields, t.name);
            fillReports(made);
        });
    if (!b) return nullptr;
    // This database's settings, read afresh as start-up reads them.
    core::app().settingsCache.reset();
    // Done on every call and not just after a fill, because databases of different sizes, local or
    // on a server, take turns in one process and share the application's settings.
    core::LoadSettings();
    core::LoadReportSettings();
    return b;
}

// Steps through to the last row, so the direct side pays for fetching the whole result and not
// just for starting the query.
void readAll(db::Recordset rs) {
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) n += rs.fieldCount();
    benchmark::DoNotOptimize(n);
}

void textReport(benchmark::State& state, bool server, int size, bool layer) {
    benchsupport::BulkBookings* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server named");
    benchsupport::QuietPrompter prompter;
    printing::InitPrinterControlCodes();
    // Answers the print options in place of a dialog, which would otherwise wait for a user who is
    // not there.
    printing::textPrintOptionsAsker() = [] {
        return std::optional<printing::TextPrintOptions>(
            printing::TextPrintOptions{QStringLiteral("report.txt")});
    };
    const QString from = LabNo(size - kPrinted + 1), to = LabNo(size);
    for (auto _ : state) {
        if (layer) {
            // Removed on each pass, so the file found after the loop was written by the last pass
            // and is not left over from an earlier one.
            QFile::remove(printing::printclass::workFile());
            labreport::PrintTextLabReport(false, from, to, {}, {}, false);
        } else {
            // One select for the bookings, then two for each of them: 601 selects a pass for 300
            // bookings, reading 6,000 test rows. The local variable db does not hide the
            // namespace, as a name before :: is looked up without regard to variables.
            db::Recordset labs = db->conn->query(
                QStringLiteral("select * from labm where labno >= ? and labno <= ? order by labno"),
                {from, to});
            for (; !labs.eof(); labs.moveNext()) {
                const base::Value labno = labs.value(QStringLiteral("labno"));
                readAll(db->conn->query(QStringLiteral("select * from patient where code = ?"),
                                        {labs.value(QStringLiteral("pcode"))}));
                // The outer joins keep a performed test even if it has no library or head row.
                readAll(db->conn->query(
                    QStringLiteral("select labtest.*, testlib.*, testlibhead.* from (labtest "
                                   "left outer join testlib on testlib.code = labtest.tcode) left "
                                   "outer join testlibhead on testlibhead.code = testlib.lcode "
                                   "where labtest.labno = ? and labtest.isperf = 'Y'"),
                    {labno}));
            }
        }
    }
    // Checked only for the layer, as the direct path writes no file.
    if (layer && !QFile::exists(printing::printclass::workFile()))
        state.SkipWithError("the report printed nothing");
    if (prompter.asked > 0) state.SkipWithError("the report asked something");
}

void history(benchmark::State& state, bool server, int size, bool layer) {
    benchsupport::BulkBookings* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server named");
    benchsupport::QuietPrompter prompter;
    // Starts 61 days back, one day before the oldest visit, so all 60 are in range.
    const base::DateTime from = base::DateTime::today().addDays(-kVisits - 1),
                         to = base::DateTime::today();
    labreport::frmpatienthistory screen;
    screen.Text1->setText(QStringLiteral("PHIST"));
    screen.fromdte->setValue(from);
    screen.todte->setValue(to);
    for (auto _ : state) {
        if (layer) {
            // The patient and dates are set once, before the loop, so they must outlast this reset
            // for the refresh after it to find the visits.
            screen.cmdReset_Click();
            screen.Command1_Click();
            benchmark::DoNotOptimize(screen.fg1->rows());
        } else {
            // The end is the day after the last one and is compared with <, so bookings at any
            // hour of the last day count.
            const db::Params p{QStringLiteral("PHIST"), from, to.addDays(1)};
            readAll(db->conn->query(
                QStringLiteral("select labno, tdate from labm where pcode = ? and tdate >= ? and "
                               "tdate < ? order by tdate desc, labno desc"),
                p));
            readAll(db->conn->query(
                QStringLiteral("select labtest.labno, testlib.testtype, labtest.tval, "
                               "labtest.tcode, testlib.lcode, testlib.name, testlib.sno, "
                               "testlibhead.sno from ((labm inner join labtest on labtest.labno "
                               "= labm.labno) left outer join testlib on labtest.tcode = "
                               "testlib.code) left outer join testlibhead on testlibhead.code = "
                               "testlib.lcode where labm.pcode = ? and labm.tdate >= ? and "
                               "labm.tdate < ? and labtest.isperf = 'Y'"),
                p));
        }
    }
    // One column per visit and two more: 62 when the last refresh found all 60.
    if (layer && screen.fg1->cols() != kVisits + 2)
        state.SkipWithError("the history lacks lab numbers");
    if (prompter.asked > 0) state.SkipWithError("the history asked something");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<int> sizes = benchsupport::sizes({kSmall, kLarge});
    // registerFamily takes the function itself; server, size and layer reach it as arguments, so
    // one function serves both sides of a pair.
    benchsupport::registerFamily("textreport", textReport, sizes);
    benchsupport::registerFamily("history", history, sizes);
    return benchsupport::runWithGrowth(argc, argv);
}
