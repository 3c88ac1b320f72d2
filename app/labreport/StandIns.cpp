/*
 * Gives a test's default bounds as text and compares a result with a pair of bounds.
 */
#include "StandIns.h"

#include "app/core/Conversions.h"
#include "platform/base/NumberText.h"

namespace labreport {

NormalRangePair StandInNormalRange(const LibraryTest& test, const PatientAge&) {
    return {core::ToStr(test.fields.value(QStringLiteral("LBOUND"))),
            core::ToStr(test.fields.value(QStringLiteral("UBOUND")))};
}

bool StandInIsAbnormal(const QString& value, const QString& lower, const QString& upper) {
    const auto v = base::parseNumber(value.trimmed());
    if (!v) return false;
    const auto lo = base::parseNumber(lower.trimmed());
    const auto hi = base::parseNumber(upper.trimmed());
    // Tested before the comparison, or bounds of 0 and 0 would mark 5 as above its range.
    if (lo && hi && *lo == 0 && *hi == 0) return false;
    return (lo && *v < *lo) || (hi && *v > *hi);
}

}  // namespace labreport
