// Paper size, margin, orientation and units, and the numbers the file carries.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "PdfWriterSupport.h"
#include "app/printing/pdf/PdfSyntax.h"

using printing::clsPDFCreator;

namespace {

// Writes a file with one empty page and cuts out the page tree's dictionary, where the boxes and
// the rotation stand. The "+ 2" keeps the closing ">>" and drops the line end after it.
QByteArray pageTree(const pdftest::Step& setUp) {
    pdftest::PdfFile file;
    const QByteArray pdf = pdftest::writePdf(file, setUp, {}, {{}});
    const qsizetype at = pdf.indexOf("<<\r/Type /Pages");
    return pdf.mid(at, pdf.indexOf(">>\r\n", at) - at + 2);
}

// Lengths are turned into points as they are set: 210 mm is 210 / 25.4 * 72 = 595.276. The margin
// moves all four sides of the crop box inwards and leaves the media box alone, so 36 points give
// 595.2 - 36 = 559.2 and 842 - 36 = 806.
TEST(PdfPageSetup, BoxesFollowTheSizeUnitAndMargin) {
    const struct {
        const char* name;
        pdftest::Step setUp;
        const char* mediaBox;
        const char* cropBox;
    } cases[] = {
        {"defaults, A4", {}, "[0 0 595.2 842]", "[0 0 595.2 842]"},
        {"margin of 36 points", [](clsPDFCreator& p) { p.setMargin(36); }, "[0 0 595.2 842]",
         "[36 36 559.2 806]"},
        {"210 x 297 mm",
         [](clsPDFCreator& p) {
             p.setScaleMode(printing::ScaleMillimetres);
             p.setPaperWidth(210);
             p.setPaperHeight(297);
         },
         "[0 0 595.276 841.89]", "[0 0 595.276 841.89]"},
        {"21 x 29.7 cm",
         [](clsPDFCreator& p) {
             p.setScaleMode(printing::ScaleCentimetres);
             p.setPaperWidth(21);
             p.setPaperHeight(29.7f);
         },
         "[0 0 595.276 841.89]", "[0 0 595.276 841.89]"},
        {"the tabular landscape page, 27.5 x 20 cm",
         [](clsPDFCreator& p) {
             p.setScaleMode(printing::ScaleCentimetres);
             p.setPaperWidth(27.5f);
             p.setPaperHeight(20);
         },
         "[0 0 779.528 566.929]", "[0 0 779.528 566.929]"},
        {"8.5 x 11 in",
         [](clsPDFCreator& p) {
             p.setScaleMode(printing::ScaleInches);
             p.setPaperWidth(8.5f);
             p.setPaperHeight(11);
         },
         "[0 0 612 792]", "[0 0 612 792]"},
        {"a page form of 11906 x 16838 twips",
         [](clsPDFCreator& p) {
             p.setScaleMode(printing::ScaleInches);
             // A twip is 1/1440 inch, so the division gives inches and the result is 11906 / 20 =
             // 595.3 points.
             p.setPaperWidth(11906.f / 1440);
             p.setPaperHeight(16838.f / 1440);
         },
         "[0 0 595.3 841.9]", "[0 0 595.3 841.9]"},
        {"a unit set after a length does not convert it again",
         [](clsPDFCreator& p) {
             p.setPaperWidth(8.5f);
             p.setScaleMode(printing::ScaleInches);
         },
         "[0 0 8.5 842]", "[0 0 8.5 842]"},
        {"a paper size after a custom size",
         [](clsPDFCreator& p) {
             p.setPaperWidth(100);
             p.setPaperSize(printing::PaperA3);
         },
         "[0 0 842 1190.5]", "[0 0 842 1190.5]"},
        {"an unknown paper size keeps the custom size",
         [](clsPDFCreator& p) {
             p.setPaperWidth(100);
             p.setPaperSize(7);
         },
         "[0 0 100 842]", "[0 0 100 842]"},
        {"letter", [](clsPDFCreator& p) { p.setPaperSize(printing::PaperLetter); }, "[0 0 612 792]",
         "[0 0 612 792]"},
        {"an unknown unit makes lengths 0",
         [](clsPDFCreator& p) {
             // Unit 4 is not known to the writer, so the margin of 1 becomes 0 and the crop box
             // stays equal to the media box; the default paper size, set before, is not touched.
             p.setScaleMode(4);
             p.setMargin(1);
         },
         "[0 0 595.2 842]", "[0 0 595.2 842]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray tree = pageTree(c.setUp);
        EXPECT_TRUE(tree.contains("\r/MediaBox " + QByteArray(c.mediaBox) + "\r"))
            << tree.constData();
        // The two CRs before Kids enclose the empty place that a Rotate entry would take.
        EXPECT_TRUE(tree.contains("\r/CropBox " + QByteArray(c.cropBox) + "\r\r/Kids"))
            << tree.constData();
    }
}

TEST(PdfPageSetup, OrientationOneAddsRotateAndNothingElse) {
    const QByteArray upright = pageTree({});
    QByteArray turned = pageTree([](clsPDFCreator& p) { p.setOrientation(1); });
    EXPECT_TRUE(turned.contains("]\r/Rotate 90\r/Kids"));
    // Taking out the entry's text, but not its CR, leaves the same empty place as in the upright
    // page, so the two trees must then match byte for byte. The replace changes the array itself,
    // which is why it is not const.
    EXPECT_EQ(turned.replace("/Rotate 90", ""), upright);
}

TEST(PdfPageSetup, NumberTextRoundsHalfToEvenAndWritesAPointInEveryLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string cNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // Where the locale is not installed, the call returns null and changes nothing, so the test
    // then covers only the Qt side.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where the system has it
    // At most three decimals are kept, without trailing zeros, exponent or grouping. 0.0625 is
    // exact in binary and lies halfway, so it goes to the even 0.062; -0.0004 rounds to zero and
    // must lose its sign as well.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {841.8897, "841.89"},
        {0.0625, "0.062"},
        {-12.5, "-12.5"},
        {612, "612"},
        {0.0004, "0"},
        {-0.0004, "0"},
        {0.0015, "0.002"},
        {1234567.25, "1234567.25"},
        {595.2f, "595.2"},
        {-0.5, "-0.5"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(printing::pdf::NumberText(c.value), c.text) << c.value;
    // A whole file written under that locale.
    const QByteArray tree = pageTree([](clsPDFCreator& p) { p.setMargin(0.5f); });
    // Both locales belong to the whole process and are put back once the file is written, before
    // its numbers are checked.
    std::setlocale(LC_NUMERIC, cNumeric.c_str());
    QLocale::setDefault(before);
    EXPECT_TRUE(tree.contains("/CropBox [0.5 0.5 594.7 841.5]")) << tree.constData();
}

}  // namespace
