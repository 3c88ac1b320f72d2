#include "ConnectionMenus.h"

#include "MDIForm1.h"
#include "Startup.h"
#include "app/core/MachineInfo.h"
#include "frmConnectionStrSettings.h"
#include "frmConnectoMain.h"
#include "frmLabConnectionStrSettings.h"
#include "platform/ui/Prompter.h"

namespace shell {

void OpenLabConnectionSettings(QWidget* parent) {
    // The menu entry has asked for a manager and a yes: the file decides the
    // database of every user of this workstation.
    frmLabConnectionStrSettings editor(parent);
    editor.FILNM = QStringLiteral("LABCONN.txt");
    editor.exec();
}

void RegisterConnectionMenuActions() {
    startupWindows().connectDialog = ShowConnectToServerDialog;
    startupWindows().hospitalConnectDialog = [] {
        frmConnectionStrSettings editor;
        editor.FILNM = QStringLiteral("qvconn.TXT");
        editor.exec();
    };
    MDIForm1::registerMenuAction(QStringLiteral("mnuconnstrsettings"),
                                 [](MDIForm1* w) { OpenLabConnectionSettings(w); });
}

}  // namespace shell
