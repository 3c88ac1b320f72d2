#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "LabNumberLoad.h"
#include "TESTCAPS.h"

// The save of result entry: what one page holds, written as one whole.
namespace results {

enum class SaveOutcome {
    Saved,
    // Another user approved the lab number's complete report; nothing was written.
    ApprovedByAnother,
    // The booking is cancelled (by another desk since the page opened); nothing was
    // written.
    Cancelled,
};

// What result entry says of a cancelled lab number, at its opening and its save.
QString CancelledLabText(const QString& labno);

// The message shown when another user's approval refuses the save.
inline constexpr const char* kApprovedByAnother =
    "User who approved this Report can only modify it.";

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
// is read again inside the transaction, its row locked: a cancelled booking, or a
// report another user approved, gets nothing written. The word
// documents' temporary files are deleted only after the commit. A field is saved
// as performed only when it holds a result (a sub heading as the user marked it).
SaveOutcome SaveLabResults(const QString& labno, const FieldCollection& fields,
                           const std::vector<int>& fieldNumbers, const AdditionalInformation& info,
                           db::Connection* conn = nullptr);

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

}  // namespace results
