#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace labels {

// The label printer file: labelprinlab.txt in the program folder, its whole content
// the label printer's name in Windows-1252, no line end.
QString LabelPrinterFile();
// The name it holds, or nothing when there is no file.
std::optional<QString> ReadLabelPrinterName();
void WriteLabelPrinterName(const QString& name);

// The resolution stored with the label printer's choice, for a printer whose
// queue reports none: labelprindpi.txt beside the printer file, the dots an inch
// in digits. 0 when none is stored or `queue` is not the label printer of the file.
int StoredLabelPrinterDpi(const QString& queue);

// Asks for the label printer through the printer chooser, the last choice (or the
// program's printer) proposed, with its resolution where the queue reports none;
// the choice is stored as the label printer. Nothing when the chooser was closed
// without a choice.
std::optional<QString> ChooseLabelPrinter();

// Said when a booking is found cancelled as its labels are about to print.
QString CancelledLabelsMessage();

// Prints the sample labels of the lab number: every printlabel row of the booking
// whose gcode is one of `codes`, on lab2*1, on the printer of labelprinlab.txt (asked
// once through the printer chooser when the file is missing; closing the chooser
// prints nothing). `writeRows` runs first, through the booking's door
// (WriteBookingMarks), committed before the print: the printlabel rows it adds are
// taken back unless every label reached the printer. A booking cancelled or deleted
// meanwhile prints nothing and says so. The program's printer is the one it was before, also when
// it followed the system's default. True when every label was handed to the printer.
bool printLabelforLab1(const QString& labno, const QStringList& codes, int startrow, int startcol,
                       int labelqty, bool forPreview, bool showLabelDialog = false,
                       const QString& labelcode = {}, const std::function<void()>& writeRows = {});

}  // namespace labels
