/*
 * Gives a SQLite connection the scalar functions and the text ordering that Jet SQL counts on.
 * registerFunctions hands a table of names, argument counts and callbacks to SQLite, which then
 * calls them with raw argument values while a statement runs. The callbacks read those values
 * through textOf, numberOf and dateOf and answer mostly through resultText, resultNumber and
 * resultDate, so the reading of numeric text and the writing of dates follow shared rules. Dates
 * travel between functions as ISO text, since SQLite has no date type. What outlives a call is
 * fnFormat's last answer, held per thread.
 */
#include "JetFunctions.h"

#include <sqlite3.h>

#include <QString>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/base/DateTime.h"
#include "platform/base/NumberText.h"
#include "platform/base/Value.h"

namespace db::jet {

namespace {

using base::DateTime;

// The text is fetched before its byte count because sqlite3_value_text may convert the value, and
// the count must be that of the converted UTF-8. A Null gives a null QString, which the callers
// see as empty.
QString textOf(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v))
             : QString();
}

bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// SQLITE_TRANSIENT makes SQLite take its own copy at once; the byte array dies when this function
// returns.
void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// The ISO text written here is a form dateOf reads back, so date functions can be nested:
// year(dateadd('m', 1, x)).
void resultDate(sqlite3_context* ctx, const DateTime& d) {
    resultText(ctx, d.toIso());
}

// A date from a stored ISO text, a date text in the program's forms, or a serial number.
std::optional<DateTime> dateOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            // A number is a day serial: the whole part is the day and the fraction the time of
            // day, so 1.5 is noon of day 1.
            return DateTime(sqlite3_value_double(v));
        case SQLITE_TEXT:
            return DateTime::parse(textOf(v));
        default:
            // Null and blobs are no date. Callers decide what that means: the conversions raise an
            // error, the date parts and DateAdd give Null.
            return std::nullopt;
    }
}

// Reads a value as a number without ever failing: a text that is not a number as a whole falls
// back on its leading number, and Null or a blob counts as 0. Callers for which Null or stray text
// must not pass as a number therefore test for it before they call this.
double numberOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return double(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_TEXT:
            return base::parseNumber(textOf(v)).value_or(base::leadingNumber(textOf(v)));
        default:
            return 0;
    }
}

// Whole results go back as integers, so 3.0 prints as 3 while 2.5 stays a float. The bound of 9e15
// lies just under 2^53, up to which a double holds whole numbers exactly; it also keeps the cast
// within 64 bits and leaves infinity to the float branch.
void resultNumber(sqlite3_context* ctx, double d) {
    if (d == std::trunc(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

#define FN(name) void name(sqlite3_context* ctx, int argc, sqlite3_value** argv)
#define UNUSED_ARGC (void)argc

// The two-argument IIf: without an else part a false condition gives Null. A Null condition reads
// as 0 and so counts as false. The chosen value is passed on as it is, keeping its type.
FN(fnIif2) {
    UNUSED_ARGC;
    if (numberOf(argv[0]) != 0)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_null(ctx);
}

// Registered for one and for two arguments, so argc tells whether a replacement was given. Without
// one a Null becomes an empty text, not 0.
FN(fnNz) {
    if (!isNull(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// Answers under the name jet_isnull, to which rewriteExpressions turns a call of IsNull.
FN(fnIsNull) {
    UNUSED_ARGC;
    sqlite3_result_int(ctx, isNull(argv[0]) ? 1 : 0);
}

// Jet counts characters from 1 and QString from 0, hence start - 1: mid('abcdef', 2, 3) takes
// s.mid(1, 3), "bcd". A start past the end gives an empty text, a start below 1 an error.
FN(fnMid) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const QString s = textOf(argv[0]);
    const int start = int(numberOf(argv[1]));
    if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    // QString::mid takes a length of -1 as "to the end", so a negative length is raised to 0 and
    // gives an empty text instead.
    if (argc > 2)
        resultText(ctx, s.mid(start - 1, std::max(0, int(numberOf(argv[2])))));
    else
        resultText(ctx, s.mid(start - 1));
}

// The count is raised to 0 first because QString::left returns the whole text for a negative one.
FN(fnLeft) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, textOf(argv[0]).left(std::max(0, int(numberOf(argv[1])))));
}

FN(fnRight) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, textOf(argv[0]).right(std::max(0, int(numberOf(argv[1])))));
}

// Counts the UTF-16 units of the value's text, so a number is measured by its digits: len(123) is
// 3. sqlite3_value_bytes would count an accented letter twice.
FN(fnLen) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(textOf(argv[0]).size()));
}

