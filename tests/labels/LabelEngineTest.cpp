// The label tables, the automatic sample label and the printing engine: where each
// label goes, what an item prints, the pages as the printer receives them, and the
// barcodes read back by an independent reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/core/GridServices.h"
#include "app/core/SqlDialect.h"
#include "app/labels/LabelLayout.h"
#include "app/labels/LabelSheet.h"
#include "app/labels/SampleLabelPrint.h"
#include "app/labels/newlprn.h"
#include "app/labels/newprn.h"
#include "platform/print/RawPrint.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/LabDatabase.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

using labels::LabelSheet;
using testsupport::LabBackend;

namespace {

LabelSheet sheetOf(int across, int down) {
    LabelSheet s;
    s.width = 2;
    s.height = 1;
    s.horzlnum = across;
    s.vertlnum = down;
    return s;
}

// Each page as "record@row,col" for the filled cells, "-" for the empty ones.
std::vector<QStringList> describe(const std::vector<labels::LabelPagePlan>& pages) {
    std::vector<QStringList> out;
    for (const auto& p : pages) {
        QStringList cells;
        for (const auto& c : p.cells)
            cells << (c.record < 0 ? QStringLiteral("-")
                                   : QStringLiteral("%1@%2,%3")
                                         .arg(QChar('A' + c.record))
                                         .arg(c.row)
                                         .arg(c.column));
        out.push_back(cells);
    }
    return out;
}

}  // namespace

TEST(LabelPlan, CellsFillAcrossThenDownWithCopiesRunningOverPages) {
    struct Case {
        const char* what;
        int across, down, records, copies, row, col;
        std::vector<QStringList> pages;
    };
    const Case cases[] = {
        {"three copies of A and B on one sheet of six",
         3,
         2,
         2,
         3,
         1,
         1,
         {{"A@1,1", "A@1,2", "A@1,3", "B@2,1", "B@2,2", "B@2,3"}}},
        {"the count runs over a page end",
         2,
         2,
         2,
         3,
         1,
         2,
         {{"A@1,2", "A@2,1", "A@2,2"}, {"B@1,1", "B@1,2", "B@2,1", "-"}}},
        {"no copies asked: one cell a record", 1, 1, 3, 0, 1, 1, {{"A@1,1"}, {"B@1,1"}, {"C@1,1"}}},
        {"start row 2, column 3 of a sheet 3 by 4",
         3,
         4,
         8,
         1,
         2,
         3,
         {{"A@2,3", "B@3,1", "C@3,2", "D@3,3", "E@4,1", "F@4,2", "G@4,3"},
          {"H@1,1", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}}},
        {"no records: no pages", 1, 1, 0, 1, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe(labels::PlanLabelPages(sheetOf(c.across, c.down), c.records, c.copies,
                                                  c.row, c.col)),
                  c.pages);
    }
}

// Counts typed by mistake, stored before they were bounded, print one label on
// a sheet of at most 100 x 100 cells, not on one of 20,000 x 20,000 that no memory
// holds.
TEST(LabelPlan, AStoredSheetOfHugeCountsIsLaidOutWithinTheSheetsBounds) {
    testsupport::LabDatabase db;
    ASSERT_TRUE(db.open(LabBackend::LocalFile));
    testsupport::CreateDeclaredTables({"labelmast"});
    db.conn->execute(
        "insert into labelmast (code, width, height, horzlnum, vertlnum, topmargin, leftmargin, "
        "horzdiff, vertdiff) values ('HUGE', 2, 1, 20000, 1e12, 0, 0, 0, 0)");
    LabelSheet sheet;
    ASSERT_TRUE(labels::ReadLabelSheet("HUGE", sheet));
    EXPECT_EQ(sheet.cellsAcross(), LabelSheet::kMostCells);
    EXPECT_EQ(sheet.rowsDown(), LabelSheet::kMostCells);
    const auto pages = labels::PlanLabelPages(sheet, 1, 1, 1, 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].cells.size(), size_t(LabelSheet::kMostCells * LabelSheet::kMostCells));
    EXPECT_EQ(pages[0].cells.front().record, 0);
    EXPECT_DOUBLE_EQ(sheet.pageWidth(), 200);
}

