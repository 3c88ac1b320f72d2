/*
 * Puts four label and sample entries into the main window's menu table, each with a lambda that
 * MDIForm1::runMenu calls with the window. Two build a fresh child screen at every pick, one runs
 * its screen through exec(), and the last keeps a single child window. The registration must come
 * before the main window builds its menu, or the entries stay greyed.
 */
#include "LabelMenus.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "MDIForm1.h"
#include "app/labels/frmLabelGroups.h"
#include "app/labels/frmlabel.h"
#include "app/labels/frmlabelprint.h"
#include "app/labels/newlab.h"

namespace shell {

void RegisterLabelMenuActions() {
    MDIForm1::registerMenuAction(QStringLiteral("mnusampleCollect"), [](MDIForm1* main) {
        auto* w = new labels::frmlabelprint;
        w->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(w);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnuSampleGrp"), [](MDIForm1* main) {
        auto* w = new labels::frmLabelGroups;
        w->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(w);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnulabel"), [](MDIForm1* main) {
        // This screen lives on the stack and is destroyed when exec() returns, so it needs no
        // WA_DeleteOnClose.
        labels::frmlabel screen(main);
        screen.exec();
    });
    // The designer's one instance, brought to the front by a second pick.
    MDIForm1::registerMenuAction(QStringLiteral("mnulabelprinting"), [](MDIForm1* main) {
        static QPointer<labels::newlab> shared;
        if (shared) {
            // The frame activates a QMdiSubWindow, not the screen inside it, so the wrapper is
            // looked up by its widget.
            for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
                if (sub->widget() == shared) main->mdiArea()->setActiveSubWindow(sub);
            return;
        }
        shared = new labels::newlab;
        shared->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(shared);
    });
}

}  // namespace shell
