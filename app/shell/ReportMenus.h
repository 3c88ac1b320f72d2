#pragma once

namespace shell {

// The management reports of "La&b Reports": each a single window, brought forward
// by a second choice.
void RegisterReportMenuActions();

}  // namespace shell
