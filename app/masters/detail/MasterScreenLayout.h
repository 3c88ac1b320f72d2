#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/ui/Twips.h"

// What the parts of the master screen share: placing by twips, the stored colour
// numbers, number texts and how the database compares codes.
namespace masters::detail {

inline int px(double twips) {
    return ui::twipsToPixels(int(twips));
}

inline void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// A colour as stored: red in the low byte, then green, then blue.
inline QColor fromVbColour(std::int64_t n) {
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

inline std::int64_t toVbColour(const QColor& c) {
    return std::int64_t(c.red()) + 256 * std::int64_t(c.green()) + 65536 * std::int64_t(c.blue());
}

inline QString numberText(double d) {
    return QString::number(d, 'g', 15);
}

// The key as the database compares it: trailing blanks do not count.
inline QString comparableKey(const QString& key) {
    QString k = key;
    while (k.endsWith(QLatin1Char(' '))) k.chop(1);
    return k;
}

inline bool sameKey(const QString& a, const QString& b) {
    return comparableKey(a).compare(comparableKey(b), Qt::CaseInsensitive) == 0;
}

}  // namespace masters::detail
