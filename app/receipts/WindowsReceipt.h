#pragma once
#include <QString>
#include <memory>

#include "platform/base/DateTime.h"
#include "platform/report/ReportEngine.h"

namespace receipts {

// The day a test's reports are due from its report days (seven characters,
// Monday first, "1" on a delivery day): the first delivery day after the test's
// day, into the next week when none is left in this one; the zero date when the
// text marks no day.
base::DateTime ReportDueDate(const base::DateTime& testDate, const QString& reportDays);

// The report-due date of a booked item, one rule for every receipt and slip: the
// next delivery day of its report days when the text is not blank (none marked:
// the zero date), else the booking day plus its days to report, a day more when
// it was booked after its cut-off hour.
base::DateTime ItemDueDate(const base::DateTime& booked, const QString& reportDays,
                           double reportTime, double cutOffHour);

// The weekly day off (lbwkdyoff): a line whose due date falls on it shows none.
// Names the due-date field and gives the details section its format handler.
void HideDueDatesOnDayOff(report::Section& details, report::ReportObject& dueField);

// The page a receipt lays out on: A5 when reppagesty is "A5" (any case, blanks
// around it), A4 for every other value.
bool ReceiptPageIsA5();

// The report-built receipt of style W for one receipt number: heading, test
// lines and footer over the booking's rows in memory (no table is made).
struct WindowsReceipt {
    std::unique_ptr<report::Report> report;
    QString receiptNo;  // as the booking stores it
    QString labNo;      // the booking's lab number
    bool billHeading = false;
    bool freeBooking = false;
};
WindowsReceipt BuildWindowsReceipt(const QString& receiptNo);

// The receipt of style R: the same receipt in one narrow column, one test a
// line, on a page four inches wide and as long as the receipt.
WindowsReceipt BuildFourInchReceipt(const QString& receiptNo);

// Prints the receipt without a dialog on the queue (the default for ""), marks it
// printed when the print went out and shows a failure.
report::OutputResult PrintReceiptAtOnce(const WindowsReceipt& receipt, const QString& printer);
// Writes the receipt's PDF and says where, or why not.
void ExportReceiptPdf(const WindowsReceipt& receipt);

// The file a receipt's PDF goes to: the PDF folder (pdflocapat, else the program
// folder) and "LabReceipt" + the lab number compacted and upper-cased + ".pdf".
QString ReceiptPdfPath(const QString& labNo);

// Marks the booking's receipt printed (labm.isprint 1), after a print that
// went out.
void MarkReceiptPrinted(const QString& receiptNo);

// The queue of printset.printer1 when the system has it (matched exactly), else
// "" (the default printer).
QString ReceiptPrinter();

}  // namespace receipts
