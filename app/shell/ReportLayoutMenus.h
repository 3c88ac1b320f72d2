#pragma once

namespace shell {

// The windows that lay out the printed report outside the report settings
// window: the header style and the custom header grid of Print Reports, and the
// receipt logo of the settings window.
void RegisterReportLayoutWindows();

}  // namespace shell
