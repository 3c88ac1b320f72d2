// The patient's details that fill a booked test's word-processor document, read
// from fixture bookings.
#include <gtest/gtest.h>

#include "LabReportFixture.h"
#include "app/labreport/WordPatientDetails.h"
#include "app/printing/frmLinkWord.h"
#include "support/ScriptedPrompter.h"

using printing::WordPatientDetails;

namespace {

// Each test gets its own local-file database holding one patient, P1, and one booking, LB-0000001,
// and read() fills a new struct from them. Some stored values are padded with blanks and some
// clash between the patient and the booking, so the expected texts show what is trimmed and which
// row wins.
class WordPatientDetailsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        db = std::make_unique<labreporttest::ReportDatabase>(lab);
        db->patient("P1", "Asha Rani", 25, "F");
        db->set("patient", "P1", "pre", QString("Mrs."));
        db->set("patient", "P1", "gname", QString("  R. Rani "));
        db->set("patient", "P1", "phone1", QString("555 0101"));
        // No panel row has this code, and the booking is given PN1 below. The caption City
        // Insurance therefore has to come from the booking's panel.
        db->set("patient", "P1", "panel", QString("OLDPANEL"));
        lab.conn->execute("insert into consmast (code, name) values ('DR1', 'Dr. Mehta')");
        lab.conn->execute("insert into panel (code, name) values ('PN1', 'City Insurance')");
        db->booking("LB-0000001", "P1", "Asha Rani", "DR1");
        // The date is bound as a parameter and the other values are literals. DR1 in performby is
        // a code, which the caption shows as the name Dr. Mehta.
        lab.conn->execute(
            "update labm set tdate = ?, patno = '', consname1 = ' Dr. Two ', consname2 = 'Dr. "
            "Three', mrdno = 'M-7', mrdtype = 'OPD', rctno = 'R-9', panel = 'PN1', cashval = "
            "'Credit', imageno = 'IMG-3', performby = 'DR1', RepoTiMeVal = ' 2 days ', "
            "sampledate = '05-01-2024 ', Roomno = ' 12 ' where labno = 'LB-0000001'",
            {base::DateTime::fromParts(2024, 1, 5, 9, 30)});
    }
    void TearDown() override {
        // The helper was built on lab, so it goes before lab is closed.
        db.reset();
        lab.close();
    }
    // ASSERT macros need a function returning void, so a failed fill is recorded here and the test
    // carries on with whatever d holds.
    WordPatientDetails read(const QString& labno = "LB-0000001") {
        WordPatientDetails d;
        EXPECT_TRUE(labreport::FillWordEditorPatientDetails(labno, d));
        return d;
    }

    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<labreporttest::ReportDatabase> db;
};

TEST_F(WordPatientDetailsTest, EveryCaptionHasItsValueFromTheBookingAndThePatient) {
    const WordPatientDetails d = read();
    // The pairs point into d, so d must outlive the table. The age keeps its two trailing blanks,
    // and adding " / F" gives the three blanks in "25Yrs   / F". Names are trimmed, while report
    // time, sample date and room number keep their blanks.
    const std::pair<const QString*, const char*> cases[] = {
        {&d.XCAPLABDATE, "05/Jan/2024"},
        {&d.XCAPLABNO, "LB-0000001"},
        {&d.XCAPNAME, "Mrs. Asha Rani"},
        {&d.XCAPAGE, "25Yrs  "},
        {&d.XCAPSEX, "F"},
        {&d.XCAPAGESEX, "25Yrs   / F"},
        {&d.XCAPPATNO, ""},
        {&d.XCAPREFERBY, "Dr. Mehta"},
        {&d.XCAPREFERBY2, "Dr. Two"},
        {&d.XCAPREFERBY3, "Dr. Three"},
        {&d.XCAPGNAME, "R. Rani"},
        {&d.XCAPTELNO, "555 0101"},
        {&d.XCAPMRDNO, "M-7"},
        {&d.XCAPMRDTYPE, "OPD"},
        {&d.XCAPPATIENTCODE, "P1"},
        {&d.XCAPRECTNO, "R-9"},
        {&d.XCAPPANEL, "City Insurance"},
        {&d.XCAPCASHCREDIT, "Credit"},
        {&d.XCAPIMAGENO, "IMG-3"},
        {&d.XCAPPERFORMBY, "Dr. Mehta"},
        {&d.XCAPREPORTTIME, " 2 days "},
        {&d.XCAPSAMPLEDATE, "05-01-2024 "},
        {&d.XCAPROOMNO, " 12 "},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(*value, expected) << expected;
    // The 23 captions in their order of replacement.
    EXPECT_EQ(printing::CaptionValuesOf(d).size(), 23u);
}

TEST_F(WordPatientDetailsTest, AgesReferrersAndFreeBookings) {
    // With years and days at zero, the month part stands alone, with a blank on both sides.
    lab.conn->execute("update patient set age = 0, mons = 3, days = 0 where code = 'P1'");
    // The odd capitals show that the free mark is matched in any case. The row still holds PN1, so
    // the empty panel comes from that mark.
    lab.conn->execute(
        "update labm set refcon = 'NOSUCH', cashval = 'fReE' where labno = 'LB-0000001'");
    WordPatientDetails d = read();
    EXPECT_EQ(d.XCAPAGE, " 3Mn ");
    EXPECT_EQ(d.XCAPAGESEX, " 3Mn  / F");
    EXPECT_EQ(d.XCAPREFERBY, "NOSUCH");  // the code when no consultant has it
    EXPECT_EQ(d.XCAPPANEL, "");          // a free booking names no panel
    // An empty referrer code makes the typed name count, trimmed.
    lab.conn->execute(
        "update labm set refcon = '', consname = ' Dr. Typed ' where labno = 'LB-0000001'");
    EXPECT_EQ(read().XCAPREFERBY, "Dr. Typed");
}

TEST_F(WordPatientDetailsTest, AMissingBookingOrPatientIsToldAndFillsNothing) {
    WordPatientDetails d;
    prompts.expectMessage("Sorry no record found for LB-0000404");
    EXPECT_FALSE(labreport::FillWordEditorPatientDetails("LB-0000404", d));
    // The booking row stays, so the second call gets past the first lookup and fails on the
    // patient, with a different message.
    lab.conn->execute("delete from patient where code = 'P1'");
    prompts.expectMessage("Cannot Replace Patient Details.");
    EXPECT_FALSE(labreport::FillWordEditorPatientDetails("LB-0000001", d));
}

}  // namespace
