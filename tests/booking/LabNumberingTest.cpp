/*
 * Checks how lab and receipt numbers are given out, and the cancelled-booking, panel-rate,
 * test-head and age lookups beside them. The database tests write rows straight into the tables
 * and then call the functions, which take no database argument and so depend on the one the
 * fixture has opened. Series numbers are worked out from the rows already stored, so each insert
 * sets up the answer of the next call. The numbering tests run on both a local file and MariaDB;
 * the lookups run on the local file alone, and the age test needs no database.
 */
#include <gtest/gtest.h>

#include "BookingFixture.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/booking/LabNumbering.h"
#include "app/booking/PanelRate.h"
#include "app/booking/TestHeadCache.h"

namespace {

using bookingtest::Backend;

// The day part of a number comes from this date as year, month and day in two digits each: 240115.
// Changing it changes the day numbers expected below.
const base::DateTime kDay = base::DateTime::fromParts(2024, 1, 15, 10, 30);

class LabNumbers : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { OPEN_BOOKING_DATABASE(db, GetParam()); }

    // Stores just the columns the numbering reads, without going through a booking save, so a test
    // can put in numbers of a wrong shape or under another department.
    void booking(const QString& labNo, const QString& dept = {}, const base::DateTime& date = kDay,
                 const QString& receipt = {}) {
        db.exec(QStringLiteral("insert into labm (labno, dcode, tdate, rctno) values (?, ?, ?, ?)"),
                {labNo, dept, date, receipt});
    }
    // dsno is the department's day switch: in the department series, "Y" gives numbers by day and
    // "N" a running series.
    void department(const QString& code, const QString& dsno) {
        db.exec(QStringLiteral("insert into dept (code, name, dsno) values (?, ?, ?)"),
                {code, code + QStringLiteral(" department"), dsno});
    }
    // Asking does not use a number up: the same call gives the same answer until a row is stored.
    QString standard() { return booking::SeriesLabNo({}, kDay, false, false); }

    bookingtest::BookingDatabase db;
    testsupport::ScriptedPrompter prompts;
};

TEST_P(LabNumbers, StandardSeriesCountsOnlyItsOwnNumbers) {
    EXPECT_EQ(standard(), "LB-0000001");
    EXPECT_EQ(accounts::NextSeriesReceiptNo(), "R-00000001");
    booking(QStringLiteral("LB-0000041"));
    EXPECT_EQ(standard(), "LB-0000042");
    // Numbers of other series sort later as text and must not move this one.
    booking(QStringLiteral("XX000001"));
    // Neither has the shape of the series: the first lacks the hyphen, the second has five digits
    // where seven belong. Counting them would give 78 or 10 in place of 42.
    booking(QStringLiteral("LB0000077"));
    booking(QStringLiteral("LB-00009"));
    EXPECT_EQ(standard(), "LB-0000042");
    // A full series never wraps to a number handed out before; one digit more
    // would not fit a lab number, so the series is exhausted.
    booking(QStringLiteral("LB-9999999"));
    EXPECT_EQ(standard(), "");
}

TEST_P(LabNumbers, DaySeriesGrowsPastItsThreeDigitsAndKeepsToItsDay) {
    department(QStringLiteral("HAEM"), QStringLiteral("N"));
    // The last argument asks for day numbers outright, so HAEM gets them although its own switch
    // is "N".
    auto day = [](const QString& dept) { return booking::SeriesLabNo(dept, kDay, false, true); };
    // The department code's first letter, the day 240115 and a serial from 001.
    EXPECT_EQ(day(QStringLiteral("HAEM")), "H240115001");
    // Yesterday's 007 and another department's 005 both leave HAEM at 001 for this day.
    booking(QStringLiteral("H240114007"), QStringLiteral("HAEM"), kDay.addDays(-1));
    booking(QStringLiteral("S240115005"), QStringLiteral("SERO"));
    EXPECT_EQ(day(QStringLiteral("HAEM")), "H240115001");
    booking(QStringLiteral("H240115998"), QStringLiteral("HAEM"));
    EXPECT_EQ(day(QStringLiteral("HAEM")), "H240115999");
    // The thousandth number would not fit ten characters: never the next day's number.
    booking(QStringLiteral("H240115999"), QStringLiteral("HAEM"));
    EXPECT_EQ(day(QStringLiteral("HAEM")), "");
    // Without a department letter the serial has room for a fourth digit.
    booking(QStringLiteral("240115999"));
    EXPECT_EQ(day(QString()), "2401151000");
    // The serials must compare as numbers. As text 2401151000 sorts before 240115999, so a text
    // maximum would stay at 999 and give 1000 out a second time.
    booking(QStringLiteral("2401151000"));
    EXPECT_EQ(day(QString()), "2401151001");
}

