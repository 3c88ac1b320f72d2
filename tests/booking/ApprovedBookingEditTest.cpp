// An approved booking changed at either booking screen while the approver's desk
// approves it: what the report shows (the booking's lines, its tests) is not
// changed under another user's approval, and the approver's own (or a head's) is
// withdrawn only after a Yes. Each case books Mrs. Asha Rao, female, 34, for a
// blood count, opens it for a change at this desk, has the other desk approve it,
// then saves; the cases differ only in what is changed and whose approval stands.
#include "AlternateBookingFixture.h"
#include "ScreenFixture.h"
#include "app/approval/ApprovalRecords.h"
#include "app/booking/ApprovalRequests.h"
#include "app/core/Statements.h"

namespace bookingtest {
namespace {

enum class Change { Nothing, SexAndAge, TestAdded, TestOfAnotherHead, Name };
enum class Approval { ByAnother, ByTheUser, HeadByAnother };
enum class Expect {
    Saved,      // no question; the approval stands
    Refused,    // the approver named; nothing stored
    Withdrawn,  // asked, Yes: stored, the approval withdrawn
    KeptAtNo,   // asked, No: nothing stored, the approval stands
};

struct Case {
    const char* what;
    Change change;
    Approval approval;
    Expect expect;
};

const Case kCases[] = {
    {"sex and age, another's approval", Change::SexAndAge, Approval::ByAnother, Expect::Refused},
    {"a test added, another's approval", Change::TestAdded, Approval::ByAnother, Expect::Refused},
    {"the name, another's approval", Change::Name, Approval::ByAnother, Expect::Refused},
    {"nothing the report shows, another's approval", Change::Nothing, Approval::ByAnother,
     Expect::Saved},
    {"sex and age, the user's approval", Change::SexAndAge, Approval::ByTheUser, Expect::Withdrawn},
    {"a test added, the user's approval, No", Change::TestAdded, Approval::ByTheUser,
     Expect::KeptAtNo},
    {"sex and age, a head's approval", Change::SexAndAge, Approval::HeadByAnother,
     Expect::Withdrawn},
    {"a test of the head added, a head's approval", Change::TestAdded, Approval::HeadByAnother,
     Expect::Withdrawn},
    {"a test of another head added, a head's approval", Change::TestOfAnotherHead,
     Approval::HeadByAnother, Expect::Saved},
};

// What the report shows of the booking, as stored: its lines, its tests, its
// patient.
QStringList reportOf(BookingDatabase& db, const QString& labno) {
    QStringList rows;
    for (const char* sql :
         {"select patname, patsex, patage from labm where labno = ?",
          "select tcode from labtest where labno = ? order by tcode",
          "select p.name, p.sex, p.age from patient p inner join labm m on m.pcode = p.code "
          "where m.labno = ?"}) {
        for (db::Recordset rs = db.conn->query(QLatin1String(sql), {labno}); !rs.eof();
             rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << core::ToStr(rs.value(i)).trimmed();
            rows << cells.join('|');
        }
    }
    return rows;
}

// Whether the approval the case gave stands: the complete report's, or the
// blood counts head's.
bool approvalStands(BookingDatabase& db, const QString& labno, Approval a) {
    if (a == Approval::HeadByAnother)
        return db.value(
                   "select status from Lab_Approval_Request where labno = ? and "
                   "testlibcode = 'HH1' and appreqd = 1",
                   {labno}) == "Y";
    return db.value("select status from Lab_Approval_Selection_Details where labno = ?", {labno}) ==
               "Y" &&
           !db.value("select approvedby from labm where labno = ?", {labno}).isEmpty();
}

void approveAtTheOtherDesk(const BookingDatabase& db, const QString& labno, Approval a) {
    const db::ConnectionPtr other = db.openDesk();
    if (a == Approval::HeadByAnother)
        ASSERT_EQ(
            approval::ApproveRequests(labno, "CHIEF", {{"HH1", core::ServerNow()}}, other.get()),
            1);
    else
        approval::ApproveCompleteReport(labno, a == Approval::ByAnother ? "chief" : "FRONTDESK",
                                        other.get());
}

// What this desk is told when it saves.
void expectAtSave(testsupport::ScriptedPrompter& prompts, const QString& labno, const Case& c) {
    const QString question =
        (c.approval == Approval::HeadByAnother ? QStringLiteral("The results of Blood Counts "
                                                                "were approved.")
                                               : QStringLiteral("This report was approved by "
                                                                "FRONTDESK.")) +
        "\nSaving the changed booking withdraws that approval, and the report must be "
        "approved again. Save the changes?";
    switch (c.expect) {
        case Expect::Saved:
            break;
        case Expect::Refused:
            prompts.expectMessage("Lab no " + labno +
                                  " was approved by CHIEF, and this changes what its report "
                                  "shows. User who approved this Report can only modify it. The "
                                  "booking is not saved.");
            break;
        case Expect::Withdrawn:
            prompts.expectMessage(question, ui::Yes);
            break;
        case Expect::KeptAtNo:
            prompts.expectMessage(question, ui::No);
            break;
    }
}

// The case's change made on a screen, by the fixture's own typing.
template <class Screen>
void change(Screen& s, Change what) {
    switch (what) {
        case Change::Nothing:
            break;
        case Change::SexAndAge:
            s.template c<QComboBox>("precombo")->setEditText("MR.");
            s.focusOn("precombo");
            s.tab();
            ASSERT_EQ(s.text("SEXCOMBO"), "MALE");
            s.enter("txtage", "70");
            break;
        case Change::TestAdded:
            s.book("ESR");
            break;
        case Change::TestOfAnotherHead:
            s.book("GLU");
            break;
        case Change::Name:
            s.enter("Text3", "asha devi rao");
            break;
    }
}

template <class Screen>
void checkAfterSave(Screen& s, const QString& labno, const Case& c, const QStringList& before,
                    bool saved) {
    EXPECT_FALSE(s.prompts.pending());
    const bool stored = c.expect == Expect::Saved || c.expect == Expect::Withdrawn;
    EXPECT_EQ(saved, stored);
    if (stored && c.change != Change::Nothing)
        EXPECT_NE(reportOf(s.db, labno), before);
    else
        EXPECT_EQ(reportOf(s.db, labno), before);
    EXPECT_EQ(approvalStands(s.db, labno, c.approval), c.expect != Expect::Withdrawn);
}

void prepare(BookingDatabase& db) {
    db.setting("LBMDTEST", "Y");
    db.setting("reqaproval", "Y");
    db.exec(
        "insert into LabTestLibApprovals (dcode, Testlibhead, username, isalltl) values "
        "('HAEM', 'HH1', 'CHIEF', 0)");
}

class ApprovedBookingScreen : public ScreenTest, public testing::WithParamInterface<Backend> {
public:
    Backend backend() const override { return GetParam(); }
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        prepare(db);
    }
    // Mrs. Asha Rao, female, 34, booked for a blood count; its lab number.
    QString storeBooking(int n) {
        const QString patient = QStringLiteral("AP%1").arg(n);
        startBooking(patient);
        c<QComboBox>("precombo")->setEditText("MRS.");
        focusOn("precombo");
        tab();
        enter("Text3", "asha rao");
        enter("txtage", "34");
        book("CBC");
        click("cmdsave");
        return db.value("select labno from labm where pcode = ?", {patient});
    }
};

TEST_P(ApprovedBookingScreen, AnEditChangesAnApprovedReportOnlyAsItsApprovalAllows) {
    open();
    int n = 0;
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.what);
        const QString labno = storeBooking(++n);
        ASSERT_FALSE(labno.isEmpty()) << prompts.messages().join('\n').toStdString();
        screen->FILLDETAILS(labno);
        click("cmdedit");
        change(*this, k.change);
        approveAtTheOtherDesk(db, labno, k.approval);
        const QStringList before = reportOf(db, labno);
        expectAtSave(prompts, labno, k);
        click("cmdsave");
        // A stored edit leaves the screen out of its entry; a refused one keeps it.
        checkAfterSave(*this, labno, k, before, !c("cmdsave")->isEnabled());
        if (c("cmdsave")->isEnabled()) click("cmdcancel");
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ApprovedBookingScreen,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);

