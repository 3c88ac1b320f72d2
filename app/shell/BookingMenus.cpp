#include "BookingMenus.h"

#include <QApplication>

#include "CommandLine.h"
#include "MDIForm1.h"
#include "Rights.h"
#include "app/booking/BookingServices.h"
#include "app/booking/frmselgrptest.h"
#include "app/core/settings/frmLabtunset.h"
#include "app/testlib/TestLibServices.h"

namespace shell {

void RegisterBookingMenuActions() {
    booking::BookingServices& s = booking::bookingServices();
    s.isActionAllowed = [](int area, int operation) { return IsActionAllowed(area, operation); };
    s.debugTrace = [](const QString& screen, const QString& procedure, const QString& text) {
        DebugTrace(screen, procedure, text);
    };
    s.openLabSettings = [] {
        // The main window's one tuning window, as its menu entry opens it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* frame = qobject_cast<MDIForm1*>(w)) {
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
