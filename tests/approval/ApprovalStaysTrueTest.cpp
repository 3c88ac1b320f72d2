// An approval holds only for the values its approver saw: results changed after
// it withdraw it (result entry asks first), and a report is approved with
// booked tests missing only after the approver was told which.
#include <QPushButton>

#include "ApprovalFixture.h"
#include "app/approval/ApprovalRecords.h"
#include "app/booking/BookingRegister.h"
#include "app/results/WorksheetRecords.h"

using namespace approvaltest;

namespace {

// The name is in capitals although the user logs in as "chief": the approval rows checked below
// hold CHIEF too.
constexpr const char* kWithdrawByChief =
    "This report was approved by CHIEF.\nSaving the changed results withdraws that approval, "
    "and the report must be approved again. Save the changes?";

class ApprovalStaysTrue : public ApprovalTest {
protected:
    // The guard is repeated here because a skip or fatal failure in the base SetUp only returns
    // from that function, and this one would go on to use a database that is not ready. What
    // follows selects complete-report approval with chief as the one listed approver.
    void SetUp() override {
        ApprovalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.setSetting("compapprove", "Y");
        lab.setSetting("theadapprove", "N");
        insert("Lab_Approval_SelectedUsers", {{"ApprovalUser", "chief"}});
        loginAs("chief");
    }
    // Result entry of LB1: the box showing `from` retyped as `to`, then Save.
    // A save left undone is closed without saving.
    void retype(const QString& from, const QString& to) {
        // The handler is registered before result entry opens, since it acts on the window as it
        // appears. It holds `from` and `to` by reference, so it has to run before retype returns.
        onWindow("performtest", [&](QWidget* w) {
            QLineEdit* box = nullptr;
            // The box is found by its text alone and the last match wins, so `from` must be the
            // value stored now and differ from the other results: 13 for T1 beside 95 for T2.
            for (QLineEdit* b : w->findChildren<QLineEdit*>("Text1"))
                if (b->text() == from) box = b;
            ASSERT_NE(box, nullptr) << from.toStdString();
            QApplication::setActiveWindow(w);
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, to);
            click(w, "Command1");
            // A window still open means the save was answered with No. Closing it then raises a
            // second question, which must be queued before the click that causes it.
            if (w->isVisible()) {
                prompts.expectMessage(
                    "The results changed on this screen are not saved. Close it without saving "
                    "them?",
                    ui::Yes);
                click(w, "Command4");
            }
        });
        results::OpenPerformTest("LB1", "");
    }
    QString t1() { return one("select tval from labtest where labno = 'LB1' and tcode = 'T1'"); }
    // The approval rows come first, then the booking's ApprovedBy. With one booking an approved
    // report reads CHIEF|Y, CHIEF and a withdrawn one CHIEF|N and an empty text.
    QStringList completeApproval() {
        return column("select ApprovalUser, Status from Lab_Approval_Selection_Details") +
               column("select ApprovedBy from labm");
    }
};

TEST_P(ApprovalStaysTrue, AResultChangedInResultEntryWithdrawsTheApprovalOnlyAfterAYes) {
    approval::ApproveCompleteReport("LB1", "chief");
    const QStringList approved{"CHIEF|Y", "CHIEF"};

    // Saving the values as they stand changes nothing and asks nothing.
    retype("13", "13");
    EXPECT_EQ(completeApproval(), approved);

    // Queued before retype, because the question comes up during the save inside it.
    prompts.expectMessage(kWithdrawByChief, ui::No);
    retype("13", "14");
    EXPECT_EQ(t1(), "13") << "No saves nothing";
    EXPECT_EQ(completeApproval(), approved);

    prompts.expectMessage(kWithdrawByChief, ui::Yes);
    retype("13", "14");
    EXPECT_EQ(t1(), "14");
    // A withdrawal keeps the approver's row and turns its status to N, while the name on the
    // booking is emptied.
    EXPECT_EQ(completeApproval(), (QStringList{"CHIEF|N", ""}));
    // Two entries, one for each booked test: the name is gone from T2 as well, though only T1 was
    // retyped.
    EXPECT_EQ(column("select ApprovedBy from labtest"), (QStringList{"", ""}));
    EXPECT_EQ(printed(), std::make_pair(true, QString())) << "printed as not approved";
}

