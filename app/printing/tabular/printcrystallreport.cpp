#include "printcrystallreport.h"

#include "StandInReportPreview.h"
#include "platform/base/Error.h"

namespace printing {

int printcrystallreport::showreport() {
    try {
        // The layout window comes with the tabular preview; until then the
        // preview's stand-in shows the job.
        StandInReportPreview(r_, false);
        return 0;
    } catch (const base::Error& e) {
        return e.number();
    }
}

}  // namespace printing
