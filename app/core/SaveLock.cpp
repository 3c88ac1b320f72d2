#include "SaveLock.h"

#include "Conversions.h"
#include "Logs.h"

namespace core {

namespace {

// One lock per database, not per server: two laboratories' databases on one
// server do not wait for each other.
const QString lockName = QStringLiteral("concat(database(), '.booking save')");

}  // namespace

SaveLock::SaveLock(db::Connection& conn) : conn_(conn) {
    if (conn_.dialect() != db::Dialect::MySql || conn_.transactionLevel() > 0) return;
    db::Recordset rs =
        conn_.query(QStringLiteral("select get_lock(") + lockName + QStringLiteral(", ") +
                    QString::number(waitSeconds) + QLatin1Char(')'));
    if (rs.eof() || core::ToDbl(rs.value(0)) != 1)
        throw base::Error(base::err::QueryFailed,
                          QStringLiteral("Another workstation is saving a booking and did not "
                                         "finish within a minute; please save again"),
                          QStringLiteral("SaveLock"));
    held_ = true;
}

SaveLock::~SaveLock() {
    if (!held_) return;
    try {
        conn_.query(QStringLiteral("select release_lock(") + lockName + QLatin1Char(')'));
    } catch (const base::Error& e) {
        // The server frees the lock with the connection in any case.
        core::LogError(QStringLiteral("Releasing the booking save lock"), false, 1, &e);
    }
}

}  // namespace core
