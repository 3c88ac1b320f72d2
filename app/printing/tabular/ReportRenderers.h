#pragma once
#include "ReportJob.h"

class QWidget;

namespace printing {

// The renderers behind the runners; each takes the job its runner prepared.
// The preview window; returns its last page window.
QWidget* ShowReportPreview(RenderJob job, bool printAll);
void RenderTextReport(RenderJob job, bool textPreview);
void RenderHtmlReport(RenderJob job);
void RenderPdfReport(RenderJob job, bool forMail);
// The grid report viewer; returns its window.
QWidget* ShowGridReport(RenderJob job);

}  // namespace printing
