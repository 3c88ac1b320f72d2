#pragma once
#include <QString>

#include "platform/db/Connection.h"

// The index a voucher series' draw reads through: the codes of one transaction code
// and one width, in order (accounts: tc, the code's width, vcode), so that codes of
// another width (a converted database, a mixed history), which sort among the
// series' own, are never walked. The local file indexes the width's expression;
// MariaDB keeps the width in a virtual column of its own (db::voucherWidthColumn).
namespace core {

// The condition on a code's width that the index answers ("" where the database has
// no such index): "and"-ed to a draw's conditions on accounts.
QString VoucherWidthCondition(db::Connection& conn, int width);

// Makes the index where the database lacks it (the schema's indexes step); a failure
// is logged and the draws read as before.
void EnsureVoucherWidthIndex(db::Connection& conn);

// The index's name.
QString VoucherWidthIndexName();

}  // namespace core
