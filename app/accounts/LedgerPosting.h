#pragma once
#include <QString>
#include <QStringList>

#include "app/core/ColumnValues.h"
#include "platform/db/Connection.h"
#include "voucher.h"

namespace accounts {

// Posts one ledger voucher of the accounting tables: checks the lines as a
// whole (one voucher code and transaction code, D or C sides, known ledgers,
// one active status, debit equal to credit, the client lock), takes the
// voucher's earlier rows back out of the ledgers' balances and removes them,
// gives each line its contra account and writes one accounts row per line
// with an amount, moving its ledger's balance. The lines' sides come back
// trimmed and upper-cased and their blank narrations filled.
//
// All of it is one transaction: a refused or failed voucher changes nothing
// and raises error 1024 with the reason (shown first); False, with nothing
// changed, when neither a bill number nor a voucher code names the voucher.
// Adds the caller's further columns of a posted row: each text a column name,
// a back-quote and the value (as text). A name already in the row is refused.
void AddExtraColumns(core::ColumnValues& cols, const QStringList& extraColumns);

bool PostLedgerVoucher(VoucherRows& lines, const QStringList& extraColumns, const QString& billNo,
                       const QString& tc, const QString& ledgerTable,
                       db::Connection* conn = nullptr);

}  // namespace accounts
