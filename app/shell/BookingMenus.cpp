/*
 * Opens the booking screen from the menu and fills in the callbacks that the booking and test
 * library code use to reach the shell. The menu entry records the main window in frame(), and
 * openBookingScreen() reads it later, whether called directly or through the test library.
 */
#include "BookingMenus.h"

#include <QApplication>
#include <QPointer>

#include "MDIForm1.h"
#include "Rights.h"
#include "app/booking/BookingServices.h"
#include "app/booking/frmAcceptTest.h"
#include "app/booking/frmselgrptest.h"
#include "app/core/Conversions.h"
#include "app/core/DebugTrace.h"
#include "app/core/Settings.h"
#include "app/core/settings/frmLabtunset.h"
#include "app/testlib/TestLibServices.h"
#include "app/testlib/frmtestType.h"

namespace shell {

namespace {

// Null until the booking entry is first chosen, and again once the main window is destroyed;
// openBookingScreen() then shows a window of its own.
QPointer<MDIForm1>& frame() {
    static QPointer<MDIForm1> w;
    return w;
}

// A new booking screen for the department ("" for all), in the main window.
void openBookingScreen(const QString& department) {
    auto* screen = new booking::frmAcceptTest;
    screen->setDcodeforSelection(department);
    if (frame())
        frame()->addChild(screen, true);
    else
        screen->show();
}

}  // namespace

void RegisterBookingMenuActions() {
    // Accept Test Booking: the department is chosen first where the settings ask.
    MDIForm1::registerMenuAction(QStringLiteral("mnuaccpttest"), [](MDIForm1* w) {
        frame() = w;
        // Emptied before either path, so a lab number left from an earlier reopening does not
        // carry over.
        booking::frmAcceptTest::reopenlabno().clear();
        // Either setting is enough to ask for the department; both count as N when not stored.
        if (core::ToBool(
                core::GetSetting(base::Value(QStringLiteral("LBRQCAT")), QStringLiteral("N"))) ||
            core::ToBool(
                core::GetSetting(base::Value(QStringLiteral("lbdlabno")), QStringLiteral("N"))))
            testlib::ShowDepartmentChooser(QStringLiteral("A"));
        else
            openBookingScreen(QString());
    });
    testlib::testLibServices().openBookingScreen = openBookingScreen;
    booking::BookingServices& s = booking::bookingServices();
    s.isActionAllowed = [](int area, int operation) { return IsActionAllowed(area, operation); };
    s.debugTrace = [](const QString& screen, const QString& procedure, const QString& text) {
        core::DebugTrace(screen, procedure, text);
    };
    s.openLabSettings = [] {
        // The main window's one tuning window, as its menu entry opens it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* frame = qobject_cast<MDIForm1*>(w)) {
                // Going through the menu entry avoids a second tuning window; one is made here
                // only when no main window exists.
                frame->runMenu(QStringLiteral("mnuTunningSettings"));
                return;
            }
        auto* window = new core::frmLabtunset;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    };
    testlib::testLibServices().pickMembers = booking::PickDepartmentTests;
}

}  // namespace shell
