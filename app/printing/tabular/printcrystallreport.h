#pragma once
#include <memory>

#include "ReportJob.h"

namespace report {
class Report;
}

namespace printing {

// The report-engine layout of a tabular job, built at run time from the job's rows
// (no design file): the headings centred across the page (the first two points
// larger), the column captions between rules, a detail line per row with the
// record number under the serial column, a group per value of the group field (a
// date field groups per day) with its "GROUP TOTAL" footer of the totalled
// columns, and the grand total when the job shows one. A report wider than the
// page turns the page to landscape; landscape says so.
std::unique_ptr<report::Report> BuildLayoutReport(RenderJob& job, bool* landscape = nullptr);

// The hand-over of a report job to the report-engine layout window.
class printcrystallreport {
public:
    explicit printcrystallreport(RenderJob job) : r_(std::move(job)) {}
    // Shows the job in the layout window; 0, or the number of an error it raised.
    int showreport();

private:
    RenderJob r_;
};

}  // namespace printing
