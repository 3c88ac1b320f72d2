#pragma once
#include <QString>

#include "LabReportState.h"
#include "ReportRows.h"
#include "platform/db/Connection.h"

namespace labreport {

// Reads what the row stage needs for the request of the state: the performed
// tests (of the department, when one is asked), their library rows (of the
// selection, when one is asked; profiles left out), the patient, the culture rows
// and antibiotic masters, the names of group and booked-under codes, and the
// settings. Every value reaches the database bound.
RowStageInput ReadRowStageInput(const LabReportState& state, db::Connection& conn);

// The panelLine of the booking's panel; nothing when the booking, its panel or
// the line is not there.
std::optional<QString> ReadPanelLine(const QString& labno, db::Connection& conn);

// The number of performed tests of the lab number, whatever the department or
// selection.
int CountPerformedTests(const QString& labno, db::Connection& conn);

// Whether an image test's file prints: a readable file.
bool ImageFileUsable(const QString& path);
// Result entry's normal range of the test for the patient, from its library row.
testlib::BoundPair ReportNormalRange(const LibraryTest& test, const PatientAge& patient);

}  // namespace labreport
