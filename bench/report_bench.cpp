// The report engine on a lab report of 200 pages: laid out and written to PDF,
// beside the same texts drawn at the same places with a bare QPainter into a
// QPdfWriter, and the layout pass alone.
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "platform/report/ReportEngine.h"

namespace {

// 92 heads of 100 rows make 9,200 rows, about 46 to a page at 200 pages. Changing either count
// moves the page total away from the one in the benchmark names; the "pages" counter shows the
// real figure.
constexpr int kHeads = 92;
constexpr int kRowsPerHead = 100;

// The running number n is not reset between heads, so n % 5 == 4 puts a comment on rows 5, 10, 15
// and so on: 20 per head, 1,840 in all. The head code is padded to three digits so that its text
// order matches its number order, 009 before 010.
report::RowSet labRows() {
    report::RowSet rows({"HCODEPOS", "HNAME", "TNAME", "TVAL", "UNITS", "NORANGE", "COMMENTS"});
    const QString comment = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Sample slightly {\\b haemolysed}; repeat "
        "advised if the value does not fit the clinical picture.\\par}");
    int n = 0;
    for (int h = 1; h <= kHeads; ++h)
        for (int i = 1; i <= kRowsPerHead; ++i, ++n)
            rows.addRow({QString("%1").arg(h, 3, 10, QChar('0')), QString("HEAD %1").arg(h),
                         QString("Test %1 of head %2").arg(i).arg(h),
                         QString::number(4.5 + i % 7, 'f', 1), QString("mg/dl"),
                         QString("(3.5 - 5.5)"), n % 5 == 4 ? comment : QString()});
    return rows;
}

// Positions and widths are in twips, 1,440 to the inch, so the left margin is one inch. Each
// caller keeps the rows alive for as long as the report built from them.
std::unique_ptr<report::Report> labReport(const report::RowSet& rows) {
    auto r = std::make_unique<report::Report>();
    r->setLeftMargin(1440);
    r->setRightMargin(288);
    r->setTopMargin(720);
    r->setBottomMargin(360);
    r->setData(rows);
    // Read after the margins are set, because the width depends on them.
    const double width = r->printableWidth();
    auto& title = r->pageHeader().section(1).addText("City Pathology Laboratory", 0, 0);
    title.setWidth(width);
    title.setHorizontalAlignment(2);
    title.setFontSize(14);
    title.setBold(true);
    report::Group& g = r->addGroup("{ADO.HCODEPOS}");
    // A head's 100 rows do not fit on one page, so its name is needed again where they continue.
    g.header().setRepeatGroupHeader(true);
    auto& head = g.header().section(1).addField("{ADO.HNAME}", 0, 100);
    head.setWidth(width);
    head.setHorizontalAlignment(2);
    head.setFontSize(12);
    report::Section& row = r->details().section(1);
    // Each column starts about 100 twips after the previous one ends: 100 + 2995 = 3095, and the
    // next begins at 3195.
    const double lefts[] = {100, 3195, 4735, 5642};
    const double widths[] = {2995, 1440, 806, 2880};
    const char* fields[] = {"{ADO.TNAME}", "{ADO.TVAL}", "{ADO.UNITS}", "{ADO.NORANGE}"};
    for (int c = 0; c < 4; ++c) {
        auto& f = row.addField(fields[c], lefts[c], 0);
        f.setWidth(widths[c]);
        f.setCanGrow(true);
    }
    report::Section& comments = r->details().addSection();
    // Four rows in five carry no comment and should not leave an empty band.
    comments.setSuppressIfBlank(true);
    auto& c = comments.addField("{ADO.COMMENTS}", 100, 0);
    c.setWidth(width);
    c.setTextFormat(report::TextFormat::Rtf);
    c.setCanGrow(true);
    c.setKeepTogether(false);
    r->pageFooter().section(1).addSpecial(report::SpecialKind::PageNofM, 0, 0);
    return r;
}

void LabReport200Pages_layer(benchmark::State& state) {
    const report::RowSet rows = labRows();
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        // A new report for every pass, so that no finished layout is reused and the clock covers
        // building, layout and writing.
        auto r = labReport(rows);
        if (!report::exportPdf(*r, dir.filePath("report.pdf")).done())
            state.SkipWithError("export failed");
        pages = r->pageCount();
    }
    state.counters["pages"] = pages;
}

// The texts of the same layout, each a plain string at its place in its font.
struct Stroke {
    int page;
    QPointF at;
    QFont font;
    QString text;
};

void LabReport200Pages_direct(benchmark::State& state) {
    const report::RowSet rows = labRows();
    auto r = labReport(rows);
    // A reference into the report, which therefore has to outlive the loop and the page counter
    // below.
    const report::Layout& layout = r->layout();
    std::vector<Stroke> strokes;
    for (int p = 0; p < layout.pageCount(); ++p)
        for (const auto& it : layout.pages[size_t(p)].items)
            if (it.kind == report::PlacedItem::Kind::Text && !it.plainText.isEmpty()) {
                QFont f(it.font.name.isEmpty() ? report::defaultFontName() : it.font.name);
                f.setPointSizeF(report::effectiveFontSize(it.font.size));
                f.setBold(it.font.bold);
                // drawText takes the baseline, not the top of the box, hence the 180 twips (an
                // eighth of an inch) added to the top.
                strokes.push_back(
                    {p, QPointF(it.rect.left(), it.rect.top() + 180), f, it.plainText});
            }
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath("direct.pdf"));
        // One device unit becomes one twip, so the layout's coordinates are used unscaled; the
        // zero margins put the origin at the page corner.
        writer.setResolution(report::kTwipsPerInch);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        int page = 0;
        for (const Stroke& s : strokes) {
            // The writer already starts on its first page, and the strokes are in page order. The
            // loop also steps over a page without text.
            while (page < s.page) {
                writer.newPage();
                ++page;
            }
            painter.setFont(s.font);
            painter.drawText(s.at, s.text);
        }
        painter.end();
    }
    state.counters["pages"] = layout.pageCount();
}

void LayoutPassOf200Pages(benchmark::State& state) {
    const report::RowSet rows = labRows();
    for (auto _ : state) {
        // Building the report is timed too, since a kept one could answer from its existing
        // layout.
        auto r = labReport(rows);
        benchmark::DoNotOptimize(r->layout().pageCount());
    }
}

}  // namespace

BENCHMARK(LabReport200Pages_layer)
    ->Name("LabReport200Pages/layer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(LabReport200Pages_direct)
    ->Name("LabReport200Pages/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(LayoutPassOf200Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed; no
    // display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
