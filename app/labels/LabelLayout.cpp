#include "LabelLayout.h"

#include <algorithm>

namespace labels {

std::vector<LabelPagePlan> PlanLabelPages(const LabelSheet& sheet, int recordCount, int copies,
                                          int startRow, int startColumn) {
    std::vector<LabelPagePlan> pages;
    if (recordCount <= 0) return pages;
    const int across = sheet.cellsAcross();
    const int down = sheet.rowsDown();
    int row = std::clamp(startRow, 1, down);
    int column = std::clamp(startColumn, 1, across);
    const int perRecord = copies > 0 ? copies : 1;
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
                if (++done >= perRecord) {
                    ++record;
                    done = 0;
                }
            }
            column = 1;
        }
        row = 1;
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace labels
