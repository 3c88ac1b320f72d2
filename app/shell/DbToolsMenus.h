#pragma once

namespace shell {

// "Remove Temprarory tables" (Utilities) opens a new frmDeletTemp by hand on every
// choice; it asks for no right.
void RegisterDbToolsMenuActions();

}  // namespace shell
