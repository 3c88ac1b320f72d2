#include "TestLibMenus.h"

#include <QPointer>

#include "MDIForm1.h"
#include "Rights.h"
#include "app/testlib/TestLibServices.h"
#include "app/testlib/frmadjustserialno.h"
#include "app/testlib/frmtestType.h"
#include "app/testlib/frmtestlibrary.h"

namespace shell {

namespace {
QPointer<MDIForm1>& frame() {
    static QPointer<MDIForm1> w;
    return w;
}

void entry(const char* control, std::function<void()> open) {
    MDIForm1::registerMenuAction(QLatin1String(control), [open](MDIForm1* w) {
        frame() = w;
        open();
    });
}

// The library in one of its composite modes, over every department.
void openComposites(bool profile, bool group, bool package) {
    auto* screen = new testlib::frmtestlibrary;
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
            frame()->addChild(screen);
        } else {
            screen->setAttribute(Qt::WA_DeleteOnClose);
            screen->show();
        }
    };
    entry("mnumaster", [] { testlib::ShowDepartmentChooser(QStringLiteral("T")); });
    entry("mnuprfile", [] { openComposites(true, false, false); });
    entry("mnugrpmast", [] { openComposites(false, true, false); });
    entry("mnupkgmast", [] { openComposites(false, false, true); });
    entry("mnuadjsno", [] { testlib::adjustslno(QString()); });
}

}  // namespace shell
