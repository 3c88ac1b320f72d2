// An approval stands for what its approver was shown: every part of the result
// page and report counts, the page and its version are one read, a head is
// approved as its results were shown, and an approval of a booking deleted or
// cancelled at another desk, or its withdrawal, is refused and said so. Two desks
// on one database: this one (the approver's) and `other`.
#include <QLineEdit>
#include <thread>

#include "ApprovalFixture.h"
#include "app/approval/ApprovalControls.h"
#include "app/approval/ApprovalRecords.h"
#include "app/approval/frmLabApprovalDetail.h"
#include "app/approval/frmapprovaldetail.h"
#include "app/approval/frmpendingRequest.h"
#include "app/booking/ApprovalRequests.h"
#include "app/booking/LabCancellation.h"
#include "app/booking/LabDeletion.h"
#include "app/core/ResultPage.h"
#include "app/results/performtest.h"

using namespace approvaltest;
using core::BookingRefusal;

namespace {

class ApprovedAsShown : public ApprovalTest {
protected:
    void SetUp() override {
        ApprovalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.setSetting("compapprove", "Y");
        insert("Lab_Approval_SelectedUsers", {{"ApprovalUser", "chief"}});
        report->patient("P2", "Meera Iyer", 70, "M");
        other = lab.openDesk();
        loginAs("chief");
    }
    // The other desk changes that part of LB1 alone (of its test T1 where the part
    // is a test's), to a text no part holds yet.
    void changeAtOtherDesk(const core::ResultPagePart& part) {
        using core::PagePlace;
        using core::PageText;
        const QString column = QString::fromLatin1(part.column);
        const base::Value value = part.kind == PageText::Number ? base::Value(77)
                                  : part.kind == PageText::Flag
                                      ? base::Value(one("select isperf from labtest where labno "
                                                        "= 'LB1' and tcode = 'T1'") == "Y"
                                                        ? "N"
                                                        : "Y")
                                  : part.kind == PageText::Document
                                      ? base::Value(QByteArray("a report typed at another desk"))
                                      // one small letter: it fits a column of one
                                      : base::Value(QString(QChar('a' + ++changes_ % 26)));
        switch (part.place) {
            case PagePlace::TestRow:
                other->execute(QStringLiteral("update labtest set %1 = ? where labno = 'LB1' and "
                                              "tcode = 'T1'")
                                   .arg(column),
                               {value});
                break;
            case PagePlace::Culture:
                other->execute(
                    "insert into LabTestCult (labno, tcode, cultsno, cultfld, cultval) "
                    "values ('LB1', 'T1', ?, 'ORG', 'E. coli')",
                    {++changes_});
                break;
            case PagePlace::Booking:
                // The booking's patient is another patient's code.
                other->execute(
                    QStringLiteral("update labm set %1 = ? where labno = 'LB1'").arg(column),
                    {column == "pcode" ? base::Value(one("select pcode from labm where "
                                                         "labno = 'LB1'") == "P1"
                                                         ? "P2"
                                                         : "P1")
                                       : value});
                break;
            case PagePlace::Patient:
                other->execute(
                    QStringLiteral("update patient set %1 = ? where code in (select pcode "
                                   "from labm where labno = 'LB1')")
                        .arg(column),
                    {value});
                break;
        }
    }
    static std::string nameOf(const core::ResultPagePart& part) {
        return std::string(part.column) + " (" + part.caption + ")";
    }
    QStringList approvals() {
        return column("select ApprovalUser, Status from Lab_Approval_Selection_Details");
    }
    void unapprove() {
        exec("delete from Lab_Approval_Selection_Details");
        exec("update labm set ApprovedBy = ''");
    }
    static std::optional<BookingRefusal> refusal(const std::function<void()>& work) {
        try {
            work();
        } catch (const core::BookingRefused& r) {
            return r.why();
        }
        return std::nullopt;
    }

    db::ConnectionPtr other;
    int changes_ = 0;
};

}  // namespace

// Desk B changes one part of what the page and the report show while approver A
// has the page open; A's approval is refused as for a changed value, and the page
// read again is approved. One case for every part the page declares.
TEST_P(ApprovedAsShown, EveryPartOfThePageCounts) {
    for (const core::ResultPagePart& part : core::ResultPageParts()) {
        SCOPED_TRACE(nameOf(part));
        unapprove();
        const auto page = results::LoadLabNumberResults("LB1", "", lab.conn.get());
        const core::ResultsVersion seen = page.shown.page.version();
        changeAtOtherDesk(part);
        EXPECT_EQ(refusal([&] {
                      approval::ApproveCompleteReport("LB1", "chief", lab.conn.get(), &seen);
                  }),
                  BookingRefusal::ResultsChanged);
        EXPECT_EQ(approvals(), QStringList());
        const auto again = results::LoadLabNumberResults("LB1", "", lab.conn.get());
        const core::ResultsVersion now = again.shown.page.version();
        EXPECT_EQ(
            refusal([&] { approval::ApproveCompleteReport("LB1", "chief", lab.conn.get(), &now); }),
            std::nullopt);
        EXPECT_EQ(approvals(), QStringList{"CHIEF|Y"});
    }
    // What neither the page nor the report shows refuses nothing.
    unapprove();
    const core::ResultsVersion seen =
        results::LoadLabNumberResults("LB1", "", lab.conn.get()).shown.page.version();
    other->execute("update labtest set isprnt = 'Y', rate = 120 where labno = 'LB1'");
    approval::ApproveCompleteReport("LB1", "chief", lab.conn.get(), &seen);
    EXPECT_EQ(approvals(), QStringList{"CHIEF|Y"});
}

