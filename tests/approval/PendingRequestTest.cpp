// The list of pending head-wise requests, opened directly as nothing in the
// program opens it: what it lists, who may tick, and what Save writes.
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ApprovalFixture.h"
#include "app/approval/ApprovalControls.h"
#include "app/approval/frmpendingRequest.h"
#include "controls/datepicker/zvDate.h"
#include "support/LostCommitDesk.h"

using namespace approvaltest;
using approval::frmpendingRequest;

namespace {

// Fixture of the window's tests. It adds bookings LB2 and LB3, then five requests across LB1, LB2
// and LB3, chosen so that each has its own combination of approver, status, need and date. Tests
// find rows by lab number and head, so changing a seed here shifts the expected lists further
// down.
class PendingRequests : public ApprovalTest {
protected:
    void SetUp() override {
        ApprovalTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it has to be
        // checked here before the inserts use the database.
        if (IsSkipped() || HasFatalFailure()) return;
        report->booking("LB2", "P1", "Meera Iyer");
        report->booking("LB3", "P1", "Meera Iyer");
        // LB1: ravi's pending request, chief's approved one at 10:15, one needing nobody.
        request("LB1", "HAEM", "ravi", "N", 1, {});
        request("LB1", "BIO", "chief", "Y", 1, base::DateTime::fromParts(2026, 12, 10, 10, 15));
        request("LB1", "MICRO", "", "Y", 0, base::DateTime::fromParts(2026, 12, 10, 9, 0));
        // LB2: all approved on the 12th, ravi's own among them.
        request("LB2", "HAEM", "ravi", "Y", 1, base::DateTime::fromParts(2026, 12, 12, 18, 30));
        // LB3: approved long before.
        request("LB3", "HAEM", "ravi", "Y", 1, base::DateTime::fromParts(2026, 11, 1, 8, 0));
        // The requests are stored under "ravi", while the login has capitals and blanks around it.
        // His ticks below succeed only if the window matches the two despite that.
        loginAs(" RAVI ");
        // His rights as the name he typed finds them.
        giveEveryRight(" RAVI ");
    }
    // Writes one request straight into the table. An empty user and a zero time are left out of
    // the insert, so those columns keep their defaults, as for LB1's MICRO request, which names no
    // approver.
    void request(const QString& labno, const QString& head, const QString& user,
                 const QString& status, int required, const base::DateTime& when) {
        std::vector<std::pair<QString, base::Value>> row{
            {"Labno", labno}, {"TestLibcode", head}, {"Status", status}, {"AppReqd", required}};
        if (!user.isEmpty()) row.emplace_back("ApprovalUser", user);
        if (!when.isZero()) row.emplace_back("Approval_date", when);
        insert("Lab_Approval_Request", row);
    }
    // The grid's rows: lab number, head, user, tick, the date shown.
    static QStringList rows(const ui::Grid* g) {
        QStringList out;
        // Row 0 holds the headers, and a row with an empty first cell is the blank one an empty
        // grid keeps. Neither counts as a request.
        for (int r = 1; r < g->rows(); ++r) {
            if (g->textMatrix(r, 0).isEmpty()) continue;
            out << QStringList{g->textMatrix(r, frmpendingRequest::Labno),
                               g->textMatrix(r, frmpendingRequest::TestCode),
                               g->textMatrix(r, frmpendingRequest::ApprovalUser),
                               g->textMatrix(r, frmpendingRequest::Approvals) ==
                                       frmpendingRequest::kTicked
                                   ? "ticked"
                                   : "open",
                               g->textMatrix(r, frmpendingRequest::ApprovalDate)}
                       .join('|');
        }
        return out;
    }
    // Finds a row by lab number and head code; column 3 is the hidden Test Code. When nothing
    // matches, the test is marked failed but goes on with row 1, so later failures may only follow
    // from this one.
    int rowOfHead(const ui::Grid* g, const QString& labno, const QString& head) {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 0) == labno && g->textMatrix(r, 3) == head) return r;
        ADD_FAILURE() << "no row " << labno.toStdString() << " " << head.toStdString();
        return 1;
    }
    // The table as text, in an order the tests index by position: LB1's BIO, HAEM and MICRO are 0
    // to 2, LB2 is 3 and LB3 is 4. A null date reads as empty, giving "LB1|BIO|N|".
    QStringList stored() {
        return column(
            "select labno, TestLibcode, Status, Approval_date from Lab_Approval_Request order by "
            "labno, TestLibcode");
    }
};

}  // namespace

