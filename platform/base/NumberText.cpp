/*
 * Turns text into doubles and doubles into text, and rounds doubles to a number of decimal places.
 * Reading has a strict form, where the entire text must be a number or the result is empty, and a
 * lenient form, which takes the number at the start and yields zero if there is none. For writing,
 * formatNumber picks a section of the pattern by the sign of the value, and formatSection splits
 * that section and lays out the digits of the absolute value. The minus sign is added last, back
 * in formatNumber. No state is kept between calls.
 */
#include "NumberText.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace base {

namespace {

// Takes the digits after the "&H" or "&O" prefix. An empty body, a digit foreign to the radix or a
// value beyond 64 signed bits gives no result.
std::optional<double> parseRadix(const QString& body, int radix) {
    if (body.isEmpty()) return std::nullopt;
    bool ok = false;
    const qlonglong v = body.toLongLong(&ok, radix);
    if (!ok) return std::nullopt;
    return double(v);
}

}  // namespace

// Strict reading: the text is copied into a plain form that strtod understands, and a character
// that does not fit makes the whole text fail. "1,234.5" is copied as "1234.5", while "12abc"
// gives no result.
std::optional<double> parseNumber(const QString& input) {
    const QString s = input.trimmed();
    if (s.isEmpty()) return std::nullopt;
    // The prefix is tested before the sign, so a signed form such as "-&H10" finds no digit below
    // and is refused.
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) return parseRadix(s.mid(2), 16);
    if (s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) return parseRadix(s.mid(2), 8);

    std::string digits;
    digits.reserve(s.size());
    int i = 0;
    const int n = s.size();
    if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')) {
        digits += char(s[i].unicode());
        ++i;
        while (i < n && s[i] == QLatin1Char(' ')) ++i;
    }
    bool anyDigit = false, point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        // isDigit also accepts digits of other scripts; the limit of 128 keeps the cast to char
        // lossless.
        if (c.isDigit() && c.unicode() < 128) {
            digits += char(c.unicode());
            anyDigit = true;
        } else if (c == QLatin1Char(',') && !point && anyDigit) {
            // thousands separator: accepted between digits before the point
        } else if (c == QLatin1Char('.') && !point) {
            digits += '.';
            point = true;
        } else {
            break;
        }
    }
    // Refuses a lone sign or a lone point.
    if (!anyDigit) return std::nullopt;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') ||
                  s[i] == QLatin1Char('d') || s[i] == QLatin1Char('D'))) {
        // A "D" exponent is written as "e", since strtod does not know the letter D: "1.5D3"
        // becomes "1.5e3", which is 1500.
        std::string exp = "e";
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp += char(s[j++].unicode());
        bool expDigit = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            exp += char(s[j++].unicode());
            expDigit = true;
        }
        // An exponent letter without digits spoils the whole text here, whereas leadingNumber
        // merely ignores it.
        if (!expDigit) return std::nullopt;
        digits += exp;
        i = j;
    }
    if (i != n) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(digits.c_str(), &end);
    // A value too large for a double, such as "1e999", comes back from strtod as infinity and
    // counts as no number.
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// Lenient reading: stops at the first character that cannot continue the number and never fails.
// "12 34 kg" gives 1234, and "1,234" gives 1, because a comma ends the number here.
double leadingNumber(const QString& text) {
    // Blanks, tabs and line feeds are skipped wherever they stand, as Val does.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            s += c;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int radix = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        int j = 2;
        // The first 8 characters of the list are the octal digits, all 22 the hexadecimal ones.
        // "&O178" therefore stops before the 8 and reads "17", which is 15.
        while (j < s.size() &&
               QStringLiteral("0123456789abcdefABCDEF").left(radix == 16 ? 22 : 8).contains(s[j]))
            ++j;
        // A prefix without digits, or too many digits for 64 bits, gives 0.
        return parseRadix(s.mid(2, j - 2), radix).value_or(0);
    }
    std::string digits;
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        digits += char(s[i++].unicode());
    bool point = false, anyDigit = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits += char(c.unicode());
            anyDigit = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return 0;
    if (i < n && (s[i].toLower() == QLatin1Char('e') || s[i].toLower() == QLatin1Char('d'))) {
        std::string exp = "e";
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp += char(s[j++].unicode());
        bool expDigit = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            exp += char(s[j++].unicode());
            expDigit = true;
        }
        // The exponent joins the number only when it has digits, so "12e" still reads as 12.
        if (expDigit) digits += exp;
    }
    const double d = std::strtod(digits.c_str(), nullptr);
    return std::isfinite(d) ? d : 0;
}

