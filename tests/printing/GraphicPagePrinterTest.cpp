// The graphic page printer: lines cut into runs on pages of twips, paging by rows,
// the page heading and footer, and the window that shows the pages.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "app/core/ProgramValues.h"
#include "app/core/TableDeclarations.h"
#include "app/core/TextUtilities.h"
#include "app/core/frmDetailError.h"
#include "app/core/schema/PermanentTables.h"
#include "app/printing/GraphicReportPdf.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/fileName.h"
#include "app/printing/printclass.h"
#include "app/printing/repwin.h"
#include "app/printing/repwinView.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/LabDatabase.h"
#include "support/PrivateCups.h"
#include "support/ScriptedPrompter.h"

namespace {

using printing::repwin;

// One run of text as it was placed on a page. Positions are in twips, 1440 to the inch, and left
// plus width is where the next run of the same line begins, which is how the tests check that runs
// join without a gap.
struct Label {
    QString text;
    int left, top, width;
    double size;
    bool bold;
};

// Picks the texts out of the page dump in the order the dump gives them; rules and pictures are
// skipped but empty texts are kept. The tests index into this order, so an empty run after a
// closing code or a blank margin row counts as an entry. The result is a snapshot and has to be
// fetched again after further printing.
std::vector<Label> labels(const repwin& w, int page) {
    std::vector<Label> out;
    for (const QJsonValue& v : w.pages()->layout.dumpPage(page)) {
        const QJsonObject o = v.toObject();
        if (o["kind"].toString() != "text") continue;
        out.push_back({o["text"].toString(), o["left"].toInt(), o["top"].toInt(),
                       o["width"].toInt(), o["size"].toDouble(), o["bold"].toBool()});
    }
    return out;
}

// The top in twips of a text row, counted from 1. Rows are 240 twips apart, a sixth of an inch,
// below an offset of 100: row(1) is 340 and row(63) is 15220, still inside a sheet of 15840.
int row(int r) {
    return r * 240 + 100;
}

class GraphicPagePrinter : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        printing::InitPrinterControlCodes();
        // The heading lines are program-wide state, so they are kept before being replaced and put
        // back in TearDown. The third line is left empty on purpose: it still takes a row in the
        // heading, which HeadingAndFooterComeOnTheirRows counts.
        saved = core::programValues().ReportHeaderLines;
        core::programValues().ReportHeaderLines = {"CITY LAB", "Main Road", "", "Phone 1"};
    }
    void TearDown() override {
        core::programValues().ReportHeaderLines = saved;
        lab.close();
    }
    testsupport::LabDatabase lab;
    // Messages and printer choices are announced here before the step that raises them, so each
    // expectMessage or expectPrinter stands ahead of its key press.
    testsupport::ScriptedPrompter prompts;
    std::array<QString, 4> saved;
    // Escape codes as a caller puts them into a line: G and H switch bold on and off, SO and DC4
    // enclose large print. They steer how the line is cut and are not part of the drawn text.
    const QString G = QString(QChar(27)) + "G", H = QString(QChar(27)) + "H";
    const QString SO = QString(QChar(14)), DC4 = QString(QChar(20));
};

TEST_F(GraphicPagePrinter, MembersOfTheTextPrinterAloneAreNotFound) {
    repwin w;
    // The call goes through the base class, as a caller holding either printer would make it.
    // Setting the page number throws on the graphic printer and works on the text printer, while
    // getcurrform gives 0 on both.
    printing::PagePrinter& window = w;
    EXPECT_THROW(window.setpageno(3), printing::MemberNotFound);
    printing::printclass text;
    printing::PagePrinter& printer = text;
    printer.setpageno(3);
    EXPECT_EQ(printer.getpageno(), 3);
    EXPECT_FALSE(printer.getcurrform());
    EXPECT_EQ(window.getcurrform(), 0);
    // This setter stands for two changes, the page length itself and the flag that a length has
    // been set.
    window.setPrintableLines(40);
    EXPECT_EQ(w.pglen, 40);
    EXPECT_TRUE(w.setpglen);
}

TEST_F(GraphicPagePrinter, WithTheDosViewTheTextPreviewShowsAndThePagesClose) {
    repwin w;
    w.PRINHEADER = false;
    w.showDosView = true;
    ASSERT_TRUE(w.startReport());
    w.printline(G + "Total" + H);
    QString shown;
    // The preview is modal and holds endrepo until it is closed, so the closing step must be
    // queued beforehand; it runs from the preview's own event loop. If no preview is up, the
    // ASSERT leaves just this lambda, and shown stays empty and fails the check below.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->objectName(), "frmDosEDit");
        shown = preview->findChild<QPlainTextEdit*>("Text1")->toPlainText();
        preview->close();
    });
    ASSERT_TRUE(w.endrepo());
    EXPECT_TRUE(shown.contains("Total")) << shown.toStdString();
    QPointer<printing::repwinView> view(w.view());
    // Deletion of the pages window is posted, not done on the spot. Without an event loop in the
    // test the posted event has to be delivered by hand before the guarded pointer can turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

TEST_F(GraphicPagePrinter, PageLengthSettingGivesSixtyFiveRowsUnlessItNamesAnother) {
    for (const char* value : {"0", "", "abc"}) {
        // The setting is stored first and a fresh printer made afterwards, since the length is
        // looked at right after construction. Zero, an empty text and a text that is no number all
        // fall back to 65.
        lab.setSetting("synolpp", value);
        EXPECT_EQ(repwin().pglen, 65) << value;
    }
    lab.setSetting("synolpp", "70");
    EXPECT_EQ(repwin().pglen, 70);
    EXPECT_EQ(repwin().sytop, 1);
}

TEST_F(GraphicPagePrinter, RowsFillSixtyThreeAPageFromLeftSixHundred) {
    repwin w;
    w.PRINHEADER = false;
    // No blank top margin row, so the first line lands on row 1 and the row numbers below equal
    // the line numbers.
    w.sytop = 0;
    ASSERT_TRUE(w.startReport());
    for (int i = 1; i <= 150; ++i) {
        w.printline(QStringLiteral("L%1").arg(i));
        if (i == 62) {
            EXPECT_EQ(w.pages()->layout.pageCount(), 1);
        }
        if (i == 63) {
            EXPECT_EQ(w.pages()->layout.pageCount(), 2);
        }
    }
    // 150 lines are 63 and 63 and 24. The last page has not been ended, as endrepo is not called,
    // so the text copy holds two form feeds for three pages.
    ASSERT_EQ(w.pages()->layout.pageCount(), 3);
    const auto first = labels(w, 0);
    ASSERT_EQ(first.size(), 63u);
    EXPECT_EQ(first[0].text, "L1");
    EXPECT_EQ(first[0].left, 600);
    EXPECT_EQ(first[0].top, row(1));
    EXPECT_EQ(first[62].text, "L63");
    EXPECT_EQ(first[62].top, row(63));
    EXPECT_EQ(labels(w, 1)[0].text, "L64");
    EXPECT_EQ(labels(w, 2).size(), 24u);
    EXPECT_EQ(w.valcoll->item("pageno").toText(), "3");
    // Every page of the text copy ends at a form feed.
    EXPECT_EQ(w.pages()->collline.count(QString(QChar(12))), 2);
}

