// The tabular report's preview window and grid viewer at a laboratory's sizes:
//   pages      a preview of about 2,000 pages, built page by page as Next builds them
//              and each drawn to a screen image, beside a bare QPainter drawing the
//              same cell texts of the same rows at fixed places, a page to each
//              image;
//   grid50000  the grid viewer over 50,000 rows in 2,000 groups (its rows, totals,
//              colours and merged captions), beside filling the same ui::Grid with
//              the rows' cell texts;
//   preview_*  the output frame's preview (kind 2) and
//   grid_*     its grid viewer (kind 100) over the last 30 days (about 8,250 bookings)
//              of 10,000 and 300,000 bookings, on the local file and on MariaDB when
//              CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server, from the
//              screen's select to the open window, beside the bare select of the same
//              rows read to its end.
// Prints the ratio of each pair and, per family and database, the growth from
// 10,000 to 300,000 bookings.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <map>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/preview/testform.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "app/printing/viewers/frmQorReportingGrid.h"
#include "platform/base/ProgramFolder.h"
#include "platform/report/PageItems.h"
#include "platform/ui/DeleteWindows.h"
#include "platform/ui/Grid.h"

namespace {

// main registers every run, and the library calls the lambdas later, in that order. Each run asks
// database() for its bookings before its timed loop, so making and filling them stays out of the
// figures. A layer run hands an open recordset to the report classes through a ReportJob, while
// its direct partner sends the rows of the same select through cellText, which keeps the pair's
// cell contents comparable. Databases are kept in a static map, so runs of one size and kind share
// their rows.
constexpr int kSmall = 10000, kLarge = 300000;
constexpr int kPageRows = 120000;  // about 2,000 pages of the preview
constexpr int kGridRows = 50000, kGridGroups = 2000;
constexpr double kScreenDpi = 96;

// Created at the first call and removed with its contents when the statics are destroyed at exit.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Makes and fills a database at the first call for its kind and size, and hands out the same one
// afterwards. When there is no connection the empty slot stays in the map, so later calls return
// null without trying again. use() runs at each call, not just after the fill, because runs on
// other databases come in between.
benchsupport::BulkBookings* database(bool server, int size) {
    static std::map<std::pair<bool, int>, std::unique_ptr<benchsupport::BulkBookings>> made;
    auto& slot = made[{server, size}];
    if (!slot) {
        slot = std::make_unique<benchsupport::BulkBookings>(server);
        if (slot->conn) slot->fill(size);
    }
    if (!slot->conn) return nullptr;
    slot->use();
    return slot.get();
}

// Finds the preview by its object name and the grid viewer by its type. frameRun calls it inside
// the timed loop, so the closing counts towards the layer's time.
void closeWindows() {
    ui::DeleteWindowsWhere([](QWidget* w) {
        return w->objectName() == QLatin1String("testform") ||
               qobject_cast<printing::frmQorReportingGrid*>(w) != nullptr;
    });
    QApplication::processEvents();
}

// The field names must exist in the select behind the report: grouped columns need a tday field,
// which pagesSelect does not return, so the pages run asks for ungrouped ones.
printing::ReportColumns columns(bool grouped) {
    printing::ReportColumns cols;
    printing::ColumnOptions g;
    if (grouped) g.group = QStringLiteral("tday");
    printing::AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 12, g);
    printing::AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("tdate"), 11, g);
    printing::AddReportColumn(cols, QStringLiteral("Patient"), QStringLiteral("patname"), 20, g);
    // Copied from g, so the two amount columns keep the same group as the others.
    printing::ColumnOptions t = g;
    t.totals = true;
    t.showdecimal = true;
    printing::AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, t);
    printing::AddReportColumn(cols, QStringLiteral("Paid"), QStringLiteral("paid"), 12, t);
    return cols;
}

// The index is the field's place in the select, so every select read through here must start with
// labno, tdate, patname, amt, paid. A sixth field, the tday of reportSelect, takes the default
// branch.
QString cellText(const db::Recordset& rs, int i) {
    switch (i) {
        case 1:
            return core::ToDate(rs.value(1)).format(QStringLiteral("dd/MMM/yy"));
        case 3:
        case 4:
            return core::FormatAmount(rs.value(i), core::DecimalForm, false, false, 12);
        default:
            return core::ToStr(rs.value(i));
    }
}

// ---- pages ----------------------------------------------------------------------------

