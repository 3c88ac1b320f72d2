#pragma once
#include <vector>

#include "LabelSheet.h"

namespace labels {

// Where each label of a job goes: cells filled across, then down, from the start
// cell of the first page, `copies` cells a record (0 or less: one), the count of a
// record's cells running on over a page end. Every page is filled to its last cell;
// the cells after the last record stay empty (record -1). Rows and columns from 1.
struct LabelCell {
    int row = 0;
    int column = 0;
    int record = -1;  // 0-based index into the records; -1 for an empty cell
};
struct LabelPagePlan {
    std::vector<LabelCell> cells;  // in the order they are drawn
};

// A start row or column below 1 counts as 1; one beyond the sheet starts the first
// page on its last row or column (decided: the caller's start cell is kept inside
// the sheet, so a job never prints an empty first page). No records: no pages.
std::vector<LabelPagePlan> PlanLabelPages(const LabelSheet& sheet, int recordCount, int copies,
                                          int startRow, int startColumn);
// The same with each record's own number of cells (below 1: one).
std::vector<LabelPagePlan> PlanLabelPages(const LabelSheet& sheet,
                                          const std::vector<int>& cellsPerRecord, int startRow,
                                          int startColumn);

}  // namespace labels
