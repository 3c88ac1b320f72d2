// The approval scheme in force: a manager's change at another workstation holds at
// this one's next print and F9 at once, and a report nobody approved never prints
// as approved, whatever its requests were written against when it was booked.
#include <QPushButton>

#include "ApprovalFixture.h"
#include "app/approval/ApprovalRecords.h"
#include "app/approval/frmapprovaldetail.h"
#include "app/booking/ApprovalRequests.h"
#include "app/core/ApprovalScheme.h"
#include "app/core/Settings.h"
#include "app/labreport/ReportOpening.h"

using namespace approvaltest;
using approval::frmapprovaldetail;

namespace {

class SchemeInForce : public ApprovalTest {
protected:
    void SetUp() override {
        ApprovalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The month began under complete-report approval, with no head approvers.
        completeReportApprovalBy("chief");
        booking::WriteApprovalRequests("LB1", {"T1", "T2"}, false);
        manager = lab.openDesk();
    }
    void TearDown() override {
        manager.reset();
        ApprovalTest::TearDown();
    }
    // The manager at his own workstation: a setting saved there reaches this
    // workstation's table, never its settings cache.
    void managerSets(const QString& code, const QString& value) {
        manager->execute("update systun set value = ? where code = ?", {value, code});
    }
    QString cached(const QString& code) { return core::GetSetting(code); }
    db::ConnectionPtr manager;
};

TEST_P(SchemeInForce, ASwitchAtTheManagersDeskHoldsAtOnceForThePrintAndF9Here) {
    EXPECT_EQ(column("select TestLibcode, Status, AppReqd from Lab_Approval_Request order by "
                     "TestLibcode"),
              (QStringList{"BIO|Y|0", "HAEM|Y|0"}))
        << "written when neither head had an approver";
    EXPECT_EQ(printed(), std::make_pair(true, QString())) << "nobody approved the report";

    // The manager gives haematology its approver and moves to head-wise approval.
    approval::SaveHeadApprovers("LAB", "HAEM", false, {"HAEM", "BIO"}, {"chief"}, manager.get());
    managerSets("compapprove", "N");
    managerSets("theadapprove", "Y");
    ASSERT_EQ(cached("compapprove"), "Y") << "this workstation started before the switch";

    // Still nobody's approval: the haematology head now waits for its approver.
    EXPECT_EQ(printed(), std::make_pair(true, QString()));
    EXPECT_EQ(cached("theadapprove"), "Y") << "the print read the scheme and told the cache";
    managerSets("apprepprit", "N");
    EXPECT_FALSE(labreport::ReportApprovalOf("LB1", *lab.conn).outputAllowed);
    managerSets("apprepprit", "Y");

    // F9 here opens the head-wise window, where the approver in force finds his request.
    loginAs("chief");
    bool headWindow = false;
    pressF9({{"frmapprovaldetail", [&](QWidget* d) {
                  headWindow = true;
                  auto* g = child<ui::Grid>(d, "fg1");
                  EXPECT_EQ(requestRows(g),
                            (QStringList{"BIO|Approval Not Reqired By Any User|ticked|dated",
                                         "HAEM|chief|empty|-"}));
                  clickCell(g, rowOf(g, frmapprovaldetail::HeadCode, "HAEM"),
                            frmapprovaldetail::Ticked);
                  prompts.expectMessage("Approval is Save");
                  click(d, "cmdsave");
                  EXPECT_EQ(requestRows(g),
                            (QStringList{"BIO|Approval Not Reqired By Any User|ticked|dated",
                                         "HAEM|chief|ticked|dated"}));
                  click(d, "cmdcancel");
              }}});
    EXPECT_TRUE(headWindow);
    EXPECT_EQ(lab.number("select count(*) from Lab_Approval_Selection_Details"), 0)
        << "no complete-report approval under head-wise approval";
    EXPECT_EQ(column("select TestLibcode, ApprovalUser, Status, AppReqd from Lab_Approval_Request "
                     "order by TestLibcode"),
              (QStringList{"BIO||Y|0", "HAEM|chief|Y|1"}));
    EXPECT_EQ(printed(), std::make_pair(false, QString("Approved By DR. CHIEF PATHOLOGIST")));

    // Back to complete-report approval at the manager's desk: the head's approval is
    // not the complete report's.
    managerSets("compapprove", "Y");
    managerSets("theadapprove", "N");
    EXPECT_EQ(printed(), std::make_pair(true, QString()));
}

// However the requests of a booking came to be, a head that has an approver now is
// approved only by an approver's request; one nobody need approve is no approval.
TEST_P(SchemeInForce, AReportNobodyApprovedNeverPrintsAsApproved) {
    approvalScheme(false, true);
    struct Case {
        const char* name;
        std::function<void()> requests;  // the booking's stored requests
        std::function<void()> approvers;
        bool approved;
    };
    auto chiefApprovesHaem = [] {
        approval::SaveHeadApprovers("LAB", "HAEM", false, {"HAEM"}, {"chief"});
    };
    auto written = [] { booking::WriteApprovalRequests("LB1", {"T1", "T2"}, false); };
    auto none = [] {};
    const std::vector<Case> cases{
        {"requests written before the head had an approver", written, chiefApprovesHaem, false},
        {"a booking saved while approval was not required", none, chiefApprovesHaem, false},
        {"written against the approver, waiting",
         [&] {
             chiefApprovesHaem();
             written();
             exec("delete from LabTestLibApprovals");
         },
         chiefApprovesHaem, false},
        {"written against the approver, approved by him",
         [&] {
             chiefApprovesHaem();
             written();
             exec("delete from LabTestLibApprovals");
             exec("update Lab_Approval_Request set status = 'Y' where approvaluser = 'chief'");
         },
         chiefApprovesHaem, true},
        {"waiting for an approver the head has no more",
         [&] {
             chiefApprovesHaem();
             written();
             exec("delete from LabTestLibApprovals");
         },
         none, false},
        {"no head needs an approver", none, none, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("delete from Lab_Approval_Request");
        exec("delete from LabTestLibApprovals");
        c.requests();
        c.approvers();
        for (const char* outside : {"Y", "N"}) {
            lab.setSetting("apprepprit", outside);
            const labreport::ReportApproval a = labreport::ReportApprovalOf("LB1", *lab.conn);
            EXPECT_EQ(a.outputAllowed, c.approved || QString(outside) == "Y") << outside;
            EXPECT_EQ(a.unapprovedMark, !c.approved && QString(outside) == "Y") << outside;
        }
        EXPECT_EQ(booking::RequestsApprove(booking::RequestsInForce("LB1", *lab.conn)), c.approved);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, SchemeInForce, bothDatabases(), testsupport::labBackendName);

}  // namespace
