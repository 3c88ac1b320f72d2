#include "app/printing/tabular/ReportRenderers.h"
#include "testform.h"

namespace printing {

QWidget* ShowReportPreview(RenderJob job, bool printAll) {
    auto* w = new testform(std::move(job));
    w->show();
    if (printAll) {
        // The print output kind: every page at once, then the report ends.
        w->PrintAllPages();
        return nullptr;
    }
    return w;
}

}  // namespace printing
