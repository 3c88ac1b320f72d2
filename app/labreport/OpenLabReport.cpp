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
    LabReportRequest req = request;
    for (;;) {
        PrintTest window(parent);
        window.prev = req.prev;
        window.DNO = req.DNO;
        window.labno = req.labno;
        window.SelectiveTests = req.SelectiveTests;
        window.retStr = req.retStr;
        window.forceheader = req.forceheader;
        window.frmCAPTION = QStringLiteral("Test Report Of ") + req.labno;
        if (!req.prev) {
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
    LabReportRequest r;
    r.labno = labno;
    r.prev = prev;
    r.retStr = retStr;
    r.SelectiveTests = SelectiveTests;
    r.DNO = DNO;
    r.forceheader = forceheader;
    OpenLabReport(r);
}

}  // namespace labreport
