// The program's one Windows-1252 table, which every 8-bit writer and reader uses.
#include <gtest/gtest.h>

#include "platform/base/CodePage.h"

namespace {

TEST(CodePage, EncodesEveryCharacterOfThePageAsItsOneByte) {
    // Every byte the page defines decodes to one character and encodes back to itself.
    for (int b = 0; b < 256; ++b) {
        const QString c = base::CodePage::decode(QByteArray(1, static_cast<char>(b)), 1252);
        ASSERT_EQ(c.size(), 1) << b;
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(base::CodePage::encode1252(c.at(0).unicode()), undefined ? -1 : b) << b;
    }
}

TEST(CodePage, TextOutsideThePageBecomesTheReplacementOncePerCharacter) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral(u"Caf\u00e9 \u20ac5 \u2013 x"), QByteArray("Caf\xe9 \x80"
                                                                   "5 \x96 x")},
        {QStringLiteral(u"\u0081\u008d"), QByteArray("??")},   // the page's undefined codes
        {QStringLiteral(u"\u03b1\u0416"), QByteArray("??")},   // Greek, Cyrillic
        {QStringLiteral(u"a\U0001F600b"), QByteArray("a?b")},  // one character, two units
        {QString(QChar(0xD800)) + QLatin1Char('x'), QByteArray("?x")},  // a lone surrogate
        {QString(), QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::CodePage::encode1252Text(c.text), c.bytes) << qPrintable(c.text);
    std::string out = "<";
    base::CodePage::appendEncoded1252(u"\u00e9\u4e00", out, '_');
    EXPECT_EQ(out, "<\xe9_");
}

TEST(CodePage, HtmlBytesAreAsciiWithEveryOtherCharacterAReference) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral(u"ANNA-MARIA \u017b\u00d3\u0141W"), "ANNA-MARIA &#379;&#211;&#321;W"},
        {QStringLiteral(u"DR. ZO\u00cb O'BRIEN-\u0141UKASZ"), "DR. ZO&#203; O'BRIEN-&#321;UKASZ"},
        {QStringLiteral(u"\u00c5str\u00f6m \u20ac5"), "&#197;str&#246;m &#8364;5"},
        {QStringLiteral(u"a\U0001F600b"), "a&#128512;b"},          // one character, two units
        {QString(QChar(0xD800)) + QLatin1Char('x'), "&#65533;x"},  // a lone surrogate
        {QStringLiteral("<TD> &amp; \r\n"), "<TD> &amp; \r\n"},    // markup as it stands
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::CodePage::htmlBytes(c.text), c.bytes) << qPrintable(c.text);
}

}  // namespace
