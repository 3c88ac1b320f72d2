// One list report over the last 30 days (about 8,250 bookings) at a laboratory's
// realistic sizes (10,000 and 300,000 bookings at 275 a day, from BulkBookings, with
// 200 consultants), on the local file and on MariaDB when CORV_MARIADB_SOCKET and
// CORV_MARIADB_DRIVER name a server. The report shows lab number, date, patient,
// the consultant's name through a master lookup, amount and paid (totalled),
// grouped by day with the department as sub-group; it runs from the screen's
// select to the closed file through each renderer:
//   text  Draft Preview into the work file;
//   html  the HTML export;
//   pdf   Report.pdf;
// beside the bare select of the same rows (the consultant's name joined by the
// database) whose cell texts (the same FormatAmount) a plain buffered loop writes,
// or the PDF writer draws at fixed places.
// Prints the ratio of each pair and, per renderer and database, the growth from
// 10,000 to 300,000 bookings.
#include <QApplication>
#include <QFile>
#include <map>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/pdf/clsPDFCreator.h"
#include "app/printing/printclass.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "app/printing/tabular/clsReportWriter.h"
#include "app/printing/tabular/printhtml.h"
#include "platform/base/ProgramFolder.h"

namespace {

// main replaces the hooks that would show a finished report, then registers a layer and a direct
// run for each output, database and size. report() gets the filled database before timing starts
// and passes its connection to layerRun or directRun. Both read the same 30 days in the same
// order, but layerRun selects the consultant's code and leaves the name to the report's master
// lookup, while directRun gets the name from a join. The databases live in a static map, so all
// outputs of one size and kind read the same bookings.
constexpr int kSmall = 10000, kLarge = 300000;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// One filled database per kind and size, with its consultants and departments.
benchsupport::BulkBookings* database(bool server, int size) {
    // The map keeps a slot even when the connection failed, so a missing server is tried once and
    // gives null from then on. The extra tables and the update run only when the slot is first
    // made.
    static std::map<std::pair<bool, int>, std::unique_ptr<benchsupport::BulkBookings>> made;
    auto& slot = made[{server, size}];
    if (!slot) {
        slot = std::make_unique<benchsupport::BulkBookings>(server);
        if (slot->conn) {
            slot->fill(size);
            db::Connection& c = *slot->conn;
            for (const core::TableDeclaration& t : core::PermanentTables())
                if (t.name.compare(QLatin1String("CONSMAST"), Qt::CaseInsensitive) == 0)
                    core::EnsureTable(t.fields, t.name);
            // Codes C0 to C199 match the remainders 0 to 199 that the update below writes into
            // refcon, so every booking's consultant has a name to find.
            for (int i = 0; i < 200; ++i)
                c.execute(
                    QStringLiteral("insert into consmast (code, name) values (?, ?)"),
                    {QStringLiteral("C%1").arg(i), QStringLiteral("Dr. Consultant %1").arg(i)});
            // Both forms give the same values from the number after the third character of labno:
            // 1234 gives refcon C34 and dcode D1. The server needs concat because || is a logical
            // or in MariaDB's default mode.
            c.execute(
                server ? QStringLiteral(
                             "update labm set refcon = concat('C', cast(substr(labno, 4) "
                             "as unsigned) mod 200), dcode = concat('D', cast(substr(labno, "
                             "4) as unsigned) mod 3)")
                       : QStringLiteral("update labm set refcon = 'C' || (cast(substr(labno, 4) as "
                                        "integer) % 200), dcode = 'D' || (cast(substr(labno, 4) as "
                                        "integer) % 3)"));
        }
    }
    if (!slot->conn) return nullptr;
    slot->use();
    return slot.get();
}

// Worked out from today at each call, the first day counted in and endOfRange left out: 29 days
// back, and today in full, make 30 days.
base::DateTime firstOfRange() {
    return base::DateTime::today().addDays(-29);
}
base::DateTime endOfRange() {
    return base::DateTime::today().addDays(1);
}

// Sorted by day, then department, since the report groups on tday and sub-groups on dcode and both
// need their rows together.
const QString reportSelect = QStringLiteral(
    "select labno, tdate, patname, refcon, amt, paid, dcode, date(tdate) as tday from labm "
    "where tdate >= ? and tdate < ? order by tday, dcode, labno");
// Fields stand in the same places as in reportSelect, except that field 3 is already the name. The
// left join keeps a booking whose code has no consultant, as an inner join would not, so the row
// count stays that of the report.
const QString bareSelect = QStringLiteral(
    "select l.labno, l.tdate, l.patname, c.name, l.amt, l.paid, l.dcode, date(l.tdate) as tday "
    "from labm l left join consmast c on c.code = l.refcon where l.tdate >= ? and l.tdate < ? "
    "order by tday, l.dcode, l.labno");

printing::ReportColumns reportColumns() {
    printing::ReportColumns cols;
    printing::ColumnOptions g;
    g.group = QStringLiteral("tday");
    printing::AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 12, g);
    printing::AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("tdate"), 11, g);
    printing::AddReportColumn(cols, QStringLiteral("Patient"), QStringLiteral("patname"), 20, g);
    // Only this column looks its value up in consmast. The amount columns below are copied from g,
    // not from m, and so carry no lookup.
    printing::ColumnOptions m = g;
    m.masttabname = QStringLiteral("consmast");
    printing::AddReportColumn(cols, QStringLiteral("Consultant"), QStringLiteral("refcon"), 25, m);
    printing::ColumnOptions t = g;
    t.totals = true;
    t.showdecimal = true;
    printing::AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, t);
    printing::AddReportColumn(cols, QStringLiteral("Paid"), QStringLiteral("paid"), 12, t);
    return cols;
}

