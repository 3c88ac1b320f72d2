/*
 * Assigns records to label cells page by page, without drawing anything. The overload with a
 * single count repeats it for each record and calls the other, whose position and record counters
 * run on from page to page.
 */
#include "LabelLayout.h"

#include <algorithm>

namespace labels {

std::vector<LabelPagePlan> PlanLabelPages(const LabelSheet& sheet, int recordCount, int copies,
                                          int startRow, int startColumn) {
    return PlanLabelPages(sheet, std::vector<int>(std::max(0, recordCount), copies), startRow,
                          startColumn);
}

std::vector<LabelPagePlan> PlanLabelPages(const LabelSheet& sheet,
                                          const std::vector<int>& cellsPerRecord, int startRow,
                                          int startColumn) {
    std::vector<LabelPagePlan> pages;
    const int recordCount = int(cellsPerRecord.size());
    if (recordCount <= 0) return pages;
    const int across = sheet.cellsAcross();
    const int down = sheet.rowsDown();
    // std::clamp needs an upper bound not below the lower, so the sheet must give at least one row
    // and one column.
    int row = std::clamp(startRow, 1, down);
    int column = std::clamp(startColumn, 1, across);
    int record = 0;
    int done = 0;  // cells printed of the current record
    while (record < recordCount) {
        LabelPagePlan page;
        for (; row <= down; ++row) {
            for (; column <= across; ++column) {
                if (record >= recordCount) {
                    page.cells.push_back({row, column, -1});
                    continue;
                }
                page.cells.push_back({row, column, record});
                // With two cells a page and counts of 2 and 0, page one holds record 0 twice, page
                // two record 1 and an empty cell.
                if (++done >= std::max(1, cellsPerRecord[record])) {
                    ++record;
                    done = 0;
                }
            }
            // The start column applies to the first row only.
            column = 1;
        }
        row = 1;
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace labels
