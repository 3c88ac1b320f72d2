#pragma once
#include <QString>

namespace core {

// Writes the department reporting type (DTypMaster) when its code is missing; an
// existing row keeps its name.
void EnsureReportingType(const QString& code, const QString& name);
// Gives every department whose Dtyp is neither "L" nor "X" (in any case) one:
// "L" for the department "LAB", "X" for every other; the department is marked
// for the portal upload again.
void SetMissingDepartmentTypes();

}  // namespace core
