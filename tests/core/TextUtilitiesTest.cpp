/*
 * Pins down the text helpers with literal inputs and expected results: splitting into fields and
 * lines, fixed-width layout, wrapping, code numbering, joining and small conversions. The tests
 * share no fixture or state and can run in any order. Much of the weight is on the edges:
 * positions past the end, null values, widths of zero and texts too long to be counted.
 */
#include <gtest/gtest.h>

#include <array>

#include "app/core/TextUtilities.h"
#include "platform/base/Error.h"

using namespace core;

TEST(TextUtilities, TokenFamilyFollowsSeparatorsAndFallsBackToTheLastField) {
    // token is the result expected from both Token and TokenMulti, tokenAt the one from TokenAt,
    // which has no fallback to the last field.
    struct Case {
        int n;
        const char* text;
        const char* token;
        const char* tokenAt;
    };
    // Positions count from 1. Asking "a,b,c" for field 5, or "a,b" for field 0, gives the last
    // field from Token. TokenAt gives nothing there, and nothing for field 3 of "a,b,c" either, as
    // no separator follows it.
    const std::array<Case, 6> cases{{{2, "a,b,c", "b", "b"},
                                     {5, "a,b,c", "c", ""},
                                     {3, "a,b,c", "c", ""},
                                     {1, "xy", "xy", ""},
                                     {0, "a,b", "b", ""},
                                     {1, ",b", "", ""}}};
    // QString compares a null text equal to an empty one, so these checks cannot tell them apart;
    // the isNull checks further down do.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Token(c.n, c.text, QLatin1Char(',')), QString::fromUtf8(c.token)) << c.n;
        EXPECT_EQ(TokenMulti(c.n, c.text, QStringLiteral(",")), QString::fromUtf8(c.token));
        EXPECT_EQ(TokenAt(c.n, c.text, QStringLiteral(",")), QString::fromUtf8(c.tokenAt)) << c.n;
    }
    const QString def = QStringLiteral("syenablelog`Enable Logs`Y`C`20");
    EXPECT_EQ(Token(3, def, QLatin1Char('`')), QStringLiteral("Y"));
    // The definition has five fields, so position 9 falls back to the last one.
    EXPECT_EQ(Token(9, def, QLatin1Char('`')), QStringLiteral("20"));
    EXPECT_EQ(TokenMulti(2, QStringLiteral("a::b::c"), QStringLiteral("::")), QStringLiteral("b"));
    // An empty field is a null text, as a blank booked line's field always was.
    EXPECT_TRUE(Token(2, QStringLiteral("a,,b"), QLatin1Char(',')).isNull());
    EXPECT_TRUE(Token(3, QStringLiteral("a,b,"), QLatin1Char(',')).isNull());
    // A field found before the longest short text's length is taken from a longer text.
    const QString longText = QStringLiteral("a,b,") + QString(40000, QLatin1Char('x'));
    // This text is longer than the 40000 characters that make Token raise an overflow in a later
    // test. Here the second field ends at the fourth character, before the length matters.
    EXPECT_EQ(Token(2, longText, QLatin1Char(',')), QStringLiteral("b"));
}

