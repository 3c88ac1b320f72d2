#include "LabReportMenus.h"

#include "MDIForm1.h"
#include "Rights.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/testsupto.h"
#include "platform/ui/Prompter.h"

namespace shell {

void RegisterLabReportMenuActions() {
    labreport::labReportServices().isActionAllowed = IsActionAllowed;
    MDIForm1::registerMenuAction(QStringLiteral("mnuprntrep"), [](MDIForm1* w) {
        if (!IsActionAllowed(PrintReport, View)) {
            ui::msgBox(labreport::NoPrintRightMessage());
            return;
        }
        auto* screen = new labreport::testsupto;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(screen);
    });
}

}  // namespace shell
