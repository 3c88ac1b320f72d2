/*
 * Turns a stored colour text into a range-checked whole number and then a QColor, and writes a
 * QColor back as decimal text.
 */
#include "StoredColour.h"

#include <cmath>
#include <limits>

#include "Conversions.h"
#include "platform/base/NumberText.h"
#include "platform/report/Units.h"

namespace core {

std::optional<qint64> ColourNumberFromSetting(const QString& stored) {
    const double whole = base::roundHalfEven(ToDbl(base::Value(stored)));
    // The test follows the rounding, so 2147483647.4 still passes, and it keeps the cast below
    // from a value that qint64 cannot hold.
    if (!std::isfinite(whole) || whole < double(std::numeric_limits<qint32>::min()) ||
        whole > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(whole);
}

std::optional<QColor> ColourFromSetting(const QString& stored) {
    const std::optional<qint64> n = ColourNumberFromSetting(stored);
    if (!n) return std::nullopt;
    return report::colourFromRgbNumber(*n);
}

QString ColourSettingText(const QColor& colour) {
    return QString::number(report::rgbNumberOf(colour));
}

}  // namespace core