TEST(TextUtilities, LinesSplitAtCarriageReturnLineFeed) {
    const QString t = QStringLiteral("x\r\ny");
    EXPECT_EQ(LineOfText(t, 1), QStringLiteral("x"));
    EXPECT_EQ(LineOfText(t, 2), QStringLiteral("y"));
    // A line past the end is empty rather than an error, while an empty or null text still counts
    // as one line.
    EXPECT_EQ(LineOfText(t, 3), QString());
    EXPECT_EQ(CountLines(t), 2);
    EXPECT_EQ(CountLines(QString()), 1);
    EXPECT_EQ(CountLines(base::Value::null()), 1);
    // Only the pair of carriage return and line feed is removed; a line feed or carriage return on
    // its own stays.
    EXPECT_EQ(RemoveLineBreaks(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("ab\nc\rd"));
    EXPECT_EQ(TrimLen(QStringLiteral("  ab c  ")), 4);
}

TEST(TextUtilities, OverlongTextsRaiseOverflow) {
    // 40000 is beyond 32767, the largest count a signed 16-bit integer can hold. The text has no
    // separator or line break that would let a search stop early.
    const QString big(40000, QLatin1Char('a'));
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the braced list needs one common type.
    for (auto f :
         {+[](const QString& s) { QuoteToBacktick(s); }, +[](const QString& s) { CountLines(s); },
          +[](const QString& s) { CountPrinterBoldCodes(s); },
          +[](const QString& s) { Token(2, s, QLatin1Char(',')); }}) {
        try {
            f(big);
            ADD_FAILURE() << "no overflow";
        } catch (const base::Error& e) {
            // The number is compared because base::Error alone would also accept other failures.
            // An exception of another type would escape the loop and fail the test.
            EXPECT_EQ(e.number(), base::err::Overflow);
        }
    }
}

TEST(TextUtilities, FixedWidthLayout) {
    // Texts that are too long lose characters on the far side: left justifying keeps the
    // beginning, right justifying the end.
    EXPECT_EQ(LeftJustify(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(RightJustify(QStringLiteral("abcdef"), 3), QStringLiteral("def"));
    EXPECT_EQ(LeftJustify(base::Value::null(), 3), QStringLiteral("   "));
    EXPECT_EQ(RightJustify(QStringLiteral("ab"), 4), QStringLiteral("  ab"));
    // An odd remainder is not always split the same way. Both results fit half the width less half
    // the length, with halves rounded to the even number: for "ab" in 7, 3.5 becomes 4, less 1,
    // giving 3 blanks in front; for "abc" in 5, 2.5 becomes 2 and 1.5 becomes 2, giving none.
    EXPECT_EQ(CentreJustify(QStringLiteral("ab"), 7), QStringLiteral("   ab  "));
    EXPECT_EQ(CentreJustify(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    for (int w : {0, -1}) {
        EXPECT_EQ(LeftJustify(QStringLiteral("x"), w), QString());
        EXPECT_EQ(RightJustify(QStringLiteral("x"), w), QString());
        EXPECT_EQ(CentreJustify(QStringLiteral("x"), w), QString());
    }
    // Centring a null raises an error, whereas left justifying one yields blanks.
    EXPECT_THROW(CentreJustify(base::Value::null(), 4), base::Error);
    EXPECT_EQ(Spaces(-1), QString());
    EXPECT_EQ(Replicate(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(EscapeQuotes(QStringLiteral("O'Neil's")), QStringLiteral("O''Neil''s"));
    EXPECT_EQ(QuoteToBacktick(QStringLiteral("O'Neil")), QStringLiteral("O`Neil"));
}

TEST(TextUtilities, WrappingBreaksAfterBlanksCommasAndSemicolons) {
    const QString t = QStringLiteral("alpha beta,gamma delta");
    // The break is looked for within the first 10 characters. "beta,gamma" is exactly 10 long, but
    // the blank after it lies outside, so the line ends after the comma and gamma moves down.
    EXPECT_EQ(CountWrappedLines(t.size(), 10, t, true), 4);
    // Each line is padded to the full width, and the fifth, past the end, is all blanks.
    const std::array<const char*, 5> lines{"alpha     ", "beta,     ", "gamma     ", "delta     ",
                                           "          "};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(WrappedLine(t, i + 1, 10, true), QString::fromUtf8(lines[i]));
    // Without word wrapping the count comes from the length passed in, not from the text, which is
    // null here: 150 / 75 is 2, and one more character starts a third line. A width of 0 gives 1.
    EXPECT_EQ(CountWrappedLines(150, 75, QString(), false), 2);
    EXPECT_EQ(CountWrappedLines(151, 75, QString(), false), 3);
    EXPECT_EQ(CountWrappedLines(10, 0, QString(), false), 1);
    // A text whose first full line is blank counts as no lines at all, even though words follow.
    const QString blanksFirst = QString(10, QLatin1Char(' ')) + QStringLiteral("more text");
    EXPECT_EQ(CountWrappedLines(blanksFirst.size(), 10, blanksFirst, true), 0);
    EXPECT_EQ(WrappedLine(QStringLiteral("abcdefghij"), 2, 4, false), QStringLiteral("efgh"));
    EXPECT_EQ(WrappedLine(QStringLiteral("abcdefghij"), 3, 4, false), QStringLiteral("ij  "));
    // A word longer than the line is broken hard.
    EXPECT_EQ(WrappedLine(QStringLiteral("abcdefghijklmno pq"), 1, 5, true),
              QStringLiteral("abcde"));
    // Hard breaks give abcde, fghij and klmno; the remaining " pq" makes the fourth line.
    EXPECT_EQ(CountWrappedLines(18, 5, QStringLiteral("abcdefghijklmno pq"), true), 4);
}

TEST(TextUtilities, NextCodeKeepsPrefixAndWidth) {
    // Only the digits at the end count up, and their width never grows: LB99 wraps to LB00 and 9
    // to 0. A hyphen belongs to the prefix and is no minus sign, and a code without digits comes
    // back unchanged.
    const std::array<std::pair<const char*, const char*>, 11> cases{{{"LB0000009", "LB0000010"},
                                                                     {"R-00000001", "R-00000002"},
                                                                     {"P0000000", "P0000001"},
                                                                     {"0099", "0100"},
                                                                     {"LB99", "LB00"},
                                                                     {"LB-0012", "LB-0013"},
                                                                     {"XX999999", "XX000000"},
                                                                     {"XYZ", "XYZ"},
                                                                     {"", ""},
                                                                     {"0", "1"},
                                                                     {"9", "0"}}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NextCode(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    // Longer than any integer type.
    EXPECT_EQ(NextCode(QStringLiteral("A0000000000000000000000009")),
              QStringLiteral("A0000000000000000000000010"));
}

TEST(TextUtilities, JoinWrappedBreaksOnceThePassed72Characters) {
    // Items are trimmed before they are joined, so blanks around them do not reach the result.
    EXPECT_EQ(JoinWrapped({QStringLiteral(" a"), QStringLiteral("b "), QStringLiteral("c")}),
              QStringLiteral("a,b,c"));
    QStringList items;
    // "item" plus six padded digits makes 10 characters an item. Six items with commas are 65
    // long, still under the limit; the seventh brings them to 76.
    for (int i = 0; i < 20; ++i) items << QStringLiteral("item%1").arg(i, 6, 10, QLatin1Char('0'));
    const QStringList lines = JoinWrapped(items).split(QStringLiteral("\r\n"));
    // 7 items of 10 make 76 characters with their commas: the first line ends there.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0].size(), 76);
    // The other 13 items take a line each, which with the first line makes 14. Each starts with
    // its comma, so 1 + 10 is 11 characters.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].startsWith(QLatin1Char(','))) << lines[i].toStdString();
        EXPECT_EQ(lines[i].size(), 11);
    }
}

TEST(TextUtilities, SmallTexts) {
    EXPECT_EQ(OptionValue(QStringLiteral("prog -DLAB1 -TSQL"), QStringLiteral("-D")),
              QStringLiteral("LAB1"));
    // The switch is matched by case, so -dX does not answer for -D.
    EXPECT_EQ(OptionValue(QStringLiteral("prog -dX"), QStringLiteral("-D")), QString());
    // Blanks, slashes, the dot, the underscore and the comma are dropped, while the colon stays.
    EXPECT_EQ(CompactUpperText(QStringLiteral(" c:\\a b/c.d_e,f ")), QStringLiteral("C:ABCDEF"));
    // Taken from the library so that the count does not depend on which control characters make up
    // the code.
    const QString esc = DefaultBoldOnCode();
    EXPECT_EQ(CountPrinterBoldCodes(esc + QStringLiteral("Total") + esc + QStringLiteral("x")), 2);
    EXPECT_EQ(RtfToText(QStringLiteral("{\\rtf1\\ansi Hb {\\b high}\\par next}")).trimmed(),
              QStringLiteral("Hb high\r\nnext"));
    // The 45 seconds are cut off, not rounded up to 09:08.
    EXPECT_EQ(DateTimeText(base::DateTime::fromParts(2024, 1, 5, 9, 7, 45)),
              QStringLiteral("05/Jan/2024 09:07"));
}
