// Two desks on one lab number: an approval and a result save at the same moment,
// two approvers, and an approval of results changed, cancelled or deleted since
// the approver looked at them.
#include <QDeadlineTimer>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <thread>

#include "ApprovalFixture.h"
#include "app/approval/ApprovalRecords.h"
#include "app/approval/frmLabApprovalDetail.h"
#include "app/booking/LabCancellation.h"
#include "app/booking/LabDeletion.h"
#include "app/core/BookingDoor.h"
#include "app/results/OpenPerformTest.h"
#include "app/results/ResultSave.h"
#include "app/results/WorksheetRecords.h"
#include "platform/ui/Prompter.h"

using namespace approvaltest;
using core::BookingRefusal;
using results::SaveOutcome;

namespace {

// The other desk's work on a thread of its own while this desk's transaction is
// under way: start() returns once the work is done or is at the door, waiting for
// the booking's rows (or the save lock) this desk holds (on the server; the local
// file keeps it out until this desk's commit in any case).
class Meanwhile {
public:
    Meanwhile(testsupport::LabDatabase& lab, db::Connection& desk, std::function<void()> work)
        : work_(std::move(work)), prompter_(ui::installedPrompter()) {
        if (lab.maria) {
            look_ = lab.maria->openAnother();
            session_ = desk.query(QStringLiteral("select connection_id()")).value(0).toInteger();
        }
    }
    ~Meanwhile() {
        if (thread_.joinable()) thread_.join();
    }
    void start() {
        thread_ = std::thread([this] {
            try {
                work_();
            } catch (...) {
                failed_ = std::current_exception();
            }
            done_ = true;
        });
        if (!look_) return;
        const QDeadlineTimer deadline(20000);
        while (!done_ && !deadline.hasExpired() &&
               look_->query(QStringLiteral("select count(*) from information_schema.processlist "
                                           "where id = ? and info like '%for update%'"),
                            {session_})
                       .value(0)
                       .toInteger() == 0)
            QThread::msleep(5);
    }
    bool started() const { return thread_.joinable(); }
    // Waits for the work's end; its error, if any.
    std::exception_ptr finish() {
        if (thread_.joinable()) thread_.join();
        // Each save keeps its messages with a prompter of its own and puts back the
        // one it found when it ends; the other desk's found this desk's, which ended
        // first: the test's own goes back.
        ui::setPrompter(prompter_);
        return failed_;
    }

private:
    std::function<void()> work_;
    db::ConnectionPtr look_;
    qint64 session_ = 0;
    std::thread thread_;
    std::atomic<bool> done_{false};
    std::exception_ptr failed_;
    ui::Prompter* prompter_ = nullptr;
};

std::optional<BookingRefusal> refusalOf(const std::exception_ptr& e) {
    if (!e) return std::nullopt;
    try {
        std::rethrow_exception(e);
    } catch (const core::BookingRefused& r) {
        return r.why();
    } catch (const std::exception& other) {
        ADD_FAILURE() << other.what();
    }
    return std::nullopt;
}

class ApprovalDesks : public ApprovalTest {
protected:
    void SetUp() override {
        ApprovalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.setSetting("compapprove", "Y");
        for (const char* n : {"chief", "ravi"})
            insert("Lab_Approval_SelectedUsers", {{"ApprovalUser", n}});
        other = lab.openDesk();
        // Both desks' save lock ready before any thread runs.
        core::SaveLock mine(*lab.conn), theirs(*other);
    }
    // Result entry's page of LB1 on this desk, Haemoglobin typed as `value`; save()
    // saves it.
    struct Page {
        results::LabNumberResults r;
        std::vector<int> all;
        db::Connection* conn;
        SaveOutcome save() {
            return results::SaveLabResults("LB1", r.fields, all, r.info, r.shown, conn);
        }
    };
    Page haemoglobin(const QString& value, db::Connection* desk = nullptr) {
        if (!desk) desk = lab.conn.get();
        Page p{results::LoadLabNumberResults("LB1", "", desk), {}, desk};
        for (auto& f : p.r.fields)
            if (f->FLDNAME == "T1") f->tval = value;
        for (int i = 1; i <= int(p.r.fields.size()); ++i) p.all.push_back(i);
        return p;
    }
    SaveOutcome saveHaemoglobin(const QString& value) { return haemoglobin(value).save(); }
    // Runs `meanwhile` when `desk` sends its first statement that starts so.
    void whenSent(db::Connection& desk, const QString& start, Meanwhile& meanwhile) {
        desk.setStatementObserver(
            [&desk, start, &meanwhile](const QString& sql, const db::Params&) {
                if (meanwhile.started() || !sql.startsWith(start, Qt::CaseInsensitive)) return;
                desk.setStatementObserver({});
                meanwhile.start();
            });
    }
    QStringList approvals() {
        return column("select ApprovalUser, Status from Lab_Approval_Selection_Details");
    }

