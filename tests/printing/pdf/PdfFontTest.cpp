// Font registration, the font objects written and the built-in metric sets.
#include <gtest/gtest.h>

#include "PdfWriterSupport.h"
#include "app/printing/pdf/FontMetrics.h"
#include "support/ErrorOf.h"
#include "support/PdfTools.h"

using printing::clsPDFCreator;
using testsupport::errorOf;

namespace {

// Writes a file with no setup step and no pages, so the first font loaded becomes object 5.
QByteArray fontsFile(const pdftest::PdfFile& file, const pdftest::Step& load) {
    return pdftest::writePdf(file, {}, load, {});
}

// The text of object n ("n 0 obj" to "endobj").
QByteArray object(const QByteArray& pdf, int n) {
    // The line end in front belongs to the search text: without it, looking for object 5 would
    // also find the tail of "15 0 obj".
    const QByteArray head = "\r\n" + QByteArray::number(n) + " 0 obj\r\n";
    const qsizetype at = pdf.indexOf(head);
    // An object that does not exist gives an empty array, which the numbering test uses to show
    // that nothing follows the last font.
    if (at < 0) return {};
    const qsizetype start = at + head.size();
    return pdf.mid(start, pdf.indexOf("endobj\r\n", start) - start);
}

TEST(PdfFonts, NameSelectsTheMetricSet) {
    // Case and blanks do not count, but the name must otherwise be complete: Times or Courier
    // alone falls back to Arial, as an unknown or empty name does. Style 1 adds Bold, 2 Italic and
    // 3 both.
    const struct {
        const char* given;
        int style;
        const char* baseFont;
    } cases[] = {
        {"Times New Roman", 0, "TimesNewRoman"},
        {"  times new roman ", 0, "TimesNewRoman"},
        {"TIMESNEWROMAN", 2, "TimesNewRoman,Italic"},
        {"Courier New", 0, "CourierNew"},
        {"courier new", 1, "CourierNew,Bold"},
        {"Symbol", 0, "Symbol"},
        {"Arial", 3, "Arial,BoldItalic"},
        {"Times", 0, "Arial"},
        {"Courier", 0, "Arial"},
        {"Tahoma", 1, "Arial,Bold"},
        {"", 0, "Arial"},
    };
    for (const auto& c : cases) {
        pdftest::PdfFile file;
        const QByteArray pdf = fontsFile(file, [&](clsPDFCreator& p) {
            p.LoadFont(QStringLiteral("F1"), QString::fromLatin1(c.given), c.style);
        });
        // The font object and its descriptor must carry the same name. The closing \r in the
        // search text keeps Arial from matching Arial,Bold.
        EXPECT_TRUE(object(pdf, 5).contains("\r/BaseFont /" + QByteArray(c.baseFont) + "\r"))
            << c.given;
        EXPECT_TRUE(object(pdf, 6).contains("/FontName /" + QByteArray(c.baseFont) + "\r"))
            << c.given;
    }
}

TEST(PdfFonts, TrueTypeFontWritesItsWidthsAndDescriptor) {
    pdftest::PdfFile file;
    const QByteArray pdf = fontsFile(file, [](clsPDFCreator& p) {
        // A font from LoadFont takes two objects, itself and its descriptor, while
        // LoadFontStandard takes one. The three fonts are therefore objects 5, 7 and 9, with
        // descriptors in 6 and 8.
        p.LoadFont(QStringLiteral("FontCourier"), QStringLiteral("Courier New"), 0);
        p.LoadFont(QStringLiteral("Sym"), QStringLiteral("Symbol"), 0);
        p.LoadFontStandard(QStringLiteral("Fnt4"), QStringLiteral("Courier New"), 3);
    });
    const QByteArray courier = object(pdf, 5);
    EXPECT_TRUE(
        courier.startsWith("<< /Type /Font \r/Subtype /TrueType\r/Name /FontCourier\r"
                           "/BaseFont /CourierNew\r/FirstChar 32\r/LastChar 255\r"
                           "/FontDescriptor 6 0 R\r/Encoding /WinAnsiEncoding\r/Widths [\r\n"));
    QStringList widthLines = QString::fromLatin1(courier).split(QStringLiteral("\r\n"));
    // Splitting gives the dictionary's head first, and last the closing bracket and an empty
    // string after the final line end. Dropping these three leaves the width lines.
    widthLines = widthLines.mid(1, widthLines.size() - 3);
    // Codes 32 to 255 are 224 widths, which makes 14 lines of 16.
    ASSERT_EQ(widthLines.size(), 14);
    // Each width is followed by a blank, the last one of a line included.
    for (const QString& line : widthLines) EXPECT_EQ(line, QStringLiteral("600 ").repeated(16));
    EXPECT_TRUE(courier.endsWith("\r\n] >>\r\n"));
    EXPECT_EQ(
        object(pdf, 6),
        QByteArray(
            "<<\r/Type /FontDescriptor\r/FontName /CourierNew\r/Flags 34 /FontBBox [-250 -300 "
            "720 1000] /MissingWidth 600 /StemV 109 /StemH 109 /ItalicAngle 0 /CapHeight 833 "
            "/XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600\r"
            ">>\r\n"));
    // Symbol: its own encoding, widths from code 30, fifteen lines.
    const QByteArray symbol = object(pdf, 7);
    EXPECT_TRUE(symbol.contains("\r/FirstChar 30\r"));
    EXPECT_FALSE(symbol.contains("Encoding"));
    const QStringList symbolLines = QString::fromLatin1(symbol).split(QStringLiteral("\r\n"));
    // Codes 30 to 255 are 226 widths: 14 full lines and a fifteenth with two. The 1 is the head,
    // the 2 the closing bracket and the empty string after it.
    EXPECT_EQ(symbolLines.size(), 1 + 15 + 2);
    EXPECT_EQ(symbolLines.value(1),
              QStringLiteral("600 600 250 333 713 500 549 833 778 439 333 333 500 549 250 549 "));
    EXPECT_EQ(symbolLines.value(15), QStringLiteral("494 600 "));  // codes 254 and 255
    // The standard font has neither widths nor a descriptor, so its whole object is this one line.
    EXPECT_EQ(object(pdf, 9),
              QByteArray("<< /Type /Font /Subtype /Type1 /Name /Fnt4 /BaseFont "
                         "/CourierNew,BoldItalic /Encoding /WinAnsiEncoding >>\r\n"));
    // The resource dictionary lists the fonts under the callers' names in the order of loading,
    // each with its font object and not its descriptor.
    EXPECT_TRUE(
        pdf.contains("/Font <<\r/FontCourier 5 0 R \r/Sym 7 0 R \r/Fnt4 9 0 R \r>>\r/ProcSet"));
}

TEST(PdfFonts, StandardFontNameLosesItsBlanksAndTakesTheStyleSuffix) {
    // Unlike LoadFont, this call keeps an unknown family such as Tahoma instead of turning to
    // Arial, and a style of 7 is accepted and adds no suffix.
    const struct {
        const char* font;
        int style;
        const char* written;
    } cases[] = {
        {"Tahoma", 0, "/BaseFont /Tahoma /Encoding"},
        {"Tahoma", 7, "/BaseFont /Tahoma /Encoding"},
        {"Times New Roman", 1, "/BaseFont /TimesNewRoman,Bold /Encoding"},
        {"Courier New", 2, "/BaseFont /CourierNew,Italic /Encoding"},
    };
    for (const auto& c : cases) {
        pdftest::PdfFile file;
        const QByteArray pdf = fontsFile(file, [&](clsPDFCreator& p) {
            p.LoadFontStandard(QStringLiteral("Fnt4"), QString::fromLatin1(c.font), c.style);
        });
        // The search text runs on to /Encoding, so a suffix that should not be there would break
        // the match.
        EXPECT_TRUE(object(pdf, 5).contains(c.written)) << c.font << c.style;
    }
}

TEST(PdfFonts, FontsOfTheCallersAreListedByAReader) {
    pdftest::PdfFile file;
    pdftest::writePdf(
        file, {},
        [](clsPDFCreator& p) {
            p.LoadFont(QStringLiteral("FontArial"), QStringLiteral("Arial"), 0);
            p.LoadFont(QStringLiteral("FontArialBold"), QStringLiteral("Arial"), 1);
            p.LoadFont(QStringLiteral("FontCourierBold"), QStringLiteral("Courier New"), 1);
            p.LoadFont(QStringLiteral("FontCourier"), QStringLiteral("Courier New"), 0);
            p.LoadFontStandard(QStringLiteral("Fnt4"), QStringLiteral("Courier New"), 3);
        },
        {[](clsPDFCreator& p) {
            // y is lowered before each use, so the five lines stand at 780, 760, 740, 720 and 700.
            float y = 800;
            for (const char* f :
                 {"FontArial", "FontArialBold", "FontCourierBold", "FontCourier", "Fnt4"})
                p.DrawText(36, y -= 20, QStringLiteral("Sample"), QString::fromLatin1(f), 10);
        }});
    const testsupport::ToolRun r = testsupport::runTool(QStringLiteral("pdffonts"), {file.path()});
    // pdffonts prints a line of column titles and a line of dashes before the first font.
    const QStringList rows = r.out.split(QLatin1Char('\n')).mid(2);
    const struct {
        const char* name;
        const char* type;
    } expected[] = {
        {"Arial", "TrueType"},
        {"Arial,Bold", "TrueType"},
        {"CourierNew,Bold", "TrueType"},
        {"CourierNew", "TrueType"},
        {"CourierNew,BoldItalic", "Type 1"},
    };
    for (const auto& e : expected) {
        // The first column is compared as a whole, since Arial is also the beginning of
        // Arial,Bold.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QString& line) {
            return line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) ==
                   QLatin1String(e.name);
        });
        // The row is dereferenced below, so a missing font has to end the test here.
        ASSERT_NE(row, rows.end()) << e.name << qPrintable(r.out);
        // The type may hold a blank, as in Type 1, so the rest of the row is compared as text and
        // not by column. The three no stand for embedded, subset and Unicode map.
        const QString rest = row->mid(QString::fromLatin1(e.name).size()).simplified();
        EXPECT_TRUE(rest.startsWith(QLatin1String(e.type) + QStringLiteral(" WinAnsi no no no")))
            << qPrintable(*row);
    }
}

