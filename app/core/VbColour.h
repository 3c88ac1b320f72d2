#pragma once
#include <QColor>
#include <cstdint>

#include "platform/report/Units.h"

namespace core {

// A colour as the screens and tables store it: red in the low byte, then green,
// then blue (65535 yellow, 255 red, 16711680 blue, 16777215 white).
inline QColor fromVbColour(std::int64_t n) {
    return report::colourFromRgbNumber(n);
}

inline std::int64_t toVbColour(const QColor& c) {
    return report::rgbNumberOf(c);
}

}  // namespace core