FN(fnUcase) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, textOf(argv[0]).toUpper());
}

FN(fnLcase) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, textOf(argv[0]).toLower());
}

// Null is an error here, not a Null result. Text goes straight to leadingNumber, without the
// attempt at the whole text that numberOf makes first.
FN(fnVal) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        resultNumber(ctx, base::leadingNumber(textOf(argv[0])));
    else
        resultNumber(ctx, numberOf(argv[0]));
}

// Stricter than numberOf: a text must be a number as a whole or the call fails. The result stays a
// float even when whole, so cdbl(7) / 2 is 3.5 and not SQLite's integer division. CSng and CCur
// share this callback and get the same double, not a narrower value.
FN(fnCdbl) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        auto d = base::parseNumber(textOf(argv[0]));
        if (!d) return sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
        return sqlite3_result_double(ctx, *d);
    }
    sqlite3_result_double(ctx, numberOf(argv[0]));
}

// Rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text is checked beforehand,
// because numberOf would otherwise accept its leading part.
FN(fnCint) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && !base::parseNumber(textOf(argv[0])))
        return sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
    sqlite3_result_int64(ctx, sqlite3_int64(base::roundHalfEven(numberOf(argv[0]))));
}

// Floats go through numberText, since SQLite's own conversion would write a whole one as 3.0. Null
// is an error; other types give their text.
FN(fnCstr) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER:
            return resultText(ctx, QString::number(sqlite3_value_int64(argv[0])));
        case SQLITE_FLOAT:
            return resultText(ctx, base::numberText(sqlite3_value_double(argv[0])));
        default:
            return resultText(ctx, textOf(argv[0]));
    }
}

// Int goes down and Fix towards zero, which differs below zero: int(-2.5) is -3, fix(-2.5) is -2.
FN(fnInt) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultNumber(ctx, std::floor(numberOf(argv[0])));
}

FN(fnFix) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultNumber(ctx, std::trunc(numberOf(argv[0])));
}

// Takes the place of SQLite's own round, which moves halves away from zero: here round(2.5) is 2.
// With no decimals asked for, the result can come back as an integer; with some it stays a float.
FN(fnRound) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const int digits = argc > 1 ? int(numberOf(argv[1])) : 0;
    const double r = base::roundHalfEven(numberOf(argv[0]), digits);
    if (digits <= 0)
        resultNumber(ctx, r);
    else
        sqlite3_result_double(ctx, r);
}

FN(fnSgn) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const double d = numberOf(argv[0]);
    sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}

// A negative or Null count gives an empty text.
FN(fnSpace) {
    UNUSED_ARGC;
    resultText(ctx, QString(std::max(0, int(numberOf(argv[0]))), QLatin1Char(' ')));
}

// Repeats just the first character of the second argument: string(3, 'ab') is "aaa". An empty or
// Null text repeats a blank.
FN(fnString) {
    UNUSED_ARGC;
    const QString c = textOf(argv[1]);
    resultText(ctx,
               QString(std::max(0, int(numberOf(argv[0]))), c.isEmpty() ? QLatin1Char(' ') : c[0]));
}

