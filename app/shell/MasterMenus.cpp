#include <QApplication>
#include <QPointer>

#include "MDIForm1.h"
#include "Rights.h"
#include "app/masters/MasterDefinitions.h"
#include "app/masters/MasterMenuRegistration.h"
#include "app/masters/MasterServices.h"
#include "app/masters/dbformgrid.h"
#include "app/printing/viewers/frmdbformPrint.h"

namespace masters {

namespace {
QPointer<shell::MDIForm1>& frame() {
    static QPointer<shell::MDIForm1> w;
    // A master opened before any menu entry ran (from the welcome screen's
    // launcher) still belongs on the main window.
    if (!w)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<shell::MDIForm1*>(top)) w = main;
    return w;
}
}  // namespace

void RegisterMasterMenuActions() {
    MasterServices& s = masterServices();
    s.isActionAllowed = [](int area, int operation) {
        return shell::IsActionAllowed(area, operation);
    };
    // Every master prints through the master report designer.
    s.showReportDesigner = [](const QString& query, const dbformgrid& screen) {
        printing::ShowMasterReportDesigner(query, screen);
    };
    s.showScreen = [](dbformgrid* screen) {
        if (frame())
            frame()->addChild(screen, true);
        else
            screen->show();
    };
    for (const MasterMenuEntry& e : MasterMenuEntries()) {
        auto open = e.open;
        shell::MDIForm1::registerMenuAction(QString::fromLatin1(e.control),
                                            [open](shell::MDIForm1* w) {
                                                frame() = w;
                                                open();
                                            });
    }
}

}  // namespace masters
