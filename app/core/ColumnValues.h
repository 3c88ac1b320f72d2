#pragma once
#include "platform/base/Collection.h"

namespace core {

// The columns of one row to insert or update: updateData records keyed by the
// upper-cased column name, in the order of adding.
class ColumnValues : public base::Collection {
public:
    // A row names a few dozen columns: room for them is made once.
    ColumnValues() { reserve(kRoom); }

private:
    static constexpr int kRoom = 32;
};

}  // namespace core
