#include "OdbcLink.h"

#include <dirent.h>
#include <cstring>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <map>
#include <mutex>

#include "OdbcErrors.h"

namespace db {

namespace {

// The process's open sockets by number, with their names.
std::map<int, QByteArray> openSockets() {
    std::map<int, QByteArray> out;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return out;
    while (const dirent* e = readdir(dir)) {
        char target[128];
        const QByteArray path = QByteArrayLiteral("/proc/self/fd/") + e->d_name;
        const ssize_t n = readlink(path.constData(), target, sizeof target - 1);
        if (n <= 0 || std::strncmp(target, "socket:", 7) != 0) continue;
        out.emplace(std::atoi(e->d_name), QByteArray(target, int(n)));
    }
    closedir(dir);
    return out;
}

QByteArray nameOf(int fd) {
    char target[128];
    const QByteArray path = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    const ssize_t n = readlink(path.constData(), target, sizeof target - 1);
    return n > 0 ? QByteArray(target, int(n)) : QByteArray();
}

// Connections are made one at a time, so that the one socket that appears while a
// connection is made is its own.
std::mutex& connecting() {
    static std::mutex m;
    return m;
}

}  // namespace

OdbcLink::OdbcLink(const QString& connectionString, Dialect dialect) : dialect_(dialect) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
        throw DbError(ErrorKind::Connect,
                      QStringLiteral("The ODBC environment could not be created"));
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
        DbError e = error(SQL_HANDLE_ENV, env_, {}, ErrorKind::Connect);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
        throw e;
    }
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // The MariaDB driver's socket, to end it under a statement that a server that
    // hangs never answers (cutSocket). It is found as the one socket that the
    // connection added: any other made meanwhile leaves it unknown.
    const bool findSocket = dialect == Dialect::MySql;
    std::unique_lock<std::mutex> one(connecting(), std::defer_lock);
    std::map<int, QByteArray> before;
    if (findSocket) {
        one.lock();
        before = openSockets();
    }
    const SQLRETURN rc =
        SQLDriverConnectW(dbc_, nullptr, wide(connectionString), SQL_NTS, out,
                          SQLSMALLINT(std::size(out)), &outLength, SQL_DRIVER_NOPROMPT);
    if (findSocket && SQL_SUCCEEDED(rc)) {
        int found = 0;
        for (const auto& [fd, name] : openSockets()) {
            const auto was = before.find(fd);
            if (was != before.end() && was->second == name) continue;
            socket_ = fd;
            socketName_ = name;
            ++found;
        }
        if (found != 1) {
            socket_ = -1;
            socketName_.clear();
        }
    }
    if (one.owns_lock()) one.unlock();
    if (!SQL_SUCCEEDED(rc)) {
        // Whatever the driver's SQLSTATE (IM002 no such data source, 28000 login
        // refused ...), the caller sees a connection that could not be made.
        DbError e = error(SQL_HANDLE_DBC, dbc_, {}, ErrorKind::Connect);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
        throw e;
    }
    connected_ = true;
}

OdbcLink::~OdbcLink() {
    disconnect();
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

void OdbcLink::disconnect() {
    if (!connected_) return;
    connected_ = false;
    SQLDisconnect(dbc_);
}

bool OdbcLink::cutSocket() const {
    if (socket_ < 0 || !connected_ || nameOf(socket_) != socketName_) return false;
    return ::shutdown(socket_, SHUT_RDWR) == 0;
}

void OdbcLink::requireConnected() const {
    if (!connected_)
        throw DbError(ErrorKind::NotOpen,
                      QStringLiteral("Operation is not allowed when the object is closed."));
}

DbError OdbcLink::error(SQLSMALLINT handleType, SQLHANDLE handle, const QString& statement,
                        std::optional<ErrorKind> kind) const {
    QString sqlState;
    int nativeCode = 0;
    QStringList messages;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[2048];
        SQLSMALLINT textLength = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native, text,
                                            SQLSMALLINT(std::size(text)), &textLength);
        if (!SQL_SUCCEEDED(rc)) break;
        const QString st = fromWide(state, 5);
        messages << fromWide(text, std::min<qsizetype>(textLength, std::size(text) - 1));
        // Warnings (01xxx) may come before the error itself.
        if (sqlState.isEmpty() || sqlState.startsWith(QLatin1String("01"))) {
            sqlState = st;
            nativeCode = int(native);
        }
    }
    if (messages.isEmpty()) messages << QStringLiteral("The ODBC driver reported a failure");
    const ErrorKind k = kind ? *kind : classifyOdbcError(dialect_, sqlState, nativeCode);
    return DbError(k, messages.join(QLatin1Char('\n')), statement, sqlState, nativeCode);
}

}  // namespace db
