#pragma once
#include <QString>
#include <QStringList>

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

}  // namespace testlib
