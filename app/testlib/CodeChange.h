#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace testlib {

// Renames a code in every table that holds it, in one transaction: kind "T" a
// test (or composite) code, "H" a head code, "D" a consultant code. A new code
// that is taken already, or a blank one, is refused (error 457 / 5) and nothing
// changes.
void RenameCode(const QString& kind, const QString& oldCode, const QString& newCode,
                db::Connection* conn = nullptr);

// Moves a test under another head, and with it into that head's department.
void MoveTestToHead(const QString& testCode, const QString& headCode,
                    db::Connection* conn = nullptr);

// The master table and key column of a kind ("testlib"/"code" ...; "" for others).
QString RenameMasterTable(const QString& kind);

}  // namespace testlib
