// The demo report written to PDF, read back with qpdf and poppler.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ReportTesting.h"
#include "support/PdfTools.h"

namespace {

using testsupport::findWord;

// Each test gets its own fixture object, so the demo is built and exported anew in a temporary
// folder that goes with it. The report is kept beside the file so that a test can take positions
// from report->layout() and look for them in the PDF.
class DemoPdf : public ::testing::Test {
protected:
    void SetUp() override {
        // 40 rows in each of three heads make 120 rows, which the first test expects on exactly
        // three pages.
        report = reporttest::demoReport(40);
        pdf = dir.filePath("demo.pdf");
        const report::OutputResult r = report::exportPdf(*report, pdf);
        // A fatal failure in SetUp keeps the test body from running, so no test reads a PDF that
        // was not written.
        ASSERT_TRUE(r.done()) << r.error.toStdString();
    }
    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<report::Report> report;
};

TEST_F(DemoPdf, ThreeA4PagesWithHeaderPageNumbersAndRepeatedGroupHeader) {
    QString check;
    EXPECT_TRUE(testsupport::qpdfCheck(pdf, &check)) << check.toStdString();
    const testsupport::PdfInfo info = testsupport::pdfInfo(pdf);
    EXPECT_EQ(info.pages, 3);
    EXPECT_NEAR(info.width, 595.3, 0.5);
    EXPECT_NEAR(info.height, 841.9, 0.5);
    EXPECT_TRUE(info.raw.contains("595 x 842 pts (A4)")) << info.raw.toStdString();

    const QStringList pages = testsupport::pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QString page = pages[p];
        EXPECT_TRUE(page.contains("City Pathology Laboratory")) << p;
        EXPECT_TRUE(page.contains("Test Name")) << p;
        // Each page must hold its own number and neither of the others: page index 0 has "Page 1
        // of 3" but not "Page 2 of 3" or "Page 3 of 3".
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(page.contains(QString("Page %1 of 3").arg(n)), n == p + 1) << p << " " << n;
    }
    // Each page that continues a head starts with that head's name again.
    const report::Layout& layout = report->layout();
    // Starts at the second page, since nothing can be continued on the first.
    for (int p = 1; p < 3; ++p) {
        const auto body = reporttest::itemsOf(layout, p, "D1");
        ASSERT_FALSE(body.empty());
        const QString firstTest = body.front()->plainText;
        // Row names are Test<head>x<row>, so the x matters: "Test2x1" is a head's first row, while
        // "Test2x11" and "Test2x21" do not end in "x1".
        if (firstTest.endsWith("x1")) continue;  // a head that starts here
        const auto heads = reporttest::itemsOf(layout, p, "GH1-1");
        ASSERT_FALSE(heads.empty()) << p;
        const auto* head = heads[1];  // the band, then the name
        EXPECT_LT(head->rect.top(), body.front()->rect.top());
        EXPECT_EQ(head->plainText,
                  QString(firstTest.startsWith("Test2") ? "BIOCHEMISTRY" : "SEROLOGY"));
        EXPECT_TRUE(pages[p].indexOf(head->plainText) < pages[p].indexOf(firstTest));
    }
    EXPECT_TRUE(pages[2].contains("End of Report"));
}