QString numberText(double d) {
    if (d == 0) return QStringLiteral("0");
    // Whole numbers below 1e15 are written in full. The bound also keeps the cast to qint64 in
    // range; from 1e15 on the text takes the exponent form, "1E+15".
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 0.3.
    std::snprintf(buf, sizeof buf, "%.15G", d);
    QString s = QString::fromLatin1(buf);
    // "%G" writes "1.5E-07"; the system writes the same, with a sign always
    // after the E.
    const int e = s.indexOf(QLatin1Char('E'));
    if (e >= 0 && s[e + 1] != QLatin1Char('-') && s[e + 1] != QLatin1Char('+'))
        s.insert(e + 1, QLatin1Char('+'));
    return s;
}

namespace {

// Powers of ten for the usual places, without a call of pow per number: the PDF
// writer rounds every coordinate it writes.
double powerOfTen(int digits) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    // Other counts go to pow. A negative count gives a fraction, so the callers then round to the
    // left of the point: -2 gives 0.01, which rounds to hundreds.
    return digits >= 0 && digits <= 10 ? kPowers[digits] : std::pow(10.0, digits);
}

}  // namespace

// An exact tie goes to the even neighbour: with two digits, 0.125 scales to 12.5 and gives 0.12,
// while 0.375 scales to 37.5 and gives 0.38.
double roundHalfEven(double d, int digits) {
    const double f = powerOfTen(digits);
    const double x = d * f;
    double r = std::nearbyint(x);  // the default rounding mode is to nearest, ties to even
    // Guard against binary noise: 2.675 * 100 = 267.49999..., which is no tie.
    if (std::fabs(x - std::trunc(x)) != 0.5) r = std::round(x);
    return r / f;
}

double roundHalfAway(double d, int digits) {
    const double f = powerOfTen(digits);
    // The scaled value is nudged by a relative epsilon so that 1.005 rounds to 1.01
    // as the decimal text reads.
    const double x = d * f;
    // The nudge follows the sign of x and so points away from zero, as std::round does with ties:
    // -1.005 gives -1.01. It is relative because the spacing of doubles grows with their size.
    const double nudged = x + (x >= 0 ? 1 : -1) * std::fabs(x) * 1e-15;
    return std::round(nudged) / f;
}