    db::ConnectionPtr other;
};

}  // namespace

// The other desk's approval has written its row and not yet committed when this
// desk saves a changed result: the save waits for it and then sees it. Another
// user's save is refused; the approver's own withdraws the approval, as any of his
// changes to an approved report does. Either way no value ends approved unseen.
TEST_P(ApprovalDesks, AResultSaveWaitsForAnApprovalInFlightAndSeesIt) {
    struct Case {
        const char* user;
        SaveOutcome outcome;
        const char* value;
        QStringList approvals;
    };
    for (const Case& c : {Case{"tester", SaveOutcome::ApprovedByAnother, "13", {"CHIEF|Y"}},
                          Case{"chief", SaveOutcome::SavedApprovalWithdrawn, "14", {"CHIEF|N"}}}) {
        SCOPED_TRACE(c.user);
        exec("delete from Lab_Approval_Selection_Details");
        exec("update labtest set tval = '13' where tcode = 'T1'");
        loginAs(c.user);
        // A desk of its own each time: a statement it prepared once is not told again.
        other = lab.openDesk();
        SaveOutcome outcome{};
        Page page = haemoglobin("14");
        Meanwhile save(lab, *lab.conn, [&] { outcome = page.save(); });
        whenSent(*other, "update LABM", save);
        approval::ApproveCompleteReport("LB1", "chief", other.get());
        ASSERT_TRUE(save.started());
        ASSERT_EQ(save.finish(), nullptr);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(one("select tval from labtest where tcode = 'T1'"), c.value);
        EXPECT_EQ(approvals(), c.approvals);
    }
}

// The same for the worksheet's Save Data: the lab number is left, named with the
// reason, and the approval stands on the values approved.
TEST_P(ApprovalDesks, AWorksheetSaveWaitsForAnApprovalInFlightAndLeavesTheLabNumber) {
    results::WorksheetSelection sel;
    sel.from = sel.to = base::DateTime::fromParts(2026, 12, 17);
    results::FieldCollection fields;
    for (const results::WorksheetEntry& e : results::LoadWorksheet(sel, lab.conn.get()))
        if (e.field->FLDNAME == "T1") {
            e.field->inWorksheetViewisUpdated = true;
            e.field->CURRVAL = "14";
            fields.push_back(e.field);
        }
    ASSERT_EQ(fields.size(), 1u);
    std::vector<results::WorksheetSkip> skipped;
    Meanwhile save(lab, *lab.conn,
                   [&] { skipped = results::SaveWorksheetFields(fields, lab.conn.get()); });
    whenSent(*other, "update LABM", save);
    approval::ApproveCompleteReport("LB1", "chief", other.get());
    ASSERT_TRUE(save.started());
    ASSERT_EQ(save.finish(), nullptr);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].reason, results::kApprovedByAnother);
    EXPECT_EQ(one("select tval from labtest where tcode = 'T1'"), "13");
    EXPECT_EQ(approvals(), QStringList{"CHIEF|Y"});
}

