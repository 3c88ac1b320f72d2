#pragma once
#include <QString>

#include "platform/db/Recordset.h"

namespace dbtools {

// A table of the old DOS edition: a dBASE III file (".dbf", its memo texts in the
// ".dbt" beside it) read whole into a recordset. Character fields come as stored,
// trailing blanks included; numbers as numbers (blank as Null); logicals as "True"
// or "False" (Null when unset); dates as dates; memos as their text. Deleted
// records are left out. Texts are read in the code page the header names (437 when
// it names none). Error 3078 when the file is missing, 3343 when it is no dBASE
// table.
db::Recordset ReadDbaseTable(const QString& path);

// The file of a table in a folder, its name matched without regard to letter
// case; "" when the folder has none.
QString DbaseFileOf(const QString& folder, const QString& table);

// Whether the folder holds any dBASE table.
bool HoldsDbaseTables(const QString& folder);

}  // namespace dbtools
