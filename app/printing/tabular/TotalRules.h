#pragma once
#include <QString>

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

}  // namespace printing
