#pragma once
#include <QString>
#include <optional>

#include "BookingNotices.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace booking {

// The next department number of a department in a collection centre: after the
// largest DNo of its test rows in that centre (of that day with the settings
// row's daily reset), from the row's start number, and the start number again
// past its highest number. "" when none can be given.
QString getCentreSerialNo(const QString& department, const QString& centre,
                          const base::DateTime& date, db::Connection* conn = nullptr);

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
