#pragma once
#include <QColor>
#include <QString>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/base/Value.h"
#include "platform/db/Connection.h"

// The booking register: the bookings of a search with each one's progress (its
// test rows booked, performed and not, printed, approved), the state colour of a
// row and the checks of the register's keys. Shared by the register and the
// department-wise search.
namespace booking {

// The date choices of the search screens.
enum class SearchDates { DontRemember, Today, Week, Month, Year, Range };

// The first moment a date choice covers: 0:00 of the first whole day, counted
// back from the day of `now` (today; seven, thirty or 366 days back). The epoch
// for "Don't Remember" and a range (whose own days the caller takes).
base::DateTime SearchPeriodStart(SearchDates choice, const base::DateTime& now);

// The age band of an item of the age boxes (" 0-14", "15-30", "31-50", "51 and
// above"), both ends included; false for the blank item and any other text.
bool AgeBandOf(const QString& item, int& lowest, int& highest);

// The patient's conditions both searches add, each left out while its box is
// blank: part of the name and the mobile number, the age band, the sex and part
// of the referrer, in that order, their values bound.
void AddPatientConditions(QString& sql, db::Params& params, const QString& name,
                          const QString& mobile, const QString& ageBand, const QString& sex,
                          const QString& referrer);

enum class RegisterView { All, Approved, UnApproved, UnPerformed, UnPerformedPartial };

struct RegisterCriteria {
    QString name;      // part of the patient's name
    QString ageBand;   // an item of the age box
    QString sex;       // " Male", "Female" or blank
    QString referrer;  // part of the booking's referrer
    QString test;      // part of the booking's test names
    QString mobile;    // part of the patient's mobile number
    SearchDates dates = SearchDates::Today;
    base::DateTime from, to;  // the days of a range, taken whole
    RegisterView view = RegisterView::All;
    QString sortOn = QStringLiteral("Date");  // an item of "Sort On"
    bool descending = true;
    base::DateTime now;  // the server's time the date choice counts from
};

// The statement of a search, its typed texts and dates bound.
struct BoundStatement {
    QString sql;
    db::Params params;
};
BoundStatement BookingRegisterStatement(const RegisterCriteria& criteria);
// The statement that counts the test rows of the search's period by booking: lab
// number, rows, rows not performed, rows performed, and "Y" where one is printed.
BoundStatement RegisterTestCountsStatement(const RegisterCriteria& criteria);

// One booking of the register as the grid shows it.
struct RegisterRow {
    base::Value date;
    QString labno, patname;
    double amount = 0;
    QString age, consname, testnames, addr1, mobile, approvedBy;
    bool performed = false;  // every test row performed (a booking has at least one)
    bool partlyPerformed = false;
    bool printed = false;  // a test row printed
};
std::vector<RegisterRow> SearchBookingRegister(const RegisterCriteria& criteria,
                                               db::Connection* conn = nullptr);

// The state a row is painted by, a later state over an earlier one: "Printed",
// "Approved", "PartialPerformed", "Performed", or "" for none.
QString RegisterRowState(const RegisterRow& row);
// The colour of a state word; invalid for any other word.
QColor RegisterStateColour(const QString& state);

// What of a lab number's test rows counts, for every check of the approvals, the
// report and the lists that asks whether a result is there: a row takes a result
// unless it is a sub heading (performed only so that its caption prints) or a
// profile's own row; it holds one when it takes one and its performed flag is "Y",
// which the save sets from what the result holds (a value, a culture's findings or
// antibiotics, an image, a document), and, for a test whose result is its value,
// that value is not blank. Conditions on `labtest` joined by ResultRuleJoin to
// `testlib`, under the names given.
QString ResultRuleJoin(const QString& labtest = QStringLiteral("labtest"),
                       const QString& testlib = QStringLiteral("testlib"));
QString TakesResultCondition(const QString& testlib = QStringLiteral("testlib"));
QString HoldsResultCondition(const QString& labtest = QStringLiteral("labtest"),
                             const QString& testlib = QStringLiteral("testlib"));

// Whether a test row of the lab number holds a result.
bool LabHasResults(const QString& labno, db::Connection* conn = nullptr);
// The names of the lab number's booked tests that take a result and hold none
// yet, in the order booked; of the heads given only (all heads when none).
QStringList BookedTestsWithoutResult(const QString& labno, const QStringList& heads = {},
                                     db::Connection* conn = nullptr);
// The question an approver answers before approving a report that lacks those
// tests: Yes approves it all the same.
bool ApproveWithoutResults(const QStringList& testNames);
// Whether some of the lab number's test rows are performed and some not.
bool IsLabPartlyPerformed(const QString& labno, db::Connection* conn = nullptr);
// Whether a test row of the lab number was printed.
bool IsLabPrinted(const QString& labno, db::Connection* conn = nullptr);

}  // namespace booking
