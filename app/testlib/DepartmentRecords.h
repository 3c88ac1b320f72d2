#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "Departments.h"
#include "app/core/ShownRecord.h"
#include "platform/db/Connection.h"

namespace testlib {

// Every write of table dept, below the department screens: one transaction each,
// under the save lock, committed through core::CommitFindingOut; an edit writes only
// the columns its user changed and is refused where another desk changed one of them
// since the screen showed the department.

// The department's columns as the screens hold them, each under its column's name
// (a switch as "1"/"0", the flags as stored).
core::RecordTexts DepartmentTexts(const Department& d);

// What a department screen hands its save: the department as stored when the screen
// showed it (none when adding), and the screen's department as it showed it and as
// it stands at the save. `columns` are those the screen keeps (empty: every one); an
// addition writes those, an edit those of them its user changed.
struct DepartmentEdit {
    bool adding = false;
    std::optional<Department> stored;
    Department before;
    Department after;
    QStringList columns;
};

// Stores the edit, with the department's lab-number counter row. Refused with
// nothing stored: a code another desk added meanwhile (core::kRecordTaken, "This
// value <code> already exists "), a department deleted meanwhile (core::kRecordGone,
// "The department <code> is no longer there; nothing was saved."), a field another
// desk changed since it was shown (core::kChangedSinceShown).
void SaveDepartment(const DepartmentEdit& edit, db::Connection* conn = nullptr);

// The signatory wizard's change of one department's signatory: refused as an edit
// is when another desk changed the signatory since `shown` was read, or deleted the
// department.
void SaveDepartmentSignatory(const QString& code, const QString& shown, const QString& text,
                             db::Connection* conn = nullptr);

// Whether the department prints a digital signature: the signature's own editor sets
// it with the picture it stores or deletes, in its transaction.
void SetDepartmentSigned(const QString& code, bool isSigned, db::Connection* conn = nullptr);

// Removes the department with its counter and signature rows, in one transaction.
void DeleteDepartment(const QString& code, db::Connection* conn = nullptr);

}  // namespace testlib
