#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Field.h"
#include "platform/base/Value.h"

namespace db {

// A buffered result: every row is read when the recordset opens, so it can be
// walked both ways, counted and searched, and it stays valid after its
// connection has moved on. Field values are the system's dynamic values: Null for
// SQL NULL, dates for date columns, numbers and texts as stored.
//
// Rows are kept compact, since a list or a report may read a great many of them and
// use a few: numbers, dates and Null in place, texts of the local file as its UTF-8
// until a caller reads them. A cell becomes a Value when it is first read and stays
// at that address for the life of the recordset, so a `const Value&` a caller holds
// stays valid and keeps its content as the recordset moves on.
class Recordset {
public:
    class Builder;

    Recordset() = default;
    Recordset(std::vector<Field> fields, std::vector<base::Value> cells, QString source = {});

    bool isOpen() const { return open_; }
    void close();
    const QString& source() const { return source_; }

    int fieldCount() const { return int(fields_.size()); }
    const Field& field(int index) const;
    const std::vector<Field>& fields() const { return fields_; }
    // -1 when the recordset has no such field (names compare without case).
    int fieldIndex(const QString& name) const;

    int recordCount() const { return rows_; }
    bool eof() const { return !open_ || pos_ >= rows_ || rows_ == 0; }
    bool bof() const { return !open_ || pos_ < 0 || rows_ == 0; }
    // 1-based position of the current row; 0 at BOF or EOF.
    int absolutePosition() const { return eof() || bof() ? 0 : pos_ + 1; }
    void setAbsolutePosition(int position);

    void moveFirst() { pos_ = 0; }
    void moveLast() { pos_ = rows_ - 1; }
    void moveNext();
    void movePrevious();

    // Values of the current row: error 3021 without a current row, 3265 for a
    // field the recordset lacks.
    const base::Value& value(int field) const;
    const base::Value& value(const QString& field) const;
    const base::Value& operator[](const QString& field) const { return value(field); }
    // Changes the buffered value only; nothing is written to the database.
    void setValue(const QString& field, const base::Value& v);
    // The same for a cell of any row, 0-based: a text given as its UTF-8 is kept so
    // until the cell is read, as the rows read from a database are. Either ends what
    // peek() gave of any cell; after setCellUtf8 a reference to the cell's earlier
    // Value holds nothing.
    void setCell(int row, int field, base::Value v);
    void setCellUtf8(int row, int field, QByteArrayView utf8);

    // Any row, 0-based, for models that show the rows.
    const base::Value& cell(int row, int field) const {
        Cell& c = cells_[size_t(row) * fields_.size() + size_t(field)];
        return c.kind == Cell::Held ? held_[c.held] : hold(c);
    }

    // A cell as cell() gives it, read without being kept: a pass that reads every
    // cell of many rows once (statements built from them) need not turn each into a
    // Value that stays. A text not read yet comes as its UTF-8; anything else as its
    // Value.
    class Peek {
    public:
        bool isUtf8() const { return isUtf8_; }
        QByteArrayView utf8() const { return utf8_; }
        // The value (not for a text given as UTF-8).
        const base::Value& value() const { return held_ ? *held_ : own_; }

    private:
        friend class Recordset;
        Peek() = default;
        explicit Peek(base::Value v) : own_(std::move(v)) {}
        base::Value own_;
        const base::Value* held_ = nullptr;
        QByteArrayView utf8_;
        bool isUtf8_ = false;
    };
    Peek peek(int row, int field) const;
    // Whether a cell holds what a cell of another recordset holds, as cell() == cell()
    // tells, compared as they are kept where both are kept alike. Two cells told
    // apart only by how they are kept may be taken as different, never the reverse.
    bool sameCell(int row, int field, const Recordset& other, int otherRow, int otherField) const;

    // Moves to the next row, from the current one on, that meets a criterion of the
    // form "field op value": op one of = <> < > <= >= LIKE; the value a number, a
    // quoted text ('x', with * or % as wildcards for LIKE) or a #date#. Leaves the
    // recordset at EOF (or BOF searching backwards) when no row meets it.
    bool find(const QString& criterion, int skipRows = 0, bool forward = true);

    // Sorts the buffered rows by fields ("name", "name DESC", comma separated).
    void sort(const QString& order);

private:
    // 16 bytes: the value itself for numbers, dates and Null, where its UTF-8 lies in
    // texts_ for a text not read yet, or which Value of held_ it has become.
    struct Cell {
        enum Kind : std::uint8_t { Empty, Null, Boolean, Integer, Double, Date, Utf8, Held };
        union {
            std::int64_t integer = 0;
            double real;
            std::uint32_t held;
            struct {
                std::uint32_t at, size;
            } text;
        };
        Kind kind = Empty;
    };
    static Cell compact(base::Value&& v, std::deque<base::Value>& held);
    const base::Value& hold(Cell& c) const;
    base::Value& heldValue(Cell& c);
    Cell& cellAt(int row, int field);
    int fieldIndexOrThrow(const QString& name) const;

    std::vector<Field> fields_;
    // The last names fields were asked by, held (so their text stays where it is)
    // with the answer: a report asks by the same few names row after row.
    struct NameAsked {
        QString name;
        int index = -1;
    };
    mutable std::array<NameAsked, 8> asked_;
    mutable unsigned nextAsked_ = 0;
    // Reading a cell turns it into a held Value: that changes how it is kept, never
    // what it holds, hence mutable. A deque, because a held Value never moves.
    mutable std::vector<Cell> cells_;
    mutable std::deque<base::Value> held_;
    std::string texts_;
    QString source_;
    int rows_ = 0;
    int pos_ = 0;
    bool open_ = false;
};

// Fills a recordset row by row, cell by cell, as a reader steps its result: the
// local file hands its texts over as UTF-8, other values as Values.
class Recordset::Builder {
public:
    explicit Builder(size_t width) : width_(width) {}
    void add(base::Value v) { rs_.cells_.push_back(compact(std::move(v), rs_.held_)); }
    void addUtf8(const char* text, size_t size);
    // Kept as a Value from the start, for a column settled after every row is read.
    void addHeld(base::Value v);
    size_t rows() const { return width_ ? rs_.cells_.size() / width_ : 0; }
    // A cell added by addHeld, to change it in place.
    base::Value& held(size_t row, size_t field) {
        return rs_.heldValue(rs_.cells_[row * width_ + field]);
    }
    Recordset finish(std::vector<Field> fields, QString source);

private:
    size_t width_;
    Recordset rs_;
};

}  // namespace db
