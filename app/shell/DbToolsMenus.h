#pragma once

namespace shell {

// The database tools of the Utilities menu: "Remove Temprarory tables" (a new
// frmDeletTemp by hand on every choice), "Indexing" and the repair commands of
// "ADMINISTRATIVE OPTIONS".
void RegisterDbToolsMenuActions();

}  // namespace shell
