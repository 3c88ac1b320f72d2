#include "CounterValues.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "platform/base/Error.h"

namespace booking {

namespace {

void refuseTooLong(const QString& value) {
    if (value.size() > kCounterWidth)
        throw base::Error(6, CounterTooLongMessage(), QStringLiteral("StoreCounterValue"));
}

}  // namespace

QString CounterTooLongMessage() {
    return QStringLiteral("A counter holds at most 10 characters. The counter is not changed.");
}

qint64 StoreCounterValue(const QString& code, const QString& value, db::Connection* conn) {
    refuseTooLong(value);
    return core::WriteRow(QStringLiteral("ccounter"), {{QStringLiteral("cvalue"), value}},
                          QStringLiteral("code = ?"), {code}, &core::ConnOr(conn));
}

qint64 StoreDepartmentCounterValue(const QString& dcode, const QString& value,
                                   db::Connection* conn) {
    refuseTooLong(value);
    return core::WriteRow(QStringLiteral("Corvantis_labcounter"), {{QStringLiteral("Cval"), value}},
                          QStringLiteral("dcode = ?"), {dcode}, &core::ConnOr(conn));
}

bool LabNumberIssued(const QString& labno, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    for (const char* table : {"labm", "labbilltr"}) {
        db::Recordset rs = conn.query(QStringLiteral("select count(*) from ") +
                                          QLatin1String(table) + QStringLiteral(" where labno = ?"),
                                      {labno});
        if (!rs.eof() && core::ToDbl(rs.value(0)) > 0) return true;
    }
    return false;
}

}  // namespace booking
