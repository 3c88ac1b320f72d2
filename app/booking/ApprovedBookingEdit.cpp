/*
 * Compares an approved booking's result page before and after an edit, and allows the edit,
 * refuses it or asks the user first. The page kept by before() is the baseline for after(), and
 * what after() finds feeds both messages and agree().
 */
#include "ApprovedBookingEdit.h"

namespace booking {

void ApprovedBookingEdit::before(const core::BookingState& booking, db::Connection& conn) {
    labno_ = booking.labno;
    approver_ = booking.approver();
    approvedHeads_ = booking.approvedHeads;
    found_ = {};
    // Each try starts with no page or findings of the last one; agreed_ is left alone, so a
    // consent outlives the retry.
    page_.reset();
    // Most bookings are approved by nobody: their edit reads nothing more.
    if (approver_.isEmpty() && approvedHeads_.isEmpty()) return;
    page_ = core::ReadResultPage(labno_, conn);
}

ApprovedBookingEdit::Outcome ApprovedBookingEdit::after(const QString& user, db::Connection& conn) {
    // No page means before() found no approval to protect.
    if (!page_) return Outcome::Allowed;
    const core::ResultPage now = core::ReadResultPage(labno_, conn);
    found_ = core::WhatTheChangeWithdraws(core::ChangeBetween(*page_, now), approver_,
                                          approvedHeads_, conn);
    if (found_.empty()) return Outcome::Allowed;
    // Names compared as the door compares them: trimmed, in any letter case.
    if (!found_.approver.isEmpty() &&
        found_.approver.compare(user.trimmed(), Qt::CaseInsensitive) != 0)
        return Outcome::Refused;
    // Checked after the refusal, so agreeing never overrides another user's approval.
    if (!agreed_ || !core::AgreedTo(*agreed_, found_)) return Outcome::ToBeAgreed;
    core::WithdrawApproval(labno_, found_, conn);
    return Outcome::Allowed;
}

QString ApprovedBookingEdit::refusal() const {
    return QStringLiteral("Lab no %1 was approved by %2, and this changes what its report shows. ")
               .arg(labno_.trimmed(), found_.approver) +
           QString::fromLatin1(core::kApprovedByAnotherText) +
           QStringLiteral(" The booking is not saved.");
}

QString ApprovedBookingEdit::question() const {
    return core::WithdrawalQuestion(found_, QStringLiteral("the changed booking"));
}

}  // namespace booking
