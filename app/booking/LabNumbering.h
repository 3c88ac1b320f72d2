#pragma once
#include <QString>

#include "app/core/Notices.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

// Lab numbers and receipt numbers of bookings: the series kept in the booking
// tables, the departments' own lab-number counters, and the tests other screens
// ask of a booking's number.
namespace booking {

// The series a new lab number follows, chosen by the settings "Require Department
// wise Lab No." (departmentWise), "Require Lab No. On Day Basis" (dayWise) and the
// day-wise switch of the booking's department.
enum class LabNoSeries { Standard, Day, DepartmentDay, Department };
LabNoSeries ChooseLabNoSeries(bool departmentWise, bool dayWise, const QString& department,
                              db::Connection* conn = nullptr);

// The next number of the series: the largest number of that series stored in LABM,
// advanced by one, or the series' first number. Only numbers of the series itself
// count (its prefix, and the day's rows for the day series), so a number typed in
// another form, another department's letter or the "XX" series never moves it.
// A full series grows by a digit instead of wrapping to numbers handed out
// before, and the serial of a day series runs past 999 into a fourth digit
// instead of carrying into the date; a number that would then not fit the
// ten characters of a lab number gives "" (the series is exhausted). Nothing is
// reserved. `largest`, when given, receives the series' largest stored number
// ("" when it has none), the one an exhausted series names.
QString SeriesLabNo(const QString& department, const base::DateTime& date, bool departmentWise,
                    bool dayWise, db::Connection* conn = nullptr, QString* largest = nullptr);

// The next lab number of the department's counter (Corvantis_labcounter), stored
// at once by a conditional update, so two workstations never draw the same value.
// A value some booking already uses is passed over; only when a thousand in a row
// are used is the last one returned, announced once. Blank when the department has
// no counter row or an empty counter (each with its message). A counter at the
// last value of its width is refused with error 6 rather than wrapping to zeros.
// With `notices` the messages are kept there, for the caller to show once its
// transaction is over.
QString NextDeptLabNo(const QString& department, db::Connection* conn = nullptr,
                      core::Notices* notices = nullptr);

// True when a booking has the lab number.
bool LabNoExists(const QString& labNo, db::Connection* conn = nullptr);

// True when the booking exists and is cancelled (CancelLab 1). A blank lab number
// is first looked up by the receipt number and handed back to the caller.
bool IsLabCancelled(QString& labNo, const QString& receiptNo, db::Connection* conn = nullptr);

// Whole years, months and days from the earlier date to the later, with the real
// length of each month (29 February in leap years).
void AgeBetweenDates(const base::DateTime& first, const base::DateTime& second, int& years,
                     int& months, int& days);

}  // namespace booking
