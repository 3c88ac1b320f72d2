// The label preview: its pages follow the print's plan, captions obey the cell rule,
// barcodes are drawn, and what it prints is the page the engine prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/labels/LabelLayout.h"
#include "app/labels/newlprn.h"
#include "app/labels/newprn.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/LabDatabase.h"
#include "support/PdfTools.h"
#include "support/ScriptedPrompter.h"

using labels::LabelItem;
using labels::LabelJob;
using labels::newprn;
using testsupport::LabBackend;

namespace {

// Builds rows of name and labno, in the order of the fields given to finish. A row with no code of
// its own repeats its name as labno, so recordsOf({"A"}) holds A in both columns.
std::shared_ptr<db::Recordset> recordsOf(const QStringList& names, const QStringList& codes = {}) {
    db::Recordset::Builder b(2);
    for (int i = 0; i < names.size(); ++i) {
        b.add(base::Value(names[i]));
        b.add(base::Value(codes.value(i, names[i])));
    }
    db::Field name;
    name.name = QStringLiteral("name");
    db::Field labno;
    labno.name = QStringLiteral("labno");
    return std::make_shared<db::Recordset>(b.finish({name, labno}, QStringLiteral("test")));
}

// Places and sizes are in inches from the cell's corner. The font is left unset, which the preview
// shows as Arial 10, and 30 characters are enough for every name used here.
LabelItem textItem(const QString& tag, double top, double left, double width = 1,
                   double height = 0.2) {
    LabelItem item;
    item.type = QStringLiteral("L");
    item.tag = tag;
    item.top = top;
    item.left = left;
    item.width = width;
    item.height = height;
    item.nochar = 30;
    return item;
}

LabelJob jobOf(int across, int down, int copies, const QStringList& names, int strow = 1,
               int stcol = 1) {
    LabelJob job;
    job.sheet.width = 2;
    job.sheet.height = 1;
    job.sheet.horzdiff = 0.1;
    job.sheet.vertdiff = 0.05;
    job.sheet.leftmargin = 0.2;
    job.sheet.topmargin = 0.3;
    job.sheet.horzlnum = across;
    job.sheet.vertlnum = down;
    job.items = {textItem(QStringLiteral("name"), 0.1, 0.2)};
    job.records = recordsOf(names);
    job.copies = copies;
    job.strow = strow;
    job.stcol = stcol;
    return job;
}

// The captions of the page shown as "text@row,col", the cell found from the
// caption's place by the cell formula.
QStringList placed(const newprn& preview, const LabelJob& job) {
    // Undoes the layout, 1440 twips to the inch. A caption 4.6 inches from the left gives 4.6 -
    // 0.2 - 0.2 = 4.2, which is two steps of 2.1 and so column 3. Rounding absorbs small errors of
    // the fractions. It uses the place of item 0, so it holds only for jobs whose captions all
    // come from that item.
    QStringList out;
    for (const labels::LabelMark* m : preview.captions()) {
        const QRectF t = m->twips;
        const double x = t.left() / 1440 - job.items[0].left - job.sheet.leftmargin;
        const double y = t.top() / 1440 - job.items[0].top - job.sheet.topmargin;
        const int col = int(std::lround(x / (job.sheet.width + job.sheet.horzdiff))) + 1;
        const int row = int(std::lround(y / (job.sheet.height + job.sheet.vertdiff))) + 1;
        out << QStringLiteral("%1@%2,%3").arg(m->text).arg(row).arg(col);
    }
    return out;
}

// The page shown as the screen paints it.
QImage painted(const newprn& preview) {
    // The grab works on a window that was not shown. The format without transparency makes a white
    // pixel equal qRgb(255, 255, 255), which inkOf compares with.
    return preview.page->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of the image that are not white, as the smallest rectangle holding
// them (null for a blank image), and whether any of them is red.
struct Ink {
    QRect bounds;
    bool red = false;
};
Ink inkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == qRgb(255, 255, 255)) continue;
            // Uniting with a null rectangle gives the other one, so the bounds start at the first
            // inked pixel and stay null on a blank page.
            ink.bounds |= QRect(x, y, 1, 1);
            // Wide limits, because smoothed letter edges blend red with white; one pixel that is
            // red enough decides.
            if (qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100) ink.red = true;
        }
    return ink;
}

