#pragma once
#include "ReportJob.h"

namespace printing {

// The grid report viewer's kind, beside the output frame's kinds 0 to 4.
constexpr int GridReportKind = 100;

// Hands one report to the runner of its output kind (QorOutDevice 0 to 4, or 100).
// The forced sum-only and new-page flags and the runners' own writes reach copies
// of the columns, never the screen's records; columns of width 0 or less are left
// out. Any other kind does nothing. Errors reach the caller (the output frame shows
// them).
void RunTabularReport(int outputKind, const ReportColumns& columns, const ReportJob& job);

// The runners. Each checks that there is something to print (the recordset is moved
// to its first row first, so one the screen has read to its end still prints),
// builds the totals and runs its renderer.
// The preview window; printAll prints every page at once and closes it again.
void RunPreviewReport(const ReportColumns& columns, const ReportJob& job, bool printAll);
// Text printing, or with textPreview the text preview (no port is asked for).
void RunDraftReport(const ReportColumns& columns, const ReportJob& job, bool textPreview);
// The HTML export with its export dialog.
void RunHtmlReport(const ReportColumns& columns, const ReportJob& job);
// The grid report viewer, modeless; the runner keeps nothing of it.
void RunGridReport(const ReportColumns& columns, const ReportJob& job);
// Report.pdf, opened, or with forMail handed to the mail dialog.
void RunPdfReport(const ReportColumns& columns, const ReportJob& job, bool forMail);

}  // namespace printing
