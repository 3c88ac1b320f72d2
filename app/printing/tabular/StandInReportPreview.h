#pragma once
#include "ReportJob.h"

class QWidget;

namespace printing {

// Stand-in for the tabular report preview window, which a later part of the
// program builds: the job's rows in a plain grid window under its title, one grid
// column per report column. It reads the rows at once, so it is done with the
// job's work table and recordset when it returns.
QWidget* StandInReportPreview(RenderJob job, bool printAll);

}  // namespace printing
