/*
 * Checks a chosen day against the booking's day, then against today, and returns the first refusal
 * as a sentence ending in `nothing`.
 */
#include "BookingDays.h"

namespace core {

QString DayOutsideBookingText(const QString& what, const base::DateTime& day,
                              const base::DateTime& bookedOn, const base::DateTime& today,
                              const QString& nothing) {
    if (day.datePart() < bookedOn.datePart())
        return what + QStringLiteral(" cannot be dated before the booking (") +
               bookedOn.format(QStringLiteral("dd/MMM/yyyy")) + QStringLiteral("). ") + nothing;
    // Both bounds are inclusive: a booking made today accepts only today.
    if (day.datePart() > today.datePart())
        return what + QStringLiteral(" cannot be dated after today. ") + nothing;
    return {};
}

}  // namespace core
