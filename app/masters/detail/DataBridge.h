#pragma once
// The few data routines the list windows need, in one place, so that the lists
// reach the database in one way only.
#include <QString>

#include "platform/base/Error.h"
#include "platform/db/Connection.h"

namespace masters::detail {

// Opens a list statement, static and read-only, on the given or the shared
// connection; a failure reaches the caller.
void OpenList(db::Recordset& rs, const QString& sql, db::Connection* conn);

// One line of the error log, not forced.
void LogListError(const QString& message, const base::Error* err = nullptr);

// The error's description for a message box.
QString DescriptionOf(const std::exception& e);

}  // namespace masters::detail
