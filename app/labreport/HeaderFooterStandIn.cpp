#include "LabReport.h"
#include "ReportSettingValues.h"

// Stand-ins for the report's header and footer builders until they are built:
// the page header and footer keep their sections at the heights the report gave
// them, and nothing is placed in them. The header tells, as the real one will,
// whether it would have printed the header text.
namespace labreport {

void header(LabReport& lab) {
    lab.state.headerPrinted = ReportSwitch(QStringLiteral("lbrqhd"), SwitchTest::EqualsY) ||
                              lab.state.request.forceheader;
}

void footer(LabReport&) {}

}  // namespace labreport
