#pragma once
#include <QString>

#include "platform/db/Connection.h"

// The receipt numbers of the laboratory: one series for the bookings' receipts
// and the later payments alike, so no two screens propose the same number.
namespace accounts {

// The next receipt number of the series "R-00000001": the larger of the next
// numbers after the bookings' and the payments' largest receipt of that series.
QString NextSeriesReceiptNo(db::Connection* conn = nullptr);

// True when a booking, a payment register row or a voucher row carries the
// receipt number.
bool ReceiptNoUsed(const QString& receiptNo, db::Connection* conn = nullptr);

}  // namespace accounts
