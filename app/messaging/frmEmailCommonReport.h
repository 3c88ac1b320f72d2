#pragma once
#include "app/messaging/frmEmailReport.h"

namespace messaging {

// "Email Reports": the page window's Report.pdf of the program folder, always
// attached, with the typed message as the mail's text (and as HTML beside it).
class frmEmailCommonReport : public frmEmailReport {
    Q_OBJECT
public:
    explicit frmEmailCommonReport(QWidget* parent = nullptr);

    // The file every message of this dialog carries.
    static QString attachmentPath();

protected:
    bool send(const QString& to, const QString& cc, const QString& subject,
              const QString& message) override;
};

}  // namespace messaging
