#pragma once

namespace shell {

// Hands the booking screens what they need of the shell (rights, trace, the
// tuning window) and hands the test library the department test picker.
void RegisterBookingMenuActions();

}  // namespace shell
