#pragma once
#include <QString>

#include "app/core/RowSave.h"
#include "platform/db/Connection.h"
#include "voucher.h"

// The patient accounts of the laboratory: the vouchers of table accounts.
namespace accounts {

// Posts the rows of one voucher: replaces the rows the voucher had before (their
// effect on the balance table taken back) and writes every row whose amount is
// not 0, keeping the balance table's bal. A voucher is identified by its code, or
// by the bill number with the transaction code when a bill number is given. The
// side is stored trimmed and upper-cased; debits and credits are compared in
// whole paise. Rows that disagree on active, or whose debits and credits differ,
// are refused with error kVoucherRefused; a failure raises its number with the
// message "Error in voucher posting ...". Both are logged and never shown here:
// the caller shows the error once its transaction is rolled back. Nothing of the
// voucher is changed then (the work runs in its own nested transaction on conn,
// so it also belongs to a transaction the caller has open). `newCode`: the code was
// drawn in the caller's transaction and found on no row, so the voucher has no
// earlier rows to replace. `endsCallersTransaction`: the caller rolls its open
// transaction back on any failure of the posting, so the posting needs no nested
// level of its own (on a server, two round trips fewer).
constexpr int kVoucherRefused = 1024;
void PostLabVouchers(const VoucherRows& rows, const QString& billNo, const QString& tc,
                     const QString& balanceTable, db::Connection* conn = nullptr,
                     bool newCode = false, bool endsCallersTransaction = false);

// Posts vouchers whose codes were drawn in the caller's transaction and are found
// on no row (PostLabVouchers with newCode), in their order, inside the caller's
// transaction, which the caller ends on any failure: the balance moves of all of
// them in one statement and, on a server, their rows in one insert, as a server
// answers each statement in a round trip. The checks, refusals and failures are
// PostLabVouchers' own, each naming its voucher. With `held` the rows' insert is
// held there (core::RowInserts), to go with what the caller writes next; a refusal
// met when it is sent is handed to `refused` (which may raise the caller's own
// error) before it is raised.
void PostNewLabVouchers(const std::vector<VoucherRows>& vouchers, const QString& balanceTable,
                        db::Connection* conn = nullptr, core::RowInserts* held = nullptr,
                        core::RowInserts::Refused refused = {});

// The SQL list of the voucher types whose rows make up a booking's balance: the
// bill, the payment at booking and the later payments.
QString LabBalanceVoucherTypes();

// The condition on `accounts` of a booking's balance rows (its bill, payment at
// booking and later payments on the patient's account), and a row's part of the
// balance (a credit takes off) and of the amount paid, as SQL.
QString LabBalanceRows();
QString LabBalanceSigned();
QString LabPaidPart();

// The balance and the paid amount of the booking whose lab number is `labno` (an
// SQL expression of the outer statement): correlated sub-selects over its balance
// rows. Null when the booking has no such row.
QString LabBalanceSql(const QString& labno);
QString LabPaidSql(const QString& labno);

// The name as an identifier the statements may carry (letters, digits, _), or
// error 5: table and column names of the callers are never user text.
QString CheckedIdentifier(const QString& name);

}  // namespace accounts
