#pragma once
#include <QString>
#include <memory>

#include "platform/base/Value.h"
#include "platform/report/ReportEngine.h"

namespace receipts {

// The payments of a receipt range as the receipt prints them: one row a debit row
// of accounts (as text, both ends inclusive, in receipt order) with its booking,
// patient and panel read in the same select; a payment without its patient is
// skipped with its message. `refusal` says why nothing can print.
const QStringList& BalancePaymentColumns();
struct BalancePaymentRows {
    report::RowSet rows{BalancePaymentColumns()};
    QString labNo, refusal;
    int receipts = 0;
};
BalancePaymentRows ReadBalancePayments(const QString& fromReceipt, const QString& toReceipt,
                                       const QString& labNo);

// The printed receipt of later payments: one receipt per debit row of accounts
// whose receipt number lies in the range (as text, both inclusive), each on its
// own page, built on the report engine over rows in memory. `refusal` holds the
// message when there is nothing to print (no report then); `labNo` is the lab
// number of the first receipt (or the one given), which names the PDF.
struct BalancePaymentReceipt {
    std::unique_ptr<report::Report> report;
    QString labNo;
    QString refusal;
    int receipts = 0;
};
BalancePaymentReceipt BuildBalancePaymentReceipt(const QString& fromReceipt,
                                                 const QString& toReceipt, const QString& labNo);

// A payment's receipt as a reprint shows it. The cancellation of its booking brings
// the voucher to nought and gives the money back by register rows of their own: the
// reprint still shows what was paid that day, as the register received it under the
// receipt, and says that it was given back.
struct PaymentAsPaid {
    double amount = 0;
    QString refunded;  // "" while the booking stands
};
// `voucherAmount` and `debitAccount` of the receipt's debit row; `cancelled` and
// `cancelDate` of its booking.
PaymentAsPaid PaymentAsPaidOf(const QString& receiptNo, const QString& debitAccount,
                              double voucherAmount, bool cancelled, const base::Value& cancelDate,
                              const QString& labNo);

// The PDF of a lab number's payment receipt: the PDF folder (pdflocapat, else the
// program folder) and "IPDRECEIPT" + the lab number compacted + ".pdf".
QString BalancePaymentPdfPath(const QString& labNo);

}  // namespace receipts