// Takes the start first, then the text, then what to look for, and ignores letter case. indexOf
// gives a 0-based index or -1, so i + 1 is the 1-based position or 0 for not found: instr(1,
// 'Banana', 'N') finds index 2 and gives 3.
FN(fnInstr3) {
    UNUSED_ARGC;
    if (isNull(argv[1]) || isNull(argv[2])) return sqlite3_result_null(ctx);
    const int start = std::max(1, int(numberOf(argv[0])));
    const int i = textOf(argv[1]).indexOf(textOf(argv[2]), start - 1, Qt::CaseInsensitive);
    sqlite3_result_int(ctx, i + 1);
}

FN(fnChr) {
    UNUSED_ARGC;
    resultText(ctx, QString(QChar(char16_t(int(numberOf(argv[0]))))));
}

// Gives the first UTF-16 unit. A Null reads as an empty text and so ends in the same error.
FN(fnAsc) {
    UNUSED_ARGC;
    const QString s = textOf(argv[0]);
    if (s.isEmpty()) return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    sqlite3_result_int(ctx, s[0].unicode());
}

// Applies the test by which fnCdbl and fnCint accept a text; Null and blobs give 0.
FN(fnIsNumeric) {
    UNUSED_ARGC;
    const int t = sqlite3_value_type(argv[0]);
    bool ok = t == SQLITE_INTEGER || t == SQLITE_FLOAT ||
              (t == SQLITE_TEXT && base::parseNumber(textOf(argv[0])));
    sqlite3_result_int(ctx, ok ? 1 : 0);
}

FN(fnNow) {
    (void)argc;
    (void)argv;
    resultDate(ctx, DateTime::now().wholeSeconds());
}

FN(fnDate) {
    (void)argc;
    (void)argv;
    resultDate(ctx, DateTime::today());
}

// Taking the whole days off the serial leaves the time of day on day zero: 45000.75 becomes 0.75,
// which is 18:00.
FN(fnTime) {
    (void)argc;
    (void)argv;
    const DateTime n = DateTime::now().wholeSeconds();
    resultDate(ctx, DateTime(n.serial() - std::trunc(n.serial())));
}

// Null passes through, but a value that is no date stops the statement with an error. Like
// TimeValue it splits the date that CDate returns whole.
FN(fnDateValue) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    auto d = dateOf(argv[0]);
    if (!d) return sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
    resultDate(ctx, d->datePart());
}

FN(fnTimeValue) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    auto d = dateOf(argv[0]);
    if (!d) return sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
    resultDate(ctx, DateTime(d->serial() - std::trunc(d->serial())));
}

