#pragma once

namespace shell {

// Messaging: the services it lends the booking save and the report windows, and
// the Settings entry "Link To whats App" (also the welcome screen's button).
void RegisterMessagingMenuActions();

}  // namespace shell
