#pragma once
#include <QString>

#include "LabReportState.h"
#include "platform/db/Connection.h"

// What the lab report settles when it opens, before its rows: the settings it
// holds in its state, who approved the report, and the name of its PDF file.
namespace labreport {

// The report settings of the state (lbabast to lbfthwd), the sensitivity layout
// (shwsdc) and the PDF folder.
void LoadReportSettings(LabReportState& state);

// reportApproved and approvers by the approval scheme in force, read as stored now
// (core::ReadApprovalScheme), and whether an unapproved report may still be
// printed and then carries the unapproved mark (apprepprit).
void DecideApproval(LabReportState& state, db::Connection& conn);

// Whether the lab number's report may leave the laboratory (printed, exported
// or mailed): approved, or the setting lets an unapproved report go out; and
// whether it then carries the unapproved mark ("UNAPPROVED REPORT").
struct ReportApproval {
    bool outputAllowed = false;
    bool unapprovedMark = false;
};
ReportApproval ReportApprovalOf(const QString& labno, db::Connection& conn);
// What is said when it may not.
QString NotApprovedMessage();

// The patient's name of the booking as patientFileName (blanks as "_") and the
// PDF file name in the PDF folder.
void ReadPatientFileName(LabReportState& state, db::Connection& conn);

// "LabReport_", the lab number upper-cased without blanks, slashes, backslashes,
// points, underscores, commas and line breaks, "_" and the patient's file name
// when there is one, ".pdf", in the folder. The name keeps letters of any
// script but no path separator, "..", control character or character that file
// systems refuse, so the file always lands inside the folder.
QString PdfFilePath(const QString& folder, const QString& labno, const QString& patientFileName);

}  // namespace labreport
