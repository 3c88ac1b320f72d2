#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace booking {

// Cancels a booking for good: the booking row stays, marked cancelled (CancelLab
// 1) with the server's time to the minute, the user and the reason (cut to its
// column), its amounts (ramt, amt, CONCA, Paid) kept in OriginalAmt, ORGamt,
// ORGCONCA and ORGPaid and set to 0, and marked for upload; its bill and
// booking-payment vouchers ("LR", "LP") keep their rows with amount 0. Later
// payments, the payment register, the balance, the test rows, consumables and
// approval requests stay as they are: the cancellation only undoes what was
// billed at booking.
//
// Everything is one transaction (nested under a caller's). False, with nothing written, when no
// booking has the lab number; a database error rolls every write back and reaches the caller.
bool CancelLabBooking(const QString& labNo, const QString& reason, db::Connection* conn = nullptr);

}  // namespace booking
