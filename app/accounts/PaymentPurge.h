#pragma once
#include "platform/db/Connection.h"

namespace accounts {

// What "Clear Waste Data" finds to remove: the payment vouchers (LP, PP, PR) of
// lab numbers that have no booking or that are dated before their booking's day,
// as vouchers and as rows of accounts, and the register rows that go with them
// (their receipt numbers, and every register row of a lab number without a
// booking), so the register and the vouchers stay one.
struct WastePayments {
    int vouchers = 0;
    int voucherRows = 0;
    int registerRows = 0;
};
WastePayments CountWastePayments(db::Connection* conn = nullptr);

// Removes them in one transaction, as a few set-based deletes, and logs what went.
// True when it ran through; after a failure nothing is removed, the message
// "Error in Removing Data. " with the error's text is shown, and False.
bool PurgeOrphanPayments(db::Connection* conn = nullptr);

}  // namespace accounts
