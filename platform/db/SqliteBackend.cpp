#include "Backend.h"

namespace db {
std::unique_ptr<Backend> openSqliteBackend(const QString&, bool) {
    throw DbError(ErrorKind::Connect, QStringLiteral("not yet"));
}
}  // namespace db
