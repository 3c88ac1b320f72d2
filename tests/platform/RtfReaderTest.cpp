// Reading RTF written by other producers: the text and its formatting runs, and
// the plain text checked against unrtf.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <array>

#include "RtfTestSupport.h"
#include "platform/rtf/Reader.h"
#include "platform/rtf/Rtf.h"

using RtfRun = rtftest::Run;

namespace {

RtfRun text(const char* t, const char* font, double size) {
    RtfRun r;
    r.text = QString::fromUtf8(t);
    r.font = QString::fromUtf8(font);
    r.size = size;
    return r;
}
// Takes the run by value, sets one field on that copy and hands it back through the comma
// operator. The helpers therefore nest: colour(bold(text("x", "Arial", 18)), navy) is one run that
// has both.
RtfRun bold(RtfRun r) {
    return r.bold = true, r;
}
RtfRun italic(RtfRun r) {
    return r.italic = true, r;
}
RtfRun underline(RtfRun r) {
    return r.underline = true, r;
}
RtfRun strike(RtfRun r) {
    return r.strike = true, r;
}
RtfRun colour(RtfRun r, QColor c) {
    return r.colour = c, r;
}
// Builds the run that runsOf puts before a paragraph's text. The arguments follow Run's own codes:
// para(0, 567, -283) is left-aligned, indented by 567 twips, with a first line that hangs 283
// twips back.
RtfRun para(int align = 0, int left = 0, int first = 0) {
    RtfRun r;
    r.text = QStringLiteral("\n");
    r.align = align;
    r.left = left;
    r.first = first;
    return r;
}

// Font and size keep their defaults because runsOf leaves them so for a picture, and the
// comparison covers them.
RtfRun picture() {
    RtfRun r;
    r.text = QStringLiteral("[picture]");
    return r;
}

struct FixtureCase {
    const char* file;
    std::vector<RtfRun> runs;
    const char* plain;
};

// googletest finds this overload by argument-dependent lookup and names the file in a failure
// instead of dumping the struct.
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

class RtfProducerFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(RtfProducerFixture, ReadsTextAndFormattingRuns) {
    const FixtureCase& c = GetParam();
    QTextDocument doc;
    rtf::ReadResult r = rtf::Reader::read(rtftest::fixture(c.file), doc);
    EXPECT_TRUE(r.isRtf);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    std::vector<rtftest::Run> runs = rtftest::runsOf(doc);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(rtf::plainTextOf(doc).toStdString(), std::string(c.plain));
}

const QColor navy(0, 0, 128), red(201, 33, 30), pureRed(255, 0, 0), green(0, 176, 80);

// A paragraph run stands first only where the first paragraph differs from the defaults, as in
// lo_header.rtf; lo_cyrillic.rtf begins with its text. The closing para() is an empty last
// paragraph, matched by the final \r\n of the plain text. A U+2028 stays inside its run but
// becomes \r\n in the plain text, and a picture adds nothing there: "Logo:", picture, " end" gives
// "Logo: end".
INSTANTIATE_TEST_SUITE_P(
    Fixtures, RtfProducerFixture,
    ::testing::Values(
        FixtureCase{"lo_header.rtf",
                    {para(2), colour(bold(text("City Pathology Laboratory", "Arial", 18)), navy),
                     para(2), text("12 Café Road, Mañana Street\u2028Phone:\t0471 ", "Arial", 10),
                     italic(text("2345678", "Arial", 10)), para(0, 567, -283),
                     underline(text("Reg. No.", "Arial", 10)), text(" KL/2020/", "Arial", 10),
                     colour(strike(text("117", "Arial", 10)), red), text(" € 15 – 1", "Arial", 10),
                     para(0, 567, -283)},
                    "City Pathology Laboratory\r\n12 Café Road, Mañana Street\r\nPhone:\t0471 "
                    "2345678\r\nReg. No. KL/2020/117 € 15 – 1\r\n"},
        FixtureCase{"lo_cyrillic.rtf",
                    {text("Анализ ", "Times New Roman", 12), text("Naï’s", "Arial", 12), para()},
                    "Анализ Naï’s\r\n"},
        FixtureCase{
            "wordpad_style.rtf",
            {para(1), bold(text("Haemoglobin", "Arial", 11)), text(" ", "Arial", 11),
             colour(italic(text("12.5", "Arial", 11)), pureRed), text(" g/dl", "Arial", 11),
             para(3), text("Normal", "Courier New", 10),
             underline(text(" range", "Courier New", 10)), text(": 13{15}\\x", "Courier New", 10),
             para(), text("A\tB\tC", "Courier New", 10),
             colour(text(" green", "Courier New", 10), green), para()},
            "Haemoglobin 12.5 g/dl\r\nNormal range: 13{15}\\x\r\nA\tB\tC green\r\n"},
        FixtureCase{"picture.rtf",
                    {text("Logo:", "Arial", 10), picture(), text(" end", "Arial", 10), para(),
                     text("after emftail", "Arial", 10), para()},
                    "Logo: end\r\nafter emftail\r\n"}),
    [](const auto& info) {
        // googletest accepts only letters, digits and underscores in these names, so everything
        // from the first dot is cut: "lo_header.rtf" becomes "lo_header".
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

TEST(RtfReader, UnrtfFindsTheSameTextInProducerFixtures) {
    if (!rtftest::haveUnrtf()) GTEST_SKIP() << "unrtf is not installed";
    // unrtf 0.21 cannot read the Cyrillic page nor text after \bin; the other
    // fixtures it reads in full.
    for (const char* name : {"lo_header.rtf", "wordpad_style.rtf"}) {
        QByteArray bytes = rtftest::fixture(name);
        // unrtfText has already passed its result through comparable, so only the text from
        // toPlainText is reduced here.
        EXPECT_EQ(rtftest::comparable(rtf::toPlainText(bytes)).toStdString(),
                  rtftest::unrtfText(bytes).toStdString())
            << name;
    }
}

TEST(RtfReader, PicturesKeepTheirSizeAndBytes) {
    QTextDocument doc;
    rtf::Reader::read(rtftest::fixture("picture.rtf"), doc);
    QTextImageFormat image;
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            image = it.fragment().charFormat().toImageFormat();
    ASSERT_TRUE(image.isValid());
    // A pixel counts as 15 twips (1440 to the inch at 96 pixels to the inch), so 60 / 15 = 4.
    EXPECT_DOUBLE_EQ(image.width(), 4.0);  // 60 twips
    EXPECT_DOUBLE_EQ(image.height(), 3.0);
    // The format carries only the picture's name; its encoded bytes lie in the document's
    // resources under that name.
    QByteArray bytes = doc.resource(rtf::PictureResource, QUrl(image.name())).toByteArray();
    EXPECT_TRUE(bytes.startsWith("\x89PNG"));
    QImage shown;
    EXPECT_TRUE(shown.loadFromData(bytes));
    EXPECT_EQ(shown.size(), QSize(4, 3));
}

struct PlainCase {
    const char* name;
    const char* rtf;
    const char* plain;
};

constexpr std::array<PlainCase, 17> kPlainCases{{
    {"RawCharactersOfAStoredString", "{\\rtf1 caf\u00e9 \u20ac}", "café €"},
    {"Empty", "", ""},
    {"OnlyFormatting", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20\b\par\par })", "\r\n\r\n"},
    {"NoFinalPar", R"({\rtf1 one\par two})", "one\r\ntwo"},
    {"LineIsCrLf", R"({\rtf1 a\line b\par})", "a\r\nb\r\n"},
    {"NotRtfIsPlain", "plain\r\ntext", "plain\r\ntext"},
    {"LoneLineFeedsBecomeCrLf", "a\nb", "a\r\nb"},
    {"EscapedSymbols", R"({\rtf1 \{x\}\\ a\~b\-c\_d})", "{x}\\ a\u00a0bc\u2011d"},
    {"CodePage1252High", R"({\rtf1\ansi \'80\'93\'94\'e9})", "€“”é"},
    {"AnsiCpg1250", R"({\rtf1\ansi\ansicpg1250 \'8a\'e8})", "Šč"},
    {"UnicodeWithFallback", R"({\rtf1\uc1 \u8364?\u-3972?x})", "€\uf07cx"},
    {"UcZero", R"({\rtf1\uc0 \u8364 x})", "€x"},
    {"SurrogatePair", R"({\rtf1\uc1\u-10179?\u-8704?})", "\U0001F600"},
    {"SkippedDestinations",
     R"({\rtf1{\*\unknown secret}{\stylesheet{\s0 Normal;}}{\info{\title t}}{\header h}vis{\*\fldinst X}ible})",
     "visible"},
    {"FieldResult", R"({\rtf1 p{\field{\*\fldinst PAGE}{\fldrslt 7}}})", "p7"},
    {"OldStyleFontTable", R"({\rtf1{\fonttbl\f0\fswiss Helvetica;\f1 Times;}\f1 x})", "x"},
    {"SpecialWords", R"({\rtf1 a\tab b\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
     "a\tb—–•‘’“”"},
}};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class RtfPlainText : public ::testing::TestWithParam<PlainCase> {};

TEST_P(RtfPlainText, GivesTheBoxText) {
    const PlainCase& c = GetParam();
    QString error;
    // The text goes in as a QString, so characters such as € can stand in it unescaped; the test
    // of damaged input takes the QByteArray overload.
    EXPECT_EQ(rtf::toPlainText(QString::fromUtf8(c.rtf), &error).toStdString(),
              std::string(c.plain));
    // Empty input and text that is not RTF must leave the error empty as well.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfPlainText, ::testing::ValuesIn(kPlainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, BytesWithoutHeaderArePlainTextInUtf8OrWindows1252) {
    QTextDocument doc;
    // C3 A9 is valid UTF-8 for é, so the bytes are not taken one by one as Windows-1252.
    rtf::ReadResult r = rtf::Reader::read(QByteArray("caf\xc3\xa9\r\nline"), doc);
    EXPECT_FALSE(r.isRtf);
    EXPECT_EQ(rtf::plainTextOf(doc), QStringLiteral(u"café\r\nline"));
    // E9 followed by a blank is not valid UTF-8, so Windows-1252 applies: E9 is é and 80 is €. The
    // document still holds the first text, which this read has to replace and not extend.
    rtf::Reader::read(QByteArray("caf\xe9 \x80"), doc);
    EXPECT_EQ(rtf::plainTextOf(doc), QStringLiteral(u"café €"));
}

TEST(RtfReader, FontNamesInTheirCodePageOrUnicode) {
    QTextDocument doc;
    rtf::Reader::read(QByteArray(R"({\rtf1\ansi{\fonttbl{\f0\fcharset204 \'c0\'f0\'e8\'e0\'eb;})"
                                 R"({\f1 M\u252?nchen Sans;}}\f0 a\f1 b})"),
                      doc);
    std::vector<rtftest::Run> runs = rtftest::runsOf(doc);
    // The letters a and b differ in font alone, which keeps runsOf from joining them. A fatal
    // check, because the lines below index both runs.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].font, QStringLiteral(u"Ариал"));
    EXPECT_EQ(runs[1].font, QStringLiteral(u"München Sans"));
}

TEST(RtfReader, DamagedInputGivesTheReadableTextAndSaysWhy) {
    struct Case {
        const char* rtf;
        const char* plain;
    };
    // Reading keeps what came before the damage and, in the second case, also the text behind the
    // last brace. In the last case the count of 999999 reaches past the end, so "yz}" belongs to
    // the binary data and only "x" remains.
    const Case cases[] = {
        {R"({\rtf1 {\b bold} cut)", "bold cut"},       // truncated
        {R"({\rtf1 {\b bold}} after)", "bold after"},  // extra closing brace
        {R"({\rtf1 {\pict\pngblip 89504e47)", ""},     // inside a picture
        {R"({\rtf1 a\)", "a"},                         // inside a control word
        {"{\\rtf1 x\\bin999999 yz}", "x"},             // binary longer than the text
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(rtf::toPlainText(QByteArray(c.rtf), &error).toStdString(), std::string(c.plain))
            << c.rtf;
        EXPECT_FALSE(error.isEmpty()) << c.rtf;
    }
}

}  // namespace
