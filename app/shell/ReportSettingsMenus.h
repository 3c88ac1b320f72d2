#pragma once

namespace shell {

// The menu entry "Report Settings" (and so the welcome screen's button): the one
// report settings window, behind the manager right or the settings password.
void RegisterReportSettingsMenuActions();

}  // namespace shell
