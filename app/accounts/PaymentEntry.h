#pragma once
#include <QString>
#include <optional>

#include "BalancePayment.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class zvDate;
class zvTextBox;

// What the two payment screens share: the lab number's pick list, the booking
// loaded for a payment, the pay modes, and the one save both run.
namespace accounts {

// The four pay modes, in the order the screens offer them; CASH first.
void FillPayModes(QComboBox* box);

// The lab number typed, as the bookings store it, or one picked from the list of
// all bookings ("Search form"); "" after Esc. withPatient adds the patient's
// mobile number to the list.
QString PickLabNumber(const QString& typed, bool withPatient, QWidget* form, QWidget* box);

// A booking as a payment screen shows it.
struct LabForPayment {
    bool found = false;
    QString name;
    base::DateTime date;
    double billAmount = 0;
    double balance = 0;  // the bill less every payment, whatever its date
    QString patientCode;
    bool cancelled = false;
};
LabForPayment LoadLabForPayment(const QString& labNo);

// The save of both payment screens: the accounting right to add, the entry's
// checks (BalancePaymentAccepted against the booking's balance), then
// SaveBalancePayment (asking again, with the balance as the save found it, when
// another desk took a payment meanwhile); its messages once it is over, then "Data
// Saved". A refusal or a failure is shown and gives False, with nothing stored.
// The receipt number the payment was saved under goes to `receiptUsed`, the
// booking's balance as it was last read to `balanceNow`.
bool SavePaymentEntry(BalancePayment payment, const QString& amountText,
                      QString* receiptUsed = nullptr, std::optional<double>* balanceNow = nullptr);

// The boxes of a payment screen's entry.
struct PaymentBoxes {
    QLineEdit* labNo;
    zvDate* date;
    QLineEdit* receiptNo;
    QComboBox* payMode;
    zvTextBox* amount;
    QLineEdit* chequeNo;
    QLineEdit* bankName;
    zvDate* chequeDate;
    // The receipt number the screen proposed, "" when it proposed none.
    QString proposedReceipt;
    // The booking's balance as the screen shows it; a save refused or given up
    // shows there the balance as the save last read it.
    QLabel* balance = nullptr;
};
// SavePaymentEntry of what the boxes hold; the patient is the loaded booking's
// (loadedPatient) once the lab number's box is locked, else found by the save.
// The receipt box shows the number the payment was saved under: the proposal, or
// the free one that took its place.
bool SavePaymentBoxes(const PaymentBoxes& boxes, const QString& loadedPatient);

// An amount as the payment screens show it: two decimals, a zero never signed.
QString PaymentAmountText(double amount);

// True when an accounts row carries the receipt number for the lab number.
bool ReceiptOfLab(const QString& receiptNo, const QString& labNo);

}  // namespace accounts
