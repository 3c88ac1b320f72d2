#include "OnlineMenus.h"

#include "MDIForm1.h"
#include "app/core/Settings.h"
#include "app/core/frmDetailError.h"
#include "app/online/PortalClient.h"
#include "app/online/frmCorvantisOnlienUpdload.h"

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
}

}  // namespace shell