FN(fnCdate) {
    UNUSED_ARGC;
    if (isNull(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    auto d = dateOf(argv[0]);
    if (!d) return sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
    resultDate(ctx, *d);
}

// One callback for each date part: the part is a template argument, so every instantiation has the
// plain signature SQLite calls. Null and unreadable dates both give Null, where fnDateValue raises
// an error for the latter.
template <int (*Part)(const DateTime&)>
FN(fnDatePartOf) {
    UNUSED_ARGC;
    auto d = dateOf(argv[0]);
    if (!d) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Part(*d));
}
int yearOf(const DateTime& d) {
    return d.year();
}
int monthOf(const DateTime& d) {
    return d.month();
}
int dayOf(const DateTime& d) {
    return d.day();
}
int hourOf(const DateTime& d) {
    return d.hour();
}
int minuteOf(const DateTime& d) {
    return d.minute();
}
int secondOf(const DateTime& d) {
    return d.second();
}
// Sunday is 1, as Jet counts by default.
int weekdayOf(const DateTime& d) {
    // Qt numbers Monday 1 to Sunday 7: Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return d.date().dayOfWeek() % 7 + 1;
}

// Months, quarters and years go by the calendar, the other intervals by adding days or fractions
// of a day to the serial. An interval that is not recognised counts as days.
DateTime addInterval(const QString& interval, double n, const DateTime& d) {
    const QString iv = interval.toLower();
    const QDate date = d.date();
    const double timeFrac = d.serial() - std::trunc(d.serial());
    // QDate has no time, so the time of day is set aside and added again. addMonths stays inside
    // the target month: 31 January plus one month is the last day of February.
    auto withMonths = [&](int months) {
        QDate nd = date.addMonths(months);
        return DateTime(DateTime::fromQDate(nd).serial() + timeFrac);
    };
    if (iv == QLatin1String("yyyy")) return withMonths(int(n) * 12);
    if (iv == QLatin1String("q")) return withMonths(int(n) * 3);
    if (iv == QLatin1String("m")) return withMonths(int(n));
    if (iv == QLatin1String("ww")) return d.addDays(7 * std::trunc(n));
    // From hours down a fractional count is kept: 36 hours add 1.5 days. Months and days drop the
    // fraction.
    if (iv == QLatin1String("h")) return d.addDays(n / 24.0);
    if (iv == QLatin1String("n")) return d.addDays(n / 1440.0);
    if (iv == QLatin1String("s")) return d.addDays(n / 86400.0);
    return d.addDays(std::trunc(n));  // d, y, w
}

FN(fnDateAdd) {
    UNUSED_ARGC;
    auto d = dateOf(argv[2]);
    if (!d || isNull(argv[1])) return sqlite3_result_null(ctx);
    // Fractions such as 1/86400 have no exact binary form; wholeSeconds brings the sum back to a
    // full second before it is written as text.
    resultDate(ctx, addInterval(textOf(argv[0]), numberOf(argv[1]), *d).wholeSeconds());
}

FN(fnDateDiff) {
    UNUSED_ARGC;
    auto a = dateOf(argv[1]);
    auto b = dateOf(argv[2]);
    if (!a || !b) return sqlite3_result_null(ctx);
    const QString iv = textOf(argv[0]).toLower();
    // Jet counts the boundaries crossed, not whole intervals elapsed.
    sqlite3_int64 r;
    // 31 December to 1 January is one "yyyy", and also one "q": 2024 * 4 + 0 less 2023 * 4 + 3 is
    // 1. Likewise 10:59 to 11:01 is one "h"; the 1e-9 there lifts a full hour whose binary serial
    // falls a hair short, which floor would otherwise count as the hour before. A first date later
    // than the second gives a negative count.
    if (iv == QLatin1String("yyyy"))
        r = b->year() - a->year();
    else if (iv == QLatin1String("q"))
        r = (b->year() * 4 + (b->month() - 1) / 3) - (a->year() * 4 + (a->month() - 1) / 3);
    else if (iv == QLatin1String("m"))
        r = (b->year() * 12 + b->month()) - (a->year() * 12 + a->month());
    else if (iv == QLatin1String("ww") || iv == QLatin1String("w"))
        r = sqlite3_int64(std::floor((b->datePart().serial() - a->datePart().serial()) / 7.0));
    else if (iv == QLatin1String("h"))
        r = sqlite3_int64(std::floor(b->serial() * 24 + 1e-9) -
                          std::floor(a->serial() * 24 + 1e-9));
    else if (iv == QLatin1String("n"))
        r = sqlite3_int64(std::floor(b->serial() * 1440 + 1e-9) -
                          std::floor(a->serial() * 1440 + 1e-9));
    else if (iv == QLatin1String("s"))
        r = sqlite3_int64(std::llround(b->serial() * 86400) - std::llround(a->serial() * 86400));
    else
        r = sqlite3_int64(b->datePart().serial() - a->datePart().serial());
    sqlite3_result_int64(ctx, r);
}

FN(fnDatePart) {
    UNUSED_ARGC;
    auto d = dateOf(argv[1]);
    if (!d) return sqlite3_result_null(ctx);
    const QString iv = textOf(argv[0]).toLower();
    // An interval that none of the branches knows leaves 0 as the answer.
    int r = 0;
    if (iv == QLatin1String("yyyy"))
        r = d->year();
    else if (iv == QLatin1String("q"))
        r = (d->month() - 1) / 3 + 1;
    else if (iv == QLatin1String("m"))
        r = d->month();
    else if (iv == QLatin1String("y"))
        r = d->date().dayOfYear();
    else if (iv == QLatin1String("d"))
        r = d->day();
    else if (iv == QLatin1String("w"))
        r = weekdayOf(*d);
    else if (iv == QLatin1String("ww"))
        r = d->date().weekNumber();
    else if (iv == QLatin1String("h"))
        r = d->hour();
    else if (iv == QLatin1String("n"))
        r = d->minute();
    else if (iv == QLatin1String("s"))
        r = d->second();
    sqlite3_result_int(ctx, r);
}

// One of these letters anywhere in the pattern is enough to have formatted treat the value as a
// date.
bool isDatePattern(const QString& p) {
    for (QChar c : p) {
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
            l == QLatin1Char('n') || l == QLatin1Char('s') || l == QLatin1Char('m') ||
            l == QLatin1Char('q'))
            return true;
    }
    return false;
}

