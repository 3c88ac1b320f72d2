#include "ShellWindows.h"

#include "MDIForm1.h"
#include "Startup.h"
#include "WelcomeWindows.h"
#include "app/masters/MasterMenuRegistration.h"

namespace shell {

void RegisterShellWindows() {
    masters::RegisterMasterMenuActions();
    RegisterWelcomeWindows();
    startupWindows().createMainWindow = [] {
        auto* w = new MDIForm1;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return static_cast<QMainWindow*>(w);
    };
}

}  // namespace shell
