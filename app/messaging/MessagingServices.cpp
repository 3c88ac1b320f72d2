#include "app/messaging/MessagingServices.h"

#include <QApplication>
#include <QLineEdit>

#include "app/booking/BookingServices.h"
#include "app/labreport/LabReportServices.h"
#include "app/messaging/Frmmail.h"
#include "app/messaging/WhatsAppMessages.h"
#include "app/messaging/frmEmailCommonReport.h"
#include "app/messaging/frmEmailReport.h"
#include "app/printing/GraphicReportPdf.h"
#include "app/printing/tabular/TabularReportServices.h"

namespace messaging {

void RegisterMessagingServices() {
    booking::bookingServices().sendWhatsAppForLab = SendWhatsAppForLab;
    labreport::labReportServices().showEmailDialog = [](const labreport::EmailReport& mail,
                                                        QWidget* parent) {
        frmEmailReport dialog(parent);
        dialog.strTo = mail.strTo;
        dialog.strCC = mail.strCC;
        dialog.strmsg = mail.strmsg;
        dialog.strSubject = mail.strSubject;
        dialog.sStrFileName = mail.sStrFileName;
        dialog.exec();
        return dialog.sentOnce();
    };
    // The page window wrote its pages to the dialog's own Report.pdf.
    printing::reportMailer() = [](const QString& /*pdfPath*/) {
        frmEmailCommonReport dialog(QApplication::activeWindow());
        dialog.exec();
        return dialog.sentOnce();
    };
    printing::tabularReportServices().mailReport = [](const QString& path) {
        Frmmail dialog(QApplication::activeWindow());
        dialog.txtattachFile->setText(path);
        dialog.exec();
    };
}

}  // namespace messaging