// Format's text of a value (not Null) in a pattern.
QString formatted(sqlite3_value* value, sqlite3_value* patternValue) {
    // Named formats are replaced by the pattern they stand for and then take the common path
    // below. "General Date" and "General Number" have no pattern and return at once.
    QString pattern = textOf(patternValue);
    const QString named = pattern.toLower();
    if (named == QLatin1String("short date"))
        pattern = QStringLiteral("dd/mm/yyyy");
    else if (named == QLatin1String("medium date"))
        pattern = QStringLiteral("dd-mmm-yy");
    else if (named == QLatin1String("long date"))
        pattern = QStringLiteral("dddd, mmmm dd, yyyy");
    else if (named == QLatin1String("short time"))
        pattern = QStringLiteral("hh:nn");
    else if (named == QLatin1String("long time"))
        pattern = QStringLiteral("hh:nn:ss AM/PM");
    else if (named == QLatin1String("general date")) {
        auto d = dateOf(value);
        return d ? d->toText() : textOf(value);
    } else if (named == QLatin1String("fixed"))
        pattern = QStringLiteral("0.00");
    else if (named == QLatin1String("standard"))
        pattern = QStringLiteral("#,##0.00");
    else if (named == QLatin1String("percent"))
        pattern = QStringLiteral("0.00%");
    else if (named == QLatin1String("general number"))
        return base::numberText(numberOf(value));

    const int type = sqlite3_value_type(value);
    const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT ||
                         (type == SQLITE_TEXT && base::parseNumber(textOf(value)));
    // The pattern decides, not the value: under a date pattern a number, or a text that spells
    // one, is read as a day serial. A text that fits neither kind of pattern comes back unchanged.
    if (isDatePattern(pattern)) {
        auto d = numeric ? std::optional<DateTime>(DateTime(numberOf(value))) : dateOf(value);
        if (!d) return textOf(value);
        return d->format(pattern);
    }
    if (numeric) return base::formatNumber(numberOf(value), pattern);
    return textOf(value);
}

// The bytes a value is told apart by: its text, or the bits of its number.
std::string valueKey(sqlite3_value* v, int type) {
    // The leading letter keeps types apart: integer 1, float 1.0 and text '1' get different keys,
    // since they may format differently.
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        return std::string("i") + std::string(reinterpret_cast<const char*>(&i), sizeof i);
    }
    if (type == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(v);
        return std::string("f") + std::string(reinterpret_cast<const char*>(&d), sizeof d);
    }
    const unsigned char* t = sqlite3_value_text(v);
    return std::string("t") +
           (t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(v)))
              : std::string());
}

// Whether a value is the one valueKey made `key` of, told without making its key.
bool isKeyOf(const std::string& key, sqlite3_value* v, int type) {
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return key == valueKey(v, type);
    // Texts are compared in place, which spares building a string per row. The length is checked
    // before the bytes, and memcmp is skipped for an empty text, whose pointer may be null.
    if (key.empty() || key[0] != 't') return false;
    const unsigned char* t = sqlite3_value_text(v);
    const size_t n = t ? size_t(sqlite3_value_bytes(v)) : 0;
    return key.size() == n + 1 && (n == 0 || std::memcmp(key.data() + 1, t, n) == 0);
}

