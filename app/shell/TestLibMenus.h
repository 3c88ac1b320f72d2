#pragma once

namespace shell {

// The test library's menu entries (the library in its four modes, the code
// change, serial numbers, composite sequence, test search, self diagnosis and
// the renumbering of memberships) and the services the library takes from the
// shell: the rights check and the main window's frame.
void RegisterTestLibMenuActions();

}  // namespace shell
