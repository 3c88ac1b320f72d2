#include "OdbcLink.h"

#include "OdbcErrors.h"

namespace db {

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
    const SQLRETURN rc =
        SQLDriverConnectW(dbc_, nullptr, wide(connectionString), SQL_NTS, out,
                          SQLSMALLINT(std::size(out)), &outLength, SQL_DRIVER_NOPROMPT);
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
