#pragma once

namespace core {

// The rows the screens expect in a new database: one blank rformat and Dosformat
// row, the two default users (the manager user again when no user has the role
// MANAGER) and the seven name prefixes. Each group is written only when its table
// holds none, so a later start writes nothing.
void SeedDefaultRows();

}  // namespace core
