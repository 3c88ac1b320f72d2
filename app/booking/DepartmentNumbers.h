#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "BookingNotices.h"
#include "app/core/Lookups.h"
#include "app/core/ReadsTogether.h"
#include "platform/base/DateTime.h"
#include "platform/base/Value.h"
#include "platform/db/Connection.h"

namespace booking {

// The next department number of a department in a collection centre: after the
// largest DNo of its test rows in that centre (of that day with the settings
// row's daily reset), from the row's start number, and the start number again
// past its highest number. "" when none can be given.
QString getCentreSerialNo(const QString& department, const QString& centre,
                          const base::DateTime& date, db::Connection* conn = nullptr);

// The same draw with its first reads added to reads, which the caller runs (with
// reads of its own) before next() gives the number; next() runs reads again when
// the day's rows are to be read.
class CentreNumberDraw {
public:
    CentreNumberDraw(const QString& department, const QString& centre, const base::DateTime& date,
                     core::ReadsTogether& reads, db::Connection& conn);
    QString next(db::Connection& conn);

private:
    static QString from();
    void addPlain();
    QString department_, centre_;
    base::DateTime date_;
    core::ReadsTogether* reads_;
    int settings_ = -1, plain_ = -1;
    bool together_ = false;
};
using CentreNumberDraws = std::map<QString, std::unique_ptr<CentreNumberDraw>>;

// Per department of a booking's test rows: the largest number its rows carry, and
// whether a row of it lacks one.
struct RowDepartment {
    QString number;
    bool rowWithout = false;
};
using BookingDepartments = QMap<QString, RowDepartment>;

// The number each department with a row lacking one gives that row: the largest
// its rows carry, or the next of its centre (getCentreSerialNo), in the order of
// the departments. A department without a number to give has none; the warnings
// (a blank department among the rows, no number to give) are added to notices.
// A department's draw in sent, whose reads ran, gives its next number.
QMap<QString, QString> DepartmentNumbersFor(const BookingDepartments& departments,
                                            bool blankDepartment, const QString& centre,
                                            const base::DateTime& date, Notices& notices,
                                            db::Connection& conn,
                                            CentreNumberDraws* sent = nullptr);

// The department of each test's head (testlibhead through testlib's lcode), read
// with reads: once the reads ran and settle() took their rows, of(code) is the
// head's dcode (null when it has none) when the test has a head, nothing when it
// has not.
class TestHeadDepartments {
public:
    TestHeadDepartments(const QStringList& testCodes, core::ReadsTogether& reads);
    void settle(db::Connection& conn);
    std::optional<base::Value> of(const QString& testCode) const;

private:
    void readAlone();
    core::ReadsTogether* reads_;
    QStringList codes_;  // each code once, as given
    std::optional<core::CodePlaces> places_;
    int together_ = -1;
    QMap<QString, int> readOf_;                        // each code's own read
    QMap<QString, std::optional<base::Value>> found_;  // from the read of all of them
};

// The departments and numbers of a new booking's rows, known before the rows are
// written: per row (testCodes[i], booked on a line of lineDepartments[i]) its
// test's head's department, else its line's, and per department the number its
// rows take (DepartmentNumbersFor; the lines' own departments drawn with the
// heads' reads). Nothing when a head has no department (null), which only the
// update after the rows are written stores.
struct NumbersAtInsert {
    std::vector<base::Value> rowDepartments;
    QMap<QString, QString> numbers;
};

// The reads DepartmentNumbersAtInsert makes for rows, a centre and a date, added
// to a caller's reads so that they go with the caller's own; once they ran,
// numbers() gives what DepartmentNumbersAtInsert gives.
class NumbersAtInsertReads {
public:
    NumbersAtInsertReads(const QStringList& testCodes, const QStringList& lineDepartments,
                         const QString& centre, const base::DateTime& date,
                         core::ReadsTogether& reads, db::Connection& conn);
    bool madeFor(const QStringList& testCodes, const QStringList& lineDepartments,
                 const QString& centre, const base::DateTime& date) const;
    std::optional<NumbersAtInsert> numbers(Notices& notices, db::Connection& conn);

private:
    QStringList testCodes_, lineDepartments_;
    QString centre_;
    base::DateTime date_;
    TestHeadDepartments heads_;
    CentreNumberDraws draws_;
};

// With sent, whose reads ran, made for the same rows, centre and date: its reads'
// numbers, without reading again.
std::optional<NumbersAtInsert> DepartmentNumbersAtInsert(const QStringList& testCodes,
                                                         const QStringList& lineDepartments,
                                                         const QString& centre,
                                                         const base::DateTime& date,
                                                         Notices& notices, db::Connection& conn,
                                                         NumbersAtInsertReads* sent = nullptr);

// With setting lbdno on (read from systun on conn): every test row of the lab
// number takes the department of its test's head, and every department without
// a number gets one. A department that has a number already keeps it, and its
// newly booked tests take the same number, so that slips and labels printed
// earlier stay right. The warnings (a blank department, no number to give) are
// added to notices; the rows concerned keep a blank DNo. A caller that read lbdno
// from systun on conn already in its transaction passes the value it read.
void SetDepartmentNumbers(const QString& labNo, const QString& centre, const base::DateTime& date,
                          Notices& notices, db::Connection* conn = nullptr,
                          const std::optional<QString>& lbdno = std::nullopt);

}  // namespace booking
