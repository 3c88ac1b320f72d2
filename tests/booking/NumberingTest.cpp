/*
 * Checks how lab numbers and department numbers are given out. NextLabNoInSeries is pure text
 * arithmetic and is tested without a database; NewSeriesLabNo applies the series to the numbers
 * stored in labm. SetDepartmentNumbers works on a booking whose rows are already stored, setting
 * their department and number from the centre's settings and the numbers used there before.
 * Problems come back as notices, not as errors, so the tests check both the number and the
 * messages.
 */
#include <array>

#include "BookingLibrary.h"
#include "app/booking/DepartmentNumbers.h"
#include "app/booking/LabNumberSeries.h"

using namespace booking;
using namespace bookingtest;

namespace {

class Numbering : public BookingTest {
protected:
    // Writes a header without tests, which is enough for NewSeriesLabNo to count the number as
    // used.
    void stored(const QString& labNo, const QString& dept = "HAEM",
                const base::DateTime& when = day()) {
        lab.conn->execute("insert into labm (labno, dcode, tdate) values (?, ?, ?)",
                          {labNo, dept, when});
    }
};

}  // namespace

TEST(LabNumberSeries, TheSerialGrowsWithoutCarryingIntoTheDate) {
    struct Case {
        const char* number;
        // Zero-based position of the first digit that may grow: 3 in LB-0000041, just after the
        // dash.
        int serialStart;
        // Empty when the series has no further number.
        const char* next;
    };
    // Ten characters fit and eleven do not. 231215999 may grow to 2312151000, and its date digits
    // stay 231215, whereas LB-9999999 would need eleven characters and ends its series.
    const std::array<Case, 6> cases{{
        {"LB-0000041", 3, "LB-0000042"},
        {"H231215007", 7, "H231215008"},
        {"H231215999", 7, ""},  // would be H2312151000: no longer a lab number
        {"231215999", 6, "2312151000"},
        {"LB-9999999", 3, ""},
        {"XX000009", 2, "XX000010"},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(NextLabNoInSeries(c.number, c.serialStart), QString(c.next)) << c.number;
}

TEST_P(Numbering, ANewNumberPassesOverTheNumbersInUse) {
    EXPECT_EQ(NewSeriesLabNo(day(), "HAEM"), "LB-0000001");
    stored("LB-0000041");
    EXPECT_EQ(NewSeriesLabNo(day(), "HAEM"), "LB-0000042");
    // Day series of one department: another department of the same letter took the
    // number the department's own rows would give.
    lab.setSetting("lbdlabno", "Y");
    lab.conn->execute("insert into dept (code, name, dsno) values ('HAEM', 'Haematology', 'Y')");
    stored("H231215003", "HAEM");
    stored("H231215004", "HORM");
    // The largest number of HAEM's own is 003, but 004 is held by HORM, so 005 is the first free
    // one.
    EXPECT_EQ(NewSeriesLabNo(day(), "HAEM"), "H231215005");
}

TEST_P(Numbering, AnExhaustedSeriesGoesOnInTheCommonOne) {
    stored("LB-9999999");
    Notices notices;
    // LB-9999999 cannot grow, so numbering moves to the XX series and says so in a notice; the
    // booking can still be made.
    EXPECT_EQ(NewSeriesLabNo(day(), "HAEM", nullptr, &notices), "XX000001");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text,
              "SORRY NO NEW LABNO CAN BE GENERATED. LASTLABNO LB-9999999 Newlabno XX000001 "
              "so chanfing the series to XX");
    stored("XX000001");
    notices.clear();
    EXPECT_EQ(NewSeriesLabNo(day(), "HAEM", nullptr, &notices), "XX000002");
    // The common series at the last number a lab number can hold: none is given.
    stored("XX99999999");
    // Cleared so that the count below belongs to the next call alone.
    notices.clear();
    // An empty result means that there is no number to save under; the caller has to check for it.
    EXPECT_EQ(NewSeriesLabNo(day(), "HAEM", nullptr, &notices), "");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text,
              "SORRY NO NEW LABNO CAN BE GENERATED. LASTLABNO XX99999999 Newlabno XX00000000 so "
              "making labno as blank. THIS IS A VERY SERIOUS PROBLEM. CONSULT ADMINISTRATATOR AS "
              "SOON AS POSSIBLE. PLEASE DO NOT ACCEPT ANY FURTHER TESTS");
}