TEST(PdfFonts, FontObjectsAreNumberedInTheOrderOfLoading) {
    pdftest::PdfFile file;
    const QByteArray pdf = fontsFile(file, [](clsPDFCreator& p) {
        p.LoadFont(QStringLiteral("A"), QStringLiteral("Arial"), 0);
        // A style outside 0 to 3 changes nothing.
        EXPECT_EQ(errorOf([&] { p.LoadFont(QStringLiteral("Bad"), QStringLiteral("Arial"), 4); }),
                  base::err::SubscriptOutOfRange);
        EXPECT_EQ(errorOf([&] { p.LoadFont(QStringLiteral("Bad"), QStringLiteral("Arial"), -1); }),
                  base::err::SubscriptOutOfRange);
        // A font that is not registered measures 0, which shows that the refused calls left no
        // entry behind.
        EXPECT_EQ(p.length(QStringLiteral("x"), QStringLiteral("Bad"), 10), 0.f);
        // B becomes object 7, right after A and its descriptor: the refused loads used up no
        // number.
        p.LoadFont(QStringLiteral("B"), QStringLiteral("Times New Roman"), 1);
        p.LoadFontStandard(QStringLiteral("C"), QStringLiteral("Courier New"), 0);
        // Names are unique and plain.
        EXPECT_EQ(errorOf([&] { p.LoadFont(QStringLiteral("A"), QStringLiteral("Arial"), 1); }),
                  base::err::InvalidCall);
        // The name is written into the file as a PDF name, which a blank would end early. The same
        // holds for the bracket in the family name below.
        EXPECT_EQ(
            errorOf([&] { p.LoadFont(QStringLiteral("Font Arial"), QStringLiteral("Arial"), 1); }),
            base::err::InvalidCall);
        EXPECT_EQ(errorOf([&] {
                      p.LoadFontStandard(QStringLiteral("D"), QStringLiteral("Cour(ier"), 0);
                  }),
                  base::err::InvalidCall);
    });
    EXPECT_TRUE(object(pdf, 5).contains("/Name /A\r"));
    EXPECT_TRUE(object(pdf, 6).contains("/Type /FontDescriptor"));
    EXPECT_TRUE(object(pdf, 7).contains("/Name /B\r"));
    EXPECT_TRUE(object(pdf, 8).contains("/FontName /TimesNewRoman,Bold\r"));
    EXPECT_TRUE(object(pdf, 9).contains("/Name /C "));
    // C is a standard font without a descriptor, so object 9 is the last font object.
    EXPECT_TRUE(object(pdf, 10).isEmpty());
    EXPECT_TRUE(pdf.contains("/Font <<\r/A 5 0 R \r/B 7 0 R \r/C 9 0 R \r>>\r"));
}