TEST(LabelItemText, NocharCutsAndBlankTagPrintsTheCaption) {
    labels::LabelItem item;
    item.nochar = 10;
    EXPECT_EQ(item.printedText("ABCDEFGHIJKLMN"), "ABCDEFGHIJ");
    EXPECT_EQ(item.printedText("ABC"), "ABC");
    item.nochar = 0;
    EXPECT_EQ(item.printedText("ABCDEFGHIJKLMN"), "");

    db::Field field;
    field.name = QStringLiteral("paymentType");
    db::Recordset rs({field}, {base::Value(QStringLiteral(" CASH "))});
    item.tag = QStringLiteral("paymenttype");
    EXPECT_EQ(item.valueFor(rs), "CASH");  // the column found in any letter case
    item.tag = QStringLiteral("  ");
    item.scaption = QStringLiteral(" Fixed ");
    EXPECT_EQ(item.valueFor(rs), "Fixed");
    item.tag = QStringLiteral("nosuch");
    EXPECT_EQ(item.valueFor(rs), "");
}

class AutoLabel : public testing::TestWithParam<LabBackend> {
protected:
    void SetUp() override {
        if (!db.open(GetParam())) GTEST_SKIP() << "MariaDB test server not running";
        testsupport::CreateDeclaredTables({"labelmast", "minilabel", "PrintLabel"});
    }
    void TearDown() override { db.close(); }
    testsupport::LabDatabase db;
};

TEST_P(AutoLabel, FirstStartWritesOneSheetAndEightItemsAndLaterStartsKeepAnEditedLabel) {
    labels::EnsureAutoLabel();
    labels::EnsureAutoLabel();
    EXPECT_EQ(db.number("select count(*) from labelmast"), 1);
    EXPECT_EQ(db.number("select count(*) from minilabel where mcode = 'lab2*1'"), 8);
    LabelSheet sheet;
    ASSERT_TRUE(labels::ReadLabelSheet("lab2*1", sheet));
    EXPECT_EQ(sheet.width, 2);
    EXPECT_EQ(sheet.height, 1);
    EXPECT_EQ(sheet.tablename, "printlabel");
    QStringList order;
    for (const auto& i : labels::ReadLabelItems("lab2*1")) order << i.tag.trimmed() + i.type;
    EXPECT_EQ(order, QStringList({"nameL", "ageSexL", "labnoI", "labnoL", "lgroupL", "ltypeL",
                                  "paymenttypeL", "labdateL"}));

    db.conn->execute("update labelmast set width = 3 where code = 'lab2*1'");
    db.conn->execute("delete from minilabel where tag = 'ltype'");
    labels::EnsureAutoLabel();
    EXPECT_EQ(db.number("select width from labelmast"), 3);
    EXPECT_EQ(db.number("select count(*) from minilabel"), 7);
}