FN(fnFormat) {
    UNUSED_ARGC;
    // The types are read before the texts, because sqlite3_value_text may convert a value and its
    // reported type cannot be relied on afterwards.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int patternType = sqlite3_value_type(argv[1]);
    // A report formats the same few dates row after row: the last answer is kept,
    // by the value and the pattern as they are stored.
    struct Last {
        std::string value, pattern, result;
        bool set = false;
    };
    // Each thread has its own copy, so connections working in different threads need no lock here.
    static thread_local Last last;
    const bool keyed = type != SQLITE_BLOB && patternType == SQLITE_TEXT;
    if (!keyed) return resultText(ctx, formatted(argv[0], argv[1]));
    // Row after row of one date: the value compared with the kept one in place.
    if (!last.set || !isKeyOf(last.value, argv[0], type) ||
        !isKeyOf(last.pattern, argv[1], patternType)) {
        // The new answer is worked out in full before the keys are replaced, and set turns true
        // last.
        const QByteArray b = formatted(argv[0], argv[1]).toUtf8();
        last.result.assign(b.constData(), size_t(b.size()));
        last.value = valueKey(argv[0], type);
        last.pattern = valueKey(argv[1], patternType);
        last.set = true;
    }
    // SQLite must copy the bytes: the next call on this thread may overwrite them while the row is
    // still in use.
    sqlite3_result_text(ctx, last.result.data(), int(last.result.size()), SQLITE_TRANSIENT);
}

// Jet's +: two texts are joined, numbers added, and a Null on either side gives
// Null. A text beside a number is added when it spells a number, and a stored
// date moves by that many days; any other text beside a number is a type mismatch.
FN(fnPlus) {
    UNUSED_ARGC;
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const bool textA = sqlite3_value_type(argv[0]) == SQLITE_TEXT;
    const bool textB = sqlite3_value_type(argv[1]) == SQLITE_TEXT;
    // Two texts are joined even when both spell numbers: '1' + '2' is "12", whereas '1' + 2 is 3.
    if (textA && textB) return resultText(ctx, textOf(argv[0]) + textOf(argv[1]));
    if (!textA && !textB) {
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
            sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
            // A sum beyond 64 bits falls through to the float addition below.
            sqlite3_int64 sum = 0;
            if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]),
                                        &sum))
                return sqlite3_result_int64(ctx, sum);
        }
        return sqlite3_result_double(ctx, numberOf(argv[0]) + numberOf(argv[1]));
    }
    sqlite3_value* text = textA ? argv[0] : argv[1];
    sqlite3_value* number = textA ? argv[1] : argv[0];
    const QString s = textOf(text);
    if (const auto n = base::parseNumber(s)) return resultNumber(ctx, *n + numberOf(number));
    const QByteArray utf8 = s.toUtf8();
    // Only the stored ISO form counts as a date here, not the other forms dateOf accepts. The
    // number is tried first, so a text that is a plain number never becomes a date.
    if (const auto d = DateTime::fromIso(utf8.constData(), int(utf8.size())))
        return resultDate(ctx, DateTime(d->serial() + numberOf(number)));
    sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
}

// Jet compares texts without regard to letter case and without trailing blanks.
int jetCompare(void*, int n1, const void* p1, int n2, const void* p2) {
    // Works on bytes while both texts are ASCII and starts again with QString once a non-ASCII
    // byte matters. Trailing blanks go first, so "abc  " equals "ABC". As for any SQLite
    // collation, just the sign of the result counts.
    const unsigned char* a = static_cast<const unsigned char*>(p1);
    const unsigned char* b = static_cast<const unsigned char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ') --n1;
    while (n2 > 0 && b[n2 - 1] == ' ') --n2;
    const int n = std::min(n1, n2);
    bool ascii = true;
    for (int i = 0; i < n; ++i) {
        const unsigned char x = a[i], y = b[i];
        if ((x | y) & 0x80) {
            ascii = false;
            break;
        }
        const int lx = (x >= 'A' && x <= 'Z') ? x + 32 : x;
        const int ly = (y >= 'A' && y <= 'Z') ? y + 32 : y;
        if (lx != ly) return lx - ly;
    }
    if (ascii) {
        // Equal prefix: the rest decides, unless a non-ASCII byte follows.
        bool restAscii = true;
        // A longer text whose remainder holds a non-ASCII byte is left to the QString comparison.
        for (int i = n; i < n1; ++i) restAscii &= !(a[i] & 0x80);
        for (int i = n; i < n2; ++i) restAscii &= !(b[i] & 0x80);
        if (restAscii) return n1 - n2;
    }
    const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(a), n1);
    const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(b), n2);
    return QString::compare(sa, sb, Qt::CaseInsensitive);
}