// A twips rectangle of the page in the page widget's pixels.
QRect pixelsOf(const newprn& preview, const QRectF& twips) {
    return QRect(preview.page->pixelsOf(twips.left()), preview.page->pixelsOf(twips.top()),
                 preview.page->pixelsOf(twips.width()), preview.page->pixelsOf(twips.height()));
}

}  // namespace

TEST(LabelPreview, PagesHoldTheCellsOfThePrintPlanAndAreKeptOnceBuilt) {
    {
        // 3 across, 4 down, copies 3: A in cells 1-3 and B in 4-6.
        const LabelJob job = jobOf(3, 4, 3, {"A", "B"});
        newprn preview(job);
        // The copies of a record sit side by side, going across a row before the next one down.
        EXPECT_EQ(placed(preview, job),
                  QStringList({"A@1,1", "A@1,2", "A@1,3", "B@2,1", "B@2,2", "B@2,3"}));
        ASSERT_FALSE(preview.captions().empty());
        const QRectF first = preview.captions()[0]->twips;
        // The margin of 0.2 plus the item's 0.2 makes 0.4 inch, or 576 twips; the top gives the
        // same from 0.3 and 0.1.
        EXPECT_NEAR(first.left(), (0.2 + 0.2) * 1440, 0.01);
        EXPECT_NEAR(first.top(), (0.3 + 0.1) * 1440, 0.01);
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage("This is the last page").expectMessage("This is the first page");
        // Six cells fit on one page, so both moves end in a message and the page stays.
        preview.Command2_Click();
        preview.Command4_Click();
        EXPECT_EQ(prompter.messages(),
                  QStringList({"This is the last page", "This is the first page"}));
    }
    {
        // Start row 2, column 3 on 3 x 4; the second page starts at the top-left cell.
        const LabelJob job =
            jobOf(3, 4, 1, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}, 2, 3);
        newprn preview(job);
        EXPECT_EQ(placed(preview, job),
                  QStringList({"A@2,3", "B@3,1", "C@3,2", "D@3,3", "E@4,1", "F@4,2", "G@4,3"}));
        // A page is built when it is first shown, so the second one does not exist yet.
        EXPECT_EQ(preview.pagesBuilt(), 1);
        QTest::mouseClick(preview.Command2, Qt::LeftButton);
        EXPECT_EQ(placed(preview, job), QStringList({"H@1,1", "I@1,2", "J@1,3"}));
        EXPECT_EQ(preview.pagesBuilt(), 2);
        // Keeps the address of the mark itself. Finding the same address after going back and
        // forward shows that the page was kept, which equal texts alone would not prove.
        const labels::LabelMark* kept = preview.captions().at(0);
        QTest::mouseClick(preview.Command4, Qt::LeftButton);
        QTest::mouseClick(preview.Command2, Qt::LeftButton);
        EXPECT_EQ(preview.pagesBuilt(), 2);
        EXPECT_EQ(preview.captions().at(0), kept);  // shown again, not built again
        // The page is painted: moving through the pages builds no control an item.
        EXPECT_TRUE(preview.page->findChildren<QWidget*>().isEmpty());
    }
    {
        // Copies 3 on 10 cells: the fourth record ends page 1 and starts page 2.
        const LabelJob job = jobOf(2, 5, 3, {"A", "B", "C", "D"});
        newprn preview(job);
        // Four records of three copies need twelve cells and the sheet has ten, so D gets the
        // tenth cell, row 5, column 2, and two more overleaf.
        EXPECT_EQ(placed(preview, job).last(), "D@5,2");
        preview.Command2_Click();
        EXPECT_EQ(placed(preview, job), QStringList({"D@1,1", "D@1,2"}));
    }
    {
        // A start cell beyond the sheet follows the print's rule: kept inside the sheet.
        const LabelJob job = jobOf(3, 4, 1, {"A"}, 9, 9);
        newprn preview(job);
        EXPECT_EQ(placed(preview, job), QStringList({"A@4,3"}));
    }
}

