/*
 * Spells a money amount in English words, grouped by lakh and crore or by million and billion.
 * AmountInWords reads the style and cent word from the settings and passes them to
 * AmountInWordsWith, which works from its arguments alone. That one turns the amount into whole
 * cents, and wholeWords splits the whole part into groups, spelled from a word list.
 */
#include "AmountInWords.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "AppState.h"
#include "platform/base/NumberText.h"

namespace core {

namespace {

// Each word starts exactly four characters after its star, which is why short numbers are padded
// and 100 is not. Order matters too: a search for *1 must meet 1 before 10, and *10 must meet 10
// before 100.
const QString kWords = QStringLiteral(
    "*1  One*2  Two*3  Three*4  Four*5  Five*6  Six*7  Seven*8  Eight*9  Nine*10 Ten*11 Eleven"
    "*12 Twelve*13 Thirteen*14 Fourteen*15 Fifteen*16 Sixteen*17 Seventeen*18 Eighteen"
    "*19 Nineteen*20 Twenty*30 Thirty*40 Forty*50 Fifty*60 Sixty*70 Seventy*80 Eighty*90 Ninety"
    "*100Hundred*");

// The words of 0 to 100 looked up once: a receipt run spells thousands of amounts.
QString word(std::int64_t n) {
    static const std::array<QString, 101> words = [] {
        std::array<QString, 101> out;
        for (int i = 0; i <= 100; ++i)
            out[size_t(i)] = LookupStarList(kWords, QLatin1Char('*') + QString::number(i));
        return out;
    }();
    if (n >= 0 && n <= 100) return words[size_t(n)];
    return LookupStarList(kWords, QLatin1Char('*') + QString::number(n));
}

// 1 to 99.
QString twoDigits(std::int64_t n) {
    // 45 becomes 40 and 5, "Forty Five"; 30 has no unit and stays "Thirty".
    if (n <= 20) return word(n);
    QString s = word(n / 10 * 10);
    if (n % 10) s += QLatin1Char(' ') + word(n % 10);
    return s;
}

// 1 to 999; 100 is "One Hundred ", as every other hundred has its number.
QString threeDigits(std::int64_t n) {
    if (n <= 20) return word(n);
    QString s;
    if (n / 100) s += word(n / 100) + QStringLiteral(" Hundred ");
    if (n % 100) s += twoDigits(n % 100);
    return s;
}

// Declared ahead because groupCount and wholeWords call each other.
QString wholeWords(std::int64_t n, bool lakh);

// A count of the largest group, which may itself run past the group's digits.
QString groupCount(std::int64_t n, bool lakh, std::int64_t limit) {
    // In lakh style 250 arab exceeds the limit of 100 and is spelled as a number of its own, "Two
    // Hundred Fifty". Each such call works on a count at least a billion times smaller, so the
    // recursion ends.
    if (n < limit) return lakh ? twoDigits(n) : threeDigits(n);
    return wholeWords(n, lakh);
}

// 1234567 gives "Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven" in lakh style and
// starts "One Million Two Hundred Thirty Four Thousand" otherwise. Empty groups are left out, and
// 0 gives an empty string.
QString wholeWords(std::int64_t n, bool lakh) {
    QString s;
    auto group = [&](std::int64_t count, const char* name) {
        if (count > 0) s += (lakh ? twoDigits(count) : threeDigits(count)) + QLatin1String(name);
    };
    if (lakh) {
        const std::int64_t arab = n / 1000000000;
        if (arab > 0) s += groupCount(arab, true, 100) + QStringLiteral(" Arab ");
        group(n / 10000000 % 100, " Crore ");
        group(n / 100000 % 100, " Lakh ");
        group(n / 1000 % 100, " Thousand ");
    } else {
        const std::int64_t trillion = n / 1000000000000;
        if (trillion > 0) s += groupCount(trillion, false, 1000) + QStringLiteral(" Trillion ");
        group(n / 1000000000 % 1000, " Billion ");
        group(n / 1000000 % 1000, " Million ");
        group(n / 1000 % 1000, " Thousand ");
    }
    if (n / 100 % 10) s += word(n / 100 % 10) + QStringLiteral(" Hundred ");
    if (n % 100) s += twoDigits(n % 100);
    return s;
}

bool settingIsTrue(const QString& v) {
    const QString t = v.trimmed().toUpper();
    return t == QLatin1String("Y") || t == QLatin1String("YES") || t == QLatin1String("TRUE");
}

// The stored value of a tuning setting, or the default when it is missing or the
// settings table cannot be read.
QString storedSetting(const QString& code, const QString& defaultValue) {
    try {
        db::Recordset rs =
            SharedConnection().query(QStringLiteral("select value from systun where code = ") +
                                     db::Connection::quoteLiteral(code));
        if (rs.eof()) return defaultValue;
        const base::Value& v = rs.value(0);
        return v.isNullOrEmpty() ? defaultValue : v.toText();
    } catch (...) {
        return defaultValue;
    }
}

}  // namespace

QString LookupStarList(const QString& list, const QString& key) {
    qsizetype at = list.indexOf(key, 0, Qt::CaseInsensitive);
    // A key not in the list yields the first entry, so callers split numbers above 20 and skip
    // zeros before asking.
    if (at < 0) at = 0;
    const qsizetype from = at + 4;
    const qsizetype to = list.indexOf(QLatin1Char('*'), from);
    return list.mid(from, to < 0 ? -1 : to - from);
}

QString AmountInWordsWith(double amount, QString& centWord, bool ownWord, bool lakhStyle,
                          const QString& centSetting) {
    // Money is spelled as printed: to the cent, a half cent away from zero.
    const double cents = base::roundHalfAway(std::fabs(amount), 2);
    // Rounded, not cut: 19.99 * 100 is slightly below 1999 in binary, and a plain cast would lose
    // a cent.
    const auto totalCents = static_cast<std::int64_t>(std::llround(cents * 100));
    // Tested after rounding, so -0.004 is a plain zero without "Neg.".
    if (totalCents == 0) return QStringLiteral(" Zero ");
    const QString sign = amount < 0 ? QStringLiteral("Neg. ") : QString();
    const std::int64_t whole = totalCents / 100;
    const std::int64_t part = totalCents % 100;

    QString s = whole > 0 ? wholeWords(whole, lakhStyle) : QString();
    if (part > 0) {
        QString used;
        // With ownWord the caller's word is used, or "in Decimal" if blank. Otherwise the setting
        // wins and the caller's word is the fallback.
        if (ownWord) {
            used = centWord.trimmed();
            if (used.isEmpty()) used = QStringLiteral("in Decimal");
        } else {
            used = centSetting.trimmed().isEmpty() ? centWord : centSetting;
        }
        // Handed back so the caller knows the word used; without a cent part centWord is left as
        // it came.
        centWord = used;
        s += QStringLiteral(" and ") + twoDigits(part) + QLatin1Char(' ') + used + QLatin1Char(' ');
    }
    return sign + s;
}

QString AmountInWords(double amount, QString& centWord, bool& lakhStyle, bool ownWord) {
    // lakhStyle is output only: its incoming value is overwritten, and a missing setting means
    // lakh style.
    lakhStyle = settingIsTrue(storedSetting(QStringLiteral("sycurrcomm"), QStringLiteral("Y")));
    const QString centSetting =
        ownWord ? QString() : storedSetting(QStringLiteral("sycurrcent"), QString());
    return AmountInWordsWith(amount, centWord, ownWord, lakhStyle, centSetting);
}

}  // namespace core