// The same from result entry's F9: the approver is told, result entry reads the
// page again, and F9 then approves what it shows.
TEST_P(ApprovedAsShown, ResultEntryShowsThePageAgainWhicheverPartChanged) {
    const QString changed = core::BookingRefusalText(BookingRefusal::ResultsChanged, [] {
        core::BookingState s;
        s.labno = "LB1";
        return s;
    }());
    for (const core::ResultPagePart& part : core::ResultPageParts()) {
        SCOPED_TRACE(nameOf(part));
        unapprove();
        exec("update labtest set isperf = 'Y' where labno = 'LB1'");
        // A test no longer performed is asked about before the approval.
        const auto askedAbout = [&] {
            if (part.kind == core::PageText::Flag)
                prompts.expectMessageContaining("These booked tests have no result", ui::Yes);
        };
        bool readAgain = false;
        onWindow("performtest", [&](QWidget* w) {
            auto* page = static_cast<results::performtest*>(w);
            const auto pressF9 = [w] {
                QApplication::setActiveWindow(w);
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_F9);
                settle();
            };
            onWindow("frmLabApprovalDetail", [&](QWidget* d) {
                changeAtOtherDesk(part);
                askedAbout();
                prompts.expectMessage(changed);
                click(d, "cmdapprove");
            });
            pressF9();
            readAgain = page->shown().page.version() == core::ReadResultsVersion("LB1", *lab.conn);
            onWindow("frmLabApprovalDetail", [&](QWidget* d) {
                askedAbout();
                prompts.expectMessage("Approval Saved");
                click(d, "cmdapprove");
            });
            pressF9();
            click(w, "Command4");
        });
        results::OpenPerformTest("LB1", "");
        EXPECT_TRUE(readAgain);
        EXPECT_EQ(approvals(), QStringList{"CHIEF|Y"});
    }
}

// A save committed at the other desk while the page is being read is on the page
// and in its version both, or in neither: the version approves what is shown.
TEST_P(ApprovedAsShown, ThePageAndItsVersionAreOneRead) {
    std::thread save;
    lab.conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        // The page's first read is done: its tests. The other desk saves now.
        if (save.joinable() || !sql.startsWith("select distinct testlint.code")) return;
        save = std::thread([&] {
            other->execute(
                "update labtest set tval = '15' where labno = 'LB1' and "
                "tcode = 'T1'");
        });
        // On the server it is committed before this desk reads on; the local file
        // keeps it out until the page's read is over.
        if (lab.maria) save.join();
    });
    const auto page = results::LoadLabNumberResults("LB1", "", lab.conn.get());
    lab.conn->setStatementObserver({});
    if (save.joinable()) save.join();
    ASSERT_EQ(page.fields.at(0)->FLDNAME, "T1");
    const QString shown = page.fields.at(0)->tval;
    const core::RecordTexts t1 = page.shown.page.partsOf("T1");
    const QString* versioned = t1.find(core::PagePartName(
        *core::FindPagePart(core::PagePlace::TestRow, QStringLiteral("TVAL")), "T1"));
    ASSERT_NE(versioned, nullptr);
    EXPECT_EQ(*versioned, shown);
    EXPECT_EQ(one("select tval from labtest where labno = 'LB1' and tcode = 'T1'"), "15");
    // An approval of what was shown holds only where that is what is stored.
    const core::ResultsVersion seen = page.shown.page.version();
    EXPECT_EQ(
        refusal([&] { approval::ApproveCompleteReport("LB1", "chief", lab.conn.get(), &seen); }),
        shown == "15" ? std::nullopt : std::optional(BookingRefusal::ResultsChanged));
}

