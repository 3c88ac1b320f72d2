#pragma once

namespace shell {

// The department signatures and the signatory wizards: the department master's
// "&Set Digital Sign" and the welcome screen's "Wizard".
void RegisterSignatureWindows();

}  // namespace shell
