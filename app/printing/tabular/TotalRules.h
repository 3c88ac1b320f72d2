#pragma once
#include <QString>
#include <vector>

#include "prnclass.h"

namespace printing {

// The levels of a renderer's total lines, innermost first.
enum TotalLevel { SubGroupTotal, GroupTotal, GrandTotal };

// A column's flags and kinds are compared trimmed and in capitals.
inline QString normalised(const QString& t) {
    return t.trimmed().toUpper();
}

// Whether a column carries sub-totals or the grand total.
inline bool totalled(const prnclass& c) {
    return c.subtotal == QLatin1String("Y") || c.gtotal == QLatin1String("Y");
}

// Each column's running totals when it is totalled, else null: found once a run,
// so that a row adds to them without looking them up.
inline std::vector<labelTot*> ColumnTotals(const ReportColumns& columns, TotalsCollection& totals) {
    std::vector<labelTot*> out;
    out.reserve(columns.size());
    for (const prnclass& c : columns) out.push_back(totalled(c) ? totals.find(c.varname) : nullptr);
    return out;
}

// Per column, whether it shows a master's value in place of its own.
inline std::vector<bool> LookedUpColumns(const ReportColumns& columns) {
    std::vector<bool> out;
    out.reserve(columns.size());
    for (const prnclass& c : columns) out.push_back(!c.masttabname.trimmed().isEmpty());
    return out;
}

}  // namespace printing
