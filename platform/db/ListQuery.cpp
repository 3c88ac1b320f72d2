#include "ListQuery.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Backend.h"
#include "platform/base/Error.h"

namespace db {

using base::Value;

namespace {

constexpr int kBlock = 128;
// Blocks kept: a few screens around every place the user has been.
constexpr size_t kMaxBlocks = 256;
constexpr size_t kMaxSegments = 4;
constexpr size_t kMaxAnchors = 16;
// Rows a cursor steps over rather than a new statement being opened.
constexpr int kStep = 4096;
// Rows a typed start's count reads from each side of the list before it counts
// one side whole: a few screens.
constexpr int kFirstReach = 1024;

bool isTextType(int type) {
    switch (type) {
        case ado::Char:
        case ado::WChar:
        case ado::VarChar:
        case ado::LongVarChar:
        case ado::VarWChar:
        case ado::LongVarWChar:
            return true;
        default:
            return false;
    }
}

QString textOf(const Value& v) {
    if (v.isNullOrEmpty() || v.isBytes() || v.isObject()) return {};
    return v.toText();
}

bool printableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    return true;
}

// The place of a text among texts, from its first letters: enough to tell from
// which end of a list a count is shorter.
double placeOf(const QString& text) {
    double v = 0, scale = 1;
    const QString t = text.toCaseFolded();
    for (int i = 0; i < 3; ++i) {
        scale /= 96;
        const int c = i < t.size() ? std::clamp<int>(t[i].unicode(), 32, 127) - 32 : 0;
        v += c * scale;
    }
    return v;
}

// Whether two keys differ under every comparison a server may make of them:
// integers that differ, or texts of printable ASCII that differ other than by
// letter case and trailing blanks (a collation may equal those, and other
// characters in other ways).
bool surelyDiffer(const Value& a, const Value& b) {
    if (a.isInteger() && b.isInteger()) return a.toInteger() != b.toInteger();
    if (!a.isText() || !b.isText()) return false;
    auto folded = [](const Value& v) -> std::optional<QString> {
        QString t = v.toText();
        if (!printableAscii(t)) return std::nullopt;
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        return t.toLower();
    };
    const auto x = folded(a), y = folded(b);
    return x && y && *x != *y;
}

// An order that is one plain column of the list ("name" or "[name]"), the name
// captured.
QRegularExpressionMatch plainColumn(const QString& order) {
    static const QRegularExpression plain(QStringLiteral("^\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?$"));
    return plain.match(order);
}

// The first `rows` rows of an ordered select from the `offset`-th on.
QString firstRowsSql(const Connection& conn, const QString& sql, int rows, int offset = 0) {
    if (conn.isLocalFile() || conn.dialect() == Dialect::MySql)
        return sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(rows).arg(offset);
    return sql + QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(rows);
}

// A server's list in the order of one column, read a page at a time by the
// column's value rather than by an offset: each page asks for the next keys
// through the column's index, then for the rows before the last of them, then for
// the rows of that last value a page at a time, rows of equal value ordered by
// the list's other columns. A server gives rows of equal
// value in no fixed order, and an order by every column of the list walks no
// index: the server would sort the whole list for each page. This way each
// statement reads only the rows it gives, and every read agrees on one order.
// Empty values come first in ascending order and last in descending, as both
// servers sort them.
class KeysetCursor : public CursorBackend {
public:
    struct Shape {
        QString select;  // the list's own select
        QString column;  // the key, as "corv_list.[name]" in the database's quotes
        QString ties;    // ", corv_list.[code] DESC, ..." or empty
        bool desc = false;
        QString range;  // "corv_list.[name] >= 'a' and ..." or empty
    };
    // `op` (">=", ">", "<", "<=") bounds the rows by `key` at the start; without
    // one the cursor reads the whole list.
    KeysetCursor(Connection& conn, Shape shape, std::vector<Field> fields, const QString& op,
                 std::optional<Value> key)
        : conn_(conn),
          shape_(std::move(shape)),
          fields_(std::move(fields)),
          op_(op),
          bound_(std::move(key)) {
        from_ = QStringLiteral("select * from (") + shape_.select + QStringLiteral(") corv_list");
        keysFrom_ = QStringLiteral("select ") + shape_.column + QStringLiteral(" from (") +
                    shape_.select + QStringLiteral(") corv_list");
        countFrom_ = QStringLiteral("select count(*) from (") + shape_.select +
                     QStringLiteral(") corv_list");
        phase_ = !shape_.desc && !bound_ ? Phase::NullsFirst : Phase::Keys;
    }
    const std::vector<Field>& fields() const override { return fields_; }

    int fetch(int rows, std::vector<Value>& cells) override {
        const size_t width = fields_.size();
        int n = 0;
        while (n < rows) {
            if (at_ < held()) {
                for (size_t f = 0; f < width; ++f)
                    cells.push_back(std::move(rows_[at_ * width + f]));
                ++at_;
                ++n;
            } else if (phase_ == Phase::Done) {
                break;
            } else {
                refill();
            }
        }
        return n;
    }

