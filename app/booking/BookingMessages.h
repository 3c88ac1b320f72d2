#pragma once
#include <QString>

namespace booking {

// The WhatsApp message of a lab number for an event (1 booking saved, 2 report
// delivered), through the sender messaging registers in bookingServices(). True
// only when the service accepted it; false while no sender is registered.
bool SendWhatsAppForLab(const QString& labNo, int event);

}  // namespace booking
