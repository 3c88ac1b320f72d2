/*
 * Searches a small booking register of known content and compares the lab numbers found, the row
 * states and the SQLite query plans with fixed expectations. The fixture refills the database
 * before each parameterised test, and the bookings sit on the edges of the age bands and date
 * periods, so a boundary that moves by one shows up as a missing or extra number. Most searches go
 * through one helper that fixes the clock and the order, which lets the results be compared as
 * plain lists. The period arithmetic is tested apart, without a database.
 */
#include "RegisterFixture.h"
#include "app/booking/BookingRegister.h"
#include "app/core/Conversions.h"
#include "support/TypedSearchTexts.h"

using namespace booking;
using namespace bookingtest;

namespace {

class Register : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        // A skip or fatal failure raised in the base SetUp only returns from that function, so
        // without this check the inserts below would run against a fixture that was never made
        // ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // The ages 14, 15, 30 and 51 lie on the borders of the age bands, and the quote in the
        // name has to get through the search unharmed. Changing any of these values changes the
        // expected lists of the tests below.
        addPatient("P1", "Kevin O'Brien", 15, "M", "9811111111", "Lake View");
        addPatient("P2", "Asha Rao", 30, "F", "9822222222", "Hill Road");
        addPatient("P3", "Ravi Kumar", 51, "M", "9833333333", "Station Road");
        addPatient("P4", "Meena Iyer", 14, "F", "9844444444", "Park Street");
        // Booking times count from midnight, not from the current time, so a booking keeps its day
        // whatever the hour: 10.0 / 24 of a day is 10:00.
        const base::DateTime today = now.datePart();
        // All performed, two of three, none, no test rows, approved, printed,
        // approver of blanks, no patient row, yesterday's last minute and older.
        addBooking("L01", today.addDays(10.0 / 24), "P1",
                   {{"CBC", "Y", "N", "12"}, {"GLU", "Y", "N", "90"}});
        addBooking("L02", today.addDays(10.5 / 24), "P2",
                   {{"CBC", "Y", "N", "12"}, {"GLU", "Y", "N", "90"}, {"ESR", "N", "N", ""}});
        addBooking("L03", today.addDays(11.0 / 24), "P3", {{"CBC", "N", "N", ""}});
        // Booked at exactly 0:00, so it is found only if the start of the day is inclusive. It is
        // also the booking without test rows.
        addBooking("L04", today, "P4", {});
        addBooking("L05", today.addDays(12.0 / 24), "P1", {{"CBC", "Y", "N", "12"}}, "ASHA");
        // One printed row of two is enough for the state Printed, which takes precedence over the
        // approval that this booking has as well.
        addBooking("L06", today.addDays(13.0 / 24), "P2",
                   {{"CBC", "Y", "Y", "12"}, {"GLU", "Y", "N", "90"}}, "ASHA");
        addBooking("L07", today.addDays(14.0 / 24), "P3", {{"CBC", "Y", "N", "12"}}, "   ");
        // P9 is never added as a patient: the booking must still be listed for today, yet it drops
        // out as soon as sex or age is asked for.
        addBooking("L08", today.addDays(15.0 / 24), "P9", {{"CBC", "N", "N", ""}});
        // Thirty seconds before midnight, that is yesterday at 23:59:30.
        addBooking("L09", today.addDays(-1.0 / 86400 * 30), "P2", {{"CBC", "N", "N", ""}});
        addBooking("L10", today.addDays(-7), "P2", {{"CBC", "N", "N", ""}});
        // Noon of the eighth day back: half a day too old for the week, but inside the month.
        addBooking("L11", today.addDays(-7.5), "P2", {{"CBC", "N", "N", ""}});
        addBooking("L12", today.addDays(-30), "P2", {{"CBC", "N", "N", ""}});
        addBooking("L13", today.addDays(-31), "P2", {{"CBC", "N", "N", ""}});
    }
    // Takes the criteria by value and overwrites their clock and sort order, so a caller's own
    // settings for these have no effect here. Ascending lab numbers make the result comparable
    // with a literal list.
    QStringList labs(RegisterCriteria c) {
        c.now = now;
        c.sortOn = "Lab No.";
        c.descending = false;
        QStringList out;
        for (const RegisterRow& r : SearchBookingRegister(c)) out << r.labno.trimmed();
        return out;
    }
};

}  // namespace

