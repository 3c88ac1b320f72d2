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

// Prints the sample labels of the lab number: every printlabel row of the booking
// whose gcode is one of `codes`, on lab2*1, on the printer of labelprinlab.txt (asked
// once through the printer chooser when the file is missing; closing the chooser
// prints nothing). `writeRows` runs first, in the transaction that the print's
// result decides: the rows it writes stay only when every label reached the
// printer. The program's printer is the one it was before, also when it followed
// the system's default. True when every label was handed to the printer.
bool printLabelforLab1(const QString& labno, const QStringList& codes, int startrow, int startcol,
                       int labelqty, bool forPreview, bool showLabelDialog = false,
                       const QString& labelcode = {}, const std::function<void()>& writeRows = {});

}  // namespace labels
