#pragma once

namespace messaging {

// Lends messaging to the subsystems linked before it: the WhatsApp sender to the
// booking save, and the three report mail dialogs to the windows that write a
// report for mailing (the lab report's "Email", the page window's "F11:Email"
// and the PDF of a tabular report). Run once by the start-up.
void RegisterMessagingServices();

}  // namespace messaging
