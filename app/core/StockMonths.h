#pragma once
#include <QString>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/base/Value.h"
#include "platform/db/Connection.h"

// The carried stock: the opening of any period without reading the stock lines
// (labbilltr) of every year before it. Table LabStockMonth holds, for each item and
// kind of line (icode, tc), the weighted sum (core::StockMovementSign) and the count
// of its lines up to the end of every month it has lines in (mon: year * 100 +
// month), and one head row (mon 0, nothing yet) that lists the pair. The opening
// of a day is, for each pair, its last month before that day's month plus the
// lines of that month before the day.
//
// Kept by every posting that writes or takes back stock lines, inside its own
// transaction (StockMonthMoves), made for an existing database by the start-up
// (EnsureStockMonths) and made again whole where lines were written around the
// postings (RebuildStockMonths: the data clearing, the repair commands, the data
// transfer, the SQL console); the readers check the months they stand on against
// their lines (CheckStockMonth), for earlier versions of the program that
// write lines without it. Kept on
// the local file and MariaDB; elsewhere, and where the table is missing, the
// readers sum the lines as before.
namespace core {

// "LabStockMonth".
const QString& StockMonthTable();

// The month number of a date (year * 100 + month).
int StockMonthOf(const base::DateTime& date);
// The same in SQL, of a date column ("year(c) * 100 + month(c)").
QString StockMonthSql(const QString& dateColumn);

// Whether the connection's database keeps the carried stock (the local file or
// MariaDB, with the table there).
bool StockMonthsKept(db::Connection& conn);

// The moves a posting makes, gathered by item, kind and month, then written in the
// caller's transaction: a line written counts +1, one taken back -1.
class StockMonthMoves {
public:
    // A line as stored: its code and kind as long as their columns keep them; one
    // without an item code or a date is no item's line and moves nothing.
    void add(const base::Value& icode, const base::Value& tc, const base::Value& ri, double qty,
             const base::Value& bdate, int sign);
    // The same with the line's month as read (StockMonthSql; Null without a date).
    void addInMonth(const base::Value& icode, const base::Value& tc, const base::Value& ri,
                    double qty, const base::Value& month, int sign);
    // A move already weighed and counted, on a pair as the carried stock spells it.
    void addCarried(const QString& icode, const QString& tc, int month, double weighted,
                    int lines);
    bool empty() const { return moves_.empty(); }
    // Writes them where the database keeps the carried stock (nothing elsewhere):
    // for each item, kind and month, its head and month rows where they are
    // missing, and the move on that month and every later one.
    void write(db::Connection& conn);

private:
    struct Move {
        QString icode, tc;
        int month = 0;
        double weighted = 0;
        int lines = 0;
    };
    std::vector<Move> moves_;
};

// Makes the carried stock anew from every stock line, in the caller's
// transaction (nothing where it is not kept).
void RebuildStockMonths(db::Connection& conn);

// The same in a transaction of its own, under the save lock (the repair commands).
void RemakeStockMonths(db::Connection& conn);

// The carried stock's own check, for the program versions already in laboratories,
// which write stock lines without moving it: each pair's move in `month` as carried
// (its row of that month less its last row before) against the count and weighted
// sum of that month's lines, read through an index (bdate, or icode and bdate for
// one item). A month that differs is made again by the difference, under the save
// lock in a transaction of its own, with one line in the error log; true when it
// was. `icode` narrows the check to one item's pairs ("" for every item). Only
// where the caller found the carried stock kept (StockMonthsKept): a server asks
// for the table with a statement of its own.
bool CheckStockMonth(db::Connection& conn, int month, const QString& icode = {});

// The month before a month number.
int StockMonthBefore(int month);

// The start-up's part: where the table is empty and stock lines exist (a database
// of an earlier version), the carried stock made from them, once, under the save
// lock, with the wait window.
void EnsureStockMonths(db::Connection* conn = nullptr);

// The carried stock before a month: for every pair whose head the condition keeps
// (on the head's alias "h", "" for all), its code and kind and the balance and
// line count of its last month before that month (the head's nothing when there
// is none): "icode, tc, balance, linecount". Its bound values are appended to
// `params`: the month's, then `conditionParams`.
QString StockMonthOpeningsSql(db::Connection& conn, int month, const QString& headCondition,
                              const db::Params& conditionParams, db::Params& params);

}  // namespace core
