// The text page printer's bytes: paging, headings, footers, page ranges and the
// end of a report, read back from the file it wrote.
#include <gtest/gtest.h>

#include <QFile>

#include "app/core/ProgramValues.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/fileName.h"
#include "app/printing/printclass.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace {

using printing::printclass;

// Bytes of a report written straight to the file "out.txt" of the program folder.
class TextPagePrinter : public testing::Test {
protected:
    // The database is opened first because the setting is stored in it. Clearing the heading lines
    // gives each test a known start, and the replaced asker answers from options instead of
    // opening the dialog, counting its calls in asked.
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        lab.setSetting(QStringLiteral("sypg12inch"), QStringLiteral("N"));
        printing::InitPrinterControlCodes();
        savedHeading = core::programValues().ReportHeaderLines;
        core::programValues().ReportHeaderLines = {};
        printing::textPrintOptionsAsker() = [this]() -> std::optional<printing::TextPrintOptions> {
            ++asked;
            return options;
        };
        options->filname = QStringLiteral("out.txt");
    }
    void TearDown() override {
        // The asker installed by SetUp captures this, so it must not outlive the fixture.
        printing::textPrintOptionsAsker() = &printing::fileName::ask;
        core::programValues().ReportHeaderLines = savedHeading;
        lab.close();
    }
    QByteArray output() const {
        QFile f(folder.file(QStringLiteral("out.txt")));
        // A marker instead of an empty array lets a failure tell a file that was never written
        // from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The lines of the output split at CR LF (the last piece after the last CR LF
    // is the report's end).
    QList<QByteArray> lines() const { return output().split('\n'); }

    testsupport::LabDatabase lab;
    // Refers into lab, so lab has to stay declared above it.
    testsupport::TempProgramFolder& folder = lab.folder;
    testsupport::ScriptedPrompter prompts;
    // What the asker returns. Tests change its fields before startReport, or reset it to stand for
    // a dialog that was cancelled.
    std::optional<printing::TextPrintOptions> options = printing::TextPrintOptions{};
    std::array<QString, 4> savedHeading;
    int asked = 0;
};

