#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "BookingRecords.h"
#include "platform/db/Connection.h"

namespace booking {

// What the save asks of the booking screen that runs it. The defaults serve a
// caller without a screen of its own; the booking screen overrides them.
class BookingSaveHost {
public:
    virtual ~BookingSaveHost() = default;
    // The re-entry dialog (Form3) for a lab or receipt number that is in use: the
    // new number, or nothing when the user closed the dialog, which stops the save.
    virtual std::optional<QString> askNewNumber(const QString& message, const QString& label,
                                                const QString& oldNumber);
    // Brings the age boxes txtage, txtmon, txtday up to date (the screen's
    // getpatAge). Default: each box read as a number, rounded to a whole one.
    virtual void refreshPatientAge(BookingEntry& entry);
    // The error details window for a failure. Default: without a calling screen.
    virtual void showErrorDetails(const QString& description);
};

// The save of the booking screen. Checks the entry (duplicate tests, patient
// code, tests, lab number), then in one transaction on every database type: draws
// the numbers the booking still lacks (patient code, lab number, receipt number),
// writes the patient, the e-mail and nationality masters, the booking through
// LabTestUpdate, the payment row of a cash booking and the approval requests,
// and commits. A lab or receipt number that another booking holds opens the
// re-entry dialog (after the transaction was rolled back) and the save tries
// again with the number typed there. Only a committed save sets entrySaved and
// frmstatus "M"; the WhatsApp message of a new lab number is handed to messaging
// after the commit. A failure rolls everything back, leaves the entry as it was
// typed and shows the error details window. Never raises.
void SaveBtn(BookingEntry& entry, BookingSaveHost& host, db::Connection* conn = nullptr);

// The booking date and time the save stores: zvDate1's date at the hour and
// minute of the time boxes when they are shown (hours up to 23, minutes up to 59).
base::DateTime BookingDateTime(const BookingEntry& entry);

// The booking day of a user who may not change it (not MANAGER, setting
// chnuserdat off): the stored booking's day, or the server's today for a booking
// not stored yet. The screen locks the date box; the save does not trust it.
base::DateTime KeptBookingDay(const QString& labNo, db::Connection& conn);

}  // namespace booking
