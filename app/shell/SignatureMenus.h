#pragma once

namespace shell {

// The department signatures, the signatory wizards and the page layout preview:
// the department master's "&Set Digital Sign", the welcome screen's "Wizard",
// the report settings window's Signatory tab and "Preview".
void RegisterSignatureWindows();

}  // namespace shell
