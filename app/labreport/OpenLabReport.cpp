/*
 * Tests the print right first and cancellation second, then builds a fresh PrintTest window for
 * each pass of a loop that ends once no reopening is asked for.
 */
#include "OpenLabReport.h"

#include "LabReportServices.h"
#include "PrintTest.h"
#include "app/booking/LabNumbering.h"
#include "platform/ui/Prompter.h"

namespace labreport {

QString CancelledMessage(const QString& labno) {
    return QStringLiteral("This (") + labno.trimmed() +
           QStringLiteral(") Lab no has been canceled, so it can't be Print ");
}

void OpenLabReport(const LabReportRequest& request, PrintRun* run, QWidget* parent) {
    if (!PrintReportAllowed()) {
        ui::msgBox(NoPrintRightMessage());
        return;
    }
    QString labno = request.labno;
    if (booking::IsLabCancelled(labno, QString())) {
        ui::msgBox(CancelledMessage(request.labno));
        return;
    }
    // A copy, because the loop switches forceheader on for a reopened preview while the caller's
    // request stays as it was.
    LabReportRequest req = request;
    for (;;) {
        PrintTest window(parent);
        window.setRequest(req);
        if (!req.prev) {
            // run may be null here: it is the default, and the overload below passes none.
            window.printAtOnce(run);
            return;
        }
        window.exec();
        // An e-mail with the header: the window is gone, the preview opens again.
        if (!window.reopenWithHeader()) return;
        req.forceheader = true;
    }
}

void OpenLabReport(const QString& labno, bool prev, const QStringList& retStr, bool SelectiveTests,
                   const QString& DNO, bool forceheader) {
    OpenLabReport(LabReportRequest{labno, prev, retStr, SelectiveTests, DNO, forceheader});
}

}  // namespace labreport
