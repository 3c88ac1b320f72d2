#pragma once
#include <QString>
#include <functional>

namespace printing {

// What other subsystems lend the tabular reports, set by their start-up
// registration.
struct TabularReportServices {
    // The mail dialog with a finished report file attached (messaging).
    std::function<void(const QString& path)> mailReport;
};

TabularReportServices& tabularReportServices();

// Hands a finished file to the mail dialog; "Not available in this version"
// while messaging lends none.
void MailReportFile(const QString& path);

}  // namespace printing
