/*
 * Changes codes in the test library's tables. A kind letter picks the master table, and the master
 * picks the list of columns that refer to its codes. A rename checks the new code against the
 * master, then rewrites the master and those columns under one transaction. Moving a test to
 * another head is a single update of the test's row, with the department read from the head first.
 */
#include "CodeChange.h"

#include "CodeColumns.h"
#include "Transaction.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"

namespace testlib {

QString RenameMasterTable(const QString& kind) {
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("T")) return QStringLiteral("testlib");
    if (k == QLatin1String("H")) return QStringLiteral("testlibhead");
    if (k == QLatin1String("D")) return QStringLiteral("CONSMAST");
    return {};
}

void RenameCode(const QString& kind, const QString& oldCode, const QString& newCode,
                db::Connection* conn) {
    const QString master = RenameMasterTable(kind);
    if (master.isEmpty() || newCode.trimmed().isEmpty())
        throw base::Error(base::err::InvalidCall, QStringLiteral("First enter A Code"));
    db::Connection& c = core::ConnOr(conn);
    // The count takes in the row being renamed, so a code given its own present value is refused
    // as taken too.
    db::Recordset taken =
        c.query(QStringLiteral("select count(*) from %1 where code = ?").arg(master), {newCode});
    if (core::ToDbl(taken.value(0)) > 0)
        throw base::Error(base::err::KeyInUse, QStringLiteral("Code already exists in the Master"));
    const std::vector<CodeColumn>& columns = master == QLatin1String("testlib") ? TestCodeColumns()
                                             : master == QLatin1String("testlibhead")
                                                 ? HeadCodeColumns()
                                                 : ConsultantCodeColumns();
    Transaction t(c);
    c.execute(QStringLiteral("update %1 set code = ?, isUploaded = 0 where code = ?").arg(master),
              {newCode, oldCode});
    for (const CodeColumn& col : columns) {
        const QString flag = col.uploadFlag ? QStringLiteral(", isUploaded = 0") : QString();
        // Names of tables and columns cannot be bound as values, so they come from the fixed
        // lists. For testlib and lcode this gives "update testlib set lcode = ?, isUploaded = 0
        // where lcode = ?".
        c.execute(QStringLiteral("update %1 set %2 = ?%3 where %2 = ?")
                      .arg(QLatin1String(col.table), QLatin1String(col.column), flag),
                  {newCode, oldCode});
    }
    t.commit();
}

void MoveTestToHead(const QString& testCode, const QString& headCode, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    const QString dept =
        core::LookupWhere(QStringLiteral("Code"), headCode, QStringLiteral("testlibhead"),
                          QStringLiteral("dcode"), {}, {}, &c);
    c.execute(
        QStringLiteral("update testlib set lcode = ?, isUploaded = 0, dcode = ? where code = ?"),
        {headCode, dept, testCode});
}

}  // namespace testlib
