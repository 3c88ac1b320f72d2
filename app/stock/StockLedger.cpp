#include "StockLedger.h"

#include <QHash>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/SqlDialect.h"
#include "app/core/StockMonths.h"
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

base::DateTime firstOfMonth(const base::DateTime& date) {
    return base::DateTime::fromParts(date.year(), date.month(), 1);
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

double ItemOpeningBalance(const QString& icode, const base::DateTime& fromDate,
                          db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    if (fromDate.datePart().addDays(-1) == OpenEndDate()) {
        db::Recordset rs =
            conn.query(QStringLiteral("select balance from labitemmast where code = ?"), {icode});
        return rs.eof() ? 0 : core::ToDbl(rs.value(0));
    }
    const base::DateTime from = fromDate.datePart();
    db::Recordset rs;
    if (core::StockMonthsKept(conn)) {
        // The months carried before the from-date's month, and that month's lines
        // before the from-date.
        const base::DateTime monthStart = firstOfMonth(from);
        const int month = core::StockMonthOf(from);
        // The month the opening stands on agrees with its lines first (lines an
        // earlier version wrote without it).
        core::CheckStockMonth(conn, core::StockMonthBefore(month), icode);
        rs = conn.query(QStringLiteral("select sum(u.q) from (select o.balance as q from (") +
                            core::StockMonthOpeningsSql(QStringLiteral("h.icode = ?")) +
                            QStringLiteral(") o union all select labbilltr.qty * ") + weightSql() +
                            QStringLiteral(" as q from labbilltr where labbilltr.icode = ? and "
                                           "labbilltr.bdate >= ? and labbilltr.bdate < ?) u"),
                        {month, month, icode, icode, monthStart, from});
    } else {
        rs = conn.query(QStringLiteral("select sum(labbilltr.qty * ") + weightSql() +
                            QStringLiteral(") from labbilltr where labbilltr.icode = ? and "
                                           "labbilltr.bdate < ?"),
                        {icode, from});
    }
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

namespace {

// The summary's conditions on the item range and the bill kind, over a code and a
// kind column, with their values.
QStringList summaryConditions(const SummaryRequest& q, const QString& code, const QString& kind,
                              db::Params& params) {
    QStringList conditions;
    if (!q.fromItem.trimmed().isEmpty()) {
        conditions << code + QStringLiteral(" >= ?");
        params.push_back(q.fromItem.trimmed());
    }
    if (q.kind == SummaryKind::Purchase) conditions << kind + QStringLiteral(" = 'PU'");
    if (q.kind == SummaryKind::Sale) conditions << kind + QStringLiteral(" = 'IS'");
    if (!q.toItem.trimmed().isEmpty()) {
        conditions << code + QStringLiteral(" <= ?");
        params.push_back(q.toItem.trimmed());
    }
    return conditions;
}

// The same, each after " and ", on the lines.
QString lineConditions(const SummaryRequest& q, db::Params& params) {
    QString sql;
    for (const QString& c : summaryConditions(q, QStringLiteral("labbilltr.icode"),
                                              QStringLiteral("labbilltr.tc"), params))
        sql += QStringLiteral(" and ") + c;
    return sql;
}

// The sums of the summary over the lines of `from` ("labbilltr ..." or a union of
// the carried stock and the lines), grouped by item, with the screen's row
// conditions; `counted` (a count of lines) keeps an item that has none out.
QString summaryOf(const SummaryRequest& q, const QString& from, const QString& counted) {
    QString sql = QStringLiteral(
                      "select u.icode as ItemCode, (select max(name) from labitemmast where "
                      "labitemmast.code = u.icode) as ItemName, sum(u.op) as OpeningBal, "
                      "sum(u.rc) as ReceiveQty, sum(u.iss) as IssueQty, sum(u.cl) as CloseBal "
                      "from (") +
                  from + QStringLiteral(") u group by u.icode");
    QStringList having;
    if (!counted.isEmpty()) having << counted;
    if (q.onlyAffected) having << QStringLiteral("(sum(u.rc) > 0 or sum(u.iss) > 0)");
    if (q.onlyNegative) having << QStringLiteral("sum(u.cl) < 0");
    if (!having.isEmpty()) sql += QStringLiteral(" having ") + having.join(QStringLiteral(" and "));
    return sql + QStringLiteral(" order by u.icode");
}

}  // namespace

std::vector<SummaryRow> ReadStockSummary(const SummaryRequest& q, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const base::DateTime from = q.fromDate.datePart();
    const base::DateTime before = dayAfter(q.toDate);
    const bool carried = core::StockMonthsKept(conn);
    // With the carried stock no line of the years before the period is read. The
    // opening stands either on the months carried before the from-date's month plus
    // that month's lines before the from-date, or on the months carried up to that
    // month's end less its lines from the from-date on: whichever reads fewer lines
    // beside the period's (the second none where the period runs past the month).
    const base::DateTime opensAt = before < from ? before : from;
    const int month = core::StockMonthOf(opensAt);
    const base::DateTime monthStart = firstOfMonth(opensAt);
    const base::DateTime monthEnd = firstOfMonth(monthStart.addDays(31));
    const bool fromMonthEnd = carried && !(before < from) &&
                              monthEnd.serial() - before.serial() < from.serial() - monthStart.serial();
    db::Params params;
    QString sql;
    if (carried) {
        // The month the opening stands on agrees with its lines first (lines an
        // earlier version wrote without it).
        core::CheckStockMonth(conn, fromMonthEnd ? month : core::StockMonthBefore(month));
        const int after = fromMonthEnd ? core::StockMonthOf(monthEnd) : month;
        params = {after, after};
        sql = QStringLiteral(
                  "select o.icode, o.balance as op, 0 as rc, 0 as iss, o.balance as cl, "
                  "o.linecount as n from (") +
              core::StockMonthOpeningsSql(
                  summaryConditions(q, QStringLiteral("h.icode"), QStringLiteral("h.tc"), params)
                      .join(QStringLiteral(" and "))) +
              QStringLiteral(") o union all ");
    }
    // The lines summed by item, direction and part of the range first (a sort of
    // small rows), then weighed: a few rows an item, not every line. The range is cut
    // once: at the from-date where the opening adds the lines before it; where it
    // takes the lines from the from-date on, at the month's end or the to-date,
    // whichever comes first, the part after it past the period (the month's lines
    // after the to-date, taken from opening and closing) or inside it (the days
    // after the month's end).
    QString cut, range;
    // The opening, the period and the closing of each part (0, then 1) of each line,
    // by its quantity, and the lines up to the to-date it counts to the carried ones.
    struct Role {
        const char *op, *per, *cl, *n;
    };
    Role first, second;
    if (fromMonthEnd) {
        const bool pastPeriod = before < monthEnd;
        cut = QStringLiteral("case when labbilltr.bdate < ? then 0 else 1 end");
        params.push_back(pastPeriod ? before : monthEnd);
        range = QStringLiteral("labbilltr.bdate >= ? and labbilltr.bdate < ?");
        params.insert(params.end(), {from, pastPeriod ? monthEnd : before});
        first = {"-g.q", "g.q", "0", "0"};
        second = pastPeriod ? Role{"-g.q", "0", "-g.q", "-g.c"} : Role{"0", "g.q", "g.q", "g.c"};
    } else {
        cut = QStringLiteral("case when labbilltr.bdate < ? then 0 else 1 end");
        params.push_back(from);
        range = carried ? QStringLiteral("labbilltr.bdate >= ? and labbilltr.bdate < ?")
                        : QStringLiteral("labbilltr.bdate < ?");
        if (carried) params.push_back(monthStart);
        params.push_back(before);
        first = {"g.q", "0", "g.q", "g.c"};
        second = {"0", "g.q", "g.q", "g.c"};
    }
    const auto part = [&first, &second](const char* Role::* of) {
        return QStringLiteral("(case when g.part = 0 then ") + QLatin1String(first.*of) +
               QStringLiteral(" else ") + QLatin1String(second.*of) + QStringLiteral(" end)");
    };
    const QString ri = QStringLiteral("g.ri");
    const QString weight = core::StockMovementSignSql(ri);
    // The local file sorts the lines by their codes as stored (a byte compare, not
    // the program's own text compare at every step of the sort): the spellings of
    // one code meet again in the grouping by item, the kinds in the weights, both
    // compared as the columns compare.
    const QString exactly = conn.isLocalFile() ? QStringLiteral(" collate binary") : QString();
    sql += QStringLiteral("select g.icode, ") + part(&Role::op) + QStringLiteral(" * ") + weight +
           QStringLiteral(" as op, ") + part(&Role::per) + QStringLiteral(" * ") +
           core::StockMovementSignSql(ri, QStringLiteral("R")) + QStringLiteral(" as rc, ") +
           part(&Role::per) + QStringLiteral(" * ") +
           core::StockMovementSignSql(ri, QStringLiteral("I")) + QStringLiteral(" as iss, ") +
           part(&Role::cl) + QStringLiteral(" * ") + weight + QStringLiteral(" as cl, ") +
           part(&Role::n) +
           QStringLiteral(" as n from (select labbilltr.icode, labbilltr.ri, ") + cut +
           QStringLiteral(" as part, sum(labbilltr.qty) as q, count(*) as c from labbilltr where ") +
           range + QStringLiteral(" and labbilltr.icode is not null");
    sql += lineConditions(q, params) +
           QStringLiteral(" group by labbilltr.icode") + exactly + QStringLiteral(", labbilltr.ri") +
           exactly + QStringLiteral(", part) g");
    sql = summaryOf(q, sql, QStringLiteral("sum(u.n) > 0"));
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
