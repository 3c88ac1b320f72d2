#include "LabDeletion.h"

#include "app/accounts/LabConsumables.h"
#include "app/accounts/VoucherDeletion.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"

namespace booking {

bool DeleteLabNo(const QString& labNo, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    QStringList codes;
    db::Recordset rs =
        conn.query(QStringLiteral("select vcode from accounts where refno = ?"), {labNo});
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = core::ToStr(rs.value(0));
        if (!code.trimmed().isEmpty() && !codes.contains(code)) codes << code;
    }
    for (const QString& code : codes)
        if (!accounts::VoucherMayBeDeleted(code, QString(), QString(), &conn)) return false;

    conn.beginTransaction();
    try {
        accounts::issueLabConsumables({}, true, labNo, &conn);
        for (const char* table : {"labm", "labtest", "payment"})
            conn.execute(QStringLiteral("delete from ") + QLatin1String(table) +
                             QStringLiteral(" where labno = ?"),
                         {labNo});
        for (const QString& code : codes)
            accounts::DeleteVoucherOrBill(code, QString(), QString(), QStringLiteral("Labm"),
                                          QStringLiteral("labno"), QStringLiteral("bal"), &conn);
        // Rows of the lab number that carry no voucher code belong to no voucher
        // another posting could reach: they go with the booking.
        conn.execute(QStringLiteral("delete from accounts where refno = ? and (vcode is null or "
                                    "vcode = '')"),
                     {labNo});
        conn.execute(QStringLiteral("delete from lab_approval_request where labno = ?"), {labNo});
        conn.execute(QStringLiteral("delete from labtestcult where labno = ?"), {labNo});
        // The extra charges of the alternate booking screen, where the database
        // keeps them.
        if (conn.tableExists(QStringLiteral("LabExAmt")))
            conn.execute(QStringLiteral("delete from LabExAmt where labno = ?"), {labNo});
        conn.commit();
    } catch (...) {
        conn.rollback();
        throw;
    }
    return true;
}

}  // namespace booking
