#pragma once
#include <QString>
#include <functional>

#include "platform/base/DateTime.h"

class QWidget;

namespace accounts {

// What the payment screens need of subsystems linked after them (the shell's
// rights, the receipt documents, the management reports): the start-up hands the
// functions over, so this library names none of their headers. Each has a plain
// default for a program (or test) that set none.
struct PaymentServices {
    // Whether the user may do an operation (0 view, 1 add, 2 modify, 3 delete) in
    // an area (6 = accounting). Default: allowed.
    std::function<bool(int area, int operation)> isActionAllowed;
    // The Windows payment receipt document of the receipts first..last (labNo may
    // be blank), shown modally. Default: "Not available in this version".
    std::function<void(const QString& first, const QString& last, const QString& labNo,
                       QWidget* parent)>
        showPaymentReceipt;
    // The text payment receipts of the receipts first..last, previewed in the page
    // window or printed. Default: "Not available in this version".
    std::function<void(const QString& first, const QString& last, const QString& labNo,
                       bool preview, QWidget* parent)>
        printDraftPaymentReceipt;
    // The balance detail of a lab number over a period, shown without waiting.
    // Default: "Not available in this version".
    std::function<void(const QString& labNo, const base::DateTime& from, const base::DateTime& to,
                       QWidget* parent)>
        openBalanceDetail;
};

PaymentServices& paymentServices();

// The accounting area of the user rights.
constexpr int kAccountingArea = 6;

// Shortcuts with the defaults above.
bool PaymentActionAllowed(int operation);
// The receipt of receipt numbers first..last as setting lbrcprnstyl chooses it:
// "W" the Windows document, any other style the text receipt, previewed.
void PrintPaymentReceipt(const QString& first, const QString& last, const QString& labNo,
                         QWidget* parent);
void PrintDraftPaymentReceipt(const QString& first, const QString& last, const QString& labNo,
                              bool preview, QWidget* parent);
void ShowPaymentReceiptDocument(const QString& first, const QString& last, const QString& labNo,
                                QWidget* parent);
void OpenBalanceDetail(const QString& labNo, const base::DateTime& from, const base::DateTime& to,
                       QWidget* parent);

}  // namespace accounts
