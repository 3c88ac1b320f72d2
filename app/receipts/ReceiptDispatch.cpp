/*
 * Routes a request to print or preview a range of receipts to the code for the configured style,
 * and does the same for booking slips. PrintReceipts picks the style: the draft styles go to the
 * text receipt functions, while the report-built ones go through printRange, which reads the range
 * once, skips cancelled bookings and hands each receipt to show. The screens themselves are
 * callbacks held in one shared ReceiptScreens object, which must be filled before the first
 * request, because an empty callback makes its request end silently. The Open functions take a
 * single receipt and check its cancellation themselves instead of relying on a range read.
 */
#include "ReceiptDispatch.h"

#include "TextReceipts.h"
#include "app/booking/LabNumbering.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

// Trimmed and upper-cased, so the literals compared with the result must be in capitals: a stored
// " w " matches "W".
QString setting(const char* code) {
    return core::ToStr(base::Value(core::GetSetting(base::Value(QString::fromLatin1(code)))))
        .trimmed()
        .toUpper();
}

// One missing end is enough to refuse the range, and an end made only of blanks counts as missing.
bool blank(const QString& fromReceipt, const QString& toReceipt) {
    return fromReceipt.trimmed().isEmpty() || toReceipt.trimmed().isEmpty();
}

// The rows of the range, read by the indexed rctno: both ends bound as they were
// typed, compared as the database compares text.
db::Recordset rangeRows(const QString& fromReceipt, const QString& toReceipt,
                        db::Connection* conn) {
    // A null conn means the shared connection; a caller passes its own to have the range read
    // there.
    db::Connection& c = conn ? *conn : core::SharedConnection();
    return c.query(QStringLiteral("select rctno, labno, cancellab from labm where rctno >= ? and "
                                  "rctno <= ? order by rctno"),
                   {base::Value(fromReceipt), base::Value(toReceipt)});
}

void refuseCancelled(const QString& receiptNo) {
    ui::msgBox(QStringLiteral("LabNo For Receipt ") + receiptNo +
               QStringLiteral(" has Been Cancel so Receipt can't been Printed"));
}

// Does no cancellation check of its own, so callers make theirs first. With no opener installed it
// returns without a message.
void show(ReceiptScreen screen, const QString& receiptNo, int preview,
          const QStringList& receiptList) {
    const auto& open = receiptScreens().openReceipt;
    if (open) open(screen, receiptNo, receiptList, preview);
}

// Here the cancellation is looked up by receipt number, with labNo passed in empty. The result
// true means the receipt was not refused; it does not report whether anything was printed.
bool openScreen(ReceiptScreen screen, const QString& receiptNo, int preview,
                const QStringList& receiptList) {
    QString labNo;
    if (booking::IsLabCancelled(labNo, receiptNo)) {
        refuseCancelled(receiptNo);
        return false;
    }
    show(screen, receiptNo, preview, receiptList);
    return true;
}

// One family of the report-built styles: a preview opens the screen on the first
// receipt it may show, with the whole list; printing prints every receipt.
void printRange(ReceiptScreen screen, const QString& fromReceipt, const QString& toReceipt,
                int preview) {
    if (blank(fromReceipt, toReceipt)) {
        ui::msgBox(QStringLiteral("Receipt No Blank"));
        return;
    }
    // The list and each receipt's cancellation come from one read of the range.
    const std::vector<RangeReceipt> rows = ReceiptRangeRows(fromReceipt, toReceipt);
    // Cancelled receipts stay in the list, so Back and Next can reach them; the Open functions
    // then refuse them one by one.
    QStringList list;
    for (const RangeReceipt& r : rows) list << r.receiptNo;
    if (list.isEmpty()) {
        // Nothing to open: the range holds no receipt.
        ui::msgBox(QStringLiteral("Receipt No Blank"));
        return;
    }
    // For receipts 101 (cancelled), 102 and 103, a preview shows the message for 101, opens 102
    // and stops, while printing goes on to 103. If every receipt is cancelled, the user sees one
    // message for each and no screen opens.
    for (const RangeReceipt& r : rows) {
        if (r.cancelled) {
            refuseCancelled(r.receiptNo);
            continue;
        }
        show(screen, r.receiptNo, preview, list);
        // The opener returns once the viewer is closed, so without this return a preview would
        // open the next receipt's viewer straight after.
        if (preview == kPreview) return;
    }
}

}  // namespace

// One object for the whole program, created on the first call. It is returned by reference so that
// the start-up can assign the callbacks in place.
ReceiptScreens& receiptScreens() {
    static ReceiptScreens s;
    return s;
}

// The flag is true when cancellab rounds to 1 and the lab number is not blank: cancellab 1 with
// lab number "A7" is cancelled, cancellab 1 with a blank lab number is not.
std::vector<RangeReceipt> ReceiptRangeRows(const QString& fromReceipt, const QString& toReceipt,
                                           db::Connection* conn) {
    std::vector<RangeReceipt> rows;
    for (db::Recordset rs = rangeRows(fromReceipt, toReceipt, conn); !rs.eof(); rs.moveNext()) {
        RangeReceipt r;
        r.receiptNo = core::ToStr(rs.value(0));
        // A blank number could not be opened as a receipt, so the row is dropped before it reaches
        // the list or the loop.
        if (r.receiptNo.trimmed().isEmpty()) continue;
        r.labNo = core::ToStr(rs.value(1));
        // As the cancellation check reads it: a lab without a number is never cancelled.
        r.cancelled = !r.labNo.trimmed().isEmpty() && qRound(core::ToDbl(rs.value(2))) == 1;
        rows.push_back(r);
    }
    return rows;
}