    int skip(int rows) override {
        int remaining = rows;
        while (remaining > 0) {
            if (at_ < held()) {
                const int k = int(std::min<size_t>(size_t(remaining), held() - at_));
                at_ += size_t(k);
                remaining -= k;
            } else if (phase_ == Phase::Done) {
                break;
            } else if (phase_ == Phase::Group && remaining > kPage) {
                // A later page of the value, by its offset, or past the value.
                if (!groupSize_)
                    groupSize_ = int(conn_
                                         .query(countFrom_ + QStringLiteral(" where ") +
                                                    shape_.column + QStringLiteral(" = ?"),
                                                {*group_})
                                         .cell(0, 0)
                                         .toInteger());
                const int k = std::min(remaining, std::max(0, *groupSize_ - groupAt_));
                groupAt_ += k;
                remaining -= k;
                if (groupAt_ >= *groupSize_) {
                    passed(*group_);
                    group_.reset();
                    phase_ = Phase::Keys;
                }
            } else if (phase_ == Phase::Keys && remaining > kPage) {
                jump(remaining);
            } else {
                refill();
            }
        }
        return rows - remaining;
    }

    bool atEnd() const override { return phase_ == Phase::Done && at_ >= held(); }

    // The first rows of the whole list (one more than a page) in the order of the
    // key alone, already read with the list's shape: the first page asks for its
    // keys no more, nor for its rows when no two of its keys can be equal.
    void knowFirstRows(Recordset rows, int keyField) {
        firstRows_ = std::move(rows);
        keyField_ = keyField;
    }

    // The list's lowest and highest keys, now known: every later read of keys stays
    // between them. The rows are the same; the server stops where they end.
    void narrow(const QString& range) { shape_.range = range; }

private:
    enum class Phase { NullsFirst, Keys, Group, NullsLast, Done };
    static constexpr int kPage = 128;