TEST_F(GraphicPagePrinter, KeepTogetherFillsPrintedPagesWithBlankRowsUntilTheNextWouldNotFit) {
    // A form feed while the window page has room for another printed page.
    repwin w;
    w.PRINHEADER = false;
    w.sytop = 0;
    // A printed page is 60 rows, and a window page may grow to at most 130 rows. Two printed
    // pages, 120 rows, fit into that; a third would need 180.
    w.pglen = 60;
    w.setdontissuePagebreakinbetweenPAges(true);
    w.maxNoLinesinPageforNotBreak = 130;
    ASSERT_TRUE(w.startReport());
    for (int i = 1; i <= 19; ++i) w.printline(QStringLiteral("L%1").arg(i));
    // The form feed comes after row 19. The next printed page would end at row 120, within 130, so
    // no new window page is begun: 60 less 19 gives 41 blank rows, and the next line goes to row
    // 61.
    w.printline(QStringLiteral("\f"));
    EXPECT_EQ(w.pages()->layout.pageCount(), 1);
    EXPECT_EQ(w.getcurrline(), 61);
    EXPECT_EQ(labels(w, 0).size(), 19u + 41u);  // blank rows 20 to 60
    w.printline(QStringLiteral("after"));
    EXPECT_EQ(labels(w, 0).back().top, row(61));
    w.printline(QStringLiteral("\f"));  // a third printed page would end at row 180
    EXPECT_EQ(w.pages()->layout.pageCount(), 2);

    // Without form feeds: the printed page is filled, its heading printed again,
    // and the window page breaks once row 120 is reached.
    repwin k;
    k.PRINHEADER = false;
    k.sytop = 0;
    k.pglen = 60;
    k.setrepheader({QStringLiteral("HEAD")});
    // The same limits as above, with a heading this time, so the row where each printed page
    // starts can be read off the places of HEAD.
    k.setdontissuePagebreakinbetweenPAges(true);
    k.maxNoLinesinPageforNotBreak = 130;
    ASSERT_TRUE(k.startReport());
    int lines = 0;
    while (k.pages()->layout.pageCount() == 1) k.printline(QStringLiteral("L%1").arg(++lines));
    // The heading is preceded by a blank row, which puts HEAD on row 2 of the first printed page
    // and on row 62, the second row of the next. On the new window page it is therefore entry 1,
    // after the blank.
    const auto first = labels(k, 0);
    std::vector<int> heads;
    for (const Label& l : first)
        if (l.text == "HEAD") heads.push_back(l.top);
    EXPECT_EQ(heads, (std::vector<int>{row(2), row(62)}));
    EXPECT_EQ(first.back().top, row(119));
    // The 114th line fills row 119 and makes the break itself, which ends the loop. L114 is thus
    // the last text of the tall page and the one looked for on its second sheet.
    EXPECT_EQ(lines, 57 + 57);  // rows 3 to 59 and 63 to 119
    EXPECT_EQ(labels(k, 1)[1].text, "HEAD");

    // The window page is as tall as its rows, and prints on the two sheets it covers.
    EXPECT_GT(k.pages()->pageHeight(0), row(119) + 100);
    // In numbers the height lies above 28760 and at most at 29000 twips. That is more than one
    // sheet of 15840 and less than two, so the page needs two sheets. The page after it starts at
    // the normal height again.
    EXPECT_LE(k.pages()->pageHeight(0), row(120) + 100);
    EXPECT_EQ(k.pages()->pageHeight(1), 15840);
    const QString pdf = lab.folder.file("tall.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(printing::PrintedPage(*k.pages(), 0));
    // The file is closed before qpdf and pdftotext open it, so that buffered bytes have reached
    // the disk.
    f.close();
    QProcess qpdf;
    qpdf.start("qpdf", {"--show-npages", pdf});
    ASSERT_TRUE(qpdf.waitForFinished());
    EXPECT_EQ(qpdf.readAllStandardOutput().trimmed(), "2");
    QProcess text;
    text.start("pdftotext", {"-f", "2", "-l", "2", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished());
    EXPECT_TRUE(text.readAllStandardOutput().contains("L114"));
}

TEST_F(GraphicPagePrinter, RuledLinesAreShownButNeitherPrintedNorInThePdf) {
    repwin w;
    w.PRINHEADER = false;
    w.sytop = 0;
    ASSERT_TRUE(w.startReport());
    w.printline(QStringLiteral("Haemoglobin   13.5"));
    // With 1 as its first argument the call ignores the coordinates and rules under the last row,
    // from the left of its text to its end. With 0 it takes the two end points in twips as given.
    w.printGLine(1, 0, 0, 0, 0);  // under the row just drawn
    w.printGLine(0, 600, 2000, 6000, 2000);
    std::vector<QJsonObject> lines;
    for (const QJsonValue& v : w.pages()->layout.dumpPage(0))
        if (v.toObject()["kind"].toString() == "line") lines.push_back(v.toObject());
    ASSERT_EQ(lines.size(), 2u);
    const Label text = labels(w, 0)[0];
    EXPECT_EQ(lines[0]["x1"].toInt(), 600);
    EXPECT_EQ(lines[0]["x2"].toInt(), 600 + text.width);
    EXPECT_GT(lines[0]["y1"].toInt(), row(1));
    EXPECT_EQ(lines[0]["y1"].toInt(), lines[0]["y2"].toInt());
    EXPECT_EQ(lines[1]["y1"].toInt(), 2000);

    // On screen the line at 2000 twips is black; on paper that row stays white.
    const auto darkAt = [](const QImage& image, int y) {
        // Looks one pixel row to each side of y, as rounding or smoothing may shift or spread a
        // thin rule; anything darker than 200 of 255 counts as ink. The text on row 1 ends near
        // pixel 29, far from the rows examined.
        for (int row = y - 1; row <= y + 1; ++row)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, row)) < 200) return true;
        return false;
    };
    // At 72 dots to the inch a pixel is 20 twips, so the rule at 2000 twips falls on pixel row
    // 100. The PDF is rendered at the same resolution below, which lets both images be asked about
    // the same row.
    QImage screen(int(8.5 * 72), 11 * 72, QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        // The painter lives in its own block so that painting has ended before the image is
        // examined.
        QPainter p(&screen);
        p.scale(report::PageRenderer::scaleFor(72), report::PageRenderer::scaleFor(72));
        report::PageRenderer::draw(p, w.pages()->layout, 0);
    }
    EXPECT_TRUE(darkAt(screen, 100));
    const QString pdf = lab.folder.file("ruled.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(printing::PrintedPage(*w.pages(), 0));
    f.close();
    QProcess ppm;
    ppm.start("pdftoppm",
              {"-r", "72", "-png", "-singlefile", pdf, lab.folder.file(QStringLiteral("ruled"))});
    ASSERT_TRUE(ppm.waitForFinished());
    const QImage printed(lab.folder.file(QStringLiteral("ruled.png")));
    // An unreadable image has width 0, and darkAt would then find no ink and let the last check
    // pass without evidence. This line rules that out.
    ASSERT_FALSE(printed.isNull());
    EXPECT_FALSE(darkAt(printed, 100));
}

TEST_F(GraphicPagePrinter, RepeatCopyDrawsEveryRunAgainFromTheRepeatRowOfItsPage) {
    repwin w;
    w.PRINHEADER = false;
    w.sytop = 0;
    w.repeatLineCollectionatPageBreak = true;
    // Each run is drawn a second time with row 1 moved to row 40, so row r has its copy on row r +
    // 39: 1 goes to 40, 2 to 41.
    w.RepeatLineToStartAfter = 40;
    ASSERT_TRUE(w.startReport());
    w.printline(G + "Total" + H + " due");
    w.printline(QStringLiteral("plain"));
    auto l = labels(w, 0);
    // Three runs give six entries, each run directly followed by its copy: even indexes are the
    // originals, odd ones the copies.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0].text, "Total");
    EXPECT_EQ(l[1].text, "Total");
    EXPECT_EQ(l[0].top, row(1));
    EXPECT_EQ(l[1].top, row(40));
    EXPECT_EQ(l[1].left, l[0].left);
    EXPECT_TRUE(l[1].bold);
    EXPECT_EQ(l[3].text, " due");
    EXPECT_EQ(l[3].top, row(40));
    EXPECT_EQ(l[3].left, l[2].left);
    EXPECT_EQ(l[5].text, "plain");
    EXPECT_EQ(l[5].top, row(41));
    // 62 more lines make 64 in all. Copies take up no rows in the paging: the page still holds 63
    // lines, and the 64th starts page two on row 1 with its copy on row 40 again.
    for (int i = 3; i <= 64; ++i) w.printline(QStringLiteral("L%1").arg(i));
    ASSERT_EQ(w.pages()->layout.pageCount(), 2);
    l = labels(w, 1);
    EXPECT_EQ(l[0].text, "L64");
    EXPECT_EQ(l[0].top, row(1));
    EXPECT_EQ(l[1].top, row(40));
    // The text copy holds each line once.
    EXPECT_EQ(w.pages()->collline.count(QStringLiteral("plain")), 1);
}

