#pragma once
// The rows a pick list window of its usual size shows: the first screen a bench's
// plain select reads beside the list's own.
#include <QHeaderView>
#include <QTableView>

#include "app/masters/lISTfORM.h"

namespace benchsupport {

inline int ListRowsShown() {
    static int rows = 0;
    if (!rows) {
        masters::lISTfORM w;
        rows = w.grid()->height() / w.grid()->verticalHeader()->defaultSectionSize() + 1;
    }
    return rows;
}

}  // namespace benchsupport
