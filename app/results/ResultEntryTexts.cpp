/*
 * Turns the digits of a time result into minutes and seconds text.
 */
#include "ResultEntryTexts.h"

#include <cmath>

#include "platform/base/NumberText.h"

namespace results {

QString TimeResultText(const QString& value) {
    const std::optional<double> n = base::parseNumber(value.trimmed());
    if (!n) return value;
    // Halves go to the even neighbour: 1230.5 becomes 1230 and reads 12Min:30Sec.
    const double whole = base::roundHalfEven(*n);
    QString digits = QString::number(std::abs(whole), 'f', 0);
    if (digits == QLatin1String("0")) digits.clear();
    const QString seconds = digits.right(2);
    // The lower limit of 0 matters for a single digit: 5 has no minutes part and reads Min:5Sec.
    const QString minutes = digits.left(std::max<qsizetype>(0, digits.size() - 2));
    return (whole < 0 ? QStringLiteral("-") : QString()) + minutes + QStringLiteral("Min:") +
           seconds + QStringLiteral("Sec");
}

}  // namespace results
