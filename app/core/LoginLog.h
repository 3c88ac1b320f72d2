#pragma once
#include <QString>

#include "platform/base/Value.h"

namespace core {

// Brings table progLoginStat, one row per login, to its declared columns.
void EnsureLoginLogTable();

// The name of a table of the linked accounting product (the "ERP_" tables) by its
// fixed index; an empty value for an index without a table.
base::Value ErpTableName(int index);

}  // namespace core
