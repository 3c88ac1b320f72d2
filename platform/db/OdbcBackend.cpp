#include "Backend.h"

namespace db {

std::unique_ptr<Backend> openOdbcBackend(const QString&, Dialect) {
    throw DbError(ErrorKind::Connect, QStringLiteral("ODBC connections are not available yet"));
}

}  // namespace db
