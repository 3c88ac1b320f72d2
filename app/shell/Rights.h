#pragma once
#include <QString>

class QWidget;
class QObject;

namespace shell {

// The areas of the action permissions, stored in userperm.actcode.
enum RightsArea { PerformTest = 0, AcceptTest, TestLibrary, Masters, Utilities, PrintReport, Accounting };
// The operations, each a flag column of userperm.
enum RightsOperation { View = 0, Add, Modify, Delete };

QString RightsAreaCode(int area);     // "PT", "AT", ...
QString RightsAreaCaption(int area);  // "Perform Test", ...
QString RightsOperationColumn(int operation);  // "allowview", ...

// Whether the current user may do the operation in the area. MANAGER always may;
// otherwise the user's userperm row of the area decides (no row: allowed).
// Database errors reach the caller.
bool IsActionAllowed(int area, int operation);

// Hides, for a user who is neither MANAGER nor ADMIN, the menu entries that the
// user's menuitem rows name (objects of the main window found by name).
void ApplyMenuRights(QObject* mainWindow);

}  // namespace shell
