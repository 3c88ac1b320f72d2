// Head-wise approval: the approvers of each department's test heads kept from the
// main menu, the requests the booking save writes from them, and each approver
// ticking his own requests from result entry's F9.
#include <QCheckBox>
#include <QPushButton>

#include "ApprovalFixture.h"
#include "app/approval/ApprovalControls.h"
#include "app/approval/ApprovalRecords.h"
#include "app/approval/frmapprovaldetail.h"
#include "app/approval/frmdepartmentapproval.h"
#include "app/booking/ApprovalRequests.h"
#include "platform/ui/Twips.h"
#include "support/LostCommitDesk.h"

using namespace approvaltest;
using approval::frmapprovaldetail;
using approval::frmdepartmentapproval;

namespace {

// Follows head-wise approval through its tables. The approvers' window stores who approves which
// test head in LabTestLibApprovals, WriteApprovalRequests turns those rows into requests of one
// lab number in Lab_Approval_Request, and the F9 window turns a request's Status from N to Y. The
// order matters, because requests are made from the approvers stored at that moment. printed()
// holds the report back until no request is left pending. Later suites on the same fixture cut the
// commit of an approval and go through the editing of the approvers' lists.
class HeadApproval : public ApprovalTest {
protected:
    void SetUp() override {
        ApprovalTest::SetUp();
        // The base SetUp may have skipped or failed, and its return does not end this one.
        if (IsSkipped() || HasFatalFailure()) return;
        approvalScheme(false, true);
    }
    // Finds the window by its type among the main window's children. It returns null after
    // recording the failure, so callers have to stop on null before using the result.
    frmdepartmentapproval* openApprovers(shell::MDIForm1& w) {
        w.runMenu("mnudeptapprovals");
        for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
            if (auto* s = qobject_cast<frmdepartmentapproval*>(sub->widget())) return s;
        ADD_FAILURE() << "the window did not open";
        return nullptr;
    }
    // Chooses the head of the department, then adds the users in edit mode and saves.
    void saveApprovers(frmdepartmentapproval* s, const QString& head, const QStringList& users) {
        clickCell(s->fgdept, rowOf(s->fgdept, 0, "LAB"), 1);
        // An empty head leaves the choice of a head out and goes on with the department alone.
        if (!head.isEmpty()) clickCell(s->FgTestlib, rowOf(s->FgTestlib, 1, head), 1);
        click(s, "cmdedit");
        // The users are clicked after Edit, since the list of approvers is changed in edit mode.
        for (const QString& u : users) clickCell(s->fgUser, rowOf(s->fgUser, 0, u), 1);
        prompts.expectMessage("Data Save");
        click(s, "cmdsave");
    }
    // Clicks the tick cell of one request, found by head code and user. Row 0 holds the column
    // titles, so the search starts at 1. The click toggles: a second call on the same pending
    // request takes the tick off again, and a request that is missing fails the test.
    static void tick(QWidget* d, const QString& head, const QString& user) {
        auto* g = child<ui::Grid>(d, "fg1");
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, frmapprovaldetail::HeadCode) == head &&
                g->textMatrix(r, frmapprovaldetail::User) == user)
                return clickCell(g, r, frmapprovaldetail::Ticked);
        ADD_FAILURE() << "no request of " << head.toStdString() << " for " << user.toStdString();
    }
    void requestsWindow(std::function<void(QWidget*)> act) {
        pressF9({{"frmapprovaldetail", std::move(act)}});
    }
};

