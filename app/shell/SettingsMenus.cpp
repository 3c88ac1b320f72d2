#include "SettingsMenus.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "MDIForm1.h"
#include "app/core/settings/frmLabtunset.h"
#include "app/core/settings/systune.h"
#include "app/masters/RichTextEditing.h"

namespace shell {

void RegisterSettingsMenuActions() {
    // The tuning window edits the booking slip's header and footer in the
    // application's rich-text editor.
    core::frmLabtunset::setRichTextEditorHook([](const QString& rtf, const QString& caption) {
        return masters::OpenRichTextEditor(rtf, caption);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnugen"),
                                 [](MDIForm1*) { core::OpenGeneralTuning(); });
    MDIForm1::registerMenuAction(QStringLiteral("mnulabtun"),
                                 [](MDIForm1*) { core::OpenLabTuning(); });
    MDIForm1::registerMenuAction(QStringLiteral("mnuTunningSettings"), [](MDIForm1* w) {
        // One shared window: a second pick brings the open one to the front.
        static QPointer<core::frmLabtunset> shared;
        if (shared) {
            for (QMdiSubWindow* sub : w->mdiArea()->subWindowList())
                if (sub->widget() == shared) w->mdiArea()->setActiveSubWindow(sub);
            return;
        }
        shared = new core::frmLabtunset;
        w->addChild(shared, true);
    });
}

}  // namespace shell
