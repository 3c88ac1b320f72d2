/*
 * Walks the driver manager's list through a temporary ODBC environment, with no connection to a
 * database.
 */
#include "OdbcDrivers.h"

#include "OdbcLink.h"

namespace db {

QStringList installedOdbcDrivers() {
    QStringList names;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return names;
    // The driver manager refuses calls on an environment whose ODBC version is not set, so this
    // precedes the listing.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLWCHAR description[512];
    SQLWCHAR attributes[2048];
    SQLSMALLINT descriptionLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        const SQLRETURN rc = SQLDriversW(
            env, direction, description, SQLSMALLINT(std::size(description)), &descriptionLength,
            attributes, SQLSMALLINT(std::size(attributes)), &attributesLength);
        // The end of the list and an error both stop here, keeping the names read so far;
        // truncated attributes still count as success.
        if (!SQL_SUCCEEDED(rc)) break;
        const QString name = OdbcLink::fromWide(description).trimmed();
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) names << name;
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return names;
}

}  // namespace db