TEST_P(HeadApproval, EachApproverApprovesHisOwnRequestsAndTheReportNamesThemAll) {
    shell::MDIForm1 w;
    w.show();
    frmdepartmentapproval* s = openApprovers(w);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "Test Library Approval");
    saveApprovers(s, "HAEMATOLOGY", {"chief", "ravi"});
    saveApprovers(s, "BIOCHEMISTRY", {"ravi"});
    // Three rows: two approvers for HAEM and one for BIO. isalltl is 0 because each head was saved
    // on its own and not for the whole department.
    EXPECT_EQ(column("select dcode, Testlibhead, username, isalltl from LabTestLibApprovals "
                     "order by Testlibhead, username"),
              (QStringList{"LAB|BIO|ravi|0", "LAB|HAEM|chief|0", "LAB|HAEM|ravi|0"}));

    // The booking save writes the requests of the booked heads.
    booking::WriteApprovalRequests("LB1", {"T1", "T2"}, false);
    EXPECT_EQ(printed(), std::make_pair(true, QString()));

    // Capitals at login against chief in the list: his own requests must be recognised all the
    // same.
    loginAs("CHIEF");
    requestsWindow([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Approval Detail");
        EXPECT_EQ(child<QLabel>(d, "lbllabno")->text(), "LB1");
        EXPECT_EQ(child<QLabel>(d, "lblpatname")->text(), "Meera Iyer");
        auto* g = child<ui::Grid>(d, "fg1");
        EXPECT_EQ(g->textMatrix(0, frmapprovaldetail::HeadName), "Test Library Head Name");
        EXPECT_EQ(g->textMatrix(rowOf(g, 0, "BIO"), frmapprovaldetail::HeadName), "BIOCHEMISTRY");
        // The window lists the requests of the other approvers too, each as head, user, tick and
        // date; nothing is ticked or dated yet.
        EXPECT_EQ(requestRows(g),
                  (QStringList{"BIO|ravi|empty|-", "HAEM|chief|empty|-", "HAEM|ravi|empty|-"}));
        tick(d, "BIO", "ravi");  // not his: nothing happens
        tick(d, "HAEM", "chief");
        tick(d, "HAEM", "chief");  // and back
        // Two clicks cancel out, and the date goes with the tick. The next single click is
        // therefore the one that leaves the request ticked.
        EXPECT_EQ(requestRows(g),
                  (QStringList{"BIO|ravi|empty|-", "HAEM|chief|empty|-", "HAEM|ravi|empty|-"}));
        tick(d, "HAEM", "chief");
        EXPECT_EQ(requestRows(g).at(1), "HAEM|chief|ticked|dated");
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible()) << "only Exit closes the window";
        prompts.expectMessage("Approval is Save");
        click(d, "cmdsave");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(requestRows(g).at(1), "HAEM|chief|ticked|dated");
        // Before the save a click would have taken the tick off; once the approval is stored the
        // same click does nothing.
        tick(d, "HAEM", "chief");  // stored as approved: no longer his to change
        EXPECT_EQ(requestRows(g).at(1), "HAEM|chief|ticked|dated");
        click(d, "cmdcancel");
    });
    // Saving wrote chief's request alone. AppReqd is 1 on requests that wait for a named user,
    // unlike the 0 of a head that needs nobody.
    EXPECT_EQ(column("select TestLibcode, ApprovalUser, Status, AppReqd from Lab_Approval_Request "
                     "order by TestLibcode, ApprovalUser"),
              (QStringList{"BIO|ravi|N|1", "HAEM|chief|Y|1", "HAEM|ravi|N|1"}));
    // The two undated requests are ravi's; chief's got its date with the tick.
    EXPECT_EQ(lab.number("select count(*) from Lab_Approval_Request where approval_date is null"),
              2);
    EXPECT_EQ(printed(), std::make_pair(true, QString())) << "ravi has not approved yet";

    // Ravi's window was opened before chief saved: his save keeps chief's approval.
    loginAs("ravi");
    requestsWindow([&](QWidget* d) {
        // Builds the stale window in three steps: chief's approval is taken back in the table, the
        // window reloads and holds it as pending, and then the approval is put back behind the
        // window's back.
        exec(
            "update Lab_Approval_Request set status = 'N', approval_date = null where "
            "approvaluser = 'chief'");
        static_cast<frmapprovaldetail*>(d)->LoadLabRequests();
        exec("update Lab_Approval_Request set status = 'Y' where approvaluser = 'chief'");
        tick(d, "BIO", "ravi");
        tick(d, "HAEM", "ravi");
        // ravi clicks chief's request as well, which must have no effect; only his own two are
        // ticked.
        tick(d, "HAEM", "chief");
        prompts.expectMessage("Approval is Save");
        click(d, "cmdsave");
        click(d, "cmdcancel");
    });
    // A save that wrote the whole grid back would have put chief's request to N, as this window
    // last read it.
    EXPECT_EQ(column("select TestLibcode, ApprovalUser, Status from Lab_Approval_Request "
                     "order by TestLibcode, ApprovalUser"),
              (QStringList{"BIO|ravi|Y", "HAEM|chief|Y", "HAEM|ravi|Y"}));
    // The names are joined by a comma, and ravi appears once although he approved two heads.
    EXPECT_EQ(printed(), std::make_pair(false, QString("Approved By DR. CHIEF PATHOLOGIST,RAVI")));
    w.hide();  // the main window's close would ask to leave the program
}