// Control bytes written out, so that a failure reads.
std::string shown(const QByteArray& bytes) {
    std::string out;
    for (char c : bytes) {
        // char may be signed; without the cast a byte such as E9 would be negative, miss the test
        // above 126 and be printed with leading FFs.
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

// Uses the program's own CentreJustify, so the tests check which width a line is centred in, not
// how centring works.
QByteArray centred(const char* text, int width) {
    return core::CentreJustify(base::Value(QString::fromLatin1(text)), width).toLatin1();
}

// Both ends are included: numbered(71, 75) is five lines.
QByteArray numbered(int from, int to) {
    QByteArray out;
    for (int i = from; i <= to; ++i) out += "L" + QByteArray::number(i) + "\r\n";
    return out;
}

TEST_F(TextPagePrinter, SeventyLinesMakeAPageAndTheReportEndsWithABareFormFeed) {
    printclass p;
    p.PRINHEADER = false;
    ASSERT_TRUE(p.startReport(true, false));
    for (int i = 1; i <= 75; ++i) p.printline(QStringLiteral("L%1").arg(i));
    EXPECT_EQ(p.getpageno(), 2);
    EXPECT_TRUE(p.endrepo());
    EXPECT_EQ(shown(output()), shown(numbered(1, 70) + "\x0c\r\n" + numbered(71, 75) + "\x0c"));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(printclass::channelOpen());
}

TEST_F(TextPagePrinter, TextIsWindows1252WithAQuestionMarkForWhatItCannotHold) {
    printclass p;
    p.PRINHEADER = false;
    // With skippage off the report ends in four blank lines instead of a form feed, which accounts
    // for the extra CR LFs below.
    p.skippage = false;
    ASSERT_TRUE(p.startReport(true, false));
    p.printline(QStringLiteral(u"Caf\u00e9 \u20ac5 \u20b9"));
    EXPECT_TRUE(p.endrepo());
    // The literal is split because a hex escape takes every hex digit after it: \x80 followed
    // directly by 5 would be read as one escape. The euro sign is 80 and é is E9 in Windows-1252,
    // and the rupee sign has no place there.
    EXPECT_EQ(output(), QByteArray("Caf\xe9 \x80"
                                   "5 ?\r\n\r\n\r\n\r\n\r\n"));
}

TEST_F(TextPagePrinter, MarginEmptyMarksAndBlankLinesFollowTheLineRules) {
    printclass p;
    p.PRINHEADER = false;
    p.syleft = 3;
    ASSERT_TRUE(p.startReport(true, false));
    p.printline(QStringLiteral("A"));
    // A text containing @# comes out as an entirely empty line, without even the left margin, yet
    // it counts as a line.
    p.printline(QStringLiteral("x@#y"));
    p.printline(QString(), false);  // not written, not counted
    p.printline(QStringLiteral("  "), false);
    p.printline(QString());  // written and counted
    // The counter names the next line to be written: three lines have gone out, so it is 4.
    EXPECT_EQ(p.getcurrline(), 4);
    EXPECT_TRUE(p.endrepo());
    // The third line is the forced blank one, and unlike the @# line it carries the margin of
    // three blanks.
    EXPECT_EQ(shown(output()), shown(QByteArray("   A\r\n\r\n   \r\n\x0c")));
}

TEST_F(TextPagePrinter, PageLengthCommandGoesOnceBeforeTheFirstWrittenLine) {
    printclass p;
    p.PRINHEADER = false;
    p.setpagelen(66);
    options->pageLength12 = true;  // a length is pending: the dialog's 72 is not sent
    ASSERT_TRUE(p.startReport(true, false));
    // The choice in the dialog is still stored, replacing the N from SetUp, even though its length
    // is not sent.
    EXPECT_EQ(core::GetSetting(QStringLiteral("sypg12inch")), QStringLiteral("Y"));
    p.printline(QStringLiteral("A"));
    p.printline(QStringLiteral("B"));
    EXPECT_TRUE(p.endrepo());
    // The command is ESC, C and the length as one byte; 66 is the letter B, and the A after it is
    // already the text. The literal is split because C, B and A are hex digits too. No second
    // command precedes the second line.
    EXPECT_EQ(output(), QByteArray("\x1b"
                                   "CBA\r\nB\r\n\x0c"));
}

TEST_F(TextPagePrinter, PageLengthOutsideWhatTheCommandTakesIsNeverSent) {
    // Just above and below what is accepted, and a negative number. Each must be refused by
    // setpagelen itself and leave no pending command.
    for (int length : {0, 128, -5}) {
        printclass p;
        p.PRINHEADER = false;
        p.setpagelen(length);
        EXPECT_FALSE(p.ISPRINTERPAGELEN) << length;
        // Setting the printable lines changes only the paging; it sends no command either.
        p.setPrintableLines(72);
        ASSERT_TRUE(p.startReport(true, false));
        p.printline(QStringLiteral("A"));
        EXPECT_TRUE(p.endrepo());
        EXPECT_EQ(shown(output()), shown(QByteArray("A\r\n\x0c"))) << length;
    }
}

TEST_F(TextPagePrinter, PageRangeWritesOnlyItsPagesButCountsTheOthers) {
    options->printAll = false;
    options->pageFrom = 2;
    options->pageTo = 3;
    printclass p;
    p.PRINHEADER = false;
    ASSERT_TRUE(p.startReport(true, false));
    for (int i = 1; i <= 280; ++i) p.printline(QStringLiteral("L%1").arg(i));
    // 280 lines are exactly four pages of 70, and the page turns right after its last line, so the
    // counter already stands at 5.
    EXPECT_EQ(p.getpageno(), 5);
    EXPECT_TRUE(p.endrepo());
    // Pages 2 and 3 each bring their form feed with CR LF. The report's closing form feed is
    // written although the counter is past the range.
    EXPECT_EQ(shown(output()),
              shown(numbered(71, 140) + "\x0c\r\n" + numbered(141, 210) + "\x0c\r\n\x0c"));
}

TEST_F(TextPagePrinter, WithoutPageBreaksThePageNeverEnds) {
    printclass p;
    p.PRINHEADER = false;
    p.setBreakpage(false);
    ASSERT_TRUE(p.startReport(true, false));
    for (int i = 1; i <= 150; ++i) p.printline(QStringLiteral("L%1").arg(i));
    EXPECT_EQ(p.getpageno(), 1);
    EXPECT_TRUE(p.endrepo());
    EXPECT_EQ(shown(output()), shown(numbered(1, 150) + "\x0c"));
}

TEST_F(TextPagePrinter, FormFeedLineEndsThePageWithoutAHeading) {
    core::programValues().ReportHeaderLines = {"LAB", "Road", "", ""};
    printclass p;
    ASSERT_TRUE(p.startReport(true, false));
    p.printline(QStringLiteral("A"));
    p.printline(QString(QChar(12)));
    EXPECT_EQ(p.getcurrline(), 1);
    EXPECT_EQ(p.valcoll->item(QStringLiteral("PAGENO")).toText(), QStringLiteral("2"));
    p.printline(QStringLiteral("B"));
    EXPECT_TRUE(p.endrepo());
    // The two empty heading lines take no room on the page, and the page number follows the second
    // line.
    const QByteArray head =
        "\x0e" + centred("LAB", 39) + "\x0e\r\n" + centred("Road", 75) + " 1\r\n";
    EXPECT_EQ(shown(output()), shown(head + "A\r\n\x0c\r\nB\r\n\x0c"));
}

TEST_F(TextPagePrinter, FooterTakesTheLastLinesOfEveryPageAndOfTheLastOne) {
    printclass p;
    p.PRINHEADER = false;
    p.PrintPgFTOnLastPage = true;
    printing::PageFooterLines footer;
    footer.lines[0] = QStringLiteral("F1");
    footer.lines[1] = QStringLiteral("F2");
    footer.lines[2] = QStringLiteral("F3");
    p.setpagefooter(footer);
    EXPECT_TRUE(p.haspagefooter);
    EXPECT_EQ(p.pagefooterlines, 3);
    ASSERT_TRUE(p.startReport(true, false));
    // Three footer lines leave 70 - 3 = 67 for the body, so 77 lines fill page 1 and put 10 on
    // page 2.
    for (int i = 1; i <= 77; ++i) p.printline(QStringLiteral("L%1").arg(i));
    EXPECT_TRUE(p.endrepo());
    // The split is at LF, so every piece but the last keeps its CR. Page 1 takes 71 pieces, its 70
    // lines and the form feed, and page 2 therefore starts at index 71.
    const QList<QByteArray> out = lines();
    // Page 1: 67 body lines, the footer on lines 68 to 70, the form feed.
    EXPECT_EQ(out[66], "L67\r");
    EXPECT_EQ(out[67], "F1\r");
    EXPECT_EQ(out[69], "F3\r");
    EXPECT_EQ(out[70], "\x0c\r");
    // The last page: 10 body lines, blank lines, the footer on the same lines 68 to
    // 70 as on page 1, then the report's form feed.
    EXPECT_EQ(out[71], "L68\r");
    EXPECT_EQ(out[80], "L77\r");
    for (int i = 81; i < 71 + 67; ++i) EXPECT_EQ(out[i], "\r") << i;
    EXPECT_EQ(out[71 + 67], "F1\r");
    EXPECT_EQ(out[71 + 69], "F3\r");
    EXPECT_EQ(out[71 + 70], "\x0c");
    EXPECT_EQ(out.size(), 71 + 71);
}

TEST_F(TextPagePrinter, HeadingComesInItsOrderOnEveryPage) {
    core::programValues().ReportHeaderLines = {"LAB", "Road", "City", ""};
    printclass p;
    p.sytop = 2;
    p.setcustheader({QStringLiteral("BCUSTOM"), QString(), QStringLiteral("plain")});
    p.setrepheader({QStringLiteral("R1"), QString(), QStringLiteral("R3")});
    p.EXTRALINE1 = QStringLiteral("X1");
    p.EXTRALINE2 = QStringLiteral("  ");
    ASSERT_TRUE(p.startReport(true, false));
    // startReport has already printed the heading, before any printline.
    EXPECT_EQ(p.getcurrline(), 12);
    for (int i = 1; i <= 58; ++i) p.printline(QStringLiteral("L%1").arg(i));
    EXPECT_EQ(p.getpageno(), 1);
    p.printline(QStringLiteral("L59"));
    EXPECT_EQ(p.getpageno(), 2);
    p.printline(QStringLiteral("L60"));
    EXPECT_TRUE(p.endrepo());
    const QList<QByteArray> out = lines();
    EXPECT_EQ(out[0], "\r");
    EXPECT_EQ(out[1], "\r");
    // The leading B of the custom line is not printed; it makes the line centred and enclosed in
    // ESC G and ESC H, while the line without it goes out as it is.
    EXPECT_EQ(out[2], "\x1bG" + centred("CUSTOM", 75) + "\x1bH\r");
    EXPECT_EQ(out[3], "plain\r");
    EXPECT_EQ(out[4], "\x0e" + centred("LAB", 39) + "\x0e\r");
    EXPECT_TRUE(out[5].endsWith(" 1\r"));
    EXPECT_EQ(out[6], centred("City", 78) + "\r");
    EXPECT_EQ(out[7], "\r");
    EXPECT_EQ(out[8], "R1\r");
    EXPECT_EQ(out[9], "R3\r");
    EXPECT_EQ(out[10], "X1\r");
    EXPECT_EQ(out[11], "L1\r");
    EXPECT_EQ(out[69], "L59\r");
    EXPECT_EQ(out[70], "\x0c\r");
    EXPECT_TRUE(out[71 + 5].endsWith(" 2\r"));
    EXPECT_EQ(out[71 + 11], "L60\r");
}

TEST_F(TextPagePrinter, HeadingLongerThanAPageIsPrintedOnceWithoutLooping) {
    printclass p;
    p.PRINHEADER = false;
    // More top lines than the 70 of a page. The page may turn only after a body line, otherwise
    // each new heading would overflow again and the report would never get on.
    p.sytop = 80;
    ASSERT_TRUE(p.startReport(true, false));
    EXPECT_EQ(p.getpageno(), 1);
    p.printline(QStringLiteral("A"));
    EXPECT_EQ(p.getpageno(), 2);
    EXPECT_TRUE(p.endrepo());
}

TEST_F(TextPagePrinter, HeadingAndFooterLinesAreKeptAsTheirMembersSetThem) {
    printclass p;
    p.setrepheader({QStringLiteral("a"), QStringLiteral("b")});
    // Numbers past the end fall on the last line: 40 lands in index 32.
    p.setheaderLine(40, QStringLiteral("last"));
    EXPECT_EQ(p.repline[32], QStringLiteral("last"));
    p.ReplaceHeaderLine(20, QStringLiteral("never"));
    EXPECT_EQ(p.repline[19], QString());
    // A new heading replaces the whole old one, including the last line set above.
    p.setrepheader({QStringLiteral("only")});
    EXPECT_EQ(p.repline[1], QString());
    EXPECT_EQ(p.repline[32], QString());

    printing::PageFooterLines blank;
    // A footer of blanks alone counts as no footer and reserves no lines.
    blank.lines[3] = QStringLiteral("   ");
    p.setpagefooter(blank);
    EXPECT_FALSE(p.haspagefooter);
    EXPECT_EQ(p.pagefooterlines, 0);

    printing::PageFooterLines report;
    report.lines[0] = QStringLiteral("T1");
    report.lines[9] = QStringLiteral("T10");
    report.IsReportFooter = true;
    // A report footer takes its line count from RepFtLines, so it is 5 here although the tenth
    // line is filled.
    report.RepFtLines = 5;
    p.setpagefooter(report);
    EXPECT_FALSE(p.haspagefooter);
    EXPECT_TRUE(p.RFexist);
    EXPECT_EQ(p.pagefooterlines, 5);
}

TEST_F(TextPagePrinter, AbandonedPrintWritesNothingAndSaysSo) {
    // The asker now returns nothing. After the failed startReport, printline has no effect and
    // endrepo returns false, without a file being created.
    options.reset();
    printclass p;
    EXPECT_FALSE(p.startReport(true, false));
    p.printline(QStringLiteral("A"));
    EXPECT_FALSE(p.endrepo());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("out.txt"))));
    EXPECT_FALSE(printclass::channelOpen());
}