// Head-wise: what the approver approves is what result entry showed him of the
// head; a booking cancelled or deleted at the other desk is refused in the door's
// words, and nothing is stored.
TEST_P(ApprovedAsShown, AHeadIsApprovedAsItsResultsWereShown) {
    lab.setSetting("compapprove", "N");
    lab.setSetting("theadapprove", "Y");
    approval::SaveHeadApprovers("LAB", {}, true, {"HAEM", "BIO"}, {"chief"}, lab.conn.get());
    booking::WriteApprovalRequests("LB1", {"T1", "T2"}, false);
    ASSERT_EQ(lab.number("select count(*) from Lab_Approval_Request where AppReqd = 1"), 2);
    const base::DateTime when = base::DateTime::fromParts(2026, 1, 5);
    const auto heads = [&] {
        return column("select TestLibcode, Status from Lab_Approval_Request order by TestLibcode");
    };
    auto seen = results::LoadLabNumberResults("LB1", "", lab.conn.get()).shown.page;
    // Glucose (BIO) changed: Haemoglobin's head is still as shown.
    other->execute("update labtest set tval = '140' where labno = 'LB1' and tcode = 'T2'");
    EXPECT_EQ(approval::ApproveRequests("LB1", "chief", {{"HAEM", when}}, lab.conn.get(), &seen),
              1);
    EXPECT_EQ(refusal([&] {
                  approval::ApproveRequests("LB1", "chief", {{"BIO", when}}, lab.conn.get(), &seen);
              }),
              BookingRefusal::ResultsChanged);
    EXPECT_EQ(heads(), (QStringList{"BIO|N", "HAEM|Y"}));

    // In the window F9 opens: the refusal is said, never "Approval is Save".
    const QString cancelled = "Lab no LB1 is cancelled. Nothing was stored.";
    pressF9({{"frmapprovaldetail", [&](QWidget* d) {
                  auto* g = child<ui::Grid>(d, "fg1");
                  clickCell(g, rowOf(g, approval::frmapprovaldetail::HeadCode, "BIO"),
                            approval::frmapprovaldetail::Ticked);
                  ASSERT_TRUE(booking::CancelLabBooking("LB1", "duplicate", other.get()));
                  prompts.expectMessage(cancelled);
                  click(d, "cmdsave");
              }}});
    EXPECT_EQ(heads(), (QStringList{"BIO|N", "HAEM|Y"}));

    // The pending list: the cancelled booking's tick is left and said, another
    // booking's is stored.
    report->booking("LB2", "P1", "Meera Iyer");
    report->result("LB2", "T2", 1, "90");
    booking::WriteApprovalRequests("LB2", {"T2"}, false);
    approval::frmpendingRequest list;
    list.show();
    auto* g = child<ui::Grid>(&list, "fg1");
    for (const char* labno : {"LB1", "LB2"})
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, approval::frmpendingRequest::Labno).trimmed() == labno &&
                g->textMatrix(r, approval::frmpendingRequest::TestCode).trimmed() == "BIO")
                clickCell(g, r, approval::frmpendingRequest::Approvals);
    prompts.expectMessage("The requests of these lab numbers were not saved:\nLB1: " + cancelled)
        .expectMessage("Approval is Save");
    click(&list, "cmdsave");
    EXPECT_EQ(column("select labno, TestLibcode, Status from Lab_Approval_Request order by labno, "
                     "TestLibcode"),
              (QStringList{"LB1|BIO|N", "LB1|HAEM|Y", "LB2|BIO|Y"}));

    // Deleted meanwhile: refused in the door's words as well.
    ASSERT_TRUE(booking::DeleteLabNo("LB2", other.get()));
    EXPECT_EQ(refusal([&] {
                  approval::ApproveRequests("LB2", "chief", {{"BIO", when}}, lab.conn.get());
              }),
              BookingRefusal::Deleted);
}

// A withdrawal of an approval whose booking another desk deleted or cancelled is
// refused and said so, in the approval window and at the register's key alike;
// one another desk withdrew already is not told as withdrawn.
TEST_P(ApprovedAsShown, AWithdrawalSaysWhatHappenedToTheBooking) {
    approval::ApproveCompleteReport("LB1", "chief", lab.conn.get());
    EXPECT_TRUE(approval::WithdrawFromRegister("LB1", other.get()));
    EXPECT_FALSE(approval::WithdrawCompleteApproval("LB1", "chief", lab.conn.get()));
    EXPECT_FALSE(approval::WithdrawFromRegister("LB1", lab.conn.get()));

    approval::ApproveCompleteReport("LB1", "chief", lab.conn.get());
    {
        approval::frmLabApprovalDetail window;
        window.labno = "LB1";
        window.Form_Load();
        ASSERT_TRUE(booking::CancelLabBooking("LB1", "duplicate", other.get()));
        prompts.expectMessage("Are you sure you want to Unapprove?", ui::Yes)
            .expectMessage("Lab no LB1 is cancelled. Nothing was stored.");
        window.cmdunapprove_Click();
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    EXPECT_EQ(refusal([&] { approval::WithdrawFromRegister("LB1", lab.conn.get()); }),
              BookingRefusal::Cancelled);
    EXPECT_EQ(approvals(), QStringList{"CHIEF|Y"})
        << "a cancelled booking's rows stay as they were";

    report->booking("LB2", "P1", "Meera Iyer");
    report->result("LB2", "T1", 1, "13");
    approval::ApproveCompleteReport("LB2", "chief", lab.conn.get());
    ASSERT_TRUE(booking::DeleteLabNo("LB2", other.get()));
    EXPECT_EQ(refusal([&] { approval::WithdrawCompleteApproval("LB2", "chief", lab.conn.get()); }),
              BookingRefusal::Deleted);
    EXPECT_EQ(refusal([&] { approval::WithdrawFromRegister("LB2", lab.conn.get()); }),
              BookingRefusal::Deleted);
}

INSTANTIATE_TEST_SUITE_P(Databases, ApprovedAsShown, bothDatabases(), testsupport::labBackendName);