namespace {

// Runs the automatic label over printlabel rows and keeps each page the printer
// would have received.
struct CapturedJob {
    std::vector<QByteArray> pages;
    bool complete = false;
    QString progress;  // the progress text after the last page
};

// `waiting`: what the printer's queue says of the pages sent, each time it is asked
// whether they still wait there; the count of askings goes to `asked`.
CapturedJob runAutoLabel(const QString& query, int copies = 1, int pagewait = 1,
                         bool waiting = false, int* asked = nullptr) {
    CapturedJob job;
    labels::newlprn engine;
    engine.labname = QStringLiteral("lab2*1");
    engine.labquery = query;
    engine.labelqty = copies;
    engine.strow = 1;
    engine.stcol = 1;
    engine.pagewait = pagewait;
    engine.sendPage = [&](const QByteArray& pdf, QString*) {
        job.pages.push_back(pdf);
        return true;
    };
    engine.pagesWaiting = [&] {
        if (asked) ++*asked;
        return waiting;
    };
    job.complete = engine.Load();
    job.progress = engine.labelprcap->text();
    return job;
}

QString savePdf(const QTemporaryDir& dir, const QByteArray& bytes, int n) {
    const QString path = dir.filePath(QStringLiteral("page%1.pdf").arg(n));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

}  // namespace

TEST_P(AutoLabel, EveryLabelIsAPageOfItsOwnAndAQueueHoldingThemBackIsAskedAboutOnce) {
    labels::EnsureAutoLabel();
    for (const char* name : {"FIRST PATIENT", "SECOND PATIENT", "THIRD PATIENT"})
        db.conn->execute(
            "insert into printlabel (labno, name, gcode, ageSex, lgroup, type) values "
            "('LB0000012', ?, ?, '45/M', 'Blood', 'G')",
            {QString::fromLatin1(name), QString::fromLatin1(name).left(5)});
    const QString query = QStringLiteral("select * from printlabel order by name");
    const QString ask = QStringLiteral(
        "Some pages are in memory. Please let them print and then contiue.Do you want to "
        "continue");
    {
        // A queue printing the pages as they come needs no one's word.
        testsupport::ScriptedPrompter prompter;
        int asked = 0;
        const CapturedJob job = runAutoLabel(query, 1, 1, false, &asked);
        EXPECT_TRUE(job.complete);
        ASSERT_EQ(job.pages.size(), 3u);
        EXPECT_TRUE(prompter.messages().isEmpty());
        EXPECT_EQ(asked, 2);  // before the second page and before the third
        // The automatic label's last item, by top then left, prints `labdate`.
        EXPECT_EQ(job.progress, "Printing row 1 col 1 of page no 3 labdate");
        QTemporaryDir dir;
        const QString pdf = savePdf(dir, job.pages[1], 1);
        EXPECT_TRUE(testsupport::qpdfCheck(pdf));
        EXPECT_TRUE(testsupport::pdfPageTexts(pdf).value(0).contains("SECOND PATIENT"));
        EXPECT_NEAR(testsupport::pdfInfo(pdf).width, 144, 0.5);  // 2 x 1 inches
        EXPECT_NEAR(testsupport::pdfInfo(pdf).height, 72, 0.5);
    }
    {
        // Pages held back: one question for the run, whatever the pages after it.
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage(ask, ui::Yes);
        const CapturedJob job = runAutoLabel(query, 1, 1, true);
        EXPECT_TRUE(job.complete);
        EXPECT_EQ(job.pages.size(), 3u);
        EXPECT_EQ(prompter.messages(), QStringList({ask}));
    }
    {
        // No at the question ends the job with the pages sent.
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage(ask, ui::No);
        const CapturedJob job = runAutoLabel(query, 1, 1, true);
        EXPECT_FALSE(job.complete);
        EXPECT_EQ(job.pages.size(), 1u);
    }
    {
        testsupport::ScriptedPrompter prompter;
        const CapturedJob job = runAutoLabel("select * from printlabel where labno = 'NONE'");
        EXPECT_TRUE(job.complete);
        EXPECT_TRUE(job.pages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, AutoLabel,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

namespace {

QString zbar(const QImage& image) {
    QTemporaryDir dir;
    const QString png = dir.filePath("code.png");
    image.save(png);
    const auto run = testsupport::runTool("zbarimg", {"-q", png});
    return run.out.trimmed();
}

}  // namespace

TEST(LabelBarcode, EachSymbologyIsDrawnOnWholeDotsInsideItsBoxAndReadsBack) {
    if (QStandardPaths::findExecutable("zbarimg").isEmpty()) GTEST_SKIP() << "zbarimg is needed";
    struct Case {
        int symb;
        const char* value;
        const char* read;  // zbarimg's answer; empty: drawn, not read back
    };
    const Case cases[] = {
        {0, "LB0000012", "CODE-39:LB0000012"},
        {3, "A40156B", "Codabar:A40156B"},
        {4, "LB0000012", "CODE-93:LB0000012"},
        {5, "LB0000012", "CODE-128:LB0000012"},
        {18, "LB0000012", ""},
    };
    const int dpi = labels::kLabelDotsPerInch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symb);
        // A 2 x 1 inch label with its barcode 0.25 inch down, 0.25 inch in.
        QImage image(2 * dpi, dpi, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QRect box(dpi / 4, dpi / 4, int(std::lround(1.5 * dpi)), int(std::lround(0.3 * dpi)));
        {
            QPainter p(&image);
            QString why;
            ASSERT_TRUE(
                barcode::drawInBox(p, box, c.value, labels::BarcodeSymbologyOf(c.symb), &why))
                << why.toStdString();
        }
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                ASSERT_TRUE(px == qRgb(0, 0, 0) || px == qRgb(255, 255, 255))
                    << "a smoothed dot at " << x << "," << y;
                if (px == qRgb(0, 0, 0)) {
                    ++black;
                    ASSERT_TRUE(box.contains(x, y)) << "outside the box at " << x << "," << y;
                }
            }
        EXPECT_GT(black, 0);
        if (*c.read) {
            EXPECT_EQ(zbar(image), c.read);
        }
    }
}

TEST(LabelBarcode, TheModuleIsTheLargestWholeNumberOfDotsThatFits) {
    QImage one = barcode::render("LB0000012", barcode::Symbology::Code128, 1, 10);
    const int modules = one.width();
    const QRect box(0, 0, 304, 61);
    QImage image(320, 61, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        ASSERT_TRUE(barcode::drawInBox(p, box, "LB0000012", barcode::Symbology::Code128));
    }
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, 30) == qRgb(0, 0, 0)) last = x;
    EXPECT_EQ(last + 1, (304 / modules) * modules);  // the stop bar ends the symbol
}

