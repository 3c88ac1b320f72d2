#include "SignatureMenus.h"

#include "Form1.h"
#include "MDIForm1.h"
#include "app/core/settings/frmPassform.h"
#include "app/labreport/ReportSettingsServices.h"
#include "app/labreport/frmDigitalSignatory.h"
#include "app/labreport/frmSignatoryWiz.h"
#include "app/labreport/frmWizard.h"
#include "app/labreport/frmprev.h"
#include "app/testlib/DepartmentServices.h"

namespace shell {

void RegisterSignatureWindows() {
    testlib::departmentServices().digitalSignatory = labreport::OpenDigitalSignatory;
    // From the report settings window, which has passed the gate already.
    labreport::reportSettingsServices().openSignatoryWizard = [](QWidget* parent) {
        labreport::ShowSignatoryWizard(parent, true);
    };
    labreport::reportSettingsServices().openPagePreview = labreport::ShowPageLayoutPreview;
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
