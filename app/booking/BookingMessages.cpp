/*
 * Forwards a message request to the registered sender; the short-circuit keeps an unset sender
 * from being called.
 */
#include "BookingMessages.h"

#include "BookingServices.h"

namespace booking {

bool SendWhatsAppForLab(const QString& labNo, int event) {
    const auto& send = bookingServices().sendWhatsAppForLab;
    return send && send(labNo, event);
}

}  // namespace booking
