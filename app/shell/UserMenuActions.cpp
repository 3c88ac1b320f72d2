/*
 * Registers three menu entries that open the user and rights screens as children of the main
 * window. The first two build a new screen at every choice, while the third brings its open screen
 * forward again.
 */
#include "UserMenuActions.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "FRMSECROLE.h"
#include "MDIForm1.h"
#include "frmmenuRight.h"
#include "frmuserroletrans.h"

namespace shell {

void RegisterUserMenuActions() {
    MDIForm1::registerMenuAction(QStringLiteral("mnuusermaster"), [](MDIForm1* w) {
        auto* screen = new frmuserroletrans;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(screen, false);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnuAllowMenuRight"), [](MDIForm1* w) {
        auto* screen = new frmmenuRight;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(screen, true);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnuuserrights"), [](MDIForm1* w) {
        // One instance serves every opening while it is open.
        static QPointer<FRMSECROLE> open;
        // The pointer turns null when the screen is deleted, which delete-on-close brings about;
        // the next choice then builds a new one. Without that attribute a closed screen would
        // still count as open.
        if (open) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
                w->mdiArea()->setActiveSubWindow(sub);
                sub->showMaximized();
            }
            return;
        }
        open = new FRMSECROLE;
        open->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(open, true);
    });
}

}  // namespace shell