namespace {

// Expects bare digits, without sign or point. A comma follows a digit when the count of digits
// still to come is a multiple of three, so "1234567" becomes "1,234,567".
QString groupDigits(const QString& intPart) {
    QString out;
    const int n = intPart.size();
    for (int i = 0; i < n; ++i) {
        out += intPart[i];
        const int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += QLatin1Char(',');
    }
    return out;
}

// One section of a pattern split into its parts: literal text before the digit
// placeholders, the placeholders themselves, an optional exponent ("E+00") and
// literal text after. Quoted text and backslash escapes are literal wherever
// they stand, so "Rs." or "nil" in quotes never act as placeholders.
struct SectionParts {
    QString prefix;
    // Holds just the characters 0, #, point and comma, in pattern order.
    QString body;
    QString suffix;
    bool sci = false;
    QChar expChar;
    bool expPlus = false;
    // The least number of exponent digits; shorter exponents are padded with zeros.
    int expDigits = 0;
    bool percent = false;
};

// The state moves forward only, from Prefix through Body to Suffix. Literal text after the first
// placeholders closes the body, so in "0-0" the second zero is plain text.
SectionParts splitSection(const QString& pat) {
    SectionParts p;
    enum { Prefix, Body, Suffix } state = Prefix;
    const int n = int(pat.size());
    auto literal = [&](const QString& text) {
        if (state == Body) state = Suffix;
        (state == Prefix ? p.prefix : p.suffix) += text;
    };
    for (int i = 0; i < n;) {
        const QChar c = pat[i];
        if (c == QLatin1Char('"')) {
            int j = i + 1;
            QString text;
            while (j < n && pat[j] != QLatin1Char('"')) text += pat[j++];
            literal(text);
            // With no closing quote j equals n, and the loop ends with the rest of the pattern
            // taken as literal.
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < n) {
            literal(QString(pat[i + 1]));
            i += 2;
            continue;
        }
        const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#') ||
                                 c == QLatin1Char('.') || c == QLatin1Char(',');
        if (placeholder && state != Suffix) {
            state = Body;
            p.body += c;
            ++i;
            continue;
        }
        // An E counts as an exponent only after placeholders and before a sign and a further 0 or
        // #; otherwise it is literal.
        if (state == Body && (c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 2 < n &&
            (pat[i + 1] == QLatin1Char('+') || pat[i + 1] == QLatin1Char('-')) &&
            (pat[i + 2] == QLatin1Char('0') || pat[i + 2] == QLatin1Char('#'))) {
            p.sci = true;
            p.expChar = c;
            p.expPlus = pat[i + 1] == QLatin1Char('+');
            int j = i + 2;
            while (j < n && (pat[j] == QLatin1Char('0') || pat[j] == QLatin1Char('#'))) {
                ++p.expDigits;
                ++j;
            }
            state = Suffix;
            i = j;
            continue;
        }
        // Quoted and escaped percent signs were consumed above, so they do not scale the value.
        // The sign itself is still written as text.
        if (c == QLatin1Char('%')) p.percent = true;
        literal(QString(c));
        ++i;
    }
    return p;
}

// Writes the absolute value; the sign is the caller's task. A section without placeholders yields
// its literal text alone.
QString formatSection(double d, const QString& pat) {
    const SectionParts parts = splitSection(pat);
    if (parts.body.isEmpty()) return parts.prefix + parts.suffix;
    if (parts.percent) d *= 100;
    const QString& body = parts.body;
    const bool grouping = body.contains(QLatin1Char(','));
    const int point = int(body.indexOf(QLatin1Char('.')));
    QString intPat = point >= 0 ? body.left(point) : body;
    QString fracPat = point >= 0 ? body.mid(point + 1) : QString();
    intPat.remove(QLatin1Char(','));
    fracPat.remove(QLatin1Char(','));
    fracPat.remove(QLatin1Char('.'));
    // Zeros force digits and # merely allows them: "#,##0.0##" asks for at least one integer digit
    // and for one to three decimals.
    const int minInt = int(intPat.count(QLatin1Char('0')));
    const int maxFrac = int(fracPat.size());
    const int minFrac = [&] {
        int k = 0;
        for (QChar c : fracPat) {
            if (c == QLatin1Char('0'))
                ++k;
            else
                break;
        }
        return k;
    }();
    double a = std::fabs(d);
    int exponent = 0;
    // Zero is left out because its logarithm is not finite; it is written with exponent 0.
    if (parts.sci && a != 0) {
        const int intDigits = std::max(1, minInt);
        exponent = int(std::floor(std::log10(a))) - (intDigits - 1);
        a /= std::pow(10.0, exponent);
        // Rounding can carry into one more integer digit. With "0.00E+00", 9999 scales to 9.999,
        // which would round to 10.00; shifting once more gives "1.00E+04".
        if (roundHalfAway(a, maxFrac) >= std::pow(10.0, intDigits)) {
            a /= 10;
            ++exponent;
        }
    }
    a = roundHalfAway(a, maxFrac);
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", maxFrac, a);
    QString s = QString::fromLatin1(buf);
    QString ip = s, fp;
    const int dot = int(s.indexOf(QLatin1Char('.')));
    if (dot >= 0) {
        ip = s.left(dot);
        fp = s.mid(dot + 1);
    }
    while (fp.size() > minFrac && fp.endsWith(QLatin1Char('0'))) fp.chop(1);
    // Without a 0 before the point, a zero integer part vanishes: 0.5 in "#.##" gives ".5".
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(QLatin1Char('0'));
    // Grouping comes after the padding so that added zeros are grouped too: 12 in "0,000" gives
    // "0,012".
    if (grouping) ip = groupDigits(ip);
    QString out = ip;
    // A point in the pattern is always written, even with no digits after it ("5.").
    if (point >= 0) out += QLatin1Char('.') + fp;
    if (parts.sci) {
        QString es = QString::number(std::abs(exponent));
        while (es.size() < parts.expDigits) es.prepend(QLatin1Char('0'));
        out += parts.expChar;
        if (exponent < 0)
            out += QLatin1Char('-');
        else if (parts.expPlus)
            out += QLatin1Char('+');
        out += es;
    }
    return parts.prefix + out + parts.suffix;
}

}  // namespace

// Sections stand for positive, negative and zero values, in that order; a missing or empty one
// falls back to the first. The negative section receives the value without its sign and must show
// it itself: -5 in "0;(0)" gives "(5)".
QString formatNumber(double d, const QString& pattern) {
    if (pattern.isEmpty()) return numberText(d);
    const QStringList sections = pattern.split(QLatin1Char(';'));
    if (d == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(0, sections[2]);
    if (d < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(-d, sections[1]);
    QString s = formatSection(d, sections[0]);
    if (d < 0) {
        // A negative value that rounds to zero digits shows no sign.
        bool anyNonZero = false;
        for (QChar c : s)
            if (c.isDigit() && c != QLatin1Char('0')) anyNonZero = true;
        // The sign goes before the literal prefix as well: -5 in "$0" gives "-$5", while -0.004 in
        // "0.00" stays "0.00".
        if (anyNonZero) s.prepend(QLatin1Char('-'));
    }
    return s;
}

}  // namespace base
