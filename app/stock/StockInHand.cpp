/*
 * Builds one select over billtr, clause by clause, and runs it once for the three sums. The weight
 * expression goes into the statement's text, while dates, codes and filter values travel as
 * parameters. Placeholders are positional, so each clause must add its text and its values in the
 * same order.
 */
#include "StockInHand.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SqlDialect.h"
#include "app/core/ValueTests.h"

namespace stock {

QString BillLineFilter(const QString& mode) {
    return core::StockMovementSignSql(QStringLiteral("billtr.RI"), mode,
                                      QStringLiteral("billtr.cancel"));
}

StockInHandSums StockInHand(const QString& icode, const base::DateTime& dateArg,
                            const StockInHandFilter& f, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // With previousDay and no keepTime, 10 March 14:30 becomes 9 March, and the bound is 10 March
    // 00:00.
    base::DateTime date = f.previousDay ? dateArg.addDays(-1) : dateArg;
    // The whole day counts: a line of its last minute too.
    const base::DateTime bound = f.keepTime ? date : date.datePart().addDays(1);
    const QString weight = BillLineFilter(QString());
    QString sql = QStringLiteral("select sum(qty * ") + weight +
                  QStringLiteral(") as sumqty, sum(qty2 * ") + weight +
                  QStringLiteral(") as sumqty2, sum(qty3 * ") + weight +
                  QStringLiteral(") as sumqty3 from billtr where icode = ? and ") +
                  core::SqlQuoteName(QStringLiteral("DATE")) + QStringLiteral(" < ?");
    db::Params params{icode, bound};
    auto given = [](const QString& s) { return !s.trimmed().isEmpty(); };
    // The column name is spliced in unbound, so pass only literals from the code.
    auto equals = [&](const char* column, const QString& value) {
        sql += QStringLiteral(" and ") + QLatin1String(column) + QStringLiteral(" = ?");
        params.push_back(value);
    };
    if (given(f.leaveOutBill)) {
        // Number and kind must both match: a bill of the same number but another kind still
        // counts.
        sql += QStringLiteral(" and not (billno = ? and tc = ?)");
        params.push_back(f.leaveOutBill);
        params.push_back(f.leaveOutTc);
    }
    if (given(f.secondAccount)) equals("acode", f.secondAccount);
    // A second account alone does not lift this condition.
    if (!given(f.account))
        sql += QStringLiteral(" and (notIncludeinStockHand is null or notIncludeinStockHand = 0)");
    // A blank batch value is still compared; only "@#" skips it, and the later batch fields with
    // it.
    if (f.batch1.trimmed() != QLatin1String("@#")) {
        equals("codefld1", f.batch1);
        if (f.batch2.trimmed() != QLatin1String("@#")) {
            equals("codefld2", f.batch2);
            if (f.batch3.trimmed() != QLatin1String("@#")) equals("codefld3", f.batch3);
        }
    }
    if (given(f.account)) equals("acode", f.account);
    if (given(f.purchaseBill)) equals("purcbillno", f.purchaseBill);
    if (given(f.godown)) equals("godowncode", f.godown);
    StockInHandSums sums;
    db::Recordset rs = conn.query(sql, params);
    for (; !rs.eof(); rs.moveNext()) {
        sums.qty += core::ToDbl(rs.value(0));
        sums.qty2 += core::ToDbl(rs.value(1));
        sums.qty3 += core::ToDbl(rs.value(2));
    }
    return sums;
}

}  // namespace stock
