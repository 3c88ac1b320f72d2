#pragma once

namespace shell {

// The booking register searches, the lab cancellation and the counter screens:
// their menu entries, and the services through which Perform Test, Print Reports
// and the tuning window open them.
void RegisterBookingRegisterMenuActions();

}  // namespace shell
