/*
 * Connects the test library to the shell in two ways: menu actions that open its screens, and
 * service functions through which it asks for rights and has its screens shown. Each action first
 * stores the main window it was chosen in, and showScreen later reads it from there.
 */
#include "TestLibMenus.h"

#include <QMdiArea>
#include <QPointer>

#include "MDIForm1.h"
#include "Rights.h"
#include "app/testlib/FRMCHANGECODE.h"
#include "app/testlib/LibraryChecks.h"
#include "app/testlib/TestLibServices.h"
#include "app/testlib/frmSearchServiceQV.h"
#include "app/testlib/frmadjustserialno.h"
#include "app/testlib/frmgrprfseq.h"
#include "app/testlib/frmtestType.h"
#include "app/testlib/frmtestlibrary.h"

namespace shell {

namespace {
// The QPointer turns null by itself when the main window is destroyed, so showScreen can test it
// instead of following a dangling pointer.
QPointer<MDIForm1>& frame() {
    static QPointer<MDIForm1> w;
    return w;
}

void entry(const char* control, std::function<void()> open) {
    MDIForm1::registerMenuAction(QLatin1String(control), [open](MDIForm1* w) {
        // Set before open runs, because open may reach showScreen at once and that needs the
        // frame.
        frame() = w;
        open();
    });
}

// The code change of one kind, as a modal dialog.
void changeCode(const char* kind) {
    testlib::FRMCHANGECODE screen;
    screen.code = QLatin1String(kind);
    screen.exec();
}

// The library in one of its composite modes, over every department.
void openComposites(bool profile, bool group, bool package) {
    auto* screen = new testlib::frmtestlibrary;
    // The three mode flags are set before the screen is shown; each menu entry passes exactly one
    // of them as true.
    screen->isprofile = profile;
    screen->isgrp = group;
    screen->ispkg = package;
    testlib::ShowLibraryScreen(screen);
}

}  // namespace

void RegisterTestLibMenuActions() {
    testlib::TestLibServices& s = testlib::testLibServices();
    s.isActionAllowed = [](int area, int operation) { return IsActionAllowed(area, operation); };
    s.showScreen = [](QWidget* screen) {
        if (frame()) {
            // The child is added before its parent is looked at: the geometry is set on the
            // parent, not on the screen.
            frame()->addChild(screen);
            // The library fills the frame without being maximized, so that the
            // editors it opens beside it keep their own size.
            if (qobject_cast<testlib::frmtestlibrary*>(screen) && screen->parentWidget())
                screen->parentWidget()->setGeometry(frame()->mdiArea()->viewport()->rect());
        } else {
            // Without a main window the screen stands as a window of its own and deletes itself on
            // closing.
            screen->setAttribute(Qt::WA_DeleteOnClose);
            screen->show();
        }
    };
    entry("mnumaster", [] { testlib::ShowDepartmentChooser(QStringLiteral("T")); });
    entry("mnuprfile", [] { openComposites(true, false, false); });
    entry("mnugrpmast", [] { openComposites(false, true, false); });
    entry("mnupkgmast", [] { openComposites(false, false, true); });
    entry("mnuadjsno", [] { testlib::adjustslno(QString()); });
    entry("mnuchcode", [] { changeCode("T"); });
    entry("mnuchhead", [] { changeCode("H"); });
    entry("mnuchTesthead", [] { changeCode("L"); });
    entry("mnudhconscode", [] { changeCode("D"); });
    entry("mnupanelgrpseq", [] { testlib::mnupanelgrpseq_Click(); });
    entry("mnuservicerates", [] { testlib::ShowLibraryScreen(new testlib::frmSearchServiceQV); });
    entry("mnuselfdiag", [] { testlib::mnuselfdiag_Click(); });
    entry("mnuupdtTestlib", [] { testlib::mnuupdtTestlib_Click(); });
}

}  // namespace shell
