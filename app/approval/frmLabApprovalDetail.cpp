/*
 * Shows a lab number's complete-report approval in a modal window and lets an approval user give
 * it or withdraw his own. Opening the window loads the approval users, the present approver and
 * the version of the results, and these decide which buttons work and which warning shows. Each
 * button then reads the approval state again before it writes, because another desk may have
 * changed it while the window stood open. The dialog is accepted only after a stored change;
 * refusals either keep it open or reject it.
 */
#include "frmLabApprovalDetail.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "ApprovalControls.h"
#include "ApprovalRecords.h"
#include "app/booking/BookingRegister.h"
#include "app/core/AppState.h"
#include "app/core/LostCommit.h"
#include "app/core/Statements.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace approval {

namespace {
QString loginUser() {
    return core::app().currentUserName;
}
}  // namespace

// Builds the controls at fixed positions given in twips. The warning starts hidden with the
// not-authorised text, which Form_Load replaces only when the report is approved already.
frmLabApprovalDetail::frmLabApprovalDetail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLabApprovalDetail"));
    setWindowTitle(QStringLiteral("Lab Approval Details"));
    setFixedSize(ui::twipsToPixels(6600), ui::twipsToPixels(3900));
    Picture1 = panel(this, "Picture1", 120, 120, 6360, 3660);
    Label3 = titleCaption(Picture1, "Label3", QStringLiteral("Lab Approval Details"), 240, 120);
    Label4 = caption(Picture1, "Label4", QStringLiteral("Lab Number"), 240, 720, 1700);
    lbLabNumber = caption(Picture1, "lbLabNumber", QString(), 2040, 720, 4000);
    Label1 = caption(Picture1, "Label1", QStringLiteral("User Name"), 240, 1140, 1700);
    zvapprovaluser = caption(Picture1, "zvapprovaluser", QString(), 2040, 1140, 4000);
    Label2 = caption(Picture1, "Label2", QStringLiteral("Approval Date"), 240, 1560, 1700);
    zvapprovaldate = caption(Picture1, "zvapprovaldate", QString(), 2040, 1560, 4000);
    lbwarn = caption(Picture1, "lbwarn", QString::fromLatin1(kNotAuthorised), 240, 2040, 5900, 500);
    lbwarn->setWordWrap(true);
    lbwarn->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    lbwarn->hide();
    cmdapprove = button(Picture1, "cmdapprove", QStringLiteral("Approve"), 2520, 2880, 1700, 480);
    cmdunapprove =
        button(Picture1, "cmdunapprove", QStringLiteral("UnApprove"), 4440, 2880, 1700, 480);

    closeOnEscape(this);
    ui::connectGuarded(cmdapprove, &QPushButton::clicked, this,
                       &frmLabApprovalDetail::cmdapprove_Click);
    ui::connectGuarded(cmdunapprove, &QPushButton::clicked, this,
                       &frmLabApprovalDetail::cmdunapprove_Click);
}

// Loads before showing, so a failed load returns Rejected and the window never appears half
// filled.
int frmLabApprovalDetail::exec() {
    if (!ui::guarded(this, [this] { Form_Load(); })) return QDialog::Rejected;
    return QDialog::exec();
}

void frmLabApprovalDetail::Form_Load() {
    // A version set before the window opens is kept, so approval is checked against the results
    // seen then; otherwise the version current at loading counts.
    if (resultsSeen.isEmpty())
        resultsSeen = core::ReadResultsVersion(labno, core::SharedConnection());
    approvers_ = ApprovalUsers();
    approver_ = IsListed(approvers_, loginUser());
    approvedBy_ = CompleteReportApprover(labno, approvers_);
    cmdapprove->setEnabled(approver_ && approvedBy_.isEmpty());
    // Enabled for every approval user, even when nobody or somebody else approved;
    // cmdunapprove_Click sorts those cases out with a message.
    cmdunapprove->setEnabled(approver_);
    if (!approvedBy_.isEmpty()) lbwarn->setText(QString::fromLatin1(kAlreadyApproved));
    // An approved report shows the already-approved text even to a user who is not an approver, as
    // that text was set last.
    lbwarn->setVisible(!approvedBy_.isEmpty() || !approver_);
    // For other users these captions stay empty. Both click handlers pass the user caption on as
    // the name to store or withdraw, so it must hold the login name.
    if (approver_) {
        zvapprovaluser->setText(loginUser());
        zvapprovaldate->setText(core::ServerNow().toText());
        lbLabNumber->setText(labno);
    }
}

