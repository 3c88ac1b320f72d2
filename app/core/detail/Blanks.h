#pragma once
#include <QString>

namespace core::detail {

// Trims blanks only, as the system's Trim does (tabs and line breaks stay).
inline QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

}  // namespace core::detail
