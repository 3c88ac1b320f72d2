#pragma once
#include <QString>

#include "platform/base/DateTime.h"

namespace core {

// Why a day chosen for work on a booking (its cancellation, a later payment) cannot
// be taken: before the booking's day (a collection report would hold money for a
// booking that did not exist yet) or after today; "" when it can. `what` names the
// work ("The payment"), `nothing` says what was not done ("Nothing was saved.").
// Days are compared whole.
QString DayOutsideBookingText(const QString& what, const base::DateTime& day,
                              const base::DateTime& bookedOn, const base::DateTime& today,
                              const QString& nothing);

}  // namespace core
