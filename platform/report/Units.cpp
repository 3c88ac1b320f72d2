/*
 * Converts the lengths, colours and font sizes that builders supply into the forms the engine
 * uses, and raises its numbered errors. The length conversions end in toTwips(), so they share its
 * rounding and its limits.
 */
#include "Units.h"

#include <cmath>

#include "platform/base/Error.h"
#include "platform/base/NumberText.h"

namespace report {

// Infinity and NaN become 0. The clamp at a thousand million either way comes before the cast,
// because converting a double outside the range of int is undefined.
Twips toTwips(double length) {
    if (!std::isfinite(length)) return 0;
    const double r = base::roundHalfEven(length);
    if (r > 1e9) return 1000000000;
    if (r < -1e9) return -1000000000;
    return Twips(r);
}

Twips inchesToTwips(double inches) {
    return toTwips(inches * kTwipsPerInch);
}

QColor colourFromRgbNumber(qint64 rgb) {
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

qint64 rgbNumberOf(const QColor& colour) {
    return qint64(colour.red()) + 256 * qint64(colour.green()) + 65536 * qint64(colour.blue());
}

QString defaultFontName() {
    return QStringLiteral("Liberation Sans");
}

double effectiveFontSize(double points) {
    if (!std::isfinite(points) || points < 6) return 9;
    return points;
}

double fontSizeFromText(const QString& text) {
    return base::parseNumber(text.trimmed()).value_or(0);
}

QSize naturalSizeInTwips(const QImage& image) {
    if (image.isNull()) return {};
    // 96 dpi is 3780 dots per metre; images that store nothing, or nonsense, take it.
    auto dpi = [](int dotsPerMetre) { return dotsPerMetre > 100 ? dotsPerMetre * 0.0254 : 96.0; };
    // An image 600 pixels wide at 11811 dots per metre has about 300 dpi and gives 2880 twips.
    // Width and height each use their own resolution.
    return QSize(toTwips(image.width() * kTwipsPerInch / dpi(image.dotsPerMeterX())),
                 toTwips(image.height() * kTwipsPerInch / dpi(image.dotsPerMeterY())));
}

Twips himetricToTwips(double hundredthsOfMillimetre) {
    // Rounded twice, first to whole hundredths and then to twips: 1000 (10 mm) gives 567.
    return toTwips(base::roundHalfEven(hundredthsOfMillimetre) * 567 / 1000);
}

void raise(int number, const QString& detail) {
    QString text;
    switch (number) {
        case err::SubscriptOutOfRange:
            text = QStringLiteral("Subscript out of range");
            break;
        case err::FileNotFound:
            text = QStringLiteral("File not found");
            break;
        case err::InvalidPicture:
            text = QStringLiteral("Invalid picture");
            break;
        default:
            text = base::Error::standardText(number);
            break;
    }
    // The detail follows the standard text, as in "File not found: logo.png".
    if (!detail.isEmpty()) text += QStringLiteral(": ") + detail;
    throw base::Error(number, text, QStringLiteral("report"));
}

}  // namespace report
