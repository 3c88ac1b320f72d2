#pragma once
#include <QString>
#include <vector>

#include "TestLibServices.h"

// A stand-in for a screen that a later part of the program builds: the tabular
// report preview. The start-up replaces it (TestLibServices) once it exists.
namespace testlib {

// Stand-in for the tabular report preview: the query's rows in a plain grid
// window under the heading; "Sorry No data found" and no window without rows.
void StandInReportPreview(const QString& query,
                          const std::vector<TestLibServices::ReportColumn>& columns,
                          const QString& heading);

}  // namespace testlib
