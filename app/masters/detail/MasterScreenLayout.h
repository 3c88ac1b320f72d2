#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "app/core/VbColour.h"
#include "platform/report/Units.h"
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

using core::fromVbColour;
using core::toVbColour;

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
