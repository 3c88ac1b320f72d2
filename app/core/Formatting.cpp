/*
 * Turns numbers into the text of amounts, whole numbers or dozens, and supplies date patterns and
 * the bounds of a day. FormatAmount settles the form and the decimals first, then drops parts of
 * the text until it fits the width, and only then builds it with the helpers above it. The
 * grouping style is a program-wide switch that counts only where the caller names no style.
 */
#include "Formatting.h"

#include <cmath>

#include "CommonFunctions.h"
#include "Conversions.h"
#include "TextUtilities.h"
#include "detail/Blanks.h"
#include "platform/base/NumberText.h"

namespace core {

namespace {

bool g_millionCommaStyle = false;

// Commas before the last three digits, then every two (lakhs) or three digits.
QString groupWhole(const QString& digits, bool lakhs) {
    // The last three digits stay together in both styles: 1234567 becomes 12,34,567 with lakhs and
    // 1,234,567 without.
    if (digits.size() <= 3) return digits;
    QString out = digits.right(3);
    QString rest = digits.left(digits.size() - 3);
    const int step = lakhs ? 2 : 3;
    while (!rest.isEmpty()) {
        const qsizetype take = std::min<qsizetype>(step, rest.size());
        out = rest.right(take) + QLatin1Char(',') + out;
        rest.chop(take);
    }
    return out;
}

// The commas the grouped whole part of |x| will carry.
int commaCount(double ax, bool lakhs) {
    const double thresholds[2][4] = {{1e3, 1e6, 1e9, 1e12}, {1e3, 1e5, 1e7, 1e9}};
    int c = 0;
    for (double t : thresholds[lakhs ? 1 : 0])
        if (ax >= t) ++c;
    return c;
}

QString wholeText(double ax) {
    return QString::number(base::roundHalfAway(ax, 0), 'f', 0);
}

QString decimalText(double ax, int d, bool grouping, bool lakhs) {
    // At least one decimal is shown, also for d = 0, so the text has a point to split at. The
    // commas go into the rounded text: 999.999 with two decimals is 1000.00 first, then 1,000.00.
    const int shown = d > 0 ? d : 1;
    QString s = QString::number(base::roundHalfAway(ax, shown), 'f', shown);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    QString whole = s.left(dot);
    if (grouping) whole = groupWhole(whole, lakhs);
    return whole + s.mid(dot);
}

}  // namespace

bool MillionCommaStyle() {
    return g_millionCommaStyle;
}
void SetMillionCommaStyle(bool thousands) {
    g_millionCommaStyle = thousands;
}

QString FormatAmount(const base::Value& value, int form, bool showDrCr, bool showZero, int width,
                     bool threeDecimals, std::optional<bool> lakhGrouping, int decimals,
                     bool noGrouping, bool keepDecimalForm) {
    const bool lakhs = lakhGrouping.value_or(!g_millionCommaStyle);
    // Rounding to seven places takes off the noise of binary fractions, so a remainder such as
    // 0.00000001 counts as zero below.
    double x = base::roundHalfAway(ToDbl(value), 7);
    if (form != DecimalForm && form != DozensForm) form = WholeNumberForm;

    int d = decimals;
    if (d == -1) {
        if (form == DecimalForm)
            d = threeDecimals ? 3 : 2;
        else if (form == WholeNumberForm)
            d = 0;
    } else if (d == 0 && !keepDecimalForm && form == DecimalForm) {
        // Zero decimals mean the whole-number form, which carries no commas, unless the caller
        // keeps the decimal form.
        form = WholeNumberForm;
    }

    if (form == DozensForm) {
        const double ax = std::fabs(x);
        const long long units = (long long)(base::roundHalfEven(ax, 0)) % 12;
        const long long dozens = (long long)std::floor(ax / 12.0);
        QString u = QString::number(units);
        // A blank after a single digit keeps the points of a column in line: 30 gives "2.6 " and
        // 35 gives "2.11". That blank does not count against the width.
        if (u.size() < 2) u += QLatin1Char(' ');
        const QString t = QString::number(dozens) + QLatin1Char('.') + u;
        if (width > 0) {
            if (detail::trimBlanks(t).size() > width) return QString(width, QLatin1Char('*'));
            return RightJustify(t, width);
        }
        return t;
    }

    // Width estimate: what the decimals, the suffix and the commas add to the digits.
    const double ax = std::fabs(x);
    bool grouping = form == DecimalForm && !noGrouping;
    const int c = commaCount(ax, lakhs);
    int n = (d > 0 ? d + 1 : 0) + (showDrCr ? 3 : 0) + c;
    if (width > 0) {
        // Taken from x with its sign, as the minus needs room once the Dr/Cr suffix is dropped.
        const QString whole = wholeText(x);
        const int m =
            (whole == QLatin1String("0") || whole == QLatin1String("-0")) ? 0 : int(whole.size());
        // Each pass gives up one part: the suffix, the commas, then the decimals. 1234567.5 in
        // lakhs with Dr needs 7 + 8 = 15 places; width 12 leaves 12,34,567.50, width 10 leaves
        // 1234567.50, width 9 leaves 1234568, and width 6 gives six asterisks rather than a number
        // cut short.
        int stage = 0;
        while (n + m > width) {
            if (stage == 0) {
                ++stage;
                if (showDrCr) {
                    showDrCr = false;
                    n -= 3;
                }
            } else if (stage == 1) {
                ++stage;
                if (grouping) {
                    grouping = false;
                    n -= c;
                }
            } else if (stage == 2) {
                ++stage;
                if (d > 0) {
                    n -= d + 1;
                    d = 0;
                    form = WholeNumberForm;
                }
            } else {
                return QString(width, QLatin1Char('*'));
            }
        }
    }

    const bool negative = x < 0;
    QString t = form == DecimalForm ? decimalText(ax, d, grouping, lakhs) : wholeText(ax);
    QString result;
    if (x == 0) {
        if (!showZero) return width > 0 ? RightJustify(QString(), width) : QString();
        result = t;
    } else if (showDrCr) {
        // The suffix replaces the sign, and a zero gets neither.
        result = t + (negative ? QLatin1String(" Cr") : QLatin1String(" Dr"));
    } else {
        result = negative ? QLatin1Char('-') + t : t;
    }
    return width > 0 ? RightJustify(result, width) : result;
}

QString DateFormatString(int withTime, int width) {
    if (withTime) return QStringLiteral("dd/MMM/yyyy HH:mm");
    if (width >= 11) return QStringLiteral("dd/MMM/yyyy");
    if (width >= 8) return QStringLiteral("dd/MMM/yy");
    if (width >= 5) return QStringLiteral("dd/MM");
    return QStringLiteral("XXXX");
}

base::DateTime DayStart(const base::DateTime& date) {
    return date.datePart();
}

base::DateTime DayEnd(const base::DateTime& date) {
    return date.datePart().addDays((23 * 3600 + 59 * 60 + 59) / 86400.0).wholeSeconds();
}

}  // namespace core
