/*
 * Holds the one set of window openers, created on first use.
 */
#include "ReportSettingsServices.h"

namespace labreport {

ReportSettingsServices& reportSettingsServices() {
    static ReportSettingsServices services;
    return services;
}

}  // namespace labreport
