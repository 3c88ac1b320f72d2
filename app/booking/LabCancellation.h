#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "platform/base/DateTime.h"

#include "platform/db/Connection.h"

namespace booking {

// The refusal of a booking cancelled already (by another desk since it was shown),
// raised with its message "This Lab no is canceled".
inline constexpr int kLabAlreadyCancelled = 1133;

// Cancels a booking for good: the booking row stays, marked cancelled (CancelLab
// 1) with the server's time to the minute (on the day given, where the user chose
// one), the user and the reason (cut to its column), its amounts (ramt, amt,
// CONCA, and Paid with the later payments) kept in OriginalAmt, ORGamt, ORGCONCA
// and ORGPaid and set to 0, and marked for upload; its bill, booking-payment and
// later-payment vouchers ("LR", "LP", "PP") keep their rows with amount 0.
// Everything the register holds as received for the booking is given back, each
// receipt (each of its pay modes) by a register row of its own (the next receipt number of the
// later payments' series, dated the cancellation, by its user, the amount taken off, side "D"), so
// that the collection of every period agrees with the revenue of the bookings. The test rows,
// consumables and approval requests stay as they are.
//
// Everything is one transaction (nested under a caller's), through the booking
// door; the booking's state is read again inside it. False, with nothing written,
// when no booking has the lab number; kLabAlreadyCancelled when it is cancelled
// already; a database error rolls every write back and reaches the caller.
// What the payment register holds as received for a booking, receipt by receipt
// (at booking and later) and, within a receipt, pay mode by pay mode (one paid
// partly by card and partly in cash is two), each with what it still holds: what
// a cancellation gives back, each part in the mode it came in.
struct LabReceipt {
    QString receiptNo, payMode, patientCode;
    double amount = 0;
};
std::vector<LabReceipt> ReceiptsOfLab(const QString& labNo, db::Connection* conn = nullptr);

bool CancelLabBooking(const QString& labNo, const QString& reason, db::Connection* conn = nullptr,
                      const std::optional<base::DateTime>& day = std::nullopt);

}  // namespace booking
