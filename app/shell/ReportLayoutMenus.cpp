/*
 * Gives other windows the means to open the report layout windows, through two service tables and
 * one static hook. The callers hand over their own window as the parent, except for the hook,
 * which takes no argument.
 */
#include "ReportLayoutMenus.h"

#include "app/core/settings/frmLabtunset.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/ReportSettingsServices.h"
#include "app/labreport/frmCustomReportSettings.h"
#include "app/labreport/frmDosRepHeaderFooter.h"
#include "app/labreport/frmLogoSettings.h"
#include "app/labreport/frmReportingStyles.h"

namespace shell {

void RegisterReportLayoutWindows() {
    labreport::LabReportServices& s = labreport::labReportServices();
    s.openReportingStyles = [](QWidget* parent) { labreport::OpenReportingStyles(parent); };
    s.openCustomReportSettings = [](QWidget* parent) {
        labreport::OpenCustomReportSettings(parent);
    };
    // The logo window is opened with true and no parent from here, but with false and a parent
    // from the report settings window below; the two calls are not interchangeable.
    core::frmLabtunset::setLogoWindowHook([] { labreport::OpenLogoSettings(true); });
    // The report settings window's own buttons for the same windows.
    labreport::ReportSettingsServices& r = labreport::reportSettingsServices();
    r.openLogoSettings = [](QWidget* parent) { labreport::OpenLogoSettings(false, parent); };
    r.openFooterImageSettings = [](QWidget* parent) { labreport::OpenFooterImageSettings(parent); };
    r.openDosHeaderFooter = [](QWidget* parent) { labreport::OpenDosHeaderFooter(parent); };
}

}  // namespace shell
