#pragma once
#include <QStringList>

namespace db {

// The names of the ODBC drivers the driver manager knows (odbcinst.ini), in its
// order; empty when none is installed or the driver manager cannot be asked.
QStringList installedOdbcDrivers();

}  // namespace db
