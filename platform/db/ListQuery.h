#pragma once
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Connection.h"

namespace db {

// An ordered select shown as a list: rows are read in blocks as the list asks
// for them and only a bounded number of blocks is kept, so a list of a million
// rows opens, scrolls and searches with the memory of a short one. The count is
// one count(*) (on a server, with the lowest and highest key, which then bound
// every later read of keys); a typed search in the order column is answered by the database
// through the order's index (the first value of the typed start, then the count
// of the rows before it, from the side of the list nearest to it), so it reads no
// rows it does not show.
//
// The count need not hold up the list: it can be worked out on a connection of
// its own on another thread (countAside) while the list is read and searched,
// and is taken in when done (countDone); only what needs it (the last rows by
// their numbers, a typed search found near no side whose value looks nearer the
// end) waits for it. The last rows themselves can be read before it, from the end
// (fromEnd).
//
// The connection must outlive the list. Rows are numbered from 0 in list order.
class ListQuery {
public:
    // `select` has no order clause; the list runs select + " order by " + order +
    // " " + direction, direction as given (" ASC ", "DESC", ...). The first rows
    // are read here, so a statement the database refuses fails at once.
    ListQuery(Connection& conn, const QString& select, const QString& order,
              const QString& direction);
    ~ListQuery();
    // The same rows read from the end: its row 0 is this list's last, its order this
    // one's turned round (on a server the other columns break ties the other way
    // too), so that the last rows show before the count has numbered them. None
    // where the order is not one plain column of the list. It is never counted
    // aside: its count is this list's.
    std::unique_ptr<ListQuery> fromEnd();
    // A list read from the end on the local file, which orders equal values as it
    // finds them either way: whether two neighbouring rows read so far may hold
    // equal values, so that their order may not be the list's turned round.
    bool tiesUnsure() const { return tiesUnsure_; }
    ListQuery(const ListQuery&) = delete;
    ListQuery& operator=(const ListQuery&) = delete;

    const QString& statement() const { return statement_; }
    const QString& select() const { return select_; }
    const QString& order() const { return order_; }
    bool descending() const { return descending_; }

    const std::vector<Field>& fields() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    // -1 when the list has no such field (names compare without case; "t.col"
    // reaches "col").
    int fieldIndex(const QString& name) const;

    // The rows known to exist without counting: all once counted or read to the
    // end, else those up to the furthest row read (a typed search's too).
    int knownRows() const { return count_ ? *count_ : std::max(contiguous_, reached_); }
    bool countKnown() const { return count_.has_value(); }
    // The number of rows, by one count(*) the first time (or the count under way
    // aside, waited for).
    int count();
    // Starts the count on a connection of its own, on another thread; nothing once
    // counted or under way. A connection inside a transaction is counted on demand
    // where it is: only it sees the transaction's rows. `open` opens the count's
    // connection (by default one to the list's own database).
    void countAside(Connection::Opener open = {});
    // Takes in the count worked out aside once it is done; whether the count is
    // known now. It waits for nothing under way (a count that failed aside is
    // made again here).
    bool countDone();
    // Reads the block of rows after those known from the start (a view that grows
    // as it is scrolled); false when the list has no more rows.
    bool readMore();
    bool isEmpty() const { return knownRows() == 0 && countKnown(); }

    // The list's select for the same rows in another order (a plain column of
    // the list): on a server, once counted, narrowed to this order's keys between
    // the lowest and the highest, so that the new order's reads stop where the
    // rows end too.
    QString narrowedSelect(const QString& order);

    // A value of a row, read with its block when first asked for; error 3021 for
    // a row past the end.
    base::Value value(int row, int field);
    // Whether the list has that row (its block read to tell).
    bool rowExists(int row);

    // The first row in list order whose field's text begins with `text`, letter
    // case ignored, as the list's typed search asks; -1 when none does.
    int findPrefix(int field, const QString& text);
    // The first row from `from` up to (not including) `to` (-1: the end) whose
    // value meets the test; -1 when none does. The rows are read block by block.
    int scan(int from, int to, int field, const std::function<bool(const base::Value&)>& test);

    // Rows held in memory now (for the benchmarks' memory checks).
    int rowsHeld() const;

private:
    struct Block {
        std::vector<base::Value> cells;
        int rows = 0;
        std::uint64_t used = 0;
    };
    struct Segment {
        Cursor cursor;
        int next = 0;         // the row the cursor gives next
        bool forward = true;  // false: the cursor gives rows towards the top
        bool toEnd = false;   // a forward cursor that runs to the list's end
        int floor = 0;        // the first row a cursor towards the top reaches
        // A local file's read from the end: rows of equal value may come in
        // another order than from the top, so only rows of differing values are
        // taken from it.
        bool tiesUnsure = false;
        std::uint64_t used = 0;
    };

    struct AsideCount;

    ListQuery(Connection& conn, const QString& select, const QString& order,
              const QString& direction, bool fromEnd);
    QString ties(bool reverse) const;
    void checkTies(int b);

    QString countSql() const;
    void takeCount(const Recordset& rs);
    const Block& block(int b);
    void load(int b);
    Segment& segmentFor(int first, int last);
    Segment& addSegment(Cursor cursor, int next, bool forward, bool toEnd, int floor = 0);
    void addAnchor(int position, const base::Value& key);
    void keep(int b, Block&& blk);
    bool keysDiffer(const std::vector<base::Value>& upward, int rows, int below) const;
    bool loadAroundAnchor(int first, int last, Block& blk);

    // The order's own column: keyed reads and the typed search's fast path.
    bool keyed() const { return keyField_ >= 0; }
    bool rangedByKey() const;
    QString keyColumn() const;
    QString quoted(const QString& name) const;
    QString keyedSql(const QString& condition, bool reverse) const;
    Cursor keyedCursor(const QString& op, const std::optional<base::Value>& key, bool reverse);
    Cursor topCursor();
    int countWhere(const QString& condition, const Params& params);
    int nullCount();
    struct Anchor {
        int position;  // the first row holding the key
        base::Value key;
    };
    double estimatedPlace(const base::Value& key);
    std::optional<int> countUpTo(const QString& condition, const Params& params, int most);
    int positionOf(const base::Value& key, const Anchor* preferred);
    bool comparesWithoutCase();
    std::optional<base::Value> firstKeyOfPrefix(const QString& text);

    Connection& conn_;
    QString select_, order_, direction_, statement_;
    bool descending_ = false;
    std::vector<Field> fields_;
    int keyField_ = -1;
    QStringList tieBreak_;  // server databases: the other columns, quoted
    bool fromEnd_ = false;  // read from another list's end: its ties turned round too
    bool tiesUnsure_ = false;
    std::unordered_map<int, Block> blocks_;
    std::vector<Segment> segments_;
    std::vector<Anchor> anchors_;
    struct LastSearch {
        QString text;
        int position;
        base::Value key;
    };
    std::optional<LastSearch> last_;
    std::optional<int> count_;
    std::shared_ptr<AsideCount> aside_;
    QString range_;  // the keys' bounds in SQL, once counted (rangedByKey)
    std::optional<int> nulls_;
    std::optional<bool> caseless_;
    std::optional<base::Value> lastKey_;
    int contiguous_ = 0;
    int reached_ = 0;  // one past the furthest row read
    std::uint64_t clock_ = 0;
};

}  // namespace db