TEST_P(PendingRequests, TheFiltersListEveryRequestOfTheirLabNumbers) {
    frmpendingRequest s;
    s.show();
    auto* g = s.fg1;
    EXPECT_EQ(g->cols(), 11);
    const QStringList headers{"Labno",           "Patient Name",  "Lab Date",         "Test Code",
                              "Test Name",       "Approval User", "Approval Date",    "Approvals",
                              "Previous Status", "Detail",        "Approval Required"};
    for (int c = 0; c < 11; ++c) EXPECT_EQ(g->textMatrix(0, c), headers[c]);
    // A width of 0 hides a column but keeps its text, which is how rows() and rowOfHead() can
    // still read the head code.
    EXPECT_EQ(g->columnWidth(frmpendingRequest::TestCode), 0);
    EXPECT_EQ(g->columnWidth(frmpendingRequest::PreviousStatus), 0);
    EXPECT_EQ(g->columnWidth(frmpendingRequest::ApprovalRequired), 0);
    EXPECT_FALSE(s.dateRange->isVisible());
    // The pending filter picks lab numbers, not single requests: HAEM's open request brings LB1
    // in, and its approved BIO and MICRO come along. LB2 and LB3 have nothing pending and stay
    // out.
    EXPECT_EQ(rows(g),
              (QStringList{"LB1|BIO|chief|ticked|10/Dec/2026", "LB1|HAEM|ravi|open|",
                           "LB1|MICRO|Approval Not Reqired By Any User|ticked|10/Dec/2026"}));
    const int haem = rowOfHead(g, "LB1", "HAEM");
    EXPECT_EQ(g->textMatrix(haem, frmpendingRequest::PatientName), "Meera Iyer");
    EXPECT_EQ(g->textMatrix(haem, frmpendingRequest::LabDate), "17/Dec/2026");
    EXPECT_EQ(g->textMatrix(haem, frmpendingRequest::TestName), "HAEMATOLOGY");
    EXPECT_EQ(g->textMatrix(haem, frmpendingRequest::Detail), "........");
    EXPECT_EQ(s.loadedLabs(), QStringList{"LB1"});

    // "Detail" opens result entry of the lab number; Space there opens nothing.
    QString opened;
    // The handler has to be in place before the click that opens the window. The fallback "shown"
    // ends the wait below even when the window carries no lab number.
    onWindow("performtest", [&](QWidget* w) {
        opened = w->property("labno").toString();
        if (opened.isEmpty()) opened = "shown";
        w->close();
    });
    clickCell(g, haem, frmpendingRequest::Detail);
    QTRY_VERIFY(!opened.isEmpty());
    g->setCurrentCell(haem, frmpendingRequest::Detail);
    pressKey(g, Qt::Key_Space);
    EXPECT_EQ(rows(g).size(), 3);

    // All Request: the days show, the list stays until Refresh.
    s.optall->click();
    EXPECT_TRUE(s.dateRange->isVisible());
    EXPECT_EQ(rows(g).size(), 3);
    s.fromdate->setValue(base::DateTime::fromParts(2026, 12, 11));
    // The end day is given without a time, yet LB2's approval at 18:30 that day must be found.
    // LB1's dated approvals are of the 10th, outside the range, so it is the undated pending HAEM
    // request that lists it.
    s.todate->setValue(base::DateTime::fromParts(2026, 12, 12));
    click(&s, "cmdrefresh");
    EXPECT_EQ(s.loadedLabs(), (QStringList{"LB1", "LB2"})) << "the 12th taken whole";
    // The range now runs from the 13th back to the 12th, which no date can satisfy: LB2 drops out
    // and LB1 stays for its undated request. F5 must reload just as the button does.
    s.fromdate->setValue(base::DateTime::fromParts(2026, 12, 13));
    pressKey(g, Qt::Key_F5);
    EXPECT_EQ(s.loadedLabs(), QStringList{"LB1"});
    s.optpending->click();
    EXPECT_FALSE(s.dateRange->isVisible());
    // F3: the grid search.
    bool searched = false;
    onWindow("frmSearchonGrid", [&](QWidget* w) {
        searched = true;
        w->close();
    });
    pressKey(g, Qt::Key_F3);
    QTRY_VERIFY(searched);
}

