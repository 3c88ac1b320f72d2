#pragma once

namespace shell {

// Result entry in the program: the "Perform Tests" menu entry (and so the welcome
// screen's Perform Test button), the booking screen's Test command, the test
// editor's table dialog, and result entry's services of the shell (rights, the
// main window).
void RegisterResultMenuActions();

}  // namespace shell
