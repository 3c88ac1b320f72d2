#pragma once
#include "platform/base/Collection.h"

namespace core {

// The columns of one row to insert or update: updateData records keyed by the
// upper-cased column name, in the order of adding.
class ColumnValues : public base::Collection {};

}  // namespace core
