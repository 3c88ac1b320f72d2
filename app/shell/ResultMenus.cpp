#include "ResultMenus.h"

#include <QPointer>

#include "MDIForm1.h"
#include "Rights.h"
#include "app/booking/BookingServices.h"
#include "app/results/FRMFORTABLE.h"
#include "app/results/OpenPerformTest.h"
#include "app/results/ResultServices.h"
#include "app/results/frmgridperform.h"
#include "app/results/frmtestsupto.h"
#include "app/testlib/TestEditorServices.h"
#include "platform/ui/Twips.h"

namespace shell {

namespace {
QPointer<MDIForm1>& frame() {
    static QPointer<MDIForm1> w;
    return w;
}
}  // namespace

void RegisterResultMenuActions() {
    results::ResultServices& s = results::resultServices();
    s.isActionAllowed = [](int area, int operation) { return IsActionAllowed(area, operation); };
    s.showScreen = [](QWidget* screen) {
        if (frame()) {
            frame()->addChild(screen);
        } else {
            screen->setAttribute(Qt::WA_DeleteOnClose);
            screen->show();
        }
    };
    // A new range screen at each click, so several can be open at once.
    MDIForm1::registerMenuAction(QStringLiteral("mnuperftest"), [](MDIForm1* w) {
        frame() = w;
        auto* screen = new results::frmtestsupto;
        screen->code = QStringLiteral("P");
        results::ShowResultScreen(screen);
        // The window that holds the screen goes to its place, not the screen within it.
        QWidget* frameOfScreen = screen->parentWidget() ? screen->parentWidget() : screen;
        // A frame that shows its windows maximised keeps this one in its corner too.
        if (!frameOfScreen->isMaximized())
            frameOfScreen->move(ui::twipsToPixels(1000), ui::twipsToPixels(1000));
    });
    // A new worksheet at each click: several may be open with their own selections.
    MDIForm1::registerMenuAction(QStringLiteral("Labtestview"), [](MDIForm1* w) {
        frame() = w;
        results::ShowResultScreen(new results::frmgridperform);
    });
    booking::bookingServices().openPerformTest = [](const QString& labNo, const QString& dno) {
        results::OpenPerformTest(labNo, dno);
    };
    testlib::testEditorServices().openTableEntry =
        [](const QString& layout, const QString& caption, QString& values,
           testlib::clsTableFontSettings& settings, QWidget* parent) {
            return results::OpenTableEntry(layout, caption, true, values, true, nullptr, &settings,
                                           parent);
        };
}

}  // namespace shell
