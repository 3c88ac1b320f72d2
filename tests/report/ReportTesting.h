#pragma once
// Shared by the report engine's tests: a demo report built through the engine's
// API, and lookups in laid-out pages.
#include <memory>

#include "platform/report/ReportEngine.h"

namespace reporttest {

// A three-page lab-report-like demo on A4 with 1-inch margins: a page header with
// the laboratory's name (Times New Roman) and column captions, a group per head
// (repeated on a new page), four columns per row at 100, 3195, 4735 and 5642 twips,
// values in Courier New, abnormal values in red (255), a grey band (13160660)
// behind each head name, "Page N of M" in the page footer, a closing line in the
// report footer. `rowsPerHead` rows in each of three heads.
std::unique_ptr<report::Report> demoReport(int rowsPerHead = 22);

// Rows of one text column.
report::RowSet textRows(const QString& column, const QStringList& values);

// The first text item of a page (0-based) whose text equals or, with `contains`, holds `text`.
const report::PlacedItem* findText(const report::Layout& layout, int page, const QString& text,
                                   bool contains = false);
// The items of a page placed from a section label ("D1", "GH1-1" ...).
std::vector<const report::PlacedItem*> itemsOf(const report::Layout& layout, int page,
                                               const QString& section);

}  // namespace reporttest