TEST_P(Register, CriteriaFindTheirBookings) {
    struct Case {
        const char* what;
        // Changes freshly built default criteria, so each case shows the effect of its own
        // settings alone.
        std::function<void(RegisterCriteria&)> set;
        QStringList expected;
    };
    const QStringList todays{"L01", "L02", "L03", "L04", "L05", "L06", "L07", "L08"};
    // Several texts carry spaces at their ends, which the search has to ignore. "Sugar" finds L04
    // too, which has no test rows, so the test filter cannot depend on those rows.
    const std::vector<Case> cases{
        {"today from 0:00", [](RegisterCriteria&) {}, todays},
        {"a name with a quote, as typed",
         [](RegisterCriteria& c) { c.name = "o'bri"; },
         {"L01", "L05"}},
        {"the patient's name, not the booking's",
         [](RegisterCriteria& c) { c.name = "Booked"; },
         {}},
        {"a mobile number anywhere",
         [](RegisterCriteria& c) { c.mobile = "2222"; },
         {"L02", "L06"}},
        {"a referrer anywhere", [](RegisterCriteria& c) { c.referrer = "meh"; }, todays},
        {"a test name", [](RegisterCriteria& c) { c.test = " Sugar "; }, todays},
        {"a test name not booked", [](RegisterCriteria& c) { c.test = "Lipid"; }, {}},
        {"male", [](RegisterCriteria& c) { c.sex = " Male"; }, {"L01", "L03", "L05", "L07"}},
        {"female", [](RegisterCriteria& c) { c.sex = "Female"; }, {"L02", "L04", "L06"}},
        {"0-14 holds 14", [](RegisterCriteria& c) { c.ageBand = " 0-14"; }, {"L04"}},
        {"15-30 holds 15 and 30",
         [](RegisterCriteria& c) { c.ageBand = "15-30"; },
         {"L01", "L02", "L05", "L06"}},
        {"31-50 holds neither 30 nor 51", [](RegisterCriteria& c) { c.ageBand = "31-50"; }, {}},
        {"51 and above holds 51",
         [](RegisterCriteria& c) { c.ageBand = "51 and above"; },
         {"L03", "L07"}},
        {"within a week: seven days back from 0:00",
         [](RegisterCriteria& c) { c.dates = SearchDates::Week; },
         todays + QStringList{"L09", "L10"}},
        {"within a month: thirty days back",
         [](RegisterCriteria& c) { c.dates = SearchDates::Month; },
         todays + QStringList{"L09", "L10", "L11", "L12"}},
        {"don't remember", [](RegisterCriteria& c) { c.dates = SearchDates::DontRemember; },
         todays + QStringList{"L09", "L10", "L11", "L12", "L13"}},
        {"a range takes both days whole",
         [this](RegisterCriteria& c) {
             // The upper day is given as yesterday 0:00, yet L09 at 23:59:30 of that day is
             // expected, so the end must reach to the following midnight. L10 lies between, and
             // L12 is too old.
             c.dates = SearchDates::Range;
             c.from = now.datePart().addDays(-7.5);
             c.to = now.datePart().addDays(-1);
         },
         {"L09", "L10", "L11"}},
    };
    for (const Case& k : cases) {
        RegisterCriteria c;
        k.set(c);
        EXPECT_EQ(labs(c), k.expected) << k.what;
    }
}

