// The label print job at a laboratory's size: 3,000 booking records (the columns of
// VIEWLABPATIENTS) on a sheet 3 across and 8 down (125 pages), four text items and a
// Code 128 barcode of the lab number in every cell.
//   print    the engine's pages (its page plan, each page drawn as a PDF of its own
//            at the label printer's dots) beside the same texts and the same zint
//            symbols drawn straight onto a QPdfWriter a page;
//   preview  the preview window moved to the last page of the job (every page's
//            marks made on the way, the one page widget handed each) beside laying
//            out the same cells' texts without a window.
// Prints the ratio of each pair. CORV_BENCH_SIZES replaces the number of records.
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "BenchRatio.h"
#include "QuietPrompter.h"
#include "app/labels/newlprn.h"
#include "app/labels/newprn.h"
#include "platform/barcode/Barcode.h"

namespace {

const std::vector<int>& benchSizes() {
    static const std::vector<int> sizes = benchsupport::sizes({3000});
    return sizes;
}

labels::LabelItem text(const char* tag, double top, double left) {
    labels::LabelItem i;
    i.type = QStringLiteral("L");
    i.tag = QLatin1String(tag);
    i.top = top;
    i.left = left;
    i.width = 1.2;
    i.height = 0.13;
    i.nochar = 30;
    i.fontsize = 7;
    i.fontname = QStringLiteral("Arial");
    return i;
}

labels::LabelJob job(int records) {
    labels::LabelJob j;
    j.sheet.code = QStringLiteral("BENCH");
    j.sheet.width = 2.5;
    j.sheet.height = 1.25;
    j.sheet.horzlnum = 3;
    j.sheet.vertlnum = 8;
    j.sheet.topmargin = 0.5;
    j.sheet.leftmargin = 0.2;
    j.sheet.horzdiff = 0.1;
    j.items = {text("patname", 0.05, 0.1), text("agesex", 0.05, 1.6), text("labno", 0.2, 0.1),
               text("refcon", 0.2, 1.2)};
    labels::LabelItem bar;
    bar.type = QStringLiteral("I");
    bar.tag = QStringLiteral("labno");
    bar.top = 0.4;
    bar.left = 0.1;
    bar.symb = 5;
    j.items.push_back(bar);
    std::vector<db::Field> fields(4);
    const char* names[] = {"labno", "patname", "agesex", "refcon"};
    for (int f = 0; f < 4; ++f) fields[f].name = QLatin1String(names[f]);
    std::vector<base::Value> cells;
    cells.reserve(size_t(records) * 4);
    for (int r = 1; r <= records; ++r) {
        cells.emplace_back(QStringLiteral("LB%1").arg(r, 7, 10, QLatin1Char('0')));
        cells.emplace_back(QStringLiteral("PATIENT NUMBER %1").arg(r));
        cells.emplace_back(QStringLiteral("%1/%2").arg(20 + r % 60).arg(r % 2 ? 'M' : 'F'));
        cells.emplace_back(QStringLiteral("DR CONSULTANT %1").arg(r % 40));
    }
    j.records = std::make_shared<db::Recordset>(std::move(fields), std::move(cells));
    j.copies = 1;
    return j;
}

int dots(double inches, int dpi) {
    return int(std::lround(inches * dpi));
}

void print(benchmark::State& state, int records, bool layer) {
    labels::LabelJob j = job(records);
    const int dpi = labels::kLabelDotsPerInch;
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::vector<labels::LabelPagePlan> pages = labels::PlanJobPages(j, 1, 1);
        for (const labels::LabelPagePlan& page : pages) {
            if (layer) {
                bytes += labels::LabelPagePdf(j, page, nullptr, dpi).size();
                continue;
            }
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            {
                QPdfWriter writer(&buffer);
                writer.setResolution(dpi);
                writer.setPageSize(
                    QPageSize(QSizeF(j.sheet.pageWidth(), j.sheet.pageHeight()), QPageSize::Inch));
                writer.setPageMargins(QMarginsF(0, 0, 0, 0));
                QPainter p(&writer);
                QFont font(QStringLiteral("Arial"));
                font.setPointSizeF(7);
                p.setFont(font);
                const int ascent = QFontMetrics(font, &writer).ascent();
                for (const labels::LabelCell& cell : page.cells) {
                    if (cell.record < 0) continue;
                    const double x = j.sheet.cellLeft(cell.column);
                    const double y = j.sheet.cellTop(cell.row);
                    for (int f = 0; f < 4; ++f) {
                        const labels::LabelItem& i = j.items[size_t(f)];
                        p.drawText(QPoint(dots(x + i.left, dpi), dots(y + i.top, dpi) + ascent),
                                   j.records->cell(cell.record, f).toText());
                    }
                    const QString value = j.records->cell(cell.record, 0).toText();
                    const QImage one = barcode::render(value, barcode::Symbology::Code128, 1, 10);
                    const int module = std::max(1, dots(1.5, dpi) / one.width());
                    p.drawImage(QPoint(dots(x + 0.1, dpi), dots(y + 0.4, dpi)),
                                barcode::render(value, barcode::Symbology::Code128, module,
                                                std::max(1, dots(0.3, dpi) / module)));
                }
            }
            bytes += buffer.data().size();
        }
    }
    benchmark::DoNotOptimize(bytes);
}

struct PlacedText {
    QRectF twips;
    QString text;
};

void preview(benchmark::State& state, int records, bool layer) {
    const labels::LabelJob j = job(records);
    std::size_t placed = 0;
    // The process's first preview window pays once for the widgets' style, the
    // fonts and the toolbar's pictures (about 8 ms here); a running program has paid
    // them before its first job, so they stay out of the timing.
    if (layer) labels::newprn first(job(1));
    for (auto _ : state) {
        if (layer) {
            labels::newprn window(j);
            while (window.pageShown() < window.pageCount() - 1) window.Command2_Click();
            placed += window.captions().size();
            continue;
        }
        labels::LabelJob copy = j;
        const std::vector<labels::LabelPagePlan> pages = labels::PlanJobPages(copy, 1, 1);
        for (const labels::LabelPagePlan& page : pages) {
            std::vector<PlacedText> texts;
            for (const labels::LabelCell& cell : page.cells) {
                if (cell.record < 0) continue;
                copy.records->setAbsolutePosition(cell.record + 1);
                const double x = copy.sheet.cellLeft(cell.column) * 1440;
                const double y = copy.sheet.cellTop(cell.row) * 1440;
                for (const labels::LabelItem& i : copy.items)
                    if (i.isText())
                        texts.push_back({QRectF(x + i.left * 1440, y + i.top * 1440, i.width * 1440,
                                                i.height * 1440),
                                         i.printedText(i.valueFor(*copy.records))});
            }
            placed += texts.size();
        }
    }
    benchmark::DoNotOptimize(placed);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::QuietPrompter quiet;
    for (int size : benchSizes())
        for (bool layer : {true, false}) {
            const std::string suffix = "_" + std::to_string(size) + (layer ? "/layer" : "/direct");
            benchmark::RegisterBenchmark(("print" + suffix).c_str(),
                                         [=](benchmark::State& s) { print(s, size, layer); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(benchsupport::quick() ? 1 : 3);
            benchmark::RegisterBenchmark(("preview" + suffix).c_str(),
                                         [=](benchmark::State& s) { preview(s, size, layer); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(benchsupport::quick() ? 1 : 3);
        }
    return benchsupport::runWithRatios(argc, argv);
}