const QString pagesSelect =
    QStringLiteral("select labno, tdate, patname, amt, paid from labm order by labno limit %1")
        .arg(kPageRows);

// Carries the page count out of pagesLayer to the counter that pages sets after its loop.
int lastPages = 0;

// The job only points at the recordset, so rs is declared before the window and is destroyed after
// it.
void pagesLayer(db::Connection& conn) {
    db::Recordset rs = conn.query(pagesSelect);
    printing::ReportJob job;
    job.rs = &rs;
    job.titles[0] = QStringLiteral("Bookings");
    const printing::ReportColumns cols = columns(false);
    printing::RenderJob r{job, cols, printing::BuildTotals(cols)};
    printing::testform w(std::move(r));
    qint64 pixels = 0;
    // Draws each page once and asks for another only when the page just drawn is the last one
    // built. With one page built, shown = 0 gives 1 >= 1, so Command2_Click runs; if the count
    // rises to 2, the loop goes on to page 1. A click that adds no page ends it.
    for (int shown = 0;; ++shown) {
        const QImage page = report::pageImage(w.layout(), shown, kScreenDpi);
        pixels += page.width();
        const int before = w.pageCount();
        if (shown + 1 >= before) {
            w.Command2_Click();
            if (w.pageCount() == before) break;
        }
    }
    lastPages = w.pageCount();
    benchmark::DoNotOptimize(pixels);
}

void pagesDirect(db::Connection& conn) {
    db::Recordset rs = conn.query(pagesSelect);
    // 816 x 1056 pixels at 96 dpi.
    const int width = int(8.5 * kScreenDpi), height = int(11 * kScreenDpi);
    // 230/1440 of an inch, which is about 15.3 pixels a row.
    const double line = 230.0 / 1440 * kScreenDpi;
    const int xs[] = {36, 130, 220, 420, 520};
    QImage image;
    std::unique_ptr<QPainter> p;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    // Starting at the page's bottom makes the first row open the first page: 1056 + 15.3 is beyond
    // 1020. Each page then takes 64 rows, from y = 36 to about 1017, so 120,000 rows give 1,875
    // pages.
    double y = height;
    int pages = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (y + line > height - 36) {
            // The painter must end before the image it paints on is replaced.
            p.reset();
            image = QImage(width, height, QImage::Format_RGB32);
            image.fill(Qt::white);
            p = std::make_unique<QPainter>(&image);
            p->setFont(font);
            y = 36;
            ++pages;
        }
        // drawText takes the baseline, not the top of the text, hence the point four fifths down
        // the row.
        for (int i = 0; i < 5; ++i) p->drawText(QPointF(xs[i], y + line * 0.8), cellText(rs, i));
        p->drawLine(QPointF(36, y + line), QPointF(width - 36, y + line));
        y += line;
    }
    p.reset();
    benchmark::DoNotOptimize(pages);
}

void pages(benchmark::State& state, bool layer) {
    auto* db = database(false, kPageRows);
    for (auto _ : state) {
        if (layer)
            pagesLayer(*db->conn);
        else
            pagesDirect(*db->conn);
    }
    if (layer) state.counters["pages"] = lastPages;
}

// ---- grid50000 --------------------------------------------------------------------------

