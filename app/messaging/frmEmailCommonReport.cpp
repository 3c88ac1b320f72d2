#include "app/messaging/frmEmailCommonReport.h"

#include "app/messaging/MailSender.h"
#include "platform/base/ProgramFolder.h"

namespace messaging {

frmEmailCommonReport::frmEmailCommonReport(QWidget* parent)
    : frmEmailReport(parent, QStringLiteral("frmEmailCommonReport"),
                     QStringLiteral("Email Reports")) {}

QString frmEmailCommonReport::attachmentPath() {
    return base::ProgramFolder::file(QStringLiteral("Report.pdf"));
}

bool frmEmailCommonReport::send(const QString& to, const QString& cc, const QString& subject,
                                const QString& message) {
    // The typed text goes out as typed: as the text part, and as HTML that shows it so.
    return SendMail(to, attachmentPath(), cc, subject, message, QString(), TypedTextAsHtml(message),
                    false);
}

}  // namespace messaging