// Another desk approves the report after result entry looked for an approval to
// ask about, before its save: the save withdraws nothing unasked, and asks.
TEST_P(ApprovalStaysTrue, AnApprovalGivenAfterTheQuestionIsAskedAboutBeforeItIsWithdrawn) {
    // The approval in between goes through a second connection, so it reaches the database as
    // another desk's would.
    const db::ConnectionPtr other = lab.openDesk();
    const auto approveMeanwhile = [&] {
        bool approved = false;
        lab.conn->setStatementObserver([&](const QString& sql, const db::Params&) {
            if (approved || !sql.startsWith("select TestLibcode from Lab_Approval_Request")) return;
            approved = true;
            approval::ApproveCompleteReport("LB1", "chief", other.get());
        });
    };
    approveMeanwhile();
    prompts.expectMessage(kWithdrawByChief, ui::No);
    retype("13", "14");
    // The observer is taken off before the checks below run their own queries on the same
    // connection.
    lab.conn->setStatementObserver({});
    EXPECT_EQ(t1(), "13") << "No saves nothing";
    EXPECT_EQ(completeApproval(), (QStringList{"CHIEF|Y", "CHIEF"}));

    // The No above left the approval standing, so it is withdrawn here; the second round must also
    // start with no approval for result entry to find.
    approval::WithdrawCompleteApproval("LB1", "chief");
    approveMeanwhile();
    prompts.expectMessage(kWithdrawByChief, ui::Yes);
    retype("13", "14");
    lab.conn->setStatementObserver({});
    EXPECT_EQ(t1(), "14");
    EXPECT_EQ(completeApproval(), (QStringList{"CHIEF|N", ""}));
}

TEST_P(ApprovalStaysTrue, TheWorksheetWithdrawsTheApprovalsOfTheResultsItChanges) {
    // Both schemes at once: the complete report and each head's request.
    approval::ApproveCompleteReport("LB1", "chief");
    // T1 belongs to HAEM and T2 to BIO, so each head's request covers one of the two results.
    for (const char* head : {"HAEM", "BIO"})
        insert("Lab_Approval_Request", {{"Labno", "LB1"},
                                        {"ApprovalUser", "chief"},
                                        {"Status", "Y"},
                                        {"AppReqd", 1},
                                        {"TestLibcode", head},
                                        {"Approval_date", base::DateTime::now()}});
    results::WorksheetSelection sel;
    sel.from = sel.to = base::DateTime::fromParts(2026, 12, 17);
    // Each call loads the worksheet afresh, so values are compared with what the previous save
    // stored. It returns the lab numbers whose approvals the save withdrew.
    auto save = [&](const QString& t1Value) {
        results::FieldCollection fields;
        for (const results::WorksheetEntry& e : results::LoadWorksheet(sel)) {
            // Glucose is marked changed but keeps its value.
            e.field->inWorksheetViewisUpdated = true;
            if (e.field->FLDNAME == "T1") e.field->CURRVAL = t1Value;
            fields.push_back(e.field);
        }
        QStringList withdrawn;
        EXPECT_TRUE(results::SaveWorksheetFields(fields, nullptr, &withdrawn).empty());
        return withdrawn;
    };
    const QString requests = "select TestLibcode, Status from Lab_Approval_Request order by 1";

    // Both fields are marked updated but hold their stored values, 13 and 95: the mark alone
    // withdraws nothing.
    EXPECT_EQ(save("13"), QStringList());
    EXPECT_EQ(completeApproval(), (QStringList{"CHIEF|Y", "CHIEF"}));
    EXPECT_EQ(column(requests), (QStringList{"BIO|Y", "HAEM|Y"}));

    // T1 goes from 13 to 15 and T2 stays at 95, yet the complete report's approval falls too,
    // since it covers both.
    EXPECT_EQ(save("15"), QStringList{"LB1"});
    EXPECT_EQ(t1(), "15");
    EXPECT_EQ(completeApproval(), (QStringList{"CHIEF|N", ""}));
    EXPECT_EQ(column(requests), (QStringList{"BIO|Y", "HAEM|N"}))
        << "only the changed test's head goes back to pending";
    // The approval date is cleared along with the status, so a pending request carries no old
    // date.
    EXPECT_EQ(one("select Approval_date from Lab_Approval_Request where TestLibcode = 'HAEM'"), "");
}

