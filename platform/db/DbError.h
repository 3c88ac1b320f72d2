#pragma once
#include "platform/base/Error.h"

namespace db {

// What went wrong, so that callers can tell a missing table from an existing key
// without reading provider texts, and never take a generic failure for either.
enum class ErrorKind {
    Other,
    NotOpen,  // the connection was never opened, or was closed
    Connect,  // the connection could not be made
    Syntax,   // the statement was refused as written
    MissingTable,
    MissingColumn,
    ObjectExists,    // a table, column, index or primary key of that name is there already
    DuplicateKey,    // a unique index or key refused a row
    Constraint,      // another constraint refused a row (NOT NULL ...)
    ConnectionLost,  // a server connection that worked is gone (server restarted, timed out)
    CommitUnknown,   // the connection was lost while a commit was under way: the server
                     // may have made the changes last or undone them
    Conflict,        // the server ended the transaction for a conflict with another
                     // session's (a deadlock, a cluster's certification): run it again
    LockWait,        // the statement waited for what another session holds (rows, a table,
                     // the whole database, the local file) longer than the session's
                     // bound (lockWaitSeconds) and was undone: nothing of it was done
};

// Provider error numbers, as the old data layer reported them: the schema routines
// and the start-up still compare with them.
namespace hr {
constexpr int Fail = int(0x80004005);             // generic failure
constexpr int ErrorsInCommand = int(0x80040E14);  // the statement was refused
constexpr int NoTable = int(0x80040E37);          // no such table
constexpr int Integrity = int(0x80040E2F);        // a constraint was violated
}  // namespace hr

class DbError : public base::Error {
public:
    DbError(ErrorKind kind, const QString& description, const QString& statement = {},
            const QString& sqlState = {}, int nativeCode = 0);

    ErrorKind kind() const { return kind_; }
    const QString& statement() const { return statement_; }
    const QString& sqlState() const { return sqlState_; }
    int nativeCode() const { return nativeCode_; }

    static int numberFor(ErrorKind kind);

private:
    ErrorKind kind_;
    QString statement_;
    QString sqlState_;
    int nativeCode_;
};

// MariaDB's number for a node of a cluster that is not part of it (it left the
// cluster, or is on the side that lost the others): it takes connections and no
// statement. Such a failure is a lost connection (ConnectionLost) that names it.
inline constexpr int kNodeAway = 1047;
inline bool isNodeAway(const DbError& e) {
    return e.kind() == ErrorKind::ConnectionLost && e.nativeCode() == kNodeAway;
}

}  // namespace db
