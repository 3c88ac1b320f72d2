// The stock movement summary as the store keeper uses it from the menu: the
// filters, the totals row and its colours, the drill-down into the ledger, the
// summary's preview and the item-wise ledger of the marked items.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include "app/core/StockMonths.h"

#include "StockOutputs.h"
#include "app/core/ProgramValues.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/preview/testform.h"
#include "app/printing/printclass.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/stock/frmSummary.h"
#include "app/stock/iledger.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Twips.h"
#include "support/LabDatabase.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/WhenShown.h"

using base::DateTime;
using stock::frmSummary;
using testsupport::LabBackend;

namespace {

// Prepares four items whose figures the tests know by heart and the main window the summary is
// opened from. The tests read the grid by row number, so another item or line here shifts rows and
// totals in many of them.
class StockSummaryScreen : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A skipped or failed base set-up may leave no database to write to. Main then stays null,
        // which TearDown accepts.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"tagmemo"});
        shell::RegisterShellWindows();
        for (const char* i : {"('TUBE', 'Tubes')", "('NEG', 'Negative')", "('OLD', 'Old stock')",
                              "('OLDNEG', 'Old negative')"})
            lab.conn->execute(QString("insert into labitemmast (code, name) values ") + i);
        // The worked case for TUBE; NEG goes below 0 inside the period; OLD and
        // OLDNEG moved only before it.
        line("b00001", "PU", "TUBE", "R", 50, DateTime::fromParts(2024, 5, 1));
        // For the period 2 to 5 May that open() sets, TUBE opens at 50, issues 20 + 2 = 22 and
        // closes at 28. NEG opens at 0, issues 3 and closes at -3.
        line("b00002", "IS", "TUBE", "I", 20, DateTime::fromParts(2024, 5, 3));
        line("LB-0000001", "PT", "TUBE", "I", 2, DateTime::fromParts(2024, 5, 4, 10, 30));
        line("b00003", "IS", "NEG", "I", 3, DateTime::fromParts(2024, 5, 3));
        line("b00004", "PU", "OLD", "R", 9, DateTime::fromParts(2024, 4, 20));
        line("b00005", "IS", "OLDNEG", "I", 4, DateTime::fromParts(2024, 4, 20));
        main = std::make_unique<shell::MDIForm1>();
        main->show();
    }
    void TearDown() override {
        // The windows go first, while the base fixture's database is still there for anything they
        // do on closing.
        main.reset();
        LabDatabaseTest::TearDown();
    }
    // Writes one movement directly, with a blank labno, and rebuilds the carried stock so that the
    // summary's opening balances include it.
    void line(const char* bill, const char* tc, const char* icode, const char* ri, double qty,
              const DateTime& when) {
        lab.conn->execute(
            "insert into labbilltr (billno, tc, icode, ri, qty, labno, bdate) values (?, ?, ?, "
            "?, ?, ' ', ?)",
            {bill, tc, icode, ri, qty, when});
        // Written around the postings: carried as the start-up carries the lines of
        // an earlier version.
        core::RebuildStockMonths(*lab.conn);
    }
    // Opens the summary through its menu entry and gives back the window that was not there
    // before. An earlier summary may still be a child of the main window, so taking the first one
    // found could return the wrong screen.
    frmSummary* open() {
        const auto before = main->findChildren<frmSummary*>();
        main->runMenu("mnusummary");
        for (frmSummary* s : main->findChildren<frmSummary*>())
            if (!before.contains(s)) {
                // The tests send keys and move the focus, which needs this window to be the active
                // one.
                QApplication::setActiveWindow(s->window());
                s->dateFrom->setValue(DateTime::fromParts(2024, 5, 2));
                s->date2->setValue(DateTime::fromParts(2024, 5, 5));
                return s;
            }
        ADD_FAILURE() << "no summary window";
        return nullptr;
    }
    // Row 0 holds the headings and is left out. The cells are code, name, opening, received,
    // issued and closing; the mark in column 6 is not included.
    static QStringList grid(const frmSummary* s) {
        QStringList out;
        for (int r = 1; r < s->fg1->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << s->fg1->textMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
    // Sets both filters explicitly, so a run does not depend on the boxes' earlier state, and
    // starts the summary with Command4.
    static void run(frmSummary* s, bool affected, bool negative) {
        s->chkeffected->setChecked(affected);
        s->chknegative->setChecked(negative);
        QTest::mouseClick(s->Command4, Qt::LeftButton);
    }
    // An invalid colour means that the cell has none of its own, given as "-".
    static QString rgb(const QColor& c) {
        return c.isValid() ? QString("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()) : "-";
    }

    std::unique_ptr<shell::MDIForm1> main;
};

}  // namespace

// Goes through the filter pairs, the figures, the colours, two kinds of movement and the item
// lookup on one screen. Later steps build on the state earlier ones leave, such as both filters
// being off from the second run onwards.
TEST_P(StockSummaryScreen, StockSummaryFiltersAndTotals) {
    frmSummary* s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Item summary");
    EXPECT_TRUE(s->chkeffected->isChecked());
    EXPECT_TRUE(s->chknegative->isChecked());
    EXPECT_FALSE(s->Command1->isEnabled());
    EXPECT_FALSE(s->Command2->isEnabled());
    EXPECT_EQ(s->comInvType->currentText(), "All");
    EXPECT_EQ(s->lenclose->text(), "10");
    // The codes expected in column 0, from top to bottom. The last is empty because the totals row
    // has no code.
    struct Case {
        bool affected, negative;
        QStringList codes;
    };
    // The first filter keeps items that moved inside the period, NEG and TUBE. The second keeps
    // those closing below 0, NEG at -3 and OLDNEG at -4. Together they leave NEG.
    const Case cases[] = {
        {false, false, {"NEG", "OLD", "OLDNEG", "TUBE", ""}},
        {true, false, {"NEG", "TUBE", ""}},
        {false, true, {"NEG", "OLDNEG", ""}},
        {true, true, {"NEG", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.affected).arg(c.negative).toStdString());
        run(s, c.affected, c.negative);
        QStringList codes;
        for (int r = 1; r < s->fg1->rows(); ++r) codes << s->fg1->textMatrix(r, 0);
        EXPECT_EQ(codes, c.codes);
        // A run hides the panel with the filters, so it is brought back for the next pair.
        s->showRange();
    }
    run(s, false, false);
    EXPECT_FALSE(s->Frame1->isVisible());
    EXPECT_TRUE(s->fg1->isVisible());
    EXPECT_TRUE(s->Command2->isEnabled());
    // The opening total is 0 + 9 - 4 + 50 = 55, the issues 3 + 22 = 25, and the closing total 55 +
    // 0 - 25 = 30.
    EXPECT_EQ(grid(s), QStringList({"NEG|Negative|0|0|3|-3", "OLD|Old stock|9|0|0|9",
                                    "OLDNEG|Old negative|-4|0|0|-4", "TUBE|Tubes|50|0|22|28",
                                    "|TOTAL|55|0|25|30"}));
    // The mark's column has no width: its text can be read by the program but is not seen.
    EXPECT_EQ(s->fg1->colWidth(6), 0);
    // Colours: the totals row green, a negative closing cell yellow only when asked.
    EXPECT_EQ(rgb(s->fg1->cellBackColor(5, 0)), "0,255,0");
    EXPECT_EQ(rgb(s->fg1->cellBackColor(5, 5)), "0,255,0");
    EXPECT_EQ(rgb(s->fg1->cellBackColor(1, 5)), "-");
    // The box takes effect with the next run, hence the second click on Command4.
    s->chkreqcolor->setChecked(true);
    QTest::mouseClick(s->Command4, Qt::LeftButton);
    EXPECT_EQ(rgb(s->fg1->cellBackColor(1, 5)), "255,255,0");
    // The yellow stays on the closing cell; the issued figure beside it keeps no colour. Row 3 is
    // OLDNEG at -4, row 4 is TUBE at 28.
    EXPECT_EQ(rgb(s->fg1->cellBackColor(1, 4)), "-");
    EXPECT_EQ(rgb(s->fg1->cellBackColor(3, 5)), "255,255,0");
    EXPECT_EQ(rgb(s->fg1->cellBackColor(4, 5)), "-");
    EXPECT_EQ(rgb(s->Shape1->palette().color(QPalette::Window)), "255,255,0");
    EXPECT_EQ(rgb(s->Shape2->palette().color(QPalette::Window)), "0,255,0");
    // The kinds.
    s->comInvType->setCurrentText("Purchase");
    // Purchases alone: NEG and OLDNEG have no PU line and drop out, while TUBE keeps its 50 as
    // opening stock and loses its issues.
    QTest::mouseClick(s->Command4, Qt::LeftButton);
    EXPECT_EQ(grid(s),
              QStringList({"OLD|Old stock|9|0|0|9", "TUBE|Tubes|50|0|0|50", "|TOTAL|59|0|0|59"}));
    s->comInvType->setCurrentText("Sale");
    // Both ends of the item range are included. TUBE shows 20 issued and not 22, since its PT line
    // of 2 does not count as a sale here, and the closing total is -4 - 20 = -24.
    s->txtfrom->setText("OLDNEG");
    s->txt2->setText("TUBE");
    QTest::mouseClick(s->Command4, Qt::LeftButton);
    EXPECT_EQ(grid(s), QStringList({"OLDNEG|Old negative|-4|0|0|-4", "TUBE|Tubes|0|0|20|-20",
                                    "|TOTAL|-4|0|20|-24"}));
    // A code the master lacks lists the items.
    QString caption;
    // Arranged before the focus moves, as the list opens during that move and has to be closed
    // from within.
    testsupport::whenShown("lISTfORM", [&](QWidget* w) {
        caption = w->windowTitle();
        QTest::keyClick(w->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    s->showRange();
    s->txtfrom->setFocus();
    s->txtfrom->setText("ZZ");
    // Leaving the field starts the check of its code. With the list closed by Escape nothing is
    // chosen, and the unknown code is cleared.
    s->txt2->setFocus();
    EXPECT_EQ(caption, "Search form");
    EXPECT_EQ(s->txtfrom->text(), "");
}

// Measures the name with the grid's own font and compares it with the column, whose width is kept
// in twips and must be converted to pixels first.
TEST_P(StockSummaryScreen, LongItemNamesShowWhole) {
    lab.conn->execute(
        "update labitemmast set name = 'Vacutainer EDTA tubes 3 ml lavender' "
        "where code = 'TUBE'");
    frmSummary* s = open();
    ASSERT_TRUE(s);
    run(s, false, false);
    // Row 0 is the heading, so 0 can stand for "not found".
    int row = 0;
    for (int r = 1; r < s->fg1->rows(); ++r)
        if (s->fg1->textMatrix(r, 0) == "TUBE") row = r;
    ASSERT_GT(row, 0);
    EXPECT_GE(ui::twipsToPixels(s->fg1->colWidth(1)),
              s->fg1->fontMetrics().horizontalAdvance(s->fg1->textMatrix(row, 1)));
}

// Follows one summary window from the drill-down to its closing, then opens a second one to see
// which values were kept.
TEST_P(StockSummaryScreen, StockSummaryMarksOpensLedgersAndRemembersItsValues) {
    frmSummary* s = open();
    run(s, false, false);
    // A data row: marked and its ledger opened for the screen's dates.
    s->fg1->setCurrent(4, 1);
    // Emitted in place of a real double click, after the current cell is set to the same place.
    // Row 4 is TUBE, the last item before the totals.
    emit s->fg1->cellDoubleClicked(4, 1);
    EXPECT_EQ(s->fg1->textMatrix(4, 6), "*");
    stock::iledger* ledger = main->findChild<stock::iledger*>();
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->ACCNO, "TUBE");
    // The same opening and closing figures as in the summary's TUBE row, so both screens must work
    // from the same dates.
    EXPECT_EQ(ledger->obal->text(), "50.00");
    EXPECT_EQ(ledger->cbal->text(), "28.00");
    // Its window lies wholly inside the frame, its output buttons shown.
    auto* ledgerWindow = qobject_cast<QMdiSubWindow*>(ledger->parentWidget());
    ASSERT_NE(ledgerWindow, nullptr);
    EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(ledgerWindow->geometry()));
    EXPECT_GE(ledger->PrintFrame1->height(), ledger->PrintFrame1->minimumHeight());
    EXPECT_GT(ledger->PrintFrame1->minimumHeight(), 0);
    // The totals row: the mark toggles, no ledger.
    s->fg1->setCurrent(5, 1);
    // Two double clicks put the mark on and take it off again, leaving the cell empty.
    emit s->fg1->cellDoubleClicked(5, 1);
    emit s->fg1->cellDoubleClicked(5, 1);
    EXPECT_EQ(s->fg1->textMatrix(5, 6), "");
    EXPECT_EQ(main->findChildren<stock::iledger*>().size(), 1);
    // Its Exit takes its window along. F5 and F6 panels; Esc closes and the values come back.
    const int windows = int(main->mdiArea()->subWindowList().size());
    // The window may leave the frame's list only after events have been processed, so the count is
    // waited for rather than read at once.
    emit ledger->PrintFrame1->funcExit();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return main->mdiArea()->subWindowList().size() == windows - 1; }));
    // The ledger was the last window opened; the summary must be active again to receive the keys.
    QApplication::setActiveWindow(s->window());
    s->fg1->setFocus();
    QTest::keyClick(s->fg1, Qt::Key_F5);
    EXPECT_TRUE(s->Frame2->isVisible());
    QTest::keyClick(s->fg1, Qt::Key_F6);
    EXPECT_TRUE(s->frmLedger->isVisible());
    // Changed just before closing, so that finding 30 in the next window shows the value was saved
    // on the way out.
    s->lenname->setText("30");
    QTest::keyClick(s->fg1, Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
    frmSummary* again = open();
    // A first opening has both filters checked, as the first test shows; unchecked boxes here come
    // from the run above.
    EXPECT_FALSE(again->chkeffected->isChecked());
    EXPECT_FALSE(again->chknegative->isChecked());
    EXPECT_EQ(again->lenname->text(), "30");
}