// A name, a referrer or a test is found as it was typed, its backslash, "%", "_"
// and quote standing for themselves, on both databases.
TEST_P(Register, TypedTextsAreFoundAsTyped) {
    // A hundred days back is well clear of the fixture's oldest booking at 31 days, so a range of
    // this single day holds only the bookings made here.
    const base::DateTime day = now.datePart().addDays(-100);
    const QStringList& stored = testsupport::StoredSearchTexts();
    QStringList labOf;
    for (int i = 0; i < stored.size(); ++i) {
        // The number is padded to two digits so that sorting by lab number keeps the order of the
        // stored texts: T02 comes before T10, whereas T2 would come after it.
        const QString labno = QStringLiteral("T%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        addPatient("Q" + labno, stored[i], 40, "M");
        addBooking(labno, day.addDays(0.5), "Q" + labno, {{"CBC", "N", "N", ""}});
        // Puts the same text into the referrer and test names as into the patient's name, so one
        // expected list serves the three fields. Bound parameters keep quotes and backslashes out
        // of the SQL text.
        lab.conn->execute("update labm set consname = ?, testnames = ? where labno = ?",
                          {stored[i], stored[i], labno});
        labOf << labno;
    }
    // Turns stored texts into their lab numbers by position, as labOf runs parallel to stored. A
    // text that is not among the stored ones would give the index -1, and a duplicate would give
    // the first one's number.
    const auto labsOf = [&](const QStringList& texts) {
        QStringList out;
        for (const QString& t : texts) out << labOf[stored.indexOf(t)];
        return out;
    };
    // Pointers to members let one loop fill a different field each time while the others stay
    // empty.
    const std::pair<const char*, QString RegisterCriteria::*> fields[] = {
        {"name", &RegisterCriteria::name},
        {"referrer", &RegisterCriteria::referrer},
        {"test", &RegisterCriteria::test}};
    for (const QString& typed : testsupport::TypedSearchTexts())
        for (const auto& [what, field] : fields) {
            RegisterCriteria c;
            c.dates = SearchDates::Range;
            c.from = c.to = day;
            c.*field = typed;
            EXPECT_EQ(labs(c),
                      labsOf(testsupport::FoundAsTyped(typed, testsupport::Found::Anywhere)))
                << what << " " << typed.toStdString();
        }
}

TEST_P(Register, StatesViewsAndColours) {
    struct Case {
        const char* labno;
        const char* state;
    };
    const Case states[] = {{"L01", "Performed"}, {"L02", "PartialPerformed"}, {"L03", ""},
                           {"L04", ""},          {"L05", "Approved"},         {"L06", "Printed"},
                           {"L07", "Performed"}};
    // Searched directly and not through labs(), which would replace the default order that is
    // checked further down.
    RegisterCriteria all;
    all.now = now;
    const std::vector<RegisterRow> rows = SearchBookingRegister(all);
    for (const Case& k : states) {
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const RegisterRow& r) { return r.labno == k.labno; });
        // Has to be fatal: the next line dereferences the iterator.
        ASSERT_NE(it, rows.end()) << k.labno;
        EXPECT_EQ(RegisterRowState(*it), k.state) << k.labno;
    }
    // Sorted by date, newest first.
    EXPECT_EQ(rows.front().labno, "L08");
    // L08 at 15:00 and L04 at 0:00 are the latest and earliest of today's bookings.
    EXPECT_EQ(rows.back().labno, "L04");
    EXPECT_EQ(RegisterStateColour("Performed"), QColor(204, 255, 204));
    EXPECT_EQ(RegisterStateColour("PartialPerformed"), QColor(204, 255, 153));
    EXPECT_EQ(RegisterStateColour("Approved"), QColor(153, 204, 255));
    EXPECT_EQ(RegisterStateColour("Printed"), QColor(255, 204, 204));
    // An unknown state gives an invalid QColor instead of some default colour.
    EXPECT_FALSE(RegisterStateColour("Other").isValid());

    struct View {
        RegisterView view;
        QStringList expected;
    };
    // Approved and UnApproved split today's eight bookings between them; L07, whose approver is
    // only blanks, counts as unapproved. The partly performed L02 is kept out of UnPerformed and
    // has its own view, and L04 counts as unperformed because it has no rows at all.
    const View views[] = {
        {RegisterView::Approved, {"L05", "L06"}},
        {RegisterView::UnApproved, {"L01", "L02", "L03", "L04", "L07", "L08"}},
        {RegisterView::UnPerformed, {"L03", "L04", "L08"}},
        {RegisterView::UnPerformedPartial, {"L02"}},
    };
    for (const View& v : views) {
        RegisterCriteria c;
        c.view = v.view;
        EXPECT_EQ(labs(c), v.expected) << int(v.view);
    }
}

