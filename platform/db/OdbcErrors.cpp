#include "OdbcErrors.h"

#include <algorithm>
#include <initializer_list>

namespace db {

namespace {

struct NativeKind {
    int code;
    ErrorKind kind;
};

// The servers' own numbers for the cases whose SQLSTATE some drivers leave generic.
constexpr NativeKind kMySql[] = {
    {1146, ErrorKind::MissingTable},
    {1054, ErrorKind::MissingColumn},
    {1050, ErrorKind::ObjectExists},
    {1060, ErrorKind::ObjectExists},
    {1061, ErrorKind::ObjectExists},
    {1068, ErrorKind::ObjectExists},
    {1062, ErrorKind::DuplicateKey},
    {1586, ErrorKind::DuplicateKey},
    {1064, ErrorKind::Syntax},
    // A deadlock (a cluster reports a certification conflict so too), the same met
    // by a distributed transaction, and a row another transaction changed since this
    // one's snapshot (snapshot isolation: the first to commit wins).
    {1213, ErrorKind::Conflict},
    {1614, ErrorKind::Conflict},
    {1020, ErrorKind::Conflict},
    // A row lock, a table's lock or the global read lock waited for past the
    // session's lock_wait_timeout or innodb_lock_wait_timeout.
    {1205, ErrorKind::LockWait},
};
// Gone away, lost during a query, lost (extended), killed, read and write failed;
// a node of a cluster that has left it and takes no statement (1047, "08S01").
constexpr int kMySqlConnectionLost[] = {2006, 2013, 2055, 1927, 5013, 5014, 1047};
constexpr NativeKind kSqlServer[] = {
    {208, ErrorKind::MissingTable},  {207, ErrorKind::MissingColumn},
    {2714, ErrorKind::ObjectExists}, {1913, ErrorKind::ObjectExists},
    {2705, ErrorKind::ObjectExists}, {1779, ErrorKind::ObjectExists},
    {2627, ErrorKind::DuplicateKey}, {2601, ErrorKind::DuplicateKey},
    {102, ErrorKind::Syntax},        {156, ErrorKind::Syntax},
    {1222, ErrorKind::LockWait},
};
constexpr NativeKind kOracle[] = {
    {942, ErrorKind::MissingTable},  {904, ErrorKind::MissingColumn},
    {955, ErrorKind::ObjectExists},  {957, ErrorKind::ObjectExists},
    {1430, ErrorKind::ObjectExists}, {2260, ErrorKind::ObjectExists},
    {1, ErrorKind::DuplicateKey},    {900, ErrorKind::Syntax},
    {933, ErrorKind::Syntax},
    {30006, ErrorKind::LockWait},
};

template <size_t N>
ErrorKind lookup(const NativeKind (&table)[N], int code) {
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [code](const NativeKind& n) { return n.code == code; });
    return it == std::end(table) ? ErrorKind::Other : it->kind;
}

}  // namespace

ErrorKind classifyOdbcError(Dialect dialect, const QString& sqlState, int nativeCode) {
    ErrorKind native = ErrorKind::Other;
    switch (dialect) {
        case Dialect::MySql:
            native = lookup(kMySql, nativeCode);
            break;
        case Dialect::SqlServer:
            native = lookup(kSqlServer, nativeCode);
            break;
        case Dialect::Oracle:
            native = lookup(kOracle, nativeCode);
            break;
        case Dialect::Access:
            break;
    }
    const QString s = sqlState.toUpper();
    auto is = [&](std::initializer_list<const char*> states) {
        return std::any_of(states.begin(), states.end(),
                           [&](const char* st) { return s == QLatin1String(st); });
    };
    if (is({"42S02"}) || native == ErrorKind::MissingTable) return ErrorKind::MissingTable;
    if (is({"42S22"}) || native == ErrorKind::MissingColumn) return ErrorKind::MissingColumn;
    if (is({"42S01", "42S11", "42S21"}) || native == ErrorKind::ObjectExists)
        return ErrorKind::ObjectExists;
    if (native == ErrorKind::DuplicateKey) return ErrorKind::DuplicateKey;
    // Class 40 is a transaction the server rolled back: a deadlock victim or a
    // serialization failure ("40001") on every server.
    if (s.startsWith(QLatin1String("40")) || native == ErrorKind::Conflict)
        return ErrorKind::Conflict;
    if (s.startsWith(QLatin1String("23"))) return ErrorKind::Constraint;
    if (native == ErrorKind::LockWait) return ErrorKind::LockWait;
    if (is({"42000", "37000"}) || native == ErrorKind::Syntax) return ErrorKind::Syntax;
    // The server has gone away, the connection was lost during a statement or
    // killed, a read or write on the link failed: the connection worked before and
    // is of no use now. MariaDB's client reports these as HY000.
    // "Connection does not exist" and "failure during transaction" name a
    // connection that was made and is gone too: a driver gives them to every
    // statement after it noticed the loss.
    if (is({"08S01", "08003", "08007"}) ||
        (dialect == Dialect::MySql &&
         std::any_of(std::begin(kMySqlConnectionLost), std::end(kMySqlConnectionLost),
                     [nativeCode](int code) { return code == nativeCode; })))
        return ErrorKind::ConnectionLost;
    if (s.startsWith(QLatin1String("08"))) return ErrorKind::Connect;
    return ErrorKind::Other;
}

}  // namespace db
