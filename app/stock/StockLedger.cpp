#include "StockLedger.h"

#include <QHash>
#include <optional>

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
        db::Params params;
        const QString openings = core::StockMonthOpeningsSql(
            conn, month, QStringLiteral("h.icode = ?"), {icode}, params);
        params.insert(params.end(), {icode, monthStart, from});
        rs = conn.query(QStringLiteral("select sum(u.q) from (select o.balance as q from (") +
                            openings + QStringLiteral(") o union all select labbilltr.qty * ") +
                            weightSql() +
                            QStringLiteral(" as q from labbilltr where labbilltr.icode = ? and "
                                           "labbilltr.bdate >= ? and labbilltr.bdate < ?) u"),
                        params);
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

// How the lines of one part of the range count, each -1, 0 or 1: their quantity
// into the opening, the period and the closing, their number into the lines up to
// the to-date.
struct Role {
    int op = 0, per = 0, cl = 0, n = 0;
};

// Where a summary's opening stands and which lines it reads.
struct SummaryPlan {
    bool carried = false;
    int checked = 0;  // the carried month the opening stands on, checked first
    int after = 0;    // the openings: each pair's last carried month before this one
    // The lines read: from rangeFrom (with the carried stock only) up to rangeBefore;
    // those before the cut are part 0, the others part 1.
    base::DateTime rangeFrom, rangeBefore, cut;
    Role first, second;
};

// With the carried stock no line of the years before the period is read. The
// opening stands either on the months carried before the from-date's month plus
// that month's lines before the from-date, or on the months carried up to that
// month's end less its lines from the from-date on: whichever reads fewer lines
// beside the period's (the second none where the period runs past the month). The
// range is cut once: at the from-date where the opening adds the lines before it;
// where it takes the lines from the from-date on, at the month's end or the
// to-date, whichever comes first, the part after it past the period (the month's
// lines after the to-date, taken from opening and closing) or inside it (the days
// after the month's end).
SummaryPlan planSummary(const SummaryRequest& q, bool carried) {
    const base::DateTime from = q.fromDate.datePart();
    const base::DateTime before = dayAfter(q.toDate);
    const base::DateTime opensAt = before < from ? before : from;
    const int month = core::StockMonthOf(opensAt);
    const base::DateTime monthStart = firstOfMonth(opensAt);
    const base::DateTime monthEnd = firstOfMonth(monthStart.addDays(31));
    const bool fromMonthEnd =
        carried && !(before < from) &&
        monthEnd.serial() - before.serial() < from.serial() - monthStart.serial();
    SummaryPlan p;
    p.carried = carried;
    p.checked = fromMonthEnd ? month : core::StockMonthBefore(month);
    p.after = fromMonthEnd ? core::StockMonthOf(monthEnd) : month;
    if (fromMonthEnd) {
        const bool pastPeriod = before < monthEnd;
        p.cut = pastPeriod ? before : monthEnd;
        p.rangeFrom = from;
        p.rangeBefore = pastPeriod ? monthEnd : before;
        p.first = {-1, 1, 0, 0};
        p.second = pastPeriod ? Role{-1, 0, -1, -1} : Role{0, 1, 1, 1};
    } else {
        p.cut = from;
        if (carried) p.rangeFrom = monthStart;
        p.rangeBefore = before;
        p.first = {1, 0, 1, 1};
        p.second = {0, 1, 1, 1};
    }
    return p;
}

// The carried openings of the summary's pairs (StockMonthOpeningsSql), its values
// appended to `params`.
QString summaryOpenings(db::Connection& conn, const SummaryRequest& q, int after,
                        db::Params& params) {
    db::Params headParams;
    const QString heads =
        summaryConditions(q, QStringLiteral("h.icode"), QStringLiteral("h.tc"), headParams)
            .join(QStringLiteral(" and "));
    return core::StockMonthOpeningsSql(conn, after, heads, headParams, params);
}

// The bytes a text cell holds as the database returned it.
QByteArray storedBytes(const db::Recordset& rs, int row, int field) {
    const db::Recordset::Peek cell = rs.peek(row, field);
    return cell.isUtf8() ? cell.utf8().toByteArray() : core::ToStr(cell.value()).toUtf8();
}

// The weight of a kind of line as stored, where its bytes settle it whatever the
// database's comparison: a code of the weights exactly as listed, or printable
// ASCII that no case or trailing blanks make one. Nothing where only the
// database's comparison can tell ("r", "I ", letters outside ASCII).
std::optional<int> settledWeight(const QByteArray& stored) {
    const QString text = QString::fromUtf8(stored);
    const int weight = core::StockMovementSign(text);
    if (weight != 0) {
        if (text == text.trimmed().toUpper()) return weight;
        return std::nullopt;
    }
    for (const char c : stored)
        if (c < 0x20 || c > 0x7e) return std::nullopt;
    return 0;
}