TEST(LabelBarcode, AValueTheSymbologyCannotCarryDrawsNothingAndSaysWhy) {
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QString why;
    // Codabar carries digits between start and stop letters only.
    EXPECT_FALSE(barcode::drawInBox(p, QRect(0, 0, 304, 61), "LB0000012",
                                    barcode::Symbology::Codabar, &why));
    EXPECT_FALSE(why.isEmpty());
    // A value too long for the box at one dot a module.
    EXPECT_FALSE(barcode::drawInBox(p, QRect(0, 0, 304, 61), QString(60, 'X'),
                                    barcode::Symbology::Code39, &why));
    EXPECT_EQ(why, "The barcode is wider than its box");
    p.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
}

// A one-cell 2 x 1 inch label with one barcode item 0.1 inch down and in, over
// one record.
labels::LabelJob barcodeJob(int symb, const QString& value) {
    labels::LabelJob job;
    job.sheet.code = "BC";
    job.sheet.width = 2;
    job.sheet.height = 1;
    labels::LabelItem item;
    item.type = "I";
    item.tag = "labno";
    item.top = 0.1;
    item.left = 0.1;
    item.symb = symb;
    job.items.push_back(item);
    db::Field f;
    f.name = "labno";
    job.records =
        std::make_shared<db::Recordset>(std::vector<db::Field>{f}, std::vector<base::Value>{value});
    return job;
}

