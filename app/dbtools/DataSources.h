#pragma once
#include <QString>
#include <optional>

#include "platform/db/Connection.h"

namespace dbtools {

// "DSN=" + name [+ ";UID=" + user][+ ";PWD=" + password]. A value holding ";",
// "{", "}" or "=" is enclosed in braces ("}" doubled), so a typed value cannot
// add an attribute of its own.
QString DsnConnectionText(const QString& dsn, const QString& user, const QString& password);

// An attribute of the data source's entry in the driver manager's odbc.ini (the
// file ODBCINI names, then the user's, then the system's); "" when the data source
// or the attribute is not there.
QString DataSourceAttribute(const QString& dsn, const QString& key);

// The statement forms of the database the data source's driver reaches.
db::Dialect DataSourceDialect(const QString& dsn);

// Opens the connection on the data source; false when it cannot be opened (the
// caller tells the user). The password reaches no log and no message.
bool OpenDsnConnection(const QString& dsn, db::Connection& conn, const QString& user,
                       const QString& password);

// "Y" for "TRUE" (blanks and letter case aside) and for exactly "1"; "N" for any
// other text.
QString BoolTextToYN(const QString& text);

}  // namespace dbtools
