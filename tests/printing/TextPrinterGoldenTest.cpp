// The text page printer's work file of one fixture report, compared byte for byte
// with the files under golden/ by cmp: every printer code, line end, form feed
// and Windows-1252 byte as the printer receives it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "app/core/ProgramValues.h"
#include "app/core/Settings.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/fileName.h"
#include "app/printing/printclass.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace {

using printing::printclass;

std::string controlBytesShown(const QByteArray& bytes) {
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", u);
            out += hex;
            if (u == 10) out += '\n';
        } else {
            out += c;
        }
    }
    return out;
}

class TextPrinterGolden : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        lab.setSetting(QStringLiteral("sypg12inch"), QStringLiteral("N"));
        printing::InitPrinterControlCodes();
        savedHeading = core::programValues().ReportHeaderLines;
        // The laboratory heading as the settings hold it: the 12-inch option reloads
        // the settings while the report starts.
        lab.setSetting(QStringLiteral("syhead1"), QStringLiteral("CITY PATHOLOGY LABORATORY"));
        lab.setSetting(QStringLiteral("syhead2"), QStringLiteral("12 Hill Road, Lakeside"));
        lab.setSetting(QStringLiteral("syhead3"), QString());
        lab.setSetting(QStringLiteral("syhead4"), QStringLiteral("Phone 555 0100"));
        core::LoadReportHeaderSettings();
        printing::textPrintOptionsAsker() = [this] { return options; };
        printing::textPreviewShower() = [this](const QString& file) { previewed << file; };
    }
    void TearDown() override {
        printing::textPrintOptionsAsker() = &printing::fileName::ask;
        printing::textPreviewShower() = keepShower;
        core::programValues().ReportHeaderLines = savedHeading;
        lab.close();
    }

    // A receipt-like report of four pages: custom, laboratory and report heading,
    // a three-line footer with the page number, bold totals, characters inside
    // and outside Windows-1252, an empty mark and a form feed line.
    static void fixture(printclass& p) {
        p.setcustheader({QStringLiteral("BTEST REPORT"), QStringLiteral("Sheet {'^pageno'}")});
        p.setrepheader({QStringLiteral("Patient : A<B & C"), QString(),
                        QStringLiteral(u"Doctor : \u00c9mile Roux")});
        printing::PageFooterLines footer;
        footer.lines[0] = QStringLiteral("Checked by");
        footer.lines[2] = QStringLiteral("Page {'^pageno'} ends");
        footer.lines[4] = QStringLiteral("\x1bGThank you\x1bH");
        p.setpagefooter(footer);
        p.PrintPgFTOnLastPage = true;
    }
    static void body(printclass& p) {
        for (int i = 1; i <= 130; ++i) {
            if (i == 60)
                p.printline(QStringLiteral("\f"));
            else if (i == 25)
                p.printline(QStringLiteral("x@#y"));
            else if (i % 10 == 0)
                p.printline(QStringLiteral(u"\x1bGTotal\x1bH  \u20ac %1.00").arg(i));
            else
                p.printline(QStringLiteral(u"Line %1 caf\u00e9 \u20b9").arg(i));
        }
    }

    void expectGolden(const char* name) {
        const QString golden = QStringLiteral(CORV_TEXTPRINT_GOLDEN "/") + QLatin1String(name);
        const QString made = printclass::workFile();
        if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == QLatin1String("1")) {
            QFile::remove(golden);
            QFile::copy(made, golden);
        }
        QProcess cmp;
        cmp.start(QStringLiteral("cmp"), {golden, made});
        ASSERT_TRUE(cmp.waitForFinished());
        QFile f(made);
        EXPECT_EQ(cmp.exitCode(), 0)
            << name << ": " << cmp.readAllStandardOutput().toStdString() << "\n"
            << (f.open(QIODevice::ReadOnly) ? controlBytesShown(f.readAll())
                                            : std::string("<missing>"));
    }

    testsupport::LabDatabase lab;
    testsupport::ScriptedPrompter prompts;
    std::optional<printing::TextPrintOptions> options = printing::TextPrintOptions{};
    std::array<QString, 4> savedHeading;
    printing::TextPreviewShower keepShower = printing::textPreviewShower();
    QStringList previewed;
};

TEST_F(TextPrinterGolden, PreviewedReportWithHeadingsFootersAndPagesIsTheGoldenFile) {
    printclass p;
    fixture(p);
    ASSERT_TRUE(p.startReport(true, true));
    body(p);
    EXPECT_EQ(p.getpageno(), 4);
    EXPECT_TRUE(p.endrepo());
    EXPECT_EQ(previewed, QStringList{printclass::workFile()});
    expectGolden("paged.txt");
}

TEST_F(TextPrinterGolden, PageRangeWithTheTwelveInchLengthIsTheGoldenFile) {
    // Straight to the file "report.txt" of the program folder: pages 2 and 3
    // only, the 12-inch length command before the first line written.
    options->filname = QStringLiteral("report.txt");
    options->printAll = false;
    options->pageFrom = 2;
    options->pageTo = 3;
    options->pageLength12 = true;
    printclass p;
    fixture(p);
    ASSERT_TRUE(p.startReport());
    body(p);
    EXPECT_TRUE(p.endrepo());
    EXPECT_TRUE(previewed.isEmpty());
    expectGolden("range.txt");
}

TEST_F(TextPrinterGolden, EndlessPageWithAMarginAndNoFinalFormFeedIsTheGoldenFile) {
    printclass p;
    fixture(p);
    p.setpagelen(66);
    p.syleft = 3;
    p.skippage = false;
    p.setBreakpage(false);
    ASSERT_TRUE(p.startReport(true, true));
    body(p);
    EXPECT_TRUE(p.endrepo());
    expectGolden("endless.txt");
}

}  // namespace
