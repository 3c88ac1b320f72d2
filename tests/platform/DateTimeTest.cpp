/*
 * Pins down a date value held as one double: the whole part counts days from 30 December 1899 and
 * the fraction is the time of day. fromParts supplies most of the expected values, so its own
 * results are checked against literal serials and QDate dates, and the parse, format and ISO tests
 * rest on those. Several comparisons go through toIso, which writes whole seconds, so tiny
 * differences between doubles do not matter there. The larger tests loop over a table and print
 * the failing input. No state passes from one test to another.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "platform/base/DateTime.h"

using base::DateTime;

TEST(DateTime, CountsDaysFromTheZeroDate) {
    EXPECT_EQ(DateTime::zero().date(), QDate(1899, 12, 30));
    EXPECT_EQ(DateTime::fromParts(1899, 12, 30).serial(), 0.0);
    EXPECT_EQ(DateTime::fromParts(1900, 1, 1).serial(), 2.0);
    EXPECT_EQ(DateTime::fromParts(2000, 1, 1).serial(), 36526.0);
    EXPECT_EQ(DateTime::fromParts(2000, 1, 1, 18).serial(), 36526.75);
    // Before the zero date the whole part counts back and the time still forward.
    const DateTime before = DateTime::fromParts(1899, 12, 29, 6);
    // The fraction keeps its meaning when the serial is negative: 29 December is day -1 and 6:00
    // adds 0.25 to the magnitude, giving -1.25. Plainly adding the time would give -0.75, which
    // reads back as 30 December, 18:00.
    EXPECT_EQ(before.serial(), -1.25);
    EXPECT_EQ(before.date(), QDate(1899, 12, 29));
    EXPECT_EQ(before.hour(), 6);
    // Half a day before zero is still the zero date, at noon.
    EXPECT_EQ(DateTime(-0.5).date(), QDate(1899, 12, 30));
    EXPECT_EQ(DateTime(-0.5).hour(), 12);
}

// Month 0 is December of the year before, so month -12 lies twelve months further back, in
// December 2022. Day 0 is the day before the 1st, here the leap day.
TEST(DateTime, MonthsAndDaysOutOfRangeRollOver) {
    EXPECT_EQ(DateTime::fromParts(2024, 13, 1).date(), QDate(2025, 1, 1));
    EXPECT_EQ(DateTime::fromParts(2024, 0, 1).date(), QDate(2023, 12, 1));
    EXPECT_EQ(DateTime::fromParts(2024, -12, 1).date(), QDate(2022, 12, 1));
    EXPECT_EQ(DateTime::fromParts(2024, 3, 0).date(), QDate(2024, 2, 29));
    EXPECT_EQ(DateTime::fromParts(2024, 12, 32).date(), QDate(2025, 1, 1));
}

TEST(DateTime, SerialsRoundTripThroughTheirParts) {
    // The values cover both signs and the last second of a day, 0.999988425925926 being
    // 86399/86400. Serial -700000 falls before the year 1, where QDate counts years as negative.
    for (double serial : {-700000.0, -1.75, 0.0, 0.999988425925926, 1.0, 36526.5, 46372.429166666,
                          2958465.999988426}) {
        const DateTime d(serial);
        const QDate day = d.date();
        const QTime t = d.time();
        const DateTime back = DateTime::fromParts(day.year(), day.month(), day.day(), t.hour(),
                                                  t.minute(), t.second() + t.msec() / 1000.0);
        // 1e-8 of a day is about 0.86 ms, so the milliseconds have to be passed along with the
        // seconds for this to hold.
        EXPECT_NEAR(back.serial(), serial, 1e-8) << serial;
        EXPECT_EQ(DateTime::fromQDateTime(d.toQDateTime()).toIso(), d.toIso()) << serial;
    }
    // A time that rounds up to midnight lands on the next day, not at 24:00.
    const DateTime nearlyMidnight(1.0 - 1e-10);
    // 1e-10 of a day is about 9 microseconds. Date and time must round together: if the date were
    // merely cut off, this would read as 30 December at 0:00, nearly a day early.
    EXPECT_EQ(nearlyMidnight.date(), QDate(1899, 12, 31));
    EXPECT_EQ(nearlyMidnight.hour(), 0);
}

TEST(DateTime, ParsesTheProgramsForms) {
    struct Case {
        const char* text;
        DateTime expected;
    };
    // The day comes first unless that is impossible: 5/1/2024 is 5 January, but 12/16/2026 has no
    // month 16 and is read month first. Two-digit years split between centuries, 26 giving 2026
    // and 35 giving 1935. A time alone lands on the zero date.
    const Case cases[] = {
        {"16/12/2026", DateTime::fromParts(2026, 12, 16)},
        {" 5/1/2024 ", DateTime::fromParts(2024, 1, 5)},
        {"16-12-26", DateTime::fromParts(2026, 12, 16)},
        {"1/2/35", DateTime::fromParts(1935, 2, 1)},
        {"12/16/2026", DateTime::fromParts(2026, 12, 16)},
        {"16/Dec/2026", DateTime::fromParts(2026, 12, 16)},
        {"16-dec-2026 10:15", DateTime::fromParts(2026, 12, 16, 10, 15)},
        {"30/Dec/1899 0:00", DateTime::zero()},
        {"16 December 2026", DateTime::fromParts(2026, 12, 16)},
        {"Dec 16, 2026", DateTime::fromParts(2026, 12, 16)},
        {"2026-12-16", DateTime::fromParts(2026, 12, 16)},
        {"2026-12-16 10:15:30", DateTime::fromParts(2026, 12, 16, 10, 15, 30)},
        {"2026-12-16T10:15:30", DateTime::fromParts(2026, 12, 16, 10, 15, 30)},
        {"2026/12/16", DateTime::fromParts(2026, 12, 16)},
        {"16/12/2026 10:15:30 PM", DateTime::fromParts(2026, 12, 16, 22, 15, 30)},
        {"16/12/2026 12:05 am", DateTime::fromParts(2026, 12, 16, 0, 5)},
        {"10:15", DateTime::fromParts(1899, 12, 30, 10, 15)},
        {"12:00 PM", DateTime(0.5)},
    };
    for (const auto& c : cases) {
        const auto d = DateTime::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->toIso(), c.expected.toIso()) << c.text;
    }
}

// Dates that fromParts would roll over, such as 31/02/2026, are refused here. Bare numbers are no
// dates either, and with AM or PM the hours 0 and 13 are out of range.
TEST(DateTime, RefusesWhatIsNoDate) {
    for (const char* text : {"", "   ", "abc", "2024", "12.5", "31/02/2026", "16/13/2026x", "25:00",
                             "10:61", "13:00 PM", "0:30 AM", "16/Foo/2026", "1/2/3/4"})
        EXPECT_FALSE(DateTime::parse(QString::fromUtf8(text)).has_value()) << text;
}

TEST(DateTime, FormatsTheSystemsPatterns) {
    const DateTime afternoon = DateTime::fromParts(2024, 1, 5, 13, 7, 9);
    const DateTime morning = DateTime::fromParts(2024, 11, 25, 0, 30);
    struct Case {
        DateTime value;
        const char* pattern;
        const char* text;
    };
    // An m means minutes after an hour and the month elsewhere, so 7 past one on 5 January gives
    // 5/1/24 for d/m/yy but 13:07 for hh:mm. An AM/PM mark turns the hours to the 12-hour clock,
    // with 0:30 shown as 12:30. A lone y is the day of the year: 31 + 3 = 34.
    const Case cases[] = {
        {afternoon, "dd/MMM/yyyy", "05/Jan/2024"},
        {afternoon, "d/m/yy", "5/1/24"},
        {afternoon, "dd/mm/yyyy hh:mm", "05/01/2024 13:07"},
        {afternoon, "hh:nn:ss", "13:07:09"},
        {afternoon, "hh:nn AM/PM", "01:07 PM"},
        {afternoon, "h:nn am/pm", "1:07 pm"},
        {morning, "hh:nn AM/PM", "12:30 AM"},
        {morning, "h:nn A/P", "12:30 A"},
        {afternoon, "dddd, d mmmm yyyy", "Friday, 5 January 2024"},
        {afternoon, "ddd dd-mmm", "Fri 05-Jan"},
        {afternoon, "yyyymmdd", "20240105"},
        {DateTime::fromParts(2024, 2, 3), "y", "34"},
        {DateTime::zero(), "dd/MMM/yyyy H:mm", "30/Dec/1899 0:00"},
        {afternoon, "dd/MMM/yyyy H:mm", "05/Jan/2024 13:07"},
        {afternoon, "\"Date:\" dd", "Date: 05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.format(QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.pattern;
}

// A midnight time is left out and so is the zero date; when both apply, the time is shown, so the
// text is not empty.
TEST(DateTime, GeneralTextShowsWhatTheValueCarries) {
    EXPECT_EQ(DateTime::fromParts(2026, 12, 16).toText(), QStringLiteral("16/12/2026"));
    EXPECT_EQ(DateTime::fromParts(1899, 12, 30, 10, 15).toText(), QStringLiteral("10:15:00"));
    EXPECT_EQ(DateTime::fromParts(2026, 12, 16, 0, 0, 1).toText(),
              QStringLiteral("16/12/2026 00:00:01"));
    EXPECT_EQ(DateTime::zero().toText(), QStringLiteral("00:00:00"));
    EXPECT_EQ(DateTime::fromParts(2026, 1, 2, 3, 4, 5).toIso(),
              QStringLiteral("2026-01-02 03:04:05"));
}

TEST(DateTime, MonthNamesAreEnglish) {
    EXPECT_EQ(base::monthAbbrev(9), QStringLiteral("Sep"));
    EXPECT_EQ(base::monthName(2), QStringLiteral("February"));
    EXPECT_EQ(base::monthFromName(QStringLiteral("sept")), 9);
    EXPECT_EQ(base::monthFromName(QStringLiteral("JUNE")), 6);
    // Ju begins both June and July; 0 stands for no month found.
    EXPECT_EQ(base::monthFromName(QStringLiteral("Ju")), 0);
    EXPECT_EQ(base::monthFromName(QStringLiteral("Foo")), 0);
}

TEST(DateTime, StoredFormReadsBackExactly) {
    for (const DateTime d :
         {DateTime::zero(), DateTime::fromParts(2024, 2, 29, 23, 59, 59),
          DateTime::fromParts(1899, 12, 29, 6), DateTime::fromParts(1752, 9, 14, 12, 30, 1),
          DateTime::fromParts(9999, 12, 31, 23, 59, 59)}) {
        // The bytes stay in a named variable because constData points into them while fromIso
        // reads.
        const QByteArray iso = d.toIso().toLatin1();
        const auto back = DateTime::fromIso(iso.constData(), int(iso.size()));
        ASSERT_TRUE(back.has_value()) << iso.constData();
        EXPECT_EQ(back->toIso(), d.toIso());
        // Near the year 9999 neighbouring doubles lie about 4.7e-10 days apart, so the tolerance
        // leaves room for about two such steps.
        EXPECT_NEAR(back->serial(), d.serial(), 1e-9) << iso.constData();
    }
    const auto dateOnly = DateTime::fromIso("2026-12-16", 10);
    ASSERT_TRUE(dateOnly.has_value());
    EXPECT_EQ(*dateOnly, DateTime::fromParts(2026, 12, 16));
    // The stored form is stricter than parse: a time needs its seconds and a space before it, so
    // two texts of a kind parse accepts, one without seconds and one with a T, are refused here.
    for (const char* bad :
         {"2026-02-31", "2025-02-29", "2026-04-31", "2026-13-01", "2026-12-16 24:00:00",
          "2026-12-16 10:15", "16/12/2026", "2026-12-16T10:15:00"})
        EXPECT_FALSE(DateTime::fromIso(bad, int(strlen(bad))).has_value()) << bad;
    EXPECT_TRUE(DateTime::fromIso("2000-02-29", 10).has_value());
}
