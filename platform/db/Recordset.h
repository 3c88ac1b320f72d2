#pragma once
#include <memory>
#include <vector>

#include "Field.h"
#include "platform/base/Value.h"

namespace db {

// A buffered result: every row is read when the recordset opens, so it can be
// walked both ways, counted and searched, and it stays valid after its
// connection has moved on. Field values are the system's dynamic values: Null for
// SQL NULL, dates for date columns, numbers and texts as stored.
class Recordset {
public:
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

    // Any row, 0-based, for models that show the rows.
    const base::Value& cell(int row, int field) const { return cells_[size_t(row) * fields_.size() + field]; }

    // Moves to the next row, from the current one on, that meets a criterion of the
    // form "field op value": op one of = <> < > <= >= LIKE; the value a number, a
    // quoted text ('x', with * or % as wildcards for LIKE) or a #date#. Leaves the
    // recordset at EOF (or BOF searching backwards) when no row meets it.
    bool find(const QString& criterion, int skipRows = 0, bool forward = true);

    // Sorts the buffered rows by fields ("name", "name DESC", comma separated).
    void sort(const QString& order);

private:
    int fieldIndexOrThrow(const QString& name) const;

    std::vector<Field> fields_;
    std::vector<base::Value> cells_;
    QString source_;
    int rows_ = 0;
    int pos_ = 0;
    bool open_ = false;
};

}  // namespace db