TEST_P(LabNumbers, DepartmentSeriesFollowTheDepartmentsDaySwitch) {
    department(QStringLiteral("HAEM"), QStringLiteral("N"));
    department(QStringLiteral("H"), QStringLiteral("N"));
    department(QStringLiteral("BIO"), QStringLiteral("Y"));
    // The third argument asks for the department series, where the department's own switch decides
    // between a running and a day number.
    auto dept = [](const QString& d) { return booking::SeriesLabNo(d, kDay, true, false); };
    // The prefix is the first two letters of the code, or the single letter when the code has no
    // more.
    EXPECT_EQ(dept(QStringLiteral("HAEM")), "HA-0000001");
    EXPECT_EQ(dept(QStringLiteral("H")), "H-0000001");
    booking(QStringLiteral("HA-0000007"), QStringLiteral("HAEM"));
    // Has the same prefix but is stored under another department, so the next HAEM number follows
    // 7 and not 20.
    booking(QStringLiteral("HA-0000020"), QStringLiteral("OTHER"));
    EXPECT_EQ(dept(QStringLiteral("HAEM")), "HA-0000008");
    // A department numbered by day: its own rows of that day only.
    EXPECT_EQ(dept(QStringLiteral("BIO")), "B240115001");
    booking(QStringLiteral("B240115004"), QStringLiteral("BIO"));
    booking(QStringLiteral("B240115009"), QStringLiteral("BACT"));
    EXPECT_EQ(dept(QStringLiteral("BIO")), "B240115005");
}

TEST_P(LabNumbers, ReceiptTakesTheLargerOfBookingsAndPayments) {
    booking(QStringLiteral("LB-0000001"), {}, kDay, QStringLiteral("R-00000012"));
    db.exec(
        QStringLiteral("insert into payment (rectno, labno, sno, paymode) values ('R-00000015', "
                       "'LB-0000001', 1, 'C')"));
    // Without the hyphen this is no number of the series; counted, its 99 would beat the 15.
    db.exec(
        QStringLiteral("insert into payment (rectno, labno, sno, paymode) values ('R0000099', "
                       "'LB-0000001', 2, 'C')"));
    EXPECT_EQ(accounts::NextSeriesReceiptNo(), "R-00000016");
    // The first is found among the bookings and the second among the payments. The third was just
    // proposed, which does not mark it as used.
    EXPECT_TRUE(accounts::ReceiptNoUsed(QStringLiteral("R-00000012")));
    EXPECT_TRUE(accounts::ReceiptNoUsed(QStringLiteral("R-00000015")));
    EXPECT_FALSE(accounts::ReceiptNoUsed(QStringLiteral("R-00000016")));
}