// The weights of the few spellings of kinds a period's lines hold, each settled once.
class KindWeights {
public:
    std::optional<int> of(const db::Recordset::Peek& kind) {
        if (!kind.isUtf8() && kind.value().isNull()) return 0;
        const QByteArray stored =
            kind.isUtf8() ? QByteArray::fromRawData(kind.utf8().data(), kind.utf8().size())
                          : core::ToStr(kind.value()).toUtf8();
        for (const auto& [spelling, weight] : known_)
            if (spelling == stored) return weight;
        known_.push_back({QByteArray(stored.constData(), stored.size()), settledWeight(stored)});
        return known_.back().second;
    }

private:
    std::vector<std::pair<QByteArray, std::optional<int>>> known_;
};

// The summary summed here: the items grouped in the database (as it compares codes),
// then the period's lines as the date's index returns them and each pair's opening,
// added to their item in one pass. The database's own grouping of the lines sorts
// every one of them first, which costs about as much as reading them. A line finds
// its item by the stored bytes of its code, so this holds only where each item's
// carried pairs spell its code alike and every line spells it so, and a line's
// kind is weighed here only where its bytes settle its weight; elsewhere (codes or
// kinds written in several spellings, lines of a pair the carried stock lacks)
// nothing, and the database groups.
std::optional<std::vector<SummaryRow>> summedHere(db::Connection& conn, const SummaryRequest& q,
                                                  const SummaryPlan& p) {
    // The items: the carried pairs' codes grouped as the database compares them, in
    // its order, with their names and how many spellings each has.
    db::Params itemParams;
    const QStringList heads =
        summaryConditions(q, QStringLiteral("h.icode"), QStringLiteral("h.tc"), itemParams);
    db::Recordset items = conn.query(
        QStringLiteral("select h.icode, (select max(name) from labitemmast where "
                       "labitemmast.code = h.icode), count(distinct hex(h.icode)) from ") +
            core::StockMonthTable() + QStringLiteral(" h where h.mon = 0") +
            (heads.isEmpty() ? QString()
                             : QStringLiteral(" and ") + heads.join(QStringLiteral(" and "))) +
            QStringLiteral(" group by h.icode order by h.icode"),
        itemParams);
    // Each item's quantities by part and weight (-1, 0, 1) and its lines by part.
    struct Sums {
        double opening = 0, carriedLines = 0;
        double qty[2][3] = {};
        double lines[2] = {};
    };
    std::vector<Sums> sums(size_t(items.recordCount()));
    QHash<QByteArray, int> itemOfCode;
    itemOfCode.reserve(items.recordCount());
    for (int r = 0; r < items.recordCount(); ++r) {
        if (core::ToDbl(items.cell(r, 2)) != 1) return std::nullopt;
        itemOfCode.insert(storedBytes(items, r, 0), r);
    }
    // The lines and the pairs' openings in one statement, so that both stand on the
    // same postings (a posting between two statements would count on one side only).
    // The lines come first, whose columns give the set's kinds of cells (codes and
    // kinds kept as stored until read); an opening is the part 2, its balance in the
    // quantity's place and its line count in that of the quantity read again (a
    // column of the lines' index: a number, on a server too).
    db::Params params{p.cut, p.rangeFrom, p.rangeBefore};
    const QString lines =
        QStringLiteral(
            "select labbilltr.icode, labbilltr.ri, case when labbilltr.bdate < ? then 0 else 1 "
            "end, labbilltr.qty, labbilltr.qty from labbilltr where labbilltr.bdate >= ? and "
            "labbilltr.bdate < ? and labbilltr.icode is not null") +
        lineConditions(q, params);
    const QString openings = summaryOpenings(conn, q, p.after, params);
    db::Recordset rs = conn.query(
        lines +
            QStringLiteral(" union all select o.icode, o.tc, 2, o.balance, o.linecount from (") +
            openings + QStringLiteral(") o"),
        params);
    KindWeights weights;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const db::Recordset::Peek code = rs.peek(r, 0);
        const auto item = code.isUtf8() ? itemOfCode.constFind(QByteArray::fromRawData(
                                              code.utf8().data(), code.utf8().size()))
                                        : itemOfCode.constFind(core::ToStr(code.value()).toUtf8());
        // (a pair the items did not list: a posting of a new one came between them)
        if (item == itemOfCode.constEnd()) return std::nullopt;
        Sums& s = sums[size_t(*item)];
        const double part = core::ToDbl(rs.peek(r, 2).value());
        if (part == 2) {
            s.opening += core::ToDbl(rs.peek(r, 3).value());
            s.carriedLines += core::ToDbl(rs.peek(r, 4).value());
            continue;
        }
        const std::optional<int> weight = weights.of(rs.peek(r, 1));
        if (!weight) return std::nullopt;
        const int at = part == 0 ? 0 : 1;
        s.lines[at] += 1;
        const db::Recordset::Peek qty = rs.peek(r, 3);
        // A line without a quantity counts, and moves nothing (as sum() leaves it out).
        if (!qty.value().isNull()) s.qty[at][*weight + 1] += core::ToDbl(qty.value());
    }
    std::vector<SummaryRow> rows;
    for (int r = 0; r < items.recordCount(); ++r) {
        const Sums& s = sums[size_t(r)];
        SummaryRow row;
        row.opening = row.closing = s.opening;
        double counted = s.carriedLines;
        for (int part = 0; part < 2; ++part) {
            const Role& role = part == 0 ? p.first : p.second;
            for (int weight = -1; weight <= 1; ++weight) {
                const double moved = s.qty[part][weight + 1];
                row.opening += role.op * weight * moved;
                row.closing += role.cl * weight * moved;
                if (weight > 0) row.received += role.per * moved;
                if (weight < 0) row.issued += role.per * moved;
            }
            counted += role.n * s.lines[part];
        }
        if (!(counted > 0)) continue;
        if (q.onlyAffected && !(row.received > 0 || row.issued > 0)) continue;
        if (q.onlyNegative && !(row.closing < 0)) continue;
        row.code = core::ToStr(items.cell(r, 0));
        row.name = core::ToStr(items.cell(r, 1));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A role's factor on a column of the grouped lines ("g.q"), in SQL.
QString factorSql(int factor, const char* column) {
    if (factor == 0) return QStringLiteral("0");
    return (factor < 0 ? QStringLiteral("-") : QString()) + QLatin1String(column);
}

}  // namespace

