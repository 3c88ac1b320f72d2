// The text page printer on a long report: 500 pages of 70 lines through printclass
// into a file, beside the same bytes written by a bare buffered fwrite loop (the
// floor any writer of this file stands on). The page window on 200 pages: every
// line laid out into runs and every page painted at screen resolution, beside the
// same lines drawn by a bare QPainter at the same places.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "app/core/AppState.h"
#include "app/core/Settings.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/printing/repwin.h"
#include "app/printing/repwinView.h"
#include "platform/base/ProgramFolder.h"
#include "syprop.h"

namespace {

constexpr int kPages = 500;
constexpr int kLinesPerPage = 70;

// The folder is made on the first call and removed with its files when the program ends. The
// layer's program folder and the direct loop's file both point here.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Row 0 gives "    1  PATIENT NAME 0   LB240000" and so on. The counter is padded to five places,
// enough for the 35,000 rows of the text report, and the name's number starts again at 0 after
// 976, so line lengths vary a little. Both ways of each pair build the text inside their timed
// loop, so its cost weighs on both.
QString lineText(int i) {
    return QStringLiteral("%1  PATIENT NAME %2   LB%3   Haemogram   1,250.00   Paid")
        .arg(i + 1, 5)
        .arg(i % 977)
        .arg(240000 + i);
}

// Called before the timed loop. The benchmark library may call a benchmark function several times
// while it settles the iteration count, so this must bear repeating.
void prepare() {
    base::ProgramFolder::setPath(folder().path());
    auto cache = core::SettingsCachePtr();
    // The settings cache outlives one call, so the entry is added only where it is missing.
    if (!cache->contains(QStringLiteral("sypg12inch")))
        cache->add(std::make_shared<syprop>(QStringLiteral("sypg12inch"), QStringLiteral("N")),
                   QStringLiteral("sypg12inch"));
    printing::InitPrinterControlCodes();
    // The print options are answered at once from here, so no run waits for a user.
    printing::textPrintOptionsAsker() = [] {
        printing::TextPrintOptions o;
        o.filname = QStringLiteral("bench.txt");
        return std::optional<printing::TextPrintOptions>(o);
    };
}

void TextReport_layer(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        printing::printclass p;
        p.PRINHEADER = false;
        p.startReport();
        for (int i = 0; i < kPages * kLinesPerPage; ++i) p.printline(lineText(i));
        benchmark::DoNotOptimize(p.endrepo());
    }
    state.SetItemsProcessed(state.iterations() * kPages * kLinesPerPage);
}

void TextReport_direct(benchmark::State& state) {
    const std::string path = (folder().path() + QStringLiteral("/direct.txt")).toStdString();
    for (auto _ : state) {
        // "wb" empties the file at each iteration, so it never grows from run to run, and leaves
        // the line ends as written.
        FILE* f = std::fopen(path.c_str(), "wb");
        std::string line;
        for (int i = 0; i < kPages * kLinesPerPage; ++i) {
            line = lineText(i).toStdString();
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), f);
            // Rows count from 0, so i = 69 closes the first page and i = 34,999 the last: 500 form
            // feeds, one after every page.
            if ((i + 1) % kLinesPerPage == 0) std::fwrite("\x0c\r\n", 1, 3, f);
        }
        std::fclose(f);
    }
    state.SetItemsProcessed(state.iterations() * kPages * kLinesPerPage);
}

constexpr int kGraphicPages = 200;
constexpr int kRowsPerPage = 63;

void GraphicReport_layer(benchmark::State& state) {
    prepare();
    QImage image(816, 1056, QImage::Format_RGB32);
    for (auto _ : state) {
        printing::repwin w;
        w.PRINHEADER = false;
        w.startReport();
        for (int i = 0; i < kGraphicPages * kRowsPerPage; ++i) w.printline(lineText(i));
        benchmark::DoNotOptimize(w.endrepo());
        const report::Layout& layout = w.pages()->layout;
        for (int page = 0; page < layout.pageCount(); ++page) {
            // One image serves every page, so the page before is wiped first. The painter ends
            // with each turn of the loop, before the next fill.
            image.fill(Qt::white);
            QPainter p(&image);
            p.scale(report::PageRenderer::scaleFor(96), report::PageRenderer::scaleFor(96));
            report::PageRenderer::draw(p, layout, page);
        }
        // The view goes only after the last page is drawn from the layout, and its deletion counts
        // in the measured time.
        delete w.view();
    }
    state.SetItemsProcessed(state.iterations() * kGraphicPages * kRowsPerPage);
}

void GraphicReport_direct(benchmark::State& state) {
    QImage image(816, 1056, QImage::Format_RGB32);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(10);
    for (auto _ : state) {
        for (int page = 0; page < kGraphicPages; ++page) {
            image.fill(Qt::white);
            QPainter p(&image);
            p.setFont(font);
            // Baselines run from 23 for the first row to 63 * 16 + 7 = 1015 for the last, inside
            // the image's 1056 pixels.
            for (int r = 0; r < kRowsPerPage; ++r)
                p.drawText(QPointF(40, (r + 1) * 16 + 7), lineText(page * kRowsPerPage + r));
        }
    }
    state.SetItemsProcessed(state.iterations() * kGraphicPages * kRowsPerPage);
}

}  // namespace

BENCHMARK(GraphicReport_layer)->Name("GraphicReport200Pages/layer")->Unit(benchmark::kMillisecond);
BENCHMARK(GraphicReport_direct)
    ->Name("GraphicReport200Pages/direct")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TextReport_layer)->Name("TextReport500Pages/layer")->Unit(benchmark::kMillisecond);
BENCHMARK(TextReport_direct)->Name("TextReport500Pages/direct")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before; "offscreen" needs no display. Drawing text needs a GUI application, which
    // QCoreApplication is not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
