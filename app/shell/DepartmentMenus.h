#pragma once

namespace shell {

// The department master, the panel-wise rates and the masters launcher of the
// welcome screen.
void RegisterDepartmentMenuActions();

}  // namespace shell
