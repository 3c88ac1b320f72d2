/*
 * Builds the SQL text that lists one medicine's batches in one store with balance, price and
 * expiry, and the text of the lookup behind it. The statement builders only return text, so the
 * caller binds the question marks in the order they appear. The balance is the quantity times the
 * factor from StoreBillSignExpr, summed per group; IsOpdEcStrOn stands apart and reads one
 * setting.
 */
#include "StoreBills.h"

#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/ValueTests.h"

namespace core {

QString StoreBillSignExpr(const QString& mode) {
    return StockMovementSignSql(QStringLiteral("StoreBillTr.RI"), mode,
                                QStringLiteral("StoreBillTr.cancel"));
}

bool IsOpdEcStrOn() {
    return ToBool(GetSetting(QStringLiteral("syopdECStr")));
}

QString StoreBatchListSql(bool batchWise, bool leaveBillOut, bool withZeroBalances) {
    const QString sign = StoreBillSignExpr(QString());
    const QString balance = QStringLiteral("sum(StoreBillTr.qty * ") + sign + QLatin1Char(')');
    const QString bought = QStringLiteral("StoreBillTr.tc in ('PU','OI')");
    // Lines other than purchases count as price 0, so the maximum is the highest purchase price: a
    // PU line at 12 and a line of another kind at 15 give 12. When it is not above 0, the price in
    // medimast is taken.
    const QString lineMrp = QStringLiteral("max(StoreBillTr.mrp * ") +
                            SqlIif(bought, QStringLiteral("1"), QStringLiteral("0")) +
                            QLatin1Char(')');
    QString sql = QStringLiteral("select ");
    if (batchWise)
        sql += QStringLiteral("StoreBillTr.codefld1 as batch, max(") +
               SqlIif(bought, QStringLiteral("StoreBillTr.expdt"), QStringLiteral("null")) +
               QStringLiteral(") as maxExpdate, ");
    else
        sql += QStringLiteral("'' as batch, '' as maxExpdate, ");
    sql += balance + QStringLiteral(" as B, ") +
           SqlIif(lineMrp + QStringLiteral(" > 0"), lineMrp, QStringLiteral("max(medimast.mrp)")) +
           QStringLiteral(
               " as smrp, max(StoreBillTr.QtyPerPack) as qpp from StoreBillTr left "
               "outer join medimast on StoreBillTr.icode = medimast.code where "
               "StoreBillTr.icode = ? and StoreBillTr.gcode = ?");
    // The lines of the bill left out then count neither in the balance nor in the price.
    if (leaveBillOut)
        sql += QStringLiteral(" AND NOT ( StoreBillTr.BILLNO = ? AND StoreBillTr.TC = ? )");
    sql += batchWise ? QStringLiteral(" group by StoreBillTr.codefld1, StoreBillTr.icode")
                     : QStringLiteral(" group by StoreBillTr.icode");
    // Without this clause, groups at zero and below zero are listed too.
    if (!withZeroBalances) sql += QStringLiteral(" HAVING ") + balance + QStringLiteral(" > 0 ");
    return sql;
}

QString StoreBatchMrpFillSql(const QStringList& batches) {
    // There is no store condition, so purchases into any store match, and a batch bought several
    // times returns several rows in no set order.
    return QStringLiteral(
               "select codefld1, expdt, mrp from storebilltr where icode = ? and "
               "codefld1 in ") +
           SqlInList(batches) + QStringLiteral(" and tc in ('PU','OI') ");
}

}  // namespace core
