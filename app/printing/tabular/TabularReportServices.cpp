/*
 * Keeps one program-wide set of lent services and passes finished report files to its mail
 * function, or shows a message without one.
 */
#include "TabularReportServices.h"

#include "platform/ui/Prompter.h"

namespace printing {

TabularReportServices& tabularReportServices() {
    static TabularReportServices s;
    return s;
}

void MailReportFile(const QString& path) {
    if (const auto& mail = tabularReportServices().mailReport) {
        mail(path);
        return;
    }
    ui::msgBox(QStringLiteral("Not available in this version"), ui::Information);
}

}  // namespace printing
