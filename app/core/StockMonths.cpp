#include "StockMonths.h"

#include "AppState.h"
#include "Conversions.h"
#include "InTransaction.h"
#include "SaveLock.h"
#include "SqlDialect.h"
#include "TableDeclarations.h"
#include "ValueTests.h"
#include "schema/SchemaProgress.h"

namespace core {

namespace {

const QString& table() {
    static const QString t = QStringLiteral("LabStockMonth");
    return t;
}

// The weight of a stock line, as every reader weighs it.
QString lineWeight() {
    return StockMovementSignSql(QStringLiteral("labbilltr.ri"));
}

// The lengths labbilltr and the carried stock keep of a code and a kind.
constexpr int kCodeLength = 10, kKindLength = 2;

// The first row of a read, on both databases that keep the carried stock.
const QString kFirstRow = QStringLiteral(" limit 1");

// The lines the carried stock counts: an item's, with a date.
const QString kCountedLines =
    QStringLiteral("labbilltr.icode is not null and labbilltr.bdate is not null");

// The statements of one move, made once.
struct MoveStatements {
    QString head, month, update;
};
const MoveStatements& moveStatements() {
    static const MoveStatements s = [] {
        const QString& t = table();
        MoveStatements m;
        const QString missing = QStringLiteral(" and not exists (select 1 from ") + t +
                                QStringLiteral(" y where y.icode = ? and y.tc = ? and y.mon = ?)");
        // The head lists the pair for the readers; it carries nothing.
        m.head = QStringLiteral("insert into ") + t +
                 QStringLiteral(
                     " (icode, tc, mon, balance, linecount) select ?, ?, 0, 0, 0 from "
                     "(select 1 as one) d where 1 = 1") +
                 missing;
        // A month the pair had no line in starts from the last month before it (the
        // head at least), in that row's spelling of the code.
        m.month = QStringLiteral("insert into ") + t +
                  QStringLiteral(
                      " (icode, tc, mon, balance, linecount) select p.icode, p.tc, ?, "
                      "p.balance, p.linecount from ") +
                  t +
                  QStringLiteral(
                      " p where p.icode = ? and p.tc = ? and p.mon = (select x.mon "
                      "from ") +
                  t +
                  QStringLiteral(
                      " x where x.icode = ? and x.tc = ? and x.mon < ? order by x.mon "
                      "desc") +
                  kFirstRow + QLatin1Char(')') + missing;
        m.update = QStringLiteral("update ") + t +
                   QStringLiteral(
                       " set balance = balance + ?, linecount = linecount + ? where "
                       "icode = ? and tc = ? and mon >= ?");
        return m;
    }();
    return s;
}

bool holdsRow(db::Connection& c, const QString& from) {
    return !c.query(QStringLiteral("select 1 as one from ") + from + kFirstRow).eof();
}

// RebuildStockMonths in a transaction of its own under the save lock, so that no
// posting of another workstation falls between its reading and its writing; with
// onlyWhenEmpty, nothing where the table holds a row by then.
void remake(db::Connection& c, bool onlyWhenEmpty) {
    SaveLock lock(c);
    InTransaction(c, QStringLiteral("Undoing the carried stock"), [&] {
        lock.take();
        if (!onlyWhenEmpty || !holdsRow(c, table())) RebuildStockMonths(c);
    });
}

}  // namespace

const QString& StockMonthTable() {
    return table();
}

int StockMonthOf(const base::DateTime& date) {
    return date.year() * 100 + date.month();
}

QString StockMonthSql(const QString& dateColumn) {
    return QStringLiteral("year(") + dateColumn + QStringLiteral(") * 100 + month(") + dateColumn +
           QLatin1Char(')');
}

bool StockMonthsKept(db::Connection& conn) {
    if (!conn.isLocalFile() && conn.dialect() != db::Dialect::MySql) return false;
    return TableExists(table(), &conn);
}

void StockMonthMoves::add(const base::Value& icode, const base::Value& tc, const base::Value& ri,
                          double qty, const base::Value& bdate, int sign) {
    if (bdate.isNullOrEmpty()) return;
    addInMonth(icode, tc, ri, qty, StockMonthOf(ToDate(bdate)), sign);
}

void StockMonthMoves::addInMonth(const base::Value& icodeValue, const base::Value& tcValue,
                                 const base::Value& ri, double qty, const base::Value& monthValue,
                                 int sign) {
    if (monthValue.isNullOrEmpty() || icodeValue.isNullOrEmpty()) return;
    const QString icode = ToStr(icodeValue).left(kCodeLength);
    const QString tc = ToStr(tcValue).left(kKindLength);
    const int month = int(ToDbl(monthValue));
    const double weighted = sign * StockMovementSign(ri) * qty;
    for (Move& m : moves_)
        if (m.month == month && m.icode == icode && m.tc == tc) {
            m.weighted += weighted;
            m.lines += sign;
            return;
        }
    moves_.push_back({icode, tc, month, weighted, sign});
}

void StockMonthMoves::write(db::Connection& conn) {
    bool any = false;
    for (const Move& m : moves_) any = any || m.lines != 0 || m.weighted != 0;
    if (!any || !StockMonthsKept(conn)) return;
    const MoveStatements& s = moveStatements();
    for (const Move& m : moves_) {
        // A line written and taken back in one posting (a bill saved again as it was)
        // moves nothing.
        if (m.lines == 0 && m.weighted == 0) continue;
        conn.execute(s.head, {m.icode, m.tc, m.icode, m.tc, 0});
        conn.execute(s.month,
                     {m.month, m.icode, m.tc, m.icode, m.tc, m.month, m.icode, m.tc, m.month});
        conn.execute(s.update, {m.weighted, m.lines, m.icode, m.tc, m.month});
    }
}

void RebuildStockMonths(db::Connection& c) {
    if (!StockMonthsKept(c)) return;
    const QString& t = table();
    SchemaStep(QStringLiteral("Making the carried stock: the items and kinds of their lines"));
    c.execute(QStringLiteral("delete from ") + t);
    c.execute(QStringLiteral("insert into ") + t +
              QStringLiteral(" (icode, tc, mon, balance, linecount) select labbilltr.icode, "
                             "labbilltr.tc, 0, 0, 0 from labbilltr where ") +
              kCountedLines + QStringLiteral(" group by labbilltr.icode, labbilltr.tc"));
    // The first and the last line's months, read from the date's index.
    const QString dated = QStringLiteral("select labbilltr.bdate from labbilltr where ") +
                          kCountedLines + QStringLiteral(" order by labbilltr.bdate");
    db::Recordset first = c.query(dated + kFirstRow);
    if (first.eof()) return;
    const base::DateTime from = ToDate(first.value(0));
    const base::DateTime to = ToDate(c.query(dated + QStringLiteral(" desc") + kFirstRow).value(0));
    const int months = (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
    // Month after month, each month's sums from its own lines (a range of the
    // date's index), in the spelling of the pair's head, so that every month row of
    // a pair carries it; then, in one statement, each month's sums become the sums
    // up to its end. A month at a time, so that the start-up names each one while a
    // long history is carried. The head is looked up for each of the month's pairs:
    // joined to the month's sums instead, a server reads each item's lines apart.
    const auto head = [&t](const char* column) {
        return QStringLiteral("(select h.") + QLatin1String(column) + QStringLiteral(" from ") +
               t +
               QStringLiteral(" h where h.icode = g.icode and h.tc = g.tc and h.mon = 0)");
    };
    const QString month =
        QStringLiteral("insert into ") + t +
        QStringLiteral(" (icode, tc, mon, balance, linecount) select ") + head("icode") +
        QStringLiteral(", ") + head("tc") +
        QStringLiteral(", ?, g.net, g.cnt from (select labbilltr.icode, labbilltr.tc, "
                       "coalesce(sum(labbilltr.qty * ") +
        lineWeight() + QStringLiteral("), 0) as net, count(*) as cnt from labbilltr where ") +
        kCountedLines +
        QStringLiteral(" and labbilltr.bdate >= ? and labbilltr.bdate < ? group by "
                       "labbilltr.icode, labbilltr.tc) g");
    int year = from.year(), mon = from.month();
    for (int k = 0; k < months; ++k) {
        SchemaStep(QStringLiteral("Making the carried stock: month %1 of %2").arg(k + 1).arg(months),
                   k, months);
        const int number = year * 100 + mon;
        // The first month takes every line before it too and the last every line
        // after it, so that no line falls outside (a date kept without its time
        // sorts before the first moment of its day).
        const base::DateTime start =
            k == 0 ? base::DateTime::zero() : base::DateTime::fromParts(year, mon, 1);
        if (++mon > 12) {
            mon = 1;
            ++year;
        }
        const base::DateTime next = k == months - 1 ? base::DateTime::fromParts(9999, 12, 31)
                                                    : base::DateTime::fromParts(year, mon, 1);
        c.execute(month, {number, start, next});
    }
    SchemaStep(QStringLiteral("Making the carried stock: the sums up to each month"));
    const QString over = QStringLiteral(" over (partition by r.icode, r.tc order by r.mon)");
    const QString running = QStringLiteral("(select r.icode, r.tc, r.mon, sum(r.balance)") + over +
                            QStringLiteral(" as b, sum(r.linecount)") + over +
                            QStringLiteral(" as n from ") + t + QStringLiteral(" r where r.mon > 0) s");
    if (c.dialect() == db::Dialect::MySql)
        c.execute(QStringLiteral("update ") + t + QStringLiteral(" m join ") + running +
                  QStringLiteral(" on m.icode = s.icode and m.tc = s.tc and m.mon = s.mon set "
                                 "m.balance = s.b, m.linecount = s.n"));
    else
        c.execute(QStringLiteral("update ") + t +
                  QStringLiteral(" set balance = s.b, linecount = s.n from ") + running +
                  QStringLiteral(" where ") + t + QStringLiteral(".icode = s.icode and ") + t +
                  QStringLiteral(".tc = s.tc and ") + t + QStringLiteral(".mon = s.mon"));
}

void EnsureStockMonths(db::Connection* connArg) {
    db::Connection& c = ConnOr(connArg);
    if (!StockMonthsKept(c)) return;
    if (holdsRow(c, table()) || !holdsRow(c, QStringLiteral("labbilltr where ") + kCountedLines))
        return;
    SchemaStep(QStringLiteral("Making the carried stock"));
    // Another workstation's start-up may have made it meanwhile.
    remake(c, true);
}

void RemakeStockMonths(db::Connection& c) {
    remake(c, false);
}

QString StockMonthOpeningsSql(const QString& headCondition) {
    const QString& t = table();
    // Each pair's last month before the one asked, found from its end.
    const auto last = [&t](const char* column) {
        return QStringLiteral("(select c.") + QLatin1String(column) + QStringLiteral(" from ") + t +
               QStringLiteral(
                   " c where c.icode = h.icode and c.tc = h.tc and c.mon < ? order by "
                   "c.mon desc") +
               kFirstRow + QStringLiteral(") as ") + QLatin1String(column);
    };
    return QStringLiteral("select h.icode, h.tc, ") + last("balance") + QStringLiteral(", ") +
           last("linecount") + QStringLiteral(" from ") + t + QStringLiteral(" h where h.mon = 0") +
           (headCondition.isEmpty() ? QString() : QStringLiteral(" and ") + headCondition);
}

}  // namespace core
