#include "MessagingMenus.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "MDIForm1.h"
#include "app/messaging/MessagingServices.h"
#include "app/messaging/frmLinkTowhatsApp.h"
#include "app/messaging/frmSMSSetting.h"
#include "app/messaging/frmsendsms.h"

namespace shell {

void RegisterMessagingMenuActions() {
    messaging::RegisterMessagingServices();
    MDIForm1::registerMenuAction(QStringLiteral("mnulinktowhatsapp"), [](MDIForm1* w) {
        // One shared window: a second pick brings the open one to the front.
        static QPointer<messaging::frmLinkTowhatsApp> shared;
        if (shared) {
            for (QMdiSubWindow* sub : w->mdiArea()->subWindowList())
                if (sub->widget() == shared) w->mdiArea()->setActiveSubWindow(sub);
            return;
        }
        shared = new messaging::frmLinkTowhatsApp;
        shared->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(shared);
    });
    // The screen's one instance, shown again by a second pick.
    MDIForm1::registerMenuAction(QStringLiteral("mnusendsms"), [](MDIForm1* w) {
        static QPointer<messaging::frmsendsms> shared;
        if (shared) {
            for (QMdiSubWindow* sub : w->mdiArea()->subWindowList())
                if (sub->widget() == shared) w->mdiArea()->setActiveSubWindow(sub);
            return;
        }
        shared = new messaging::frmsendsms;
        shared->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(shared);
    });
    // A new window each time; its Exit only hides it.
    MDIForm1::registerMenuAction(QStringLiteral("mnuSMSSetting"), [](MDIForm1* w) {
        auto* screen = new messaging::frmSMSSetting;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(screen);
    });
}

}  // namespace shell
