// Paths and shapes as written lines, and as a renderer paints them.
#include <gtest/gtest.h>

#include <QImage>

#include "PdfWriterSupport.h"
#include "support/ErrorOf.h"
#include "support/PdfTools.h"

using pdftest::drawnLines;
using printing::clsPDFCreator;
using testsupport::errorOf;

namespace {

// Bit 1 strokes, bit 2 closes and bit 4 fills, and sums combine them: 3 writes h and then S, 5
// writes B, 7 writes b. With 6 the close is dropped, because a PDF fill closes open subpaths by
// itself. The last two cases show that higher bits are ignored: 8 & 7 is 0 and paints nothing, 15
// & 7 is 7 and writes b.
TEST(PdfPaths, PaintingFollowsTheLowThreeBitsOfOptions) {
    const struct {
        int options;
        QStringList paint;
    } cases[] = {
        {0, {}},    {1, {"S"}}, {2, {"h"}}, {3, {"h", "S"}}, {4, {"f"}},
        {5, {"B"}}, {6, {"f"}}, {7, {"b"}}, {8, {}},         {15, {"b"}},
    };
    for (const auto& c : cases) {
        const QStringList lines = drawnLines([&](clsPDFCreator& p) {
            p.MoveTo(10, 20);
            p.LineTo(110, 20, c.options);
        });
        // The move and the line are expected whatever the options are; options choose just the
        // operators that follow them.
        EXPECT_EQ(lines, QStringList({"10 20 m", "110 20 l"}) + c.paint) << c.options;
    }
}

// The curve control points stand 0.55 of the radius from the ends of each quarter: with radius 10
// the first corner leaves 90 0 and its control point is 95.5 0.
TEST(PdfPaths, ShapesWriteTheirOutlines) {
    // An arc is written as chords at start, start + step and so on while the angle stays within
    // the end: 0 to 100 by 30 stops at 90. The pie case differs from the one before it in options
    // alone, 5 against 1, and then the outline leaves the centre and comes back to it. In the
    // turned ellipse the 0 degree point (10, 0) becomes (0, 10), and the 90 degree point (0, 5),
    // halved by the ratio, becomes (-5, 0).
    const struct {
        const char* name;
        pdftest::Step draw;
        QStringList lines;
    } cases[] = {
        {"curve", [](clsPDFCreator& p) { p.Curve(1, 2, 3, 4, 5, 6, 1); }, {"1 2 3 4 5 6 c", "S"}},
        {"rectangle",
         [](clsPDFCreator& p) { p.Rectangle(10, 20, 30, 40, 5, 0); },
         {"n", "10 20 30 40 re", "B"}},
        {"rounded rectangle",
         [](clsPDFCreator& p) { p.Rectangle(0, 0, 100, 100, 1, 10); },
         {"n", "10 0 m", "90 0 l", "95.5 0 100 4.5 100 10 c", "100 90 l",
          "100 95.5 95.5 100 90 100 c", "10 100 l", "4.5 100 0 95.5 0 90 c", "0 10 l",
          "0 4.5 4.5 0 10 0 c", "S"}},
        {"circle",
         [](clsPDFCreator& p) { p.DrawCircle(0, 0, 10, 4); },
         {"0 -10 m", "5.5 -10 10 -5.5 10 0 c", "10 5.5 5.5 10 0 10 c", "-5.5 10 -10 5.5 -10 0 c",
          "-10 -5.5 -5.5 -10 0 -10 c", "f"}},
        {"arc",
         [](clsPDFCreator& p) { p.Arc(0, 0, 10, 0, 90, 1, false, 0, 30, 1); },
         {"n", "0 0 m", "10 0 m", "10 0 l", "8.66 5 l", "5 8.66 l", "0 10 l", "S"}},
        {"arc ending between steps",
         [](clsPDFCreator& p) { p.Arc(0, 0, 10, 0, 100, 1, false, 0, 30, 1); },
         {"n", "0 0 m", "10 0 m", "10 0 l", "8.66 5 l", "5 8.66 l", "0 10 l", "S"}},
        {"pie",
         [](clsPDFCreator& p) { p.Arc(0, 0, 10, 0, 100, 1, false, 0, 30, 5); },
         {"n", "0 0 m", "10 0 l", "8.66 5 l", "5 8.66 l", "0 10 l", "0 0 l", "B"}},
        {"arc backwards with a positive step",
         [](clsPDFCreator& p) { p.Arc(0, 0, 10, 90, 0, 1, false, 0, 30, 1); },
         {"n", "0 0 m", "S"}},
        {"flat ellipse turned a quarter",
         [](clsPDFCreator& p) { p.Arc(50, 50, 10, 0, 90, 0.5, false, 90, 90, 0); },
         {"n", "50 50 m", "50 60 m", "50 60 l", "45 50 l"}},
    };
    for (const auto& c : cases) EXPECT_EQ(drawnLines(c.draw), c.lines) << c.name;
    // The radius shrinks to half the shorter side.
    EXPECT_EQ(drawnLines([](clsPDFCreator& p) { p.Rectangle(0, 0, 30, 40, 1, 50); }).value(1),
              QStringLiteral("15 0 m"));
    // Points in the caller's unit, converted once.
    EXPECT_EQ(drawnLines([](clsPDFCreator& p) { p.Rectangle(1, 1, 2, 0.5, 4); },
                         [](clsPDFCreator& p) { p.setScaleMode(printing::ScaleInches); }),
              (QStringList{"n", "72 72 144 36 re", "f"}));
}

// A step of 0 never moves the angle, and adding 1 to a float soon stops changing it on the way to
// 1e30, so a loop over the angle could not finish in either case.
TEST(PdfPaths, ArcThatWouldNeverEndIsRefusedBeforeWriting) {
    int quality = 0, huge = 0;
    const QStringList lines = drawnLines([&](clsPDFCreator& p) {
        // The error is caught inside the drawing step, so the page is still ended and its content
        // can be read back as empty.
        quality = errorOf([&] { p.Arc(0, 0, 10, 0, 90, 1, false, 0, 0, 1); });
        huge = errorOf([&] { p.Arc(0, 0, 10, 0, 1e30f, 1, false, 0, 1, 1); });
    });
    EXPECT_EQ(quality, base::err::InvalidCall);
    EXPECT_EQ(huge, base::err::InvalidCall);
    EXPECT_TRUE(lines.isEmpty());
}

// A red filled rectangle, a gray rounded box and a dashed rule, as pdftoppm paints
// them at 72 dpi (one pixel a point; pixel rows count from the top of the page).
TEST(PdfPaths, RendererPaintsTheShapesWhereTheyWereDrawn) {
    pdftest::PdfFile file;
    pdftest::writePdf(file, {}, {}, {[](clsPDFCreator& p) {
                          p.SetColorFill(255);
                          p.Rectangle(100, 700, 100, 50, printing::PathFill);
                          // A negative fill is a gray level, so -128 gives 128 of 255, the value
                          // the samples below look for.
                          p.SetColorFill(-128);
                          p.Rectangle(300, 600, 200, 100, printing::PathFill, 40);
                          p.SetColorStroke(0);
                          // Four points of width put the rule between y 498 and 502, so the
                          // sampled row lies wholly in the ink and smoothing cannot lighten it.
                          p.SetLineWidth(4);
                          p.SetDash(10, 10);
                          p.MoveTo(100, 500);
                          p.LineTo(400, 500, printing::PathStroke);
                      }});
    const QImage page = testsupport::pdfPageImage(file.path(), 1, 72);
    ASSERT_FALSE(page.isNull());
    const int h = page.height();  // 842
    // PDF coordinates count up from the bottom of the page and image rows count down from the top,
    // so y is flipped to let the samples use drawing coordinates.
    auto at = [&](int x, int y) { return page.pixelColor(x, h - y); };
    const QColor red = at(150, 725);
    EXPECT_GT(red.red(), 240);
    EXPECT_LT(red.green(), 20);
    EXPECT_LT(red.blue(), 20);
    EXPECT_EQ(at(90, 725), QColor(Qt::white));
    const QColor gray = at(400, 650);
    EXPECT_NEAR(gray.red(), 128, 3);
    // The corner's arc has its centre at 340 640 and radius 40; the sample is 37 points away from
    // that centre both ways, about 52 in all, so it falls outside the fill.
    EXPECT_EQ(at(303, 603), QColor(Qt::white));  // the rounded corner leaves the corner blank
    EXPECT_EQ(at(303, 697), QColor(Qt::white));
    EXPECT_NEAR(at(303, 650).red(), 128, 3);  // the side itself is filled
    // The dash: ink, a gap, ink again, 10 points each from the start.
    EXPECT_LT(at(105, 500).red(), 60);
    EXPECT_EQ(at(115, 500), QColor(Qt::white));
    EXPECT_LT(at(125, 500).red(), 60);
    EXPECT_EQ(at(135, 500), QColor(Qt::white));
}

}  // namespace