enum Output { Text, Html, Pdf };

// Runs from the select to the finished output, all of it timed. The job holds a pointer to rs,
// which therefore has to stay alive until the renderer is done.
void layerRun(Output out, db::Connection& conn) {
    db::Recordset rs = conn.query(reportSelect, {firstOfRange(), endOfRange()});
    printing::ReportJob job;
    job.rs = &rs;
    job.titles[0] = QStringLiteral("Collection of 30 days");
    // The sub-group inside the day that the columns name as their group; it has to be a field of
    // reportSelect.
    job.group = QStringLiteral("dcode");
    const printing::ReportColumns cols = reportColumns();
    if (out == Text) {
        printing::RunDraftReport(cols, job, true);
    } else if (out == Html) {
        // The HTML renderer is put together by hand here, so that its viewer can be turned off and
        // the target file set before showreport writes.
        printing::RenderJob r{job, cols, printing::BuildTotals(cols)};
        printing::printhtml renderer(std::move(r));
        renderer.openViewer = false;
        printing::htmlprint writer;
        writer.preset(printing::ExportHtml, folder().filePath(QStringLiteral("report.html")));
        renderer.showreport(&writer);
    } else {
        printing::RunPdfReport(cols, job, false);
    }
}

// The same cell texts by a plain loop over the bare select.
void directRun(Output out, db::Connection& conn) {
    db::Recordset rs = conn.query(bareSelect, {firstOfRange(), endOfRange()});
    if (out == Pdf) {
        printing::clsPDFCreator pdf;
        pdf.setScaleMode(printing::ScaleCentimetres);
        pdf.setMargin(0);
        pdf.setEncodeASCII85(true);
        QString file = folder().filePath(QStringLiteral("direct.pdf"));
        pdf.InitPDFFile(file);
        pdf.LoadFont(QStringLiteral("FontArial"), QStringLiteral("Arial"), printing::FontRegular);
        // Zero means that no page is open yet. The first row finds y below 1.2 and begins a page
        // without ending one.
        float y = 0;
        for (; !rs.eof(); rs.moveNext()) {
            // Rows go down from 27.6 in steps of 0.4 cm, which gives about 66 to a page. A full
            // page leaves y between 0.8 and 1.2, still above zero, so the check inside knows that
            // there is a page to end.
            if (y < 1.2f) {
                if (y > 0) pdf.EndPage();
                pdf.BeginPage();
                y = 27.6f;
            }
            const float xs[] = {0, 2.66f, 5.14f, 9.24f, 14.14f, 16.8f};
            const QString cells[] = {
                core::ToStr(rs.value(0)),
                core::ToDate(rs.value(1)).format(QStringLiteral("dd/MMM/yyyy")),
                core::ToStr(rs.value(2)),
                core::ToStr(rs.value(3)),
                core::FormatAmount(rs.value(4), core::DecimalForm, false, false, 12),
                core::FormatAmount(rs.value(5), core::DecimalForm, false, false, 12)};
            for (int i = 0; i < 6; ++i)
                pdf.DrawText(xs[i], y, cells[i].trimmed(), QStringLiteral("FontArial"), 9);
            y -= 0.4f;
        }
        // Ends the last page; with no rows y is still zero and there is none to end.
        if (y > 0) pdf.EndPage();
        pdf.ClosePDFFile();
        return;
    }
    // The whole output is gathered in memory and written in one go after the loop.
    QByteArray buffer;
    QString day;
    for (; !rs.eof(); rs.moveNext()) {
        const QString d = core::ToStr(rs.value(7));
        // The rows come sorted by day, so comparing with the day before is enough to write one
        // heading for each day. Unsorted rows would repeat headings.
        if (d != day) {
            day = d;
            buffer += (out == Html ? "<TR><TD colspan=6>" + d.toLatin1() + "</TD></TR>\r\n"
                                   : d.toLatin1() + "\r\n");
        }
        // The date has a two-digit year here and four digits in the PDF branch.
        const QString cells[] = {
            core::ToStr(rs.value(0)),
            core::ToDate(rs.value(1)).format(QStringLiteral("dd/MMM/yy")),
            core::ToStr(rs.value(2)),
            core::ToStr(rs.value(3)),
            core::FormatAmount(rs.value(4), core::DecimalForm, false, false, 12),
            core::FormatAmount(rs.value(5), core::DecimalForm, false, false, 12)};
        if (out == Html) {
            buffer += "<TR>";
            for (const QString& c : cells) buffer += "<TD> " + c.toLatin1() + " </TD>";
            buffer += "</TR>\r\n";
        } else {
            // toLatin1 keeps one byte a character; characters outside Latin-1 do not survive it.
            for (const QString& c : cells) buffer += ' ' + c.toLatin1();
            buffer += "\r\n";
        }
    }
    // Opening for writing only empties an existing file, so each iteration replaces the output of
    // the one before.
    QFile f(folder().filePath(out == Html ? QStringLiteral("direct.html")
                                          : QStringLiteral("direct.txt")));
    f.open(QIODevice::WriteOnly);
    f.write(buffer);
}