TEST_P(Numbering, DepartmentsGetTheirNumbersInTheirCentre) {
    lab.setSetting("lbdno", "Y");
    // HAEM has no highest number, BIO may go up to 042. Neither starts again by the day.
    lab.conn->execute(
        "insert into collcentresett (dcode, ccentre, stno, reset, maxno) values "
        "('HAEM', 'C1', '001', 'N', '')");
    lab.conn->execute(
        "insert into collcentresett (dcode, ccentre, stno, reset, maxno) values "
        "('BIO', 'C1', '001', 'N', '042')");
    // The rows are stored with the department WRONG and no number, so the right values read later
    // must come from SetDepartmentNumbers. Gives back how many notices it made.
    auto book = [&](const QString& labNo, const QStringList& tests) {
        lab.conn->execute("insert into labm (labno, collcent, tdate) values (?, 'C1', ?)",
                          {labNo, day()});
        for (const QString& t : tests)
            lab.conn->execute(
                "insert into labtest (labno, tcode, bcode, dcode, tdate) values (?, "
                "?, ?, 'WRONG', ?)",
                {labNo, t, t, day()});
        Notices notices;
        SetDepartmentNumbers(labNo, "C1", day(), notices);
        return notices.size();
    };
    auto dno = [&](const QString& labNo, const QString& test) {
        return lab.text("select dno from labtest where labno = ? and tcode = ?", {labNo, test});
    };
    EXPECT_EQ(book("L1", {"CBC", "GLU"}), 0u);
    EXPECT_EQ(lab.text("select dcode from labtest where tcode = 'GLU'"), "BIO");
    EXPECT_EQ(dno("L1", "CBC"), "001");
    EXPECT_EQ(dno("L1", "GLU"), "001");
    // Brings both departments to one below BIO's highest number: L2 may still take 042 itself, and
    // the BIO test of L3 is the first to pass it.
    lab.conn->execute("update labtest set dno = '041' where labno = 'L1'");
    book("L2", {"CBC", "GLU"});
    EXPECT_EQ(dno("L2", "CBC"), "042");
    EXPECT_EQ(dno("L2", "GLU"), "042");
    // Past the highest number the start number comes again.
    book("L3", {"GLU"});
    EXPECT_EQ(dno("L3", "GLU"), "001");
    // A test added to a booking takes the number its department has there.
    lab.conn->execute(
        "insert into labtest (labno, tcode, bcode, dcode) values ('L2', 'ESR', "
        "'ESR', 'HAEM')");
    Notices notices;
    // A second run over L2 fills in the new ESR row and leaves the 042 of CBC as it was, so
    // numbering a booking again is harmless to the numbers it has.
    SetDepartmentNumbers("L2", "C1", day(), notices);
    EXPECT_EQ(dno("L2", "ESR"), "042");
    EXPECT_EQ(dno("L2", "CBC"), "042");
    // No settings row and no earlier number: a warning, and no number.
    lab.conn->execute("insert into labm (labno, collcent) values ('L4', 'C9')");
    lab.conn->execute("insert into labtest (labno, tcode, bcode) values ('L4', 'CBC', 'CBC')");
    SetDepartmentNumbers("L4", "C9", day(), notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "Cannot increment DNO counter");
    EXPECT_EQ(dno("L4", "CBC"), "");
}

TEST_P(Numbering, DailyNumbersStartAgainEachDay) {
    lab.setSetting("lbdno", "Y");
    lab.conn->execute(
        "insert into collcentresett (dcode, ccentre, stno, reset) values ('HAEM', "
        "'', '1', 'Y')");
    // The stored 7 belongs to day(). With reset on Y it counts for that day, giving 8, and the day
    // after begins at stno again.
    lab.conn->execute("insert into labm (labno, tdate) values ('L1', ?)", {day()});
    lab.conn->execute(
        "insert into labtest (labno, tcode, bcode, dcode, dno, tdate) values ('L1', "
        "'CBC', 'CBC', 'HAEM', '7', ?)",
        {day()});
    EXPECT_EQ(getCentreSerialNo("HAEM", "", day()), "8");
    EXPECT_EQ(getCentreSerialNo("HAEM", "", day().addDays(1)), "1");
}

TEST_P(Numbering, DepartmentNumbersAreOffWithTheSetting) {
    // Here lbdno is not set, so even a wrong department must be left as it is.
    lab.conn->execute(
        "insert into labtest (labno, tcode, bcode, dcode) values ('L1', 'CBC', "
        "'CBC', 'WRONG')");
    Notices notices;
    SetDepartmentNumbers("L1", "", day(), notices);
    EXPECT_EQ(lab.text("select dcode from labtest"), "WRONG");
    EXPECT_TRUE(notices.empty());
}

// Covers the tests that need a database; the plain LabNumberSeries test runs once, outside this
// list.
INSTANTIATE_TEST_SUITE_P(Databases, Numbering,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