TEST_F(DemoPdf, TextsStandWhereTheirTwipsPlaceThem) {
    const auto words = testsupport::pdfWords(pdf);
    // The captions: 1-inch margin plus their lefts of 100, 3195, 4735 and 5642 twips.
    const std::pair<const char*, double> captions[] = {
        {"Test", 77}, {"Result", 231.75}, {"Units", 308.75}, {"Normal", 354.1}};
    // The layout counts in twips and the PDF in points, 20 twips to the point: (1440 + 100) / 20 =
    // 77 and (1440 + 3195) / 20 = 231.75. findWord looks for a single word, so only the first word
    // of a caption like "Normal Range" is given.
    for (const auto& [text, x] : captions) {
        const auto* w = findWord(words, text, 1);
        ASSERT_TRUE(w) << text;
        EXPECT_NEAR(w->xMin, x, 1.0) << text;
    }
    // Every left-aligned text of every page at (margin + left) / 20 and its top.
    const report::Layout& layout = report->layout();
    // The break below leaves a page after its first D1 text, so the count reaches 3 only when each
    // of three pages has a row text that was found in the PDF.
    int checked = 0;
    for (int p = 0; p < layout.pageCount(); ++p)
        for (const auto& it : layout.pages[p].items) {
            // Only row fields are compared. They set no alignment, so their words begin at
            // rect.left(), whereas the title and the head names are aligned within a box as wide
            // as the page allows.
            if (it.kind != report::PlacedItem::Kind::Text || it.section != "D1") continue;
            // Layout pages count from 0 and findWord's from 1, hence p + 1.
            const auto* w = findWord(words, it.plainText.split(' ').first(), p + 1);
            ASSERT_TRUE(w) << it.plainText.toStdString();
            EXPECT_NEAR(w->xMin, it.rect.left() / 20.0, 1.0) << it.plainText.toStdString();
            EXPECT_NEAR(w->yMin, it.rect.top() / 20.0, 1.0) << it.plainText.toStdString();
            ++checked;
            break;
        }
    EXPECT_EQ(checked, 3);
}

TEST_F(DemoPdf, EmbedsTheMetricTwinsOfArialTimesAndCourier) {
    const QStringList fonts = testsupport::pdfFonts(pdf);
    ASSERT_FALSE(fonts.isEmpty());
    QStringList names;
    // An entry is the font's name, a bar and further columns; the last must be "yes", and the name
    // is cut off before the first bar.
    for (const QString& f : fonts) {
        EXPECT_TRUE(f.endsWith("|yes")) << f.toStdString();
        names << f.section('|', 0, 0);
    }
    // The demo uses each face somewhere: Times bold in the title, Arial bold in the captions,
    // Courier in the results, italic in the closing line. The pattern allows a subset prefix
    // ending in "+", and its $ keeps LiberationSans from also matching LiberationSans-Bold. One
    // match each means that a face is embedded once for the whole document.
    for (const char* face : {"LiberationSans", "LiberationSans-Bold", "LiberationSerif-Bold",
                             "LiberationMono", "LiberationSans-Italic"})
        EXPECT_TRUE(names.filter(QRegularExpression(QString("(^|\\+)%1$").arg(face))).size() == 1)
            << face << " in " << names.join(", ").toStdString();
}

TEST_F(DemoPdf, StoredColourNumbersPrintAsTheirColours) {
    // At 72 dots per inch a pixel is a point, so twips divided by 20 give pixel coordinates
    // directly.
    const QImage page = testsupport::pdfPageImage(pdf, 1, 72);
    ASSERT_FALSE(page.isNull());
    const report::Layout& layout = report->layout();
    // The grey band behind the first head: 13160660 is red 212, green 208, blue 200.
    const auto band = reporttest::itemsOf(layout, 0, "GH1-1").front();
    ASSERT_EQ(band->kind, report::PlacedItem::Kind::Box);
    // Sampled 10 pixels in and 2 down from the band's corner, clear of its edges, because the
    // comparison is exact. Red is the low byte of the stored number: 212 + 208 * 256 + 200 * 65536
    // = 13160660.
    const QColor grey = page.pixelColor(band->rect.left() / 20 + 10, band->rect.top() / 20 + 2);
    EXPECT_EQ(grey, QColor(212, 208, 200));
    // An abnormal result (every fifth row) in 255, red.
    const report::PlacedItem* red = nullptr;
    // The first match is the fifth row, whose ABNORMAL is "Y" and whose value is 14.
    for (const auto& it : layout.pages[0].items)
        if (it.name == "RESULT" && it.colour == QColor(255, 0, 0)) {
            red = &it;
            break;
        }
    ASSERT_TRUE(red);
    int redPixels = 0;
    // Forty pixels from the field's left edge are ample for a two-digit value and stay within its
    // column.
    const QRect box(red->rect.left() / 20, red->rect.top() / 20, 40, red->rect.height() / 20);
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const QColor c = page.pixelColor(x, y);
            // Smoothed glyph edges blend red with the paper, so nearly red pixels count too, and
            // more than three are wanted.
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++redPixels;
        }
    EXPECT_GT(redPixels, 3);
}

