/*
 * Checks the conversions between text and doubles: strict parsing, lenient parsing, plain output,
 * rounding and output by pattern. Each test runs its own table of inputs and expected results
 * through one or two functions, and the tests share no state. The strict and lenient parsers
 * differ on purpose: text that parseNumber refuses with an empty optional still gives
 * leadingNumber a value, 0 if no number starts it.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include <cmath>

#include "platform/base/NumberText.h"

using namespace base;

TEST(NumberText, ParsesTheSystemsNumberForms) {
    struct Case {
        const char* text;
        double value;
    };
    // Commas before the decimal point are dropped wherever they stand, so "1,2" is 12, not 1.2. D
    // marks an exponent just as E does.
    const Case cases[] = {
        {"12.5", 12.5}, {" 12.5 ", 12.5}, {"1,234,567.25", 1234567.25},
        {"1,2", 12},    {"-5", -5},       {"+5", 5},
        {"- 5", -5},    {".5", 0.5},      {"5.", 5},
        {"1E3", 1000},  {"1e+3", 1000},   {"2.5E-3", 0.0025},
        {"1D3", 1000},  {"-1.5d2", -150}, {"&HFF", 255},
        {"&h1f", 31},   {"&O17", 15},     {"0", 0},
    };
    for (const auto& c : cases) {
        const auto v = parseNumber(QString::fromUtf8(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    // A comma may neither lead nor follow the decimal point, an exponent needs digits, and 1e999
    // is refused because it overflows a double.
    for (const char* text : {"", " ", "12a", "a12", "1e", "1e+", ".", "-", "1.2.3", "1 000", ",5",
                             "1.5,3", "&H", "&HZZ", "1e999", "True"})
        EXPECT_FALSE(parseNumber(QString::fromUtf8(text)).has_value()) << text;
}

TEST(NumberText, LeadingNumberReadsAsFarAsItCan) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks are skipped even between digits, so " 1 2 3" is 123, but a comma ends the number:
    // "1,000" is 1 here and would be 1000 in parseNumber. An exponent without digits is ignored.
    const Case cases[] = {
        {"12abc", 12}, {" 1 2 3", 123}, {"1.5e2x", 150}, {"1,000", 1},   {"-.5", -0.5},
        {"abc", 0},    {"", 0},         {"&H1F", 31},    {"&O17z", 15},  {"1.2.3", 1.2},
        {"1e", 1},     {"3D2", 300},    {"+7 kg", 7},    {"\t4\n2", 42},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(NumberText, NumberTextHasFifteenDigitsAndTheSystemsExponent) {
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. 1e15 needs a
    // sixteenth digit and so turns to the exponent form.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12, "12"},
        {-12.5, "-12.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {1.25e100, "1.25E+100"},
        {123456.789, "123456.789"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(NumberText, HalvesRoundToEvenOrAwayFromZero) {
    struct Case {
        double value;
        int digits;
        double even;
        double away;
    };
    // The double nearest 1.005 lies slightly below it, yet it must count as a half: 1.01 away from
    // zero, 1.00 to even.
    const Case cases[] = {
        {0.5, 0, 0, 1},      {1.5, 0, 2, 2},         {2.5, 0, 2, 3},
        {-2.5, 0, -2, -3},   {-0.5, 0, 0, -1},       {2.4, 0, 2, 2},
        {2.6, 0, 3, 3},      {0.125, 2, 0.12, 0.13}, {0.375, 2, 0.38, 0.38},
        {1.005, 2, 1, 1.01}, {-1.005, 2, -1, -1.01}, {1234.5678, 2, 1234.57, 1234.57},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.digits), c.even) << c.value;
        EXPECT_DOUBLE_EQ(roundHalfAway(c.value, c.digits), c.away) << c.value;
    }
}

TEST(NumberText, FormatsNumericPatterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // Halves round away from zero here, so 2.5 gives 3. A result that rounds to zero loses its
    // minus sign, and a quoted % is plain text that does not multiply by 100.
    const Case cases[] = {
        {1.005, "0.00", "1.01"},
        {2.5, "0", "3"},
        {0, "0.00", "0.00"},
        {-3.456, "0.00", "-3.46"},
        {-0.001, "0.00", "0.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {999.999, "#,##0.00", "1,000.00"},
        {0.5, "#,##0.00", "0.50"},
        {12, "#,##0", "12"},
        {0.5, "#.##", ".5"},
        {5, "#.##", "5."},
        {7, "000", "007"},
        {0.256, "0%", "26%"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0.00;(0.00);\"nil\"", "nil"},
        {5, "\"Rs.\" #,##0.00", "Rs. 5.00"},
        {-2, "0.0 \\C\\r", "-2.0 Cr"},
        {1.5, "0.00 \"%\"", "1.50 %"},
        {12.3, "", "12.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.pattern << " " << c.value;
}
