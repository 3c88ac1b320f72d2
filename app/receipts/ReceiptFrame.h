#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/printing/PagePrinter.h"
#include "platform/db/Connection.h"

namespace receipts {

// What every text receipt takes from the first Dosformat row: its five header and
// footer lines and the page set-up, in lines and blanks.
struct ReceiptFormat {
    QStringList header;          // rcthd1 .. rcthd5
    QStringList footer;          // rctft1 .. rctft5
    int topMargin = 0;           // tmargin x 3 lines
    int leftMargin = 0;          // lmargin x 6 blanks
    int pageLength = 72;         // pglen x 6 lines; 0 gives 72
    bool pageBreakOff = false;   // chkpagebrk
    bool pageLengthOff = false;  // chkpagelen
};

// The receipt format, or nothing (the message shown) when Dosformat has no row.
std::optional<ReceiptFormat> LoadReceiptFormat(db::Connection* conn = nullptr);

// The page printer of a run, set up and started: the page window when previewing
// (any flag but 0), the text printer when printing. Nothing when the user
// abandoned the print in the options dialog.
std::unique_ptr<printing::PagePrinter> StartReceiptPrinter(int preview,
                                                           const ReceiptFormat& format);

// A footer line as the receipts print it: its templates evaluated by the printer,
// then every "{USERNAME}" replaced by the user's name, which is printed as it
// stands and never evaluated.
QString FooterLine(printing::PagePrinter& printer, const QString& line, const QString& userName);

// The codes that switch off every print mode a text receipt may turn on
// (condensed, double width, emphasized, double strike, underline), so the
// printer is left as the job found it.
QString PrinterModesOff();

// The bookings of a range in rctno order, both ends bound.
db::Recordset ReceiptBookings(const QString& fromReceipt, const QString& toReceipt,
                              const QString& columns, db::Connection* conn = nullptr);

// The message of a receipt skipped for its cancelled booking.
QString CancelledReceiptMessage(const QString& labNo, const QString& receiptNo);

}  // namespace receipts