TEST_F(TextPagePrinter, OneTextReportHoldsTheChannelAndADroppedOneFreesIt) {
    {
        printclass first;
        ASSERT_TRUE(first.startReport(false, false));
        EXPECT_TRUE(printclass::channelOpen());
    }
    EXPECT_FALSE(printclass::channelOpen());

    // Held by pointer so that it can be destroyed below while the second report is still printing.
    auto first = std::make_unique<printclass>();
    ASSERT_TRUE(first->startReport(false, false));
    // A second report while the first is open closes the first's channel, says
    // why, and asks again where it goes.
    prompts.expectMessage(QStringLiteral("NO FILE NAME File already open"));
    printclass second;
    second.PRINHEADER = false;
    EXPECT_TRUE(second.startReport(true, false));
    // One for the report in the block, one for first, and two for second, which asks again after
    // the message.
    EXPECT_EQ(asked, 4);
    // first has lost its channel, so this line must not reach the second report's file; destroying
    // first must not close the channel that second now holds.
    first->printline(QStringLiteral("lost"));
    first.reset();
    second.printline(QStringLiteral("kept"));
    EXPECT_TRUE(second.endrepo());
    EXPECT_EQ(shown(output()), shown(QByteArray("kept\r\n\x0c")));
}

TEST_F(TextPagePrinter, PortNameGoesToTheDeviceOfItsSetting) {
    // A name that is no port goes to the program folder. Port names match in either case, and prn
    // leads to the same device as LPT1.
    EXPECT_EQ(printclass::outputPathFor(QStringLiteral("report.txt")),
              folder.file(QStringLiteral("report.txt")));
    EXPECT_EQ(printclass::outputPathFor(QStringLiteral("LPT1")), QStringLiteral("/dev/usb/lp0"));
    EXPECT_EQ(printclass::outputPathFor(QStringLiteral("lpt2")), QStringLiteral("/dev/usb/lp1"));
    EXPECT_EQ(printclass::outputPathFor(QStringLiteral("prn")), QStringLiteral("/dev/usb/lp0"));
}

}  // namespace
