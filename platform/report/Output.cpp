/*
 * Takes a report's layout and sends its pages to a PDF file or a printer, drawing each one through
 * PageRenderer in twips. The dialog route collects options and hands them to the route without a
 * dialog, which picks and checks a target and passes a ready QPrinter to the shared page loop. PDF
 * export goes its own way, with a QPdfWriter over a save file. Failures come back as an
 * OutputResult with a text; nothing is shown to the user here.
 */
#include "Output.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include "Layout.h"
#include "Report.h"
#include "platform/base/ProgramFolder.h"
#include "platform/print/RawPrint.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace report {

namespace {
// Zero margins, because placed items already count their positions from the sheet's corner.
QPageLayout pageLayoutOf(const Report& report) {
    return QPageLayout(report.pageSize(), report.orientation(), QMarginsF(0, 0, 0, 0));
}
}  // namespace

OutputResult exportPdf(Report& report, const QString& path) {
    if (path.trimmed().isEmpty())
        return OutputResult::failure(QStringLiteral("No file name was given for the PDF file"));
    const Layout& layout = report.layout();
    // Private in the program folder; where the user chose, as the user's files are.
    const base::UsualFileMode mode(path);
    // The new file replaces the old one only once it is complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return OutputResult::failure(
            QStringLiteral("Cannot write the PDF file %1: %2").arg(path, file.errorString()));
    {
        // The writer is declared before the painter, so an early return destroys the painter
        // first. Both must be finished before the commit below, because ending the document still
        // writes to the file.
        QPdfWriter writer(&file);
        writer.setResolution(kTwipsPerInch);  // one device unit is one twip
        writer.setPageLayout(pageLayoutOf(report));
        writer.setTitle(report.title());
        writer.setCreator(QStringLiteral("Corvantis318"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return OutputResult::failure(QStringLiteral("Cannot write the PDF file %1").arg(path));
        }
        for (int i = 0; i < layout.pageCount(); ++i) {
            // begin() has already opened the first page; a break before it would leave a blank
            // one.
            if (i > 0) writer.newPage();
            PageRenderer::draw(painter, layout, i);
        }
        painter.end();
    }
    if (!file.commit())
        return OutputResult::failure(
            QStringLiteral("Cannot write the PDF file %1: %2").arg(path, file.errorString()));
    return OutputResult::ok();
}

std::optional<PrintOptions> askPrintOptions(const PrintOptions& initial, int pageCount) {
    PrintOptions start = initial;
    // The program's printer is filled in only when the caller named neither a printer nor a file.
    if (start.printer.isEmpty() && start.outputFile.isEmpty())
        start.printer = ui::ProgramPrinter::effectiveName();
    auto answer = ui::prompter().printSetup(start, pageCount);
    // A copy count of 0 or less in the answer becomes 1.
    if (answer) answer->copies = qMax(1, answer->copies);
    return answer;
}

OutputResult printReport(Report& report, const PrintOptions& options) {
    // A file name wins over a printer name, and none of the printer checks below apply to it.
    if (!options.outputFile.isEmpty()) {
        QPrinter file(QPrinter::HighResolution);
        file.setOutputFormat(QPrinter::PdfFormat);
        file.setOutputFileName(options.outputFile);
        return printOn(report, file, options);
    }
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    QString name = options.printer;
    if (name.isEmpty()) {
        name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty())
            return OutputResult::failure(installed.isEmpty()
                                             ? QStringLiteral("No printer is installed")
                                             : QStringLiteral("No default printer is set"));
    } else if (!installed.contains(name)) {
        return OutputResult::failure(
            QStringLiteral("The printer \"%1\" is not installed").arg(name));
    }
    // The pages go as a PDF document, which a raw text queue would hand to its
    // printer as text.
    if (const QString refused = rawprint::pageJobRefusal(name, false); !refused.isEmpty())
        return OutputResult::failure(refused);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    if (!printer.isValid())
        return OutputResult::failure(QStringLiteral("The printer \"%1\" cannot be used").arg(name));
    return printOn(report, printer, options);
}

OutputResult printWithDialog(Report& report, const PrintOptions& initial) {
    const auto options = askPrintOptions(initial, report.pageCount());
    // Cancelling is neither done nor failed, so a caller can stay silent about it.
    if (!options) return OutputResult::cancel();
    return printReport(report, *options);
}

OutputResult printOn(Report& report, QPrinter& printer, const PrintOptions& options) {
    const Layout& layout = report.layout();
    const int count = layout.pageCount();
    // Page numbers are 1-based and both ends are printed. With 5 pages, 3 to 9 prints 3, 4 and 5;
    // a start at 7 gives 7 > 5 and fails, as does a layout without pages (1 > 0).
    const int from = options.fromPage > 0 ? options.fromPage : 1;
    const int to = options.toPage > 0 ? qMin(options.toPage, count) : count;
    if (from > to)
        return OutputResult::failure(QStringLiteral("The pages to print are not in the report"));
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report));
    printer.setDocName(report.title().isEmpty() ? QStringLiteral("Report") : report.title());
    // Copies are printed here, collated, so every printer gives the same.
    printer.setCopyCount(1);
    const QString target = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                         : printer.printerName();
    QPainter painter;
    if (!painter.begin(&printer))
        return OutputResult::failure(
            QStringLiteral("The print job could not be started on \"%1\"").arg(target));
    // At 600 dots per inch this is 600 / 1440, about 0.417 device pixels per twip.
    const double scale = PageRenderer::scaleFor(printer.resolution());
    painter.scale(scale, scale);
    bool first = true;
    for (int copy = 0; copy < qMax(1, options.copies); ++copy)
        for (int p = from; p <= to; ++p) {
            // The break comes before each page but the first of the whole job, so it separates
            // copies too: 2 copies of pages 1 and 2 come out as 1, 2, 1, 2.
            if (!first && !printer.newPage()) {
                painter.end();
                return OutputResult::failure(QStringLiteral("The printer stopped the job"));
            }
            first = false;
            PageRenderer::draw(painter, layout, p - 1);
        }
    painter.end();
    // The state is read after end(), since a job can still fail while it is being finished.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return OutputResult::failure(QStringLiteral("The printer stopped the job"));
    return OutputResult::ok();
}

}  // namespace report
