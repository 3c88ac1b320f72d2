#pragma once

namespace shell {

// Messaging: the services it lends the booking save and the report windows, and
// the Settings entries "Link To whats App" (also the welcome screen's button) and
// "SMS Setting", and Utilities > "Send SMS".
void RegisterMessagingMenuActions();

}  // namespace shell
