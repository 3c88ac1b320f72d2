/*
 * Changes the case of pure ASCII text in two passes: the first checks it, and the second writes a
 * new string only if some letter changes.
 */
#include "AsciiCase.h"

namespace base {

std::optional<QString> asciiCased(const QString& text, bool upper) {
    const char16_t from = upper ? u'a' : u'A';
    const char16_t to = upper ? u'A' : u'a';
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    bool same = true;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] >= 0x80) return std::nullopt;
        if (p[i] >= from && p[i] <= char16_t(from + 25)) same = false;
    }
    if (same) return text;
    // Left unfilled because the loop writes every place; 'b' to upper is 98 - 97 + 65 = 66, 'B'.
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i)
        o[i] = p[i] >= from && p[i] <= char16_t(from + 25) ? char16_t(p[i] - from + to) : p[i];
    return out;
}

}  // namespace base
