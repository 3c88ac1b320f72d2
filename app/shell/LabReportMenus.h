#pragma once

namespace shell {

// The lab report: the Print Reports screen (menu and welcome button) and what the
// lab report needs of the shell (the print-report right).
void RegisterLabReportMenuActions();

}  // namespace shell
