/*
 * Runs the registration functions of the shell and the masters, so that menu entries, services and
 * hooks have their targets, and tells the start-up how to build the main window. It has to run
 * before StartupMain, which reads createMainWindow after the login and falls back to a bare window
 * when it is empty.
 */
#include "ShellWindows.h"

#include <QApplication>
#include <QIcon>

#include "AccountsMenus.h"
#include "ApprovalMenus.h"
#include "BookingMenus.h"
#include "BookingRegisterMenus.h"
#include "ConnectionMenus.h"
#include "DbToolsMenus.h"
#include "DepartmentMenus.h"
#include "LabReportMenus.h"
#include "LabelMenus.h"
#include "StockMenus.h"
#include "MDIForm1.h"
#include "MasterPostings.h"
#include "MessagingMenus.h"
#include "OnlineMenus.h"
#include "PrintingMenus.h"
#include "ReceiptMenus.h"
#include "ReportLayoutMenus.h"
#include "ReportMenus.h"
#include "ReportSettingsMenus.h"
#include "ResultMenus.h"
#include "RichTextMenus.h"
#include "SettingsMenus.h"
#include "SignatureMenus.h"
#include "Startup.h"
#include "TestLibMenus.h"
#include "UserMenuActions.h"
#include "WelcomeWindows.h"
#include "app/masters/FieldHooks.h"
#include "app/masters/MasterMenuRegistration.h"

// The icon lives in the shell's own library, which the linker would leave out
// unless something names it.
static void initProgramIcon() {
    // This Qt macro declares a function and must be used outside any namespace, which is why the
    // helper stands at global scope.
    Q_INIT_RESOURCE(ProgramIcon);
}

namespace shell {

void RegisterShellWindows() {
    // Every window of the program carries the program's icon, as its menu entry does.
    initProgramIcon();
    // The ":/" path is found only once the resource is registered, so initProgramIcon has to come
    // first.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Corvantis318.png")));
    masters::RegisterFieldHooks();
    masters::RegisterMasterMenuActions();
    RegisterSettingsMenuActions();
    RegisterConnectionMenuActions();
    RegisterUserMenuActions();
    RegisterDepartmentMenuActions();
    RegisterMasterPostings();
    RegisterTestLibMenuActions();
    RegisterBookingMenuActions();
    RegisterReceiptMenuActions();
    RegisterResultMenuActions();
    RegisterRichTextMenuActions();
    RegisterBookingRegisterMenuActions();
    RegisterApprovalMenuActions();
    RegisterAccountsMenuActions();
    RegisterLabReportMenuActions();
    RegisterReportLayoutWindows();
    RegisterSignatureWindows();
    RegisterReportSettingsMenuActions();
    RegisterPrintingMenuActions();
    RegisterLabelMenuActions();
    RegisterStockMenuActions();
    RegisterDbToolsMenuActions();
    RegisterReportMenuActions();
    RegisterMessagingMenuActions();
    RegisterOnlineMenuActions();
    RegisterWelcomeWindows();
    // Stored now, run later by StartupMain. The window deletes itself on closing, and StartupMain
    // clears its own pointer through the destroyed signal.
    startupWindows().createMainWindow = [] {
        auto* w = new MDIForm1;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return static_cast<QMainWindow*>(w);
    };
}

}  // namespace shell
