#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace core {

// "xt", the prefix, the time as hhmmss, then the session and a running number,
// so that two workstations (or two tables of one) never meet on a name. The
// clean-up of leftover work tables relies on the "xt" start.
QString TempTableName(const QString& prefix);
// The page-number work table (descr, pgno) under a fresh name; the caller drops it.
QString PageNoTempTable();
// Drops a work table this run named through TempTableName, quoted as a name, and
// forgets it. Any other name (a permanent table a report job names by mistake, a
// table of another workstation) is left alone: false, nothing run.
bool DropRunTable(const QString& name, db::Connection* conn = nullptr);

// Leaves one row for every key value that occurs more than once: a copy of the
// first row found, with all its columns. Each value is repaired in a transaction
// of its own, so a failure leaves that value's rows as they were.
bool RemoveDuplicates(const QString& table, const QString& keyField,
                      db::Connection* conn = nullptr);

}  // namespace core