TEST_P(LabNumbers, DepartmentCounterPassesOverNumbersInUse) {
    db.exec(QStringLiteral(
        "insert into Corvantis_labcounter (dcode, cval) values ('HAEM', 'HM00004')"));
    // The counter stands at 4. Number 5 is taken by a booking and 6 by a bill line alone, so both
    // tables have to be searched before 7 is given.
    booking(QStringLiteral("HM00005"), QStringLiteral("HAEM"));
    db.exec(QStringLiteral(
        "insert into labbilltr (labno, tc, icode) values ('HM00006', 'LI', 'TUBE')"));
    EXPECT_EQ(booking::NextDeptLabNo(QStringLiteral("HAEM")), "HM00007");
    EXPECT_EQ(db.value(QStringLiteral("select cval from Corvantis_labcounter where dcode='HAEM'")),
              "HM00007");
    // No booking was stored under HM00007, yet the next call moves on: unlike the series, the
    // counter is used up by the call itself.
    EXPECT_EQ(booking::NextDeptLabNo(QStringLiteral("HAEM")), "HM00008");
}

INSTANTIATE_TEST_SUITE_P(Databases, LabNumbers,
                         testing::Values(Backend::LocalFile, Backend::MariaDb),
                         bookingtest::backendName);

class LocalBookings : public testing::Test {
protected:
    void SetUp() override { OPEN_BOOKING_DATABASE(db, Backend::LocalFile); }
    bookingtest::BookingDatabase db;
    testsupport::ScriptedPrompter prompts;
};

