#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace base {

// A date and time as the system counts it: days since the zero date,
// 30 December 1899 00:00, with the time of day as the fraction.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double serial) : serial_(serial) {}

    static DateTime zero() { return DateTime(0.0); }
    static DateTime now();
    static DateTime today();
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              double second = 0);
    static DateTime fromQDateTime(const QDateTime& dt);
    static DateTime fromQDate(const QDate& d);

    // Reads a date as the program's English forms write it: dd/MM/yyyy, dd/Mon/yyyy,
    // yyyy-MM-dd, "Jan 5, 2024", each with an optional time (H:mm[:ss] [AM|PM]);
    // a time alone lies on the zero date. Nothing else reads as a date.
    static std::optional<DateTime> parse(const QString& text);
    // The stored form "yyyy-MM-dd HH:mm:ss" (or "yyyy-MM-dd"), read fast: every
    // date the local database returns passes through here.
    static std::optional<DateTime> fromIso(const char* text, int length);

    double serial() const { return serial_; }
    bool isZero() const { return serial_ == 0.0; }

    QDate date() const;
    QTime time() const;
    QDateTime toQDateTime() const { return QDateTime(date(), time()); }
    int year() const { return date().year(); }
    int month() const { return date().month(); }
    int day() const { return date().day(); }
    int hour() const;
    int minute() const;
    int second() const;

    DateTime datePart() const;
    DateTime addDays(double days) const;
    DateTime wholeSeconds() const;

    // "yyyy-MM-dd HH:mm:ss": the form the local database stores, which sorts and
    // compares as the dates do.
    QString toIso() const;
    // The general text form: date, time, or both, as the value carries them.
    QString toText() const;
    // Formats with the system's date patterns (dd, MMM, yyyy, hh, nn, ss, AM/PM ...).
    QString format(const QString& pattern) const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.serial_ == b.serial_; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.serial_ <=> b.serial_; }

private:
    // Split into whole days and the milliseconds of the day, rounded to the millisecond.
    void split(qint64& days, qint64& msecs) const;
    double serial_ = 0.0;
};

// English month names, whatever the system locale: program texts never follow it.
QString monthAbbrev(int month);  // "Jan" .. "Dec"
QString monthName(int month);    // "January" .. "December"
QString weekdayAbbrev(int dayOfWeek);  // 1 = Monday .. 7 = Sunday
QString weekdayName(int dayOfWeek);
int monthFromName(const QString& name);  // 0 when no month

}  // namespace base
