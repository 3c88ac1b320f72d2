#pragma once
#include <QString>
#include <QStringList>
#include <functional>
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
    int storedPageLength = 0;    // pglen x 6 lines as stored, 0 when none
    bool pageBreakOff = false;   // chkpagebrk
    bool pageLengthOff = false;  // chkpagelen
};

// The receipt format, or nothing (the message shown) when Dosformat has no row.
std::optional<ReceiptFormat> LoadReceiptFormat(db::Connection* conn = nullptr);

// The page printer of a run, set up and started: the page window when previewing
// (any flag but 0), the text printer when printing. Nothing when the user
// abandoned the print in the options dialog.
// pageLength 0 leaves the printer's own page length; keepSkippage false ends the
// run with blank lines instead of a form feed.
std::unique_ptr<printing::PagePrinter> StartReceiptPrinter(int preview, const ReceiptFormat& format,
                                                           int pageLength,
                                                           bool keepSkippage = true);

// The word of a payment's mode code ("C" CASH, "B" BANK, "D" DRAFT, "R" CREDIT
// CARD); "" for any other.
QString PayModeWord(const QString& code);

// A text wrapped at a width with word wrap, its printer codes counted as
// characters; a break never falls between ESC and its letter.
QStringList WrapWithCodes(const QString& text, int width);

// Ends a receipt and starts the next one's page with its header lines: the page
// window heads every page itself, the text printer only the pages it breaks.
void NextReceiptPage(printing::PagePrinter& printer);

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

// Prints the receipts of a range, one by one through printOne, each after the
// first on a page of its own; a cancelled booking's receipt is skipped with its
// message (CancelledReceiptMessage unless the receipt words its own). Ends the
// run, leaving the printer as the job found it.
void PrintReceiptRun(
    printing::PagePrinter& printer, int preview, const QString& fromReceipt,
    const QString& toReceipt, const QString& columns,
    const std::function<void(const db::Recordset&)>& printOne,
    const std::function<QString(const QString& labNo, const QString& receiptNo)>& cancelled = {});

// A stored footer line with every "{USERNAME}" (in any case) replaced by the
// user's name, for the receipts that print their footers as stored.
QString WithUserName(const QString& line, const QString& userName);

// The first Dosformat row as a receipt format; an empty format (no lines, no
// margins, 72 lines a page) when the table has no row.
ReceiptFormat ReceiptFormatOrEmpty(db::Connection* conn = nullptr);

// The booking's patient (pre, name, age, sex and the extra columns asked for),
// read from the hospital's database when the booking names a hospital patient.
db::Recordset ReceiptPatient(const db::Recordset& booking, const QString& extraColumns = {});

// The patient's age and sex as the receipts and slips print them: the caption
// "Age", "Age/ Sex" or "Sex", and the value ("25 Years / M", "3 Months 10 Days / F",
// the sex alone for no age); both empty when there is neither age nor sex.
struct AgeSex {
    QString caption, value;
};
AgeSex AgeSexTexts(double age, double months, double days, const QString& sex);

// The payment of a receipt: paymode, chqdt, chqno, bankname.
db::Recordset ReceiptPayment(const QString& receiptNo, const QString& labNo);

// The "Received with Thanks" text of a paid amount and payment mode code, the
// amount and mode between the codes on and off.
QString ReceivedText(double paid, const QString& payModeCode, const QString& on,
                     const QString& off);

}  // namespace receipts
