#pragma once
#include <QString>
#include <optional>

#include "app/core/Notices.h"
#include "platform/base/DateTime.h"
#include "platform/base/Error.h"
#include "platform/db/Connection.h"

// Later payments against the balance of a booking: the one save behind both
// payment screens, the entry's checks, and the balance due read from the accounts.
namespace accounts {

// One later payment as a payment screen hands it over.
struct BalancePayment {
    QString labNo;
    base::DateTime date;  // the payment date: the voucher's date, the register's Bdate
    QString receiptNo;
    double amount = 0;
    QString payMode = QStringLiteral("CASH");  // "CASH", "BANK", "DRAFT" or "CREDIT CARD"
    QString chequeNo;                          // cheque details: every mode but CASH
    QString bankName;
    base::DateTime chequeDate;
    QString patientCode;
    // Set to correct this lab number's own payment under its receipt number; a new
    // entry (every save of the payment screens) never takes a number in use, so two
    // workstations that proposed the same number never overwrite each other.
    bool correction = false;
    // The receipt number is the screen's proposal, not one the user typed: when
    // another payment took it meanwhile, the save takes the next free one instead.
    bool receiptProposed = false;
    // The balance the screen showed when the user took the amount (asked, and
    // answered Yes, for an amount above it). The save reads the balance again and
    // refuses an amount above it when it is no longer this one; none: nothing to
    // compare (a caller other than a payment screen).
    std::optional<double> balanceShown;
};

// The refusals of a payment save (a receipt number in use, a lab number without
// a booking), raised with their message.
constexpr int kPaymentRefused = 1126;

// The refusal of an amount above the booking's balance as the save finds it, when
// that balance is not the one the screen showed (another desk took a payment since):
// the balance as it is now, for the question.
constexpr int kPaymentOverBalance = 1134;
struct PaymentOverBalance : base::Error {
    explicit PaymentOverBalance(double balanceNow);
    double balance;
};

// Saves a later payment whole, in one transaction through core::BookingDoor: the
// booking must exist and not be cancelled (core::BookingRefused, nothing stored,
// whatever the screen showed), the payment dated from its day to today
// (PaymentDayRefusal); the receipt number must be free in the bookings, the vouchers
// and the register, unless the payment is a correction and the number is this lab
// number's own later payment, corrected in place (its voucher code, its register
// row); a new "PP" voucher
// code is drawn (its series message goes into `notices`); the PP pair is posted
// (PCA credit; CASH or BANK debit carrying the cheque details) and the register
// row written ("C", "B", "D" or "R"). Inside the transaction it reads again what
// the screen checked: the balance (PaymentOverBalance for an amount above it when
// it moved since the screen showed it) and the receipt number (a proposed one taken meanwhile
// is replaced by the next free one of the series, said in `notices`; the number
// used goes to `receiptUsed`). Nothing is shown: a refusal or a failure raises
// with its message after everything is rolled back. Gives the voucher code.
QString SaveBalancePayment(const BalancePayment& payment, core::Notices& notices,
                           db::Connection* conn = nullptr, QString* receiptUsed = nullptr);

// Why a payment cannot be dated on its day, "" when it can: never before the
// booking's day (a collection report of the days before would hold money for a
// booking that did not exist yet) nor after today. The save refuses so with
// kPaymentRefused; the screens ask before anything else.
QString PaymentDayRefusal(const base::DateTime& paidOn, const base::DateTime& bookedOn,
                          db::Connection& conn);

// What a booking owes as the payment screens show it: its net amount less every
// payment taken for it (at booking and later), whatever their dates.
double BalanceForPayment(const QString& labNo, double billAmount, db::Connection* conn = nullptr);

// The checks a payment screen makes before saving, each with its message: the
// receipt number, the lab number and the amount typed ("PLEASE ENTER THE RECT.
// NO.", "PLEASE ENTER THE LAB NO.", "PLEASE ENTER THE AMOUNT"), an amount above
// 0, and a question (default No) for an amount above the balance.
bool BalancePaymentAccepted(const QString& receiptNo, const QString& labNo,
                            const QString& amountText, double balance);

// True when the amount paid is not above the balance (to the paisa), or when the
// user, asked "The amount is more than the balance of ... Do you want to go on?"
// (default No), answers Yes.
bool AmountOverBalanceAccepted(double amount, double balance);

// The account of a payment's debit row: "CASH" for the pay mode CASH, else "BANK".
QString PaymentAccount(const QString& payMode);

// The balance due on a lab number: its patient-account rows of the bill, the
// payment at booking and the later payments, debits less credits, to the paisa.
double BalanceDue(const QString& labNo, db::Connection* conn = nullptr);

// The open balances of the bookings billed in a period (the days from..to whole):
// one row per lab number that still owes, with the columns Detail, LabNo, Name,
// Amount (its balance due), BillAMt, testdate and PatientCode, by lab number.
// A payment made after the period is taken off too, and a booking paid in part
// inside the period still shows.
db::Recordset OpenBalanceList(const base::DateTime& from, const base::DateTime& to,
                              db::Connection* conn = nullptr);
// Its statement: the period's first instant and the instant after its last day
// are its two parameters.
QString OpenBalanceListStatement();

// The balance payments of a period, as the reprint screen's pick list shows them:
// the statement (the list query of a pick list, with the period as literals) and
// the condition its existence test shares.
QString BalancePaymentPickCondition(const base::DateTime& from, const base::DateTime& to);
QString BalancePaymentPickQuery(const base::DateTime& from, const base::DateTime& to);

}  // namespace accounts
