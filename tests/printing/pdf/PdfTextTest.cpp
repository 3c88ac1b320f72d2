// Text objects, text widths and the graphics state operators, as written lines
// and as PDF readers show them.
#include <gtest/gtest.h>

#include "PdfWriterSupport.h"
#include "support/ErrorOf.h"
#include "support/PdfTools.h"

using pdftest::drawnLines;
using printing::clsPDFCreator;
using testsupport::errorOf;

namespace {

// The tests pass these as font names, and the writer puts the same names after the slash in the Tf
// line.
const QString F1 = QStringLiteral("F1");  // Arial, loaded by drawnLines
const QString F2 = QStringLiteral("F2");  // Courier New

// Without an angle the position goes into Td; with one, a full text matrix in Tm takes the place
// of that line, so the object keeps its five lines.
TEST(PdfText, DrawTextWritesOneTextObjectOfFiveLines) {
    EXPECT_EQ(
        drawnLines([](clsPDFCreator& p) { p.DrawText(10, 20, QStringLiteral("Hello"), F1, 8); }),
        (QStringList{"BT", "/F1 8 Tf", "10 20 Td", "(Hello) Tj", "ET"}));
    // At 90 degrees the cosine is 0 and the sine is 1, which makes the matrix 0 1 -1 0, followed
    // by the position.
    EXPECT_EQ(drawnLines(
                  [](clsPDFCreator& p) { p.DrawText(10, 20, QStringLiteral("Up"), F1, 8, 0, 90); }),
              (QStringList{"BT", "/F1 8 Tf", "0 1 -1 0 10 20 Tm", "(Up) Tj", "ET"}));
    EXPECT_EQ(drawnLines([](clsPDFCreator& p) {
                  p.DrawText(1, 2, QStringLiteral("(a) \\ b"), F2, 9.5f);
              }).at(3),
              QStringLiteral("(\\(a\\) \\\\ b) Tj"));
    // Positions in the caller's unit, converted once.
    EXPECT_EQ(drawnLines([](clsPDFCreator& p) { p.DrawText(1, 0.5, QStringLiteral("x"), F1, 8); },
                         [](clsPDFCreator& p) { p.setScaleMode(printing::ScaleInches); })
                  .at(2),
              QStringLiteral("72 36 Td"));
}

// The x passed in is the anchor: right alignment starts the text a full width before it, 100 -
// 22.23 = 77.77, and centring half a width before it, 100 - 11.115 = 88.885.
TEST(PdfText, AlignedTextStartsWhereItsWidthSays) {
    const struct {
        int align;
        const char* td;
    } cases[] = {
        {printing::AlignLeft, "100 20 Td"},
        {printing::AlignRight, "77.77 20 Td"},  // "Total" at 10 points is 22.23 wide
        {printing::AlignCentre, "88.885 20 Td"},
        {7, "100 20 Td"},  // any other value is left
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawnLines([&](clsPDFCreator& p) {
                      // The third line, index 2, is the Td line, where the computed start is
                      // written.
                      p.DrawText(100, 20, QStringLiteral("Total"), F1, 10, c.align);
                  }).at(2),
                  QString::fromLatin1(c.td))
            << c.align;
}

// The expectations run inside the writer's steps because length depends on the fonts loaded and on
// the text state at that moment. The order matters: the scale mode set in one step is still in
// force in the next.
TEST(PdfText, WidthsFollowTheFontSizeTextStateAndUnit) {
    pdftest::PdfFile file;
    pdftest::writePdf(
        file, {},
        [](clsPDFCreator& p) {
            p.LoadFont(QStringLiteral("FontArial"), QStringLiteral("Arial"), 0);
            // A font loaded this way can be named in DrawText but brings no widths, which the zero
            // length and the refused alignment below rely on.
            p.LoadFontStandard(QStringLiteral("Fnt4"), QStringLiteral("Courier New"), 3);
            // The glyph widths of T, o, t, a and l are 611, 556, 278, 556 and 222 thousandths of
            // the size, 2223 together, so 10 points give 22.23.
            EXPECT_FLOAT_EQ(p.length(QStringLiteral("Total"), QStringLiteral("FontArial"), 10),
                            22.23f);
            // Font names are matched without regard to case.
            EXPECT_FLOAT_EQ(p.length(QStringLiteral("Total"), QStringLiteral("fontarial"), 10),
                            22.23f);
            // An empty text, a font without widths and an unknown font name all measure 0 instead
            // of raising an error.
            EXPECT_EQ(p.length(QString(), QStringLiteral("FontArial"), 10), 0.f);
            EXPECT_EQ(p.length(QStringLiteral("Total"), QStringLiteral("Fnt4"), 10), 0.f);
            EXPECT_EQ(p.length(QStringLiteral("Total"), QStringLiteral("Nothing"), 10), 0.f);
            // A tab lies outside the widths: Arial's default width.
            EXPECT_FLOAT_EQ(p.length(QStringLiteral("\t"), QStringLiteral("FontArial"), 1000),
                            272.f);
            p.setScaleMode(printing::ScaleMillimetres);
            // The width is turned from points into the caller's unit: 22.23 / 72 * 25.4 = 7.84225
            // millimetres.
            EXPECT_NEAR(p.length(QStringLiteral("Total"), QStringLiteral("FontArial"), 10),
                        7.84225f, 1e-5);
            // Back to points, so that the page steps can state their expected widths and positions
            // in points.
            p.setScaleMode(printing::ScalePoints);
        },
        {[](clsPDFCreator& p) {
             p.SetWordSpacing(2);
             p.SetCharSpacing(0.5);
             // The glyphs make 1.612 * 12 = 19.344; character spacing adds 0.5 for each of the
             // three characters and word spacing 2 for the one blank, 22.844 in all.
             EXPECT_FLOAT_EQ(p.length(QStringLiteral("A B"), QStringLiteral("FontArial"), 12),
                             22.844f);
             // Scaling applies to the spacing as well as to the glyphs: half of 22.844 is 11.422.
             p.SetTextHorizontalScaling(50);
             EXPECT_FLOAT_EQ(p.length(QStringLiteral("A B"), QStringLiteral("FontArial"), 12),
                             11.422f);
             // A standard font has no widths to place an aligned text by.
             EXPECT_EQ(errorOf([&] {
                           p.DrawText(500, 20, QStringLiteral("x"), QStringLiteral("Fnt4"), 10, 1);
                       }),
                       base::err::InvalidCall);
         },
         [](clsPDFCreator& p) {
             // Each page starts its text state afresh, without writing it.
             EXPECT_FLOAT_EQ(p.length(QStringLiteral("A B"), QStringLiteral("FontArial"), 12),
                             19.344f);
         }});
    // The second page just measures, so its stream has to be empty; any state operator written at
    // the start of a page would show up here.
    EXPECT_TRUE(pdftest::streamLines(file.bytes(), 1).isEmpty());
}

TEST(PdfText, ReadersGiveBackWhatWasDrawnAndWhereItEnds) {
    pdftest::PdfFile file;
    // The euro sign and the en dash have code page bytes that differ from their Unicode numbers,
    // and the parentheses and the backslash need escaping, so one string covers both steps of
    // writing a text.
    const QString text = QStringLiteral(u"Caf\u00e9 \u20ac 1\u20132 (net) \\ 5");
    pdftest::writePdf(
        file, {},
        [](clsPDFCreator& p) {
            p.LoadFont(QStringLiteral("FontArial"), QStringLiteral("Arial"), 0);
            p.LoadFont(QStringLiteral("FontCourierBold"), QStringLiteral("Courier New"), 1);
        },
        {[&](clsPDFCreator& p) {
            p.DrawText(50, 750, text, QStringLiteral("FontArial"), 12);
            // Alpha and beta are not in the code page and must come out as two question marks,
            // with the rest of the text intact.
            p.DrawText(50, 700, QStringLiteral(u"\u03b1\u03b2 ok"), QStringLiteral("FontArial"),
                       12);
            p.DrawText(500, 650, QStringLiteral("Amount"), QStringLiteral("FontArial"), 12, 1);
            p.DrawText(300, 600, QStringLiteral("Centre"), QStringLiteral("FontCourierBold"), 12,
                       2);
        }});
    const QString page = testsupport::pdfPageTexts(file.path()).value(0);
    EXPECT_TRUE(page.contains(text)) << qPrintable(page);
    // A character outside the code page is a question mark, one per character.
    EXPECT_TRUE(page.contains(QStringLiteral("?? ok"))) << qPrintable(page);
    const auto words = testsupport::pdfWords(file.path());
    const testsupport::PdfWord amount = testsupport::expectWord(words, QStringLiteral("Amount"));
    // Right-aligned text ends at the x it was given, whatever its width.
    EXPECT_NEAR(amount.xMax, 500, 0.5);
    const testsupport::PdfWord centre = testsupport::expectWord(words, QStringLiteral("Centre"));
    EXPECT_NEAR((centre.xMin + centre.xMax) / 2, 300, 0.5);
    // Each Courier New glyph is 0.6 of the size wide, so six letters at 12 points take 43.2.
    EXPECT_NEAR(centre.xMax - centre.xMin, 6 * 0.6 * 12, 0.5);
    QString why;
    EXPECT_TRUE(pdftest::readersAccept(file.path(), &why)) << qPrintable(why);
}

// Red is in the low byte of a value, and each byte is divided by 255: 128 gives 0.502. The bits
// above the third byte are dropped, so 16777216 is black. For a fill, 0 down to -255 is a gray
// level written with g. A value with the top bit set and a small low part names a system colour
// and is written as three components.
TEST(PdfGraphicsState, ColoursAreWrittenAsComponentsOrGrayLevels) {
    const struct {
        bool stroke;
        std::int32_t value;
        const char* line;
    } cases[] = {
        {true, 255, "1 0 0 RG"},
        {true, 16777215, "1 1 1 RG"},
        {true, 8421504, "0.502 0.502 0.502 RG"},
        {true, 16777216, "0 0 0 RG"},
        {true, 0x00FF8000, "0 0.502 1 RG"},  // blue in the high byte
        {false, 0, "0 g"},
        {false, -255, "1 g"},
        {false, -128, "0.502 g"},
        // System colours: window text and window background.
        {true, static_cast<std::int32_t>(0x80000008u), "0 0 0 RG"},
        {false, static_cast<std::int32_t>(0x80000005u), "1 1 1 rg"},
        {false, static_cast<std::int32_t>(0x8000000Fu), "0.941 0.941 0.941 rg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawnLines([&](clsPDFCreator& p) {
                      c.stroke ? p.SetColorStroke(c.value) : p.SetColorFill(c.value);
                  }),
                  QStringList{QString::fromLatin1(c.line)})
            << c.value;
}

