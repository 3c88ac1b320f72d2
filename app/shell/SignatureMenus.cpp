#include "SignatureMenus.h"

#include "Form1.h"
#include "MDIForm1.h"
#include "app/core/settings/frmPassform.h"
#include "app/labreport/frmDigitalSignatory.h"
#include "app/labreport/frmWizard.h"
#include "app/testlib/DepartmentServices.h"

namespace shell {

void RegisterSignatureWindows() {
    testlib::departmentServices().digitalSignatory = labreport::OpenDigitalSignatory;
    // The signatory printed on every report of a department: managers, or
    // whoever knows the settings password.
    Form1::registerScreen(QStringLiteral("frmWizard"), [](MDIForm1* w) {
        if (!core::ManagerOrSettingsPassword()) return;
        auto* page = new labreport::frmWizard;
        page->setAttribute(Qt::WA_DeleteOnClose);
        if (w)
            w->addChild(page);
        else
            page->show();
    });
}

}  // namespace shell