// This desk's result save has written its values and not yet committed when the
// other desk's approver, who saw the values before, presses Approve: the approval
// waits for the save and is refused for the changed results.
TEST_P(ApprovalDesks, AnApprovalWaitsForAResultSaveInFlightAndRefusesChangedResults) {
    const core::ResultsVersion seen = core::ReadResultsVersion("LB1", *other);
    Meanwhile approve(lab, *other,
                      [&] { approval::ApproveCompleteReport("LB1", "chief", other.get(), &seen); });
    whenSent(*lab.conn, "update LABM set isuploaded", approve);
    EXPECT_EQ(saveHaemoglobin("14"), SaveOutcome::Saved);
    ASSERT_TRUE(approve.started());
    EXPECT_EQ(refusalOf(approve.finish()), BookingRefusal::ResultsChanged);
    EXPECT_EQ(approvals(), QStringList());
    EXPECT_EQ(one("select tval from labtest where tcode = 'T1'"), "14");
    // The results as they are now are approvable.
    const core::ResultsVersion now = core::ReadResultsVersion("LB1", *other);
    approval::ApproveCompleteReport("LB1", "chief", other.get(), &now);
    EXPECT_EQ(approvals(), QStringList{"CHIEF|Y"});
}

// On the server a save of one booking's own results takes no save lock: it goes on
// while another desk's save that holds the save lock and the rows of another lab
// number is in flight, and a save of that lab number waits for the desk's commit
// and then stores what it saved over.
TEST_P(ApprovalDesks, ResultSavesOfTwoBookingsGoSideBySideAndOfOneBookingInTurn) {
    if (!lab.maria) GTEST_SKIP() << "the local file's write excludes every other writer";
    report->booking("LB2", "P1", "Meera Iyer");
    report->result("LB2", "T1", 1, "12");
    // As a booking save of LB1 holds them until its commit.
    core::BookingDoor booking(*other);
    other->beginTransaction();
    ASSERT_TRUE(booking.enter("LB1").exists());

    results::LabNumberResults lb2 = results::LoadLabNumberResults("LB2", "", lab.conn.get());
    for (auto& f : lb2.fields)
        if (f->FLDNAME == "T1") f->tval = "15";
    EXPECT_EQ(
        results::SaveLabResults("LB2", lb2.fields, {1, 2}, lb2.info, lb2.shown, lab.conn.get()),
        SaveOutcome::Saved);
    EXPECT_EQ(one("select tval from labtest where labno = 'LB2' and tcode = 'T1'"), "15");

    SaveOutcome outcome{};
    Page page = haemoglobin("14");
    Meanwhile save(lab, *lab.conn, [&] { outcome = page.save(); });
    save.start();
    EXPECT_EQ(other->query("select tval from labtest where labno = 'LB1' and tcode = 'T1'")
                  .value(0)
                  .toText(),
              "13");
    other->execute("update labtest set tval = '16' where labno = 'LB1' and tcode = 'T2'");
    other->commit();
    ASSERT_EQ(save.finish(), nullptr);
    EXPECT_EQ(outcome, SaveOutcome::Saved);
    EXPECT_EQ(one("select tval from labtest where labno = 'LB1' and tcode = 'T1'"), "14");
    EXPECT_EQ(one("select tval from labtest where labno = 'LB1' and tcode = 'T2'"), "16");
}

// Two approvers press Approve at the same moment: the second is told who approved
// and the first approval stays.
TEST_P(ApprovalDesks, TheSecondOfTwoApproversIsToldWhoApproved) {
    Meanwhile second(lab, *lab.conn,
                     [&] { approval::ApproveCompleteReport("LB1", "ravi", lab.conn.get()); });
    whenSent(*other, "update LABM", second);
    approval::ApproveCompleteReport("LB1", "chief", other.get());
    ASSERT_TRUE(second.started());
    EXPECT_EQ(refusalOf(second.finish()), BookingRefusal::ApprovedAlready);
    EXPECT_EQ(approvals(), QStringList{"CHIEF|Y"});
    EXPECT_EQ(one("select ApprovedBy from labm where labno = 'LB1'"), "CHIEF");

    // In the window, whose load still showed the report unapproved.
    exec("delete from Lab_Approval_Selection_Details");
    loginAs("ravi");
    approval::frmLabApprovalDetail window;
    window.labno = "LB1";
    window.Form_Load();
    ASSERT_TRUE(window.cmdapprove->isEnabled());
    approval::ApproveCompleteReport("LB1", "chief", other.get());
    prompts.expectMessage(
        "Report is Already Approved. It was approved by CHIEF; your approval "
        "was not stored.");
    window.cmdapprove_Click();
    EXPECT_FALSE(window.cmdapprove->isEnabled());
    EXPECT_EQ(window.lbwarn->text(), approval::kAlreadyApproved);
    EXPECT_EQ(approvals(), QStringList{"CHIEF|Y"});
}

