#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/db/Connection.h"

namespace receipts {

// The preview flag handed along the receipt chain: -1 shows on screen, 0 prints.
// The text receipts preview for any value but 0; the report-built receipt screens
// only for -1.
constexpr int kPreview = -1;
constexpr int kPrint = 0;

// The report-built receipt screens the dispatcher opens (the Windows receipt, the
// four-inch Windows receipt and the second standard format).
enum class ReceiptScreen { Windows, Windows4Inch, StandardType2 };
enum class SlipScreen { Normal, FourInch };

// The screens of the receipts, the tax invoice and the booking slips, which are
// built by the folders after this one: the start-up hands them over.
struct ReceiptScreens {
    // Opens the receipt screen of a style on one receipt, with the list its Back
    // and Next step through; with the preview flag -1 it shows the report viewer
    // and returns when the user closes it, otherwise it prints the receipt.
    std::function<void(ReceiptScreen screen, const QString& receiptNo,
                       const QStringList& receiptList, int preview)>
        openReceipt;
    // Shows the tax invoice of a lab number without waiting.
    std::function<void(const QString& labNo)> openTaxInvoice;
    // Shows the booking slip of a lab number without waiting.
    std::function<void(SlipScreen screen, const QString& labNo, int preview)> openBookingSlip;
};

ReceiptScreens& receiptScreens();

// Prints the receipts of a range of receipt numbers in the style of setting
// lbrcprnstyl, or opens the tax invoice. The booking screen passes its receipt
// number as both ends, -1 and an empty print mode; the Print Receipt screen a
// typed range, -1 or 0 and "CASH RECIEPT", "LAB SLIP" or "BOTH".
void PrintReceipts(const QString& fromReceipt, const QString& toReceipt, int preview,
                   const QString& printMode, const QString& labNo);

// The receipt numbers of the bookings whose rctno lies in the range (as the
// database compares text: without regard to case or trailing blanks), in rctno
// order; blank receipt numbers are left out.
QStringList ReceiptRange(const QString& fromReceipt, const QString& toReceipt,
                         db::Connection* conn = nullptr);
// The receipts of a range as ReceiptRange lists them, each with its lab number
// and whether its booking is cancelled, from one read of the range.
struct RangeReceipt {
    QString receiptNo, labNo;
    bool cancelled = false;
};
std::vector<RangeReceipt> ReceiptRangeRows(const QString& fromReceipt, const QString& toReceipt,
                                           db::Connection* conn = nullptr);
// The lab numbers of the bookings of a range, in rctno order.
QStringList ReceiptRangeLabNumbers(const QString& fromReceipt, const QString& toReceipt,
                                   db::Connection* conn = nullptr);

// The range collectors of the report-built styles W, R and S: in preview the
// screen opens on the first receipt of the range that is not cancelled, with the
// whole list for its Back and Next; printing prints every receipt of the range,
// one job each, skipping a cancelled one with its message.
void PrintWindowsReceiptRange(const QString& fromReceipt, const QString& toReceipt, int preview);
void PrintWindows4InchReceiptRange(const QString& fromReceipt, const QString& toReceipt,
                                   int preview);
void PrintStandardType2ReceiptRange(const QString& fromReceipt, const QString& toReceipt,
                                    int preview);

// The openers: refuse the receipt of a cancelled booking with its message (false),
// otherwise open the screen on the receipt (true). The screens' Back and Next
// call them with the neighbouring receipt.
bool OpenWindowsReceipt(const QString& receiptNo, int preview, const QStringList& receiptList);
bool OpenWindows4InchReceipt(const QString& receiptNo, int preview, const QStringList& receiptList);
bool OpenStandardType2Receipt(const QString& receiptNo, int preview,
                              const QStringList& receiptList);

// The booking slip of a lab number in the style of setting BSlipstyle.
void PrintBookingSlip(const QString& labNo, int preview);

}  // namespace receipts
