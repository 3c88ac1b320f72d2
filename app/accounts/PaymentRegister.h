#pragma once
#include <QString>
#include <optional>

#include "app/core/ReadsTogether.h"
#include "app/core/RowSave.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace accounts {

// One row of the payment register (table Payment), as a caller hands it over.
struct PaymentEntry {
    QString labNo;
    base::DateTime date;  // the payment date, Bdate
    QString receiptNo;    // rectno, the register's key
    double amount = 0;
    QString side = QStringLiteral("C");
    QString patientCode;
    int serial = 0;  // 0: the next serial of the lab number
    bool cancelled = false;
    QString payMode;  // "C" cash, "B" bank or cheque, "D" draft, "R" credit card
    QString chequeNo;
    base::DateTime chequeDate;
    QString bankName;
    QString narration;  // blank: "Payment for " + the patient's name + "(" + lab number + ")"
    QString userName;
    bool alwaysInsert = false;  // insert even when the receipt is registered already
    // The patient's name as stored for the booking, read by the caller
    // (TakePaymentRecordReads): the narration's name is not read again.
    std::optional<QString> storedPatientName;
};

// The two reads SavePaymentRecord makes of a lab number (its largest serial, the
// booking's patient name for the narration) where the entry lacks them, for a caller that sends
// them with others of its own in its transaction once the booking row is written, and hands the
// answers over in the entry.
struct PaymentRecordReads {
    int serial = -1, name = -1;
};
PaymentRecordReads AddPaymentRecordReads(const QString& labNo, core::ReadsTogether& reads,
                                         bool serial = true, bool name = true);
void TakePaymentRecordReads(core::ReadsTogether& reads, const PaymentRecordReads& read,
                            PaymentEntry& entry);

// Writes the register row of a receipt: inserted when the receipt is new (or
// alwaysInsert), else the row of that receipt is updated, keeping its serial and
// cancel flag. The serial is the lab number's largest plus one, read inside the
// caller's transaction (under core::SaveLock), so two workstations never give
// one lab number the same serial. A failure logs "ERROR IN ADD PAYMENT" and
// raises 1122 "Error in Saving Accounts entry" followed, on the next line, by
// the number and text of what failed; nothing is shown here.
// With `held`, a new row that needs nothing read (its serial and narration known,
// always inserted) is held there (core::RowInserts) to go with the caller's other
// held inserts; otherwise they are sent first.
bool SavePaymentRecord(const PaymentEntry& entry, db::Connection* conn = nullptr,
                       core::RowInserts* held = nullptr);

// Whether a booking's save registers what its counter took: always for a cash
// booking; for a credit booking when money was taken or its receipt is registered
// already (an edit to nothing paid then brings the row to nought), because the
// booking's payment voucher counts that money as received and the collection
// report reads the register; never for a free booking or without a receipt number.
bool CounterPaymentRegistered(const QString& payType, double paid, const QString& receiptNo,
                              db::Connection* conn = nullptr);

// The pay mode letter of a payment-kind text: CASH C, BANK B, DRAFT D, CREDIT CARD R,
// anything else "" (trimmed, any case).
QString PayModeCode(const QString& payKind);

// The payment-kind text of a pay mode letter, as PayModeCode takes it ("CASH" for
// "C" ...); "" for any other letter.
QString PayModeName(const QString& code);

// What a receipt received, as the register keeps it whatever became of its voucher
// (a cancellation brings the booking's vouchers to nought and gives the money back
// by register rows of their own): the receipt's rows of the pay mode of a voucher's
// debit account (CASH the cash rows, any other the rest), or all of its rows where
// none is of that mode; none when the register has no row of the receipt.
std::optional<double> ReceivedUnderReceipt(const QString& receiptNo, const QString& debitAccount,
                                           db::Connection* conn = nullptr);

// What was paid for a lab number, from its credit rows of LP and PP: kind 0 every
// payment, 1 the payment at booking, 2 the later payments, other kinds 0.
double AmountPaidForLab(const QString& labNo, int kind, db::Connection* conn = nullptr);
// The same in two steps, for a save that sends the read with others of its own.
int AddAmountPaidRead(const QString& labNo, core::ReadsTogether& reads);
double AmountPaidOf(core::ReadsTogether& reads, int read, int kind);

}  // namespace accounts
