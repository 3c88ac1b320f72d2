// The text page printer on a long report: 500 pages of 70 lines through printclass
// into a file, beside the same bytes written by a bare buffered fwrite loop (the
// floor any writer of this file stands on).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "app/core/AppState.h"
#include "app/core/Settings.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "platform/base/ProgramFolder.h"
#include "syprop.h"

namespace {

constexpr int kPages = 500;
constexpr int kLinesPerPage = 70;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString lineText(int i) {
    return QStringLiteral("%1  PATIENT NAME %2   LB%3   Haemogram   1,250.00   Paid")
        .arg(i + 1, 5)
        .arg(i % 977)
        .arg(240000 + i);
}

void prepare() {
    base::ProgramFolder::setPath(folder().path());
    auto cache = core::SettingsCachePtr();
    if (!cache->contains(QStringLiteral("sypg12inch")))
        cache->add(std::make_shared<syprop>(QStringLiteral("sypg12inch"), QStringLiteral("N")),
                   QStringLiteral("sypg12inch"));
    printing::InitPrinterControlCodes();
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
        FILE* f = std::fopen(path.c_str(), "wb");
        std::string line;
        for (int i = 0; i < kPages * kLinesPerPage; ++i) {
            line = lineText(i).toStdString();
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), f);
            if ((i + 1) % kLinesPerPage == 0) std::fwrite("\x0c\r\n", 1, 3, f);
        }
        std::fclose(f);
    }
    state.SetItemsProcessed(state.iterations() * kPages * kLinesPerPage);
}

}  // namespace

BENCHMARK(TextReport_layer)->Name("TextReport500Pages/layer")->Unit(benchmark::kMillisecond);
BENCHMARK(TextReport_direct)->Name("TextReport500Pages/direct")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