// A technician corrects a result after the approver's window read them: the
// approver is told, the window closes, nothing is approved.
TEST_P(ApprovalDesks, ResultsChangedSinceTheWindowReadThemAreNotApproved) {
    loginAs("chief");
    approval::frmLabApprovalDetail window;
    window.labno = "LB1";
    window.Form_Load();
    {
        const QString was = core::app().currentUserName;
        loginAs("tester");
        ASSERT_EQ(saveHaemoglobin("15"), SaveOutcome::Saved);
        loginAs(was);
    }
    prompts.expectMessage(
        "The results of lab no LB1 were changed since they were shown. Nothing "
        "was stored: look at them again.");
    window.cmdapprove_Click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(approvals(), QStringList());
    EXPECT_EQ(one("select ApprovedBy from labm where labno = 'LB1'"), "");
}

// From result entry: the approver is told, and result entry shows the results as
// they are now.
TEST_P(ApprovalDesks, ResultEntryShowsTheChangedResultsAgain) {
    loginAs("chief");
    QString shown;
    onWindow("performtest", [&](QWidget* w) {
        onWindow("frmLabApprovalDetail", [&](QWidget* d) {
            ASSERT_EQ(haemoglobin("15", other.get()).save(), SaveOutcome::Saved);
            prompts.expectMessage(
                "The results of lab no LB1 were changed since they were "
                "shown. Nothing was stored: look at them again.");
            click(d, "cmdapprove");
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        settle();
        auto* box = fieldControl<QLineEdit>(w, "Text1", 1);
        shown = box ? box->text() : QString("no field");
        click(w, "Command4");
    });
    results::OpenPerformTest("LB1", "");
    EXPECT_EQ(shown, "15");
    EXPECT_EQ(approvals(), QStringList());
}

// A booking cancelled or deleted at another desk is not approved, and a deletion
// takes the lab number's approval with it.
TEST_P(ApprovalDesks, ACancelledOrDeletedLabNumberIsNotApproved) {
    approval::ApproveCompleteReport("LB1", "chief", lab.conn.get());
    ASSERT_TRUE(booking::DeleteLabNo("LB1", other.get()));
    EXPECT_EQ(approvals(), QStringList()) << "the deletion leaves no approval";
    EXPECT_EQ(lab.number("select count(*) from labtest where labno = 'LB1'"), 0);
    try {
        approval::ApproveCompleteReport("LB1", "chief", lab.conn.get());
        ADD_FAILURE() << "a deleted lab number was approved";
    } catch (const core::BookingRefused& r) {
        EXPECT_EQ(r.why(), BookingRefusal::Deleted);
        EXPECT_EQ(r.description(),
                  "Lab no LB1 no longer exists: it was deleted at another "
                  "desk. Nothing was stored.");
    }
    EXPECT_EQ(approvals(), QStringList());

    report->booking("LB2", "P1", "Meera Iyer");
    report->result("LB2", "T1", 1, "13");
    ASSERT_TRUE(booking::CancelLabBooking("LB2", "duplicate", other.get()));
    try {
        approval::ApproveFromRegister("LB2", "chief", lab.conn.get());
        ADD_FAILURE() << "a cancelled lab number was approved";
    } catch (const core::BookingRefused& r) {
        EXPECT_EQ(r.why(), BookingRefusal::Cancelled);
    }
    EXPECT_EQ(approvals(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Backends, ApprovalDesks, bothDatabases(), testsupport::labBackendName);
