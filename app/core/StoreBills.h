#pragma once
#include <QString>
#include <QStringList>

namespace core {

// The signed-quantity factor of the store bill lines for a movement mode:
// blank, "R" or "I"; "" for any other mode.
QString StoreBillSignExpr(const QString& mode);

bool IsOpdEcStrOn();

// The batch picker's statements: the batches of one medicine in one store
// (values: the item, the store, then the bill left out and its type), and the
// purchase lines that fill the batches' missing prices and expiries (value: the
// item).
QString StoreBatchListSql(bool batchWise, bool leaveBillOut, bool withZeroBalances);
QString StoreBatchMrpFillSql(const QStringList& batches);

}  // namespace core
