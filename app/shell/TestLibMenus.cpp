#include "TestLibMenus.h"

#include <QPointer>

#include "MDIForm1.h"
#include "Rights.h"
#include "app/testlib/TestLibServices.h"

namespace shell {

namespace {
QPointer<MDIForm1>& frame() {
    static QPointer<MDIForm1> w;
    return w;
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
}

}  // namespace shell
