/*
 * Checks the text forms of amounts and dates that core::FormatAmount, DateFormatString, DayStart
 * and DayEnd give. Grouping in lakhs or thousands comes from one process-wide setting, so tests
 * that depend on it hold a StyleGuard for as long as they format. Expected texts are written out
 * in full, with padding spaces, because the width of the result is part of what is checked.
 */
#include <gtest/gtest.h>

#include <array>

#include "app/core/Formatting.h"

using namespace core;

namespace {
struct StyleGuard {
    // The old style is read in the initialiser, before the body sets the new one; read later, the
    // destructor would restore the wrong style.
    explicit StyleGuard(bool thousands) : old(MillionCommaStyle()) {
        SetMillionCommaStyle(thousands);
    }
    ~StyleGuard() { SetMillionCommaStyle(old); }
    bool old;
};
}  // namespace

TEST(Formatting, DecimalFormGroupsInLakhsOrThousands) {
    {
        StyleGuard lakhs(false);
        EXPECT_EQ(FormatAmount(1234567.891), QStringLiteral("12,34,567.89"));
        EXPECT_EQ(FormatAmount(-1500), QStringLiteral("-1,500.00"));
        EXPECT_EQ(FormatAmount(123456789.0), QStringLiteral("12,34,56,789.00"));
        // The grouping argument is honoured when given.
        EXPECT_EQ(FormatAmount(1234567.891, 2, false, true, 0, false, false),
                  QStringLiteral("1,234,567.89"));
    }
    // The guard of the block above has already put the old style back, so the two never overlap.
    StyleGuard thousands(true);
    EXPECT_EQ(FormatAmount(1234567.891), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(FormatAmount(2.345), QStringLiteral("2.35"));
    EXPECT_EQ(FormatAmount(0.5), QStringLiteral("0.50"));
    EXPECT_EQ(FormatAmount(1234567.891, 2, false, true, 0, false, std::nullopt, -1, true),
              QStringLiteral("1234567.89"));
}

TEST(Formatting, ZeroAndNullShowOneLeadingZero) {
    EXPECT_EQ(FormatAmount(0), QStringLiteral("0.00"));
    EXPECT_EQ(FormatAmount(base::Value::null()), QStringLiteral("0.00"));
    EXPECT_EQ(FormatAmount(QStringLiteral("abc")), QStringLiteral("0.00"));
    EXPECT_EQ(FormatAmount(0, 2, false, false), QString());
    EXPECT_EQ(FormatAmount(0, 2, true), QStringLiteral("0.00"));
    EXPECT_EQ(FormatAmount(0, 1), QStringLiteral("0"));
    EXPECT_EQ(FormatAmount(0, 1, false, false), QString());
    // 0.3 is not zero, so it is not blanked although blanks are asked for; it only rounds to 0.
    EXPECT_EQ(FormatAmount(0.3, 1, false, false), QStringLiteral("0"));
}

TEST(Formatting, DrCrAndDecimals) {
    StyleGuard lakhs(false);
    EXPECT_EQ(FormatAmount(1500, 2, true), QStringLiteral("1,500.00 Dr"));
    EXPECT_EQ(FormatAmount(-1500, 2, true), QStringLiteral("1,500.00 Cr"));
    EXPECT_EQ(FormatAmount(2.5, 2, false, true, 0, true), QStringLiteral("2.500"));
    // Zero decimals round 2.5 to 3, while the further flag in the next check keeps the fraction.
    EXPECT_EQ(FormatAmount(2.5, 2, false, true, 0, false, std::nullopt, 0), QStringLiteral("3"));
    EXPECT_EQ(FormatAmount(2.5, 2, false, true, 0, false, std::nullopt, 0, false, true),
              QStringLiteral("2.5"));
    EXPECT_EQ(FormatAmount(2.5, 1), QStringLiteral("3"));
    EXPECT_EQ(FormatAmount(1234567, 1), QStringLiteral("1234567"));
}

TEST(Formatting, NarrowFieldsGiveUpSuffixGroupingDecimalsThenDigits) {
    StyleGuard lakhs(false);
    struct Case {
        double v;
        bool drcr;
        int width;
        const char* text;
    };
    // In full the amount takes 12 places. At 11 the commas go, leaving 10 characters and one
    // space; at 8 the decimals go and 1234568 remains; at 6 even those 7 digits do not fit, so
    // stars fill the field.
    const std::array<Case, 6> cases{{{1234567.891, false, 12, "12,34,567.89"},
                                     {1234567.891, false, 11, " 1234567.89"},
                                     {1234567.891, false, 8, " 1234568"},
                                     {1234567.891, false, 6, "******"},
                                     {1500, true, 11, "1,500.00 Dr"},
                                     {1500, true, 10, "  1,500.00"}}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmount(c.v, 2, c.drcr, true, c.width), QString::fromUtf8(c.text))
            << c.width;
}

TEST(Formatting, ThousandsWidthCountsTheCommasActuallyWritten) {
    StyleGuard thousands(true);
    // 150,000.00 has one comma and takes 10 places; in lakhs, 1,50,000.00 would take 11.
    EXPECT_EQ(FormatAmount(150000, 2, false, true, 10), QStringLiteral("150,000.00"));
    EXPECT_EQ(FormatAmount(150000, 2, false, true, 11), QStringLiteral(" 150,000.00"));
    EXPECT_EQ(FormatAmount(150000, 2, false, true, 9), QStringLiteral("150000.00"));
}

TEST(Formatting, DozensForm) {
    // The part after the point is the remainder in units, not a decimal: 29 is 2 dozen and 5, 35
    // is 2 dozen and 11. A one-digit remainder is followed by a space, and the sign is not shown.
    const std::array<std::pair<double, const char*>, 5> cases{
        {{29, "2.5 "}, {12, "1.0 "}, {0, "0.0 "}, {-29, "2.5 "}, {35, "2.11"}}};
    for (const auto& [v, t] : cases) EXPECT_EQ(FormatAmount(v, 4), QString::fromUtf8(t)) << v;
    EXPECT_EQ(FormatAmount(35, 4, false, true, 6), QStringLiteral("  2.11"));
    EXPECT_EQ(FormatAmount(3500, 4, false, true, 3), QStringLiteral("***"));
}

TEST(Formatting, DatePatternsAndDayBounds) {
    EXPECT_EQ(DateFormatString(1, 4), QStringLiteral("dd/MMM/yyyy HH:mm"));
    EXPECT_EQ(DateFormatString(0, 11), QStringLiteral("dd/MMM/yyyy"));
    EXPECT_EQ(DateFormatString(0, 10), QStringLiteral("dd/MMM/yy"));
    EXPECT_EQ(DateFormatString(0, 5), QStringLiteral("dd/MM"));
    // Four places cannot hold even dd/MM, so the field is filled with X.
    EXPECT_EQ(DateFormatString(0, 4), QStringLiteral("XXXX"));
    const auto d = base::DateTime::fromParts(2024, 3, 9, 14, 25, 31);
    EXPECT_EQ(DayStart(d), base::DateTime::fromParts(2024, 3, 9));
    EXPECT_EQ(DayEnd(d).toIso(), QStringLiteral("2024-03-09 23:59:59"));
}
