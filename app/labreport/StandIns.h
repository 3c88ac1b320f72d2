#pragma once
#include <QString>

#include "ReportRows.h"

// Stand-ins for what result entry publishes (its normal range selection and its
// abnormal rule), until the report calls result entry's own.
namespace labreport {

// The test's default pair (lbound, ubound) whatever the patient.
NormalRangePair StandInNormalRange(const LibraryTest& test, const PatientAge& patient);
// Only a number is compared; a one-sided range on its one side; both bounds 0
// mark nothing.
bool StandInIsAbnormal(const QString& value, const QString& lower, const QString& upper);

}  // namespace labreport
