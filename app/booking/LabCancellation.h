#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace booking {

// The refusal of a booking cancelled already (by another desk since it was shown),
// raised with its message "This Lab no is canceled".
inline constexpr int kLabAlreadyCancelled = 1133;

// Cancels a booking for good: the booking row stays, marked cancelled (CancelLab
// 1) with the server's time to the minute, the user and the reason (cut to its
// column), its amounts (ramt, amt, CONCA, Paid) kept in OriginalAmt, ORGamt,
// ORGCONCA and ORGPaid and set to 0, and marked for upload; its bill and
// booking-payment vouchers ("LR", "LP") keep their rows with amount 0. What the
// register holds for the booking's own receipt is given back: a register row of
// its own (the next receipt number of the later payments' series, dated the
// cancellation, by its user, the amount taken off, side "D"), so that the
// collection of every period agrees with the revenue of the bookings. Later
// payments, their register rows, the balance, the test rows, consumables and
// approval requests stay as they are.
//
// Everything is one transaction (nested under a caller's), through
// core::BookingDoor; the booking's state is read again there. False, with nothing written, when
// no booking has the lab number; kLabAlreadyCancelled when it is cancelled
// already; a database error rolls every write back and reaches the caller.
bool CancelLabBooking(const QString& labNo, const QString& reason, db::Connection* conn = nullptr);

}  // namespace booking
