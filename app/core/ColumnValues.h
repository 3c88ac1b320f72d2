#pragma once
#include "platform/base/Collection.h"

namespace core {

// The columns of one row to insert or update: updateData records keyed by the
// upper-cased column name, in the order of adding.
class ColumnValues : public base::Collection {
public:
    // A row names a few dozen columns: room for them is made once. It is filled and
    // written, and seldom looked up by a name: its names are indexed only then.
    ColumnValues() {
        reserve(kRoom);
        indexWhenLookedUp();
    }

private:
    static constexpr int kRoom = 32;
};

}  // namespace core