QString gridSelectFor(bool server) {
    // QString::arg does not treat %% as an escape, so the pair survives the three arg calls and is
    // cut to the single modulo sign at the end. Sorting by tday keeps a group's rows together;
    // 50,000 rows over 2,000 groups are about 25 each.
    return QStringLiteral(
               "select labno, tdate, patname, amt, paid, (cast(substr(labno, 4) as %1) %% %2) "
               "as tday from labm order by tday, labno limit %3")
        .arg(server ? QStringLiteral("unsigned") : QStringLiteral("integer"))
        .arg(kGridGroups)
        .arg(kGridRows)
        .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// The window is built from the recordset in its constructor, so no show or click is needed before
// its rows are counted.
void gridLayer(db::Connection& conn) {
    db::Recordset rs = conn.query(gridSelectFor(false));
    printing::ReportJob job;
    job.rs = &rs;
    job.titles[0] = QStringLiteral("Bookings");
    const printing::ReportColumns cols = columns(true);
    printing::RenderJob r{job, cols, printing::BuildTotals(cols)};
    printing::frmQorReportingGrid w(std::move(r));
    benchmark::DoNotOptimize(w.grid()->rows());
}

void gridDirect(db::Connection& conn) {
    db::Recordset rs = conn.query(gridSelectFor(false));
    ui::Grid grid;
    // Repainting is held back while the 250,000 cells are set, and turned on again after the last
    // one.
    grid.setRedraw(false);
    grid.setFixedCols(0);
    grid.setFixedRows(1);
    grid.setCols(5);
    // One row more than the data, because row 0 is the fixed heading row; filling therefore starts
    // at row 1.
    grid.setRows(kGridRows + 1);
    int row = 1;
    for (; !rs.eof(); rs.moveNext(), ++row)
        for (int i = 0; i < 5; ++i) grid.setTextMatrix(row, i, cellText(rs, i));
    grid.setRedraw(true);
    benchmark::DoNotOptimize(grid.rows());
}

void grid(benchmark::State& state, bool layer) {
    auto* db = database(false, kGridRows);
    for (auto _ : state) {
        if (layer)
            gridLayer(*db->conn);
        else
            gridDirect(*db->conn);
    }
}

// ---- the output frame's preview and grid viewer -------------------------------------

const QString reportSelect = QStringLiteral(
    "select labno, tdate, patname, amt, paid, date(tdate) as tday from labm "
    "where tdate >= ? and tdate < ? order by tday, labno");

// The range is half open: from 29 days before today up to, but not including, tomorrow, which
// makes 30 days with the whole of today. bareRun has to use the same bounds to read the same rows.
void frameRun(int kind, db::Connection& conn) {
    db::Recordset rs = conn.query(
        reportSelect, {base::DateTime::today().addDays(-29), base::DateTime::today().addDays(1)});
    printing::ReportJob job;
    job.rs = &rs;
    job.titles[0] = QStringLiteral("Collection of 30 days");
    printing::RunTabularReport(kind, columns(true), job);
    closeWindows();
}

void bareRun(db::Connection& conn) {
    db::Recordset rs = conn.query(
        reportSelect, {base::DateTime::today().addDays(-29), base::DateTime::today().addDays(1)});
    // Summing the lengths gives the cell texts a use, so that building them cannot be dropped as
    // dead work.
    qint64 n = 0;
    for (; !rs.eof(); rs.moveNext())
        for (int i = 0; i < 6; ++i) n += cellText(rs, i).size();
    benchmark::DoNotOptimize(n);
}

// Without a server the run is marked as skipped before the loop starts, so main can register the
// server runs unconditionally.
void frame(benchmark::State& state, int kind, bool server, int size, bool layer) {
    auto* db = database(server, size);
    if (!db) return state.SkipWithError("no MariaDB server");
    for (auto _ : state) {
        if (layer)
            frameRun(kind, *db->conn);
        else
            bareRun(*db->conn);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is made, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    base::ProgramFolder::setPath(folder().path());
    printing::InitPrinterControlCodes();
    benchsupport::QuietPrompter quiet;
    for (bool layer : {true, false}) {
        benchmark::RegisterBenchmark(layer ? "pages/layer" : "pages/direct",
                                     [=](benchmark::State& s) { pages(s, layer); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(layer ? "grid50000/layer" : "grid50000/direct",
                                     [=](benchmark::State& s) { grid(s, layer); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    const std::pair<int, const char*> kinds[] = {{2, "preview"},
                                                 {printing::GridReportKind, "grid"}};
    // Layer and direct of one size are registered next to each other, 16 runs in all: 2 kinds x 2
    // databases x 2 sizes x 2 sides.
    for (const auto& [kind, name] : kinds)
        for (bool server : {false, true})
            for (int size : {kSmall, kLarge})
                for (bool layer : {true, false}) {
                    const std::string label = benchsupport::familyLabel(name, server, size, layer);
                    // A plain copy, because a structured binding cannot be captured by a lambda
                    // before C++20.
                    const int k = kind;
                    benchmark::RegisterBenchmark(
                        label.c_str(),
                        [=](benchmark::State& s) { frame(s, k, server, size, layer); })
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(3);
                }
    // Takes the library's own options, such as the filter, out of the arguments, so it must come
    // before the run.
    benchmark::Initialize(&argc, argv);
    benchsupport::GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both summaries work on the results the reporter gathered, so they can be printed only after
    // the run.
    reporter.printRatios();
    reporter.printFamilyGrowth();
    benchmark::Shutdown();
    return 0;
}
