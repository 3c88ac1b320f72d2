#pragma once

namespace masters {

// Registers the main-menu entries of the masters with the main window and hands
// the masters the shell's rights check and window frame. Defined with the shell
// (which links after this library); the start-up calls it once.
void RegisterMasterMenuActions();

}  // namespace masters
