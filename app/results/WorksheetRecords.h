#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "PrintedResults.h"
#include "TESTCAPS.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

// What the worksheet reads and writes: the booked tests of many lab numbers as
// result fields, and the save of the fields the user changed.
namespace results {

// The bookings a worksheet shows.
struct WorksheetSelection {
    base::DateTime from;  // days; the whole of both days
    base::DateTime to;
    bool selectedOnly = false;
    QStringList labs;       // with selectedOnly
    QString head;           // test head code, blank for every head
    QStringList mainTests;  // chosen tests of the head, standing for their members
    bool patientWise = false;
};

// One shown field with what its cell needs beside the record.
struct WorksheetEntry {
    TestcapsPtr field;
    QString headName;
    QString displayName;  // the test name; a composite's member "member(composite)"
    QString cellText;     // what the cell shows
    bool cancelled = false;
};

// The statement and its values for a selection, in the layout's order. False
// when the chosen tests expand to no test code: then nothing is shown.
bool WorksheetQuery(const WorksheetSelection& selection, QString& sql, db::Params& params,
                    db::Connection& conn);

// The stored results that shown formulas read of tests the sheet does not show:
// lab number -> test code -> result (both keys trimmed and upper-cased).
using StoredOperands = QHash<QString, QHash<QString, QString>>;

// The fields of the selection in the layout's order, numbered from 1. Only the
// rows of tests proper (ispf "N") are fields; a formula's stored result that its
// formula does not give over the stored values was typed over it. Errors reach
// the caller.
std::vector<WorksheetEntry> LoadWorksheet(const WorksheetSelection& selection,
                                          db::Connection* conn = nullptr,
                                          StoredOperands* operands = nullptr);

// A lab number whose changes the save left, and why.
struct WorksheetSkip {
    QString labno;
    QString reason;
};

// The message for a cancelled lab number, at the cell and at the save.
inline constexpr const char* kWorksheetCancelledLab =
    "This Lab no has been canceled, so it can't be edit";

// The message for a lab number deleted (at another desk) since it was shown.
inline constexpr const char* kWorksheetDeletedLab =
    "This Lab no no longer exists: it was deleted at another desk, so nothing of it was "
    "stored.";

// The message for a lab number the user may not modify.
inline constexpr const char* kWorksheetNoModifyRight = kNoModifyRightText;

// The message for a lab number printed at another desk since it was shown.
inline constexpr const char* kWorksheetPrintedSinceShown =
    "This report was printed at another desk since it was shown here; nothing of it was "
    "stored.";

// Says which tests of a lab number the worksheet's save left because another desk
// had changed them since the worksheet was shown.
QString LeftCellsText(const QStringList& tests);

// Writes the changed fields as result entry writes a field, in one transaction,
// and marks each written booking for the upload (isuploaded 0). Every field's
// tval takes its CURRVAL first. A field is written only where the user changed
// it (against what the worksheet showed, TESTCAPS::shownTexts); one whose stored
// test another desk changed since it was shown (TESTCAPS::shownStored) is left,
// named with its lab number, and given in `left`. Lab numbers that are deleted or cancelled, whose
// complete report another user approved, or that the user may not modify are not
// written and come back with the reason; they are read through core::BookingDoor,
// so one another desk deleted, cancelled or approved meanwhile is left too.
// The temporary files of written documents are
// deleted after the commit; an error at any statement writes nothing and reaches
// the caller. Results that change on an approved lab number withdraw its
// approval in the same transaction; such lab numbers are listed in `withdrawn`.
// Results of a printed report change only for a user with the right to edit
// after print, and, with `printedAgreed`, only for the lab numbers (trimmed,
// upper-cased) the user agreed to change; others are left with the reason.
std::vector<WorksheetSkip> SaveWorksheetFields(const FieldCollection& fields,
                                               db::Connection* conn = nullptr,
                                               QStringList* withdrawn = nullptr,
                                               std::vector<TestcapsPtr>* left = nullptr,
                                               const QSet<QString>* printedAgreed = nullptr);

}  // namespace results
