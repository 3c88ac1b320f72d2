/*
 * Keeps a whole result in memory as small cells laid out row after row, and offers moving,
 * reading, searching, sorting and changing over it. Rows come in through the constructor or
 * through Builder, whose finish() hands over the filled recordset. A cell holds its value inline,
 * or points into texts_ by offset or into held_ by index, so neither store may be reordered or
 * shortened while cells refer to it. Reading through cell() moves a value into held_ and repoints
 * the cell, even on a const recordset; peek() leaves the cell as it was.
 */
#include "Recordset.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <numeric>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/NumberText.h"

namespace db {

using base::Value;

// Cells are expected row by row, one for each field. The row count is a whole division, so 7 cells
// over 3 fields count as 2 rows, and a recordset without fields has none.
Recordset::Recordset(std::vector<Field> fields, std::vector<Value> cells, QString source)
    : fields_(std::move(fields)), source_(std::move(source)), open_(true) {
    cells_.reserve(cells.size());
    for (Value& v : cells) cells_.push_back(compact(std::move(v), held_));
    rows_ = fields_.empty() ? 0 : int(cells_.size() / fields_.size());
}

// Only what does not fit into a cell goes to `held`, and the cell keeps its index there. Utf8 is
// not produced here: it comes from Builder::addUtf8 and setCellUtf8 alone.
Recordset::Cell Recordset::compact(Value&& v, std::deque<Value>& held) {
    Cell c;
    switch (v.kind()) {
        case Value::Kind::Empty:
            c.kind = Cell::Empty;
            break;
        case Value::Kind::Null:
            c.kind = Cell::Null;
            break;
        case Value::Kind::Boolean:
            c.kind = Cell::Boolean;
            c.integer = v.asBool();
            break;
        case Value::Kind::Integer:
            c.kind = Cell::Integer;
            c.integer = v.asInteger();
            break;
        case Value::Kind::Double:
            c.kind = Cell::Double;
            c.real = v.asDouble();
            break;
        case Value::Kind::Date:
            c.kind = Cell::Date;
            c.real = v.asDate().serial();
            break;
        case Value::Kind::Text:
        case Value::Kind::Bytes:
        case Value::Kind::Object:
            c.kind = Cell::Held;
            c.held = std::uint32_t(held.size());
            held.push_back(std::move(v));
            break;
    }
    return c;
}

// Builds the Value a compact cell stands for, appends it to held_ and makes the cell point to it,
// so the conversion is done once for each cell. References given out earlier survive the append
// because a deque does not move its elements when it grows at the end.
const Value& Recordset::hold(Cell& c) const {
    switch (c.kind) {
        case Cell::Empty:
            held_.emplace_back();
            break;
        case Cell::Null:
            held_.push_back(Value::null());
            break;
        case Cell::Boolean:
            held_.emplace_back(c.integer != 0);
            break;
        case Cell::Integer:
            held_.emplace_back(static_cast<long long>(c.integer));
            break;
        case Cell::Double:
            held_.emplace_back(c.real);
            break;
        case Cell::Date:
            held_.emplace_back(base::DateTime(c.real));
            break;
        case Cell::Utf8:
            held_.emplace_back(
                QString::fromUtf8(texts_.data() + c.text.at, qsizetype(c.text.size)));
            break;
        // Returns at once: going on to the lines below would point the cell at whichever Value was
        // added last.
        case Cell::Held:
            return held_[c.held];
    }
    // Done after the switch because `held` shares its storage with the number or text offsets that
    // the switch still has to read.
    c.kind = Cell::Held;
    c.held = std::uint32_t(held_.size() - 1);
    return held_.back();
}

Recordset::Peek Recordset::peek(int row, int field) const {
    // Cells lie row by row: with 4 fields, row 2 and field 1 is cell 2 * 4 + 1 = 9. The indexes
    // are not checked here, so the caller keeps them in range.
    const Cell& c = cells_[size_t(row) * fields_.size() + size_t(field)];
    switch (c.kind) {
        case Cell::Empty:
            return Peek(Value());
        case Cell::Null:
            return Peek(Value::null());
        case Cell::Boolean:
            return Peek(Value(c.integer != 0));
        case Cell::Integer:
            return Peek(Value(static_cast<long long>(c.integer)));
        case Cell::Double:
            return Peek(Value(c.real));
        case Cell::Date:
            return Peek(Value(base::DateTime(c.real)));
        case Cell::Utf8: {
            Peek p;
            p.isUtf8_ = true;
            // A view into texts_, not a copy; it ends when texts_ grows or is cleared.
            p.utf8_ = QByteArrayView(texts_.data() + c.text.at, qsizetype(c.text.size));
            return p;
        }
        case Cell::Held:
            break;
    }
    Peek p;
    p.held_ = &held_[c.held];
    return p;
}

bool Recordset::sameCell(int row, int field, const Recordset& other, int otherRow,
                         int otherField) const {
    const Cell& a = cells_[size_t(row) * fields_.size() + size_t(field)];
    const Cell& b = other.cells_[size_t(otherRow) * other.fields_.size() + size_t(otherField)];
    // Cells kept alike are compared without making Values, so comparing two large results leaves
    // their unread texts as UTF-8.
    if (a.kind == b.kind) switch (a.kind) {
            case Cell::Empty:
            case Cell::Null:
                return true;
            case Cell::Boolean:
            case Cell::Integer:
                return a.integer == b.integer;
            case Cell::Double:
            case Cell::Date:
                return a.real == b.real;
            case Cell::Utf8:
                return std::string_view(texts_).substr(a.text.at, a.text.size) ==
                       std::string_view(other.texts_).substr(b.text.at, b.text.size);
            case Cell::Held:
                return held_[a.held] == other.held_[b.held];
        }
    // Reached when the kinds differ, for example a text already read on one side and still UTF-8
    // on the other. Both cells are then turned into held Values, in both recordsets.
    return cell(row, field) == other.cell(otherRow, otherField);
}

// After hold() the cell is Held whatever it was before, so its index can be used to reach the
// Value for writing.
Value& Recordset::heldValue(Cell& c) {
    hold(c);
    return held_[c.held];
}

void Recordset::Builder::addUtf8(const char* text, size_t size) {
    // Offsets are 32-bit: a result with more text than that keeps the rest as Values.
    if (rs_.texts_.size() + size > std::numeric_limits<std::uint32_t>::max()) {
        // add() puts the text into held_ as a Value, which needs no offset into texts_.
        add(Value(QString::fromUtf8(text, qsizetype(size))));
        return;
    }
    Cell c;
    c.kind = Cell::Utf8;
    // The offset is the length before the append: with 10 bytes stored, a text of 4 bytes gets at
    // 10 and size 4.
    c.text.at = std::uint32_t(rs_.texts_.size());
    c.text.size = std::uint32_t(size);
    rs_.texts_.append(text, size);
    rs_.cells_.push_back(c);
}

// Skips compact(), so even a number or Null gets its own Value in held_, and held() can later
// change it without converting the cell.
void Recordset::Builder::addHeld(Value v) {
    Cell c;
    c.kind = Cell::Held;
    c.held = std::uint32_t(rs_.held_.size());
    rs_.held_.push_back(std::move(v));
    rs_.cells_.push_back(c);
}

// Moves the rows out, so the builder is spent afterwards. The fields must number the width the
// builder was given: rows are counted by that width here, but cells are found by the number of
// fields from then on.
Recordset Recordset::Builder::finish(std::vector<Field> fields, QString source) {
    rs_.fields_ = std::move(fields);
    rs_.source_ = std::move(source);
    rs_.open_ = true;
    rs_.rows_ = int(rows());
    return std::move(rs_);
}

// Ends every reference and view into the cells. The fields and the source stay, so names can still
// be looked up, while reading a value raises NoCurrentRecord.
void Recordset::close() {
    open_ = false;
    cells_.clear();
    held_.clear();
    texts_.clear();
    rows_ = 0;
    pos_ = 0;
}

const Field& Recordset::field(int index) const {
    if (index < 0 || index >= fieldCount()) throw base::Error::standard(base::err::ItemNotFound);
    return fields_[size_t(index)];
}

int Recordset::fieldIndex(const QString& name) const {
    // The same text where it was: the same name, answered without comparing it.
    for (const NameAsked& a : asked_)
        if (!a.name.isNull() && a.name.constData() == name.constData() &&
            a.name.size() == name.size())
            return a.index;
    // A name that is missing gives -1, and that answer is remembered like any other.
    const int i = FieldIndexIn(fields_, name);
    // Keeping a copy of the name shares its text, so the address compared above cannot pass to
    // another string while the entry lives. Entries are replaced in turn, the ninth name taking
    // the place of the first. Null names are left out because a null name marks an unused entry.
    if (!name.isNull()) asked_[nextAsked_++ % asked_.size()] = {name, i};
    return i;
}

int Recordset::fieldIndexOrThrow(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw base::Error::standard(base::err::ItemNotFound, name);
    return i;
}

void Recordset::setAbsolutePosition(int position) {
    if (position < 1 || position > rows_) throw base::Error::standard(base::err::NoCurrentRecord);
    pos_ = position - 1;
}

// Stepping off the last row is allowed and leaves pos_ at rows_, which is EOF; only the next call
// raises the error.
void Recordset::moveNext() {
    if (eof()) throw base::Error::standard(base::err::NoCurrentRecord);
    ++pos_;
}

// The mirror of moveNext: from the first row it goes to -1, which is BOF, and from EOF it returns
// to the last row.
void Recordset::movePrevious() {
    if (bof()) throw base::Error::standard(base::err::NoCurrentRecord);
    --pos_;
}

const Value& Recordset::value(int field) const {
    // The field is checked before the row, so an unknown field raises ItemNotFound even on an
    // empty recordset.
    if (field < 0 || field >= fieldCount()) throw base::Error::standard(base::err::ItemNotFound);
    if (eof() || bof()) throw base::Error::standard(base::err::NoCurrentRecord);
    return cell(pos_, field);
}

const Value& Recordset::value(const QString& field) const {
    return value(fieldIndexOrThrow(field));
}

void Recordset::setValue(const QString& field, const Value& v) {
    const int f = fieldIndexOrThrow(field);
    if (eof() || bof()) throw base::Error::standard(base::err::NoCurrentRecord);
    // Assigned in place, so a reference a caller already holds to this cell's Value shows the new
    // content. `v` may itself refer to a Value of held_, since adding to the deque leaves such
    // references valid.
    heldValue(cells_[size_t(pos_) * fields_.size() + size_t(f)]) = v;
}

// The checked way to a cell for the writers that take a row; it does not depend on the current
// row.
Recordset::Cell& Recordset::cellAt(int row, int field) {
    if (field < 0 || field >= fieldCount()) throw base::Error::standard(base::err::ItemNotFound);
    if (row < 0 || row >= rows_) throw base::Error::standard(base::err::NoCurrentRecord);
    return cells_[size_t(row) * fields_.size() + size_t(field)];
}

void Recordset::setCell(int row, int field, Value v) {
    Cell& c = cellAt(row, field);
    // A held cell keeps its place in held_, so references to it see the new value. Any other cell
    // is packed afresh, a number inline and a text as a new entry of held_.
    if (c.kind == Cell::Held)
        held_[c.held] = std::move(v);
    else
        c = compact(std::move(v), held_);
}

void Recordset::setCellUtf8(int row, int field, QByteArrayView utf8) {
    Cell& c = cellAt(row, field);
    // Offsets are 32-bit, as where the rows were read.
    if (texts_.size() + size_t(utf8.size()) > std::numeric_limits<std::uint32_t>::max()) {
        setCell(row, field, Value(QString::fromUtf8(utf8)));
        return;
    }
    // Must come before the offsets are written, since they overwrite the index of the held Value.
    // The emptied entry stays in held_ so that the indexes of other cells remain right.
    if (c.kind == Cell::Held) held_[c.held] = Value();  // no longer anyone's
    c.kind = Cell::Utf8;
    c.text.at = std::uint32_t(texts_.size());
    c.text.size = std::uint32_t(utf8.size());
    // Text is only ever added at the end, even when the cell had UTF-8 before, because other cells
    // refer to texts_ by offset.
    texts_.append(utf8.data(), size_t(utf8.size()));
}

namespace {

// Compares as the system compares loosely typed values: numbers by value, dates
// by time, texts without regard to case; Null sorts first.
int compareValues(const Value& a, const Value& b) {
    // Null and Empty count as equal to each other and below everything else, which also lets
    // "field = null" in find() meet the cells without a value.
    if (a.isNullOrEmpty() || b.isNullOrEmpty()) {
        if (a.isNullOrEmpty() && b.isNullOrEmpty()) return 0;
        return a.isNullOrEmpty() ? -1 : 1;
    }
    auto numeric = [](const Value& v, double& out) {
        if (v.isNumber() || v.isBoolean() || v.isDate()) {
            out = v.toDouble();
            return true;
        }
        return false;
    };
    double x, y;
    if (numeric(a, x) && numeric(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
    if (numeric(a, x) && b.isText()) {
        // A number against a text that reads as one compares by value: 10 is above "9". A text
        // that reads as neither number nor date falls through to the text comparison below.
        if (auto d = base::parseNumber(b.asText())) return x < *d ? -1 : (x > *d ? 1 : 0);
        if (a.isDate()) {
            if (auto d = base::DateTime::parse(b.asText()))
                return x < d->serial() ? -1 : (x > d->serial() ? 1 : 0);
        }
    }
    // Swapped so that the number comes first, with the sign turned round. The inner call cannot
    // swap again, because its second value is a text.
    if (numeric(b, y) && a.isText()) return -compareValues(b, a);
    // Two texts are compared as texts even if both hold digits, so "10" comes before "9".
    return QString::compare(a.toText(), b.toText(), Qt::CaseInsensitive);
}

// Turns the pattern into a regular expression that must cover the whole text: "sm_th%" becomes
// ^sm.th.*$ and meets "Smith & Co". Other characters are escaped, so a dot in the pattern stands
// for itself, and wildcards also run across line breaks.
bool likeMatch(const QString& text, const QString& pattern) {
    QString re;
    for (QChar c : pattern) {
        if (c == QLatin1Char('*') || c == QLatin1Char('%'))
            re += QLatin1String(".*");
        else if (c == QLatin1Char('?') || c == QLatin1Char('_'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    QRegularExpression rx(
        QStringLiteral("^") + re + QStringLiteral("$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return rx.match(text).hasMatch();
}

}  // namespace

bool Recordset::find(const QString& criterion, int skipRows, bool forward) {
    // The two-character operators stand before = < >, otherwise "<=" would be read as "<" with a
    // value starting with "=".
    static const QRegularExpression re(
        QStringLiteral(
            "^\\s*\\[?([^\\]<>=!\\s]+)\\]?\\s*(<>|<=|>=|=|<|>|\\blike\\b)\\s*(.*?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(criterion);
    if (!m.hasMatch())
        throw base::Error(3001,
                          QStringLiteral("Arguments are of the wrong type, are out of acceptable "
                                         "range, or are in conflict with one another."));
    const int f = fieldIndexOrThrow(m.captured(1));
    const QString op = m.captured(2).toLower();
    QString lit = m.captured(3);
    Value target;
    if (lit.size() >= 2 &&
        (lit.startsWith(QLatin1Char('\'')) || lit.startsWith(QLatin1Char('"')))) {
        lit = lit.mid(1, lit.size() - 2);
        // A doubled single quote stands for one: 'O''Brien' is searched as O'Brien.
        lit.replace(QLatin1String("''"), QLatin1String("'"));
        target = Value(lit);
    } else if (lit.size() >= 2 && lit.startsWith(QLatin1Char('#'))) {
        auto d = base::DateTime::parse(lit.mid(1, lit.size() - 2));
        // Text between the marks that is no date is kept as a text, marks included.
        target = d ? Value(*d) : Value(lit);
    } else if (lit.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
        target = Value::null();
    } else if (auto d = base::parseNumber(lit)) {
        target = Value(*d);
    } else {
        target = Value(lit);
    }
    // Checked after the criterion is parsed, so a malformed one or an unknown field raises its
    // error even without rows. The position is left alone.
    if (rows_ == 0) return false;
    int start = pos_;
    if (start < 0) start = 0;
    if (start >= rows_) start = rows_ - 1;
    // The current row is tested too when skipRows is 0, so going on from a match takes 1: at row 2
    // with 1 skipped, the search starts at row 3, or at row 1 going backwards.
    start += forward ? skipRows : -skipRows;
    for (int r = start; forward ? r < rows_ : r >= 0; r += forward ? 1 : -1) {
        const Value& v = cell(r, f);
        bool ok;
        // A Null or Empty cell never meets LIKE, not even with the pattern "*".
        if (op == QLatin1String("like"))
            ok = !v.isNullOrEmpty() && likeMatch(v.toText(), target.toText());
        else {
            const int c = compareValues(v, target);
            if (op == QLatin1String("="))
                ok = c == 0;
            else if (op == QLatin1String("<>"))
                ok = c != 0;
            else if (op == QLatin1String("<"))
                ok = c < 0;
            else if (op == QLatin1String(">"))
                ok = c > 0;
            else if (op == QLatin1String("<="))
                ok = c <= 0;
            else
                ok = c >= 0;
        }
        if (ok) {
            pos_ = r;
            return true;
        }
    }
    pos_ = forward ? rows_ : -1;
    return false;
}

void Recordset::sort(const QString& order) {
    struct Key {
        int field;
        bool desc;
    };
    std::vector<Key> keys;
    for (const QString& part : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(QLatin1Char(' '));
        // A direction is looked for only after another word, so a field named "desc" can be sorted
        // by its bare name. "last name DESC" gives the field "last name", descending.
        bool desc = words.size() > 1 &&
                    words.last().compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        if (words.size() > 1 &&
            (desc || words.last().compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0))
            words.removeLast();
        QString name = words.join(QLatin1Char(' '));
        name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        // Every name is resolved before any row is moved, so an unknown field raises its error
        // with the order unchanged.
        keys.push_back({fieldIndexOrThrow(name), desc});
    }
    std::vector<int> idx(static_cast<size_t>(rows_));
    std::iota(idx.begin(), idx.end(), 0);
    // Sorts row numbers, not cells, since comparing through cell() rewrites cells in place and
    // they must not move meanwhile. Rows equal in all keys keep their earlier order, and an empty
    // key list changes nothing.
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        for (const auto& k : keys) {
            const int c = compareValues(cell(a, k.field), cell(b, k.field));
            if (c != 0) return k.desc ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<Cell> sorted;
    sorted.reserve(cells_.size());
    const size_t w = fields_.size();
    for (int r : idx)
        for (size_t f = 0; f < w; ++f) sorted.push_back(cells_[size_t(r) * w + f]);
    // Only the cells change places; held_ and texts_ stay as they are, so the copied indexes and
    // offsets still fit and references to Values stay valid.
    cells_ = std::move(sorted);
    // The position does not follow the row that was current: the first row of the new order
    // becomes the current one.
    pos_ = 0;
}

}  // namespace db
