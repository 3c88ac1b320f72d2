#pragma once
#include <QString>
#include <QStringList>

#include "app/core/MasterSave.h"
#include "app/core/RowSave.h"
#include "platform/db/Connection.h"

// The routines that keep the three tables of the test catalogue together:
// testlibhead (heads), testlib (tests and composites) and testlibtr
// (membership). Every routine takes an optional connection (the shared one when
// none is given) and runs its statements in one transaction, nested under a
// transaction of the caller's; a database error reaches the caller with nothing
// of the change left behind.
namespace testlib {

// True when the test's row is a profile, a group or a health package (any of
// ISPF, ISPKG, ISGRP reads "Y" once trimmed and upper-cased); a code with no row
// is no composite.
bool IsCompositeTest(const QString& code, db::Connection* conn = nullptr);

// Makes room for a new test at a position of a head: every test of the head
// numbered at or above the position moves one place down (isUploaded 0,
// isModified 1). Tests of other heads keep their numbers.
void ShiftTestSno(int position, const QString& headCode, db::Connection* conn = nullptr);

// Deletes the head, every test under it and the tests' own definition rows
// (memberships, options, consumables, antibiotics, panel rates, cuts, label
// groups) and the head's approvers. Booked rows are never touched: the library
// offers the delete only for a head none of whose tests is booked.
void DeleteTestHead(const QString& headCode, db::Connection* conn = nullptr);

// Deletes one test or composite with its definition rows and memberships.
void DeleteTest(const QString& code, db::Connection* conn = nullptr);

// The sub tests of a main test (ISMAIN "N", GRP the main test), by code.
QStringList SubTestCodes(const QString& mainCode, db::Connection* conn = nullptr);

// The trimmed, upper-cased text of a Y/N flag is "Y".
bool FlagSet(const QString& flagText);

// The columns of a test head that its editor keeps, as stored (none when the head
// is not stored).
core::RecordTexts StoredTestHead(const QString& code, db::Connection* conn = nullptr);

// What the head and composite editors hand their saves: the row as the editor
// showed it (`edit.shown`, as stored; nothing when adding), its boxes as they showed
// it and as they stand (`edit.before`, `edit.after`, by column), and each column's
// value to store (`values`). A new row is written whole; an edited one only in the
// columns its user changed, refused (core::kChangedSinceShown) where another desk
// changed one of them since, and where another desk deleted it (core::kRecordGone).
struct LibraryRowEdit {
    bool adding = false;
    QString code;
    core::RecordEdit edit;
    core::RowValues values;
};
// A test head (its shown fields as StoredTestHead reads them); one that was uploaded
// is marked as changed for the portal.
void SaveTestHead(const LibraryRowEdit& head, db::Connection* conn = nullptr);

// The serial numbers of a head's tests as its screen shows them: per test code the
// number's text as stored when shown and as it stands. Only the numbers typed anew
// are written, refused where another desk renumbered one of those tests since.
struct TestSerial {
    QString code;
    QString shown;
    QString typed;
};
void SaveTestSerials(const QString& head, const std::vector<TestSerial>& tests,
                     db::Connection* conn = nullptr);

// A composite (profile, group or health package): its testlib row.
void SaveComposite(const LibraryRowEdit& composite, db::Connection* conn = nullptr);
// The columns of a composite that its editor keeps, as stored.
core::RecordTexts StoredComposite(const QString& code, const QStringList& columns,
                                  db::Connection* conn = nullptr);

}  // namespace testlib
