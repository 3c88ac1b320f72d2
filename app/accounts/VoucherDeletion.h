#pragma once
#include <QString>

#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace accounts {

// Whether a voucher may be deleted: refused, with its message, when the client
// lock (setting sylmclosing) covers one of its rows, or when a voucher code is
// blank without a bill number. Nothing is changed.
bool VoucherMayBeDeleted(const QString& vcode, const QString& tc, const QString& billNo,
                         db::Connection* conn = nullptr);

// Removes a voucher whole after taking its amounts back out of the balance table's
// balance column (the row keyed by each row's account code). With a bill number
// the voucher is the rows of that billno and tc; otherwise the rows of that vcode
// (of that tc too when given). False, with the refusal's message, when
// VoucherMayBeDeleted refuses.
bool DeleteVoucherOrBill(const QString& vcode, const QString& tc, const QString& billNo,
                         const QString& balanceTable, const QString& keyColumn,
                         const QString& balanceColumn, db::Connection* conn = nullptr);

// Whether a voucher dated so may still be changed under the client lock; each
// locked row is announced. Always True while sylmclosing is off.
bool CheckClientLock(const QString& acode, const QString& billNo, const QString& tc,
                     const QString& vcode, const base::DateTime& date,
                     db::Connection* conn = nullptr);

// The newest lock date of an account at 23:59, or 1 January 1800 without one.
base::DateTime ClientLockDate(const QString& acode, db::Connection* conn = nullptr);

}  // namespace accounts
