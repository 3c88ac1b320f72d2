#pragma once
#include <functional>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dbtools {

// One column a row copy writes: where its value comes from in the source row and
// the target column's name, type and defined size.
struct CopyColumn {
    int sourceIndex = -1;
    QString target;
    int type = 0;
    std::int64_t size = 0;
};

// The target table's columns that the source also has (letter case aside), in the
// target's order: a copy writes only what the target declares.
std::vector<CopyColumn> MatchColumns(const std::vector<db::Field>& source,
                                     const std::vector<db::ColumnInfo>& target);

// A value as it travels between databases: as text (a Null as the empty text),
// then a number, a date or a text by the target column's type; a text cut to the
// column's defined size.
base::Value AsTargetValue(const base::Value& value, const CopyColumn& column);

// What AsTargetValue makes of a column's values, decided once for a copy of many
// rows: a number, a date, a text cut to the defined size, or a text as it is.
enum class CopyKind { Number, Date, CutText, Text };
CopyKind CopyKindOf(const CopyColumn& column);
base::Value AsTargetValue(const base::Value& value, const CopyColumn& column, CopyKind kind);

// Inserts the source's rows from the current one to its end into the table with
// one prepared statement of the target's own quoting; `progress` hears the rows
// written so far. The caller holds the transaction. Returns the rows written.
int CopyRows(db::Recordset& source, db::Connection& target, const QString& table,
             const std::vector<CopyColumn>& columns, const std::function<void(int)>& progress = {});

}  // namespace dbtools
