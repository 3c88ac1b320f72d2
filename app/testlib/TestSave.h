#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "TestDefinition.h"
#include "app/core/ColumnValues.h"
#include "app/core/ShownRecord.h"
#include "platform/db/Connection.h"

namespace testlib {

// The writes the three test editors share. Each runs inside the editor's one
// transaction; a failure raises and the editor rolls the whole save back.

// True when testlib holds a row of that code (the code bound as it is typed, so a
// quote in it is no different from any other character).
bool TestCodeExists(const QString& code, db::Connection* conn = nullptr);

// The position after the last test of the head (1 for a head without tests).
std::int16_t NextTestPosition(const QString& head, db::Connection* conn = nullptr);

// The group-under a save stores: the code itself when the box is blank, or when it
// names the code in another letter case or between blanks (which would otherwise
// store a main test as a sub test of itself, never bookable); else the box's text.
QString GroupUnderToStore(const QString& groupUnder, const QString& code);

// The testlib row of the code from the columns collected (isUploaded 0 among them):
// inserted with code, SNO and isModified 0 when no row has the code; otherwise
// updated by code, with isModified 1 added when the stored row was uploaded (or
// cannot be read back), so that a row never uploaded keeps its isModified.
void SaveTestRow(core::ColumnValues& cols, const QString& code, std::int16_t sno,
                 db::Connection* conn = nullptr);

// Makes room among the members of a main test for a new sub test: every
// testlibtr row of that main test at or after the position moves one down.
void ShiftMemberSno(const QString& mainTest, double position, db::Connection* conn = nullptr);

// The test's one membership outside the composites: every testlibtr row of the
// code under a test that is not a profile, group or package is deleted, then the
// row (group-under, code) gets the serial number (inserted with ismodified 0, or,
// when the group-under is a composite that already lists it, updated with the
// upload-flag rule of SaveTestRow). Memberships in composites stay.
void WriteOwnMembership(const QString& code, const QString& groupUnder, double sno,
                        db::Connection* conn = nullptr);

// The text-report editor's form: the code's rows outside the composites are
// pointed at the group-under, or one row (group-under, code) without a serial
// number is inserted when there is none.
void PointOwnMemberships(const QString& code, const QString& groupUnder,
                         db::Connection* conn = nullptr);

// Every TESTLINT row of the code replaced by the options, in their order; an
// option whose text is blank is dropped, the others are stored as typed.
void RewriteOptions(const QString& code, const std::vector<TestOption>& options,
                    db::Connection* conn = nullptr);

// Every labitemtest row of the code replaced by the list, in its order; an entry
// without an item code is dropped.
void RewriteConsumables(const QString& code, const std::vector<Consumable>& items,
                        db::Connection* conn = nullptr);

// Every CultureTest row of the code replaced by the antibiotics, in their order;
// a blank code is dropped.
void RewriteCultureAntibiotics(const QString& code, const QStringList& antibiotics,
                               db::Connection* conn = nullptr);

// What the library holds of a test as its editors write it, as the fields an edit
// compares: each column of its row but for the upload flags, and its options,
// consumables, memberships and a culture's antibiotics, each as one field. An
// editor keeps it from its opening, and its save refuses to write over a field of
// the test another desk changed since (core::ShownRecord).
core::RecordTexts StoredTestDefinition(const QString& code, db::Connection* conn = nullptr);

// The word-processor document of format n (1 to 10) of the test, stored whole.
void StoreWordFormat(const QString& code, int n, const QByteArray& document,
                     db::Connection* conn = nullptr);

}  // namespace testlib
