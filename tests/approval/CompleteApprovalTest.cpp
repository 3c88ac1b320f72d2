// The complete-report approval: the approvers' list from the main menu, the
// approval and its withdrawal from result entry's F9, and what the lab report
// then prints.
#include <QPushButton>

#include "ApprovalFixture.h"
#include "app/approval/ApprovalRecords.h"
#include "app/approval/frmLabApprovalDetail.h"
#include "support/LostCommitDesk.h"

using namespace approvaltest;

namespace {

// Runs the complete-report approval from the approvers' list to the printed report. The list lives
// in Lab_Approval_SelectedUsers, the approval itself in Lab_Approval_Selection_Details, and the
// approver's name is also written to labm and labtest, so the tests read all of these after acting
// in the window. Window handlers and expected prompts are queued before the click or key that
// brings them up. printed() gives true with no text while the approval is outstanding, and false
// with the "Approved By" line once it is given. The lost-commit tests call the approval functions
// directly, without a window.
class CompleteApproval : public ApprovalTest {
protected:
    void SetUp() override {
        ApprovalTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // asked for here before lab is used.
        if (IsSkipped() || HasFatalFailure()) return;
        lab.setSetting("compapprove", "Y");
        lab.setSetting("theadapprove", "N");
    }
    // Adds to the list straight in the table, without the settings window. Only ApprovalUser is
    // filled, so these approvers have no description stored by the test.
    void approvers(const QStringList& names) {
        for (const QString& n : names) insert("Lab_Approval_SelectedUsers", {{"ApprovalUser", n}});
    }
    // The approval window of LB1 as result entry's F9 opens it.
    void approvalWindow(std::function<void(QWidget*)> act) {
        pressF9({{"frmLabApprovalDetail", std::move(act)}});
    }
};

// One story whose steps lean on each other: the list saved here makes chief an approver, and his
// approval is what bob then runs into.
TEST_P(CompleteApproval, TheManagerChoosesTheApproverWhoApprovesTheReportFromResultEntry) {
    shell::MDIForm1 w;
    onWindow("frmLabApprovalSettings", [&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Lab Report Approval Settings");
        auto* all = child<QListWidget>(d, "lstsource");
        EXPECT_EQ(itemsOf(all), (QStringList{"chief", "ravi", "bob"}));
        EXPECT_EQ(itemsOf(child<QListWidget>(d, "lstdest")), QStringList());
        all->setCurrentRow(0);
        click(d, "cmdmoveone");
        // The expected message is queued first because it comes up during the click on Save.
        prompts.expectMessage("Data Saved Successfully");
        click(d, "cmdsave");
    });
    w.runMenu("mnulabrepapp");
    // Saving stores the user's full name beside his login name; the printed approval below shows
    // that full name.
    EXPECT_EQ(column("select ApprovalUser, description from Lab_Approval_SelectedUsers"),
              QStringList{"chief|Dr. Chief Pathologist"});
    EXPECT_EQ(printed(), std::make_pair(true, QString())) << "not approved yet";

    // The approver typed his name in capitals at login; the list holds it in lower case.
    loginAs("CHIEF");
    approvalWindow([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Lab Approval Details");
        EXPECT_EQ(child<QLabel>(d, "lbLabNumber")->text(), "LB1");
        // The window shows the name as typed at login, yet finds him in the list, so the two are
        // matched without regard to letter case.
        EXPECT_EQ(child<QLabel>(d, "zvapprovaluser")->text(), "CHIEF");
        EXPECT_FALSE(child<QLabel>(d, "zvapprovaldate")->text().isEmpty());
        EXPECT_FALSE(child<QLabel>(d, "lbwarn")->isVisible());
        EXPECT_TRUE(child<QPushButton>(d, "cmdapprove")->isEnabled());
        prompts.expectMessage("Approval Saved");
        click(d, "cmdapprove");
        // An approval that succeeds closes the window itself; no Escape is needed here, unlike in
        // the refused cases.
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(column("select labno, ApprovalUser, Status from Lab_Approval_Selection_Details"),
              QStringList{"LB1|CHIEF|Y"});
    // The approval reaches the lab number's own row and both of its test rows, and the lab number
    // stands as not uploaded.
    EXPECT_EQ(column("select ApprovedBy, isUploaded from labm"), QStringList{"CHIEF|0"});
    EXPECT_EQ(column("select ApprovedBy from labtest order by tcode"),
              (QStringList{"CHIEF", "CHIEF"}));
    EXPECT_EQ(printed(), std::make_pair(false, QString("Approved By DR. CHIEF PATHOLOGIST")));

    // Anyone else finds it approved and can do nothing with it, nor save results.
    loginAs("bob");
    approvalWindow([&](QWidget* d) {
        EXPECT_EQ(child<QLabel>(d, "lbwarn")->text(), "Report is Already Approved.");
        EXPECT_TRUE(child<QLabel>(d, "lbwarn")->isVisible());
        EXPECT_FALSE(child<QPushButton>(d, "cmdapprove")->isEnabled());
        // bob is not on the list, so both buttons are off for him. A listed approver who did not
        // give the approval gets a message on Unapprove instead, as ravi does in the next test.
        EXPECT_FALSE(child<QPushButton>(d, "cmdunapprove")->isEnabled());
        EXPECT_EQ(child<QLabel>(d, "zvapprovaluser")->text(), "");
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
}

TEST_P(CompleteApproval, OnlyTheApproverWithdrawsHisApprovalAndOnlyAfterAYes) {
    approvers({"chief", "ravi"});
    loginAs("chief");
    approvalWindow([&](QWidget* d) {
        // With nothing approved yet, Unapprove only tells so and leaves the window open, which
        // lets the same window go on to approve.
        prompts.expectMessage("This Report is Already in UnApproved State.");
        click(d, "cmdunapprove");
        EXPECT_TRUE(d->isVisible());
        prompts.expectMessage("Approval Saved");
        click(d, "cmdapprove");
    });
    loginAs("ravi");
    approvalWindow([&](QWidget* d) {
        EXPECT_FALSE(child<QPushButton>(d, "cmdapprove")->isEnabled());
        prompts.expectMessage(
            "This Report was approved by CHIEF. Only CHIEF can withdraw the approval.");
        click(d, "cmdunapprove");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // The refused withdrawal left the row as it was. The name is stored in capitals although chief
    // logged in with small letters this time.
    EXPECT_EQ(column("select ApprovalUser, Status from Lab_Approval_Selection_Details"),
              QStringList{"CHIEF|Y"});

    loginAs("chief");
    approvalWindow([&](QWidget* d) {
        // Answering No must change nothing: the window stays open and the status is still Y, so
        // the second click starts from the same state.
        prompts.expectMessage("Are you sure you want to Unapprove?", ui::No);
        click(d, "cmdunapprove");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(one("select status from Lab_Approval_Selection_Details"), "Y");
        prompts.expectMessage("Are you sure you want to Unapprove?", ui::Yes);
        prompts.expectMessage("UnApproval Saved");
        click(d, "cmdunapprove");
    });
    for (const auto& p : prompts.asked())
        if (p.text.startsWith("Are you sure")) {
            EXPECT_EQ(p.title, "UnApprove Report");
        }
    // A withdrawal keeps the row and turns its Status to N; it does not delete it. The approval
    // date is emptied and the name is taken off labm and labtest too.
    EXPECT_EQ(column("select ApprovalUser, Status from Lab_Approval_Selection_Details"),
              QStringList{"CHIEF|N"});
    EXPECT_TRUE(core::ToDate(lab.conn
                                 ->query("select approval_date from "
                                         "Lab_Approval_Selection_Details")
                                 .value(0))
                    .isZero());
    EXPECT_EQ(column("select ApprovedBy, isUploaded from labm"), QStringList{"|0"});
    EXPECT_EQ(column("select ApprovedBy from labtest"), (QStringList{"", ""}));
    EXPECT_EQ(printed(), std::make_pair(true, QString()));

    // Another approver approves it again: the old row makes way for his.
    loginAs("ravi");
    approvalWindow([&](QWidget* d) {
        prompts.expectMessage("Approval Saved");
        click(d, "cmdapprove");
    });
    // One row, not two: CHIEF|N is gone and RAVI|Y stands in its place.
    EXPECT_EQ(column("select ApprovalUser, Status from Lab_Approval_Selection_Details"),
              QStringList{"RAVI|Y"});
    EXPECT_EQ(printed(), std::make_pair(false, QString("Approved By RAVI")));
}

TEST_P(CompleteApproval, AUserNotListedCannotApprove) {
    // With nobody listed nobody is an approver (F9 says so first; the window agrees).
    loginAs("chief");
    onWindow("frmLabApprovalDetail", [&](QWidget* d) {
        EXPECT_FALSE(child<QPushButton>(d, "cmdapprove")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "cmdunapprove")->isEnabled());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // Opens the window directly, past F9's own refusal, so that the window's handling of an empty
    // list is reached. The handler above had to be registered before this call.
    results::resultServices().openCompleteApproval("LB1", {});
    approvers({"chief"});
    loginAs("bob");
    approvalWindow([&](QWidget* d) {
        EXPECT_EQ(child<QLabel>(d, "lbwarn")->text(), QString(approval::kNotAuthorised));
        EXPECT_TRUE(child<QLabel>(d, "lbwarn")->isVisible());
        EXPECT_FALSE(child<QPushButton>(d, "cmdapprove")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "cmdunapprove")->isEnabled());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // Taken off the list while his window was open: the click is refused.
    loginAs("chief");
    approvalWindow([&](QWidget* d) {
        exec("delete from Lab_Approval_SelectedUsers");
        // ravi goes on the list so that it is not empty: the refusal is then about chief being
        // missing from it. It also shows that the list is read again at the click, since the
        // window was opened while chief was still listed.
        insert("Lab_Approval_SelectedUsers", {{"ApprovalUser", "ravi"}});
        prompts.expectMessage(
            "You are not in the list of Approval Users. You cannot Approve this Report.");
        click(d, "cmdapprove");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // None of the refused attempts left an approval row behind.
    EXPECT_EQ(one("select count(*) from Lab_Approval_Selection_Details"), "0");
}

TEST_P(CompleteApproval, AnApprovalThatFailsPartWayLeavesEverythingAsItWas) {
    approvers({"chief"});
    // A withdrawn approval is there beforehand, so a row replaced or altered before the failing
    // step would show up in the check at the end.
    insert("Lab_Approval_Selection_Details",
           {{"Labno", "LB1"}, {"ApprovalUser", "CHIEF"}, {"Status", "N"}});
    // Makes updates of labtest fail, which is one of the several tables an approval writes. The
    // details row and labm must then come out unchanged as well.
    lab.failOn("labtest", "update");
    loginAs("chief");
    approvalWindow([&](QWidget* d) {
        prompts.expectMessageContaining("The database did not take the change to ");
        click(d, "cmdapprove");
        EXPECT_TRUE(d->isVisible()) << "the window stays for another try";
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(column("select ApprovalUser, Status from Lab_Approval_Selection_Details"),
              QStringList{"CHIEF|N"});
    EXPECT_EQ(column("select ApprovedBy from labm"), QStringList{""});
}

// A value typed and not yet left when F9 is pressed is the page's: the approval
// window closing may leave no window active, and Save still stores it.
TEST_P(CompleteApproval, AValueTypedBeforeF9IsSavedAfterTheApprovalWindow) {
    approvers({"chief"});
    loginAs("chief");
    onWindow("performtest", [&](QWidget* w) {
        QLineEdit* box = nullptr;
        // Several boxes share the name Text1, so the one wanted is found by the value it holds,
        // 13.
        for (QLineEdit* b : w->findChildren<QLineEdit*>("Text1"))
            if (b->text() == "13") box = b;
        ASSERT_NE(box, nullptr);
        // Keyboard focus takes effect only in the active window, so the window is made active
        // before the box gets the focus.
        QApplication::setActiveWindow(w);
        box->setFocus();
        // Selecting the old text makes the typed 14 replace 13 instead of being added to it.
        box->selectAll();
        QTest::keyClicks(box, "14");
        onWindow("frmLabApprovalDetail", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
        // The focus is still in the box when F9 is pressed, so nothing has yet told the page that
        // the editing is finished.
        QTest::keyClick(box, Qt::Key_F9);
        QApplication::setActiveWindow(nullptr);
        click(w, "Command1");
    });
    // Opening the page runs the handler registered above; the stored value is read after the page
    // is done.
    results::OpenPerformTest("LB1", "");
    EXPECT_EQ(one("select tval from labtest where labno = 'LB1' and tcode = 'T1'"), "14");
}

INSTANTIATE_TEST_SUITE_P(Databases, CompleteApproval, bothDatabases(), testsupport::labBackendName);

}  // namespace

namespace {

// An approval whose commit is cut on the way says what the database kept of it,
// whatever another desk writes of the lab number meanwhile (a result, the upload's
// mark).
class CompleteApprovalLostCommit : public CompleteApproval {};

}  // namespace

TEST_P(CompleteApprovalLostCommit, TellsWhatTheDatabaseKeptOfAnApprovalWhoseCommitWasCut) {
    approvers({"chief"});
    for (const testsupport::LostCase& c : testsupport::kLostCommits) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each begins without an approval row; otherwise a row
        // kept in one case would pass for the next one's.
        exec("delete from Lab_Approval_Selection_Details");
        testsupport::LostCommitDesk desk(lab);
        desk.reconnect = c.reconnect;
        desk.meanwhile = [&] {
            // The other desk writes to labtest and labm, the same tables the approval marks. What
            // is reported must therefore not depend on those rows being untouched.
            desk.other->execute("update labtest set remarks = ? where labno = 'LB1'",
                                {QString::fromLatin1(c.name)});
            desk.other->execute("update labm set isuploaded = 1 where labno = 'LB1'");
        };
        desk.arm(c.cut);
        testsupport::ExpectLostEnd(prompts, c, "the approval", "lab no. LB1",
                                   [] { approval::ApproveCompleteReport("LB1", "chief"); });
        // If the commit was not really cut, the case would prove nothing about a lost one.
        EXPECT_TRUE(desk.cutter.cutMade());
        EXPECT_EQ(desk.asked, 1);
        // A cut before the answer comes after the database has committed, so CHIEF|Y is there
        // although the caller never heard so. In the other cases no row is left.
        const bool kept = c.cut == testsupport::CommitCutter::Cut::BeforeTheAnswer;
        EXPECT_EQ(column("select ApprovalUser, Status from Lab_Approval_Selection_Details"),
                  kept ? QStringList{"CHIEF|Y"} : QStringList{});
    }
}

// A withdrawal whose commit is cut on the way, from result entry's F9 and from the
// booking register: withdrawn, nothing withdrawn, or not known, found by the lab
// number's approval rows.
TEST_P(CompleteApprovalLostCommit, TellsWhetherAWithdrawalWhoseCommitWasCutIsWithdrawn) {
    approvers({"chief"});
    const std::pair<const char*, std::function<void()>> withdrawals[] = {
        {"the approver's", [] { EXPECT_TRUE(approval::WithdrawCompleteApproval("LB1", "chief")); }},
        {"the register's", [] { approval::WithdrawFromRegister("LB1"); }}};
    for (const auto& [name, withdraw] : withdrawals)
        for (const testsupport::LostCase& c : testsupport::kLostCommits) {
            SCOPED_TRACE(std::string(name) + " " + c.name);
            exec("delete from Lab_Approval_Selection_Details");
            exec("update labm set ApprovedBy = ''");
            // The approval to be withdrawn is made before the cutter is armed, so the commit that
            // gets cut is the withdrawal's.
            approval::ApproveCompleteReport("LB1", "chief");
            testsupport::LostCommitDesk desk(lab);
            desk.reconnect = c.reconnect;
            desk.arm(c.cut);
            testsupport::ExpectLostEnd(prompts, c, "the approval", "lab no. LB1", withdraw,
                                       core::SavedWork::Withdrawing);
            EXPECT_TRUE(desk.cutter.cutMade());
            EXPECT_EQ(desk.asked, 1);
            // Here kept means that the withdrawal was kept: Status N and no name on labm.
            // Otherwise the approval still stands, with Y and CHIEF.
            const bool kept = c.cut == testsupport::CommitCutter::Cut::BeforeTheAnswer;
            EXPECT_EQ(column("select Status from Lab_Approval_Selection_Details"),
                      QStringList{kept ? "N" : "Y"});
            EXPECT_EQ(one("select ApprovedBy from labm where labno = 'LB1'").trimmed(),
                      kept ? "" : "CHIEF");
        }
}

// The lost-commit cases run on the MariaDB server alone, while the tests above run on each backend
// that bothDatabases() gives.
INSTANTIATE_TEST_SUITE_P(Databases, CompleteApprovalLostCommit,
                         testing::Values(testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
