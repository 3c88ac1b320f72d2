#include "BookingServices.h"

namespace booking {

BookingServices& bookingServices() {
    static BookingServices services;
    return services;
}

bool BookingActionAllowed(int operation) {
    const auto& check = bookingServices().isActionAllowed;
    return check ? check(1, operation) : true;
}

void BookingTrace(const QString& screen, const QString& procedure, const QString& text) {
    const auto& trace = bookingServices().debugTrace;
    if (trace) trace(screen, procedure, text);
}

}  // namespace booking
