/*
 * Turns numbers, byte strings and names into PDF text. The append functions add to a caller's
 * string, and the variants that return a string wrap them. isPlainName only tests a name and
 * changes nothing.
 */
#include "PdfSyntax.h"

#include <charconv>
#include <cmath>

#include "platform/base/NumberText.h"

namespace printing::pdf {

namespace {

// The index is the number of decimals, which is why appendNumberText limits it to 0 to 10.
constexpr std::int64_t kPowers[] = {1,       10,       100,       1000,       10000,      100000,
                                    1000000, 10000000, 100000000, 1000000000, 10000000000};

}  // namespace

void appendInteger(std::string& out, std::int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendNumberText(std::string& out, double v, int decimals) {
    if (!std::isfinite(v)) {
        out.push_back('0');
        return;
    }
    if (decimals < 0) decimals = 0;
    if (decimals > 10) decimals = 10;
    // Below this bound, just under 2^53, the scaled value is an exactly held whole number and fits
    // the 64-bit integer used for the digits.
    if (std::fabs(v) * static_cast<double>(kPowers[decimals]) < 9.0e15) {
        const double rounded = base::roundHalfEven(v, decimals);
        const double scaled = rounded * static_cast<double>(kPowers[decimals]);
        // The common case: the rounded value as a whole number of the last decimal,
        // written as digits with the point put in.
        std::int64_t units = std::llround(scaled);
        if (units == 0) {
            out.push_back('0');  // also for -0.0004: no "-0"
            return;
        }
        if (units < 0) {
            out.push_back('-');
            units = -units;
        }
        // 12.05 with three decimals is 12050 units: 12 before the point and 50 after it. Dropping
        // the zero leaves 5 with two digits, and the loop below fills in the lost zero, giving
        // "12.05".
        const std::int64_t p = kPowers[decimals];
        appendInteger(out, units / p);
        std::int64_t frac = units % p;
        if (frac == 0) return;
        int digits = decimals;
        // Ends because frac is not zero here.
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        out.push_back('.');
        char buf[12];
        for (int i = digits - 1; i >= 0; --i) {
            buf[i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        out.append(buf, static_cast<size_t>(digits));
        return;
    }
    // Beyond 2^53 / 10^decimals a double holds no digit of that place to round.
    char buf[400];
    // The largest double has 309 digits before the point, so 400 characters are enough.
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::nearbyint(v), std::chars_format::fixed, 0);
    out.append(buf, r.ptr);
}

std::string NumberText(double v, int decimals) {
    std::string s;
    appendNumberText(s, v, decimals);
    return s;
}

void appendEscaped(std::string& out, std::string_view bytes) {
    for (char c : bytes) {
        if (c == '\\' || c == '(' || c == ')') out.push_back('\\');
        out.push_back(c);
    }
}

std::string EscapeString(std::string_view bytes) {
    std::string s;
    s.reserve(bytes.size());
    appendEscaped(s, bytes);
    return s;
}

void appendASCII85(std::string& out, std::string_view bytes) {
    const size_t n = bytes.size();
    out.reserve(out.size() + n / 4 * 5 + 7);
    for (size_t i = 0; i < n; i += 4) {
        // A short last group is padded with zero bytes, and k bytes give k + 1 characters. The
        // single byte "A" becomes "5l", then the end marker.
        const size_t k = n - i < 4 ? n - i : 4;
        std::uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j)
            v = v << 8 | (j < k ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        if (k == 4 && v == 0 && i + 4 == n) {
            out.push_back('z');
            break;
        }
        char digits[5];
        for (int j = 4; j >= 0; --j) {
            // Five digits always suffice, as 85^5 is greater than 2^32.
            digits[j] = static_cast<char>('!' + v % 85);
            v /= 85;
        }
        out.append(digits, k + 1);
    }
    out.append("~>");
}

std::string ASCII85Text(std::string_view bytes) {
    std::string s;
    appendASCII85(s, bytes);
    return s;
}

bool isPlainName(QStringView name) {
    if (name.isEmpty()) return false;
    for (QChar ch : name) {
        const char16_t c = ch.unicode();
        // Refuses blanks, control characters and everything beyond ASCII, so an accepted name has
        // one byte per character.
        if (c <= 32 || c >= 127) return false;
        switch (c) {
            case '(':
            case ')':
            case '<':
            case '>':
            case '[':
            case ']':
            case '{':
            case '}':
            case '/':
            case '%':
            // The number sign starts a hexadecimal escape in a PDF name.
            case '#':
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace printing::pdf
