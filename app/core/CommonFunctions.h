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

// Replaces the object by a fresh one.
void ResetCommonFunctions();

}  // namespace core