QStringList ReceiptRange(const QString& fromReceipt, const QString& toReceipt,
                         db::Connection* conn) {
    QStringList list;
    for (const RangeReceipt& r : ReceiptRangeRows(fromReceipt, toReceipt, conn))
        list << r.receiptNo;
    return list;
}

// Reads the rows directly rather than through ReceiptRangeRows, so a booking with a blank receipt
// number still counts, and so does a cancelled one. A repeated lab number is kept at its first
// place; the comparison is exact, including case.
QStringList ReceiptRangeLabNumbers(const QString& fromReceipt, const QString& toReceipt,
                                   db::Connection* conn) {
    QStringList list;
    for (db::Recordset rs = rangeRows(fromReceipt, toReceipt, conn); !rs.eof(); rs.moveNext()) {
        const QString labNo = core::ToStr(rs.value(1));
        if (!labNo.trimmed().isEmpty() && !list.contains(labNo)) list << labNo;
    }
    return list;
}

void PrintWindowsReceiptRange(const QString& fromReceipt, const QString& toReceipt, int preview) {
    printRange(ReceiptScreen::Windows, fromReceipt, toReceipt, preview);
}

void PrintWindows4InchReceiptRange(const QString& fromReceipt, const QString& toReceipt,
                                   int preview) {
    printRange(ReceiptScreen::Windows4Inch, fromReceipt, toReceipt, preview);
}

void PrintStandardType2ReceiptRange(const QString& fromReceipt, const QString& toReceipt,
                                    int preview) {
    printRange(ReceiptScreen::StandardType2, fromReceipt, toReceipt, preview);
}

bool OpenWindowsReceipt(const QString& receiptNo, int preview, const QStringList& receiptList) {
    return openScreen(ReceiptScreen::Windows, receiptNo, preview, receiptList);
}

bool OpenWindows4InchReceipt(const QString& receiptNo, int preview,
                             const QStringList& receiptList) {
    return openScreen(ReceiptScreen::Windows4Inch, receiptNo, preview, receiptList);
}

bool OpenStandardType2Receipt(const QString& receiptNo, int preview,
                              const QStringList& receiptList) {
    return openScreen(ReceiptScreen::StandardType2, receiptNo, preview, receiptList);
}

void PrintReceipts(const QString& fromReceipt, const QString& toReceipt, int preview,
                   const QString& printMode, const QString& labNo) {
    // An empty or unknown style is no error: it ends in the draft branch below, next to last in
    // the chain.
    const QString style = setting("lbrcprnstyl");
    if (blank(fromReceipt, toReceipt)) {
        ui::msgBox(QStringLiteral("Receipt No is Blank"));
        return;
    }
    if (style == QLatin1String("C")) {
        PrintDraftReceiptPlusSlip(fromReceipt, toReceipt, preview);
    } else if (style == QLatin1String("S")) {
        PrintStandardType2ReceiptRange(fromReceipt, toReceipt, preview);
    } else if (style == QLatin1String("F")) {
        // The four-inch draft always prints at once.
        PrintDraft4InchReceipt(fromReceipt, toReceipt, kPrint, printMode);
    } else if (style == QLatin1String("R")) {
        PrintWindows4InchReceiptRange(fromReceipt, toReceipt, preview);
    } else if (style == QLatin1String("T")) {
        // Style T uses neither the preview flag nor the print mode.
        const auto& open = receiptScreens().openTaxInvoice;
        if (!open) return;
        // The Print Receipt screen passes no lab number: the range's bookings have it.
        const QStringList labNos = labNo.trimmed().isEmpty()
                                       ? ReceiptRangeLabNumbers(fromReceipt, toReceipt)
                                       : QStringList{labNo};
        // A range of several bookings opens one invoice for each distinct lab number, in receipt
        // order.
        for (const QString& l : labNos) open(l);
    } else if (style != QLatin1String("W")) {
        // Reached by every style not named in this chain. The print mode is compared exactly, so
        // only "BOTH" in capitals takes the combined receipt; other modes are passed on.
        if (printMode == QLatin1String("BOTH"))
            PrintDraftReceiptBoth(fromReceipt, toReceipt, preview);
        else
            PrintDraftReceipt(fromReceipt, toReceipt, preview, printMode);
    } else {
        PrintWindowsReceiptRange(fromReceipt, toReceipt, preview);
    }
}

void PrintBookingSlip(const QString& labNo, int preview) {
    const auto& open = receiptScreens().openBookingSlip;
    if (!open) return;
    // Any value other than FOURINCH, an empty one included, gives the normal slip.
    open(setting("BSlipstyle") == QLatin1String("FOURINCH") ? SlipScreen::FourInch
                                                            : SlipScreen::Normal,
         labNo, preview);
}

}  // namespace receipts
