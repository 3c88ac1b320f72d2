/*
 * Records a booking's deletion as a delete followed by an insert, both run on the caller's
 * connection, so that the number ends with one row carrying the newer server time.
 */
#include "PortalDeletions.h"

#include "Statements.h"

namespace core {

void NotePortalDeletion(const QString& labNo, double isUploaded, double isModified,
                        db::Connection& conn) {
    if (isUploaded != 1 && isModified != 1) return;
    const QString table = QLatin1String(kPortalDeletionsTable);
    conn.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where DeletedLabNo = ?"),
                 {labNo});
    conn.execute(QStringLiteral("insert into ") + table +
                     QStringLiteral(" (DeletedLabNo, deldate) values (?, ?)"),
                 {labNo, ServerNow(&conn)});
}

}  // namespace core
