#pragma once

namespace shell {

// The main menu's printer entries: "Printer Configuration" opens frmprntset.
void RegisterPrintingMenuActions();

}  // namespace shell
