#pragma once
#include <QString>

#include "platform/ui/ProgramPrinter.h"

namespace printing {

// What Printer Configuration names a printer for: receipts (printset.printer1)
// and reports (printset.printer2).
enum class PrinterRole { Receipt, Report };

// The queue printset names for that role when this workstation has it (the name
// compared without regard to case and surrounding blanks, as the print system
// compares queue names), else "" (also on a database without the table).
QString ConfiguredPrinter(PrinterRole role);

// Where a print of a role goes: the configured queue, or else the program's
// printer (the system's default unless a screen chose one), with `notice` saying
// in plain words why it is not the configured one ("" when it is). `queue` is ""
// when there is no printer at all.
struct PrinterChoice {
    QString queue;
    QString notice;
};
PrinterChoice PrinterFor(PrinterRole role);

// While it lives, the program prints on the printer of `role`: everything a print
// reads of the program's printer (its options dialog's "Current Printer :" and
// Set Printer, the raw job, the page window's paper and pages) then reads that
// printer. It puts the program's printer back when it goes, so a receipt printed
// on the receipt printer leaves the next report where it was; a printer the user
// chose meanwhile (userChose) is the program's printer from then on, as a choice
// of Set Printer always is.
class RolePrinting {
public:
    explicit RolePrinting(PrinterRole role);
    ~RolePrinting();
    RolePrinting(const RolePrinting&) = delete;
    RolePrinting& operator=(const RolePrinting&) = delete;

    // This print goes to `queue`, chosen for it (a page window's own choice): the
    // program's printer while this lives, and nothing needs telling about it.
    void choose(const QString& queue);
    // The user chose a printer (Set Printer, Show Printers): the program's printer
    // from now on, also once the prints under way have gone, which no longer tell
    // of their configured printer.
    static void userChose(const QString& queue);

    // The notice of the print under way: why it does not go to its configured
    // printer, or that there is no printer at all; "" when all is as configured.
    static QString notice();
    // What a print that found no printer to go to says.
    static QString noPrinterMessage();

private:
    // The program's printer to put back.
    bool followedDefault_;
    QString before_;
    RolePrinting* outer_;
    PrinterChoice choice_;
};

}  // namespace printing
