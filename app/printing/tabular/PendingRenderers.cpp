#include "ReportRenderers.h"
#include "platform/ui/Prompter.h"

namespace printing {

// The text renderer is not in this version yet.
void RenderTextReport(RenderJob, bool) {
    ui::msgBox(QStringLiteral("Not available in this version"), ui::Information);
}

}  // namespace printing
