// Form objects: written once, painted on the pages their options choose.
#include <gtest/gtest.h>

#include "PdfWriterSupport.h"
#include "support/ErrorOf.h"
#include "support/PdfTools.h"

using printing::clsPDFCreator;
using testsupport::errorOf;

namespace {

// The pages of a three-page file on which a watermark form object shows.
QList<int> pagesShowingWatermark(int options, bool drawOnPageTwo = false) {
    pdftest::PdfFile file;
    // One step for each page. The first and third stay empty and still make a page, so only page
    // two has text of its own.
    std::vector<pdftest::Step> pages(3);
    pages[1] = [&](clsPDFCreator& p) {
        if (drawOnPageTwo) p.DrawObject(QStringLiteral("Mark"));
        p.DrawText(36, 36, QStringLiteral("body"), QStringLiteral("F1"), 10);
    };
    pdftest::writePdf(
        file, {},
        [&](clsPDFCreator& p) {
            p.LoadFont(QStringLiteral("F1"), QStringLiteral("Arial"), 0);
            // The font is loaded before the object starts, because the text inside it already
            // needs F1.
            p.StartObject(QStringLiteral("Mark"), options);
            p.DrawText(200, 400, QStringLiteral("COPY"), QStringLiteral("F1"), 40);
            p.EndObject();
        },
        pages);
    QList<int> shown;
    // The reader's page text includes what a painted form object shows, so COPY appears only on
    // pages that paint it.
    const QStringList texts = testsupport::pdfPageTexts(file.path());
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i].contains(QLatin1String("COPY"))) shown << i + 1;
    return shown;
}

TEST(PdfForms, OptionsChooseThePagesAFormObjectIsPaintedOn) {
    // Seen as bits, 2 alone gives page 2, and 4 with 2 gives all three pages. Adding 8 takes the
    // first page away, so 12 leaves page 3 and 14 leaves pages 2 and 3.
    EXPECT_EQ(pagesShowingWatermark(14), (QList<int>{2, 3}));
    EXPECT_EQ(pagesShowingWatermark(6), (QList<int>{1, 2, 3}));
    EXPECT_EQ(pagesShowingWatermark(7), (QList<int>{1, 2, 3}));
    EXPECT_EQ(pagesShowingWatermark(12), (QList<int>{3}));
    EXPECT_EQ(pagesShowingWatermark(2), (QList<int>{2}));
    // With 1 alone no page paints the object by itself; it waits for a DrawObject, as the next
    // line shows.
    EXPECT_EQ(pagesShowingWatermark(1), QList<int>{});
    EXPECT_EQ(pagesShowingWatermark(1, true), (QList<int>{2}));
}

TEST(PdfForms, FormObjectTakesItsBoxFromTheMarginAndComesFirstOnItsPages) {
    pdftest::PdfFile file;
    const QByteArray pdf = pdftest::writePdf(
        file, [](clsPDFCreator& p) { p.setMargin(36); },
        [](clsPDFCreator& p) {
            p.StartObject(QStringLiteral("Frame"), 7);
            p.Rectangle(36, 36, 523.2f, 770, printing::PathStroke);
            p.EndObject();
            p.StartObject(QStringLiteral("Inner"), 6);
            // A form object may not paint itself, nor one never started.
            EXPECT_EQ(errorOf([&] { p.DrawObject(QStringLiteral("Inner")); }),
                      base::err::InvalidCall);
            EXPECT_EQ(errorOf([&] { p.DrawObject(QStringLiteral("Later")); }),
                      base::err::InvalidCall);
            // Frame has been ended, so it may be painted inside another object.
            p.DrawObject(QStringLiteral("Frame"));
            p.EndObject();
            // A name stays taken after its object has ended.
            EXPECT_EQ(errorOf([&] { p.StartObject(QStringLiteral("Frame"), 0); }),
                      base::err::InvalidCall);
        },
        {[](clsPDFCreator& p) { p.MoveTo(0, 0); }});
    // The box is the page less the margin on each side: 595.2 - 36 = 559.2 and 842 - 36 = 806. The
    // length of 26 counts the line ends too: 3 bytes for n, 20 for the rectangle and 3 for S.
    EXPECT_TRUE(
        pdf.contains("5 0 obj\r\n<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /Frame\r"
                     "/BBox [36 36 559.2 806]\r/Matrix [1 0 0 1 0 0]\r/Length 6 0 R >>\rstream\r\n"
                     "n\r\n36 36 523.2 770 re\r\nS\r\nendstream\r\nendobj\r\n6 0 obj\r\n26\r\n"));
    EXPECT_TRUE(
        pdf.contains("7 0 obj\r\n<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /Inner\r"));
    // The page after them takes 9, 10 and 11; both form objects come first in it.
    EXPECT_TRUE(pdf.contains("9 0 obj\r\n<<\r/Type /Page\r/Parent 3 0 R\r/Contents 10 0 R\r>>"));
    // Streams are counted from 0, so 2 is the page's, after those of the two form objects. The
    // objects are painted in the order in which they were started.
    EXPECT_EQ(pdftest::streamLines(pdf, 2), (QStringList{"/Frame Do", "/Inner Do", "0 0 m"}));
    EXPECT_TRUE(pdf.contains("/XObject <<\r\r/Frame 5 0 R \r/Inner 7 0 R \r>>\r"));
    QString why;
    EXPECT_TRUE(pdftest::readersAccept(file.path(), &why)) << qPrintable(why);
}

TEST(PdfForms, FirstFormObjectOfAPlainFileTakesObjectsFiveAndSix) {
    pdftest::PdfFile file;
    const QByteArray pdf = pdftest::writePdf(file, {},
                                             [](clsPDFCreator& p) {
                                                 // An object without content still gets its stream,
                                                 // with a length of 0, and its number for the length.
                                                 p.StartObject(QStringLiteral("Nothing"), 1);
                                                 p.EndObject();
                                             },
                                             {{}});
    // With no margin set the box is the whole page.
    EXPECT_TRUE(pdf.contains("/BBox [0 0 595.2 842]\r"));
    EXPECT_TRUE(pdf.contains(
        "stream\r\nendstream\r\nendobj\r\n6 0 obj\r\n0\r\nendobj\r\n7 0 obj\r\n<<\r/Type /Page\r"
        "/Parent 3 0 R\r/Contents 8 0 R\r>>\r\nendobj\r\n8 0 obj\r\n<< /Length 9 0 R >>"));
}

}  // namespace
