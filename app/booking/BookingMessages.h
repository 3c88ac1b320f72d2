#pragma once
#include <QString>
#include <QStringList>

namespace booking {

// The WhatsApp message of a lab number for an event (1 booking saved, 2 report
// delivered), through the sender messaging registers in bookingServices().
void SendWhatsAppForLab(const QString& labNo, int event);

// Stand-in until the messaging subsystem is built: without a registered sender
// the messages due are kept here in order ("event:labno") for it to take.
void WhatsAppStandIn(const QString& labNo, int event);
QStringList& PendingWhatsAppMessages();

}  // namespace booking