// Every caption, title and text of the window is read whole, nothing overlaps.
TEST_P(PendingRequests, EveryCaptionAndCellIsShownWhole) {
    frmpendingRequest s;
    s.show();
    // All Request brings the day fields into view, and the tick fills HAEM's empty approval date,
    // so both are measured with the rest.
    s.optall->click();
    clickCell(s.fg1, rowOfHead(s.fg1, "LB1", "HAEM"), frmpendingRequest::Approvals);
    for (QLabel* l : s.findChildren<QLabel*>())
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
    for (QPushButton* b : s.findChildren<QPushButton*>())
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
    for (QRadioButton* b : {s.optpending, s.optall})
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
    const QList<QWidget*> row{s.Label1, s.fromdate, s.Label2, s.todate};
    // Neighbours are compared from left to right. geometry() is relative to the parent, so this
    // holds only while the four widgets share one.
    for (int i = 1; i < row.size(); ++i)
        EXPECT_LE(row[i - 1]->geometry().right(), row[i]->geometry().left()) << i;
    EXPECT_LE(s.dateRange->geometry().right(), s.cmdrefresh->geometry().left());
    const ui::Grid* g = s.fg1;
    for (int c = 0; c < g->cols(); ++c) {
        // A hidden column has no width, so any text in it would fail the check.
        if (g->columnWidth(c) == 0) continue;
        for (int r = 0; r < g->rows(); ++r) {
            const QString text = g->textMatrix(r, c);
            // Each cell is measured in its own font, headers included, with 8 pixels added to the
            // bare text.
            const int needed = QFontMetrics(g->cellFont(r, c)).horizontalAdvance(text) + 8;
            EXPECT_LE(needed, g->columnWidth(c)) << "row " << r << ": " << text.toStdString();
        }
    }
}

TEST_P(PendingRequests, SaveWritesOnlyTheTicksTheUserChanged) {
    frmpendingRequest s;
    s.show();
    auto* g = s.fg1;
    s.optall->click();
    // December takes in LB1 and LB2 but not LB3, approved on 1 November. LB3 is therefore never
    // listed here, and its stored row must come through Save as it was.
    s.fromdate->setValue(base::DateTime::fromParts(2026, 12, 1));
    s.todate->setValue(base::DateTime::fromParts(2026, 12, 31));
    click(&s, "cmdrefresh");
    const QStringList before = rows(g);
    // Another approver's row, and one needing nobody: no tick.
    clickCell(g, rowOfHead(g, "LB1", "BIO"), frmpendingRequest::Approvals);
    clickCell(g, rowOfHead(g, "LB1", "MICRO"), frmpendingRequest::Approvals);
    EXPECT_EQ(rows(g), before);
    // His own: a click ticks with the server's time, Space unticks the approved one.
    clickCell(g, rowOfHead(g, "LB1", "HAEM"), frmpendingRequest::Approvals);
    EXPECT_EQ(g->textMatrix(rowOfHead(g, "LB1", "HAEM"), frmpendingRequest::Approvals),
              frmpendingRequest::kTicked);
    EXPECT_FALSE(
        g->textMatrix(rowOfHead(g, "LB1", "HAEM"), frmpendingRequest::ApprovalDate).isEmpty());
    g->setCurrentCell(rowOfHead(g, "LB2", "HAEM"), frmpendingRequest::Approvals);
    pressKey(g, Qt::Key_Space);
    EXPECT_EQ(g->textMatrix(rowOfHead(g, "LB2", "HAEM"), frmpendingRequest::Approvals),
              frmpendingRequest::kEmpty);
    // Enter ticks and unticks as well, and never moves on.
    pressKey(g, Qt::Key_Return);
    EXPECT_EQ(g->textMatrix(rowOfHead(g, "LB2", "HAEM"), frmpendingRequest::Approvals),
              frmpendingRequest::kTicked);
    // The two Returns cancel out, empty to ticked to empty, so Save still meets LB2 as unticked by
    // the Space before.
    pressKey(g, Qt::Key_Return);
    EXPECT_EQ(g->textMatrix(rowOfHead(g, "LB2", "HAEM"), frmpendingRequest::Approvals),
              frmpendingRequest::kEmpty);
    EXPECT_EQ(g->row(), rowOfHead(g, "LB2", "HAEM"));
    // Meanwhile chief withdraws his approval on another workstation.
    lab.conn->execute(
        "update Lab_Approval_Request set Status = 'N', Approval_date = null where labno = 'LB1' "
        "and TestLibcode = 'BIO'");
    prompts.expectMessage("Approval is Save");
    click(&s, "cmdsave");
    const QStringList after = stored();
    // Fatal on purpose: the lines below index five entries.
    ASSERT_EQ(after.size(), 5);
    EXPECT_EQ(after[0], "LB1|BIO|N|") << "another approver's change stays";
    EXPECT_TRUE(after[1].startsWith("LB1|HAEM|Y|")) << after[1].toStdString();
    // The time comes from the server and cannot be foretold, so the check is only that something
    // follows the last bar.
    EXPECT_GT(after[1].size(), QString("LB1|HAEM|Y|").size()) << "ticked: dated";
    EXPECT_EQ(after[2], "LB1|MICRO|Y|" + one("select Approval_date from Lab_Approval_Request "
                                             "where TestLibcode = 'MICRO'"));
    EXPECT_EQ(after[3], "LB2|HAEM|N|") << "unticked: pending, no date";
    EXPECT_TRUE(after[4].contains("08:00")) << "his untouched approval keeps its time";
    // A second Save has nothing new to write, and says that nothing was approved.
    prompts.expectMessage(approval::kNothingTicked);
    click(&s, "cmdsave");
    EXPECT_EQ(stored(), after);
}