// The worksheet reads the approvals of all its lab numbers once, not again for each
// approved lab number it compares.
TEST_P(ApprovalStaysTrue, TheWorksheetReadsItsLabNumbersApprovalsOnce) {
    // With LB1 from the fixture this makes three approved bookings, enough to tell one read for
    // the whole worksheet from one read per lab number.
    for (const char* labno : {"LB2", "LB3"}) {
        report->booking(labno, "P1", "Meera Iyer");
        report->result(labno, "T1", 1, "13");
    }
    for (const char* labno : {"LB1", "LB2", "LB3"}) approval::ApproveCompleteReport(labno, "chief");
    results::WorksheetSelection sel;
    sel.from = sel.to = base::DateTime::fromParts(2026, 12, 17);
    results::FieldCollection fields;
    for (const results::WorksheetEntry& e : results::LoadWorksheet(sel))
        if (e.field->FLDNAME == "T1") {
            e.field->inWorksheetViewisUpdated = true;
            e.field->CURRVAL = "15";
            fields.push_back(e.field);
        }
    // With fewer than three changed fields the count below would prove nothing.
    ASSERT_EQ(fields.size(), 3u);
    int approvalReads = 0;
    lab.conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        // The pattern also accepts a statement opening with a bracket, as a union of selects may.
        // A statement counts once however many approval tables it names.
        if (sql.contains(QRegularExpression("^\\(?select")) && sql.contains("from Lab_Approval_"))
            ++approvalReads;
    });
    QStringList withdrawn;
    EXPECT_TRUE(results::SaveWorksheetFields(fields, nullptr, &withdrawn).empty());
    lab.conn->setStatementObserver({});
    // Its complete-report approvals and its heads' requests: on the server in the
    // one statement of the booking door.
    EXPECT_EQ(approvalReads, GetParam() == LabBackend::MariaDb ? 1 : 2);
    // Sorted because the order in which lab numbers are reported is not what is tested.
    withdrawn.sort();
    EXPECT_EQ(withdrawn, (QStringList{"LB1", "LB2", "LB3"}));
    EXPECT_EQ(column("select Status from Lab_Approval_Selection_Details"),
              (QStringList{"N", "N", "N"}));
}

TEST_P(ApprovalStaysTrue, ApprovingAReportWithTestsMissingNamesThemAndAsks) {
    report->test("T3", "Potassium", "BIO", 2, {}, "mmol/l", "3.5", "5");
    // The sub heading has no result either, but the question expected below names only Potassium:
    // a heading is not a missing test.
    report->test("SH", "Electrolytes", "BIO", 3, "SUB HEADING");
    report->result("LB1", "T3", 3, "", false);
    report->result("LB1", "SH", 4, "", false);
    const QString question =
        "These booked tests have no result, and the report prints without them:\nPotassium\n"
        "Approve the report all the same?";
    auto approve = [&](ui::Answer answer) {
        pressF9({{"frmLabApprovalDetail", [&](QWidget* d) {
                      prompts.expectMessage(question, answer);
                      // Only a Yes leads on to the saved message, and it comes second, so it is
                      // queued after the question.
                      if (answer == ui::Yes) prompts.expectMessage("Approval Saved");
                      click(d, "cmdapprove");
                      // After a No the approval window may still be open; Escape closes it so that
                      // pressF9 can go on to close result entry.
                      if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
                  }}});
    };
    approve(ui::No);
    // No row at all, rather than one with status N: the refused approval never reached the table.
    EXPECT_EQ(column("select Status from Lab_Approval_Selection_Details"), QStringList());
    approve(ui::Yes);
    EXPECT_EQ(completeApproval(), (QStringList{"CHIEF|Y", "CHIEF"}));

    // A head's approver is asked of his own heads' tests only.
    EXPECT_EQ(booking::BookedTestsWithoutResult("LB1", {"HAEM"}), QStringList());
    // The head is given in small letters with a trailing blank and still matches BIO. HAEM above
    // gives nothing because its only test, T1, has the result 13.
    EXPECT_EQ(booking::BookedTestsWithoutResult("LB1", {"bio "}), QStringList{"Potassium"});
}

// Runs each test above once per database; GetParam tells a test which one it is on.
INSTANTIATE_TEST_SUITE_P(Databases, ApprovalStaysTrue, bothDatabases(),
                         testsupport::labBackendName);

}  // namespace
