#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "LabNumberLoad.h"
#include "TESTCAPS.h"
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
};

// How a save of results is named when the answer to its commit was lost: by the
// lab numbers it wrote.
core::SavedBy ResultsSavedBy(const QString& what, const QStringList& labnos);

// What result entry says of a cancelled lab number, at its opening and its save.
QString CancelledLabText(const QString& labno);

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

// Writes the given fields (numbers 1 .. n of the collection) of the lab number,
// its culture rows and documents, the one remarks text on every row of the lab
// number and the additional information on its LABM row, in one transaction:
// an error at any statement undoes all of it and reaches the caller. The booking
// is read again through core::BookingDoor: a deleted or cancelled booking, or a
// report another user approved, gets nothing written. Results that change on an
// approved lab number withdraw its approval in the same transaction. The word
// documents' temporary files are deleted only after the commit. A field is saved
// as performed only when it holds a result (a sub heading as the user marked it).
// With `agreed`, what the user agreed the save may withdraw (asked before it):
// a save that would withdraw more writes nothing (ApprovalNotAgreed).
struct ApprovalAtStake;
SaveOutcome SaveLabResults(const QString& labno, const FieldCollection& fields,
                           const std::vector<int>& fieldNumbers, const AdditionalInformation& info,
                           db::Connection* conn = nullptr, const ApprovalAtStake* agreed = nullptr);

// Whether another user approved the lab number's complete report, which keeps
// everyone else from changing its results.
bool ApprovedByAnotherUser(const QString& labno, db::Connection& conn);

// The statements of WriteResultField, prepared at their first use, for a caller
// that writes many fields in one go.
struct ResultFieldStatements {
    std::optional<db::Statement> result;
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

// The performed flag a field is saved with.
QString PerformedFlagOf(const TESTCAPS& field);

// A report stays approved only with the values its approver saw: a save that
// changes a result of an approved lab number withdraws what approved it, the
// complete report's approval and the approved requests of the changed tests'
// heads, in the save's own transaction.
// Whether writing the field would change what is stored of its result: its
// value, comments, image or culture rows, or a document edited anew.
bool ResultDiffersFromStored(const TESTCAPS& field, db::Connection& conn);

// The approvals a save of changed results withdraws.
struct ApprovalAtStake {
    QString approver;       // of the complete report; empty when not approved
    QStringList heads;      // codes of heads whose approved requests go back to pending
    QStringList headNames;  // their names, for the question
    bool empty() const { return approver.isEmpty() && heads.isEmpty(); }
};

// What saving the fields (of one lab number) would withdraw. Fields whose result
// is as stored withdraw nothing.
ApprovalAtStake ApprovalChangedResultsWithdraw(const QString& labno,
                                               const std::vector<const TESTCAPS*>& fields,
                                               db::Connection& conn);
// The same with the lab number's approvals as the caller read them (in its
// transaction): the complete report's approver ("" for none) and the codes of its
// approved heads, trimmed and upper-cased.
ApprovalAtStake ApprovalChangedResultsWithdraw(const QString& labno,
                                               const std::vector<const TESTCAPS*>& fields,
                                               const QString& approver,
                                               const QSet<QString>& approvedHeads,
                                               db::Connection& conn);
// Withdraws them; the caller holds the transaction.
void WithdrawApproval(const QString& labno, const ApprovalAtStake& stake, db::Connection& conn);

// Withdraws the complete report's approval of the lab number, whoever gave it:
// its rows "N" without a date (the zero date), the stamps of the booking and its
// test rows emptied and the booking marked for the upload.
void WithdrawCompleteReportApproval(const QString& labno, db::Connection& conn);

// The question put to a user whose save withdraws the approvals.
QString WithdrawalQuestion(const ApprovalAtStake& stake);

}  // namespace results