TEST(LabelPreview, EmptyOrUnopenedRecordsGiveAnEmptyPage) {
    {
        LabelJob job = jobOf(3, 4, 1, {});
        newprn preview(job);
        // A query that ran but found nothing is no error: there is no message, just one blank page
        // which is also the last.
        EXPECT_TRUE(preview.marks().empty());
        EXPECT_TRUE(inkOf(painted(preview)).bounds.isNull());
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage("This is the last page");
        preview.Command2_Click();
    }
    {
        LabelJob job = jobOf(3, 4, 1, {"A"});
        // A recordset that was never opened, unlike the one above that is open with no rows. The
        // message comes from the constructor, so the prompter has to stand before the preview is
        // made.
        job.records = std::make_shared<db::Recordset>();
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage("Query Not Found");
        newprn preview(job);
        EXPECT_TRUE(preview.marks().empty());
        EXPECT_EQ(prompter.messages(), QStringList({"Query Not Found"}));
    }
}

TEST(LabelPreview, CaptionsAreCutAtTheirCellAndTakeTheItemsFont) {
    // One item and the caption expected from it. When shown is false no mark may exist at all; the
    // remaining fields are then not compared, except that the empty text still says the page must
    // be blank.
    struct Case {
        const char* what;
        LabelItem item;
        bool shown;
        double width, height;  // twips, when shown
        QString text;
        QString font;
        double size;
    };
    auto item = [](double top, double left, double w, double h, int nochar = 30,
                   const char* font = "", int size = 0) {
        LabelItem i = textItem(QStringLiteral("name"), top, left, w, h);
        i.nochar = nochar;
        i.fontname = QString::fromLatin1(font);
        i.fontsize = size;
        return i;
    };
    // The expected sizes are what is left of the cell from the item's corner: 2 - 0.2 = 1.8 inches
    // is 2592 twips and 1 - 0.1 = 0.9 is 1296. Starting at 1.5 across leaves 0.5, or 720, and
    // starting at 0.9 down leaves 0.1, or 144. An item that starts outside the cell gives no mark,
    // while nochar 0 gives a mark with an empty text.
    const Case cases[] = {
        // Shown to the cell's right and bottom edges (2 x 1 inches), as the printer
        // prints the whole text whatever the item's designed size.
        {"inside", item(0.1, 0.2, 1, 0.2), true, 2592, 1296, "PATIENT NAME", "Arial", 10},
        {"narrower than its text", item(0.1, 0.2, 0.3, 0.05), true, 2592, 1296, "PATIENT NAME",
         "Arial", 10},
        {"below the cell", item(1.1, 0.2, 1, 0.2), false, 0, 0, "", "", 0},
        {"beyond its width", item(0.1, 2.1, 1, 0.2), false, 0, 0, "", "", 0},
        {"past the right edge", item(0.1, 1.5, 1, 0.2), true, 720, 1296, "PATIENT NAME", "Arial",
         10},
        {"past the bottom", item(0.9, 0.2, 1, 0.2), true, 2592, 144, "PATIENT NAME", "Arial", 10},
        {"nochar 0", item(0.1, 0.2, 1, 0.2, 0), true, 2592, 1296, "", "Arial", 10},
        {"nochar 7", item(0.1, 0.2, 1, 0.2, 7), true, 2592, 1296, "PATIENT", "Arial", 10},
        {"own font", item(0.1, 0.2, 1, 0.2, 30, "Courier New", 14), true, 2592, 1296,
         "PATIENT NAME", "Courier New", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelJob job = jobOf(1, 1, 1, {"PATIENT NAME"});
        job.items = {c.item};
        newprn preview(job);
        const auto captions = preview.captions();
        // Stops the test on a mismatch, because captions[0] is read below.
        ASSERT_EQ(captions.size(), c.shown ? 1u : 0u);
        // What is painted stays inside the caption's box.
        const Ink ink = inkOf(painted(preview));
        // Ink and text must agree both ways: an item outside its cell and a text cut to nothing
        // both leave the page white.
        EXPECT_EQ(ink.bounds.isNull(), c.text.isEmpty());
        if (!c.shown) continue;
        const QRectF t = captions[0]->twips;
        EXPECT_NEAR(t.width(), c.width, 0.01);
        EXPECT_NEAR(t.height(), c.height, 0.01);
        EXPECT_EQ(captions[0]->text, c.text);
        EXPECT_EQ(captions[0]->font, c.font);
        EXPECT_EQ(captions[0]->size, c.size);
        if (!ink.bounds.isNull()) {
            const QRect box = pixelsOf(preview, t);
            EXPECT_TRUE(box.contains(ink.bounds))
                << ink.bounds.x() << "," << ink.bounds.y() << " " << ink.bounds.width() << "x"
                << ink.bounds.height();
            // The whole text up to the cell's edge: never cut at the designed size.
            QFont font(c.font);
            font.setPointSizeF(c.size);
            // Measured for the page widget, so that the text width is in the same pixels as the
            // grabbed image. The advance includes the blank beside the letters, which leaves no
            // ink; the 3 pixels below allow for that. A text wider than its box need only fill the
            // box.
            const int text = QFontMetrics(font, preview.page).horizontalAdvance(c.text);
            EXPECT_GE(ink.bounds.width(), std::min(text, box.width()) - 3);
        }
    }
}

TEST(LabelPreview, PrintingSendsThePagesTheEngineSendsOneJobEach) {
    // Seven names on six cells make two pages, the second with GOLF alone.
    const LabelJob job =
        jobOf(3, 2, 1, {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF"});
    QTemporaryDir dir;
    // Turns a PDF into its words with rounded positions, checking the file on the way. Two PDFs of
    // the same page need not match byte for byte, so the pages are compared by what stands where.
    auto words = [&](const QByteArray& pdf) {
        // Kept across calls so that each PDF gets a file name of its own in the folder.
        static int n = 0;
        const QString path = dir.filePath(QStringLiteral("p%1.pdf").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(pdf);
        f.close();
        EXPECT_TRUE(testsupport::qpdfCheck(path));
        QStringList out;
        for (const auto& w : testsupport::pdfWords(path))
            out << QStringLiteral("%1 %2 %3")
                       .arg(w.text)
                       .arg(std::lround(w.xMin))
                       .arg(std::lround(w.yMin));
        return out;
    };
    LabelJob direct = job;
    // Seven records of one copy each from cell 1,1, the same plan the preview has to follow for
    // this job.
    const auto plan = labels::PlanLabelPages(direct.sheet, 7, 1, 1, 1);
    ASSERT_EQ(plan.size(), 2u);
    const QStringList page1 = words(labels::LabelPagePdf(direct, plan[0]));
    const QStringList page2 = words(labels::LabelPagePdf(direct, plan[1]));

    std::vector<QByteArray> sent;
    // Made on the heap because printing all closes and deletes the window; the QPointer turns null
    // when that happens.
    QPointer<newprn> preview = new newprn(job);
    // This hook and the next stand in for the printer list and the sending, so no real printer is
    // needed. Returning true means the page was accepted.
    preview->installedPrinters = [] { return QStringList{"labels"}; };
    preview->sendPage = [&](const QByteArray& pdf, QString*) {
        sent.push_back(pdf);
        return true;
    };
    // Prints only the page shown, as one job; Command5 below sends every page, each as its own job
    // and in page order.
    EXPECT_TRUE(preview->command1_Click());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(words(sent[0]), page1);

    sent.clear();
    preview->Command5_Click();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(words(sent[0]), page1);
    EXPECT_EQ(words(sent[1]), page2);
    // The window may be deleted only after the click handler has returned, so this runs the event
    // loop until the pointer is null.
    QTRY_VERIFY(preview.isNull());  // print all leaves no page window
}

TEST(LabelPreview, NoPrinterOrARefusedPageIsSaidAndTheToolbarComesBack) {
    const LabelJob job = jobOf(3, 2, 1, {"A"});
    newprn preview(job);
    int tries = 0;
    // Refuses while the count is at most 1: starting from 0, the first try fails and the second
    // succeeds.
    preview.sendPage = [&](const QByteArray&, QString* why) {
        ++tries;
        *why = QStringLiteral("refused");
        return tries > 1;
    };
    preview.installedPrinters = [] { return QStringList{}; };
    {
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage(
            "No printer is added. Please use Control Panel->Add Printer option to Add Printer ");
        EXPECT_FALSE(preview.command1_Click());
        // With no printer installed the print stops before anything is sent.
        EXPECT_EQ(tries, 0);
    }
    preview.installedPrinters = [] { return QStringList{"labels"}; };
    const QString ask = QStringLiteral("Error in communicating with Printer. Do you want to retry");
    {
        testsupport::ScriptedPrompter prompter;
        prompter.allowAnyMessage(ui::Yes);
        EXPECT_TRUE(preview.command1_Click());
        // One refusal, one question answered Yes and one more try that is accepted.
        EXPECT_EQ(tries, 2);
        EXPECT_EQ(prompter.messages(), QStringList({ask}));
    }
    // The next six tries, counted -4 to 1, are refused. The single No must end the print after the
    // first of them.
    tries = -5;  // refused every time now
    {
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage(ask, ui::No);
        EXPECT_FALSE(preview.command1_Click());
        // isHidden looks at the frame's own state. The window is not shown in this test, so
        // isVisible would be false even with the toolbar back in place.
        EXPECT_FALSE(preview.Frame1->isHidden());
    }
}

TEST(LabelPreview, TheSearchMarksMatchesRedUntilThePageIsPrinted) {
    // Two cells a page: SMITH and JONES on the first, SMITHSON on the second.
    const LabelJob job = jobOf(2, 1, 1, {"SMITH", "JONES", "SMITHSON"});
    newprn preview(job);
    preview.installedPrinters = [] { return QStringList{"labels"}; };
    preview.sendPage = [](const QByteArray&, QString*) { return true; };
    // Ignores case and matches part of a text. It goes through all pages, which builds the second
    // one too, while the first stays in view.
    preview.searchText(QStringLiteral("smith"));
    EXPECT_EQ(preview.pagesBuilt(), 2);
    auto colours = [&] {
        QStringList out;
        for (const labels::LabelMark* m : preview.captions())
            out << m->text + (m->found ? "+" : "-");
        return out;
    };
    EXPECT_EQ(colours(), QStringList({"SMITH+", "JONES-"}));
    EXPECT_TRUE(inkOf(painted(preview)).red);
    // Printing clears the marks of the printed page only; SMITHSON on the next page, not printed
    // yet, is still marked.
    preview.command1_Click();
    EXPECT_EQ(colours(), QStringList({"SMITH-", "JONES-"}));
    EXPECT_FALSE(inkOf(painted(preview)).red);
    preview.Command2_Click();
    EXPECT_EQ(colours(), QStringList({"SMITHSON+"}));
}

TEST(LabelPreview, BarcodesAreDrawnOnThePreviewAndOnItsPrintedPage) {
    if (QStandardPaths::findExecutable("zbarimg").isEmpty()) GTEST_SKIP() << "zbarimg is needed";
    LabelJob job = jobOf(1, 1, 1, {"A"});
    // The labno differs from the name, so the barcode's text shows which field its tag took.
    job.records = recordsOf({"A"}, {"LB0000001"});
    LabelItem code;
    code.type = QStringLiteral("I");
    code.tag = QStringLiteral("labno");
    code.symb = 5;
    code.top = 0.4;
    code.left = 0.25;
    job.items.push_back(code);
    newprn preview(job);
    preview.installedPrinters = [] { return QStringList{"labels"}; };
    QByteArray pdf;
    preview.sendPage = [&](const QByteArray& bytes, QString*) {
        pdf = bytes;
        return true;
    };
    // Marks come in the order of the items, the caption at 0 and the barcode at 1. Stops here on a
    // mismatch, since marks()[1] is read next.
    ASSERT_EQ(preview.marks().size(), 2u);
    const labels::LabelMark& shown = preview.marks()[1];
    ASSERT_TRUE(shown.barcode);
    EXPECT_EQ(shown.text, "LB0000001");
    // The bars are painted in their 1.5 x 0.3 inch box, dark and light across it.
    const QImage image = painted(preview);
    const QRect box = pixelsOf(preview, shown.twips);
    // 1.5 x 0.3 inches is 2160 x 432 twips. The item gives no width or height, so this size is the
    // barcode's own.
    EXPECT_EQ(box.size(), QSize(preview.page->pixelsOf(2160), preview.page->pixelsOf(432)));
    // Counts along one line through the middle of the box. Asking for more than a quarter of each
    // kind fails both a blank box and a solid one.
    int dark = 0, light = 0;
    for (int x = box.left(); x <= box.right(); ++x)
        (qGray(image.pixel(x, box.center().y())) < 128 ? dark : light)++;
    EXPECT_GT(dark, box.width() / 4);
    EXPECT_GT(light, box.width() / 4);
    // The send hook fills pdf during this call, so the file below must be written after it.
    ASSERT_TRUE(preview.command1_Click());
    QTemporaryDir dir;
    const QString path = dir.filePath("code.pdf");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
    f.close();
    const QString png = dir.filePath("code.png");
    testsupport::pdfPageImage(path, 1, 203).save(png);
    // Reads the bars back from an image of the printed page, which proves more than their look:
    // they decode to the record's labno.
    EXPECT_EQ(testsupport::runTool("zbarimg", {"-q", png}).out.trimmed(), "CODE-128:LB0000001");
}

class LabelPreviewFromEngine : public testing::TestWithParam<LabBackend> {
protected:
    void SetUp() override {
        if (!db.open(GetParam())) GTEST_SKIP() << "MariaDB test server not running";
        testsupport::CreateDeclaredTables({"labelmast", "minilabel", "PrintLabel"});
    }
    // Runs after a skipped SetUp as well, so close is also called when the open failed.
    void TearDown() override { db.close(); }
    testsupport::LabDatabase db;
};

TEST_P(LabelPreviewFromEngine, TheEngineHandsItsJobToThePreviewWindow) {
    labels::EnsureAutoLabel();
    for (const char* name : {"FIRST PATIENT", "SECOND PATIENT"})
        db.conn->execute(
            "insert into printlabel (labno, name, gcode, ageSex, lgroup, type) values "
            "('LB0000012', ?, 'G1', '45/M', 'Blood', 'G')",
            {QString::fromLatin1(name)});
    // Load makes the window itself and gives back only success or failure, so the preview is
    // looked for among the top-level windows. A newprn left open by an earlier test could be found
    // instead, which is why these tests close theirs and wait until it is gone.
    labels::newlprn engine;
    engine.labname = QStringLiteral("lab2*1");
    engine.labquery = QStringLiteral("select * from printlabel order by name");
    engine.strow = 1;
    engine.stcol = 1;
    engine.forPreview = true;
    ASSERT_TRUE(engine.Load());
    QPointer<newprn> preview;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<newprn*>(w)) preview = p;
    ASSERT_FALSE(preview.isNull());
    EXPECT_TRUE(preview->isVisible());
    auto texts = [&] {
        QStringList out;
        for (const labels::LabelMark* m : preview->captions()) out << m->text;
        return out.join('|');
    };
    EXPECT_TRUE(texts().contains("FIRST PATIENT"));
    // Adds up the barcode flags, each counting as 0 or 1.
    int codes = 0;
    for (const labels::LabelMark& m : preview->marks()) codes += m.barcode;
    EXPECT_EQ(codes, 1);  // one cell a page
    preview->Command2_Click();
    EXPECT_TRUE(texts().contains("SECOND PATIENT"));
    QTest::mouseClick(preview->Command3, Qt::LeftButton);
    QTRY_VERIFY(preview.isNull());
}

// The cases are made when the tests are registered at start-up, so the TEST_P further down also
// runs on both backends.
INSTANTIATE_TEST_SUITE_P(Backends, LabelPreviewFromEngine,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

TEST_P(LabelPreviewFromEngine, EachRecordFillsItsBarqtyInPrintAsInThePreview) {
    labels::EnsureAutoLabel();
    db.conn->execute("create table qtylabel (name varchar(30), BARQTY integer)");
    db.conn->execute("insert into qtylabel (name, BARQTY) values ('ALPHA', 0)");
    db.conn->execute("insert into qtylabel (name, BARQTY) values ('BRAVO', 4)");
    db.conn->execute("insert into qtylabel (name, BARQTY) values ('CHARLIE', NULL)");
    db.conn->execute("insert into qtylabel (name, BARQTY) values ('DELTA', 2)");
    const QString query = QStringLiteral("select * from qtylabel order by name");
    labels::newlprn engine;
    engine.labname = QStringLiteral("lab2*1");
    engine.labquery = query;
    // If it still counted, four records of three copies would make twelve pages instead of eight.
    engine.labelqty = 3;  // the quantities take its place
    engine.strow = 1;
    engine.stcol = 1;
    engine.pagewait = 0;
    std::vector<QByteArray> pages;
    engine.sendPage = [&](const QByteArray& pdf, QString*) {
        pages.push_back(pdf);
        return true;
    };
    ASSERT_TRUE(engine.Load());
    // A quantity of 0 and a NULL both print one label.
    EXPECT_EQ(pages.size(), 8u);  // 1 + 4 + 1 + 2, one label a page

    // A second engine with the same query and quantity, this time for the preview, has to arrive
    // at the same number of pages as the print.
    labels::newlprn forPreview;
    forPreview.labname = QStringLiteral("lab2*1");
    forPreview.labquery = query;
    forPreview.labelqty = 3;
    forPreview.forPreview = true;
    ASSERT_TRUE(forPreview.Load());
    QPointer<newprn> preview;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<newprn*>(w)) preview = p;
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview->pageCount(), 8);
    preview->close();
    QTRY_VERIFY(preview.isNull());
}

TEST(LabelPlan, EachRecordFillsItsOwnNumberOfCells) {
    labels::LabelSheet sheet;
    sheet.width = 2;
    sheet.height = 1;
    sheet.horzlnum = 3;
    sheet.vertlnum = 2;
    // One quantity per record. Both 0 and -1 are raised to 1, so the records take 1 + 4 + 1 + 2 =
    // 8 cells, which need two pages of six.
    const auto pages = labels::PlanLabelPages(sheet, std::vector<int>{0, 4, -1, 2}, 1, 1);
    ASSERT_EQ(pages.size(), 2u);
    std::vector<int> records;
    for (const auto& p : pages)
        for (const auto& c : p.cells) records.push_back(c.record);
    // The cells of both pages in one row: 0, 1, 1, 1, 1, 2 fill the first page, 3, 3 start the
    // second, and -1 stands for each of the four cells left empty.
    EXPECT_EQ(records, (std::vector<int>{0, 1, 1, 1, 1, 2, 3, 3, -1, -1, -1, -1}));
}

TEST(LabelPreview, TheWindowFitsTheScreenAndALargerPageScrolls) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        int across, down;
        bool scrolls;
    };
    // Twelve rows reach about 12.9 inches down, 0.3 + 11 x 1.05 + 1, so the second case needs a
    // screen shorter than that page.
    const Case cases[] = {{"one label", 1, 1, false},
                          {"a sheet taller than the screen", 3, 12, true}};
    QStringList names;
    for (int i = 0; i < 40; ++i) names << QStringLiteral("N%1").arg(i);  // two pages of 36
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LabelJob job = jobOf(c.across, c.down, 1, names);
        newprn preview(job);
        preview.show();
        // The frame around the window is known only once it is on the screen, and the next check
        // measures the window with its frame.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        EXPECT_TRUE(free.contains(preview.frameGeometry()));
        QScrollBar* down = preview.pageArea->verticalScrollBar();
        EXPECT_EQ(down->maximum() > 0, c.scrolls);
        if (!c.scrolls) {
            // Without scrolling the whole page must be in view, not merely have a scroll bar with
            // no range.
            EXPECT_TRUE(preview.pageArea->viewport()->rect().contains(
                QRect(QPoint(0, 0), preview.page->size())));
            continue;
        }
        // The next page is shown from its top.
        down->setValue(down->maximum());
        preview.Command2_Click();
        // pageShown counts from 0, so 1 is the second page. The bar was at its end before the move
        // and must be back at the top.
        EXPECT_EQ(preview.pageShown(), 1);
        EXPECT_EQ(down->value(), 0);
    }
}

TEST(LabelPreview, ThePrinterButtonChoosesTheProgramsPrinterThroughThePrompter) {
    const LabelJob job = jobOf(1, 1, 1, {"A"});
    newprn preview(job);
    testsupport::ScriptedPrompter prompter;
    // Answers the choice of printer in place of a dialog.
    prompter.expectPrinter(QStringLiteral("labelqueue"));
    QTest::mouseClick(preview.Command6, Qt::LeftButton);
    EXPECT_EQ(ui::ProgramPrinter::name(), "labelqueue");
    // The chosen printer is held for the whole program, not by this window, so it is put back here
    // or later tests would start with labelqueue.
    ui::ProgramPrinter::followDefault();
}
