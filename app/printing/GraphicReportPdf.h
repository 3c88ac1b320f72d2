#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class QFont;

namespace printing {

struct GraphicReport;

// Every page of a previewed report as a PDF 1.3 file of the program's own writer:
// the page as large as the window (8 x 11 inches without a printer), ASCII85,
// the texts in Courier New and Courier New Bold, both carried in the file, with the
// baseline at the text's top plus the font's ascent, as the screen draws it, and
// the pictures (logo, photograph, barcodes) in their boxes as on paper; ruled
// lines are left out.
// Throws base::Error when the file cannot be written; the old file is kept then.
void ExportGraphicReportPdf(const GraphicReport& report, QString path);

// The TrueType font program the system draws `font` with (its metric-compatible
// twin where the font itself is not installed), put together from the font's
// tables; empty when it is no TrueType font.
QByteArray TrueTypeProgram(const QFont& font);

// One page as the printer gets it: a PDF page of the page's size at 1440 dots an
// inch, so every position and size goes to the paper in twips from the top left,
// unscaled, with no margin of its own; drawn by the same renderer as the screen.
QByteArray PrintedPage(const GraphicReport& report, int page);

// Hands a report's PDF to the mail window; set by messaging's registration, unset
// until then. True when the mail left.
using ReportMailer = std::function<bool(const QString& pdfPath)>;
ReportMailer& reportMailer();

}  // namespace printing
