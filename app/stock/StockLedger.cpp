#include "StockLedger.h"

#include <QHash>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/SqlDialect.h"
#include "app/core/TableDeclarations.h"
#include "app/core/ValueTests.h"
#include "platform/base/Error.h"

namespace stock {

namespace {

QString weightSql(const QString& mode = {}) {
    return core::StockMovementSignSql(QStringLiteral("labbilltr.ri"), mode);
}

base::DateTime dayAfter(const base::DateTime& date) {
    return date.datePart().addDays(1);
}

QString marks(int count) {
    QStringList m;
    for (int i = 0; i < count; ++i) m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

// The purchase bill numbers the accounting side keeps for the receipts and
// sales returns among the ledger's lines, in one statement. The table is the
// accounting side's and may not be there at all: the lines then show their own
// numbers.
QHash<QString, QString> purchaseBillNumbers(db::Connection& conn, const QString& icode,
                                            const base::DateTime& from,
                                            const base::DateTime& before) {
    QHash<QString, QString> numbers;
    if (!core::TableExists(QStringLiteral("bill"), &conn)) return numbers;
    try {
        db::Recordset rs = conn.query(
            QStringLiteral("select billno, tc, pbillno from bill where billno in (select "
                           "labbilltr.billno from labbilltr where labbilltr.icode = ? and "
                           "labbilltr.bdate >= ? and labbilltr.bdate < ?)"),
            {icode, from, before});
        for (; !rs.eof(); rs.moveNext()) {
            const QString pbill = core::ToStr(rs.value(2)).trimmed();
            if (pbill.isEmpty()) continue;
            numbers.insert(core::ToStr(rs.value(0)).trimmed().toUpper() + QLatin1Char('|') +
                               core::ToStr(rs.value(1)).trimmed().toUpper(),
                           pbill);
        }
    } catch (const base::Error& e) {
        // A bill table of another layout: the ledger goes on with the lines' own numbers.
        core::LogError(QStringLiteral("Purchase bill numbers: ") + e.description(), false, 1, &e);
    }
    return numbers;
}

}  // namespace

base::DateTime OpenEndDate() {
    return base::DateTime::fromParts(2099, 1, 1);
}

QString ItemOpeningBalanceSql() {
    return QStringLiteral("select sum(labbilltr.qty * ") + weightSql() +
           QStringLiteral(") from labbilltr where labbilltr.icode = ? and labbilltr.bdate < ?");
}

double ItemOpeningBalance(const QString& icode, const base::DateTime& fromDate,
                          db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    if (fromDate.datePart().addDays(-1) == OpenEndDate()) {
        db::Recordset rs =
            conn.query(QStringLiteral("select balance from labitemmast where code = ?"), {icode});
        return rs.eof() ? 0 : core::ToDbl(rs.value(0));
    }
    db::Recordset rs = conn.query(ItemOpeningBalanceSql(), {icode, fromDate.datePart()});
    return rs.eof() ? 0 : core::ToDbl(rs.value(0));
}

QString ItemLedgerMovementSql(int kindCount) {
    QString sql = QStringLiteral(
        "select bdate, qty, ri, billno, tc, rate, icode from labbilltr where icode = ? and "
        "ri in ('R','I','S') and bdate >= ? and bdate < ?");
    if (kindCount > 0) sql += QStringLiteral(" and tc in (") + marks(kindCount) + QLatin1Char(')');
    return sql + QStringLiteral(" order by bdate, billno, tc");
}

ItemLedgerData ReadItemLedger(const QString& icode, const base::DateTime& fromDate,
                              const base::DateTime& toDate, const QStringList& kinds,
                              db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    ItemLedgerData data;
    data.opening = ItemOpeningBalance(icode, fromDate, &conn);
    const base::DateTime from = fromDate.datePart();
    const base::DateTime before = dayAfter(toDate);
    db::Params params{icode, from, before};
    for (const QString& k : kinds) params.push_back(k);
    db::Recordset rs = conn.query(ItemLedgerMovementSql(int(kinds.size())), params);
    data.lines.reserve(size_t(rs.recordCount()));
    bool anyPurchase = false;
    double balance = data.opening;
    for (; !rs.eof(); rs.moveNext()) {
        LedgerLine l;
        l.bdate = core::ToDate(rs.value(0));
        l.qty = core::ToDbl(rs.value(1));
        l.weight = core::StockMovementSign(rs.value(2));
        l.billno = core::ToStr(rs.value(3));
        l.tc = core::ToStr(rs.value(4));
        l.rate = core::ToDbl(rs.value(5));
        l.icode = core::ToStr(rs.value(6));
        l.shownBill = l.billno;
        // Added from the stored quantities: rounding is for the eye only.
        balance += l.weight * l.qty;
        l.balance = balance;
        const QString kind = l.tc.trimmed().toUpper();
        if (kind == QLatin1String("PU") || kind == QLatin1String("SR")) anyPurchase = true;
        data.lines.push_back(std::move(l));
    }
    if (anyPurchase) {
        const QHash<QString, QString> numbers = purchaseBillNumbers(conn, icode, from, before);
        if (!numbers.isEmpty())
            for (LedgerLine& l : data.lines) {
                const QString kind = l.tc.trimmed().toUpper();
                if (kind != QLatin1String("PU") && kind != QLatin1String("SR")) continue;
                const auto it =
                    numbers.constFind(l.billno.trimmed().toUpper() + QLatin1Char('|') + kind);
                if (it != numbers.constEnd()) l.shownBill = *it;
            }
    }
    return data;
}

std::vector<SummaryRow> ReadStockSummary(const SummaryRequest& q, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const base::DateTime from = q.fromDate.datePart();
    const base::DateTime before = dayAfter(q.toDate);
    const QString inPeriod = core::SqlIif(QStringLiteral("labbilltr.bdate >= ?"),
                                          QStringLiteral("1"), QStringLiteral("0"));
    const QString opening = QStringLiteral("sum(labbilltr.qty * ") + weightSql() +
                            QStringLiteral(" * ") +
                            core::SqlIif(QStringLiteral("labbilltr.bdate < ?"), QStringLiteral("1"),
                                         QStringLiteral("0")) +
                            QLatin1Char(')');
    const QString received = QStringLiteral("sum(labbilltr.qty * ") +
                             weightSql(QStringLiteral("R")) + QStringLiteral(" * ") + inPeriod +
                             QLatin1Char(')');
    const QString issued = QStringLiteral("sum(labbilltr.qty * ") + weightSql(QStringLiteral("I")) +
                           QStringLiteral(" * ") + inPeriod + QLatin1Char(')');
    const QString closing = QStringLiteral("sum(labbilltr.qty * ") + weightSql() + QLatin1Char(')');
    QString sql = QStringLiteral(
                      "select labbilltr.icode as ItemCode, (select max(name) from labitemmast "
                      "where labitemmast.code = labbilltr.icode) as ItemName, ") +
                  opening + QStringLiteral(" as OpeningBal, ") + received +
                  QStringLiteral(" as ReceiveQty, ") + issued + QStringLiteral(" as IssueQty, ") +
                  closing + QStringLiteral(" as CloseBal from labbilltr where labbilltr.bdate < ?");
    db::Params params{from, from, from, before};
    if (!q.fromItem.trimmed().isEmpty()) {
        sql += QStringLiteral(" and labbilltr.icode >= ?");
        params.push_back(q.fromItem.trimmed());
    }
    if (q.kind == SummaryKind::Purchase) sql += QStringLiteral(" and labbilltr.tc = 'PU'");
    if (q.kind == SummaryKind::Sale) sql += QStringLiteral(" and labbilltr.tc = 'IS'");
    if (!q.toItem.trimmed().isEmpty()) {
        sql += QStringLiteral(" and labbilltr.icode <= ?");
        params.push_back(q.toItem.trimmed());
    }
    sql += QStringLiteral(" group by labbilltr.icode");
    QStringList having;
    if (q.onlyAffected) {
        having << QStringLiteral("(") + received + QStringLiteral(" > 0 or ") + issued +
                      QStringLiteral(" > 0)");
        params.push_back(from);
        params.push_back(from);
    }
    if (q.onlyNegative) having << closing + QStringLiteral(" < 0");
    if (!having.isEmpty()) sql += QStringLiteral(" having ") + having.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by labbilltr.icode");
    std::vector<SummaryRow> rows;
    db::Recordset rs = conn.query(sql, params);
    for (; !rs.eof(); rs.moveNext()) {
        SummaryRow r;
        r.code = core::ToStr(rs.value(0));
        r.name = core::ToStr(rs.value(1));
        r.opening = core::ToDbl(rs.value(2));
        r.received = core::ToDbl(rs.value(3));
        r.issued = core::ToDbl(rs.value(4));
        r.closing = core::ToDbl(rs.value(5));
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<ItemWiseRow> ReadItemWiseLedger(const QStringList& codes,
                                            const base::DateTime& fromDate,
                                            const base::DateTime& toDate, db::Connection* connArg) {
    std::vector<ItemWiseRow> rows;
    if (codes.isEmpty()) return rows;
    db::Connection& conn = core::ConnOr(connArg);
    db::Params params;
    for (const QString& c : codes) params.push_back(c);
    params.push_back(fromDate.datePart());
    params.push_back(dayAfter(toDate));
    db::Recordset rs = conn.query(
        QStringLiteral("select icode, bdate, billno, qty, ri from labbilltr where icode in (") +
            marks(int(codes.size())) +
            QStringLiteral(") and bdate >= ? and bdate < ? order by icode, bdate, billno"),
        params);
    int sno = 0;
    bool started = false;
    QString current;
    QString itemdesc;
    double balance = 0;
    auto closeItem = [&] {
        if (!started) return;
        ItemWiseRow r;
        r.sno = ++sno;
        r.code = current;
        r.descr = QStringLiteral("Closing Balance");
        r.itemdesc = itemdesc;
        r.rbal = balance;
        rows.push_back(std::move(r));
    };
    for (; !rs.eof(); rs.moveNext()) {
        const QString icode = core::ToStr(rs.value(0)).trimmed().toUpper();
        const base::DateTime bdate = core::ToDate(rs.value(1));
        if (!started || icode != current) {
            closeItem();
            started = true;
            current = icode;
            db::Recordset name =
                conn.query(QStringLiteral("select name from labitemmast where code = ?"), {icode});
            itemdesc = icode + QLatin1Char('(') +
                       (name.eof() ? QString() : core::ToStr(name.value(0)).trimmed()) +
                       QLatin1Char(')');
            balance = ItemOpeningBalance(core::ToStr(rs.value(0)), fromDate, &conn);
            ItemWiseRow r;
            r.sno = ++sno;
            r.code = icode;
            r.descr = QStringLiteral("Opening Balance");
            r.itemdesc = itemdesc;
            r.bdate = bdate;
            r.rbal = balance;
            rows.push_back(std::move(r));
        }
        ++sno;
        const double moved = core::StockMovementSign(rs.value(4)) * core::ToDbl(rs.value(3));
        if (moved == 0) continue;
        balance += moved;
        ItemWiseRow r;
        r.sno = sno;
        r.code = icode;
        r.descr = core::ToStr(rs.value(2));
        r.itemdesc = itemdesc;
        r.bdate = bdate;
        if (moved > 0)
            r.receive = moved;
        else
            r.issue = -moved;
        r.rbal = balance;
        rows.push_back(std::move(r));
    }
    closeItem();
    return rows;
}

}  // namespace stock
