#pragma once

namespace shell {

// Registers the main-menu entries of the users and rights screens: "User Master",
// "Allow &Menu Rights" and "Allow User Rights". Their rights checks stand in the
// menu table.
void RegisterUserMenuActions();

}  // namespace shell
