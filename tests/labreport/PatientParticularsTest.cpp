/*
 * Checks what a laboratory report prints about its patient: the booking and patient rows, the
 * balance, the referring consultant, dates, age, panel and booked profiles. The fixture seeds one
 * booking, LB1 of patient P1, and each test then changes columns or adds rows before reading
 * again. ReadPatientParticulars gathers the rows and the balance into one value, which the other
 * functions turn into printed text, some of them with further queries of their own. The whole
 * suite runs on both database backends.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "LabReportFixture.h"
#include "app/core/Statements.h"
#include "app/labreport/PatientParticulars.h"
#include "platform/base/Error.h"

using namespace labreport;
using labreporttest::ReportDatabase;

namespace {

class Particulars : public testsupport::LabDatabaseTest {
protected:
    // When the base set-up leaves no connection, nothing is seeded and db stays null, because the
    // seeding goes through that connection.
    void SetUp() override {
        testsupport::LabDatabaseTest::SetUp();
        if (!lab.conn) return;
        db = std::make_unique<ReportDatabase>(lab);
        db->patient("P1", "Ram Kumar", 30, "M");
        db->booking("LB1", "P1", "Ram Kumar", "D1");
        consultant(conn(), "D1", "Mehta");
    }
    void TearDown() override {
        // The hospital link belongs to the application, not to the fixture. Left set, it would
        // reach the next test, and the refusal for an unconnected hospital could not be tested.
        core::app().hospitalConnection.reset();
        db.reset();
        testsupport::LabDatabaseTest::TearDown();
    }
    db::Connection& conn() { return db->conn(); }
    // Takes the connection as a parameter so that it can fill consmast in the laboratory or in the
    // hospital database.
    static void consultant(db::Connection& c, const QString& code, const QString& name,
                           const QString& pre = {}, const QString& addText = {}) {
        // Only the hospital product's consultants carry a prefix of their own.
        if (pre.isEmpty())
            c.execute("insert into consmast (code, name, addtext) values (?, ?, ?)", {code, name, addText});
        else
            c.execute("insert into consmast (code, name, pre, addtext) values (?, ?, ?, ?)",
                      {code, name, pre, addText});
    }
    // Amounts are given as positive numbers and drcr tells the side: D raises what the patient
    // owes, C lowers it. PCA is the account the balance is taken from.
    void voucher(const QString& tc, const QString& drcr, double amt, const QString& acode = "PCA") {
        conn().execute(
            "insert into accounts (refno, acode, tc, drcr, amt) values ('LB1', ?, ?, ?, ?)",
            {acode, tc, drcr, amt});
    }
    // The column name goes into the SQL text because a placeholder can stand only for a value.
    void bookingColumn(const QString& column, const base::Value& v) {
        conn().execute(QString("update labm set %1 = ? where labno = 'LB1'").arg(column), {v});
    }
    PatientParticulars read() { return ReadPatientParticulars("LB1", conn()); }
    // Returns the text of the refusal, or "read" when nothing was thrown, so a booking that is
    // accepted by mistake shows up as a plain mismatch.
    QString refusal(const QString& labno = "LB1") {
        try {
            ReadPatientParticulars(labno, conn());
        } catch (const base::Error& e) {
            return e.description();
        }
        return "read";
    }
    std::unique_ptr<ReportDatabase> db;
};

TEST_P(Particulars, TheBookingThePatientAndTheBalanceOfTheLabNumber) {
    voucher("LR", "D", 1000);
    voucher("LP", "C", 400);
    voucher("PP", "C", 150.5);
    voucher("LR", "D", 999, "SALE");  // not the patient's account
    voucher("XX", "D", 999);          // not a bill or payment
    const PatientParticulars p = read();
    EXPECT_EQ(p.bookingText("PCODE"), "P1");
    EXPECT_EQ(p.patientText("name"), "Ram Kumar");
    EXPECT_EQ(p.patientNumber("AGE"), 30);
    EXPECT_EQ(p.patientText("no such column"), "");
    // 1000 less 400 less 150.5. The two debits of 999 are left out, one for its account and the
    // other for its tc.
    EXPECT_DOUBLE_EQ(p.balance, 449.5);
    EXPECT_FALSE(p.hospitalPatient);
    EXPECT_EQ(LabNumberWithBalance(" LB1 ", p), "LB1");  // LBSHOWBAL off
    lab.setSetting("LBSHOWBAL", "yes");
    // The setting is looked up at the call, so the same p now prints its balance, rounded to a
    // whole number: 449.5 becomes 450.
    EXPECT_EQ(LabNumberWithBalance("LB1", p), "LB1(450)");
    voucher("PP", "C", 449.5);
    // The further credit of 449.5 brings the balance to 0, which prints no brackets. A fresh read
    // is needed, as p still holds 449.5.
    EXPECT_EQ(LabNumberWithBalance(" LB1 ", read()), "LB1");  // nothing owed
}

TEST_P(Particulars, AReportWithoutItsPatientIsRefused) {
    EXPECT_EQ(refusal("LB404"),
              "The booking of lab number LB404 is not found: the report is not printed without its "
              "patient.");
    bookingColumn("pcode", "P404");
    EXPECT_EQ(refusal(),
              "The patient P404 of lab number LB1 is not found: the report is not printed without "
              "its patient.");
    // With the valid patient code back in place, the refusal below can come from patno alone. P1
    // does exist in the laboratory's patient table, but a booking with a hospital number is not
    // looked up there.
    bookingColumn("pcode", "P1");
    bookingColumn("patno", "H77");
    EXPECT_EQ(refusal(),
              "The patient of lab number LB1 is registered in the hospital database, which is not "
              "connected: "
              "the report is not printed without its patient.");
}

// P1 and D1 exist in both databases under different names, so each expected text tells which
// database was read.
TEST_P(Particulars, AHospitalPatientAndItsConsultantComeFromTheHospitalLink) {
    db::ConnectionPtr hospital = lab.folder.openLocalDatabase("Hospital.mdb");
    // The hospital product's own tables, with the columns the report reads.
    hospital->execute("create table patient (code varchar(20), name varchar(50), age float)");
    hospital->execute(
        "create table consmast (code varchar(20), name varchar(50), pre varchar(10), "
        "addtext varchar(50))");
    hospital->execute("insert into patient (code, name, age) values ('P1', 'Hospital Ram', 41)");
    consultant(*hospital, "D1", "Mehta", "Dr.");
    conn().execute("update consmast set name = 'Laboratory Mehta', addtext = 'MD Pathology' where code = 'D1'");
    core::app().hospitalConnection = hospital;
    bookingColumn("patno", "H77");
    const PatientParticulars p = read();
    EXPECT_TRUE(p.hospitalPatient);
    EXPECT_EQ(p.patientText("name"), "Hospital Ram");
    EXPECT_EQ(ReferrerName(p, conn()), "Dr. Mehta");
    // The additional text is always the laboratory's own.
    EXPECT_EQ(ReferrerAdditionalText(p, conn()), "MD Pathology");
    // The prefix of the hospital's consultant is not printed twice.
    lab.setSetting("lbpreRefby", "Dr.");
    EXPECT_EQ(ReferrerWithPrefix(ReferrerName(p, conn())), "Dr. Mehta");
}

TEST_P(Particulars, TheReferrerByCodeElseTheTypedName) {
    PatientParticulars p = read();
    EXPECT_EQ(ReferrerName(p, conn()), "Mehta");
    EXPECT_EQ(ReferrerAdditionalText(p, conn()), "");
    bookingColumn("refcon", "D404");
    EXPECT_EQ(ReferrerName(read(), conn()), "D404");  // a code no consultant has prints as the code
    // With refcon null the typed consname is printed, without its outer spaces.
    bookingColumn("refcon", base::Value::null());
    bookingColumn("consname", "  Dr. Walk In ");
    EXPECT_EQ(ReferrerName(read(), conn()), "Dr. Walk In");
    consultant(conn(), "D2", "Rao", {}, "  ");
    bookingColumn("refcon", "D2");
    EXPECT_EQ(ReferrerAdditionalText(read(), conn()), "");  // blank additional text is none
}

TEST_P(Particulars, ThePrefixComesOnce) {
    struct Case {
        const char* prefix;
        const char* name;
        const char* printed;
    };
    // A prefix already on the name is dropped whatever its case, then the set prefix and one space
    // go in front: "dr.Mehta" gives "Dr. Mehta". "Dr" is not cut out of "Drew", where it only
    // begins a longer word. The space stays even when the prefix or the name is empty.
    const Case cases[] = {
        {"Dr.", "Mehta", "Dr. Mehta"},    {"Dr.", "Dr. Mehta", "Dr. Mehta"},
        {"Dr.", "dr.Mehta", "Dr. Mehta"}, {"Dr", "Drew Hill", "Dr Drew Hill"},
        {"", "Mehta", " Mehta"},          {"Dr.", "", "Dr. "},
    };
    for (const Case& c : cases) {
        lab.setSetting("lbpreRefby", c.prefix);
        EXPECT_EQ(ReferrerWithPrefix(c.name), c.printed) << c.prefix << "|" << c.name;
    }
}

TEST_P(Particulars, DatesAgesPanelsProfilesAndTheTestCount) {
    EXPECT_EQ(ReportDateText(base::DateTime::fromParts(2026, 3, 7)), "07/Mar/2026");
    // A null, a zero date and text that is no date all print as nothing instead of failing.
    EXPECT_EQ(ReportDateText(base::Value::null()), "");
    EXPECT_EQ(ReportDateText(base::DateTime::zero()), "");
    EXPECT_EQ(ReportDateText("not a date"), "");
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$")
                    .match(PrintDateText(conn()))
                    .hasMatch())
        << PrintDateText(conn()).toStdString();  // isRepTime's factory "Y"
    lab.setSetting("isRepTime", "N");
    EXPECT_EQ(PrintDateText(conn()), core::ServerNow(&conn()).format("dd/mm/yyyy"));

    struct Age {
        double years, months, days;
        const char* text;
    };
    // A part that is zero or negative is left out, but the spaces between the three parts stay. So
    // 35, 0, 0 gives "35Yrs" and two spaces, and 0, 3, 12 begins with one space.
    for (const Age& a : {Age{35, 0, 0, "35Yrs  "}, Age{0, 3, 12, " 3Mn 12Dy"},
                         Age{2, 0, 0, "2Yrs  "}, Age{0, 0, 0, "  "}, Age{-1, 0, 4, "  4Dy"}}) {
        conn().execute("update patient set age = ?, mons = ?, days = ? where code = 'P1'",
                       {a.years, a.months, a.days});
        EXPECT_EQ(PatientAgeText(read()), a.text);
    }

    // The panel of the booking, not the patient's present one; none for a free booking.
    conn().execute(
        "insert into panel (code, name) values ('PN1', 'Star Health'), ('PN2', 'Other')");
    conn().execute("update patient set panel = 'PN2' where code = 'P1'");
    bookingColumn("panel", "PN1");
    EXPECT_EQ(BookingPanelName(read(), conn()), "Star Health");
    // PN1 is still on the booking; the cashval alone, read without its outer spaces, suppresses
    // the name.
    bookingColumn("cashval", " free ");
    EXPECT_EQ(BookingPanelName(read(), conn()), "");
    bookingColumn("cashval", "CASH");
    // A panel code without a row in panel prints as the code itself, as an unknown consultant code
    // does.
    bookingColumn("panel", "PN9");
    EXPECT_EQ(BookingPanelName(read(), conn()), "PN9");

    // Two profiles and a plain test booked; a profile's member rows share its code.
    db->head("BIO", "BIOCHEMISTRY", 1);
    db->test("LFT", "Liver Function", "BIO", 1);
    db->test("KFT", "Kidney Function", "BIO", 2);
    db->test("GLU", "Glucose", "BIO", 3);
    db->test("SMALL", "lower-case flag", "BIO", 4);
    conn().execute("update testlib set ispf = 'Y' where code in ('LFT', 'KFT')");
    conn().execute("update testlib set ispf = 'y' where code = 'SMALL'");
    db->result("LB1", "SGOT", 1, "30", true, "LAB", "LFT");
    db->result("LB1", "SGPT", 2, "30", true, "LAB", "LFT");
    db->result("LB1", "UREA", 3, "30", true, "LAB", "KFT");
    db->result("LB1", "GLU", 4, "90");
    db->result("LB1", "SMALL", 5, "1");
    // Kidney comes first although LFT was booked first, and LFT is named once for its two rows.
    // SMALL is missing because its flag is a lower-case y, which must not count on either backend.
    EXPECT_EQ(BookedProfileNames("LB1", conn()), "Kidney Function,Liver Function");
    // Five result rows make four codes: SGOT and SGPT share LFT, and KFT, GLU and SMALL count once
    // each. A lab number without rows gives 0, not a refusal.
    EXPECT_EQ(BookedCodeCount("LB1", conn()), 4);
    EXPECT_EQ(BookedCodeCount("LB404", conn()), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, Particulars,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
