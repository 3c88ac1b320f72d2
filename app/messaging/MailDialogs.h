#pragma once

namespace messaging {

// Lends the three report mail dialogs to the windows that write a report for
// mailing: the lab report's "Email", the page window's "F11:Email" and the PDF
// of a tabular report. Run once by the start-up.
void RegisterMailDialogs();

}  // namespace messaging
