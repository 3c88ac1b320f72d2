#include "BookingMessages.h"

#include "BookingServices.h"

namespace booking {

QStringList& PendingWhatsAppMessages() {
    static QStringList pending;
    return pending;
}

void WhatsAppStandIn(const QString& labNo, int event) {
    PendingWhatsAppMessages() << QString::number(event) + QLatin1Char(':') + labNo;
}

void SendWhatsAppForLab(const QString& labNo, int event) {
    const auto& send = bookingServices().sendWhatsAppForLab;
    if (send)
        send(labNo, event);
    else
        WhatsAppStandIn(labNo, event);
}

}  // namespace booking
