#pragma once
#include <vector>

#include "TableDeclaration.h"

namespace core {

// Every permanent table, in the order the schema step brings them to the
// database, with the declarations for the connected database type (IsAccess,
// IsSqlServer, IsOracle, IsMySql on the program's database type).
std::vector<TableDeclaration> PermanentTables();

}  // namespace core