// One row per name and argument count; SQLite picks the callback by both, so Nz, Mid and Round
// take two rows.
struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

}  // namespace

// Functions and collations belong to one connection, so this has to run on each connection before
// translated SQL does. The jet_ names in the table must match those that JetSql.cpp writes into
// statements.
void registerFunctions(sqlite3* db) {
    static const Fn fns[] = {
        {"iif", 2, fnIif2},
        {"jet_plus", 2, fnPlus},
        {"nz", 1, fnNz},
        {"nz", 2, fnNz},
        {"jet_isnull", 1, fnIsNull},
        {"mid", 2, fnMid},
        {"mid", 3, fnMid},
        {"jet_left", 2, fnLeft},
        {"jet_right", 2, fnRight},
        {"len", 1, fnLen},
        {"ucase", 1, fnUcase},
        {"lcase", 1, fnLcase},
        {"val", 1, fnVal},
        {"cdbl", 1, fnCdbl},
        {"csng", 1, fnCdbl},
        {"ccur", 1, fnCdbl},
        {"cint", 1, fnCint},
        {"clng", 1, fnCint},
        {"cstr", 1, fnCstr},
        {"int", 1, fnInt},
        {"fix", 1, fnFix},
        {"round", 1, fnRound},
        {"round", 2, fnRound},
        {"sgn", 1, fnSgn},
        {"space", 1, fnSpace},
        {"string", 2, fnString},
        {"instr", 3, fnInstr3},
        {"chr", 1, fnChr},
        {"asc", 1, fnAsc},
        {"isnumeric", 1, fnIsNumeric},
        {"now", 0, fnNow},
        {"date", 0, fnDate},
        {"time", 0, fnTime},
        {"datevalue", 1, fnDateValue},
        {"timevalue", 1, fnTimeValue},
        {"cdate", 1, fnCdate},
        {"year", 1, fnDatePartOf<yearOf>},
        {"month", 1, fnDatePartOf<monthOf>},
        {"day", 1, fnDatePartOf<dayOf>},
        {"hour", 1, fnDatePartOf<hourOf>},
        {"minute", 1, fnDatePartOf<minuteOf>},
        {"second", 1, fnDatePartOf<secondOf>},
        {"weekday", 1, fnDatePartOf<weekdayOf>},
        {"dateadd", 3, fnDateAdd},
        {"datediff", 3, fnDateDiff},
        {"datepart", 2, fnDatePart},
        {"format", 2, fnFormat},
    };
    for (const Fn& f : fns) {
        // These three change between calls, so SQLite must not treat them as constant. The flag on
        // the others lets it evaluate a call with constant arguments once.
        const bool deterministic = std::strcmp(f.name, "now") != 0 &&
                                   std::strcmp(f.name, "date") != 0 &&
                                   std::strcmp(f.name, "time") != 0;
        sqlite3_create_function_v2(db, f.name, f.args,
                                   SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0),
                                   nullptr, f.fn, nullptr, nullptr, nullptr);
    }
    // mapColumnDefinition declares text columns COLLATE NOCASE, so their indexes are ordered by
    // this comparison. A connection using another NOCASE on the same file would search those
    // indexes in the wrong order.
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, jetCompare, nullptr);
}

}  // namespace db::jet
