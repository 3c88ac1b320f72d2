#pragma once
#include <QString>

#include "platform/db/Connection.h"

class QLineEdit;
class QPlainTextEdit;

namespace booking {

// Adds a typed text to a master of codes (Labemail, NationMast) unless the master
// holds it. It is looked up as its column will store it, so that a text longer
// than the column finds the row its first save made instead of adding another.
void AddMasterCode(const QString& table, const QString& text, db::Connection* conn = nullptr);

// A column a box is stored in.
struct StoredColumn {
    const char* table;
    const char* column;
};

// Limits a box to what the shortest of its columns keeps, so that what the user
// sees is what is stored; a key or a paste the full box does not take is told at
// the box (FullBoxText). A column that takes any length sets no limit.
QString FullBoxText(int limit);
void LimitToColumns(QLineEdit* box, std::initializer_list<StoredColumn> columns,
                    db::Connection* conn = nullptr);
void LimitToColumns(QPlainTextEdit* box, std::initializer_list<StoredColumn> columns,
                    db::Connection* conn = nullptr);

}  // namespace booking
