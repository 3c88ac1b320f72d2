#pragma once
#include <QKeyEvent>
#include <optional>
#include <QString>
#include <vector>

#include "platform/db/Recordset.h"

namespace masters {

// Finds rows of a buffered list whose column begins with a typed text, without
// regard to letter case, as the local database compares text. The search walks
// the rows in list order, so it is right whatever order the database gave the
// rows and whatever type the column has; the column's texts are folded once, so
// that each typed letter costs one pass over short strings.
class ColumnSearch {
public:
    ColumnSearch() = default;
    ColumnSearch(const db::Recordset& rs, int field);

    bool isValid() const { return field_ >= 0; }
    int field() const { return field_; }
    // 0-based row of the first row from `from` on whose text begins with the
    // text; -1 when none does.
    int find(const QString& text, int from = 0) const;

    static QString fold(const QString& text) { return text.toCaseFolded(); }

private:
    int field_ = -1;
    std::vector<QString> folded_;
};

// Moves the recordset to the first row whose column begins with the text
// (letter case ignored); True when there is one. The recordset stays where it
// was when none begins with it, or when it has no such column.
bool FindInRecordset(const QString& column, const QString& text, db::Recordset& rs);

// The column an order searches in: the order expression, or its column part
// after a table name ("p.name" gives "name"); "" when the order is an
// expression of several columns, which a typed text cannot follow.
QString SearchColumnOfOrder(const QString& expression);

// The character a key adds to a list's typed search: '\b' for Backspace, a
// printable ASCII character as typed, nothing for any other key or with Ctrl/Alt.
std::optional<QChar> TypeAheadChar(const QKeyEvent* key);

}  // namespace masters
