#pragma once

namespace shell {

// Tells the start-up which windows to open (the main window with its whole menu)
// and which screens the menu entries open.
void RegisterShellWindows();

}  // namespace shell
