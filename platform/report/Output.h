#pragma once
#include <QString>
#include <optional>

#include "platform/ui/Prompter.h"

class QPrinter;

namespace report {

class Report;

// How an output ended. A caller marks a report printed only on Done.
struct OutputResult {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    QString error;  // Failed: what went wrong, to show the user

    bool done() const { return status == Status::Done; }
    bool cancelled() const { return status == Status::Cancelled; }
    bool failed() const { return status == Status::Failed; }
    static OutputResult ok() { return {}; }
    static OutputResult cancel() { return {Status::Cancelled, {}}; }
    static OutputResult failure(const QString& why) { return {Status::Failed, why}; }
};

// Writes every page to a PDF file, without asking anything; a file already there
// is replaced, and it stays as it was when the new one cannot be written.
OutputResult exportPdf(Report& report, const QString& path);

// What to print: the printer's queue name exactly as the system lists it ("" for
// the system's default printer), copies, and a page range (0 and 0 for all pages);
// a print dialog's "print to file" gives a PDF file in place of the printer. It is
// what the prompter's print dialog settles.
using PrintOptions = ui::PrintChoice;

// Asks for printer, copies and pages through the prompter's print dialog, starting
// from `initial`; nothing when the user cancels. A run of several reports asks once
// and prints each with the answer.
std::optional<PrintOptions> askPrintOptions(const PrintOptions& initial, int pageCount);
// Prints without a dialog. Fails when the printer is not installed, when there is
// no printer at all, when it is a raw text queue, or when the job cannot be started.
OutputResult printReport(Report& report, const PrintOptions& options);
// Asks, then prints; Cancelled when the dialog was cancelled.
OutputResult printWithDialog(Report& report, const PrintOptions& initial = {});
// Draws the chosen pages on a printer the caller has set up (a print-to-file
// printer in tests, for instance), copies included.
OutputResult printOn(Report& report, QPrinter& printer, const PrintOptions& options);

}  // namespace report
