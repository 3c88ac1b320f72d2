#include "StockMonths.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "AppState.h"
#include "Conversions.h"
#include "InTransaction.h"
#include "Logs.h"
#include "SaveAgain.h"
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

// The month of a pair's last carried row before a month, on the server: a dive
// into the key from the pair's end, so that it reads the rows of the months from
// there to the pair's end and none of the years before (a grouping of every
// pair's rows before the month grows with the laboratory's history). `pair` is
// the alias of the outer row giving icode and tc; `before` the month, as SQL.
QString lastMonthBeforeSql(const QString& pair, const QString& before) {
    return QStringLiteral("(select x.mon from ") + table() + QStringLiteral(" x where x.icode = ") +
           pair + QStringLiteral(".icode and x.tc = ") + pair + QStringLiteral(".tc and x.mon < ") +
           before + QStringLiteral(" order by x.mon desc") + kFirstRow + QLatin1Char(')');
}

bool holdsRow(db::Connection& c, const QString& from) {
    return !c.query(QStringLiteral("select 1 as one from ") + from + kFirstRow).eof();
}

// RebuildStockMonths in a transaction of its own under the save lock, so that no
// posting of another workstation falls between its reading and its writing; with
// onlyWhenEmpty, nothing where the table holds a row by then.
void remake(db::Connection& c, bool onlyWhenEmpty) {
    SaveAgainOnConflict(c, QStringLiteral("Making the carried stock again"), [&] {
        SaveLock lock(c);
        InTransaction(c, QStringLiteral("Undoing the carried stock"), [&] {
            lock.take();
            if (!onlyWhenEmpty || !holdsRow(c, table())) RebuildStockMonths(c);
        });
    });
}

// A pair's difference between its month's lines and the month as carried.
struct PairDifference {
    QString icode, tc;
    double weighted = 0;
    int lines = 0;
};

std::pair<base::DateTime, base::DateTime> monthDates(int month) {
    const int year = month / 100, m = month % 100;
    return {base::DateTime::fromParts(year, m, 1),
            base::DateTime::fromParts(m == 12 ? year + 1 : year, m == 12 ? 1 : m + 1, 1)};
}