TEST_P(HeadApproval, AHeadWithoutApproverIsShownApprovedAndCannotBeChanged) {
    loginAs("chief");
    // No request stored: each head of the booked tests needs nobody, as the report
    // reads it, and a Save writes nothing.
    onWindow("frmapprovaldetail", [&](QWidget* d) {
        auto* g = child<ui::Grid>(d, "fg1");
        // These rows come from the heads of the booked tests, as the table is empty. They are
        // shown ticked but without a date, because no stored request gives one.
        EXPECT_EQ(requestRows(g), (QStringList{"BIO|Approval Not Reqired By Any User|ticked|-",
                                               "HAEM|Approval Not Reqired By Any User|ticked|-"}));
        clickCell(g, 1, frmapprovaldetail::Ticked);
        EXPECT_EQ(requestRows(g).at(0), "BIO|Approval Not Reqired By Any User|ticked|-");
        // Nothing ticked is nothing approved, and said so.
        prompts.expectMessage(approval::kNothingTicked);
        click(d, "cmdsave");
        click(d, "cmdcancel");
    });
    // Opens the window directly instead of through F9, and runs the handler registered above.
    results::resultServices().openHeadApproval("LB1", {});
    EXPECT_EQ(lab.number("select count(*) from Lab_Approval_Request"), 0);
    EXPECT_EQ(printed().first, false);

    // No approver is stored for HAEM, so the booking writes a request without a user that counts
    // as approved from the start: Status Y, AppReqd 0. T2 gets none here, so BIO is still shown
    // from the booked tests.
    booking::WriteApprovalRequests("LB1", {"T1"}, false);
    requestsWindow([&](QWidget* d) {
        auto* g = child<ui::Grid>(d, "fg1");
        EXPECT_EQ(requestRows(g).at(1), "HAEM|Approval Not Reqired By Any User|ticked|dated");
        // Grid row 2 is the entry at(1) of requestRows, since the grid's row 0 holds the titles
        // and the list starts after it.
        clickCell(g, 2, frmapprovaldetail::Ticked);
        EXPECT_EQ(requestRows(g).at(1), "HAEM|Approval Not Reqired By Any User|ticked|dated");
        prompts.expectMessage(approval::kNothingTicked);
        click(d, "cmdsave");
        click(d, "cmdcancel");
    });
    // The save left the stored request as the booking wrote it and added no row for BIO.
    EXPECT_EQ(column("select TestLibcode, ApprovalUser, Status, AppReqd from Lab_Approval_Request"),
              QStringList{"HAEM||Y|0"});
    EXPECT_EQ(printed().first, false);
}

// Every caption and every text the window writes is read whole: the column
// titles, the words of a head that needs nobody and the time of a fresh tick.
TEST_P(HeadApproval, EveryColumnShowsItsTitleAndTextsWhole) {
    // Giving HAEM an approver and BIO none puts both kinds of row in one grid: the long wording of
    // a head that needs nobody, and a request whose tick writes a fresh time.
    lab.conn->execute(
        "insert into LabTestLibApprovals (dcode, Testlibhead, username, isalltl) "
        "values ('LAB', 'HAEM', 'chief', 0)");
    booking::WriteApprovalRequests("LB1", {"T1", "T2"}, false);
    loginAs("chief");
    requestsWindow([&](QWidget* d) {
        auto* g = child<ui::Grid>(d, "fg1");
        tick(d, "HAEM", "chief");
        EXPECT_EQ(requestRows(g), (QStringList{"BIO|Approval Not Reqired By Any User|ticked|dated",
                                               "HAEM|chief|ticked|dated"}));
        for (int c = 0; c < g->cols(); ++c) {
            // A column of width 0 is hidden, so its text has no room to need.
            if (g->columnWidth(c) == 0) continue;
            for (int r = 0; r < g->rows(); ++r) {
                const QString text = g->textMatrix(r, c);
                // Asks for 8 pixels beyond the text's own width: a text of 100 pixels needs a
                // column of at least 108. The cell's own font is measured, so titles and cells are
                // each judged by the font they are drawn in.
                const int needed = QFontMetrics(g->cellFont(r, c)).horizontalAdvance(text) + 8;
                EXPECT_LE(needed, g->columnWidth(c)) << "row " << r << ": " << text.toStdString();
            }
        }
        click(d, "cmdcancel");
    });
}

