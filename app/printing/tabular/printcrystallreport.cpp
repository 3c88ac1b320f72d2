#include "printcrystallreport.h"

#include "ReportRenderers.h"
#include "platform/base/Error.h"

namespace printing {

int printcrystallreport::showreport() {
    try {
        ShowReportPreview(r_, false);
        return 0;
    } catch (const base::Error& e) {
        return e.number();
    }
}

}  // namespace printing
