#include "OnlineMenus.h"

#include "Form1.h"
#include "MDIForm1.h"
#include "app/core/Settings.h"
#include "app/core/frmDetailError.h"
#include "app/online/PortalClient.h"
#include "app/online/frmCorvantisOnlienUpdload.h"
#include "app/online/frmCorvantisOnlienVerify.h"
#include "app/online/frmCorvantisSyncData.h"
#include "app/online/frmCreateAccount.h"
#include "app/online/frmCreateOnLineAC.h"
#include "app/online/frmWebHeadFoot.h"
#include "app/online/frmsuggestion.h"
#include "app/online/frmupdatecorvantis.h"

namespace shell {

namespace {

// Every online screen's addresses are settings the installation can set.
void ensureOnlineSettings() {
    core::EnsureSettings(online::OnlineSettingDefinitions());
}

template <typename Screen>
void openChild(MDIForm1* w) {
    ensureOnlineSettings();
    auto* screen = new Screen;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    w->addChild(screen);
}

}  // namespace

void RegisterOnlineMenuActions() {
    core::frmDetailError::reportSender() = [](const QString& document) {
        ensureOnlineSettings();
        return online::SendErrorReport(document);
    };
    // A new window each time.
    MDIForm1::registerMenuAction(QStringLiteral("mnuUploadData"), [](MDIForm1* w) {
        openChild<online::frmCorvantisOnlienUpdload>(w);
    });
    MDIForm1::registerMenuAction(QStringLiteral("labOnlineVerify"), [](MDIForm1* w) {
        openChild<online::frmCorvantisOnlienVerify>(w);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnuCreateOnlineAc"),
                                 [](MDIForm1* w) { openChild<online::frmCreateOnLineAC>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnuWebRptSetting"),
                                 [](MDIForm1* w) { openChild<online::frmWebHeadFoot>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnuCreateAccount"),
                                 [](MDIForm1* w) { openChild<online::frmCreateAccount>(w); });
    Form1::registerScreen(QStringLiteral("frmsuggestion"), [](MDIForm1* w) {
        if (w) {
            openChild<online::frmsuggestion>(w);
            return;
        }
        ensureOnlineSettings();
        auto* screen = new online::frmsuggestion;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    });
    Form1::registerScreen(QStringLiteral("frmupdatecorvantis"), [](MDIForm1* w) {
        ensureOnlineSettings();
        online::frmupdatecorvantis update(w);
        update.exec();
    });
    // F10 of the upload screen, in the same main window.
    online::frmCorvantisOnlienUpdload::syncScreenOpener() = [](QWidget* from) {
        for (QWidget* p = from; p; p = p->parentWidget())
            if (auto* main = qobject_cast<MDIForm1*>(p)) {
                openChild<online::frmCorvantisSyncData>(main);
                return;
            }
        ensureOnlineSettings();
        auto* screen = new online::frmCorvantisSyncData;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    };
}

}  // namespace shell
