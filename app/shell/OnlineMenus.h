#pragma once

namespace shell {

// The online services: Transaction > "Upload Data" and "Corvantis Online Verify",
// Utilities > "Create Account", Settings > "Web Report Setting", Masters >
// "Create New &Online Account", and the welcome screen's suggestion and update.
void RegisterOnlineMenuActions();

}  // namespace shell
