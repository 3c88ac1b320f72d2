#pragma once
// Null-safe reads of dynamic values used inside the data routines, so that a
// Null field never throws in the middle of a save or a log line.
#include <QString>

#include "platform/base/Error.h"
#include "platform/base/NumberText.h"
#include "platform/base/Value.h"

namespace core::detail {

inline QString str(const base::Value& v) {
    if (v.isNullOrEmpty()) return QString();
    try {
        return v.toText();
    } catch (const base::Error&) {
        return QString();
    }
}

inline double dbl(const base::Value& v) {
    if (v.isNullOrEmpty()) return 0;
    if (v.isNumber()) return v.toDouble();
    if (v.isText()) return base::parseNumber(v.asText().trimmed()).value_or(0);
    if (v.isDate()) return v.asDate().serial();
    return 0;
}

inline base::DateTime date(const base::Value& v, base::DateTime fallback = base::DateTime::zero()) {
    if (v.isDate()) return v.asDate();
    if (v.isText())
        if (auto d = base::DateTime::parse(v.asText().trimmed())) return *d;
    return fallback;
}

// Trims blanks only, as the system's Trim does (tabs and line breaks stay).
inline QString trimBlanks(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

}  // namespace core::detail
