#pragma once
#include <memory>

#include "qorComm.h"

namespace core {

// The one common-functions object of the program; none until the first
// EnsureCommonFunctions.
std::shared_ptr<qorComm> CommonFunctions();

// Creates the object on first use and, on every call, hands it the current
// shared connection, log paths, user name, database type and settings cache, so
// that it always sees the state of this moment. Called before every call into it.
qorComm& EnsureCommonFunctions();

// The object as it stands, made on first use, for the conversions and type tests
// that read nothing of the state handed over (myCdbl, mycdate, isnumtype and the
// like): a row's save runs them for every value, and the hand-over would cost
// more than they do.
const qorComm& StatelessCommonFunctions();

// Replaces the object by a fresh one.
void ResetCommonFunctions();

}  // namespace core
