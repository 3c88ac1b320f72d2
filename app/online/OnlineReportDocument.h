#pragma once
#include <QString>

#include "platform/base/DateTime.h"

namespace online {

// The online report document of the bookings of a date range: their patients and
// tests, the masters they use and the laboratory's settings, one CDATA section
// holding "<LabCompleteData>".
struct OnlineReportDocument {
    // What the request carries: the consultants' web passwords opened from their
    // sealed form.
    QString request;
    // The local copy (LabDetails.xml): the same with every passwd empty.
    QString localCopy;
};

// The bookings of the whole days from `from` to `to`: from `from` at 00:00 up to,
// not including, the day after `to`. The settings passwords are written empty in
// both texts. A booking whose patient row is missing raises error 1122.
OnlineReportDocument BuildOnlineReportDocument(const base::DateTime& from,
                                               const base::DateTime& to);

}  // namespace online