bool sameSum(double a, double b) {
    return std::fabs(a - b) <= 1e-7 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Whether the month's lines and its carried rows move the same in all: one count and
// weighted sum of the lines, read from the index alone, and one of the month's rows
// less each one's row before. A month that agrees so is taken as made; a change that
// moves one pair by what it takes from another in the same month and kind of line
// count is left to the next remake.
bool monthAgrees(db::Connection& c, int month, const QString& icode) {
    const auto [first, next] = monthDates(month);
    const QString& t = table();
    db::Params params{first, next};
    if (!icode.isEmpty()) params.push_back(icode);
    db::Recordset lines = c.query(
        QStringLiteral("select count(*), coalesce(sum(labbilltr.qty * ") + lineWeight() +
            QStringLiteral("), 0) from labbilltr where labbilltr.bdate >= ? and labbilltr.bdate "
                           "< ? and labbilltr.icode is not null and labbilltr.tc is not null") +
            (icode.isEmpty() ? QString() : QStringLiteral(" and labbilltr.icode = ?")),
        params);
    const auto before = [&t](const char* column) {
        return QStringLiteral("(select p.") + QLatin1String(column) + QStringLiteral(" from ") + t +
               QStringLiteral(
                   " p where p.icode = m.icode and p.tc = m.tc and p.mon < m.mon "
                   "order by p.mon desc") +
               kFirstRow + QLatin1Char(')');
    };
    const QString ofItem = icode.isEmpty() ? QString() : QStringLiteral(" and m.icode = ?");
    db::Params carriedParams;
    QString carriedSql;
    if (c.dialect() == db::Dialect::MySql) {
        // The month's rows, each with its row before found by one dive into the key
        // (a lookup for each column costs a server a subquery run per pair and column).
        carriedSql = QStringLiteral(
                         "select coalesce(sum(m.linecount - p.linecount), 0), "
                         "coalesce(sum(m.balance - p.balance), 0) from ") +
                     t + QStringLiteral(" m join ") + t +
                     QStringLiteral(" p on p.icode = m.icode and p.tc = m.tc and p.mon = ") +
                     lastMonthBeforeSql(QStringLiteral("m"), QStringLiteral("m.mon")) +
                     QStringLiteral(" where m.mon = ?") + ofItem;
    } else {
        carriedSql = QStringLiteral("select coalesce(sum(m.linecount - ") + before("linecount") +
                     QStringLiteral("), 0), coalesce(sum(m.balance - ") + before("balance") +
                     QStringLiteral("), 0) from ") + t + QStringLiteral(" m where m.mon = ?") +
                     ofItem;
    }
    carriedParams.push_back(month);
    if (!icode.isEmpty()) carriedParams.push_back(icode);
    db::Recordset carried = c.query(carriedSql, carriedParams);
    return ToDbl(lines.value(0)) == ToDbl(carried.value(0)) &&
           sameSum(ToDbl(lines.value(1)), ToDbl(carried.value(1)));
}

// Each pair whose lines of the month move other than its carried month does, with
// the difference. The lines are matched to their pair's head by the database's own
// comparison, so a code of another spelling counts where the postings count it; a
// line without a kind is carried nowhere (the remake joins by it) and is left out.
std::vector<PairDifference> monthDifferences(db::Connection& c, int month, const QString& icode) {
    const auto [first, next] = monthDates(month);
    const QString& t = table();
    db::Params params{first, next};
    QString lineItem, headItem;
    if (!icode.isEmpty()) {
        lineItem = QStringLiteral(" and labbilltr.icode = ?");
        headItem = QStringLiteral(" and h.icode = ?");
        params.push_back(icode);
    }
    struct Sums {
        QString icode, tc;
        double carried = 0, lines = 0;
        int carriedCount = 0, lineCount = 0;
    };
    std::map<std::pair<QString, QString>, Sums> pairs;
    db::Recordset rs = c.query(
        QStringLiteral("select g.icode, g.tc, g.net, g.cnt, h.icode, h.tc from (select "
                       "labbilltr.icode, labbilltr.tc, coalesce(sum(labbilltr.qty * ") +
            lineWeight() +
            QStringLiteral("), 0) as net, count(*) as cnt from labbilltr where labbilltr.bdate "
                           ">= ? and labbilltr.bdate < ? and labbilltr.icode is not null and "
                           "labbilltr.tc is not null") +
            lineItem + QStringLiteral(" group by labbilltr.icode, labbilltr.tc) g left join ") + t +
            QStringLiteral(" h on h.icode = g.icode and h.tc = g.tc and h.mon = 0"),
        params);
    for (; !rs.eof(); rs.moveNext()) {
        const bool headed = !rs.value(4).isNull();
        const QString code = ToStr(rs.value(headed ? 4 : 0));
        const QString tc = ToStr(rs.value(headed ? 5 : 1));
        Sums& s = pairs[{code, tc}];
        s.icode = code;
        s.tc = tc;
        s.lines += ToDbl(rs.value(2));
        s.lineCount += int(ToDbl(rs.value(3)));
    }
    db::Params carriedParams{month, month, month};
    if (!icode.isEmpty()) carriedParams.push_back(icode);
    const QString before = QStringLiteral(" from ") + t +
                           QStringLiteral(
                               " p where p.icode = h.icode and p.tc = h.tc and p.mon < ? order by "
                               "p.mon desc") +
                           kFirstRow + QLatin1Char(')');
    rs = c.query(QStringLiteral("select h.icode, h.tc, m.balance - (select p.balance") + before +
                     QStringLiteral(", m.linecount - (select p.linecount") + before +
                     QStringLiteral(" from ") + t + QStringLiteral(" h join ") + t +
                     QStringLiteral(" m on m.icode = h.icode and m.tc = h.tc and m.mon = ? "
                                    "where h.mon = 0") +
                     headItem,
                 carriedParams);
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = ToStr(rs.value(0)), tc = ToStr(rs.value(1));
        Sums& s = pairs[{code, tc}];
        s.icode = code;
        s.tc = tc;
        s.carried += ToDbl(rs.value(2));
        s.carriedCount += int(ToDbl(rs.value(3)));
    }
    std::vector<PairDifference> differences;
    for (const auto& [key, s] : pairs)
        if (s.lineCount != s.carriedCount || !sameSum(s.lines, s.carried))
            differences.push_back(
                {s.icode, s.tc, s.lines - s.carried, s.lineCount - s.carriedCount});
    return differences;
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

void StockMonthMoves::addCarried(const QString& icode, const QString& tc, int month,
                                 double weighted, int lines) {
    moves_.push_back({icode, tc, month, weighted, lines});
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
        return QStringLiteral("(select h.") + QLatin1String(column) + QStringLiteral(" from ") + t +
               QStringLiteral(" h where h.icode = g.icode and h.tc = g.tc and h.mon = 0)");
    };
    const QString month = QStringLiteral("insert into ") + t +
                          QStringLiteral(" (icode, tc, mon, balance, linecount) select ") +
                          head("icode") + QStringLiteral(", ") + head("tc") +
                          QStringLiteral(
                              ", ?, g.net, g.cnt from (select labbilltr.icode, labbilltr.tc, "
                              "coalesce(sum(labbilltr.qty * ") +
                          lineWeight() +
                          QStringLiteral("), 0) as net, count(*) as cnt from labbilltr where ") +
                          kCountedLines +
                          QStringLiteral(
                              " and labbilltr.bdate >= ? and labbilltr.bdate < ? group by "
                              "labbilltr.icode, labbilltr.tc) g");
    int year = from.year(), mon = from.month();
    for (int k = 0; k < months; ++k) {
        SchemaStep(
            QStringLiteral("Making the carried stock: month %1 of %2").arg(k + 1).arg(months), k,
            months);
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
                            QStringLiteral(" as n from ") + t +
                            QStringLiteral(" r where r.mon > 0) s");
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

int StockMonthBefore(int month) {
    return month % 100 == 1 ? (month / 100 - 1) * 100 + 12 : month - 1;
}

bool CheckStockMonth(db::Connection& c, int month, const QString& icode) {
    if (monthAgrees(c, month, icode) || monthDifferences(c, month, icode).empty()) return false;
    std::vector<PairDifference> made;
    SaveAgainOnConflict(c, QStringLiteral("Making the carried stock of a month again"), [&] {
        SaveLock lock(c);
        InTransaction(c, QStringLiteral("Undoing the carried stock of a month"), [&] {
            lock.take();
            // Read again under the lock: a posting of another workstation may have
            // come between, or its reader made the month already.
            made = monthDifferences(c, month, icode);
            StockMonthMoves moves;
            for (const PairDifference& d : made)
                moves.addCarried(d.icode, d.tc, month, d.weighted, d.lines);
            moves.write(c);
        });
    });
    if (made.empty()) return false;
    LogError(QStringLiteral("The carried stock of month %1 did not agree with its stock lines "
                            "(written without it, by an earlier version of the program or "
                            "another one) for %2 item and kind pairs, and was made again")
                 .arg(month)
                 .arg(made.size()),
             true);
    return true;
}

QString StockMonthOpeningsSql(db::Connection& conn, int month, const QString& headCondition,
                              const db::Params& conditionParams, db::Params& params) {
    const QString& t = table();
    const QString condition =
        headCondition.isEmpty() ? QString() : QStringLiteral(" and ") + headCondition;
    if (conn.dialect() == db::Dialect::MySql) {
        // Each pair's row found by one dive into the key from its head, where the
        // lookups below cost a server a subquery run per head and column.
        params.push_back(month);
        params.insert(params.end(), conditionParams.begin(), conditionParams.end());
        return QStringLiteral("select c.icode, c.tc, c.balance, c.linecount from ") + t +
               QStringLiteral(" h join ") + t +
               QStringLiteral(" c on c.icode = h.icode and c.tc = h.tc and c.mon = ") +
               lastMonthBeforeSql(QStringLiteral("h"), QStringLiteral("?")) +
               QStringLiteral(" where h.mon = 0") + condition;
    }
    // Each pair's last month before the one asked, found from its end.
    const auto last = [&t](const char* column) {
        return QStringLiteral("(select c.") + QLatin1String(column) + QStringLiteral(" from ") + t +
               QStringLiteral(
                   " c where c.icode = h.icode and c.tc = h.tc and c.mon < ? order by "
                   "c.mon desc") +
               kFirstRow + QStringLiteral(") as ") + QLatin1String(column);
    };
    params.insert(params.end(), {month, month});
    params.insert(params.end(), conditionParams.begin(), conditionParams.end());
    return QStringLiteral("select h.icode, h.tc, ") + last("balance") + QStringLiteral(", ") +
           last("linecount") + QStringLiteral(" from ") + t + QStringLiteral(" h where h.mon = 0") +
           condition;
}

}  // namespace core
