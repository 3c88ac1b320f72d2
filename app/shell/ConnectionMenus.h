#pragma once

class QWidget;

namespace shell {

// Hands the start-up its client-mode dialog and the hospital link its settings
// screen, and registers the main-menu entry of the laboratory connection file.
void RegisterConnectionMenuActions();

// The editor of LabConn.txt that the menu entry "Connection String Settings"
// opens once its manager check and confirmation have passed.
void OpenLabConnectionSettings(QWidget* parent);

}  // namespace shell
