#pragma once
#include <QHash>
#include <QString>
#include <map>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "prnclass.h"

namespace printing {

// How every tabular output treats a column's values.
enum class ColumnKind { Text, Number, Float, Date };

// The kind of one recordset field: from its declared type where the field has one
// (a decimal with decimals after the point is a floating number, so amounts keep
// their decimals on every database), else from its values (sums and expressions,
// a column whose first values are Null). The same report gives the same kinds on
// the local file and on a server.
ColumnKind ResolveColumnKind(const db::Recordset& rs, int field);

// The kinds of a run's columns, in column order: Text for the serial column and
// for a field the recordset lacks (reading it then fails with the recordset's error).
struct ColumnPlan {
    ColumnKind kind = ColumnKind::Text;
    int field = -1;  // the recordset field, -1 for none
    bool serial = false;
};
std::vector<ColumnPlan> PlanColumns(const db::Recordset& rs, const ReportColumns& columns);

// The column's value in the current row: by the planned field, else by its name
// (which raises the recordset's error for a field it does not have).
inline const base::Value& CellValue(const db::Recordset& rs, const ColumnPlan& plan,
                                    const prnclass& column) {
    return plan.field >= 0 ? rs.value(plan.field) : rs.value(column.varname);
}

// A date cell: empty for Null or a date before 2 January 1900; with the time when
// the column asks for it, else the long or short form by the column's width.
QString ReportDateText(const base::Value& value, const prnclass& column);

// The shown values of master lookups, one query per distinct value in a run. The
// table and column names are checked against the database's catalogue before the
// first lookup (a name that is not there is refused, so no text of a column
// definition ever becomes SQL) and quoted as names; the value is bound.
class MasterLookups {
public:
    explicit MasterLookups(db::Connection* conn = nullptr);
    MasterLookups(const MasterLookups&) = delete;
    MasterLookups& operator=(const MasterLookups&) = delete;
    // The column's masteretcoll of the row whose mastfldname equals the value; ""
    // when no row has it.
    QString lookup(const prnclass& column, const base::Value& value);

private:
    struct Source {
        QString sql;
        QHash<QString, QString> values;
    };
    Source& source(const prnclass& column);

    // The column's names as it gives them, beside the source they lead to, so that
    // a cell finds its source without building the folded key.
    struct Seen {
        QString table, key, result;
        Source* source;
    };

    db::Connection* conn_;
    std::map<QString, Source> sources_;  // nodes stay where they are as it grows
    std::vector<Seen> seen_;
};

}  // namespace printing