TEST_F(LocalBookings, DepartmentCounterWithoutARowOrAValueGivesNothing) {
    prompts.expectMessage("No counter definition for (HAEM).");
    EXPECT_EQ(booking::NextDeptLabNo(QStringLiteral("HAEM")), "");
    db.exec(QStringLiteral("insert into Corvantis_labcounter (dcode) values ('BIO')"));
    prompts.expectMessage(
        "Return Counter is blank for BIO . Please contact your system administrator immediately.");
    EXPECT_EQ(booking::NextDeptLabNo(QStringLiteral("BIO")), "");
    // Two digits are all this counter has, so 99 is its last value. The call must throw and leave
    // the stored value as it was.
    db.exec(QStringLiteral("insert into Corvantis_labcounter (dcode, cval) values ('SER', 'S99')"));
    try {
        booking::NextDeptLabNo(QStringLiteral("SER"));
        ADD_FAILURE() << "a full counter wrapped";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(db.value(QStringLiteral("select cval from Corvantis_labcounter where dcode='SER'")),
              "S99");
}

TEST_F(LocalBookings, CancelledBookingIsFoundByLabOrReceiptNumber) {
    struct Case {
        const char* labNo;
        const char* cancel;  // nullptr: empty
    };
    // Of the four stored values, "1" alone means cancelled; null, "0" and "2" do not.
    const Case rows[] = {{"L1", nullptr}, {"L2", "0"}, {"L3", "1"}, {"L4", "2"}};
    for (const Case& c : rows)
        db.exec(QStringLiteral("insert into labm (labno, rctno, cancellab) values (?, ?, ?)"),
                {QString::fromLatin1(c.labNo), QStringLiteral("R") + QLatin1String(c.labNo),
                 c.cancel ? base::Value(QString::fromLatin1(c.cancel)) : base::Value::null()});
    const std::pair<const char*, bool> expected[] = {
        {"L1", false}, {"L2", false}, {"L3", true}, {"L4", false}, {"NONE", false}};
    for (const auto& [labNo, cancelled] : expected) {
        // A named variable is needed because the function can write the lab number back through
        // this argument.
        QString l = QString::fromLatin1(labNo);
        EXPECT_EQ(booking::IsLabCancelled(l, {}), cancelled) << labNo;
    }
    // With a blank lab number the booking is looked up by receipt, and its lab number is filled in
    // for the caller. An unknown receipt leaves it blank.
    QString blank;
    EXPECT_TRUE(booking::IsLabCancelled(blank, QStringLiteral("RL3")));
    EXPECT_EQ(blank, "L3");
    QString none;
    EXPECT_FALSE(booking::IsLabCancelled(none, QStringLiteral("R-404")));
    EXPECT_EQ(none, "");
}

TEST_F(LocalBookings, PanelRateFallsBackToTheLibraryRate) {
    db.exec(QStringLiteral("insert into panelrate (panel, tcode, rate) values ('P1', 'CBC', 250)"));
    db.exec(QStringLiteral("insert into panelrate (panel, tcode, rate) values ('P1', 'ESR', -1)"));
    db.exec(QStringLiteral("insert into panelrate (panel, tcode, rate) values ('P1', 'LFT', 0)"));
    db.exec(QStringLiteral("insert into panelrate (panel, tcode) values ('P1', 'KFT')"));
    struct Case {
        const char* panel;
        const char* test;
        double rate;
    };
    // The 100 passed in comes back for a blank panel, a missing row, a null rate and the negative
    // one. A stored 0 is a real rate and is kept, so LFT costs nothing.
    const Case cases[] = {{"", "CBC", 100},   {" ", "CBC", 100}, {"P1", "CBC", 250},
                          {"P1", "ESR", 100}, {"P1", "LFT", 0},  {"P1", "KFT", 100},
                          {"P1", "TSH", 100}, {"P2", "CBC", 100}};
    for (const Case& c : cases)
        EXPECT_EQ(booking::LookupPanelRate(QString::fromLatin1(c.panel),
                                           QString::fromLatin1(c.test), 100),
                  c.rate)
            << c.panel << "/" << c.test;
}

TEST_F(LocalBookings, TestHeadCacheKnowsEachTestsHead) {
    db.exec(
        QStringLiteral("insert into testlib (code, name, lcode) values ('cbc ', 'CBC', 'HAEMH')"));
    db.exec(
        QStringLiteral("insert into testlib (code, name, lcode) values ('GLU', 'Glucose', 'bio')"));
    booking::TestHeadCache cache;
    cache.load();
    // Codes match whatever their case and outer blanks: "cbc " is stored and " CBC" asked for.
    // Heads come back in capitals, and an unknown test is its own head.
    EXPECT_EQ(cache.gettesthead(QStringLiteral(" CBC")), "HAEMH");
    EXPECT_EQ(cache.gettesthead(QStringLiteral("glu")), "BIO");
    EXPECT_EQ(cache.gettesthead(QStringLiteral("NEW")), "NEW");
}

TEST(AgeBetweenDates, WholeYearsMonthsAndDaysEitherWayRound) {
    struct Case {
        int y1, m1, d1, y2, m2, d2;
        int years, months, days;
    };
    // The expected days fit a borrow of the length of the earlier date's month. From 15 March 2021
    // to 10 March 2024, 10 - 15 + 31 gives 26 days, and the borrowed month turns 3 years 0 months
    // into 2 years 11 months. From 29 February 2020 to 1 March, 1 - 29 + 29 gives 1.
    const Case cases[] = {
        {2020, 1, 31, 2020, 3, 1, 0, 1, 1},     {2021, 3, 15, 2024, 3, 10, 2, 11, 26},
        {2000, 3, 15, 2024, 2, 10, 23, 10, 26}, {2020, 2, 29, 2020, 3, 1, 0, 0, 1},
        {2024, 5, 5, 2024, 5, 5, 0, 0, 0},      {1990, 12, 31, 2024, 1, 1, 33, 0, 1},
    };
    for (const Case& c : cases) {
        const auto a = base::DateTime::fromParts(c.y1, c.m1, c.d1);
        const auto b = base::DateTime::fromParts(c.y2, c.m2, c.d2);
        for (int order = 0; order < 2; ++order) {
            // No expected figure is negative, so a result the function failed to set would show.
            int y = -1, m = -1, d = -1;
            if (order == 0)
                booking::AgeBetweenDates(a, b, y, m, d);
            else
                booking::AgeBetweenDates(b, a, y, m, d);
            EXPECT_EQ(y, c.years) << c.y1 << "-" << c.m1 << "-" << c.d1;
            EXPECT_EQ(m, c.months) << c.y1 << "-" << c.m1 << "-" << c.d1;
            EXPECT_EQ(d, c.days) << c.y1 << "-" << c.m1 << "-" << c.d1;
        }
    }
}

}  // namespace