// A booking is partly performed only with a mix of rows: L01 has every row done, L03 none, and L04
// has no rows, so all three are refused.
TEST_P(Register, TheKeysChecksReadTheTestRows) {
    EXPECT_TRUE(LabHasResults("L01"));
    EXPECT_FALSE(LabHasResults("L03"));
    EXPECT_FALSE(LabHasResults("L04"));
    EXPECT_TRUE(IsLabPartlyPerformed("L02"));
    EXPECT_FALSE(IsLabPartlyPerformed("L01"));
    EXPECT_FALSE(IsLabPartlyPerformed("L03"));
    EXPECT_FALSE(IsLabPartlyPerformed("L04"));
    EXPECT_TRUE(IsLabPrinted("L06"));
    EXPECT_FALSE(IsLabPrinted("L05"));
}

// The search reads the period's bookings and their test rows through indexes the
// schema declares, and builds none of its own for the search.
TEST_P(Register, ASearchReadsThroughDeclaredIndexes) {
    // EXPLAIN QUERY PLAN is SQLite's syntax, and the texts looked for below are SQLite's own
    // wording.
    if (GetParam() != LabBackend::LocalFile) GTEST_SKIP() << "the local file's plan";
    for (SearchDates dates : {SearchDates::Today, SearchDates::Range}) {
        RegisterCriteria c;
        c.dates = dates;
        c.now = now;
        c.from = now.addDays(-3);
        c.to = now;
        c.view = RegisterView::UnPerformedPartial;
        // Both statements are only explained, not run, with the same parameters a search would
        // bind.
        for (const BoundStatement& s :
             {BookingRegisterStatement(c), RegisterTestCountsStatement(c)}) {
            QStringList steps;
            // Column 3, counted from zero, holds the readable description of each plan step.
            for (db::Recordset rs =
                     lab.conn->query(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
                 !rs.eof(); rs.moveNext())
                steps << core::ToStr(rs.value(3));
            const QString plan = steps.join(QLatin1Char('\n'));
            // SQLite writes AUTOMATIC when it builds a temporary index for one statement, which
            // means that no declared index fitted.
            EXPECT_FALSE(plan.contains(QLatin1String("AUTOMATIC"))) << qPrintable(plan);
            // SCAN stands for a walk through the whole table, SEARCH for a lookup that reads only
            // part of it.
            EXPECT_FALSE(plan.contains(QLatin1String("SCAN labm"))) << qPrintable(plan);
            EXPECT_FALSE(plan.contains(QLatin1String("SCAN labtest"))) << qPrintable(plan);
        }
    }
}

TEST(SearchDates, EachRangeStartsAtTheFirstWholeDay) {
    // Twenty seconds past midnight, so a start that kept the time of day would differ from the
    // expected 0:00.
    const base::DateTime now = base::DateTime::fromParts(2024, 3, 10, 0, 0, 20);
    EXPECT_EQ(SearchPeriodStart(SearchDates::Today, now), base::DateTime::fromParts(2024, 3, 10));
    EXPECT_EQ(SearchPeriodStart(SearchDates::Week, now), base::DateTime::fromParts(2024, 3, 3));
    EXPECT_EQ(SearchPeriodStart(SearchDates::Month, now), base::DateTime::fromParts(2024, 2, 9));
    // The year goes back by the calendar: with 29 February 2024 in between, 365 days would end on
    // 11 March 2023.
    EXPECT_EQ(SearchPeriodStart(SearchDates::Year, now), base::DateTime::fromParts(2023, 3, 10));
}

// Runs each TEST_P above once per database; the plain TEST needs neither and runs once.
INSTANTIATE_TEST_SUITE_P(Databases, Register,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
