#pragma once
#include <QString>
#include <optional>

#include "app/core/ApprovalWithdrawal.h"
#include "app/core/BookingDoor.h"
#include "platform/db/Connection.h"

namespace booking {

// An edit of a stored booking at either booking screen writes lines of its report
// (the patient, sex and age, referrer, investigation) and its test rows, which are
// parts of the result page (core::ResultPageParts). On an approved booking, what
// the edit changes of the page is decided against the page as the door read it,
// by the one rule of result entry (core::WhatTheChangeWithdraws): a report another
// user approved is not changed; the approver's own (and a head's approval) is
// withdrawn in the edit's transaction once the user agreed to it. An edit that
// leaves the page as it was (a payment, a rate, the panel) leaves the approval.
//
// One object per save, kept over its tries: before() under the door, after() once
// the edit wrote the booking's rows, both in the try's transaction.
class ApprovedBookingEdit {
public:
    enum class Outcome {
        Allowed,     // nothing approved changes, or what changes is withdrawn now
        Refused,     // another user approved the report: refusal() says so
        ToBeAgreed,  // the user is to be asked first (question()); nothing withdrawn
    };

    // The booking as the door read it: an approved one's page is read (in the
    // transaction, under the locks the door took).
    void before(const core::BookingState& booking, db::Connection& conn);
    // What the edit's writes changed of the page, read again in the transaction.
    Outcome after(const QString& user, db::Connection& conn);

    // What the user is told of a refusal (the approver named).
    QString refusal() const;
    // The question of a try that found approvals to withdraw.
    QString question() const;
    // The user agreed to what the question named: the next try withdraws it, and
    // only it (an approval given since is asked about again).
    void agree() { agreed_ = found_; }

private:
    QString labno_;
    QString approver_;
    QSet<QString> approvedHeads_;
    std::optional<core::ResultPage> page_;  // as the door read it, when approved
    core::ApprovalAtStake found_;
    std::optional<core::ApprovalAtStake> agreed_;
};

}  // namespace booking
