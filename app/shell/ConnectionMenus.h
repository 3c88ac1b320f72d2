#pragma once

class QWidget;

namespace shell {

// Hands the start-up its client-mode dialog and the hospital link its settings
// screen, and registers the main-menu entry of the laboratory connection file.
void RegisterConnectionMenuActions();

// The menu entry "Connection String Settings": a manager only, after a
// confirmation, edits LabConn.txt.
void OpenLabConnectionSettings(QWidget* parent);

}  // namespace shell
