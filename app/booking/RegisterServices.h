#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace booking {

// What the booking register and its searches need of folders linked after them
// (the lab report, the approval records, the main window); the shell's
// registration hands them over. Result entry comes through
// bookingServices().openPerformTest. An unset service leaves its key saying it
// is not available in this version.
struct RegisterServices {
    // The lab report of a lab number, all tests and departments: previewed
    // (modal) or printed at once. It refuses a cancelled lab number itself.
    std::function<void(const QString& labno, bool preview)> openLabReport;
    // The register's approval keys (the approval records' own routines).
    std::function<void(const QString& labno, const QString& user)> approve;
    // False when nobody's approval stood any more (nothing was withdrawn).
    std::function<bool(const QString& labno)> withdraw;
    // Shows a modeless screen in the main window. Default: a window of its own.
    std::function<void(QWidget* screen)> showScreen;
};

RegisterServices& registerServices();

// Shows the screen through the service, or as a window of its own.
void ShowRegisterScreen(QWidget* screen);

}  // namespace booking
