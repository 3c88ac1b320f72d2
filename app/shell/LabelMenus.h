#pragma once

namespace shell {

// "Sample Collection" (Test Perform) opens a new frmlabelprint on every choice, and
// "Sample Groups" (Masters) a new frmLabelGroups; neither asks for a right.
void RegisterLabelMenuActions();

}  // namespace shell
