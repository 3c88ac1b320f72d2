/*
 * Lets a manager through at once; anyone else gets the password prompt, whose quit flag decides.
 */
#include "ReportSettingsAccess.h"

#include "app/core/MachineInfo.h"
#include "app/core/settings/frmPassform.h"

namespace labreport {

bool MayChangeReportSettings(QWidget* parent) {
    if (core::RequireManager(false)) return true;
    core::frmPassform prompt(parent);
    prompt.exec();
    return !prompt.quit;
}

}  // namespace labreport
