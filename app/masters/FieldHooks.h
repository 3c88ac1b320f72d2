#pragma once

namespace masters {

// Registers every field hook the program offers (Globalfn and commfunc tables) so
// that master screens and pick lists find them by the names their definitions
// store. The start-up calls it once, before any screen opens; tests that drive a
// screen call it too, so that they see the program's own wiring.
void RegisterFieldHooks();

}  // namespace masters
