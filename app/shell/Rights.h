#pragma once
#include <QString>

#include "platform/db/Connection.h"

class QWidget;
class QObject;

namespace shell {

// The areas of the action permissions, stored in userperm.actcode.
enum RightsArea {
    PerformTest = 0,
    AcceptTest,
    TestLibrary,
    Masters,
    Utilities,
    PrintReport,
    Accounting
};
// The operations, each a flag column of userperm.
enum RightsOperation { View = 0, Add, Modify, Delete };

inline constexpr int kRightsAreas = 7;
inline constexpr int kRightsOperations = 4;

QString RightsAreaCode(int area);              // "PT", "AT", ...
QString RightsAreaCaption(int area);           // "Perform Test", ...
QString RightsOperationColumn(int operation);  // "allowview", ...
// The area of a stored code (trimmed, without regard to case); -1 for none.
int RightsAreaOfCode(const QString& code);
// Whether a stored flag gives its right: "Y" only (trimmed, without regard to
// case), as the rights screen shows it; "N", empty, null and anything else give none.
bool RightsFlagAllows(const QString& flag);

// Whether the current user may do the operation in the area. MANAGER always may;
// otherwise the user's userperm row of the area decides (StoredRights): no row, no
// right. Database errors reach the caller.
bool IsActionAllowed(int area, int operation);
// The same, read on that connection.
bool ActionAllowed(int area, int operation, db::Connection& conn);

// Hides, for a user who is neither MANAGER nor ADMIN, the menu entries that the
// user's menuitem rows name (objects of the main window found by name).
void ApplyMenuRights(QObject* mainWindow);

}  // namespace shell
