#pragma once
#include <QString>

#include "platform/base/Collection.h"
#include "platform/base/Value.h"

// Small tests that report and data screens share: field types, collection keys,
// report columns and stock movements.
namespace core {

// Field type codes: numbers are 2-6 and 131, floating numbers 4-6, dates 7 and
// 133-135.
bool IsNumericType(int fieldType);
bool IsFloatType(int fieldType);
bool IsDateType(int fieldType);

// True when the collection holds an object under the key; error 1025 when the
// item under it is no object.
bool CollHasObjectKey(const base::Collection& coll, const QString& key);
// True when the collection holds any item under the key.
bool CollHasItemKey(const base::Collection& coll, const QString& key);

// The serial-number pseudo column "(SNO)" of the tabular reports, which the
// report writer numbers itself.
bool IsSerialColumn(const QString& columnName);

// -1 for an issue ("I"), +1 for a receipt ("R") or "S", 0 for any other code.
int StockMovementSign(const base::Value& movementCode);

// The same weights as an SQL expression over a movement column (riColumn), so that
// every reader of stock lines, in the program or in the database, counts a line
// alike. With a cancelColumn a line whose mark is "Y" weighs 0. The mode "R" gives 1
// to the lines that add (+1) and 0 to the rest, "I" 1 to the lines that take (-1);
// blank the weights themselves; any other mode "".
QString StockMovementSignSql(const QString& riColumn, const QString& mode = {},
                             const QString& cancelColumn = {});

// The amount form of a numeric report column: from its show-decimals flag
// (2 decimal, 1 whole number) ...
int AlignCode(int showDecimals);
// ... or from its amount type (1 whole number, 3 dozens form 4, else 2 decimal).
int MapAlignment(int amountType);

}  // namespace core
