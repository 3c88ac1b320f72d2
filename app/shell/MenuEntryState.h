#pragma once
#include <QString>
#include <functional>

class QObject;

namespace shell {

class MDIForm1;

// Whether a menu entry of the main window can be run from a screen's button: a
// screen is registered for it, and neither the entry nor a group above it is
// hidden (by menu rights or by the window's load rules). Without withGroups only
// the entry itself counts, for buttons whose own check stands in for the group's.
bool MenuEntryAvailable(const MDIForm1* mainWindow, const QString& control, bool withGroups = true);

// Calls changed whenever the entry or a group above it is shown, hidden, enabled or
// disabled, for as long as receiver lives. Menu rights are applied after the
// welcome screen opens, so its buttons follow them this way.
void WatchMenuEntry(const MDIForm1* mainWindow, const QString& control, QObject* receiver,
                    std::function<void()> changed);

}  // namespace shell