// The early return skips the timed loop, so a run without a server is reported as skipped and has
// no time.
void report(benchmark::State& state, Output out, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    for (auto _ : state) {
        if (layer)
            layerRun(out, *db->conn);
        else
            directRun(out, *db->conn);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the application object is made, which is when Qt chooses its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    base::ProgramFolder::setPath(folder().path());
    printing::InitPrinterControlCodes();
    // Finished documents are handed to these two hooks. Here the first does nothing and the second
    // just reports success, so no preview or outside program opens during a timed run.
    printing::textPreviewShower() = [](const QString&) {};
    printing::documentOpener() = [](const QString&) { return true; };
    const std::pair<Output, const char*> outputs[] = {{Text, "text"}, {Html, "html"}, {Pdf, "pdf"}};
    for (const auto& [out, name] : outputs)
        for (bool server : {false, true})
            for (int size : {kSmall, kLarge})
                for (bool layer : {true, false}) {
                    const std::string label = benchsupport::familyLabel(name, server, size, layer);
                    // The lambda captures this copy, since structured bindings cannot be captured
                    // before C++20. Capturing by value matters too: the loop variables are gone
                    // when the benchmark runs.
                    const Output o = out;
                    benchmark::RegisterBenchmark(
                        label.c_str(),
                        [=](benchmark::State& s) { report(s, o, server, size, layer); })
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(3);
                }
    // Reads the library's options before the run; the ratios and the growth follow it because they
    // are worked out from the results the reporter has collected.
    benchmark::Initialize(&argc, argv);
    benchsupport::GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    reporter.printFamilyGrowth();
    benchmark::Shutdown();
    return 0;
}