TEST(PdfFontMetrics, TellingRowsOfTheBuiltInSets) {
    using namespace printing;
    // Each row gives a metric function, a style, the first character code and the sixteen widths
    // from there on.
    const struct {
        FontMetrics (*metrics)(int);
        int style;
        int from;
        const char* widths;
    } rows[] = {
        {TimesNewRomanMetrics, 0, 32,
         "250 333 408 500 500 833 778 180 333 333 500 564 250 333 250 278"},
        {TimesNewRomanMetrics, 0, 128,
         "500 778 333 500 444 1000 500 500 333 1000 556 333 889 778 611 778"},
        {TimesNewRomanMetrics, 0, 144,
         "778 333 333 444 444 350 500 1000 333 980 389 333 722 778 444 722"},
        {TimesNewRomanMetrics, 0, 160,
         "250 333 500 500 500 500 200 500 333 760 276 500 564 333 760 500"},
        {TimesNewRomanMetrics, 0, 176,
         "400 549 300 300 333 576 453 250 333 300 310 500 750 750 750 444"},
        {ArialMetrics, 0, 160, "278 333 556 556 556 556 260 556 333 737 370 556 584 333 737 552"},
        {ArialMetrics, 0, 176, "400 549 333 333 333 576 537 278 333 333 365 556 834 834 834 611"},
        {ArialMetrics, 1, 128,
         "556 750 278 556 500 1000 556 556 333 1000 667 333 1000 750 611 750"},
        {SymbolMetrics, 0, 30, "600 600 250 333 713 500 549 833 778 439 333 333 500 549 250 549"},
        {SymbolMetrics, 3, 158, "600 600 600 620 247 549 167 713 500 753 753 753 753 1042 987 603"},
    };
    for (const auto& r : rows) {
        const FontMetrics m = r.metrics(r.style);
        QStringList got;
        // Widths is indexed by the character code itself and not by its distance from FirstChar.
        for (int c = r.from; c < r.from + 16; ++c) got << QString::number(m.Widths[c]);
        EXPECT_EQ(got.join(QLatin1Char(' ')), QLatin1String(r.widths))
            << m.BaseFontName << " " << r.from;
    }
}

