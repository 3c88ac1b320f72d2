// Printing through QPrinter: chosen pages and copies, the printer by its exact
// queue name or the default, the dialog through the prompter, failures reported.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "ReportTesting.h"
#include "support/PdfTools.h"
#include "support/ScriptedPrompter.h"

namespace {

// Pages 2 to 9 of a three-page report come down to pages 2 and 3, and two copies of them make four
// printed pages.
TEST(Printing, PrintsTheChosenPagesAsOftenAsAskedFromTheOneLayout) {
    auto r = reporttest::demoReport(40);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // With PDF output QPrinter needs no installed printer, and the result can be read back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    report::PrintOptions options;
    options.copies = 2;
    options.fromPage = 2;
    options.toPage = 9;  // past the end: up to the last page
    ASSERT_TRUE(report::printOn(*r, printer, options).done());
    const QStringList pages = testsupport::pdfPageTexts(dir.filePath("printed.pdf"));
    // The loop below reads four entries, so a wrong count stops the test here.
    ASSERT_EQ(pages.size(), 4);
    // Copies come out collated: the whole range is printed, then repeated, giving 2, 3, 2, 3 and
    // not 2, 2, 3, 3.
    const char* expected[] = {"Page 2 of 3", "Page 3 of 3", "Page 2 of 3", "Page 3 of 3"};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pages[i].contains(expected[i])) << i;
    // The printed page carries the texts at the places the PDF export gives them.
    ASSERT_TRUE(report::exportPdf(*r, dir.filePath("export.pdf")).done());
    const auto printedWords = testsupport::pdfWords(dir.filePath("printed.pdf"));
    const auto exportedWords = testsupport::pdfWords(dir.filePath("export.pdf"));
    // The first printed page is page 2 of the report, so page 1 of one file is compared with page
    // 2 of the other.
    const auto* a = testsupport::findWord(printedWords, "Page", 1);
    const auto* b = testsupport::findWord(exportedWords, "Page", 2);
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->xMin, b->xMin, 0.5);
    EXPECT_NEAR(a->yMin, b->yMin, 0.5);

    report::PrintOptions none;
    // A last page past the end is cut back, but a first page past the end leaves nothing to print,
    // and that is a failure, not an empty success.
    none.fromPage = 5;
    EXPECT_TRUE(report::printOn(*r, printer, none).failed());
}

TEST(Printing, APrinterIsFoundByItsExactQueueNameOrTheDefaultElseTheCallerHearsWhy) {
    testsupport::ScriptedPrompter prompter;  // printing without a dialog asks nothing
    auto r = reporttest::demoReport(2);
    report::PrintOptions options;
    options.printer = "Corvantis Test Queue That Is Not There";
    const report::OutputResult missing = report::printReport(*r, options);
    EXPECT_TRUE(missing.failed());
    EXPECT_EQ(missing.error,
              "The printer \"Corvantis Test Queue That Is Not There\" is not installed");
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    // What can be checked depends on the machine. With a printer installed, its name is asked for
    // in the other case, lower if it is all capitals and upper otherwise, and must not be found.
    // With none installed, asking for the default must give its own message.
    if (!installed.isEmpty()) {
        options.printer = installed.first().toUpper() == installed.first()
                              ? installed.first().toLower()
                              : installed.first().toUpper();
        EXPECT_TRUE(report::printReport(*r, options).failed()) << "names are exact";
    } else {
        // Empty options name no printer, which asks for the default one.
        const report::OutputResult noPrinter = report::printReport(*r, {});
        EXPECT_TRUE(noPrinter.failed());
        EXPECT_EQ(noPrinter.error, "No printer is installed");
    }
}

TEST(Printing, TheDialogIsAskedOnceForARunAndACancelPrintsNothing) {
    testsupport::ScriptedPrompter prompter;
    auto r = reporttest::demoReport(2);
    prompter.expectPrintSetup(std::nullopt);
    // A cancel is a result of its own, so callers can tell it from a failure and need not report
    // an error.
    EXPECT_TRUE(report::printWithDialog(*r).cancelled());

    ui::PrintChoice choice;
    choice.printer = "Ward Printer";
    choice.copies = 3;
    choice.fromPage = 1;
    choice.toPage = 1;
    prompter.expectPrintSetup(choice);
    report::PrintOptions start;
    // The options passed in are what the dialog starts from, as the recorded question shows; the
    // user's choice then replaces them.
    start.printer = "Front Desk";
    const auto options = report::askPrintOptions(start, 1);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->printer, "Ward Printer");
    EXPECT_EQ(options->copies, 3);
    EXPECT_EQ(options->fromPage, 1);
    EXPECT_EQ(prompter.asked().back().text, "printer Front Desk, 1 pages");
    // The answer serves every report of the run; none of them asks again.
    QTemporaryDir dir;
    for (int i = 0; i < 3; ++i) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QString("%1.pdf").arg(i)));
        EXPECT_TRUE(report::printOn(*reporttest::demoReport(2), printer, *options).done());
        // Three copies of page 1 make three pages in each file.
        EXPECT_EQ(testsupport::pdfInfo(dir.filePath(QString("%1.pdf").arg(i))).pages, 3);
    }
    // The two questions are the cancelled one and the one from askPrintOptions; the three print
    // runs added none.
    EXPECT_EQ(prompter.asked().size(), 2u);

    // The dialog's "print to file" prints into that PDF file.
    ui::PrintChoice toFile;
    // No printer is chosen here; the file name alone decides where the output goes.
    toFile.outputFile = dir.filePath("chosen.pdf");
    prompter.expectPrintSetup(toFile);
    EXPECT_TRUE(report::printWithDialog(*r).done());
    EXPECT_EQ(testsupport::pdfInfo(toFile.outputFile).pages, 1);
    // The folder does not exist, so the file cannot be created, and the error has to name the path
    // that was chosen.
    toFile.outputFile = dir.filePath("missing/chosen.pdf");
    prompter.expectPrintSetup(toFile);
    const report::OutputResult bad = report::printWithDialog(*r);
    EXPECT_TRUE(bad.failed());
    EXPECT_TRUE(bad.error.contains("missing/chosen.pdf")) << bad.error.toStdString();
}

}  // namespace
