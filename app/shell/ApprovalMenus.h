#pragma once

namespace shell {

// The approval screens: the two entries under Masters, Security Settings (the
// lists of approvers, for managers), and result entry's F9 windows.
void RegisterApprovalMenuActions();

}  // namespace shell
