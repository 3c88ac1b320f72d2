#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace booking {

// What the booking screens need of subsystems linked after them (the shell's
// rights and trace, result entry, the receipt and slip printers): the start-up
// hands the functions over, so this library names none of their headers. Each
// has a plain default for a program (or test) that set none.
struct BookingServices {
    // Whether the user may do an operation (0 view, 1 add, 2 modify, 3 delete) in
    // an area (1 = accept test). Default: allowed.
    std::function<bool(int area, int operation)> isActionAllowed;
    // One trace line (screen, procedure, text). Default: nothing.
    std::function<void(const QString& screen, const QString& procedure, const QString& text)>
        debugTrace;
    // Result entry of a lab number, modal; returns when it closes. Unset: the
    // Test command says result entry is not available.
    std::function<void(const QString& labNo, const QString& departmentNo)> openPerformTest;
    // The receipts of a range of receipt numbers in the configured style.
    std::function<void(const QString& first, const QString& last, bool preview,
                       const QString& printMode, const QString& labNo)>
        printReceipts;
    // The Windows receipts of a range of receipt numbers, previewed or printed.
    std::function<void(const QString& first, const QString& last, bool preview)>
        printWindowsReceiptRange;
    // The Print Receipt dialog, not shown, driven for a range in its "CASH
    // RECIEPT" mode, previewed or printed.
    std::function<void(const QString& first, const QString& last, bool preview)> printReceiptDialog;
    // The booking slip of a lab number.
    std::function<void(const QString& labNo, bool preview)> printBookingSlip;
    // The department chooser shown before the booking screen; the chosen code, or
    // nothing when the user left it. Unset: no department is chosen.
    std::function<bool(QString& departmentCode)> chooseDepartment;
    // Sends the WhatsApp message of a lab number for an event (1 booking saved,
    // 2 report delivered); true when the service accepted it. The save calls it
    // only after its commit. Unset: no message is sent.
    std::function<bool(const QString& labNo, int event)> sendWhatsAppForLab;
    // The laboratory tuning settings window, shown without waiting.
    std::function<void()> openLabSettings;
    // Shows a new booking screen. Default: a window of its own.
    std::function<void(QWidget* screen)> showScreen;
};

BookingServices& bookingServices();

// Shortcuts with the defaults above.
bool BookingActionAllowed(int operation);
void BookingTrace(const QString& screen, const QString& procedure, const QString& text = {});

}  // namespace booking
