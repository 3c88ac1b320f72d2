#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "ResultPage.h"
#include "platform/db/Connection.h"

// A report stays approved only with what its approver saw: whatever writes a part
// of an approved lab number's page (core::ResultPageParts) -- result entry, the
// worksheet, an edit at the booking screens, a test taken out of the bookings --
// withdraws what approved it, by the one rule below, in the writer's own
// transaction. It lives here, below every such writer.
namespace core {

// What a change of a page changed, as the withdrawal decides on it.
struct PageChange {
    // A part of the booking or its patient: the lines every page of the report
    // prints, read with every result (its ranges follow the sex and age).
    bool bookingLines = false;
    // The tests whose parts changed (added and taken out too), trimmed and
    // upper-cased, each with its head where the writer knows it ("" to read it
    // from the library).
    QHash<QString, QString> tests;
    bool empty() const { return !bookingLines && tests.isEmpty(); }
};

// What differs between two pages of one lab number, part by part.
PageChange ChangeBetween(const ResultPage& before, const ResultPage& after);
// What writing the texts (named as the page names them) would change of the page
// stored; a name it lacks counts as changed. Added to `change`.
void AddWrittenChange(const RecordTexts& written, const ResultPage& stored, PageChange& change);

// The approvals a change withdraws.
struct ApprovalAtStake {
    QString approver;       // of the complete report; empty when not approved
    QStringList heads;      // codes of heads whose approved requests go back to pending
    QStringList headNames;  // their names, for the question
    bool empty() const { return approver.isEmpty() && heads.isEmpty(); }
};

// What the change withdraws of a lab number whose approvals are as the caller read
// them (in its transaction, the door's): the complete report's approver ("" for
// none) and the codes of its approved heads, trimmed and upper-cased. Any change
// withdraws the complete report's approval; a test's change its head's approved
// requests, and a change of the booking's lines those of every head.
ApprovalAtStake WhatTheChangeWithdraws(const PageChange& change, const QString& approver,
                                       const QSet<QString>& approvedHeads, db::Connection& conn);

// Whether what the user agreed to withdraw holds all the stake does.
bool AgreedTo(const ApprovalAtStake& agreed, const ApprovalAtStake& stake);

// Withdraws them; the caller holds the transaction.
void WithdrawApproval(const QString& labno, const ApprovalAtStake& stake, db::Connection& conn);

// Withdraws the complete report's approval of the lab number, whoever gave it:
// its rows "N" without a date (the zero date), the stamps of the booking and its
// test rows emptied and the booking marked for the upload.
void WithdrawCompleteReportApproval(const QString& labno, db::Connection& conn);

// The question put to a user whose save withdraws the approvals; `saving` says what
// is saved ("the changed results").
QString WithdrawalQuestion(const ApprovalAtStake& stake,
                           const QString& saving = QStringLiteral("the changed results"));

}  // namespace core