TEST(PdfExport, ReplacesAnExistingFileAndReportsAPathItCannotWrite) {
    QTemporaryDir dir;
    auto r = reporttest::demoReport(2);
    const QString path = dir.filePath("Report.pdf");
    {
        // The inner block closes the file, so its bytes are on disk before the export writes to
        // the same path. They are no PDF, so the qpdf check can pass only if they were replaced.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a pdf");
    }
    EXPECT_TRUE(report::exportPdf(*r, path).done());
    EXPECT_TRUE(testsupport::qpdfCheck(path));
    EXPECT_EQ(testsupport::pdfInfo(path).pages, 1);

    // A folder that does not exist makes the export return a failed result naming the path, as
    // opposed to throwing. An empty path fails as well.
    const report::OutputResult bad =
        report::exportPdf(*r, dir.filePath("no/such/folder/Report.pdf"));
    EXPECT_TRUE(bad.failed());
    EXPECT_TRUE(bad.error.contains("no/such/folder/Report.pdf")) << bad.error.toStdString();
    EXPECT_TRUE(report::exportPdf(*r, "").failed());
}

struct PaperCase {
    const char* name;
    std::function<void(report::Report&)> set;
    double width, height;  // points
};

TEST(PdfExport, PaperSizesAndOrientations) {
    // Sizes are in points, while setCustomPaper takes twips: 4 * 1440 / 20 = 288 and 8 * 1440 / 20
    // = 576. Landscape swaps A4's two sides.
    const PaperCase cases[] = {
        {"A4 portrait", [](report::Report&) {}, 595.3, 841.9},
        {"A4 landscape", [](report::Report& r) { r.setOrientation(QPageLayout::Landscape); }, 841.9,
         595.3},
        {"A5", [](report::Report& r) { r.setPaper(QPageSize::A5); }, 419.5, 595.3},
        {"4-inch roll", [](report::Report& r) { r.setCustomPaper(4 * 1440, 8 * 1440); }, 288, 576},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        report::Report r;
        c.set(r);
        // 360 twips are 18 points, where the word placed at left 0 must begin on every paper.
        r.setLeftMargin(360);
        r.setRightMargin(200.5);  // whole twips, a half to the even neighbour
        r.reportHeader().section(1).addText("Paper", 0, 0);
        EXPECT_EQ(r.rightMargin(), 200) << c.name;
        // 560 is the left margin of 360 plus the right one as rounded, 200; rounding up to 201
        // would make this fail by one twip.
        EXPECT_EQ(r.printableWidth(), r.pageWidth() - 560) << c.name;
        EXPECT_NEAR(r.pageWidth() / 20.0, c.width, 0.5) << c.name;
        const QString path = dir.filePath(QString(c.name) + ".pdf");
        ASSERT_TRUE(report::exportPdf(r, path).done()) << c.name;
        const auto info = testsupport::pdfInfo(path);
        EXPECT_NEAR(info.width, c.width, 0.6) << c.name;
        EXPECT_NEAR(info.height, c.height, 0.6) << c.name;
        const auto* w = findWord(testsupport::pdfWords(path), "Paper");
        ASSERT_TRUE(w) << c.name;
        EXPECT_NEAR(w->xMin, 18, 1.0) << c.name;
    }
}

}  // namespace