// The bars are laid on the label printer's own dots, whichever way its resolution
// is known: the queue's report, else the resolution stored with the label
// printer's choice, else 203 dots an inch. Each page, printed and from the
// preview, is read back at that resolution.
TEST(LabelBarcode, BarsAreWholeDotsOfThePrintersResolutionInPrintAndFromThePreview) {
    REQUIRE_PRIVATE_CUPS();
    for (const char* tool : {"zbarimg", "pdftoppm"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is needed";
    auto& cups = testsupport::PrivateCups::instance();
    testsupport::TempProgramFolder folder;
    struct Case {
        int symb;
        const char* value;
        const char* read;
    };
    const Case cases[] = {{0, "LB0000001", "CODE-39:LB0000001"},
                          {3, "A40156B", "Codabar:A40156B"},
                          {4, "LB0000001", "CODE-93:LB0000001"},
                          {5, "LB0000001", "CODE-128:LB0000001"}};
    struct Printer {
        int reported;  // what the queue reports; 0: nothing
        int stored;    // stored with the label printer's choice; 0: nothing
        int dpi;       // what the bars are laid out for
    };
    const Printer printers[] = {{203, 0, 203}, {300, 0, 300}, {600, 0, 600}, {300, 203, 300},
                                {0, 300, 300}, {0, 600, 600}, {0, 0, 203}};
    QTemporaryDir dir;
    for (const Printer& printer : printers) {
        const int dpi = printer.dpi;
        const QString queue =
            QStringLiteral("label%1x%2").arg(printer.reported).arg(printer.stored);
        SCOPED_TRACE(queue.toStdString());
        ASSERT_TRUE(cups.addPageQueue(queue, printer.reported)) << cups.reason().toStdString();
        rawprint::reconnect();
        labels::WriteLabelPrinterName(queue);
        if (printer.stored > 0)
            folder.write("labelprindpi.txt", QByteArray::number(printer.stored));
        else
            QFile::remove(folder.file("labelprindpi.txt"));
        core::SelectPrinterByName(queue);
        ASSERT_EQ(labels::LabelPrinterDpi(), dpi);
        const QRect box(int(std::lround(0.1 * dpi)), int(std::lround(0.1 * dpi)),
                        int(std::lround(1.5 * dpi)), int(std::lround(0.3 * dpi)));
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 dpi, symb %2").arg(dpi).arg(c.symb).toStdString());
            cups.forgetJobs(queue);
            labels::LabelJob job = barcodeJob(c.symb, c.value);
            const auto plan = labels::PlanJobPages(job, 1, 1);
            ASSERT_EQ(plan.size(), 1u);
            QString why;
            ASSERT_TRUE(labels::PrintLabelPageOnProgramPrinter(
                labels::LabelPagePdf(job, plan[0], nullptr, labels::LabelPrinterDpi()), &why))
                << why.toStdString();
            // The same page printed from the preview.
            labels::newprn preview(barcodeJob(c.symb, c.value));
            preview.installedPrinters = [queue] { return QStringList{queue}; };
            ASSERT_TRUE(preview.command1_Click());
            const auto jobs = cups.jobs(queue, 2);
            ASSERT_EQ(jobs.size(), 2u);
            const QImage modules =
                barcode::render(c.value, labels::BarcodeSymbologyOf(c.symb), 1, 10);
            const int dots = box.width() / modules.width();
            ASSERT_GE(dots, 1);
            for (const auto& printed : jobs) {
                const QString pdf = dir.filePath(QStringLiteral("job%1.pdf").arg(printed.id));
                QFile out(pdf);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(printed.bytes);
                out.close();
                const QImage page = testsupport::pdfPageImage(pdf, 1, dpi)
                                        .convertToFormat(QImage::Format_Grayscale8);
                ASSERT_FALSE(page.isNull());
                int firstX = -1, firstY = -1;
                for (int y = 0; y < page.height(); ++y)
                    for (int x = 0; x < page.width(); ++x) {
                        const int g = qGray(page.pixel(x, y));
                        ASSERT_TRUE(g == 0 || g == 255) << "a grey dot at " << x << "," << y;
                        if (g != 0) continue;
                        ASSERT_TRUE(box.contains(x, y)) << "outside the box at " << x << "," << y;
                        if (firstY < 0) firstY = y;
                        if (firstX < 0 || x < firstX) firstX = x;
                    }
                EXPECT_EQ(firstY, box.top());
                EXPECT_EQ((firstX - box.left()) % dots, 0);
                // Every bar and space along the middle row is a whole number of modules.
                const int y = box.center().y();
                int run = 1;
                for (int x = firstX + 1; x <= box.right(); ++x) {
                    if ((qGray(page.pixel(x, y)) == 0) == (qGray(page.pixel(x - 1, y)) == 0)) {
                        ++run;
                        continue;
                    }
                    EXPECT_EQ(run % dots, 0) << "a run ending at " << x;
                    run = 1;
                }
                EXPECT_EQ(zbar(page), c.read);
            }
        }
    }
    ui::ProgramPrinter::followDefault();
}

// A thousand lab numbers through the engine to a 203 dpi file queue: every label
// decodes to its own number, and the queue gets copies x records labels in the
// order across, then down, then over the pages.
TEST(LabelRun, AThousandLabNumbersPrintDecodeAndCountExactly) {
    REQUIRE_PRIVATE_CUPS();
    for (const char* tool : {"zbarimg", "pdftoppm", "pdftotext"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is needed";
    testsupport::LabDatabase db;
    ASSERT_TRUE(db.open(LabBackend::LocalFile));
    testsupport::CreateDeclaredTables({"labelmast", "minilabel"});
    db.conn->execute("create table lbl1000 (labno varchar(12))");
    db.conn->beginTransaction();
    for (int i = 1; i <= 1000; ++i)
        db.conn->execute("insert into lbl1000 values (?)",
                         {QStringLiteral("LB%1").arg(i, 7, 10, QLatin1Char('0'))});
    db.conn->commit();
    // 4 across and 10 down, 2 x 1 inch cells.
    db.conn->execute(
        "insert into labelmast (code, width, height, horzlnum, vertlnum, topmargin, leftmargin, "
        "horzdiff, vertdiff) values ('K1', 2, 1, 4, 10, 0, 0, 0, 0)");
    const QString cols = "(code, mcode, tag, type, " + core::SqlColumnName("top") + ", " +
                         core::SqlColumnName("left") + ", nochar, symb, fontsize)";
    db.conn->execute("insert into minilabel " + cols +
                     " values ('B', 'K1', 'labno', 'I', 0.1, 0.2, 10, 5, 0)");
    db.conn->execute("insert into minilabel " + cols +
                     " values ('T', 'K1', 'labno', 'L', 0.6, 0.2, 10, 0, 8)");
    auto& cups = testsupport::PrivateCups::instance();
    const QString queue = QStringLiteral("label1000");
    ASSERT_TRUE(cups.addPageQueue(queue, 203)) << cups.reason().toStdString();
    rawprint::reconnect();
    const int copies = 2;
    {
        labels::newlprn engine;
        engine.labname = "K1";
        engine.labquery = "select labno from lbl1000 order by labno";
        engine.printerName = queue;
        engine.labelqty = copies;
        engine.strow = 1;
        engine.stcol = 1;
        engine.pagewait = 1000;
        ASSERT_TRUE(engine.Load()) << engine.lastError().toStdString();
        EXPECT_EQ(engine.pagesSent(), 50);
    }
    const auto jobs = cups.jobs(queue, 50, 60000);
    ASSERT_EQ(jobs.size(), 50u);
    QTemporaryDir dir;
    QStringList printed;  // the lab numbers in print order
    QStringList images;   // each page twice: its odd columns alone, its even ones alone
    for (std::size_t p = 0; p < jobs.size(); ++p) {
        const QString pdf = dir.filePath(QStringLiteral("page%1.pdf").arg(p));
        QFile out(pdf);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(jobs[p].bytes);
        out.close();
        std::vector<testsupport::PdfWord> words = testsupport::pdfWords(pdf);
        // Across, then down: by row (top), then by column (left).
        std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
            return std::lround(a.yMin) != std::lround(b.yMin) ? a.yMin < b.yMin : a.xMin < b.xMin;
        });
        for (const auto& w : words) printed << w.text;
        // The reader reports a value once an image: the two copies of a record stand
        // side by side, so each goes into a picture of its own.
        const QImage page = testsupport::pdfPageImage(pdf, 1, 203);
        ASSERT_FALSE(page.isNull());
        for (int parity = 0; parity < 2; ++parity) {
            QImage half = page.convertToFormat(QImage::Format_Grayscale8);
            QPainter painter(&half);
            for (int column = parity; column < 4; column += 2)
                painter.fillRect(QRect(column * 406, 0, 406, half.height()), Qt::white);
            painter.end();
            images << dir.filePath(QStringLiteral("page%1_%2.pgm").arg(p).arg(parity));
            half.save(images.back());
        }
    }
    ASSERT_EQ(printed.size(), 1000 * copies);
    for (int i = 0; i < 1000 * copies; ++i)
        ASSERT_EQ(printed[i], QStringLiteral("LB%1").arg(i / copies + 1, 7, 10, QLatin1Char('0')))
            << "label " << i;
    QStringList read = testsupport::runTool("zbarimg", QStringList{"-q"} + images)
                           .out.split('\n', Qt::SkipEmptyParts);
    for (QString& r : read) r = r.trimmed().remove(QStringLiteral("CODE-128:"));
    read.sort();
    printed.sort();
    EXPECT_EQ(read, printed);
    ui::ProgramPrinter::followDefault();
    db.close();
}

// The question between pages is for a printer that holds the pages back: a queue
// that prints them is not asked about; a stopped one is asked about once a run,
// and the pages sent wait in it until it starts again.
TEST(LabelRun, OnlyAStoppedQueueIsAskedAboutAndOnceARun) {
    REQUIRE_PRIVATE_CUPS();
    testsupport::LabDatabase db;
    ASSERT_TRUE(db.open(LabBackend::LocalFile));
    testsupport::CreateDeclaredTables({"labelmast", "minilabel"});
    db.conn->execute("create table lblheld (labno varchar(12))");
    for (const char* labno : {"LB0000001", "LB0000002", "LB0000003", "LB0000004"})
        db.conn->execute("insert into lblheld values (?)", {QString::fromLatin1(labno)});
    db.conn->execute(
        "insert into labelmast (code, width, height, horzlnum, vertlnum, topmargin, leftmargin, "
        "horzdiff, vertdiff) values ('H1', 2, 1, 1, 1, 0, 0, 0, 0)");
    db.conn->execute("insert into minilabel (code, mcode, tag, type, " +
                     core::SqlColumnName("top") + ", " + core::SqlColumnName("left") +
                     ", nochar, symb, fontsize) values ('T', 'H1', 'labno', 'L', 0.2, 0.2, 10, 0, "
                     "10)");
    auto& cups = testsupport::PrivateCups::instance();
    const QString queue = QStringLiteral("labelheld");
    ASSERT_TRUE(cups.addPageQueue(queue, 203)) << cups.reason().toStdString();
    rawprint::reconnect();
    const QString ask = QStringLiteral(
        "Some pages are in memory. Please let them print and then contiue.Do you want to "
        "continue");
    auto run = [&] {
        labels::newlprn engine;
        engine.labname = "H1";
        engine.labquery = "select labno from lblheld order by labno";
        engine.printerName = queue;
        engine.strow = 1;
        engine.stcol = 1;
        const bool complete = engine.Load();
        EXPECT_EQ(engine.pagesSent(), 4);
        return complete;
    };
    {
        testsupport::ScriptedPrompter prompter;
        EXPECT_TRUE(run());
        EXPECT_TRUE(prompter.messages().isEmpty());
        EXPECT_EQ(cups.jobs(queue, 4).size(), 4u);
    }
    cups.forgetJobs(queue);
    ASSERT_TRUE(cups.stopQueue(queue));
    {
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage(ask, ui::Yes);
        EXPECT_TRUE(run());
        EXPECT_EQ(prompter.messages(), QStringList{ask});
    }
    EXPECT_TRUE(cups.jobs(queue, 0, 0).empty());  // held in the stopped queue
    ASSERT_TRUE(cups.startQueue(queue));
    EXPECT_EQ(cups.jobs(queue, 4).size(), 4u);
    ui::ProgramPrinter::followDefault();
    db.close();
}

// A raw text queue would print a label page's PDF bytes as text: the engine and
// the preview refuse it before anything is sent.
TEST(LabelRun, ARawTextQueueIsRefusedBeforeAnyPage) {
    REQUIRE_PRIVATE_CUPS();
    testsupport::LabDatabase db;
    ASSERT_TRUE(db.open(LabBackend::LocalFile));
    testsupport::CreateDeclaredTables({"labelmast", "minilabel"});
    db.conn->execute(
        "insert into labelmast (code, width, height, horzlnum, vertlnum, topmargin, leftmargin, "
        "horzdiff, vertdiff) values ('R1', 2, 1, 1, 1, 0, 0, 0, 0)");
    auto& cups = testsupport::PrivateCups::instance();
    const QString queue = QStringLiteral("labelraw");
    ASSERT_TRUE(cups.addRawQueue(queue)) << cups.reason().toStdString();
    rawprint::reconnect();
    const QString refused =
        QStringLiteral("A raw text printer cannot print this page; choose another printer");
    {
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage(refused);
        labels::newlprn engine;
        engine.labname = "R1";
        engine.labquery = "select code from labelmast";
        engine.printerName = queue;
        EXPECT_FALSE(engine.Load());
        EXPECT_EQ(engine.pagesSent(), 0);
        EXPECT_EQ(engine.lastError(), refused);
    }
    {
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage(refused);
        labels::newprn preview(barcodeJob(5, "LB0000001"));
        preview.installedPrinters = [queue] { return QStringList{queue}; };
        EXPECT_FALSE(preview.command1_Click());
    }
    EXPECT_TRUE(cups.jobs(queue, 0, 0).empty());
    ui::ProgramPrinter::followDefault();
    db.close();
}
