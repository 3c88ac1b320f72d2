#pragma once
#include <QString>

#include "TableDeclaration.h"
#include "platform/db/Connection.h"

namespace core {

class SchemaCatalogue;

// Brings the shared connection's database to the layout of every permanent table:
// creates the missing tables, adds the missing columns, widens the columns that
// older layouts declared too narrow, writes the SMS service row and the first
// named counters when missing, and creates the patient view. Never drops,
// renames or narrows a column and never deletes a row. A step that fails is
// reported (message and error log) and the later steps still run, so one bad
// table never leaves the rest of the database behind.
void EnsureSchema();

// One table: EnsureTable only when the catalogue shows the table missing or short
// of a declared column. True when the table was handed to EnsureTable.
bool EnsureDeclaredTable(const TableDeclaration& table, const SchemaCatalogue& catalogue);

// A column that older layouts declared narrower than the program now needs.
struct NarrowColumn {
    QString table;
    QString column;
    int size;      // the width it must have at least
    QString type;  // its declared type at that width, "varchar(10)"
};

// The statement that widens the column on the connected database type.
QString WidenColumnSql(const NarrowColumn& column);

}  // namespace core