// Takes the preview as far as its PDF and reads the text back, then provokes the two refusals: no
// column with a width, and no row to print.
TEST_P(StockSummaryScreen, StockSummaryPreviewAndItsMessages) {
    lab.setSetting("syreprundat", "N");
    frmSummary* s = open();
    run(s, true, true);  // only NEG
    // Replaced by a function that just reports success, so the written document is not handed to a
    // viewer during the test.
    const auto opener = printing::documentOpener();
    printing::documentOpener() = [](const QString&) { return true; };
    QTest::mouseClick(s->Command2, Qt::LeftButton);
    printing::testform* preview = nullptr;
    // The preview is a top-level window and not a child of the summary, so it is looked for among
    // the application's windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<printing::testform*>(w); t && t->isVisible()) preview = t;
    ASSERT_TRUE(preview);
    preview->Command9_Click();
    preview->close();
    printing::documentOpener() = opener;
    const QString text = testsupport::pdfPageTexts(lab.folder.file("Report.pdf")).join("\n");
    EXPECT_TRUE(text.contains("Item Summary :")) << text.toStdString();
    EXPECT_TRUE(text.contains("From Date 02/May/2024 To Date :05/May/2024From Item"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Negative")) << text.toStdString();
    // No columns; no rows.
    for (zvTextBox* b :
         {s->lencode, s->lenname, s->lenopen, s->lenreceive, s->lenissue, s->lenclose})
        b->setText("0");
    // Expected before the click, since the message comes up while the click is being handled.
    prompts.expectMessage(
        "Sorry No columns selected. Possible causes Please press F5 and adjust widths");
    QTest::mouseClick(s->Command2, Qt::LeftButton);
    // One column gets a width again; otherwise the refusal above would come before the check for
    // rows.
    s->lencode->setText("10");
    s->dateFrom->setValue(DateTime::fromParts(2025, 1, 1));
    s->date2->setValue(DateTime::fromParts(2025, 1, 2));
    QTest::mouseClick(s->Command4, Qt::LeftButton);
    // Nothing moved in January 2025 and the filter for moved items is still on, so just the totals
    // row remains, and it does not count as data.
    EXPECT_EQ(grid(s), QStringList{"|TOTAL|0|0|0|0"});
    prompts.expectMessage("Sorry No data found");
    QTest::mouseClick(s->Command2, Qt::LeftButton);
}

// Sends the summary to a raw queue of the private print service and compares the bytes that arrive
// there.
TEST_P(StockSummaryScreen, StockSummaryPrintReachesThePrinter) {
    REQUIRE_PRIVATE_CUPS();
    lab.setSetting("syreprundat", "N");
    lab.setSetting("sypg12inch", "N");
    auto& cups = testsupport::PrivateCups::instance();
    // The backend's number is part of the name, so the two runs of this test do not share a queue.
    const QString queue = QStringLiteral("corvstock%1").arg(int(GetParam()));
    ASSERT_TRUE(cups.addRawQueue(queue)) << cups.reason().toStdString();
    ui::ProgramPrinter::select(queue);
    frmSummary* s = open();
    run(s, false, false);
    // The print button brings up a dialog; its Command4 is pressed as soon as it is shown, so the
    // click below can finish.
    testsupport::whenShown("fileName", [](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>("Command4"), Qt::LeftButton);
    });
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    const auto jobs = cups.jobs(queue, 1);
    // The selected printer is program-wide state, put back before the check that may end the test.
    ui::ProgramPrinter::followDefault();
    ASSERT_EQ(jobs.size(), 1u);
    // The printer gets the bytes of the golden file: the long name and the captions wrapped,
    // the grand totals of the figures (closing 9 - 3 - 4 + 28).
    stocktest::expectGolden("stock_summary.txt", jobs[0].bytes, lab.folder.file("."));
}

// Marks three of the four items and prints their ledgers together. Both backends are held to the
// same golden file.
TEST_P(StockSummaryScreen, ItemWiseLedgerOfTheMarkedItems) {
    lab.setSetting("syleft", "0");
    lab.setSetting("syreprundat", "N");
    frmSummary* s = open();
    run(s, false, false);
    // Nothing marked: nothing to print.
    prompts.expectMessage("Sorry No data found");
    QTest::mouseClick(s->PrintFrame1->button("cmdFile"), Qt::LeftButton);
    s->fg1->setCurrent(1, 0);  // NEG
    // Marks the current row, so the row has to be set before the call.
    s->markstar();
    s->fg1->setCurrent(2, 0);  // OLD: no line in the period, no rows
    s->markstar();
    s->fg1->setCurrent(4, 0);  // TUBE
    s->markstar();
    s->Check1->setChecked(true);
    // The click runs inside the helper, which gives back the text of the preview it produced.
    const QByteArray text = stocktest::draftPreviewOf(
        [&] { QTest::mouseClick(s->PrintFrame1->button("cmdFile"), Qt::LeftButton); });
    stocktest::expectGolden("item_wise_ledger.txt", text, lab.folder.file("."));
    EXPECT_TRUE(text.contains("NEG(Negative)"));
    EXPECT_TRUE(text.contains("TUBE(Tubes)"));
    EXPECT_FALSE(text.contains("OLD(Old stock)"));
    EXPECT_TRUE(text.contains('\f'));  // a page per item
}

INSTANTIATE_TEST_SUITE_P(Databases, StockSummaryScreen,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