TEST_F(GraphicPagePrinter, LinesAreCutAtTheCodesIntoRunsOfTheirOwnWeightAndSize) {
    repwin w;
    w.PRINHEADER = false;
    w.sytop = 0;
    ASSERT_TRUE(w.startReport());
    w.printline(G + "Total" + H + " due");
    auto l = labels(w, 0);
    // The codes cut the line into a bold and a plain run. The plain one starts exactly where the
    // bold one ends, and its leading space belongs to it.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].text, "Total");
    EXPECT_TRUE(l[0].bold);
    EXPECT_EQ(l[0].size, 10);
    EXPECT_EQ(l[0].left, 600);
    EXPECT_EQ(l[1].text, " due");
    EXPECT_FALSE(l[1].bold);
    EXPECT_EQ(l[1].left, l[0].left + l[0].width);

    w.printline(SO + "RECEIPT" + DC4);
    l = labels(w, 0);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[2].text, "RECEIPT");
    EXPECT_TRUE(l[2].bold);
    EXPECT_EQ(l[2].size, 18);
    EXPECT_EQ(l[2].top, row(2));
    // The closing code at the end of the line leaves an empty run behind it, with a size of its
    // own: 16, not the 10 of an ordinary line.
    EXPECT_EQ(l[3].text, "");
    EXPECT_EQ(l[3].size, 16);

    w.printline("Amount " + SO + "1,250.00" + DC4);
    l = labels(w, 0);
    EXPECT_EQ(l[4].text, "Amount ");
    // The text ahead of the large-print code is drawn at 18 as well, so the whole line grows
    // together; bold begins with the code itself.
    EXPECT_EQ(l[4].size, 18);
    EXPECT_FALSE(l[4].bold);
    EXPECT_EQ(l[5].text, "1,250.00");
    EXPECT_TRUE(l[5].bold);
    EXPECT_EQ(l[5].left, l[4].left + l[4].width);

    // With the second argument set, the bold text is the last run of the line. Without it a
    // closing code at the end leaves an empty run, as the heading line below and the B line at the
    // end show.
    w.printline(G + "all" + H, true);
    EXPECT_EQ(labels(w, 0).back().text, "all");
    EXPECT_TRUE(labels(w, 0).back().bold);

    // A large-print heading line: the double-height command goes with the codes.
    w.printline(printing::FormatHeaderLine(base::Value(QStringLiteral("XTITLE"))));
    EXPECT_EQ(labels(w, 0).back().text.trimmed(), "");
    bool titled = false;
    // Looks at the texts of the whole page, not just the heading line. Neither the escape
    // character nor the bytes 0 and 1 may reach the drawn text, and the X in front of TITLE must
    // be gone too.
    for (const Label& label : labels(w, 0)) {
        if (label.text.trimmed() == "TITLE") titled = true;
        EXPECT_FALSE(label.text.contains(QChar(27))) << label.text.toStdString();
        EXPECT_FALSE(label.text.contains(QChar(1)) || label.text.contains(QChar(0)));
    }
    EXPECT_TRUE(titled);

    w.syleft = 3;
    w.printline(G + "B" + H);
    l = labels(w, 0);
    // Counted from the end, the line has three runs: the margin of three spaces, B, and the empty
    // run after the closing code. The margin is a run of its own so that it stays plain though
    // bold starts at the first letter. This reference points into l, so l must not be fetched
    // again while it is used.
    const Label& margin = l[l.size() - 3];
    EXPECT_EQ(margin.text, "   ");
    EXPECT_FALSE(margin.bold);
    EXPECT_EQ(l[l.size() - 2].text, "B");
    EXPECT_EQ(l[l.size() - 2].left, margin.left + margin.width);
}

TEST_F(GraphicPagePrinter, TextCopyKeepsAmpersandsMarginsAndThePageLengthOnce) {
    repwin w;
    w.PRINHEADER = false;
    w.sytop = 0;
    w.syleft = 2;
    w.setpagelen(66);
    ASSERT_TRUE(w.startReport());
    w.printline("A & B");
    w.printline("x@#y");
    w.printline("C");
    const QStringList& c = w.pages()->collline;
    ASSERT_EQ(c.size(), 3);
    // The page length command, escape, C and the character with the number of rows, stands in
    // front of the first line and is not repeated on the third.
    EXPECT_EQ(c[0], QString(QChar(27)) + "C" + QChar(66) + "  A & B");
    // A line containing @# is dropped to nothing in the text copy but keeps its place there; what
    // remains is the margin of two spaces.
    EXPECT_EQ(c[1], "  ");
    EXPECT_EQ(c[2], "  C");
    EXPECT_EQ(labels(w, 0)[0].text, "  A & B");
    // Sizes 5 and 21 are out of range and ignored without a message, so the defined size stays at
    // 0. The 12 that follows is accepted and applies from the next line on.
    w.setReportFontSize(5);
    w.setReportFontSize(21);
    EXPECT_EQ(w.definedfontsize, 0);
    w.setReportFontSize(12);
    w.printline("big");
    EXPECT_EQ(labels(w, 0).back().size, 12);
}

TEST_F(GraphicPagePrinter, APageNumberTemplateReadsTheNumberOfEveryPageTheFirstToo) {
    repwin w;
    w.PRINHEADER = false;
    w.sytop = 0;
    printing::PageFooterLines footer;
    // The template is filled in when a page's footer is drawn. The number may therefore move on
    // only after the footer of the page being left, or the first page would read 2.
    footer.lines[0] = "Page {'^pageno'}";
    w.setpagefooter(footer);
    w.PrintPgFTOnLastPage = true;
    ASSERT_TRUE(w.startReport());
    EXPECT_EQ(w.valcoll->item("pageno").toText(), "1");
    // One footer row leaves 62 rows for lines, so 70 lines make 62 and 8. The second page is not
    // full when endrepo ends it, and its footer is drawn because PrintPgFTOnLastPage is set.
    for (int i = 0; i < 70; ++i) w.printline("body");
    ASSERT_TRUE(w.endrepo());
    ASSERT_EQ(w.pages()->layout.pageCount(), 2);
    EXPECT_EQ(labels(w, 0).back().text, "Page 1");
    EXPECT_EQ(labels(w, 1).back().text, "Page 2");
    // The window outlives the printer object, so a test that opens one closes it too.
    w.view()->close();
}

TEST_F(GraphicPagePrinter, HeadingAndFooterComeOnTheirRows) {
    repwin w;
    w.setrepheader({"RECEIPT"});
    QStringList custom;
    // Of the 25 custom lines the 24 empty ones take no rows: the filled one follows directly on
    // the company lines, on row 6.
    for (int i = 1; i <= 25; ++i) custom << (i == 25 ? QString("the 25th line") : QString());
    w.setcustheader(custom);
    printing::PageFooterLines footer;
    footer.lines[0] = "Signature";
    w.setpagefooter(footer);
    w.PrintPgFTOnLastPage = true;
    ASSERT_TRUE(w.startReport());
    const auto l = labels(w, 0);
    // sytop 1, four company lines, the 25th custom line, a blank, the heading.
    EXPECT_EQ(l[0].top, row(1));
    // The first company line is centred over 60 columns because it is set larger, at 12; the
    // others are centred over 78 columns at 10.
    EXPECT_EQ(l[1].text, core::CentreJustify(base::Value(QString("CITY LAB")), 60));
    EXPECT_TRUE(l[1].bold);
    EXPECT_EQ(l[1].size, 12);
    EXPECT_EQ(l[2].text, core::CentreJustify(base::Value(QString("Main Road")), 78));
    EXPECT_EQ(l[2].size, 10);
    EXPECT_EQ(l[4].top, row(5));
    EXPECT_EQ(l[5].text, "the 25th line");
    EXPECT_EQ(l[7].text, "RECEIPT");
    EXPECT_EQ(l[7].top, row(8));
    // The heading takes rows 1 to 8 and lines begin on row 9. Rows 9 to 62 hold 54 of the 60
    // lines, and the other 6 go to the second page under a repeated heading.
    for (int i = 0; i < 60; ++i) w.printline("body");
    EXPECT_TRUE(w.endrepo());
    ASSERT_EQ(w.pages()->layout.pageCount(), 2);
    // Page 1 breaks after row 62 (65 less one footer row and two of margin) with
    // the footer on row 63; page 2 has the heading again, the 25th line included.
    const auto p1 = labels(w, 0);
    EXPECT_EQ(p1.back().text, "Signature");
    EXPECT_EQ(p1.back().top, row(63));
    const auto p2 = labels(w, 1);
    EXPECT_EQ(p2[5].text, "the 25th line");
    EXPECT_EQ(p2.back().text, "Signature");
    EXPECT_EQ(p2.back().top, row(62));
    EXPECT_EQ(w.view()->windowTitle(), "Report for RECEIPT Pageno (1)");
    w.view()->close();
}

