// A test taken out of every booking (the test library's "Delete All") changes the
// page of each report that held it: an approved one has its approval withdrawn,
// after the question said how many are approved, and a report approved at another
// desk after that question is asked about again before anything goes.
#include <QPushButton>

#include "ApprovalFixture.h"
#include "app/approval/ApprovalRecords.h"
#include "app/core/Statements.h"
#include "app/testlib/Delpatients.h"

using namespace approvaltest;

namespace {

class TestTakenOut : public ApprovalTest {
protected:
    void SetUp() override {
        ApprovalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.setSetting("compapprove", "Y");
        // LB1 (T1, T2) complete-approved, LB2 (T1) not yet, LB3 (T1) its head
        // HAEM approved; LB4 holds only T2.
        report->booking("LB2", "P1", "Meera Iyer");
        report->result("LB2", "T1", 1, "12");
        report->booking("LB3", "P1", "Meera Iyer");
        report->result("LB3", "T1", 1, "", false);
        report->booking("LB4", "P1", "Meera Iyer");
        report->result("LB4", "T2", 1, "90");
        insert("Lab_Approval_Request", {{"labno", "LB3"},
                                        {"TestLibcode", "HAEM"},
                                        {"ApprovalUser", "CHIEF"},
                                        {"Status", "N"},
                                        {"AppReqd", 1}});
        other = lab.openDesk();
        approval::ApproveCompleteReport("LB1", "chief", other.get());
        ASSERT_EQ(
            approval::ApproveRequests("LB3", "chief", {{"HAEM", core::ServerNow()}}, other.get()),
            1);
        loginAs("ravi");
    }
    // The test library's "Delete All" of the bookings that hold T1.
    void deleteAll() {
        testlib::Delpatients& d = testlib::Delpatients::shared();
        d.tcode = "T1";
        d.show();
        QTest::mouseClick(d.Command1, Qt::LeftButton);
        settle();
        d.hide();
    }
    static QString question(int approved) {
        return QStringLiteral(
                   "2 of these tests have results entered or printed, which will be lost. %1 of "
                   "these bookings have an approved report: their approval is withdrawn, and "
                   "they must be approved again. Delete them all the same?")
            .arg(approved);
    }
    QStringList approvals() {
        return column(
                   "select labno, ApprovalUser, Status from Lab_Approval_Selection_Details "
                   "order by labno") +
               column("select labno, ApprovedBy from labm where ApprovedBy <> '' order by labno") +
               column(
                   "select labno, TestLibcode, Status from Lab_Approval_Request where "
                   "AppReqd = 1 order by labno");
    }

    db::ConnectionPtr other;
};

TEST_P(TestTakenOut, EachApprovedReportThatLosesItIsWithdrawnAfterTheQuestionSaysHowMany) {
    const QStringList before = approvals();
    prompts.expectMessage("ARE YOU SURE YOU WANT TO DELETE T1 FROM ALL THESE PATIENTS", ui::Yes)
        .expectMessage(question(2), ui::No);
    deleteAll();
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(testlib::Delpatients::shared().retval, "Q");
    EXPECT_EQ(column("select labno from labtest where tcode = 'T1' order by labno"),
              (QStringList{"LB1", "LB2", "LB3"}));
    EXPECT_EQ(approvals(), before);

    // The other desk approves LB2 once the user has answered: asked again, with the
    // approval counted, before anything is taken out.
    // (The bookings are looked up for the question, then by the removal itself.)
    int looks = 0;
    lab.conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        if (!sql.startsWith("select distinct labno from labtest") || ++looks != 2) return;
        approval::ApproveCompleteReport("LB2", "chief", other.get());
    });
    prompts.expectMessage("ARE YOU SURE YOU WANT TO DELETE T1 FROM ALL THESE PATIENTS", ui::Yes)
        .expectMessage(question(2), ui::Yes)
        .expectMessage(question(3), ui::Yes);
    deleteAll();
    lab.conn->setStatementObserver({});
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(testlib::Delpatients::shared().retval, "D");
    EXPECT_EQ(one("select count(*) from labtest where tcode = 'T1'"), "0");
    EXPECT_EQ(column("select labno, tcode from labtest order by labno"),
              (QStringList{"LB1|T2", "LB4|T2"}));
    EXPECT_EQ(approvals(), (QStringList{"LB1|CHIEF|N", "LB2|CHIEF|N", "LB3|HAEM|N"}));
    EXPECT_EQ(printed(), std::make_pair(true, QString())) << "LB1 prints as not approved";
}

INSTANTIATE_TEST_SUITE_P(Databases, TestTakenOut, bothDatabases(), testsupport::labBackendName);

}  // namespace