// The approvers' screen: a department's code and name, and a head's name, longer than
// the columns and captions the screen lays out, show whole.
TEST_P(HeadApproval, TheApproversScreenShowsLongNamesWhole) {
    lab.conn->execute(
        "insert into dept (code, name) values ('MICROBIO', "
        "'Microbiology and Serology')");
    lab.conn->execute(
        "insert into testlibhead (code, name, dcode) values ('CULT', "
        "'Culture and Sensitivity Aerobic', 'MICROBIO')");
    shell::MDIForm1 w;
    frmdepartmentapproval* s = openApprovers(w);
    ASSERT_TRUE(s);
    const int row = rowOf(s->fgdept, 0, "MICROBIO");
    // Row 0 is the titles and rowOf gives -1 when nothing matches, so a real department has a row
    // above 0.
    ASSERT_GT(row, 0);
    for (int c : {0, 1}) {
        const QString text = s->fgdept->textMatrix(row, c);
        // The grid keeps its column widths in twips while the font measures in pixels, so the
        // width is converted before the two are compared.
        EXPECT_GE(ui::twipsToPixels(s->fgdept->colWidth(c)),
                  s->fgdept->fontMetrics().horizontalAdvance(text))
            << text.toStdString();
    }
    clickCell(s->fgdept, row, 1);
    clickCell(s->FgTestlib, rowOf(s->FgTestlib, 0, "CULT"), 1);
    for (QLabel* name : {s->lbldname, s->lbltname}) {
        ASSERT_FALSE(name->text().isEmpty()) << name->objectName().toStdString();
        // A wrapping label is whole when the height its text needs at the present width fits the
        // label; one on a single line is whole when its preferred width fits.
        const bool whole = name->wordWrap() ? name->heightForWidth(name->width()) <= name->height()
                                            : name->sizeHint().width() <= name->width();
        EXPECT_TRUE(whole) << name->text().toStdString();
        // A label made taller for a long name must still end above the grid below it: the heads'
        // grid for the department's name, the approvers' grid for the head's.
        EXPECT_LE(name->geometry().bottom(),
                  (name == s->lbldname ? s->FgTestlib : s->fgSelUser)->geometry().top())
            << name->objectName().toStdString();
    }
}

TEST_P(HeadApproval, AFailedSaveSaysSoAndKeepsTheRequestsPending) {
    insert("LabTestLibApprovals",
           {{"dcode", "LAB"}, {"Testlibhead", "HAEM"}, {"username", "chief"}, {"isalltl", 0}});
    booking::WriteApprovalRequests("LB1", {"T1"}, false);
    // The failure is set after the request has been written, so it strikes the save of the tick
    // and not the preparation.
    lab.failOn("Lab_Approval_Request", "update");
    loginAs("chief");
    requestsWindow([&](QWidget* d) {
        tick(d, "HAEM", "chief");
        prompts.expectMessage("Error In saving Data");
        click(d, "cmdsave");
        // The window is still open after the failed save and has to be closed with Exit.
        click(d, "cmdcancel");
    });
    EXPECT_EQ(column("select Status from Lab_Approval_Request"), QStringList{"N"});
}

// Runs these tests once for each backend that bothDatabases() gives.
INSTANTIATE_TEST_SUITE_P(Databases, HeadApproval, bothDatabases(), testsupport::labBackendName);

// An approval of heads whose commit is cut on the way says what the database kept,
// found by the lab number's requests.
class HeadApprovalLostCommit : public HeadApproval {};

TEST_P(HeadApprovalLostCommit, TellsWhatTheDatabaseKeptOfTicksWhoseCommitWasCut) {
    insert("LabTestLibApprovals",
           {{"dcode", "LAB"}, {"Testlibhead", "HAEM"}, {"username", "chief"}, {"isalltl", 0}});
    booking::WriteApprovalRequests("LB1", {"T1"}, false);
    for (const testsupport::LostCase& c : testsupport::kLostCommits) {
        SCOPED_TRACE(c.name);
        // Puts the one request back to pending for each case, since a tick kept in the case before
        // would leave nothing to approve.
        exec("update Lab_Approval_Request set Status = 'N', Approval_date = null");
        testsupport::LostCommitDesk desk(lab);
        desk.reconnect = c.reconnect;
        // Armed last, so that the reset above is committed normally and the cut falls on the
        // approval.
        desk.arm(c.cut);
        testsupport::ExpectLostEnd(prompts, c, "the approval", "lab no. LB1", [] {
            // ApproveRequests takes the ticked heads with their times and returns how many
            // requests it approved; with the single HAEM request that is 1.
            EXPECT_EQ(
                approval::ApproveRequests(
                    "LB1", "chief", {{"HAEM", base::DateTime::fromParts(2026, 12, 17, 9, 30)}}),
                1);
        });
        EXPECT_TRUE(desk.cutter.cutMade());
        EXPECT_EQ(desk.asked, 1);
        // When the cut comes before the answer, the commit has already taken place and the request
        // is Y. In the other cases it stays N.
        const bool kept = c.cut == testsupport::CommitCutter::Cut::BeforeTheAnswer;
        EXPECT_EQ(column("select Status from Lab_Approval_Request"), QStringList{kept ? "Y" : "N"});
    }
}

