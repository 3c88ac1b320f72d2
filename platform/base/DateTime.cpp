/*
 * Turns dates into a serial number and back, and reads and writes their text forms. The serial
 * counts days from 1899-12-30 with the time of day as its fraction; before that day the whole part
 * is negative while the fraction still counts forwards in time, so -2.25 is 06:00 on 1899-12-28.
 * fromParts() builds a serial and split() takes one apart, and most other methods go through these
 * two. Text is read by fromIso(), which is strict, or by parse(), which tries several patterns and
 * remembers its last result. Month and day names are English whatever the system's language.
 */
#include "DateTime.h"

#include <ctime>

#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstdio>

namespace base {

namespace {
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
// Monday comes first to match QDate::dayOfWeek(), which counts Monday as 1 and Sunday as 7.
const char* const kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                             "Friday", "Saturday", "Sunday"};
const qint64 kMsPerDay = 86400000;

qint64 zeroJulian() {
    static const qint64 jd = QDate(1899, 12, 30).toJulianDay();
    return jd;
}
}  // namespace

QString monthAbbrev(int month) {
    if (month < 1 || month > 12) return {};
    // The abbreviation is the first three letters of the full name, so the table needs no second
    // set.
    return QString::fromLatin1(kMonths[month - 1], 3);
}
QString monthName(int month) {
    if (month < 1 || month > 12) return {};
    return QString::fromLatin1(kMonths[month - 1]);
}
QString weekdayAbbrev(int d) {
    if (d < 1 || d > 7) return {};
    return QString::fromLatin1(kDays[d - 1], 3);
}
QString weekdayName(int d) {
    if (d < 1 || d > 7) return {};
    return QString::fromLatin1(kDays[d - 1]);
}
int monthFromName(const QString& name) {
    const QString n = name.trimmed();
    // Two letters cannot decide, as "Ma" fits both March and May. The callers treat 0 as no month.
    if (n.size() < 3) return 0;
    for (int i = 0; i < 12; ++i) {
        const QString full = QString::fromLatin1(kMonths[i]);
        if (full.startsWith(n, Qt::CaseInsensitive)) return i + 1;
    }
    // "Sept" and the like: the first three letters decide.
    for (int i = 0; i < 12; ++i)
        if (n.left(3).compare(QString::fromLatin1(kMonths[i], 3), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

DateTime DateTime::fromQDateTime(const QDateTime& dt) {
    if (!dt.isValid()) return zero();
    const QTime t = dt.time();
    // The milliseconds travel as a fraction of the second, so 30 s and 250 ms are passed as 30.25.
    return fromParts(dt.date().year(), dt.date().month(), dt.date().day(), t.hour(), t.minute(),
                     t.second() + t.msec() / 1000.0);
}

DateTime DateTime::fromQDate(const QDate& d) {
    if (!d.isValid()) return zero();
    return DateTime(double(d.toJulianDay() - zeroJulian()));
}

DateTime DateTime::now() {
    return fromQDateTime(QDateTime::currentDateTime());
}
// The remembered second and date belong to one thread, so no lock is needed. The start value of -1
// makes the first call ask the clock.
DateTime DateTime::today() {
    // Asking the clock for the local date costs a time-zone conversion; within one
    // second of the clock the date is the one asked for last.
    thread_local std::time_t second = -1;
    thread_local QDate date;
    const std::time_t now = std::time(nullptr);
    if (now != second) {
        date = QDate::currentDate();
        second = now;
    }
    return fromQDate(date);
}

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, double second) {
    // Months and days out of range roll over, as DateSerial does.
    int y = year + (month - 1) / 12;
    // Month 14 of 2023 gives index 13, so the year becomes 2024 and the index 1, February. Month 0
    // gives -1, which the correction below turns into December of the year before.
    int m = (month - 1) % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    const QDate first(y, m + 1, 1);
    // The day is added as a plain count from the first of the month, so day 0 is the last day of
    // the previous month and 32 January is 1 February.
    const qint64 days = first.toJulianDay() - zeroJulian() + (day - 1);
    const double frac = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    if (days >= 0) return DateTime(double(days) + frac);
    // Before the zero date the fraction counts forwards from the day while the
    // whole part counts backwards.
    const double whole = std::floor(frac);
    // Hours beyond a day are first moved into the whole part, leaving a fraction from 0 up to 1.
    // With days = -1 and 36 hours, frac is 1.5, d becomes 0 and f 0.5, so the result is 0.5, noon
    // on the zero date.
    const double f = frac - whole;
    const double d = double(days) + whole;
    // The fraction is subtracted only while the day is still negative: day -2 at 06:00 gives -2 -
    // 0.25 = -2.25, which split() reads back as day -2 and a quarter of a day.
    return DateTime(d < 0 && f > 0 ? d - f : d + f);
}

void DateTime::split(qint64& days, qint64& msecs) const {
    // trunc and not floor: for -2.25 it gives day -2 and a fraction of 0.25, where floor would
    // give -3 and 0.75, a wrong day and a wrong time.
    const double whole = std::trunc(serial_);
    double frac = std::fabs(serial_ - whole);
    days = qint64(whole);
    // Rounded, because most times have no exact binary fraction: 10:00 is 0.41666..., and cutting
    // it off could give one millisecond less and show as 09:59:59.
    msecs = qint64(std::llround(frac * kMsPerDay));
    if (msecs >= kMsPerDay) {
        msecs -= kMsPerDay;
        days += serial_ < 0 ? -1 : 1;
    }
}

QDate DateTime::date() const {
    qint64 d, ms;
    split(d, ms);
    return QDate::fromJulianDay(zeroJulian() + d);
}

QTime DateTime::time() const {
    qint64 d, ms;
    split(d, ms);
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

int DateTime::hour() const {
    return time().hour();
}
int DateTime::minute() const {
    return time().minute();
}
int DateTime::second() const {
    return time().second();
}

// Takes the day from split() and not from the raw serial, so it agrees with the day date() shows.
DateTime DateTime::datePart() const {
    qint64 d, ms;
    split(d, ms);
    return DateTime(double(d));
}

DateTime DateTime::addDays(double days) const {
    return DateTime(serial_ + days);
}

// Cuts off the milliseconds and does not round them: 10:20:30.900 becomes 10:20:30. Building the
// serial anew from its parts also gives it the same value as one made directly from that date and
// time.
DateTime DateTime::wholeSeconds() const {
    const QTime t = time();
    const QDate dd = date();
    return fromParts(dd.year(), dd.month(), dd.day(), t.hour(), t.minute(), t.second());
}

namespace {
// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
qint64 daysFromCivil(int y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end, where it shifts no other month.
    y -= m <= 2;
    // An era is 400 years, or 146097 days, after which the calendar repeats. The subtraction for
    // negative years makes the division round down, so the year within the era stays from 0 to
    // 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Five months from March on hold 153 days, and the whole division spreads them as 31, 30, 31,
    // 30, 31. For 1 January the month index is 10, which gives (1530 + 2) / 5 = 306 days after 1
    // March.
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the count from 1 March of year 0 to 1970-01-01. That date has era 4 and day 135080
    // within it: 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + qint64(doe) - 719468;
}
void civilFromDays(qint64 z, int& y, int& m, int& d) {
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The year is found by first taking the leap days out of the count. For day 135080 this is
    // (135080 - 92 + 3 - 0) / 365 = 369, and 4 * 400 + 369 = 1969, the March-based year of January
    // 1970.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February get back the year that counting from March took from them.
    y = int(qint64(yoe) + era * 400 + (m <= 2));
}
// 1899-12-30 counted from 1970-01-01.
constexpr qint64 kZeroFromEpoch = -25569;
}  // namespace

// The time is written even at midnight, and fractions of a second are cut off: 45000.5 gives
// "2023-03-15 12:00:00". The form is 19 characters long for years 0 to 9999, which is one of the
// two lengths fromIso() accepts.
QString DateTime::toIso() const {
    qint64 days, ms;
    split(days, ms);
    int y, m, d;
    civilFromDays(days + kZeroFromEpoch, y, m, d);
    const int secs = int(ms / 1000);
    if (y >= 0 && y <= 9999) {
        // Written digit by digit: a save writes a date into every row it sends, and
        // the formatted print costs many times this.
        QString out(19, Qt::Uninitialized);
        char16_t* p = reinterpret_cast<char16_t*>(out.data());
        const auto put = [&p](int value, int width) {
            // Fills the field from its right end, so leading zeros come by themselves: 3 in two
            // places gives "03". A value with more digits than places would lose its front ones,
            // hence the check of the year above.
            for (int i = width - 1; i >= 0; --i, value /= 10) p[i] = char16_t(u'0' + value % 10);
            p += width;
        };
        const auto sep = [&p](char16_t c) { *p++ = c; };
        put(y, 4);
        sep(u'-');
        put(m, 2);
        sep(u'-');
        put(d, 2);
        sep(u' ');
        put(secs / 3600, 2);
        sep(u':');
        put(secs / 60 % 60, 2);
        sep(u':');
        put(secs % 60, 2);
        return out;
    }
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d,
                                secs / 3600, secs / 60 % 60, secs % 60);
    return QString::fromLatin1(buf, n);
}

// Reads exactly "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss", with no spaces around it and no other
// length. The text needs no closing zero, since nothing past p[n - 1] is read.
std::optional<DateTime> DateTime::fromIso(const char* p, int n) {
    auto digits = [&](int at, int count, int& out) {
        out = 0;
        for (int i = at; i < at + count; ++i) {
            if (p[i] < '0' || p[i] > '9') return false;
            out = out * 10 + (p[i] - '0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    // This test has to come before any character is read: the fixed positions below reach p[9] or
    // p[18].
    if (n != 10 && n != 19) return std::nullopt;
    if (!digits(0, 4, y) || p[4] != '-' || !digits(5, 2, mo) || p[7] != '-' || !digits(8, 2, d))
        return std::nullopt;
    if (n == 19 && (p[10] != ' ' || !digits(11, 2, h) || p[13] != ':' || !digits(14, 2, mi) ||
                    p[16] != ':' || !digits(17, 2, s)))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // 31 February is no stored date; read as one it would shift to March.
    static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table allows 29 days in February, and this line takes the last one back outside leap
    // years: 2000-02-29 is accepted, 1900-02-29 refused.
    if (d > kMonthDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return std::nullopt;
    const qint64 days = daysFromCivil(y, mo, d) - kZeroFromEpoch;
    // The time counts away from zero on both sides: 06:00 is 45000 + 0.25 for 2023-03-15 and -2 -
    // 0.25 for 1899-12-28.
    const double frac = (h * 3600 + mi * 60 + s) / 86400.0;
    if (days >= 0) return DateTime(double(days) + frac);
    return DateTime(double(days) - frac);
}

QString DateTime::toText() const {
    // Written directly: every date shown or turned into text passes through here.
    qint64 days, ms;
    split(days, ms);
    const int secs = int(ms / 1000);
    char buf[64];
    int n = 0;
    // Day 0 stands for a time without a date: 0.25 gives "06:00:00", and the serial 0 gives
    // "00:00:00". Other days put the date in front, so 45000.5 gives "15/03/2023 12:00:00".
    if (days != 0) {
        int y, m, d;
        civilFromDays(days + kZeroFromEpoch, y, m, d);
        n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
        // A date without a time of day shows the date alone.
        if (ms == 0) return QString::fromLatin1(buf, n);
        buf[n++] = ' ';
    }
    n += std::snprintf(buf + n, sizeof buf - size_t(n), "%02d:%02d:%02d", secs / 3600,
                       secs / 60 % 60, secs % 60);
    return QString::fromLatin1(buf, n);
}

namespace {

// A number at least `width` digits long, zeros before it.
void appendPadded(QString& out, int value, int width) {
    if (value < 0) {
        out += QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
        return;
    }
    char digits[12];
    int n = 0;
    // The digits come out last first and are turned round below. The loop runs at least once, so 0
    // still gives one digit.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int k = n; k < width; ++k) out += QLatin1Char('0');
    while (n > 0) out += QLatin1Char(digits[--n]);
}

}  // namespace

QString DateTime::format(const QString& pattern) const {
    // The system's date patterns: d dd ddd dddd, m mm mmm mmmm (M too), yy yyyy,
    // h hh (H too), n nn for minutes, s ss, AM/PM and A/P, and "mm" after an
    // hour means minutes. Quoted text and backslash escapes are copied. A receipt
    // run formats thousands of dates: the pattern is read in place, not copied.
    const QDate d = date();
    const QTime t = time();
    const QStringView p(pattern);
    QString out;
    out.reserve(pattern.size() + 8);
    const int n = int(p.size());
    bool twelveHour = false;
    // Looked for before anything is written, because the hour usually stands ahead of the marker:
    // in "h:nn AM/PM" the h must already know that it counts to twelve.
    for (int i = 0; i < n && !twelveHour; ++i)
        if (p[i] == QLatin1Char('A') || p[i] == QLatin1Char('a'))
            twelveHour = p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0 ||
                         p.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0;
    bool afterHour = false;
    for (int i = 0; i < n;) {
        const QChar c = p[i];
        // Counts how often the letter repeats from here, in either case, so "Mm" is a run of two.
        // The length of the run selects the form of the field.
        auto run = [&](QChar ch) {
            int j = i;
            while (j < n && p[j].toLower() == ch.toLower()) ++j;
            return j - i;
        };
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n && p[j] != c) out += p[j++];
            // Steps over the closing quote. If there is none, the rest of the pattern has been
            // copied and i passes n, which ends the loop.
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < n) {
            out += p[i + 1];
            i += 2;
            continue;
        }
        const bool a = c == QLatin1Char('A') || c == QLatin1Char('a');
        if (a && p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            // The marker's first letter sets the case of the output: "AM/PM" gives PM, "am/pm"
            // gives pm.
            const bool upper = p[i].isUpper();
            QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += upper ? s : s.toLower();
            i += 5;
            continue;
        }
        if (a && p.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const bool upper = p[i].isUpper();
            QString s = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += upper ? s : s.toLower();
            i += 3;
            continue;
        }
        const QChar lc = c.toLower();
        if (lc == QLatin1Char('d')) {
            // For 5 March 2023, a Sunday, "d" gives 5, "dd" 05, "ddd" Sun, and four or more
            // letters Sunday.
            const int k = run(c);
            if (k <= 2)
                appendPadded(out, d.day(), k);
            else if (k == 3)
                out += weekdayAbbrev(d.dayOfWeek());
            else
                out += weekdayName(d.dayOfWeek());
            i += k;
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            // In "dd/mm/yyyy hh:mm" the first mm follows a day and is the month, while the second
            // follows an hour and is the minutes. The flag is cleared afterwards, so a later mm is
            // the month again.
            const int k = run(c);
            // "m"/"mm" right after an hour are minutes, as in "hh:mm".
            if (k <= 2 && afterHour)
                appendPadded(out, t.minute(), k);
            else if (k <= 2)
                appendPadded(out, d.month(), k);
            else if (k == 3)
                out += monthAbbrev(d.month());
            else
                out += monthName(d.month());
            i += k;
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            const int k = run(c);
            // A lone "y" is the day of the year.
            if (k == 1)
                appendPadded(out, d.dayOfYear(), 1);
            else if (k == 2)
                appendPadded(out, d.year() % 100, 2);
            else
                appendPadded(out, d.year(), 4);
            i += k;
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            const int k = run(c);
            int h = t.hour();
            if (twelveHour) {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                h %= 12;
                if (h == 0) h = 12;
            }
            appendPadded(out, h, k == 1 ? 1 : 2);
            i += k;
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            const int k = run(c);
            appendPadded(out, t.minute(), k == 1 ? 1 : 2);
            i += k;
            afterHour = false;
        } else if (lc == QLatin1Char('s')) {
            const int k = run(c);
            appendPadded(out, t.second(), k == 1 ? 1 : 2);
            i += k;
            afterHour = false;
        } else {
            // A colon or a space keeps the link between an hour and the minutes after it; any
            // other plain character breaks it, so in "hh-mm" the mm is the month.
            if (c != QLatin1Char(':') && c != QLatin1Char(' ')) afterHour = false;
            out += c;
            ++i;
        }
    }
    return out;
}

namespace {

// Declared ahead because parse() calls it and its body stands further down.
std::optional<DateTime> parsed(const QString& input);

}  // namespace

std::optional<DateTime> DateTime::parse(const QString& input) {
    // A text is read through a few patterns, which costs more than the rest of most
    // conversions; the same text is often read again and again (a save's rows carry
    // its date as text), so the last text read and its date are kept.
    struct Last {
        QString text;
        std::optional<DateTime> date;
        bool known = false;
    };
    thread_local Last last;
    // QString compares a null and an empty text as equal, so isNull() is compared as well to tell
    // them apart. A failed reading is remembered like a good one. The stored answer cannot go
    // stale, since parsed() depends on its text alone and not on the clock or the locale.
    if (last.known && last.text == input && last.text.isNull() == input.isNull()) return last.date;
    std::optional<DateTime> date = parsed(input);
    last = {input, date, true};
    return date;
}

namespace {

// Takes the time off the end of the text first, then tries the date patterns on what is left.
// "15/03/2023 2:30 PM" yields hour 14 and minute 30, leaving "15/03/2023" for the patterns.
std::optional<DateTime> parsed(const QString& input) {
    QString s = input.trimmed();
    if (s.isEmpty()) return std::nullopt;

    // Split off a time part: the first token holding a colon, with an optional AM/PM.
    static const QRegularExpression timeRe(QStringLiteral(
        "(?:^|[\\sT])(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d+))?)?\\s*([AaPp][Mm]?)?\\s*$"));
    int hour = 0, minute = 0;
    double second = 0;
    bool hasTime = false;
    const auto tm = timeRe.match(s);
    if (tm.hasMatch()) {
        hour = tm.captured(1).toInt();
        minute = tm.captured(2).toInt();
        // A missing seconds group is empty and converts to 0, so "14:30" needs no case of its own.
        second = tm.captured(3).toInt();
        if (!tm.captured(4).isEmpty())
            second += QStringLiteral("0.%1").arg(tm.captured(4)).toDouble();
        const QString ap = tm.captured(5).toUpper();
        if (!ap.isEmpty()) {
            // With a marker only 1 to 12 are hours, so "13:00 PM" is refused. 12 AM becomes 0 and
            // 12 PM stays 12.
            if (hour < 1 || hour > 12) return std::nullopt;
            if (ap.startsWith(QLatin1Char('P')) && hour != 12) hour += 12;
            if (ap.startsWith(QLatin1Char('A')) && hour == 12) hour = 0;
        }
        if (hour > 23 || minute > 59 || second >= 60) return std::nullopt;
        hasTime = true;
        // The match begins with the space or T before the hour, so that separator goes too and
        // "2023-03-15T06:00" leaves a plain date.
        s = s.left(tm.capturedStart(0)).trimmed();
    }
    if (s.isEmpty()) {
        if (!hasTime) return std::nullopt;
        // A time alone becomes a bare fraction on day 0, the form toText() shows without a date:
        // "06:00" gives 0.25.
        return DateTime((hour * 3600.0 + minute * 60.0 + second) / 86400.0);
    }

    auto fixYear = [](int y, int digits) {
        // Years of one or two digits turn at 30: "29" is 2029 and "30" is 1930. The turning point
        // is fixed, so a text reads the same in any year.
        if (digits <= 2) return y < 30 ? 2000 + y : 1900 + y;
        return y;
    };
    int year = 0, month = 0, day = 0;
    static const QRegularExpression isoRe(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression numRe(
        QStringLiteral("^(\\d{1,4})[/\\-.](\\d{1,2})[/\\-.](\\d{1,4})$"));
    static const QRegularExpression monRe(
        QStringLiteral("^(\\d{1,2})[/\\-\\s]+([A-Za-z]{3,9})[/\\-\\s,]+(\\d{2,4})$"));
    static const QRegularExpression usMonRe(
        QStringLiteral("^([A-Za-z]{3,9})[\\s/\\-]+(\\d{1,2}),?[\\s/\\-]+(\\d{2,4})$"));
    QRegularExpressionMatch m;
    if ((m = isoRe.match(s)).hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if ((m = numRe.match(s)).hasMatch()) {
        const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
        // Four digits in front can only be a year. No swap is tried here, so "2023/15/03" fails
        // the month check below.
        if (a.size() == 4) {  // yyyy/MM/dd
            year = a.toInt();
            month = b.toInt();
            day = c.toInt();
        } else {
            // Day first, as the program writes dates; a "day" that cannot be a month
            // decides the order when the two are swapped.
            day = a.toInt();
            month = b.toInt();
            year = fixYear(c.toInt(), c.size());
            // "03/15/2023" starts as day 3 of month 15 and is swapped to 15 March. "04/05/2023"
            // fits as it stands and remains 4 May.
            if (month > 12 && day <= 12) std::swap(day, month);
        }
    } else if ((m = monRe.match(s)).hasMatch()) {
        day = m.captured(1).toInt();
        // An unknown name gives month 0, which the range check below refuses.
        month = monthFromName(m.captured(2));
        year = fixYear(m.captured(3).toInt(), m.captured(3).size());
    } else if ((m = usMonRe.match(s)).hasMatch()) {
        month = monthFromName(m.captured(1));
        day = m.captured(2).toInt();
        year = fixYear(m.captured(3).toInt(), m.captured(3).size());
    } else {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || year < 100 || year > 9999) return std::nullopt;
    // Checked here because fromParts() would not refuse 31 February but roll it over into March.
    if (!QDate::isValid(year, month, day)) return std::nullopt;
    return DateTime::fromParts(year, month, day, hour, minute, second);
}

}  // namespace

}  // namespace base
