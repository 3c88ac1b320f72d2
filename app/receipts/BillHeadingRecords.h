#pragma once
#include <vector>

#include "BillSetting.h"
#include "app/core/ShownRecord.h"
#include "platform/db/Connection.h"

namespace receipts {

// Every write of table LabHead, below the bill heading designer.

// The items as a record: per item whether it is placed, and each of its stored
// columns as LabHead keeps it, fields core::LineField(code, column).
core::RecordTexts LabHeadTexts(const std::vector<HeadItem>& items);

// Stores what the designer's user changed: `shown` are the items as the designer
// loaded them, `now` as it holds them. Only the items placed, moved, changed or
// taken away are written (a row to an item), in one transaction under the save
// lock; nothing is written where another desk changed one of those items since
// (core::kChangedSinceShown).
void SaveLabHead(const std::vector<HeadItem>& shown, const std::vector<HeadItem>& now,
                 db::Connection* conn = nullptr);

}  // namespace receipts
