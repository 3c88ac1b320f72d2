#pragma once

namespace shell {

// The menu entries of the settings editors: "General Tunning", "Lab Tunning" and
// "Tunning Settings".
void RegisterSettingsMenuActions();

}  // namespace shell
