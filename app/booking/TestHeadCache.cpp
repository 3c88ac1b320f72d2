/*
 * Loads the heads of all tests into a hash with one query, then answers from memory; load must run
 * first, or each code comes back as its own head.
 */
#include "TestHeadCache.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"

namespace booking {

void TestHeadCache::load(db::Connection* conn) {
    heads_.clear();
    db::Recordset rs;
    core::OpenRecordset(
        rs, QStringLiteral("Select Code,lcode,isPF from testlib order by lcode,code"), 3, 1, conn);
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = core::ToStr(rs.value(0)).trimmed().toUpper();
        // Codes that differ only in case or outer spaces share a key, and the first row in lcode
        // order wins.
        if (!heads_.contains(key)) heads_.insert(key, core::ToStr(rs.value(1)).trimmed().toUpper());
    }
}

QString TestHeadCache::gettesthead(const QString& code) const {
    const auto it = heads_.constFind(code.trimmed().toUpper());
    return it == heads_.constEnd() ? code : it.value().trimmed();
}

}  // namespace booking