// Gray levels end at -255, so -256 is the first value past them. A value of the system colour form
// whose index names no element gets a different error from one that is out of range.
TEST(PdfGraphicsState, ColoursThatAreNoColourAreRefusedWithoutWriting) {
    const struct {
        std::int32_t value;
        int error;
    } cases[] = {
        {-256, base::err::Overflow},
        {static_cast<std::int32_t>(0xFF0000FFu), base::err::Overflow},
        {static_cast<std::int32_t>(0x800000FFu), base::err::InvalidCall},  // no such element
    };
    for (const auto& c : cases) {
        // The error is taken inside the step, so the page completes and its empty content proves
        // that the check comes before any output.
        int error = 0;
        const QStringList lines = drawnLines(
            [&](clsPDFCreator& p) { error = errorOf([&] { p.SetColorFill(c.value); }); });
        EXPECT_EQ(error, c.error) << c.value;
        EXPECT_TRUE(lines.isEmpty()) << c.value;
    }
}

// Unlike a bad colour, a value out of range here raises no error: the call just writes nothing.
// The pairs mark the limits, such as cap 1 written and caps -1 and 3 dropped, or miter 1 written
// and 0.5 dropped. A value inside the range is written as given, so rendering 1.5 is not rounded.
TEST(PdfGraphicsState, StateOperatorsWriteOnlyValuesInRange) {
    const struct {
        const char* name;
        pdftest::Step draw;
        QStringList lines;
    } cases[] = {
        {"cap 3", [](clsPDFCreator& p) { p.SetLineCap(3); }, {}},
        {"cap -1", [](clsPDFCreator& p) { p.SetLineCap(-1); }, {}},
        {"cap 1", [](clsPDFCreator& p) { p.SetLineCap(1); }, {"1 J"}},
        {"join 3", [](clsPDFCreator& p) { p.SetLineJoin(3); }, {}},
        {"join 2", [](clsPDFCreator& p) { p.SetLineJoin(2); }, {"2 j"}},
        {"miter 0.5", [](clsPDFCreator& p) { p.SetMiterLimit(0.5); }, {}},
        {"miter 1", [](clsPDFCreator& p) { p.SetMiterLimit(1); }, {"1 M"}},
        {"rendering 3", [](clsPDFCreator& p) { p.SetTextRenderingMode(3); }, {}},
        {"rendering 2", [](clsPDFCreator& p) { p.SetTextRenderingMode(2); }, {"2 Tr"}},
        {"rendering 1.5", [](clsPDFCreator& p) { p.SetTextRenderingMode(1.5); }, {"1.5 Tr"}},
        {"solid", [](clsPDFCreator& p) { p.SetDash(0, 0); }, {"[ ] 0 d"}},
        {"dash 3 0", [](clsPDFCreator& p) { p.SetDash(3, 0); }, {"[3 0] 0 d"}},
        {"spacing twice",
         [](clsPDFCreator& p) {
             // The second call sets the value already in force and still writes its line: the
             // writer does not leave out repeated state.
             p.SetCharSpacing(1);
             p.SetCharSpacing(1);
         },
         {"1 Tc", "1 Tc"}},
        {"scaling", [](clsPDFCreator& p) { p.SetTextHorizontalScaling(80); }, {"80 Tz"}},
    };
    for (const auto& c : cases) EXPECT_EQ(drawnLines(c.draw), c.lines) << c.name;
    // Lengths follow the unit, spacing does not.
    const QStringList inches = drawnLines(
        [](clsPDFCreator& p) {
            // Half an inch is 36 points, and the dash of 0.1 and 0.05 becomes 7.2 and 3.6, while
            // word spacing is written as 0.5 because it is taken in points in any scale mode.
            p.SetLineWidth(0.5);
            p.SetWordSpacing(0.5);
            p.SetDash(0.1f, 0.05f);
        },
        [](clsPDFCreator& p) { p.setScaleMode(printing::ScaleInches); });
    EXPECT_EQ(inches, (QStringList{"36 w", "0.5 Tw", "[7.2 3.6] 0 d"}));
}

}  // namespace
