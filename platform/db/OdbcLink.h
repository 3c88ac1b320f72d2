#pragma once
// The ODBC C API stays inside the data layer: only the ODBC backend's files
// include these headers.
#include <sql.h>
#include <sqlext.h>

#include <QString>
#include <optional>

#include "Connection.h"
#include "DbError.h"

namespace db {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the wide ODBC calls take UTF-16 texts");

// The environment and connection handles of one ODBC connection. Prepared
// statements share it with the backend, so a statement that outlives its
// connection fails with NotOpen instead of using a handle the driver has freed.
class OdbcLink {
public:
    // Connects without prompting; a failure is a DbError of kind Connect.
    OdbcLink(const QString& connectionString, Dialect dialect);
    ~OdbcLink();
    OdbcLink(const OdbcLink&) = delete;
    OdbcLink& operator=(const OdbcLink&) = delete;

    SQLHDBC dbc() const { return dbc_; }
    Dialect dialect() const { return dialect_; }
    bool isConnected() const { return connected_; }
    // Frees every statement of the connection with it.
    void disconnect();
    void requireConnected() const;
    // Ends the connection's socket under a statement that waits on it (from another
    // thread), so that the driver's read fails at once as a lost connection; the
    // driver still closes it. False when the socket is not known (a driver without
    // one the program can tell, or another socket made at the same moment) or was
    // closed already.
    bool cutSocket() const;
    bool socketKnown() const { return socket_ >= 0; }

    // The driver's diagnostics of a handle as an error: SQLSTATE, native number and
    // text of the first record that is not a warning, with every message kept.
    DbError error(SQLSMALLINT handleType, SQLHANDLE handle, const QString& statement,
                  std::optional<ErrorKind> kind = std::nullopt) const;
    void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle,
               const QString& statement = {}) const {
        if (!SQL_SUCCEEDED(rc)) throw error(handleType, handle, statement);
    }

    static SQLWCHAR* wide(const QString& text) {
        return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(text.utf16()));
    }
    static QString fromWide(const SQLWCHAR* text, qsizetype length = -1) {
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
    }

private:
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    Dialect dialect_;
    bool connected_ = false;
    // The socket the driver made to connect, and its name in /proc/self/fd
    // ("socket:[inode]"), so that a number the system gave to another socket since
    // is never taken for it.
    int socket_ = -1;
    QByteArray socketName_;
};

}  // namespace db