TEST_F(GraphicPagePrinter, WindowLeafsThroughThePagesAndExitClosesThem) {
    repwin w;
    w.PRINHEADER = false;
    ASSERT_TRUE(w.startReport());
    // The top margin row is left on here, so page one takes 62 lines and page two the other 8. The
    // form feed then ends page two early and puts the last line on a third page.
    for (int i = 0; i < 70; ++i) w.printline("row");
    w.printline(QString(QChar(12)));
    w.printline("last");
    ASSERT_TRUE(w.endrepo());
    printing::repwinView* v = w.view();
    v->show();
    EXPECT_EQ(v->pageCount(), 3);
    EXPECT_EQ(v->windowTitle(), "Report..........  Pageno (1)");
    auto* next = v->findChild<QPushButton*>("Command2");
    auto* back = v->findChild<QPushButton*>("Command4");
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Space);
    EXPECT_EQ(v->page(), 1);
    EXPECT_EQ(v->windowTitle(), "Report..........  Pageno (2)");
    QTest::keyClick(next, Qt::Key_Space);
    EXPECT_EQ(v->page(), 2);
    // Leafing stops at the last page by disabling the button, so there is no way to ask for a page
    // past the end.
    EXPECT_FALSE(next->isEnabled());
    back->setFocus();
    QTest::keyClick(back, Qt::Key_Space);
    EXPECT_EQ(v->page(), 1);
    // Page Down and Page Up move the page by 1000 twips, Alt and an arrow by 100.
    auto* view = v->findChild<QScrollArea*>("PageView");
    QTest::keyClick(v, Qt::Key_F5);  // without the panel the window may be narrow
    v->layout()->activate();
    v->resize(500, 400);
    // The layout is settled before the resize so that the smaller minimum width without the panel
    // counts, and again after it so that the scroll bars have their new ranges.
    v->layout()->activate();
    QApplication::sendPostedEvents();
    // Without room to scroll sideways the bar would stay at 0 whatever the keys do, and the
    // movement checks further down would mean nothing.
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
    QScrollBar* down = view->verticalScrollBar();
    QScrollBar* across = view->horizontalScrollBar();
    const double twip = report::PageRenderer::scaleFor(view->widget()->logicalDpiX());
    QTest::keyClick(back, Qt::Key_PageDown);
    EXPECT_EQ(down->value(), int(1000 * twip));
    QTest::keyClick(back, Qt::Key_Down, Qt::AltModifier);
    // Each step is cut to whole pixels on its own. At 96 dots to the inch 1000 twips are 66 pixels
    // and 100 twips are 6, together 72, where a single step of 1100 would give 73.
    EXPECT_EQ(down->value(), int(1000 * twip) + int(100 * twip));
    QTest::keyClick(back, Qt::Key_PageUp);
    QTest::keyClick(back, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(down->value(), 0);
    QTest::keyClick(back, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(across->value(), int(100 * twip));
    QTest::keyClick(back, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(across->value(), 0);
    // The scrolling keys move within the page and do not leaf to another one.
    EXPECT_EQ(v->page(), 1);
    QWidget* frame = v->findChild<QWidget*>("Frame1");
    // The first F5 was pressed before the window was narrowed, so the panel is hidden here. The
    // next three show it, hide it and show it again.
    EXPECT_FALSE(frame->isVisible());
    QTest::keyClick(v, Qt::Key_F5);
    EXPECT_TRUE(frame->isVisible());
    QTest::keyClick(v, Qt::Key_F5);
    EXPECT_FALSE(frame->isVisible());
    QTest::keyClick(v, Qt::Key_F5);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(v->findChild<QPushButton*>("cmdPDF")->isEnabled());
    // Mailing stays disabled as long as no mailer has been set; GraphicReportPdfOutput tests the
    // other case.
    EXPECT_FALSE(v->findChild<QPushButton*>("cmdEmail")->isEnabled());
    QPointer<printing::repwinView> alive(v);
    QTest::keyClick(v, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// The output of a tool of poppler or qpdf run on a file; empty when it fails.
QString toolOutput(const QString& tool, QStringList args) {
    QProcess p;
    p.start(tool, args);
    // A tool that cannot be started, runs longer than 20 seconds or ends with a non-zero code
    // gives the same empty text. Callers therefore use a non-empty result as proof of success, as
    // with qpdf --check, which prints its findings when it passes.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

class GraphicReportPdfOutput : public GraphicPagePrinter {
protected:
    void SetUp() override {
        GraphicPagePrinter::SetUp();
        savedOpener = printing::documentOpener();
        // The replacement captures this fixture, so it has to be taken out again before the
        // fixture goes; TearDown does that before the base class closes the database.
        printing::documentOpener() = [this](const QString& path) {
            opened.append(path);
            return true;
        };
    }
    void TearDown() override {
        printing::documentOpener() = savedOpener;
        // A null mailer means that none is set, the state the other tests start from.
        printing::reportMailer() = nullptr;
        GraphicPagePrinter::TearDown();
    }
    // A report of a bold title and 70 numbered rows: two pages.
    void makeReport(repwin& w) {
        // With the top margin row left on, the title is on row 2 and rows 1 to 61 of the report
        // fill rows 3 to 63. The second page has its own margin row and the rows 62 to 70.
        w.PRINHEADER = false;
        ASSERT_TRUE(w.startReport());
        w.printline(G + "BLOOD REPORT" + H);
        for (int i = 1; i <= 70; ++i) w.printline(QStringLiteral("row %1 value").arg(i));
        ASSERT_TRUE(w.endrepo());
    }
    printing::DocumentOpener savedOpener;
    QStringList opened;
};

TEST_F(GraphicReportPdfOutput, F9WritesEveryPageInCourierSaysWhereAndOpensIt) {
    repwin w;
    makeReport(w);
    printing::repwinView* v = w.view();
    v->show();
    const QString path = lab.folder.file(QStringLiteral("Report.pdf"));
    prompts.expectMessage("Report Exported to file " + path);
    QTest::keyClick(v, Qt::Key_F9);
    // Writing and opening are checked before the tools are looked for, so they are tested even
    // where the rest has to be skipped.
    ASSERT_EQ(opened, QStringList{path});
    ASSERT_TRUE(QFile::exists(path));
    if (QStandardPaths::findExecutable("qpdf").isEmpty() ||
        QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "qpdf and poppler-utils are needed to read the file";
    EXPECT_FALSE(toolOutput("qpdf", {"--check", path}).isEmpty());
    // Both fonts travel in the file: a reader without them draws the same widths.
    const QString fonts = toolOutput("pdffonts", {path});
    // The fourth column of pdffonts says whether a font is embedded. The name is anchored to the
    // start of the line, so a font with a subset tag in front of its name would not match.
    const QRegularExpression embedded("^CourierNew(,Bold)?\\s+TrueType\\s+WinAnsi\\s+yes\\s",
                                      QRegularExpression::MultilineOption);
    QStringList found;
    for (auto m = embedded.globalMatch(fonts); m.hasNext();)
        found << m.next().captured(0).simplified();
    // Sorted because the order in which the fonts are listed is not part of what is tested.
    found.sort();
    EXPECT_EQ(found, QStringList({"CourierNew TrueType WinAnsi yes",
                                  "CourierNew,Bold TrueType WinAnsi yes"}))
        << fonts.toStdString();
    const QString page1 = toolOutput("pdftotext", {"-layout", "-f", "1", "-l", "1", path, "-"});
    const QString page2 = toolOutput("pdftotext", {"-layout", "-f", "2", "-l", "2", path, "-"});
    const QString page3 = toolOutput("pdftotext", {"-layout", "-f", "3", "-l", "3", path, "-"});
    EXPECT_TRUE(page3.isEmpty()) << "two pages only";
    const qsizetype title = page1.indexOf("BLOOD REPORT");
    const qsizetype first = page1.indexOf("row 1 value");
    const qsizetype second = page1.indexOf("row 2 value");
    EXPECT_GE(title, 0) << page1.toStdString();
    EXPECT_GT(first, title);
    EXPECT_GT(second, first);
    EXPECT_TRUE(page2.contains("row 70 value")) << page2.toStdString();
    EXPECT_FALSE(page1.contains("row 70 value"));
}

TEST_F(GraphicReportPdfOutput, F11HandsThePdfToTheMailerOnlyWhenOneIsSet) {
    {
        repwin w;
        makeReport(w);
        printing::repwinView* v = w.view();
        v->show();
        prompts.expectMessage("Not available in this version");
        QTest::keyClick(v, Qt::Key_F11);
        // Without a mailer the key ends at the message; the PDF is not even written.
        EXPECT_FALSE(QFile::exists(lab.folder.file(QStringLiteral("Report.pdf"))));
    }
    QStringList mailed;
    // Set before the report and its window are made, so that the button is found enabled below.
    printing::reportMailer() = [&](const QString& path) {
        mailed.append(path);
        return true;
    };
    repwin w;
    makeReport(w);
    printing::repwinView* v = w.view();
    v->show();
    auto* mail = v->findChild<QPushButton*>("cmdEmail");
    ASSERT_TRUE(mail->isEnabled());
    mail->setFocus();
    QTest::keyClick(mail, Qt::Key_Space);
    const QString path = lab.folder.file(QStringLiteral("Report.pdf"));
    EXPECT_EQ(mailed, QStringList{path});
    // The mailer is handed the finished file in place of the opener: the PDF exists on disk but no
    // document is opened.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}

class GraphicDraftPrinting : public GraphicReportPdfOutput {
protected:
    void SetUp() override {
        GraphicReportPdfOutput::SetUp();
        core::app().packageCode = QStringLiteral("CORVANTIS");
        // Takes the place of the options dialog and reads the member at the moment of the key
        // press, so a test can change options between two presses. An empty optional stands for a
        // dialog that was abandoned.
        printing::draftPrintOptionsAsker() = [this] { return options; };
    }
    void TearDown() override {
        printing::draftPrintOptionsAsker() = &printing::fileName::askForDraft;
        // Undoes any printer a test has selected, so the choice does not carry over into the next
        // one.
        ui::ProgramPrinter::followDefault();
        GraphicReportPdfOutput::TearDown();
    }
    void pressDraft(printing::repwinView* v) {
        auto* draft = v->findChild<QPushButton*>("cmdDraft");
        ASSERT_TRUE(draft->isEnabled());
        draft->setFocus();
        QTest::keyClick(draft, Qt::Key_Space);
    }
    // The text copy of the pages: the top margin's empty row, a form feed and the
    // next page's margin after row 61, a form feed at the end.
    QByteArray expected() const {
        // The hexadecimal escapes end at G and H because these are no hexadecimal digits; a letter
        // from A to F in that place would be read as part of the number.
        QByteArray bytes = "\r\n\x1bGBLOOD REPORT\x1bH\r\n";
        for (int i = 1; i <= 70; ++i) {
            bytes += QStringLiteral("row %1 value\r\n").arg(i).toLatin1();
            // Row 61 is the last on page one. The form feed is a line of its own and so has its
            // own line end; the second line end is the margin row of page two.
            if (i == 61) bytes += "\f\r\n\r\n";
        }
        return bytes + "\f\r\n";
    }
    std::optional<printing::TextPrintOptions> options = printing::TextPrintOptions{};
};

TEST_F(GraphicDraftPrinting, LinesGoOnceToTheNamedFileAndThePagesStayOpen) {
    // The old file is longer than the 999 bytes the report takes, so the comparison fails if the
    // file is overwritten without being cut to its new length.
    lab.folder.write(QStringLiteral("draft.txt"), QByteArray(5000, 'x'));
    options->filname = QStringLiteral("draft.txt");
    // A file gets the whole report once. Neither the three copies nor the range of page 2 alone
    // has any influence on it, as the comparison with the full text shows.
    options->copies = 3;
    options->printAll = false;
    options->pageFrom = options->pageTo = 2;
    repwin w;
    makeReport(w);
    printing::repwinView* v = w.view();
    v->show();
    pressDraft(v);
    QFile f(lab.folder.file(QStringLiteral("draft.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    EXPECT_EQ(got.toStdString(), expected().toStdString());
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(QFile::exists(lab.folder.file(QStringLiteral("Report.txt"))));
}

TEST_F(GraphicDraftPrinting, AnAbandonedDialogOrAnUnwritableNameWritesNothing) {
    repwin w;
    makeReport(w);
    printing::repwinView* v = w.view();
    v->show();
    // The abandoned dialog comes first and has no expected message: nothing may be said and
    // nothing written.
    options.reset();
    pressDraft(v);
    options = printing::TextPrintOptions{};
    options->filname = QStringLiteral("no-such-folder/draft.txt");
    prompts.expectMessage("NO FILE NAMENo such file or directory");
    QString details;
    // Queued before the key press because the window with the error details is modal and would
    // hold pressDraft. The title and text are copied out before it is closed.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<core::frmDetailError*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        details = d->formname + QStringLiteral(": ") +
                  d->findChild<QPlainTextEdit*>("txtErrorText")->toPlainText();
        d->close();
    });
    pressDraft(v);
    EXPECT_TRUE(details.startsWith("repwin: ")) << details.toStdString();
    EXPECT_FALSE(QFile::exists(lab.folder.file(QStringLiteral("no-such-folder/draft.txt"))));
}

TEST_F(GraphicDraftPrinting, ThroughTheSpoolerTheLinesAreOneRawJob) {
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    ASSERT_TRUE(cups.addRawQueue(QStringLiteral("corvdraft"))) << cups.reason().toStdString();
    ui::ProgramPrinter::select(QStringLiteral("corvdraft"));
    // Sends the text to the spooler in place of a named file. The text is also left in Report.txt,
    // byte for byte the same as the job.
    options->alternatefile = true;
    options->copies = 2;
    repwin w;
    makeReport(w);
    printing::repwinView* v = w.view();
    v->show();
    pressDraft(v);
    QFile f(lab.folder.file(QStringLiteral("Report.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    EXPECT_EQ(got.toStdString(), expected().toStdString());
    const auto jobs = cups.jobs(QStringLiteral("corvdraft"), 1);
    // One job although two copies were asked for. The title is the package code, two dots and the
    // report's name.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, QStringLiteral("CORVANTIS..Report"));
    EXPECT_EQ(jobs[0].bytes, expected());
}

// Adds a queue that takes pages and makes it the program's printer. The tests press the window's
// buttons and compare what arrives in the queue.
class GraphicPagePrinting : public GraphicDraftPrinting {
protected:
    void SetUp() override {
        GraphicDraftPrinting::SetUp();
        // Without the private print server there is nothing to prepare. The tests here begin with
        // REQUIRE_PRIVATE_CUPS for that reason, before they touch the queue.
        if (!cups.available()) return;
        ASSERT_TRUE(cups.addPageQueue(queue)) << cups.reason().toStdString();
        ui::ProgramPrinter::select(queue);
    }
    void press(printing::repwinView* v, const char* name) {
        auto* b = v->findChild<QPushButton*>(name);
        // A disabled button ignores the key, and the test would then fail later at a missing job;
        // the check names the button at once.
        ASSERT_TRUE(b->isEnabled()) << name;
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // The text of one printed job, as the printer gets it.
    QString jobText(const QByteArray& pdf) {
        QFile f(lab.folder.file(QStringLiteral("job.pdf")));
        // A short write gives an empty text, so a damaged file is not read as if it were the job.
        if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size()) return {};
        f.close();
        return toolOutput("pdftotext", {"-layout", f.fileName(), "-"});
    }
    testsupport::PrivateCups& cups = testsupport::PrivateCups::instance();
    const QString queue = QStringLiteral("corvpages");
};

TEST_F(GraphicPagePrinting, PrintPageSendsThisPageOncePerRoundedCopy) {
    REQUIRE_PRIVATE_CUPS();
    repwin w;
    makeReport(w);
    printing::repwinView* v = w.view();
    v->show();
    auto* copies = v->findChild<zvTextBox*>("txtnumcopies");
    // Zero, nothing, a negative number and a text that is no number are each refused with the same
    // message, and nothing is sent. The x is still in the box when Print All is tried after the
    // loop.
    for (const char* none : {"0", "", "-1", "x"}) {
        copies->setText(QString::fromLatin1(none));
        prompts.expectMessage("Enter the number of copies to print (1 or more).");
        press(v, "Command1");
    }
    prompts.expectMessage("Enter the number of copies to print (1 or more).");
    QTest::keyClick(v, Qt::Key_F2);  // Print All neither prints nor closes the window
    EXPECT_TRUE(v->isVisible());
    // 2.5 counts as 2 copies, so the first two jobs are page one. The box is set back to 1 on page
    // two because a number above 1 is carried to pages that have none of their own; that makes the
    // third and last job.
    copies->setText("2.5");
    press(v, "Command1");
    press(v, "Command2");
    copies->setText("1");
    press(v, "Command1");
    const auto jobs = cups.jobs(queue, 3);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].bytes, jobs[1].bytes);
    EXPECT_TRUE(jobs[0].bytes.startsWith("%PDF"));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP();
    const QString first = jobText(jobs[0].bytes), second = jobText(jobs[2].bytes);
    EXPECT_TRUE(first.contains("BLOOD REPORT") && first.contains("row 61 value"));
    EXPECT_FALSE(first.contains("row 62 value"));
    EXPECT_TRUE(second.contains("row 70 value")) << second.toStdString();
    EXPECT_TRUE(v->isVisible());
}

// A raw text queue (a dot-matrix printer's) would print the page's PDF bytes as
// text: Print Page and Print All refuse it, send nothing and keep the window;
// Draft Printing still reaches it.
TEST_F(GraphicPagePrinting, ARawTextQueueIsRefusedPagesAndOfferedDraftPrinting) {
    REQUIRE_PRIVATE_CUPS();
    const QString raw = QStringLiteral("corvdotmatrix");
    ASSERT_TRUE(cups.addRawQueue(raw)) << cups.reason().toStdString();
    ui::ProgramPrinter::select(raw);
    repwin w;
    makeReport(w);
    printing::repwinView* v = w.view();
    v->show();
    const QString refused = QStringLiteral(
        "A raw text printer cannot print this page; choose another printer or use Draft Printing");
    prompts.expectMessage(refused);
    press(v, "Command1");
    prompts.expectMessage(refused);
    QTest::keyClick(v, Qt::Key_F2);
    EXPECT_TRUE(v->isVisible());
    options->alternatefile = true;
    // Draft printing goes to the same raw queue. The single job found there afterwards also shows
    // that the two refused attempts sent nothing.
    pressDraft(v);
    const auto jobs = cups.jobs(raw, 1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].bytes, expected());
}

TEST_F(GraphicPagePrinting, PrintedLabelsSitWithinAPointOfTheirPlaceOnThePage) {
    REQUIRE_PRIVATE_CUPS();
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP();
    repwin w;
    makeReport(w);
    printing::repwinView* v = w.view();
    v->show();
    press(v, "Command1");
    const auto jobs = cups.jobs(queue, 1);
    ASSERT_EQ(jobs.size(), 1u);
    QFile job(lab.folder.file(QStringLiteral("job.pdf")));
    ASSERT_TRUE(job.open(QIODevice::WriteOnly));
    job.write(jobs[0].bytes);
    job.close();
    const QString html = toolOutput("pdftotext", {"-bbox", job.fileName(), "-"});
    // Each placed text against its word boxes: the first word of a text starts at
    // the text's left, its box's top at the text's top (points are 20 twips).
    int checked = 0;
    for (const Label& l : labels(w, 0)) {
        const QString first = l.text.trimmed().section(' ', 0, 0);
        // A text that starts with spaces is passed over, since its first word does not begin at
        // the left of the text. The blank margin row and empty runs drop out as well.
        if (first.isEmpty() || !l.text.startsWith(first)) continue;
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>")
                .arg(QRegularExpression::escape(first)));
        bool found = false;
        // The word row stands on many lines, so its boxes are tried until one fits. Rows are 12
        // points apart, so a tolerance of one point cannot accept the box of a neighbouring row.
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const double x = m.captured(1).toDouble(), y = m.captured(2).toDouble();
            if (std::abs(y - l.top / 20.0) <= 1.0 && std::abs(x - l.left / 20.0) <= 1.0)
                found = true;
        }
        EXPECT_TRUE(found) << l.text.toStdString() << " at " << l.left / 20.0 << ", "
                           << l.top / 20.0 << "\n"
                           << html.left(1500).toStdString();
        if (++checked == 8) break;
    }
    // The title and rows 1 to 7 make the eight. The count makes sure the loop did not pass merely
    // because it found nothing to compare.
    EXPECT_EQ(checked, 8);
}

TEST_F(GraphicPagePrinting, PagesTakeThePrintersPaperInTheSizeAndOrientationAsked) {
    REQUIRE_PRIVATE_CUPS();
    // A Windows paper number and orientation change this report's pages only.
    EXPECT_EQ(repwin::pageSizeFor(queue, 9, -1), QSize(11906, 16838));  // A4
    EXPECT_EQ(repwin::pageSizeFor(queue, 9, 2), QSize(16838, 11906));
    EXPECT_EQ(repwin::pageSizeFor(queue, 5, 1), QSize(12240, 20160));  // Legal
    // With no queue or an unknown one the paper number and orientation are disregarded, and the
    // page is 8 by 11 inches.
    for (const QString& none : {QString(), QStringLiteral("no-such-queue")})
        EXPECT_EQ(repwin::pageSizeFor(none, 9, 2), QSize(11520, 15840)) << none.toStdString();

    repwin w;
    // Paper and orientation are set before the report starts, since its pages are laid out in that
    // size.
    w.SetPrintPaperSize(9);
    w.SetPrintPaperOrientation(2);
    w.pglen = 40;  // the rows a landscape sheet holds
    makeReport(w);
    EXPECT_EQ(w.pages()->layout.pageWidth, 16838);
    EXPECT_EQ(w.pages()->layout.pageHeight, 11906);
    printing::repwinView* v = w.view();
    v->show();
    prompts.expectMessage("Report Exported to file " +
                          lab.folder.file(QStringLiteral("Report.pdf")));
    QTest::keyClick(v, Qt::Key_F9);
    press(v, "Command1");
    const auto jobs = cups.jobs(queue, 1);
    ASSERT_EQ(jobs.size(), 1u);
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP();
    const QString pdf = toolOutput("pdfinfo", {lab.folder.file(QStringLiteral("Report.pdf"))});
    // 16838 and 11906 twips are 841.9 and 595.3 points. The pattern allows 841 or 842 with a
    // fraction, so the rounding of the tool does not matter. The exported file and the printed job
    // must agree on it.
    EXPECT_TRUE(
        pdf.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts")))
        << pdf.toStdString();
    QFile job(lab.folder.file(QStringLiteral("job.pdf")));
    ASSERT_TRUE(job.open(QIODevice::WriteOnly));
    job.write(jobs[0].bytes);
    job.close();
    const QString printed = toolOutput("pdfinfo", {job.fileName()});
    EXPECT_TRUE(
        printed.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts")))
        << printed.toStdString();
}

TEST_F(GraphicPagePrinting, ShowPrintersMakesTheChosenPrinterTheProgramsPrinter) {
    REQUIRE_PRIVATE_CUPS();
    ASSERT_TRUE(cups.addPageQueue(QStringLiteral("corvother")));
    repwin w;
    makeReport(w);
    printing::repwinView* v = w.view();
    v->show();
    EXPECT_EQ(v->findChild<QPushButton*>("Command6")->toolTip(), "Show Printers");
    // The name given here is the answer of the printer dialog; an empty one stands for cancelling
    // it and leaves the earlier choice in force.
    prompts.expectPrinter(QStringLiteral("corvother"));
    press(v, "Command6");
    EXPECT_EQ(ui::ProgramPrinter::effectiveName(), "corvother");
    prompts.expectPrinter(QString());  // cancelled: the printer stays
    press(v, "Command6");
    EXPECT_EQ(ui::ProgramPrinter::effectiveName(), "corvother");
    press(v, "Command1");
    EXPECT_EQ(cups.jobs(QStringLiteral("corvother"), 1).size(), 1u);
}

TEST_F(GraphicPagePrinting, PrintAllSendsEveryPageAndClosesTheWindow) {
    REQUIRE_PRIVATE_CUPS();
    repwin w;
    makeReport(w);
    QPointer<printing::repwinView> v(w.view());
    v->show();
    v->findChild<zvTextBox*>("txtnumcopies")->setText("2");
    // Two pages in two copies make four jobs, sorted by page: the first two are page one, the last
    // two page two. After a successful Print All the window closes by itself.
    QTest::keyClick(v, Qt::Key_F2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
    const auto jobs = cups.jobs(queue, 4);
    ASSERT_EQ(jobs.size(), 4u);
    EXPECT_EQ(jobs[0].bytes, jobs[1].bytes);
    EXPECT_EQ(jobs[2].bytes, jobs[3].bytes);
    EXPECT_NE(jobs[0].bytes, jobs[2].bytes);
}

TEST_F(GraphicPagePrinting, PrintAllTakesEveryPagesCopiesAndCarriesMoreThanOneOn) {
    REQUIRE_PRIVATE_CUPS();
    const auto threePages = [](repwin& w) {
        w.PRINHEADER = false;
        ASSERT_TRUE(w.startReport());
        // With the margin row a page takes 62 of these lines: 62, 62 and 26 make the three pages.
        for (int i = 1; i <= 150; ++i) w.printline(QStringLiteral("row %1").arg(i));
        ASSERT_TRUE(w.endrepo());
        ASSERT_EQ(w.view()->pageCount(), 3);
    };
    // 1 on the first page, 2 on the second: the third takes the second's 2.
    {
        repwin w;
        threePages(w);
        printing::repwinView* v = w.view();
        v->show();
        auto* copies = v->findChild<zvTextBox*>("txtnumcopies");
        press(v, "Command2");
        copies->setText("2");
        press(v, "Command4");
        EXPECT_EQ(copies->text(), "1");  // the first page kept its own
        QTest::keyClick(v, Qt::Key_F2);
        // One copy of the first page, two of the second and two of the third, which has no number
        // of its own.
        EXPECT_EQ(cups.jobs(queue, 5).size(), 5u);
    }
    // 3 on the first page: every page three times.
    repwin w;
    threePages(w);
    printing::repwinView* v = w.view();
    v->show();
    v->findChild<zvTextBox*>("txtnumcopies")->setText("3");
    QTest::keyClick(v, Qt::Key_F2);
    // The queue still counts the five jobs from above; nine more are three pages three times each.
    EXPECT_EQ(cups.jobs(queue, 5 + 9).size(), 14u);
}

TEST_F(GraphicPagePrinting, NoPrinterOrARefusedJobIsSaidAndTheWindowStays) {
    REQUIRE_PRIVATE_CUPS();
    repwin w;
    makeReport(w);
    printing::repwinView* v = w.view();
    v->show();
    ui::ProgramPrinter::select(QString());
    // An empty printer name means that none is chosen. Each of the two attempts raises the message
    // once, and Print All does not close the window, so the report is not lost.
    prompts.expectMessage(
        "No printer is added. Please add a printer in the system's printer settings ");
    press(v, "Command1");
    prompts.expectMessage(
        "No printer is added. Please add a printer in the system's printer settings ");
    QTest::keyClick(v, Qt::Key_F2);
    EXPECT_TRUE(v->isVisible());
    ui::ProgramPrinter::select(QStringLiteral("no-such-queue"));
    // A single press raises the question twice: Yes tries the job again, which fails in the same
    // way, and No gives up. Both answers have to be in place before the key.
    prompts.expectMessage(
        "Error in communicating with Printer. Try Again The printer or class does not exist.",
        ui::Yes);
    prompts.expectMessage(
        "Error in communicating with Printer. Try Again The printer or class does not exist.",
        ui::No);
    press(v, "Command1");
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(cups.jobs(queue, 0, 500).empty());
}

TEST_F(GraphicPagePrinter, BarcodeIsAPictureOnTheRowBeingFilledThatReadsBack) {
    repwin w;
    w.PRINHEADER = false;
    ASSERT_TRUE(w.startReport());
    w.printline("Lab No LB240001");
    w.printBarcode("LB240001", 3.5, 0);
    w.printline("next");
    ASSERT_TRUE(w.endrepo());
    const report::Page& page = w.pages()->layout.pages[0];
    const auto picture = std::find_if(
        page.items.begin(), page.items.end(),
        [](const report::PlacedItem& it) { return it.kind == report::PlacedItem::Kind::Picture; });
    ASSERT_NE(picture, page.items.end());
    // 3.5 inches are 5040 twips. Row 1 is the margin and row 2 the text, so the barcode stands on
    // row 3, the next to be filled, and is one row high.
    EXPECT_EQ(picture->rect, QRect(5040, row(3), 2200, 240));
    if (QStandardPaths::findExecutable("zbarimg").isEmpty()) GTEST_SKIP() << "zbarimg is needed";
    // Drawn at 600 dots to the inch so that the narrow bars come out wide enough to be told apart
    // by the reader.
    QImage image(int(8.5 * 600), 11 * 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(report::PageRenderer::scaleFor(600), report::PageRenderer::scaleFor(600));
        report::PageRenderer::draw(p, w.pages()->layout, 0);
    }
    const QString png = lab.folder.file(QStringLiteral("page.png"));
    // The cut begins a tenth of an inch left of the barcode, which keeps the white space a reader
    // needs in front of the bars, and leaves the text on the left out of the picture.
    ASSERT_TRUE(image.copy(int(3.4 * 600), 0, 2 * 600, 2 * 600).save(png));
    EXPECT_EQ(toolOutput("zbarimg", {"-q", png}).trimmed(), "CODE-128:LB240001");
    // A barcode without a value is refused with an error rather than drawn empty.
    EXPECT_THROW(w.printBarcode(QString(), 1, 0), base::Error);

    // The other symbologies of the barcode control, as a caller sets them.
    const struct {
        barcode::Symbology symbology;
        const char* value;
        const char* read;
    } cases[] = {{barcode::Symbology::Code39, "LB240001", "CODE-39:LB240001"},
                 {barcode::Symbology::Code93, "LB240001", "CODE-93:LB240001"},
                 {barcode::Symbology::Codabar, "A240001B", "Codabar:A240001B"}};
    for (const auto& c : cases) {
        repwin b;
        b.PRINHEADER = false;
        b.barcodeSymbology = c.symbology;
        ASSERT_TRUE(b.startReport());
        b.printBarcode(QString::fromLatin1(c.value), 3.5, 0);
        QImage shot(int(8.5 * 600), 3 * 600, QImage::Format_RGB32);
        shot.fill(Qt::white);
        {
            QPainter p(&shot);
            p.scale(report::PageRenderer::scaleFor(600), report::PageRenderer::scaleFor(600));
            report::PageRenderer::draw(p, b.pages()->layout, 0);
        }
        // The same file is written again for each symbology. Checking the save keeps the reader
        // from being given the picture of the round before.
        ASSERT_TRUE(shot.copy(int(3.4 * 600), 0, 2 * 600, 2 * 600).save(png));
        EXPECT_EQ(toolOutput("zbarimg", {"-q", png}).trimmed(), QLatin1String(c.read));
    }
}

// A placed picture with its item name and its place in twips, so a test can tell logo and photo
// apart.
struct Picture {
    QString name;
    QRect rect;
};

// Keeps the order in which the pictures were placed. The page is indexed directly, so it must
// exist; page 0 is there even before startReport, as the logo cases at the end of the next test
// use it.
std::vector<Picture> pictures(const repwin& w, int page) {
    std::vector<Picture> out;
    for (const report::PlacedItem& it : w.pages()->layout.pages[size_t(page)].items)
        if (it.kind == report::PlacedItem::Kind::Picture) out.push_back({it.name, it.rect});
    return out;
}

TEST_F(GraphicPagePrinter, LogoOnEveryPageFromACopyThatEndrepoDeletesAndThePhotoUnderTheHeading) {
    // The laboratory's logo, as the settings name it: a red square.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString logo = lab.folder.file(QStringLiteral("lablogo.png"));
    ASSERT_TRUE(red.save(logo));
    QImage blue(30, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString photo = lab.folder.file(QStringLiteral("patient.png"));
    ASSERT_TRUE(blue.save(photo));

    QPointer<printing::repwinView> view;
    {
        repwin w;
        w.PRINHEADER = false;
        w.sytop = 0;
        // The laboratory's logo as its settings row names it, handed over as a
        // lab report hands it: left, top, height, width in inches and the file.
        for (const core::TableDeclaration& table : core::PermanentTables())
            if (table.name.compare("LogoSettings", Qt::CaseInsensitive) == 0)
                core::EnsureTable(table.fields, table.name, lab.conn.get());
        // Cleared first so that the row read back below is the one inserted here.
        lab.conn->execute("delete from LogoSettings");
        lab.conn->execute("insert into LogoSettings (lft, ht, wid, tp, flname) values (?,?,?,?,?)",
                          {0.5, 1.0, 2.0, 0.25, logo});
        db::Recordset row = lab.conn->query("select lft, tp, ht, wid, flname from LogoSettings");
        ASSERT_FALSE(row.eof());
        // The columns are selected in the order the call takes them, height before width: 0.5,
        // 0.25, 1.0 and 2.0 inches. As a rectangle, where width comes first, this is 720, 360,
        // 2880, 1440 twips. The photo is given in twips directly and is not converted.
        w.SetLogoDetails(row.value(0).toDouble(), row.value(1).toDouble(), row.value(2).toDouble(),
                         row.value(3).toDouble(), row.value(4).toText());
        const QString copy = w.logoCopy();
        // The printer works from a copy of its own, so the file named in the settings is not the
        // one that endrepo deletes.
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_NE(copy, logo);
        w.setrepheader({QStringLiteral("Name : A")});
        w.photofilename = photo;
        w.photoLeft = 8000;
        w.phototop = 400;
        w.photowidth = 1200;
        w.photoheight = 1600;
        ASSERT_TRUE(w.startReport());
        for (int i = 1; i <= 70; ++i) w.printline(QStringLiteral("L%1").arg(i));
        ASSERT_EQ(w.pages()->layout.pageCount(), 2);
        for (int page : {0, 1}) {
            const auto p = pictures(w, page);
            ASSERT_EQ(p.size(), 2u) << page;
            EXPECT_EQ(p[0].name, "IMAGELOGO");
            EXPECT_EQ(p[0].rect, QRect(720, 360, 2880, 1440));
            EXPECT_EQ(p[1].name, "IMAGEADDPHOTO");
            EXPECT_EQ(p[1].rect, QRect(8000, 400, 1200, 1600));
        }
        ASSERT_TRUE(w.endrepo());
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_TRUE(QFile::exists(logo));
        view = w.view();

        // The printed page carries the pictures where the page has them.
        const QString pdf = lab.folder.file(QStringLiteral("page.pdf"));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The logo's copy has been deleted by now, so printing and exporting must take the picture
        // from the pages themselves and not from that file.
        f.write(printing::PrintedPage(*w.pages(), 1));
        f.close();
        // The PDF of the report has them on every page too, in the same places.
        const QString exported = lab.folder.file(QStringLiteral("Report.pdf"));
        printing::ExportGraphicReportPdf(*w.pages(), exported);
        EXPECT_FALSE(toolOutput("qpdf", {"--check", exported}).isEmpty());
        for (const QString& file : {pdf, exported}) {
            // The first file holds just the one printed page, the second the whole report, so the
            // same page is number 1 in one and number 2 in the other.
            const QString page = file == pdf ? "1" : "2";
            QProcess ppm;
            ppm.start("pdftoppm", {"-r", "36", "-png", "-f", page, "-l", page, "-singlefile", file,
                                   lab.folder.file(QStringLiteral("page"))});
            ASSERT_TRUE(ppm.waitForFinished());
            const QImage printed(lab.folder.file(QStringLiteral("page.png")));
            ASSERT_FALSE(printed.isNull());
            // At 36 dots to the inch the logo covers pixels 18 to 90 across and 9 to 45 down, so
            // this point is its centre. The colour limits leave room for the small shifts of
            // compression and rendering.
            const QColor logoAt = printed.pixel(54, 27);    // (1.5 in, 0.75 in)
            const QColor photoAt = printed.pixel(230, 25);  // (6.4 in, 0.7 in)
            EXPECT_TRUE(logoAt.red() > 240 && logoAt.green() < 15 && logoAt.blue() < 15)
                << file.toStdString();
            EXPECT_TRUE(photoAt.blue() > 240 && photoAt.red() < 15 && photoAt.green() < 15)
                << file.toStdString();
        }
    }
    // The printer object is gone at the end of the block above, but its window is still open and
    // has to be closed here.
    ASSERT_FALSE(view.isNull());
    view->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QFile::exists(logo));

    // A logo file that is not there leaves the place empty, without a message; one
    // that is no picture is said.
    repwin missing;
    missing.SetLogoDetails(0.5, 0.25, 1, 2, lab.folder.file(QStringLiteral("none.png")));
    EXPECT_TRUE(missing.logoCopy().isEmpty());
    EXPECT_TRUE(pictures(missing, 0).empty());
    ASSERT_TRUE(missing.endrepo());
    missing.view()->close();

    lab.folder.write(QStringLiteral("notes.png"), QByteArray("not a picture"));
    prompts.expectMessage("Error while showing Logo Invalid picture");
    // After the message a modal window with the details appears and would hold SetLogoDetails, so
    // its closing is queued first.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<core::frmDetailError*>(QApplication::activeModalWidget()))
            d->close();
    });
    repwin bad;
    bad.SetLogoDetails(0.5, 0.25, 1, 2, lab.folder.file(QStringLiteral("notes.png")));
    // A file that cannot be read as a picture puts nothing on the page, and the file itself is
    // left where it was.
    EXPECT_TRUE(pictures(bad, 0).empty());
    EXPECT_TRUE(QFile::exists(lab.folder.file(QStringLiteral("notes.png"))));
}

}  // namespace
