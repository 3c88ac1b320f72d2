#pragma once
#include <QString>

#include "app/core/Notices.h"
#include "app/core/ReadsTogether.h"
#include "platform/db/Connection.h"

// The receipt numbers of the laboratory: one series for the bookings' receipts
// and the later payments alike, so no two screens propose the same number.
namespace accounts {

// The next receipt number of the series "R-00000001": the larger of the next
// numbers after the bookings' and the payments' largest receipt of that series.
QString NextSeriesReceiptNo(db::Connection* conn = nullptr);

// The next receipt number of the series that no booking, payment or voucher holds:
// the next after the largest of the three, passing over any held meanwhile. Under the
// save lock it is free until the save commits.
QString NextFreeReceiptNo(db::Connection* conn = nullptr);

// The receipt number a screen proposed or a save drew, or, when another desk took it
// meanwhile, the series' next free one (NextFreeReceiptNo), with a notice that says
// so: "Receipt No. R-00000002 was taken by another desk meanwhile; this payment is
// saved as Receipt No. R-00000003." (`saved` is what follows "this ": "payment is
// saved as").
QString FreeReceiptNo(const QString& drawn, const QString& saved, core::Notices& notices,
                      db::Connection* conn = nullptr);

// True when a booking, a payment register row or a voucher row carries the
// receipt number.
bool ReceiptNoUsed(const QString& receiptNo, db::Connection* conn = nullptr);

// The rows that carry a receipt number, read with a caller's other reads: a
// booking's (labno), vouchers' (vcode, tc, refno), the register's (labno).
struct ReceiptUses {
    int booking = -1, vouchers = -1, registered = -1;
    ReceiptUses() = default;
    ReceiptUses(const QString& receiptNo, core::ReadsTogether& reads);
    bool any(core::ReadsTogether& reads) const;
};

}  // namespace accounts
