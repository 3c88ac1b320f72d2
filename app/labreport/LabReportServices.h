#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace labreport {

// What the e-mail dialog receives: the addresses, the message, the subject and
// the PDF to attach.
struct EmailReport {
    QString strTo, strCC, strmsg, strSubject, sStrFileName;
};

// What the lab report needs of subsystems linked after it (the shell's rights,
// messaging, the report settings screens, the booking search, the text-mode
// report): the start-up hands the functions over. An unset screen is reported as
// not available; an unset rights check lets only a manager through.
struct LabReportServices {
    // Whether the user may do an operation (0 view) in an area (5 print report).
    std::function<bool(int area, int operation)> isActionAllowed;
    // The e-mail dialog, modal; sending is its work. True when the mail left.
    std::function<bool(const EmailReport& mail, QWidget* parent)> showEmailDialog;
    // The report style settings and the custom header settings, modal.
    std::function<void(QWidget* parent)> openReportingStyles;
    std::function<void(QWidget* parent)> openCustomReportSettings;
    // The booking register search, shown without waiting.
    std::function<void(QWidget* parent)> openBookingSearch;
    // The text-mode lab reports: preview or print, the lab number range, the
    // patients' MRD numbers (empty for the range).
    std::function<void(bool preview, const QString& first, const QString& last,
                       const QStringList& patients)>
        printTextLabReport;
};

LabReportServices& labReportServices();

// The print-report right (area 5, view), with the default above.
bool PrintReportAllowed();
QString NoPrintRightMessage();
QString NotAvailableText();

}  // namespace labreport
