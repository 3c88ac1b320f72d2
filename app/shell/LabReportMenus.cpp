/*
 * Fills the service hooks of the lab report, result entry and printing modules with functions of
 * the shell and the lab report, and puts two entries into the main window's menu table. Result
 * entry then reaches OpenLabReport or PrintTextLabReport through a hook, and a menu pick reaches
 * the lambdas stored here through MDIForm1::runMenu. It has to run before an MDIForm1 is built,
 * because buildMenu greys an entry that has no action in the table at that moment.
 */
#include "LabReportMenus.h"

#include <QMdiSubWindow>
#include <QPointer>

#include "MDIForm1.h"
#include "Rights.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/OpenLabReport.h"
#include "app/labreport/TextLabReport.h"
#include "app/labreport/WordPatientDetails.h"
#include "app/labreport/history/frmpatienthistory.h"
#include "app/labreport/testsupto.h"
#include "app/printing/WordDocuments.h"
#include "app/results/ResultServices.h"
#include "platform/ui/Prompter.h"

namespace shell {

void RegisterLabReportMenuActions() {
    labreport::labReportServices().isActionAllowed = IsActionAllowed;
    // Result entry's Save and Print / Save and Preview come to the one opener.
    results::resultServices().openLabReport = [](const QString& labno, bool preview,
                                                 const QStringList& codes, bool selectiveTests,
                                                 const QString& dno, bool forceHeader) {
        labreport::OpenLabReport(labno, preview, codes, selectiveTests, dno, forceHeader);
    };
    // The text-mode lab report serves result entry and "Print Reports".
    results::resultServices().printTextLabReport =
        [](bool preview, const QString& first, const QString& last, const QStringList& patients,
           const QStringList& codes, bool selectiveTests) {
            labreport::PrintTextLabReport(preview, first, last, patients, codes, selectiveTests);
        };
    // This hook carries no test codes, so an empty list and false for selectiveTests go in their
    // place.
    labreport::labReportServices().printTextLabReport =
        [](bool preview, const QString& first, const QString& last, const QStringList& patients) {
            labreport::PrintTextLabReport(preview, first, last, patients, {}, false);
        };
    // A booked test's document gets its patient's details from the booking.
    printing::patientDetailsReader() = labreport::FillWordEditorPatientDetails;
    MDIForm1::registerMenuAction(QStringLiteral("mnuprntrep"), [](MDIForm1* w) {
        // The right is asked for at each pick and before the screen is built, so a refusal leaves
        // nothing to clean up.
        if (!IsActionAllowed(PrintReport, View)) {
            ui::msgBox(labreport::NoPrintRightMessage());
            return;
        }
        auto* screen = new labreport::testsupto;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(screen);
    });
    // One shared history screen, brought forward when it is open.
    MDIForm1::registerMenuAction(QStringLiteral("mnupathisrep"), [](MDIForm1* w) {
        // The QPointer turns null when WA_DeleteOnClose deletes the screen, so the next pick
        // builds a new one instead of using a deleted object.
        static QPointer<labreport::frmpatienthistory> shared;
        if (shared) {
            // Inside the frame the screen's parent is its QMdiSubWindow, which has to be restored
            // and focused; a screen shown without a main window has no such parent and is only
            // activated and raised.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(shared->parentWidget())) {
                sub->showNormal();
                sub->setFocus();
            }
            shared->activateWindow();
            shared->raise();
            return;
        }
        shared = new labreport::frmpatienthistory;
        shared->setAttribute(Qt::WA_DeleteOnClose);
        if (w)
            w->addChild(shared);
        else
            shared->show();
    });
}

}  // namespace shell
