/*
 * Hooks three test library screens into the main window: two menu actions each add a child window
 * to its MDI area, and one welcome screen entry runs a modal dialog. The screens are built inside
 * the callbacks, when the user picks them, not while registering.
 */
#include "DepartmentMenus.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "Form1.h"
#include "MDIForm1.h"
#include "Rights.h"
#include "app/testlib/FrmDepartmentMaster.h"
#include "app/testlib/FrmPanelRate.h"
#include "app/testlib/frmmaintainMasters.h"
#include "platform/ui/Prompter.h"

namespace shell {

void RegisterDepartmentMenuActions() {
    MDIForm1::registerMenuAction(QStringLiteral("Mnudpt"), [](MDIForm1* w) {
        auto* screen = new testlib::FrmDepartmentMaster;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(screen);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnupwr"), [](MDIForm1* w) {
        // The screen changes the prices of a panel: a masters right.
        if (!IsActionAllowed(3, 0)) {
            ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To View Panel Wise Rates"));
            return;
        }
        // One shared window: a second pick brings the open one to the front.
        static QPointer<testlib::FrmPanelRate> shared;
        // The QPointer turns null once the closed window has deleted itself, so the next pick
        // builds a new one.
        if (shared) {
            for (QMdiSubWindow* sub : w->mdiArea()->subWindowList())
                if (sub->widget() == shared) w->mdiArea()->setActiveSubWindow(sub);
            return;
        }
        shared = new testlib::FrmPanelRate;
        shared->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(shared, true);
    });
    // The name must equal the target of a Form1 button, which finds its opener by it.
    Form1::registerScreen(QStringLiteral("frmmaintainMasters"), [](MDIForm1* w) {
        testlib::frmmaintainMasters launcher(w);
        launcher.exec();
    });
}

}  // namespace shell
