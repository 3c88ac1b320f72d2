#pragma once
#include "ReportJob.h"

namespace printing {

// The hand-over of a report job to the report-engine layout window: the whole job
// (rows, columns, totals, titles and lines), since the window lays nothing out
// from the rows alone.
class printcrystallreport {
public:
    explicit printcrystallreport(RenderJob job) : r_(std::move(job)) {}
    // Shows the job in the layout window; 0, or the number of an error it raised.
    int showreport();

private:
    RenderJob r_;
};

}  // namespace printing
