#pragma once
#include <QString>

#include "platform/db/Connection.h"

// The checks and repairs of the library as a whole.
namespace testlib {

// Self diagnosis: ensures the findings table ErrDesc, empties it and writes one
// row per inconsistency of the five checks (a main test without membership rows,
// a code with more than one own membership row, a code held by more than one
// test, a test whose head or department does not exist). The number of findings.
int RunSelfDiagnosis(db::Connection* conn = nullptr);
// The menu's handler: runs it and shows the findings.
void mnuselfdiag_Click();

// Rebuilds the membership table for booking: own rows of main tests, sub tests
// under their main test, members' serial numbers, rows that name a missing test,
// a sub test as composite or a main test under another main test deleted. The
// tests that are still neither a member nor have members, one entry each.
QString UpdateBookingSerials(db::Connection* conn = nullptr);
// The menu's handler: a manager's question first, then the rebuild, the list of
// tests that cannot be booked shown and written to NotBook.txt.
void mnuupdtTestlib_Click();

}  // namespace testlib
