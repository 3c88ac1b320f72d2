#pragma once
// How the ODBC backend reads a driver's diagnostics; free of the ODBC headers so
// that the rules can be checked on their own.
#include <QString>

#include "Connection.h"
#include "DbError.h"

namespace db {

// The kind of a failure from its SQLSTATE and the server's own error number. The
// native numbers differ between servers, so they are read for the dialect only.
ErrorKind classifyOdbcError(Dialect dialect, const QString& sqlState, int nativeCode);

}  // namespace db
