#pragma once

namespace shell {

// Tells the start-up which windows to open: the main window with its whole menu.
void RegisterShellWindows();

}  // namespace shell