TEST_P(PendingRequests, AFailedSaveSaysSoAndChangesNothing) {
    frmpendingRequest s;
    s.show();
    const QStringList before = stored();
    // Set after the window has loaded. It hits updates of this table alone, so stored() can still
    // read it afterwards.
    lab.failOn("Lab_Approval_Request", "update");
    clickCell(s.fg1, rowOfHead(s.fg1, "LB1", "HAEM"), frmpendingRequest::Approvals);
    prompts.expectMessage("Error In saving Data");
    click(&s, "cmdsave");
    EXPECT_EQ(stored(), before);
}

TEST_P(PendingRequests, NothingLoadedNothingWritten) {
    // Emptied before the window is shown, because showing it already loads the list.
    lab.conn->execute("delete from Lab_Approval_Request");
    frmpendingRequest s;
    s.show();
    // The header and one blank row, the row that rows() skips.
    EXPECT_EQ(s.fg1->rows(), 2);
    click(&s, "cmdsave");  // no message: there is nothing to save
    EXPECT_EQ(stored(), QStringList{});
}

// Runs each test above once per database. The derived fixture further down is a suite of its own
// and needs its own instantiation.
INSTANTIATE_TEST_SUITE_P(Databases, PendingRequests, bothDatabases(), testsupport::labBackendName);

namespace {

// A Save whose commit is cut on the way says what the database kept, found by the
// lab number's approval rows: a tick given is saved, a tick taken back withdrawn.
class PendingRequestsLostCommit : public PendingRequests {};

}  // namespace

TEST_P(PendingRequestsLostCommit, SaveSaysWhatTheDatabaseKeptOfTicksWhoseCommitWasCut) {
    // One direction of change: the status a request starts with, the status a completed commit
    // leaves, and the kind of work the message must name.
    struct Change {
        const char* labno;
        core::SavedWork work;
        const char* before;
        const char* after;
    };
    const Change changes[] = {{"LB1", core::SavedWork::Saving, "N", "Y"},
                              {"LB2", core::SavedWork::Withdrawing, "Y", "N"}};
    for (const Change& change : changes)
        for (const testsupport::LostCase& c : testsupport::kLostCommits) {
            SCOPED_TRACE(std::string(change.labno) + " " + c.name);
            const bool approved = QLatin1String(change.before) == QLatin1String("Y");
            // Every pass starts from the same state, since an earlier one may have stored its
            // change. If LB1 were still Y, the click below would untick it instead of ticking it.
            // The date follows the status: set for Y, null for N.
            exec(
                "update Lab_Approval_Request set Status = ?, Approval_date = ? where labno = ? "
                "and TestLibcode = 'HAEM'",
                {change.before,
                 approved ? base::Value(base::DateTime::fromParts(2026, 12, 12, 18, 30))
                          : base::Value(),
                 change.labno});
            // Declared before the window, so the window is destroyed first when the pass ends.
            testsupport::LostCommitDesk desk(lab);
            desk.reconnect = c.reconnect;
            frmpendingRequest s;
            s.show();
            s.optall->click();
            // LB2 starts approved and would be missing from the pending list, so both labs are
            // loaded through All Request with a range around 12 December.
            s.fromdate->setValue(base::DateTime::fromParts(2026, 11, 1));
            s.todate->setValue(base::DateTime::fromParts(2026, 12, 31));
            click(&s, "cmdrefresh");
            clickCell(s.fg1, rowOfHead(s.fg1, change.labno, "HAEM"), frmpendingRequest::Approvals);
            // Armed only after loading and ticking, so the commit that is cut is the one Save
            // makes.
            desk.arm(c.cut);
            testsupport::ExpectLostEndMessage(
                prompts, c, "the approval", QStringLiteral("lab no. ") + change.labno, change.work);
            if (c.end == testsupport::LostEnd::Stored) prompts.expectMessage("Approval is Save");
            click(&s, "cmdsave");
            EXPECT_TRUE(desk.cutter.cutMade());
            EXPECT_EQ(desk.asked, 1);
            // A cut before the answer means the database had already committed and only its reply
            // was lost, so the change stands: LB2 ends as N. With any other cut the commit did not
            // take effect and LB2 stays Y. This depends on the cut, not on what the user was told.
            const bool kept = c.cut == testsupport::CommitCutter::Cut::BeforeTheAnswer;
            EXPECT_EQ(one("select Status from Lab_Approval_Request where labno = ? and "
                          "TestLibcode = 'HAEM'",
                          {change.labno}),
                      kept ? change.after : change.before);
        }
}

// These cases run against MariaDB only, unlike the suite above.
INSTANTIATE_TEST_SUITE_P(Databases, PendingRequestsLostCommit,
                         testing::Values(testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
