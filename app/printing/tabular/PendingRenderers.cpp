#include "ReportRenderers.h"
#include "platform/ui/Prompter.h"

namespace printing {

// The text, HTML and PDF renderers are not in this version yet.
void RenderTextReport(RenderJob, bool) {
    ui::msgBox(QStringLiteral("Not available in this version"), ui::Information);
}
void RenderPdfReport(RenderJob, bool) {
    ui::msgBox(QStringLiteral("Not available in this version"), ui::Information);
}

}  // namespace printing