// Only the MariaDB server is used for the cut commits.
INSTANTIATE_TEST_SUITE_P(Databases, HeadApprovalLostCommit,
                         testing::Values(testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

// The approvers' windows on the local file: their lists and edits.
class ApproverLists : public HeadApproval {};

TEST_P(ApproverLists, AllHeadsAtOnceThenOneHeadKeepsTheOtherHeadsApprovers) {
    shell::MDIForm1 w;
    w.show();
    frmdepartmentapproval* s = openApprovers(w);
    ASSERT_NE(s, nullptr);
    // Save asks for what is missing in order: first the department, then, once one is chosen, the
    // head, unless the box for all heads is ticked.
    prompts.expectMessage("Please Select The Department");
    click(s, "cmdsave");

    clickCell(s->fgdept, rowOf(s->fgdept, 0, "LAB"), 1);
    EXPECT_EQ(s->lbldname->text(), "LAB");
    EXPECT_FALSE(s->chkalltesthead->isChecked());
    prompts.expectMessage("Please Select The Test Library Head");
    click(s, "cmdsave");
    s->chkalltesthead->click();
    clickCell(s->FgTestlib, rowOf(s->FgTestlib, 1, "HAEMATOLOGY"), 1);
    EXPECT_EQ(s->lbltcode->text(), "") << "all heads: no head of its own";
    click(s, "cmdedit");
    // Edit mode shows Picture4 and locks Picture1; saving hides Picture4 again, which is how the
    // end of edit mode is checked below.
    EXPECT_TRUE(s->Picture4->isVisible());
    EXPECT_FALSE(s->Picture1->isEnabled());
    clickCell(s->fgUser, rowOf(s->fgUser, 0, "chief"), 1);
    // The message belongs to the second click on chief; the first one added him.
    prompts.expectMessage("The user traying to add is already present in the List");
    clickCell(s->fgUser, rowOf(s->fgUser, 0, "chief"), 1);
    clickCell(s->fgUser, rowOf(s->fgUser, 0, "bob"), 1);
    clickCell(s->fgUser, rowOf(s->fgUser, 0, "ravi"), 1);
    // F6 empties bob's row; the row stays.
    clickCell(s->fgSelUser, rowOf(s->fgSelUser, 0, "bob"), 1);
    prompts.expectMessage("Do you want to delete the User bob");
    pressKey(s->fgSelUser, Qt::Key_F6);
    EXPECT_EQ(rowOf(s->fgSelUser, 0, "bob"), -1);
    // Four rows: the titles, chief, the emptied row of bob, and ravi.
    EXPECT_EQ(s->fgSelUser->rows(), 4);
    prompts.expectMessage("Data Save");
    click(s, "cmdsave");
    EXPECT_FALSE(s->Picture4->isVisible());
    // With all heads ticked each user is stored under each head of the department: two users and
    // two heads give four rows with isalltl 1. The emptied row of bob is not stored.
    EXPECT_EQ(column("select Testlibhead, username, isalltl from LabTestLibApprovals order by "
                     "Testlibhead, username"),
              (QStringList{"BIO|chief|1", "BIO|ravi|1", "HAEM|chief|1", "HAEM|ravi|1"}));
    // Outside edit mode F6 does nothing.
    clickCell(s->fgSelUser, rowOf(s->fgSelUser, 0, "chief"), 1);
    pressKey(s->fgSelUser, Qt::Key_F6);

    // Chosen again: the box is ticked and any head lists the two users once each.
    s->chkalltesthead->setChecked(false);
    clickCell(s->fgdept, rowOf(s->fgdept, 0, "LAB"), 1);
    EXPECT_TRUE(s->chkalltesthead->isChecked());
    clickCell(s->FgTestlib, rowOf(s->FgTestlib, 1, "BIOCHEMISTRY"), 1);
    // The titles and two users make 3, though the table holds four rows for the department.
    EXPECT_EQ(s->fgSelUser->rows(), 3);
    EXPECT_NE(rowOf(s->fgSelUser, 1, "chief"), -1);
    EXPECT_NE(rowOf(s->fgSelUser, 1, "ravi"), -1);

    // One head saved on its own: the other heads keep their approvers, as rows of
    // their own heads, and the box is clear at the next visit.
    s->chkalltesthead->click();
    clickCell(s->FgTestlib, rowOf(s->FgTestlib, 1, "BIOCHEMISTRY"), 1);
    EXPECT_EQ(s->lbltcode->text(), "BIO");
    click(s, "cmdedit");
    clickCell(s->fgUser, rowOf(s->fgUser, 0, "bob"), 1);
    prompts.expectMessage("Data Save");
    click(s, "cmdsave");
    // bob joins the two approvers already listed for BIO, which makes three rows there. HAEM keeps
    // its two, and their isalltl turns to 0 as well, because the department is no longer saved as
    // a whole.
    EXPECT_EQ(
        column("select Testlibhead, username, isalltl from LabTestLibApprovals order by "
               "Testlibhead, username"),
        (QStringList{"BIO|bob|0", "BIO|chief|0", "BIO|ravi|0", "HAEM|chief|0", "HAEM|ravi|0"}));
    clickCell(s->fgdept, rowOf(s->fgdept, 0, "LAB"), 1);
    EXPECT_FALSE(s->chkalltesthead->isChecked());
    clickCell(s->FgTestlib, rowOf(s->FgTestlib, 1, "HAEMATOLOGY"), 1);
    // The titles, chief and ravi: bob was added to BIO alone and must not show up here.
    EXPECT_EQ(s->fgSelUser->rows(), 3);
    EXPECT_NE(rowOf(s->fgSelUser, 1, "ravi"), -1);
    w.hide();  // the main window's close would ask to leave the program
}

TEST_P(ApproverLists, TheListOfApprovalUsersMovesNamesAndSavesWhatIsChosen) {
    // A stored approver whose name differs from the user's only in letter case.
    insert("Lab_Approval_SelectedUsers", {{"ApprovalUser", "RAVI"}});
    shell::MDIForm1 w;
    onEachWindow("frmLabApprovalSettings", {[&](QWidget* d) {
                     auto* all = child<QListWidget>(d, "lstsource");
                     auto* chosen = child<QListWidget>(d, "lstdest");
                     // The left list shows every user, ravi included, although RAVI is already
                     // chosen.
                     EXPECT_EQ(itemsOf(all), (QStringList{"chief", "ravi", "bob"}));
                     EXPECT_EQ(itemsOf(chosen), QStringList{"RAVI"});
                     click(d, "cmdmoveone");  // nothing selected: nothing moves
                     EXPECT_EQ(all->count(), 3);
                     click(d, "cmdmoveall");
                     // Names that differ in letter case count as different here, so RAVI and ravi
                     // stand side by side.
                     EXPECT_EQ(itemsOf(chosen), (QStringList{"RAVI", "chief", "ravi", "bob"}));
                     chosen->setCurrentRow(0);
                     click(d, "cmdbackone");
                     // RAVI is alone on the left, which also shows that moving all had emptied
                     // that list.
                     EXPECT_EQ(itemsOf(all), QStringList{"RAVI"});
                     // Reset goes back to the stored lists and drops the moves made so far, as
                     // none of them was saved.
                     click(d, "cmdreset");
                     EXPECT_EQ(itemsOf(chosen), QStringList{"RAVI"});
                     EXPECT_EQ(all->count(), 3);
                     click(d, "cmdbackall");
                     click(d, "cmdsave");  // an empty list: saved without a word
                     // Saving leaves this window open, so it is closed with Escape.
                     EXPECT_TRUE(d->isVisible());
                     QTest::keyClick(d, Qt::Key_Escape);
                 }});
    w.runMenu("mnulabrepapp");
    EXPECT_EQ(lab.number("select count(*) from Lab_Approval_SelectedUsers"), 0);

    // The lists are the manager's: anyone else is told so and sees neither window.
    loginAs("bob");
    prompts.expectMessage("You need Manager password to access this option");
    w.runMenu("mnulabrepapp");
    prompts.expectMessage("You need Manager password to access this option");
    w.runMenu("mnudeptapprovals");
    // The refusal comes before the approvers' window is created, so the main window has no child
    // window.
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
}

// These tests are about the windows' lists and edits, and run on the local file alone.
INSTANTIATE_TEST_SUITE_P(Databases, ApproverLists, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);

}  // namespace
