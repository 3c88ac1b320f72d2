#pragma once
#include <QString>

#include "BookingNotices.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace booking {

// The width a lab number may take (LABM.labno and the columns that repeat it).
constexpr int LabNoWidth = 10;

// The number after a lab number of a series whose serial starts at serialStart:
// the serial plus one, widened rather than carried into the date digits or wrapped
// to zeros; "" when it would no longer fit a lab number.
QString NextLabNoInSeries(const QString& number, int serialStart);

// The lab number the save engine gives a booking that has none: the series that
// the settings lbdlabno and lbdayno (read from systun on conn) and the
// department choose, passed over the numbers LABM holds; after the series' last
// number the common series XX000001, announced. "" when that is exhausted too,
// with the message that says so. The messages go to notices when given (the save
// shows them after its transaction), else on screen.
QString NewSeriesLabNo(const base::DateTime& date, const QString& department,
                       db::Connection* conn = nullptr, Notices* notices = nullptr);

}  // namespace booking