    size_t held() const { return fields_.empty() ? 0 : rows_.size() / fields_.size(); }
    QString keyOrder() const {
        return QStringLiteral(" order by ") + shape_.column +
               (shape_.desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    QString condition() const {
        return (bound_ ? shape_.column + QLatin1Char(' ') + op_ + QStringLiteral(" ?")
                       : shape_.column + QStringLiteral(" is not null")) +
               (shape_.range.isEmpty() ? QString() : QStringLiteral(" and ") + shape_.range);
    }
    Params params() const { return bound_ ? Params{*bound_} : Params{}; }
    void take(const Recordset& rs) {
        rows_.clear();
        at_ = 0;
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int f = 0; f < int(fields_.size()); ++f) rows_.push_back(rs.cell(r, f));
    }
    void keysDone() { phase_ = shape_.desc ? Phase::NullsLast : Phase::Done; }
    // From here on, the rows after `key`.
    void passed(const Value& key) {
        bound_ = key;
        op_ = shape_.desc ? QStringLiteral("<") : QStringLiteral(">");
    }

    void refill() {
        if (phase_ == Phase::NullsFirst || phase_ == Phase::NullsLast) {
            const QString order = shape_.ties.isEmpty()
                                      ? QStringLiteral(" order by ") + shape_.column
                                      : QStringLiteral(" order by ") + shape_.ties.mid(2);
            take(conn_.query(firstRowsSql(conn_,
                                          from_ + QStringLiteral(" where ") + shape_.column +
                                              QStringLiteral(" is null") + order,
                                          kPage, nulls_)));
            nulls_ += int(held());
            if (int(held()) < kPage)
                phase_ = phase_ == Phase::NullsFirst ? Phase::Keys : Phase::Done;
            return;
        }
        if (phase_ == Phase::Group) {
            take(conn_.query(firstRowsSql(conn_,
                                          from_ + QStringLiteral(" where ") + shape_.column +
                                              QStringLiteral(" = ?") + tieOrder(),
                                          kPage, groupAt_),
                             {*group_}));
            groupAt_ += int(held());
            if (int(held()) < kPage) {
                passed(*group_);
                group_.reset();
                phase_ = Phase::Keys;
            }
            return;
        }
        Recordset keys;
        if (firstRows_ && !bound_) {
            if (takeFirstRows()) return;
            std::vector<Value> cells;
            for (int r = 0; r < std::min(kPage, firstRows_->recordCount()); ++r)
                cells.push_back(firstRows_->cell(r, keyField_));
            keys = Recordset(std::vector<Field>{fields_[size_t(keyField_)]}, std::move(cells));
        } else {
            keys = conn_.query(
                firstRowsSql(
                    conn_, keysFrom_ + QStringLiteral(" where ") + condition() + keyOrder(), kPage),
                params());
        }
        firstRows_.reset();
        const QString order = keyOrder() + shape_.ties;
        if (keys.recordCount() < kPage) {
            take(conn_.query(from_ + QStringLiteral(" where ") + condition() + order, params()));
            keysDone();
            return;
        }
        // The rows before the last key read, then the rows of that value a page at
        // a time, however many hold it.
        const Value last = keys.cell(keys.recordCount() - 1, 0);
        Params p = params();
        p.push_back(last);
        take(conn_.query(from_ + QStringLiteral(" where ") + condition() + QStringLiteral(" and ") +
                             shape_.column +
                             (shape_.desc ? QStringLiteral(" > ?") : QStringLiteral(" < ?")) +
                             order,
                         p));
        startGroup(last, 0);
    }

    // The first page from the rows read with the shape, when each key differs from
    // the next: the order of the key alone is then the list's.
    bool takeFirstRows() {
        const Recordset& first = *firstRows_;
        const int n = first.recordCount();
        for (int r = 0; r + 1 < n; ++r)
            if (!surelyDiffer(first.cell(r, keyField_), first.cell(r + 1, keyField_))) return false;
        const int page = std::min(n, kPage);
        rows_.clear();
        at_ = 0;
        for (int r = 0; r < page; ++r)
            for (int f = 0; f < int(fields_.size()); ++f) rows_.push_back(first.cell(r, f));
        if (n <= kPage)
            keysDone();
        else
            passed(first.cell(page - 1, keyField_));
        firstRows_.reset();
        return true;
    }

    void startGroup(const Value& key, int offset) {
        group_ = key;
        groupAt_ = offset;
        groupSize_.reset();
        phase_ = Phase::Group;
    }
    QString tieOrder() const {
        return QStringLiteral(" order by ") +
               (shape_.ties.isEmpty() ? shape_.column : shape_.ties.mid(2));
    }

    // Passes over many rows: the key of the row that far on, the rows before that
    // value counted, then the rows of that value read.
    void jump(int& remaining) {
        const Recordset key = conn_.query(
            firstRowsSql(conn_, keysFrom_ + QStringLiteral(" where ") + condition() + keyOrder(), 1,
                         remaining),
            params());
        if (key.recordCount() == 0) {
            remaining -=
                int(conn_.query(countFrom_ + QStringLiteral(" where ") + condition(), params())
                        .cell(0, 0)
                        .toInteger());
            keysDone();
            return;
        }
        const Value k = key.cell(0, 0);
        Params p = params();
        p.push_back(k);
        remaining -=
            int(conn_
                    .query(countFrom_ + QStringLiteral(" where ") + condition() +
                               QStringLiteral(" and ") + shape_.column +
                               (shape_.desc ? QStringLiteral(" > ?") : QStringLiteral(" < ?")),
                           p)
                    .cell(0, 0)
                    .toInteger());
        // The rows of that value before the one reached are passed by the offset.
        startGroup(k, remaining);
        remaining = 0;
    }

    Connection& conn_;
    Shape shape_;
    std::vector<Field> fields_;
    QString from_, keysFrom_, countFrom_;
    QString op_;
    std::optional<Value> bound_;
    std::optional<Value> group_;  // the value whose rows are read a page at a time
    int groupAt_ = 0;
    std::optional<int> groupSize_;
    Phase phase_ = Phase::Keys;
    std::vector<Value> rows_;
    size_t at_ = 0;
    int nulls_ = 0;
    std::optional<Recordset> firstRows_;
    int keyField_ = -1;
};

// The threads of counts worked out aside. A list that closes does not wait for
// its count; the program's end does, as a statement may still run on one.
class AsideThreads {
public:
    static AsideThreads& instance() {
        static AsideThreads threads;
        return threads;
    }
    ~AsideThreads() {
        for (Running& r : running_) r.thread.join();
    }
    void add(std::thread thread, std::function<bool()> done) {
        std::lock_guard lock(mutex_);
        for (auto it = running_.begin(); it != running_.end();) {
            if (it->done()) {
                it->thread.join();
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
        running_.push_back({std::move(thread), std::move(done)});
    }

private:
    struct Running {
        std::thread thread;
        std::function<bool()> done;
    };
    std::mutex mutex_;
    std::vector<Running> running_;
};

}  // namespace

struct ListQuery::AsideCount {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::optional<Recordset> result;  // none when the count failed there
};

ListQuery::ListQuery(Connection& conn, const QString& select, const QString& order,
                     const QString& direction)
    : ListQuery(conn, select, order, direction, false) {}

ListQuery::ListQuery(Connection& conn, const QString& select, const QString& order,
                     const QString& direction, bool fromEnd)
    : conn_(conn),
      select_(select),
      order_(order.trimmed()),
      direction_(direction),
      fromEnd_(fromEnd) {
    descending_ = direction.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    statement_ = select + QStringLiteral(" order by ") + order + QLatin1Char(' ') + direction;
    if (conn_.isLocalFile()) {
        Cursor top = conn_.openCursor(statement_);
        fields_ = top.fields();
        addSegment(std::move(top), 0, true, true);
    }
    // Keyed reads need the order to be one plain column of the list, named once.
    const auto m = plainColumn(order_);
    std::optional<Recordset> firstRows;
    if (!conn_.isLocalFile()) {
        // A server may give rows of equal order in any order, a page at a time:
        // the list's other columns order them, so that every page and every
        // keyed read agrees on one order. Rows equal in every column look alike.
        // The list's shape comes with the first keys of a plain order column, in
        // one statement: the first page's own read of its keys.
        if (m.hasMatch()) {
            const QString column = QStringLiteral("corv_list.") + quoted(m.captured(1));
            try {
                firstRows = conn_.query(firstRowsSql(
                    conn_,
                    QStringLiteral("select * from (") + select_ +
                        QStringLiteral(") corv_list where ") + column +
                        QStringLiteral(" is not null order by ") + column +
                        (descending_ ? QStringLiteral(" DESC") : QStringLiteral(" ASC")),
                    kBlock + 1));
                fields_ = firstRows->fields();
            } catch (const DbError&) {
                // Not a column of the list (an order the list's own select names).
                firstRows.reset();
            }
        }
        if (!firstRows)
            fields_ = conn_
                          .query(QStringLiteral("select * from (") + select_ +
                                 QStringLiteral(") corv_list where 1 = 0"))
                          .fields();
    }
    if (m.hasMatch()) {
        int found = -1, named = 0;
        for (int f = 0; f < fieldCount(); ++f)
            if (fields_[size_t(f)].name.compare(m.captured(1), Qt::CaseInsensitive) == 0) {
                found = f;
                ++named;
            }
        bool unique = true;
        for (int a = 0; a < fieldCount() && unique; ++a)
            for (int b = a + 1; b < fieldCount() && unique; ++b)
                unique = fields_[size_t(a)].name.compare(fields_[size_t(b)].name,
                                                         Qt::CaseInsensitive) != 0;
        if (named == 1 && unique) keyField_ = found;
    }
    if (!conn_.isLocalFile()) {
        for (int f = 0; f < fieldCount(); ++f)
            if (f != keyField_) tieBreak_ << quoted(fields_[size_t(f)].name);
        if (!tieBreak_.isEmpty())
            statement_ += QStringLiteral(", ") + tieBreak_.join(QStringLiteral(", "));
        Cursor top = topCursor();
        // The key, as the cursor reads it, is the column of that name.
        if (firstRows && keyed())
            static_cast<KeysetCursor*>(top.impl_.get())
                ->knowFirstRows(std::move(*firstRows), keyField_);
        addSegment(std::move(top), 0, true, true);
    }
    load(0);
}

ListQuery::~ListQuery() = default;

std::unique_ptr<ListQuery> ListQuery::fromEnd() {
    if (!keyed()) return nullptr;
    return std::unique_ptr<ListQuery>(
        new ListQuery(conn_, select_, order_,
                      descending_ ? QStringLiteral("ASC") : QStringLiteral("DESC"), true));
}

// The other columns after the key (", corv_list.[a] DESC, ..."), in the list's own
// order or (reverse) turned round; a list read from another's end has them turned
// round already.
QString ListQuery::ties(bool reverse) const {
    QString sql;
    for (const QString& t : tieBreak_)
        sql += QStringLiteral(", corv_list.") + t +
               (reverse != fromEnd_ ? QStringLiteral(" DESC") : QString());
    return sql;
}

int ListQuery::fieldIndex(const QString& name) const {
    return FieldIndexIn(fields_, name);
}

int ListQuery::count() {
    if (count_) return *count_;
    if (aside_) {
        {
            std::unique_lock lock(aside_->mutex);
            aside_->finished.wait(lock, [this] { return aside_->done; });
        }
        countDone();
        return *count_;
    }
    takeCount(conn_.query(countSql()));
    return *count_;
}

void ListQuery::countAside(Connection::Opener open) {
    if (count_ || aside_ || conn_.transactionLevel() > 0) return;
    auto state = std::make_shared<AsideCount>();
    aside_ = state;
    if (!open) open = conn_.another();
    const QString sql = countSql();
    std::thread counting([state, open = std::move(open), sql] {
        std::optional<Recordset> result;
        try {
            std::unique_ptr<Connection> own = open();
            result = own->query(sql);
        } catch (const std::exception&) {
            // Counted again where the list is, should it be needed.
        }
        std::lock_guard lock(state->mutex);
        state->result = std::move(result);
        state->done = true;
        state->finished.notify_all();
    });
    AsideThreads::instance().add(std::move(counting), [state] {
        std::lock_guard lock(state->mutex);
        return state->done;
    });
}

bool ListQuery::countDone() {
    if (count_) return true;
    if (!aside_) return false;
    std::optional<Recordset> result;
    {
        std::lock_guard lock(aside_->mutex);
        if (!aside_->done) return false;
        result = std::move(aside_->result);
    }
    aside_.reset();
    takeCount(result ? *result : conn_.query(countSql()));
    return true;
}

bool ListQuery::readMore() {
    const int before = knownRows();
    if (count_) return false;
    block(before / kBlock);
    return knownRows() > before;
}

// The count reads every row of the list, so on a server the same read gives its
// lowest and highest keys. A read of keys that runs past the list's last row (its
// end, or a typed search near it) then stops there: without them the server walks
// the key's index on through every row the list's condition leaves out (a
// period's list: every older booking).
QString ListQuery::countSql() const {
    const QString from = QStringLiteral(" from (") + select_ + QStringLiteral(") corv_list");
    if (!rangedByKey()) return QStringLiteral("select count(*)") + from;
    const QString column = QStringLiteral("corv_list.") + keyColumn();
    return QStringLiteral("select count(*), min(") + column + QStringLiteral("), max(") + column +
           QStringLiteral(")") + from;
}

void ListQuery::takeCount(const Recordset& rs) {
    count_ = int(rs.cell(0, 0).toInteger());
    if (!rangedByKey() || rs.fieldCount() < 3) return;
    const Value low = rs.cell(0, 1), high = rs.cell(0, 2);
    if (low.isText() && high.isText() && !low.toText().contains(QChar(0)) &&
        !high.toText().contains(QChar(0))) {
        const QString column = QStringLiteral("corv_list.") + keyColumn();
        range_ = column + QStringLiteral(" >= ") + conn_.quote(low.toText()) +
                 QStringLiteral(" and ") + column + QStringLiteral(" <= ") +
                 conn_.quote(high.toText());
        for (Segment& seg : segments_)
            if (auto* keys = dynamic_cast<KeysetCursor*>(seg.cursor.impl_.get()))
                keys->narrow(range_);
    }
}

QString ListQuery::narrowedSelect(const QString& order) {
    if (range_.isEmpty() || !plainColumn(order.trimmed()).hasMatch()) return select_;
    // Rows without a key lie outside the span and are kept.
    return QStringLiteral("select * from (") + select_ + QStringLiteral(") corv_list where ") +
           QStringLiteral("corv_list.") + keyColumn() + QStringLiteral(" is null or (") + range_ +
           QLatin1Char(')');
}

// A server's list in the order of a text column of its own: its reads of keys can
// be bounded by the lowest and highest key.
bool ListQuery::rangedByKey() const {
    return !conn_.isLocalFile() && keyed() && isTextType(fields_[size_t(keyField_)].type);
}

Value ListQuery::value(int row, int field) {
    if (field < 0 || field >= fieldCount()) throw base::Error::standard(base::err::ItemNotFound);
    if (row < 0) throw base::Error::standard(base::err::NoCurrentRecord);
    const Block& blk = block(row / kBlock);
    const int at = row % kBlock;
    if (at >= blk.rows) throw base::Error::standard(base::err::NoCurrentRecord);
    return blk.cells[size_t(at) * fields_.size() + size_t(field)];
}

bool ListQuery::rowExists(int row) {
    return row >= 0 && row % kBlock < block(row / kBlock).rows;
}

int ListQuery::rowsHeld() const {
    int rows = 0;
    for (const auto& [b, blk] : blocks_) rows += blk.rows;
    return rows;
}

const ListQuery::Block& ListQuery::block(int b) {
    auto it = blocks_.find(b);
    if (it == blocks_.end()) {
        load(b);
        it = blocks_.find(b);
    }
    it->second.used = ++clock_;
    return it->second;
}

void ListQuery::load(int b) {
    const int first = b * kBlock;
    // The rows past the first block are read between the list's lowest and highest
    // keys once its count has read them; the count is not waited for.
    if (b > 0) countDone();
    Block blk;
    if (count_ && first >= *count_) {
        keep(b, std::move(blk));
        return;
    }
    const int last = count_ ? std::min(first + kBlock, *count_) - 1 : first + kBlock - 1;
    const int wanted = last - first + 1;
    blk.cells.reserve(size_t(wanted) * fields_.size());
    if (loadAroundAnchor(first, last, blk)) {
        keep(b, std::move(blk));
        return;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        Segment& seg =
            attempt == 0 ? segmentFor(first, last) : addSegment(topCursor(), 0, true, true);
        if (seg.forward) {
            if (seg.next < first) seg.next += seg.cursor.skip(first - seg.next);
            if (seg.next == first) {
                blk.rows = seg.cursor.fetch(kBlock, blk.cells);
                seg.next += blk.rows;
                if (blk.rows < kBlock && seg.toEnd) count_ = first + blk.rows;
            } else if (seg.toEnd) {
                count_ = seg.next;  // the list ends before this block
            }
            break;
        }
        // A read whose ties are unsure takes the rows just below and above the
        // block too, to tell that no value runs across either edge of it.
        const int below = seg.tiesUnsure && seg.next > last ? 1 : 0;
        const int above = seg.tiesUnsure && first > 0 ? 1 : 0;
        if (seg.next > last + below) seg.next -= seg.cursor.skip(seg.next - last - below);
        std::vector<Value> upward;
        const int asked = below + wanted + above;
        const int got = seg.next == last + below ? seg.cursor.fetch(asked, upward) : 0;
        seg.next -= got;
        if (got == asked && (!seg.tiesUnsure || keysDiffer(upward, got, below ? -1 : b + 1))) {
            const size_t width = fields_.size();
            for (int r = below + wanted - 1; r >= below; --r)
                for (size_t f = 0; f < width; ++f)
                    blk.cells.push_back(std::move(upward[size_t(r) * width + f]));
            blk.rows = wanted;
            break;
        }
        // The rows changed under the list, or values repeat where the read from
        // the end may order them otherwise: read them from the top instead.
        seg.next = -1;
        blk.cells.clear();
    }
    keep(b, std::move(blk));
    while (contiguous_ % kBlock == 0) {
        auto it = blocks_.find(contiguous_ / kBlock);
        if (it == blocks_.end() || it->second.rows == 0) break;
        contiguous_ += it->second.rows;
        if (it->second.rows < kBlock) break;
    }
}

// A block that holds a row found by a typed search: read from that row on, and
// from the row before it towards the top, by the order column's value, so that no
// cursor steps over rows to reach the block (each step of an index read visits its
// table row).
bool ListQuery::loadAroundAnchor(int first, int last, Block& blk) {
    if (!keyed()) return false;
    const Anchor* at = nullptr;
    for (const Anchor& a : anchors_)
        if (a.position > first && a.position <= last) at = &a;
    if (!at) return false;
    const int floor = descending_ ? 0 : nullCount();
    if (first < floor) return false;
    const int p = at->position;
    const base::Value key = at->key;
    std::vector<Value> upward;
    Cursor up = keyedCursor(descending_ ? QStringLiteral(">") : QStringLiteral("<"), key, true);
    if (up.fetch(p - first, upward) != p - first) return false;
    std::vector<Value> down;
    Cursor on = keyedCursor(descending_ ? QStringLiteral("<=") : QStringLiteral(">="), key, false);
    const int below = on.fetch(last - p + 1, down);
    const size_t width = fields_.size();
    for (int r = p - first - 1; r >= 0; --r)
        for (size_t f = 0; f < width; ++f)
            blk.cells.push_back(std::move(upward[size_t(r) * width + f]));
    for (Value& v : down) blk.cells.push_back(std::move(v));
    blk.rows = (p - first) + below;
    addSegment(std::move(up), first - 1, false, false, floor);
    addSegment(std::move(on), p + below, true, !descending_);
    if (below < last - p + 1 && !descending_) count_ = p + below;
    return true;
}

// Whether rows read towards the top (the lowest first) hold values of the order
// column that each differ from the next, and from the first row of the block
// `below` where that is read (-1: none to look at): their order, and the rows a
// block of them holds, are then the same whichever way the list is read.
bool ListQuery::keysDiffer(const std::vector<Value>& upward, int rows, int below) const {
    if (!keyed()) return false;
    const size_t width = fields_.size(), key = size_t(keyField_);
    for (int r = 0; r + 1 < rows; ++r)
        if (!surelyDiffer(upward[size_t(r) * width + key], upward[size_t(r + 1) * width + key]))
            return false;
    const auto under = below < 0 ? blocks_.end() : blocks_.find(below);
    return under == blocks_.end() || under->second.rows == 0 || rows == 0 ||
           surelyDiffer(under->second.cells[key], upward[key]);
}

void ListQuery::keep(int b, Block&& blk) {
    if (blk.rows > 0) reached_ = std::max(reached_, b * kBlock + blk.rows);
    blk.used = ++clock_;
    blocks_[b] = std::move(blk);
    checkTies(b);
    if (blocks_.size() <= kMaxBlocks) return;
    auto oldest = blocks_.begin();
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
        if (it->second.used < oldest->second.used) oldest = it;
    blocks_.erase(oldest);
}

// A list read from the end on the local file: the block just kept, and its edges
// with the blocks beside it, hold no two neighbouring values that may be equal.
void ListQuery::checkTies(int b) {
    if (!fromEnd_ || !conn_.isLocalFile() || tiesUnsure_) return;
    const size_t width = fields_.size(), key = size_t(keyField_);
    std::vector<const Value*> keys;
    for (int n : {b - 1, b, b + 1}) {
        const auto it = blocks_.find(n);
        if (it == blocks_.end()) continue;
        for (int r = 0; r < it->second.rows; ++r)
            keys.push_back(&it->second.cells[size_t(r) * width + key]);
        // A gap between blocks: no neighbours across it.
        if (it->second.rows < kBlock) break;
    }
    for (size_t i = 0; i + 1 < keys.size() && !tiesUnsure_; ++i)
        tiesUnsure_ = !surelyDiffer(*keys[i], *keys[i + 1]);
}

ListQuery::Segment& ListQuery::segmentFor(int first, int last) {
    Segment* best = nullptr;
    for (Segment& s : segments_) {
        if (s.forward && s.next >= 0 && s.next <= first && first - s.next <= kStep) {
            if (!best || !best->forward || s.next > best->next) best = &s;
        } else if (!s.forward && s.next >= last && s.next - last <= kStep && first >= s.floor) {
            if (!best) best = &s;
        }
    }
    if (best) {
        best->used = ++clock_;
        return *best;
    }
    if (keyed()) {
        for (const Anchor& a : anchors_) {
            if (a.position <= first && first - a.position <= kStep)
                return addSegment(
                    keyedCursor(descending_ ? QStringLiteral("<=") : QStringLiteral(">="), a.key,
                                false),
                    a.position, true, !descending_);
        }
        for (const Anchor& a : anchors_) {
            if (a.position > last && a.position - 1 - last <= kStep) {
                const int floor = descending_ ? 0 : nullCount();
                if (first < floor) continue;
                return addSegment(
                    keyedCursor(descending_ ? QStringLiteral(">") : QStringLiteral("<"), a.key,
                                true),
                    a.position - 1, false, false, floor);
            }
        }
        // The last rows (End): read from the end through the order's index rather
        // than stepped to from the top. On a server the list's other columns order
        // rows of equal value, so the reverse read is the list's order turned
        // round; the local file orders them as it finds them either way, so its
        // read from the end is taken only where no value repeats.
        if (count_ && first > kStep && *count_ - 1 - last <= kStep) {
            Segment& end =
                addSegment(keyedCursor({}, std::nullopt, true), *count_ - 1, false, false);
            end.tiesUnsure = conn_.isLocalFile();
            return end;
        }
    }
    return addSegment(topCursor(), 0, true, true);
}

ListQuery::Segment& ListQuery::addSegment(Cursor cursor, int next, bool forward, bool toEnd,
                                          int floor) {
    if (segments_.size() >= kMaxSegments) {
        auto oldest =
            std::min_element(segments_.begin(), segments_.end(),
                             [](const Segment& a, const Segment& b) { return a.used < b.used; });
        segments_.erase(oldest);
    }
    Segment s;
    s.cursor = std::move(cursor);
    s.next = next;
    s.forward = forward;
    s.toEnd = toEnd;
    s.floor = floor;
    s.used = ++clock_;
    segments_.push_back(std::move(s));
    return segments_.back();
}

void ListQuery::addAnchor(int position, const Value& key) {
    for (const Anchor& a : anchors_)
        if (a.position == position) return;
    if (anchors_.size() >= kMaxAnchors) anchors_.erase(anchors_.begin());
    anchors_.push_back({position, key});
}

QString ListQuery::keyColumn() const {
    return quoted(fields_[size_t(keyField_)].name);
}

QString ListQuery::quoted(const QString& name) const {
    switch (conn_.dialect()) {
        case Dialect::MySql:
            return QLatin1Char('`') + name + QLatin1Char('`');
        case Dialect::Oracle:
            return QLatin1Char('"') + name + QLatin1Char('"');
        default:
            return QLatin1Char('[') + name + QLatin1Char(']');
    }
}

// The list's rows that meet a condition on the order column, in list order or
// (reverse) towards the top.
QString ListQuery::keyedSql(const QString& condition, bool reverse) const {
    const QString column = QStringLiteral("corv_list.") + keyColumn();
    QString sql = QStringLiteral("select * from (") + select_ + QStringLiteral(") corv_list");
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + column + QLatin1Char(' ') + condition;
    sql += QStringLiteral(" order by ") + column +
           (descending_ != reverse ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return sql + ties(reverse);
}

Cursor ListQuery::keyedCursor(const QString& op, const std::optional<Value>& key, bool reverse) {
    if (conn_.isLocalFile())
        return conn_.openCursor(keyedSql(key ? op + QStringLiteral(" ?") : QString(), reverse),
                                key ? Params{*key} : Params{});
    KeysetCursor::Shape shape;
    shape.select = select_;
    shape.column = QStringLiteral("corv_list.") + keyColumn();
    shape.ties = ties(reverse);
    shape.desc = descending_ != reverse;
    shape.range = range_;
    return Cursor(std::make_unique<KeysetCursor>(conn_, std::move(shape), fields_, op, key));
}

// The whole list from its top: on a server, in the order column by its values
// when the order is one column.
Cursor ListQuery::topCursor() {
    if (!conn_.isLocalFile() && keyed()) return keyedCursor({}, std::nullopt, false);
    return conn_.openCursor(statement_);
}

int ListQuery::countWhere(const QString& condition, const Params& params) {
    QString sql =
        QStringLiteral("select count(*) from (") + select_ + QStringLiteral(") corv_list");
    if (!condition.isEmpty())
        sql += QStringLiteral(" where corv_list.") + keyColumn() + QLatin1Char(' ') + condition;
    return int(conn_.query(sql, params).cell(0, 0).toInteger());
}

int ListQuery::nullCount() {
    if (!nulls_) nulls_ = countWhere(QStringLiteral("is null"), {});
    return *nulls_;
}

// Whether the order column compares texts without regard to case, tried on a
// value of the first rows that has letters.
bool ListQuery::comparesWithoutCase() {
    if (caseless_) return *caseless_;
    const Block& first = block(0);
    QString sample;
    for (int r = 0; r < first.rows && sample.isEmpty(); ++r) {
        const QString t = textOf(first.cells[size_t(r) * fields_.size() + size_t(keyField_)]);
        if (t.toUpper() != t.toLower()) sample = t;
    }
    caseless_ =
        sample.isEmpty() ||
        countWhere(QStringLiteral("= ? and corv_list.") + keyColumn() + QStringLiteral(" = ?"),
                   {Value(sample.toUpper()), Value(sample.toLower())}) > 0;
    return *caseless_;
}

// The order column's value of the first row, in list order, that begins with the
// text: the rows that do lie between the text and the text with its last letter
// one higher, in a column that compares without case.
std::optional<Value> ListQuery::firstKeyOfPrefix(const QString& text) {
    const QString low = text.toLower();
    QString high = low;
    high[high.size() - 1] = QChar(high[high.size() - 1].unicode() + 1);
    const QString column = QStringLiteral("corv_list.") + keyColumn();
    const Recordset first = conn_.query(
        firstRowsSql(conn_,
                     QStringLiteral("select ") + column + QStringLiteral(" from (") + select_ +
                         QStringLiteral(") corv_list where ") + column +
                         QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ?") +
                         QStringLiteral(" order by ") + column +
                         (descending_ ? QStringLiteral(" DESC") : QStringLiteral(" ASC")),
                     1),
        {Value(low), Value(high)});
    if (first.recordCount() == 0) return std::nullopt;
    return first.cell(0, 0);
}

// The rows that meet a condition on the order column, counted through its index
// up to `most`: none when there are more, so that a count that cannot end near
// costs no more than `most` rows read.
std::optional<int> ListQuery::countUpTo(const QString& condition, const Params& params, int most) {
    const QString column = QStringLiteral("corv_list.") + keyColumn();
    const QString nearest =
        firstRowsSql(conn_,
                     QStringLiteral("select ") + column + QStringLiteral(" from (") + select_ +
                         QStringLiteral(") corv_list where ") + column + QLatin1Char(' ') +
                         condition + QStringLiteral(" order by ") + column +
                         (descending_ ? QStringLiteral(" DESC") : QStringLiteral(" ASC")),
                     most + 1);
    const int n = int(conn_
                          .query(QStringLiteral("select count(*) from (") + nearest +
                                     QStringLiteral(") corv_near"),
                                 params)
                          .cell(0, 0)
                          .toInteger());
    if (n > most) return std::nullopt;
    return n;
}

// Where the key lies between the first row and the last (0 to 1), guessed from the
// first letters of their values: a guess that orders the sides to count from and
// never decides alone which one is counted.
double ListQuery::estimatedPlace(const Value& key) {
    const Block& first = block(0);
    QString top;
    for (int r = 0; r < first.rows && top.isEmpty(); ++r)
        top = textOf(first.cells[size_t(r) * fields_.size() + size_t(keyField_)]);
    if (!lastKey_) {
        Cursor c = keyedCursor({}, std::nullopt, true);
        std::vector<Value> row;
        lastKey_ = c.fetch(1, row) ? row[size_t(keyField_)] : Value::null();
    }
    const double a = placeOf(top), b = placeOf(textOf(*lastKey_)), k = placeOf(textOf(key));
    if (a == b) return 0;
    return std::clamp((k - a) / (b - a), 0.0, 1.0);
}

// The row of the first of the rows holding the key, counted from the side of the
// list nearest to it: the top, a row found before (`preferred`, else the one whose
// value looks nearest), or the end once the list's count is in. The values at the
// ends cannot tell where the key lies (codes under one letter and the newest under
// another put a key next to the top halfway between them), so each side is first
// counted a few screens only, which proves the key near a side wherever the values
// put it; only a key beyond them all is counted whole from the side the values
// suggest (the end waiting for the count, which is then mostly done aside).
// Nothing is counted for the key of a row found before (a longer start whose first
// row is the shorter one's), nor from a side the counts so far prove further than
// a few screens.
int ListQuery::positionOf(const Value& key, const Anchor* preferred) {
    const double place = estimatedPlace(key);
    const Anchor* near = preferred;
    if (!near)
        for (const Anchor& a : anchors_)
            if (!near || std::abs(estimatedPlace(a.key) - place) <
                             std::abs(estimatedPlace(near->key) - place))
                near = &a;
    if (near && near->key == key) return near->position;
    // A row found before lies at least as far from either side as its own place, so
    // a key more than a few screens after it lies further than that from the top,
    // and one before it as far from the end.
    bool pastTheTop = false, beforeTheEnd = false;
    // From the first value's first row up to the second's, in list order; none when
    // the second does not come after the first.
    const QString between = (descending_ ? QStringLiteral("<= ? and corv_list.")
                                         : QStringLiteral(">= ? and corv_list.")) +
                            keyColumn() +
                            (descending_ ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
    const QString before = descending_ ? QStringLiteral("> ?") : QStringLiteral("< ?");
    const QString onward = descending_ ? QStringLiteral("<= ?") : QStringLiteral(">= ?");
    // Each side's count, as far as `most` rows (none: the whole side).
    struct Side {
        double guess;  // the share of the list the values put between it and the key
        std::function<std::optional<int>(std::optional<int> most)> position;
    };
    const auto upTo = [&](const QString& condition, const Params& params,
                          std::optional<int> most) -> std::optional<int> {
        if (!most) return countWhere(condition, params);
        return countUpTo(condition, params, *most);
    };
    std::vector<Side> sides;
    sides.push_back({place, [&](std::optional<int> most) -> std::optional<int> {
                         if (most && pastTheTop) return std::nullopt;
                         const std::optional<int> n = upTo(before, {key}, most);
                         if (!n) return std::nullopt;
                         return (descending_ ? 0 : nullCount()) + *n;
                     }});
    sides.push_back({1 - place, [&](std::optional<int> most) -> std::optional<int> {
                         // The end once the count is in; counted whole, it waits for it.
                         if (most && (beforeTheEnd || !countDone())) return std::nullopt;
                         const int rows = count();
                         const std::optional<int> n = upTo(onward, {key}, most);
                         if (!n) return std::nullopt;
                         return rows - (descending_ ? nullCount() : 0) - *n;
                     }});
    if (near)
        sides.push_back({std::abs(estimatedPlace(near->key) - place),
                         [&](std::optional<int> most) -> std::optional<int> {
                             const std::optional<int> after = upTo(between, {near->key, key}, most);
                             if (after && *after > 0) return near->position + *after;
                             if (!after) {
                                 pastTheTop = true;
                                 return std::nullopt;
                             }
                             const std::optional<int> back = upTo(between, {key, near->key}, most);
                             if (!back) {
                                 beforeTheEnd = true;
                                 return std::nullopt;
                             }
                             return near->position - *back;
                         }});
    std::stable_sort(sides.begin(), sides.end(),
                     [](const Side& a, const Side& b) { return a.guess < b.guess; });
    for (const Side& side : sides)
        if (const auto found = side.position(kFirstReach)) return *found;
    return *sides.front().position(std::nullopt);
}

int ListQuery::findPrefix(int field, const QString& text) {
    if (field < 0 || field >= fieldCount()) return -1;
    const QString folded = text.toCaseFolded();
    auto begins = [&](const Value& v) { return textOf(v).toCaseFolded().startsWith(folded); };
    if (text.isEmpty()) return knownRows() > 0 || count() > 0 ? 0 : -1;
    if (field == keyField_ && isTextType(fields_[size_t(field)].type) && printableAscii(text) &&
        comparesWithoutCase()) {
        const auto key = firstKeyOfPrefix(text);
        if (!key) return -1;
        // The rows of a longer start lie inside those of the shorter one: counted
        // from its row first.
        const bool longer =
            last_ && !last_->text.isEmpty() && folded.startsWith(last_->text.toCaseFolded());
        const Anchor shorter = longer ? Anchor{last_->position, last_->key} : Anchor{0, {}};
        const int position = positionOf(*key, longer ? &shorter : nullptr);
        if (position >= 0 && (!countDone() || position < *count_)) {
            // The row is read by its value: from the anchor on, not by stepping to it.
            addAnchor(position, *key);
            if (rowExists(position) && begins(value(position, field))) {
                last_ = LastSearch{text, position, *key};
                return position;
            }
            // The database placed the value elsewhere than its count says (a
            // collation this list does not know): nothing read by that value stays.
            anchors_.clear();
            blocks_.clear();
            segments_.clear();
            contiguous_ = 0;
            reached_ = 0;
            last_.reset();
        }
    }
    return scan(0, -1, field, begins);
}

int ListQuery::scan(int from, int to, int field, const std::function<bool(const Value&)>& test) {
    if (field < 0 || field >= fieldCount()) return -1;
    const size_t width = fields_.size();
    for (int r = std::max(0, from); to < 0 || r < to;) {
        const int b = r / kBlock;
        const Block& blk = block(b);
        int at = r % kBlock;
        if (at >= blk.rows) return -1;
        for (; at < blk.rows && (to < 0 || r < to); ++at, ++r)
            if (test(blk.cells[size_t(at) * width + size_t(field)])) return r;
        if (blk.rows < kBlock) return -1;
    }
    return -1;
}

}  // namespace db
