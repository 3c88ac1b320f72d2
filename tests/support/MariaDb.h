#pragma once
#include <QString>

#include "platform/db/Connection.h"
#include "support/QtPrint.h"

namespace testsupport {

// The MariaDB server that scripts/test starts for the MYSQL paths. Its socket and
// the ODBC driver come from CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER.
// A test without the server is skipped, unless CORV_REQUIRE_MARIADB=1 (as
// scripts/test sets it), where the missing server fails the test.
class MariaDbDatabase {
public:
    // Creates a database of its own for the test; dropped again at the end.
    MariaDbDatabase();
    // The same on the server of that socket (a node of the test cluster).
    explicit MariaDbDatabase(const QString& socket);
    ~MariaDbDatabase();

    bool available() const { return conn_ != nullptr; }
    // Why the server could not be reached ("" when it could).
    const QString& reason() const { return reason_; }
    const QString& name() const { return name_; }
    // The server's socket.
    const QString& socket() const { return socket_; }
    // The ODBC connection string that reaches the test's database.
    QString connectionString() const;
    db::ConnectionPtr connection() const { return conn_; }
    // Another connection to the same database.
    db::ConnectionPtr openAnother() const;

    static QString serverConnectionString(const QString& database);
    // The connection string of a database of the server on that socket.
    static QString connectionStringAt(const QString& socket, const QString& database);

private:
    QString socket_;
    QString name_;
    QString reason_;
    db::ConnectionPtr conn_;
};

// True when the tests have the MariaDB server to themselves (CORV_MARIADB_ALONE=1):
// what stops every session of a server (a global read lock) is tried only then,
// never beside the other tests that scripts/test runs at once.
inline bool ServerOfItsOwn() {
    return qEnvironmentVariable("CORV_MARIADB_ALONE") == QLatin1String("1");
}

// Stops the test server where it is (SIGSTOP), as a server that hangs: it keeps its
// connections and answers nothing; false lets it go on (SIGCONT). Only on a server of
// the tests' own (ServerOfItsOwn), whose pid file lies beside its socket; false where
// it cannot.
bool FreezeServer(bool frozen = true);
// The same for any server's process, once every thread of it has stopped.
bool FreezeProcess(qint64 pid, bool frozen);

}  // namespace testsupport

// Skips the test (or fails it when the server is required) without a server.
#define REQUIRE_MARIADB(db)                                                                \
    do {                                                                                   \
        if (!(db).available()) {                                                           \
            if (qEnvironmentVariable("CORV_REQUIRE_MARIADB") == QLatin1String("1"))        \
                FAIL() << "MariaDB test server required: " << (db).reason().toStdString(); \
            GTEST_SKIP() << "no MariaDB test server: " << (db).reason().toStdString();     \
        }                                                                                  \
    } while (0)
