/*
 * Keeps one report settings window for the program and opens it through core. The menu entry calls
 * core::OpenReportSettings, and showReportSettings is the hook handed to core for the window
 * itself. The hook takes no arguments, so it looks up the main window on its own.
 */
#include "ReportSettingsMenus.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "MDIForm1.h"
#include "app/core/settings/frmPassform.h"
#include "app/labreport/ReportSettingsServices.h"
#include "app/labreport/frmReportSettings.h"
#include "app/labreport/frmreceiptsettings.h"

namespace shell {
namespace {

// An active main window wins at once; otherwise the first visible one found is taken. Null when
// there is neither, and callers must allow for that.
MDIForm1* mainWindow() {
    MDIForm1* any = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MDIForm1*>(w)) {
            if (main->isActiveWindow()) return main;
            if (!any && main->isVisible()) any = main;
        }
    return any;
}

// One window for the whole program: a second opening brings it forward.
void showReportSettings() {
    static QPointer<labreport::frmreportsettings> shared;
    MDIForm1* main = mainWindow();
    if (shared) {
        // A screen inside the frame is brought forward by its MDI area, which needs the main
        // window; without one, activateWindow is all that happens.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(shared->parentWidget()))
            if (main) main->mdiArea()->setActiveSubWindow(sub);
        shared->activateWindow();
        return;
    }
    auto* window = new labreport::frmreportsettings;
    shared = window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->openWindow();
    if (main) {
        main->addChild(window, true);
    } else {
        window->show();
    }
}

}  // namespace

void RegisterReportSettingsMenuActions() {
    core::SetReportSettingsWindowHook(showReportSettings);
    // Opened from the report settings window, which has passed the gate already.
    labreport::reportSettingsServices().openReceiptSettings = [](QWidget* parent) {
        labreport::OpenReceiptSettings(parent);
    };
    MDIForm1::registerMenuAction(QStringLiteral("mnurepset"),
                                 [](MDIForm1*) { core::OpenReportSettings(); });
}

}  // namespace shell
