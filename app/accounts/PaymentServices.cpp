/*
 * Passes receipt printing, the balance detail and the permission check on to functions held in one
 * shared PaymentServices object. Each call looks its function up at that moment, so it must be set
 * before the call; for the documents an unset one only brings a message.
 */
#include "PaymentServices.h"

#include "app/core/Settings.h"
#include "platform/ui/Prompter.h"

namespace accounts {

// Created on the first call and returned by reference, so a function assigned through it is seen
// by all later callers.
PaymentServices& paymentServices() {
    static PaymentServices services;
    return services;
}

// With no check set, every operation is allowed.
bool PaymentActionAllowed(int operation) {
    const auto& check = paymentServices().isActionAllowed;
    return check ? check(kAccountingArea, operation) : true;
}

void ShowPaymentReceiptDocument(const QString& first, const QString& last, const QString& labNo,
                                QWidget* parent) {
    const auto& show = paymentServices().showPaymentReceipt;
    if (show)
        show(first, last, labNo, parent);
    else
        ui::msgBox(QStringLiteral("Not available in this version"));
}

void PrintDraftPaymentReceipt(const QString& first, const QString& last, const QString& labNo,
                              bool preview, QWidget* parent) {
    const auto& print = paymentServices().printDraftPaymentReceipt;
    if (print)
        print(first, last, labNo, preview, parent);
    else
        ui::msgBox(QStringLiteral("Not available in this version"));
}

void PrintPaymentReceipt(const QString& first, const QString& last, const QString& labNo,
                         QWidget* parent) {
    // Only "W", in any case, opens the document; an unset or different value goes to the draft
    // print, with its preview on.
    if (core::GetSetting(QStringLiteral("lbrcprnstyl"), QString()).trimmed().toUpper() ==
        QLatin1String("W"))
        ShowPaymentReceiptDocument(first, last, labNo, parent);
    else
        PrintDraftPaymentReceipt(first, last, labNo, true, parent);
}

void OpenBalanceDetail(const QString& labNo, const base::DateTime& from, const base::DateTime& to,
                       QWidget* parent) {
    const auto& open = paymentServices().openBalanceDetail;
    if (open)
        open(labNo, from, to, parent);
    else
        ui::msgBox(QStringLiteral("Not available in this version"));
}

}  // namespace accounts
