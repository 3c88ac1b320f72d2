// The one way in of every writer of a booking's rows, and the result saves that
// go through it while another desk changes the booking.
#include "ResultsFixture.h"
#include "app/booking/LabDeletion.h"
#include "app/core/BookingDoor.h"
#include "app/core/InTransaction.h"
#include "app/results/ResultSave.h"
#include "app/results/WorksheetRecords.h"

using namespace resultstest;
using results::SaveOutcome;

namespace {

class Door : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        head("H1", "Haematology", 1);
        test("HB", "Haemoglobin", "H1", 1);
        test("CUL", "Urine Culture", "H1", 2, {{"TestType", "CULTURE"}});
        insert("CultureTest", {{"tcode", "CUL"}, {"abcode", "AMK"}});
        insert("AntiBiotics", {{"code", "AMK"}, {"name", "Amikacin"}});
        patient("P1", 30, "M");
        booking("L1", "P1", {"HB", "CUL"});
        booking("L2", "P1", {"HB"});
    }
    // The state the door reads, in a transaction of its own.
    std::vector<core::BookingState> enter(const QStringList& labnos, int reads,
                                          const std::vector<core::BookingDoor::Column>& cols = {}) {
        core::BookingDoor door(*lab.conn);
        std::vector<core::BookingState> states;
        core::InTransaction(*lab.conn, [&] { states = door.enter(labnos, cols, reads); });
        return states;
    }
    core::ResultsVersion version(const QString& labno) {
        return enter({labno}, core::BookingDoor::Results).front().results;
    }
    void all(const results::LabNumberResults& r, std::vector<int>& n) {
        for (int i = 1; i <= int(r.fields.size()); ++i) n.push_back(i);
    }
};

}  // namespace

// What the desks decide on comes in one go, for each lab number asked, as often as
// it was asked and whatever its letter case.
TEST_P(Door, ReadsTheBookingsStateInOneGo) {
    exec("update labm set CancelLab = 1, rctno = 'R-7' where labno = 'L2'");
    insert("Lab_Approval_Selection_Details",
           {{"labno", "L1"}, {"ApprovalUser", "old"}, {"Status", "N"}});
    insert("Lab_Approval_Selection_Details",
           {{"labno", "L1"}, {"ApprovalUser", " chief "}, {"Status", "Y"}});
    for (const auto& [h, status, reqd] :
         {std::tuple{"h1", "Y", 1}, std::tuple{"H2", "N", 1}, std::tuple{"H3", "Y", 0}})
        insert("Lab_Approval_Request", {{"labno", "L1"},
                                        {"TestLibcode", h},
                                        {"Status", status},
                                        {"AppReqd", reqd},
                                        {"ApprovalUser", "u"}});
    const auto s = enter({"L1", "L9", "L2", "L1"}, core::BookingDoor::Bookings,
                         {{"rctno", 't'}, {"isuploaded", 'n'}});
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(s[0].exists());
    EXPECT_FALSE(s[0].cancelled);
    EXPECT_EQ(s[0].approvers, QStringList{"chief"});
    EXPECT_TRUE(s[0].approvedByAnother("tester"));
    EXPECT_FALSE(s[0].approvedByAnother(" CHIEF"));
    EXPECT_EQ(s[0].approvedHeads, QSet<QString>{"H1"});
    EXPECT_FALSE(s[1].exists());
    EXPECT_EQ(s[1].labno, "L9");
    EXPECT_TRUE(s[2].cancelled);
    EXPECT_EQ(core::ToStr(s[2].values[0]), "R-7");
    EXPECT_EQ(s[2].approver(), "");
    EXPECT_EQ(s[3].approvers, s[0].approvers);
    if (GetParam() == LabBackend::MariaDb) {
        EXPECT_EQ(enter({"l1"}, 0).front().approver(), "chief");
    }
}

// The version changes with every part of a result and with nothing else, and a
// window's plain read gives what the door gives.
TEST_P(Door, TheResultsVersionFollowsEveryPartOfAResult) {
    insert("LabTestCult", {{"labno", "L1"},
                           {"tcode", "CUL"},
                           {"cultsno", 3},
                           {"cultfld", "ORG"},
                           {"cultval", "E. coli"}});
    core::ResultsVersion last = version("L1");
    EXPECT_EQ(core::ReadResultsVersion("L1", *lab.conn), last);
    const char* changes[] = {
        "update labtest set tval = '13' where labno = 'L1' and tcode = 'HB'",
        "update labtest set comments = 'x' where labno = 'L1' and tcode = 'HB'",
        "update labtest set imageaddress = 'a.png' where labno = 'L1' and tcode = 'HB'",
        "update labtest set isperf = 'Y' where labno = 'L1' and tcode = 'HB'",
        "update labtestcult set cultval = 'Proteus' where labno = 'L1'",
        "update labtestcult set cultsno = 4 where labno = 'L1'",
        "insert into labtestcult (labno, tcode, cultsno, cultfld, cultval) values ('L1', "
        "'CUL', 7, 'MED', 'R')",
    };
    for (const char* change : changes) {
        exec(change);
        const core::ResultsVersion now = version("L1");
        EXPECT_NE(now, last) << change;
        EXPECT_EQ(core::ReadResultsVersion("L1", *lab.conn), now) << change;
        last = now;
    }
    for (const char* unrelated : {"update labtest set tval = '9' where labno = 'L2'",
                                  "update labtest set isprnt = 'Y' where labno = 'L1'"}) {
        exec(unrelated);
        EXPECT_EQ(version("L1"), last) << unrelated;
    }
}

// Another desk deletes the lab number while this one has its results open: the
// save is refused, and nothing, a culture's rows least of all, is stored under the
// deleted number for a later booking of it to inherit.
TEST_P(Door, AResultSaveOfADeletedBookingStoresNothing) {
    const db::ConnectionPtr other = lab.openDesk();
    auto r = results::LoadLabNumberResults("L1", "");
    r.fields[0]->tval = "13.5";
    r.fields[1]->cultureResult->oiso = "E. coli";
    ASSERT_TRUE(booking::DeleteLabNo("L1", other.get()));
    std::vector<int> numbers;
    all(r, numbers);
    EXPECT_EQ(results::SaveLabResults("L1", r.fields, numbers, r.info, r.shown),
              SaveOutcome::Deleted);
    for (const char* table : {"labm", "labtest", "labtestcult"})
        EXPECT_EQ(lab.number(QString("select count(*) from %1 where labno = 'L1'").arg(table)), 0)
            << table;
}

TEST_P(Door, AWorksheetSaveLeavesADeletedBookingOut) {
    const db::ConnectionPtr other = lab.openDesk();
    results::WorksheetSelection sel;
    sel.from = sel.to = base::DateTime::fromParts(2024, 3, 5);
    results::FieldCollection fields;
    for (const results::WorksheetEntry& e : results::LoadWorksheet(sel)) {
        e.field->CURRVAL = "12";
        e.field->inWorksheetViewisUpdated = e.field->FLDNAME == "HB";
        fields.push_back(e.field);
    }
    ASSERT_TRUE(booking::DeleteLabNo("L1", other.get()));
    const auto skipped = results::SaveWorksheetFields(fields);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].labno, "L1");
    EXPECT_EQ(skipped[0].reason, results::kWorksheetDeletedLab);
    EXPECT_EQ(lab.number("select count(*) from labtest where labno = 'L1'"), 0);
    EXPECT_EQ(stored("L2", "HB", "tval"), "12");
}

INSTANTIATE_TEST_SUITE_P(Backends, Door, bothDatabases(), testsupport::labBackendName);