class ApprovedAlternateScreen : public AlternateScreen,
                                public testing::WithParamInterface<Backend> {
public:
    Backend backend() const override { return GetParam(); }
    void SetUp() override {
        AlternateScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        prepare(db);
    }
    QString storeBooking() {
        click("ADD");
        c<QComboBox>("precombo")->setCurrentText("MRS.");
        focusOn("precombo");
        tab();
        enter("Text3", "asha rao");
        enter("txtage", "34");
        book("CBC");
        press(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(screen && screen->saved()) << prompts.messages().join('\n').toStdString();
        return screen && screen->saved() ? screen->labNo() : QString();
    }
};

TEST_P(ApprovedAlternateScreen, AnEditChangesAnApprovedReportOnlyAsItsApprovalAllows) {
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.what);
        open();
        const QString labno = storeBooking();
        ASSERT_FALSE(labno.isEmpty()) << prompts.messages().join('\n').toStdString();
        // This screen writes no approval requests: the booking screen's, as a booking
        // made there and changed here has them.
        booking::WriteApprovalRequests(labno, {"CBC"}, false, db.conn.get());
        // The save shows the booking again: its change starts from there.
        ASSERT_EQ(screen->labNo(), labno);
        click("EDIT");
        change(*this, k.change);
        approveAtTheOtherDesk(db, labno, k.approval);
        const QStringList before = reportOf(db, labno);
        expectAtSave(prompts, labno, k);
        press(Qt::Key_S, Qt::AltModifier);
        checkAfterSave(*this, labno, k, before, screen->saved());
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ApprovedAlternateScreen,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);

}  // namespace
}  // namespace bookingtest