TEST(PdfFontMetrics, EdgesOfTheBuiltInSets) {
    using namespace printing;
    // Code 37 is the percent sign, which is wider in the bold face than in the plain one.
    EXPECT_EQ(TimesNewRomanMetrics(1).Widths[37], 1000);
    EXPECT_EQ(TimesNewRomanMetrics(0).Widths[37], 833);
    EXPECT_EQ(TimesNewRomanMetrics(3).Widths[33], 389);
    // The style changes Symbol's name and descriptor flags, but not its widths or its first code.
    const FontMetrics symbolItalic = SymbolMetrics(2);
    EXPECT_EQ(symbolItalic.BaseFontName, "Symbol,Italic");
    // rfind with position 0 tests for a prefix: the descriptor text has to begin with the flags.
    EXPECT_TRUE(symbolItalic.Descriptor.rfind("/Flags 70 ", 0) == 0);
    EXPECT_EQ(symbolItalic.Widths, SymbolMetrics(0).Widths);
    EXPECT_EQ(symbolItalic.FirstChar, 30);
    const FontMetrics arialBold = ArialMetrics(1);
    // MissingWidth in the descriptor and DefaultWidth are separate values, 311 and 272 here, and
    // neither may be derived from the other.
    EXPECT_NE(arialBold.Descriptor.find("/MissingWidth 311 "), std::string::npos);
    EXPECT_EQ(arialBold.DefaultWidth, 272);
    // Arial needs two sets of widths for its four styles: italic shares those of the plain face,
    // bold italic those of the bold one.
    EXPECT_EQ(ArialMetrics(2).Widths, ArialMetrics(0).Widths);
    EXPECT_EQ(ArialMetrics(3).Widths, ArialMetrics(1).Widths);
    for (int style = 0; style < 4; ++style) {
        const FontMetrics times = TimesNewRomanMetrics(style), arial = ArialMetrics(style);
        const FontMetrics courier = CourierNewMetrics(style);
        // These codes have no printable character in the WinAnsi encoding, but each still needs a
        // width, one for all styles of a family.
        for (int code : {127, 129, 141, 143, 144, 157}) {
            EXPECT_EQ(times.Widths[code], 778) << style << " " << code;
            EXPECT_EQ(arial.Widths[code], 750) << style << " " << code;
        }
        // Code 160 is the no-break space and must be as wide as the ordinary one.
        EXPECT_EQ(times.Widths[160], times.Widths[32]);
        EXPECT_EQ(arial.Widths[160], arial.Widths[32]);
        for (int code = 32; code <= 255; ++code) EXPECT_EQ(courier.Widths[code], 600);
        EXPECT_EQ(times.DefaultWidth, 333);
        EXPECT_EQ(courier.DefaultWidth, 600);
        EXPECT_EQ(SymbolMetrics(style).DefaultWidth, 332);
    }
    // 255 is the last code, so the tables have to reach that far.
    EXPECT_EQ(TimesNewRomanMetrics(0).Widths[255], 500);
    EXPECT_EQ(ArialMetrics(0).Widths[255], 500);
    EXPECT_EQ(CourierNewMetrics(0).Widths[255], 600);
    EXPECT_EQ(SymbolMetrics(0).Widths[240], 600);
    EXPECT_EQ(SymbolMetrics(0).Widths[255], 600);
    // The metric functions check the style themselves, with the same error that LoadFont reports.
    EXPECT_EQ(errorOf([] { ArialMetrics(4); }), base::err::SubscriptOutOfRange);
}

}  // namespace
