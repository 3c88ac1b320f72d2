#pragma once
#include <vector>

#include "TableDeclaration.h"

namespace core {

// Every permanent table, in the order the schema step brings them to the
// database, with the declarations for the connected database type (IsAccess,
// IsSqlServer, IsOracle, IsMySql on the program's database type).
std::vector<TableDeclaration> PermanentTables();

// Short texts that MariaDB keeps in TEXT columns, where the longest row of their
// table would not fit the engine's page with them in the row: the length the other
// databases declare, to which the program still cuts what it writes there (0 for
// any other column).
int ShortTextLength(const QString& table, const QString& column);
// Those columns of a table, in declaration order.
QStringList ShortTextsKeptLong(const QString& table);

}  // namespace core
