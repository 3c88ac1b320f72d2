#include "XmlCharacters.h"

namespace base {

bool xmlCannotCarryAt(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < 0x20) return c != u'\t' && c != u'\n' && c != u'\r';
    if (c < 0xD800) return false;
    if (QChar::isHighSurrogate(c))
        return i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode());
    if (QChar::isLowSurrogate(c)) return i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode());
    return c == 0xFFFE || c == 0xFFFF;
}

bool xmlCarries(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (xmlMayNotCarry(text[i].unicode()) && xmlCannotCarryAt(text, i)) return false;
    return true;
}

QString xmlCarriable(QStringView text) {
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!xmlMayNotCarry(text[i].unicode()) || !xmlCannotCarryAt(text, i)) continue;
        out += text.mid(from, i - from);
        const char16_t c = text[i].unicode();
        if (c == u'\v' || c == u'\f') out += QLatin1Char(' ');
        from = i + 1;
    }
    out += text.mid(from);
    return out;
}

}  // namespace base
