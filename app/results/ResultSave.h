#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "LabNumberLoad.h"
#include "TESTCAPS.h"
#include "app/core/ApprovalWithdrawal.h"
#include "app/core/BookingDoor.h"
#include "app/core/LostCommit.h"

// The save of result entry: what one page holds, written as one whole.
namespace results {

enum class SaveOutcome {
    Saved,
    // Saved; the results changed withdrew the approval the lab number had.
    SavedApprovalWithdrawn,
    // Another user approved the lab number's complete report; nothing was written.
    ApprovedByAnother,
    // The booking is cancelled (by another desk since the page opened); nothing was
    // written.
    Cancelled,
    // No booking has the lab number (another desk deleted it since the page
    // opened); nothing was written.
    Deleted,
    // The results would withdraw an approval given since the user agreed to what
    // they withdraw (`agreed`); nothing was written, and the user is asked again.
    ApprovalNotAgreed,
    // The results would change a printed report the user did not agree to change
    // (`printedChangeAgreed`); nothing was written, and the user is asked.
    PrintedNotAgreed,
    // ... a printed report the user may not change (printed at another desk since
    // the page was read); nothing was written.
    PrintedNotAllowed,
};

// How a save of results is named when the answer to its commit was lost: by the
// lab numbers it wrote.
core::SavedBy ResultsSavedBy(const QString& what, const QStringList& labnos);

// What result entry says of a cancelled lab number, at its opening and its save.
QString CancelledLabText(const QString& labno);

// What a desk is told of the parts (their captions) its save left because another
// desk had changed them since its page read them.
QString LeftAtAnotherDeskText(const QString& labno, const QStringList& captions);

// The message shown when another user's approval refuses the save.
inline constexpr const char* kApprovedByAnother = core::kApprovedByAnotherText;

// Whether a culture result holds anything the user entered (the two dates are
// filled for every culture and do not count).
bool CultureHasResult(const CultClass& culture, const MedCollection& antibiotics);

// The LabTestCult rows of a culture result, in the order they are written:
// SPEC 0, RD 2, SD 1, ORG 3, CC 4, ST 5, AD 1000, GS 2000, CR 3000, then one MED 7
// row per antibiotic. Dates are written "dd/MMM/yyyy" (with the time of day when
// they carry one); a date that does not read as one is written empty.
struct CultureRow {
    QString cultfld;
    int cultsno = 0;
    QString cultval;
    QString medcode;
};
std::vector<CultureRow> CultureRows(const CultClass& culture, const MedCollection& antibiotics);

// Writes what the user changed of the given fields (numbers 1 .. n of the
// collection) of the lab number, its culture rows and documents, of the one remarks
// text on every row of the lab number and of the additional information on its
// LABM row, in one transaction: an error at any statement undoes all of it and
// reaches the caller. What the user changed is what moved from what the page
// showed (`shown`, as the load made it); a part that another desk changed since
// the page read it is left as that desk stored it, named in shown.leftFields and
// shown.leftParts, and the rest is written. The booking is read again through
// core::BookingDoor: a deleted or cancelled booking, or a report another user
// approved, gets nothing written. Results that change on an approved lab number
// withdraw its approval in the same transaction. The word documents' temporary
// files are deleted only after the commit. A field is saved as performed only when
// it holds a result (a sub heading as the user marked it). With `agreed`, what the
// user agreed the save may withdraw (asked before it): a save that would withdraw
// more writes nothing (ApprovalNotAgreed). A result of a printed report changes
// only for a user with the right to edit after print (else PrintedNotAllowed) who
// agreed to it (else PrintedNotAgreed). `shown` then holds what is stored of what
// the save wrote.
using core::ApprovalAtStake;
SaveOutcome SaveLabResults(const QString& labno, const FieldCollection& fields,
                           const std::vector<int>& fieldNumbers, const AdditionalInformation& info,
                           ShownLabNumber& shown, db::Connection* conn = nullptr,
                           const ApprovalAtStake* agreed = nullptr,
                           bool printedChangeAgreed = true);
// What saving them now would withdraw, as the save would decide it (for the
// question put before the save).
ApprovalAtStake WhatTheSaveWithdraws(const QString& labno, const FieldCollection& fields,
                                     const std::vector<int>& fieldNumbers,
                                     const AdditionalInformation& info, const ShownLabNumber& shown,
                                     db::Connection& conn);

// Whether another user approved the lab number's complete report, which keeps
// everyone else from changing its results.
bool ApprovedByAnotherUser(const QString& labno, db::Connection& conn);

// The statements of WriteResultField, prepared at their first use, for a caller
// that writes many fields in one go.
struct ResultFieldStatements {
    std::optional<db::Statement> result;
    std::optional<db::Statement> resultWithRange;
    std::optional<db::Statement> performed;
    std::optional<db::Statement> cultureDelete;
    std::optional<db::Statement> cultureInsert;
};

// Writes one field as the save of result entry writes it: its result, comments
// and performed flag, a culture's rows, a document's file; the temporary files to
// delete once the caller has committed are appended to filesToDelete. The caller
// holds the transaction.
void WriteResultField(const TESTCAPS& field, QStringList& filesToDelete, db::Connection& conn,
                      ResultFieldStatements* prepared = nullptr);

// Whether a field's result is stored with the range and units it was read
// against (StoredRangeColumns): a value, a choice, a date or a time; the editor
// kinds print no range.
bool ResultKeepsItsRange(const TESTCAPS& field);

// The performed flag a field is saved with.
QString PerformedFlagOf(const TESTCAPS& field);

// A report stays approved only with the values its approver saw: a save that
// changes a part of the page (core::ResultPageParts) of an approved lab number
// withdraws what approved it, by the one rule of core::WhatTheChangeWithdraws, in
// the save's own transaction.

// What writing the fields (of one lab number) and the booking's parts
// (`booking`, named as the page names them) would withdraw from the lab number
// whose page is stored as `stored`, with its approvals as the caller read them (in
// its transaction): the complete report's approver ("" for none) and the codes of
// its approved heads, trimmed and upper-cased. What is written as stored withdraws
// nothing.
ApprovalAtStake ApprovalChangedResultsWithdraw(const core::ResultPage& stored,
                                               const std::vector<const TESTCAPS*>& fields,
                                               const core::RecordTexts& booking,
                                               const QString& approver,
                                               const QSet<QString>& approvedHeads,
                                               db::Connection& conn);
using core::WithdrawalQuestion;
using core::WithdrawApproval;
using core::WithdrawCompleteReportApproval;

}  // namespace results