void frmLabApprovalDetail::cmdapprove_Click() {
    // The list may have changed since the window opened.
    if (!IsListed(ApprovalUsers(), loginUser())) {
        ui::msgBox(QStringLiteral(
            "You are not in the list of Approval Users. You cannot Approve this Report."));
        return;
    }
    // Tests still without a result are put to the booking module first; a false answer ends the
    // approval with nothing written and the window open.
    if (!booking::ApproveWithoutResults(booking::BookedTestsWithoutResult(labno))) return;
    // What the window showed is read again under the door: another approver's
    // approval (his to withdraw), results changed since they were shown, a booking
    // deleted or cancelled meanwhile refuse it.
    try {
        ApproveCompleteReport(labno, zvapprovaluser->text(), nullptr, &resultsSeen);
    } catch (const core::BookingRefused& refused) {
        ui::msgBox(refused.description(), ui::OkOnly + ui::Exclamation);
        // Only this refusal keeps the window open: the approver is read afresh and UnApprove stays
        // usable, so a user whose own approval turns out to stand can still withdraw it.
        if (refused.why() == core::BookingRefusal::ApprovedAlready) {
            approvedBy_ = CompleteReportApprover(labno, ApprovalUsers());
            lbwarn->setText(QString::fromLatin1(kAlreadyApproved));
            lbwarn->show();
            cmdapprove->setEnabled(false);
            return;
        }
        // After the other refusals the window closes, since what it showed no longer holds.
        reject();
        return;
    } catch (const base::Error& e) {
        // False means the error was not a lost commit already reported to the user, so it is
        // rethrown to the guard around the click.
        if (!core::ShownAsLostCommitOutcome(e, QStringLiteral("frmLabApprovalDetail.cmdapprove")))
            throw;
        return;
    }
    ui::msgBox(QStringLiteral("Approval Saved"));
    accept();
}

void frmLabApprovalDetail::cmdunapprove_Click() {
    approvedBy_ = CompleteReportApprover(labno, ApprovalUsers());
    if (approvedBy_.isEmpty()) {
        ui::msgBox(QStringLiteral("This Report is Already in UnApproved State."));
        return;
    }
    // Approvals are stored upper-cased, so both names are trimmed and upper-cased first: a login
    // "Ravi " matches a stored "RAVI".
    if (approvedBy_.trimmed().toUpper() != loginUser().trimmed().toUpper()) {
        ui::msgBox(QStringLiteral("This Report was approved by %1. Only %1 can withdraw the "
                                  "approval.")
                       .arg(approvedBy_.trimmed()));
        return;
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to Unapprove?"), ui::YesNo + ui::Question,
                   QStringLiteral("UnApprove Report")) != ui::Yes)
        return;
    // Stays false when the approval vanished between the check above and the write, for instance
    // while the question was waiting for an answer.
    bool withdrawn = false;
    try {
        withdrawn = WithdrawCompleteApproval(labno, zvapprovaluser->text());
    } catch (const core::BookingRefused& refused) {
        // Deleted or cancelled at another desk since the window opened.
        ui::msgBox(refused.description(), ui::OkOnly + ui::Exclamation);
        reject();
        return;
    } catch (const base::Error& e) {
        if (!core::ShownAsLostCommitOutcome(e, QStringLiteral("frmLabApprovalDetail.cmdunapprove")))
            throw;
        return;
    }
    // Withdrawn at another desk meanwhile: nothing of his was there to withdraw.
    if (!withdrawn) {
        ui::msgBox(QStringLiteral("This Report is Already in UnApproved State."));
        reject();
        return;
    }
    ui::msgBox(QStringLiteral("UnApproval Saved"));
    accept();
}

}  // namespace approval