std::vector<SummaryRow> ReadStockSummary(const SummaryRequest& q, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const SummaryPlan p = planSummary(q, core::StockMonthsKept(conn));
    db::Params params;
    QString sql;
    if (p.carried) {
        // The month the opening stands on agrees with its lines first (lines an
        // earlier version wrote without it).
        core::CheckStockMonth(conn, p.checked);
        if (std::optional<std::vector<SummaryRow>> rows = summedHere(conn, q, p)) return *rows;
        sql = QStringLiteral(
                  "select o.icode, o.balance as op, 0 as rc, 0 as iss, o.balance as cl, "
                  "o.linecount as n from (") +
              summaryOpenings(conn, q, p.after, params) + QStringLiteral(") o union all ");
    }
    // The lines summed by item, direction and part of the range first (a sort of
    // small rows), then weighed: a few rows an item, not every line.
    params.push_back(p.cut);
    QString range;
    if (p.carried) {
        range = QStringLiteral("labbilltr.bdate >= ? and labbilltr.bdate < ?");
        params.insert(params.end(), {p.rangeFrom, p.rangeBefore});
    } else {
        range = QStringLiteral("labbilltr.bdate < ?");
        params.push_back(p.rangeBefore);
    }
    const auto part = [&p](int Role::*of, const char* column) {
        return QStringLiteral("(case when g.part = 0 then ") + factorSql(p.first.*of, column) +
               QStringLiteral(" else ") + factorSql(p.second.*of, column) + QStringLiteral(" end)");
    };
    const QString ri = QStringLiteral("g.ri");
    const QString weight = core::StockMovementSignSql(ri);
    // The local file sorts the lines by their codes as stored (a byte compare, not
    // the program's own text compare at every step of the sort): the spellings of
    // one code meet again in the grouping by item, the kinds in the weights, both
    // compared as the columns compare.
    const QString exactly = conn.isLocalFile() ? QStringLiteral(" collate binary") : QString();
    sql += QStringLiteral("select g.icode, ") + part(&Role::op, "g.q") + QStringLiteral(" * ") +
           weight + QStringLiteral(" as op, ") + part(&Role::per, "g.q") + QStringLiteral(" * ") +
           core::StockMovementSignSql(ri, QStringLiteral("R")) + QStringLiteral(" as rc, ") +
           part(&Role::per, "g.q") + QStringLiteral(" * ") +
           core::StockMovementSignSql(ri, QStringLiteral("I")) + QStringLiteral(" as iss, ") +
           part(&Role::cl, "g.q") + QStringLiteral(" * ") + weight + QStringLiteral(" as cl, ") +
           part(&Role::n, "g.c") +
           QStringLiteral(
               " as n from (select labbilltr.icode, labbilltr.ri, case when "
               "labbilltr.bdate < ? then 0 else 1 end as part, sum(labbilltr.qty) as "
               "q, count(*) as c from labbilltr where ") +
           range + QStringLiteral(" and labbilltr.icode is not null");
    sql += lineConditions(q, params) + QStringLiteral(" group by labbilltr.icode") + exactly +
           QStringLiteral(", labbilltr.ri") + exactly + QStringLiteral(", part) g");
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
