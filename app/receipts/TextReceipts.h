#pragma once
#include <QString>

namespace receipts {

// The text receipts of a range of receipt numbers, built line by line through the
// page printer: the page window when the preview flag is not 0, the text printer
// when it is 0.

// The standard 75-column receipt; "CASH RECIEPT" and "LAB SLIP" choose its title,
// any other print mode prints it without one.
void PrintDraftReceipt(const QString& fromReceipt, const QString& toReceipt, int preview,
                       const QString& printMode);
// The side-by-side receipt and lab slip.
void PrintDraftReceiptBoth(const QString& fromReceipt, const QString& toReceipt, int preview);
// The four-inch receipt.
void PrintDraft4InchReceipt(const QString& fromReceipt, const QString& toReceipt, int preview,
                            const QString& printMode);
// The receipt with the lab-slip format beside it.
void PrintDraftReceiptPlusSlip(const QString& fromReceipt, const QString& toReceipt, int preview);

// The payment receipts of a range of receipt numbers: one for every payment row
// (the accounts' debit rows) of the range, in receipt-number order.
void PrintDraftPaymentReceipt(const QString& fromReceipt, const QString& toReceipt, int preview);

}  // namespace receipts
