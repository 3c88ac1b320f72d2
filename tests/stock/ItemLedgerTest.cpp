// The item ledger window as the summary opens it: its balances, grid, range,
// widths and print.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include "app/core/StockMonths.h"

#include "StockOutputs.h"
#include "app/core/ProgramValues.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/preview/testform.h"
#include "app/printing/printclass.h"
#include "app/stock/iledger.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "controls/printframe/PrintFrame.h"
#include "support/LabDatabase.h"
#include "support/PdfTools.h"
#include "support/WhenShown.h"

using base::DateTime;
using stock::iledger;
using testsupport::LabBackend;

namespace {

// Gives every test a laboratory database holding two items and three TUBE lines. The lines sum to
// 50 - 20 - 2 = 28 while the TUBE master row says 128, so a test can tell a balance worked out
// from lines from one read off the item. SLIDE starts without lines.
class ItemLedgerScreen : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before lab.conn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"tagmemo"});
        lab.conn->execute(
            "insert into labitemmast (code, name, balance) values ('TUBE', 'Tubes', 128)");
        lab.conn->execute(
            "insert into labitemmast (code, name, balance) values ('SLIDE', 'Slides', 7)");
        // The worked case: 50 received, 20 used, a booking of 2.
        line("b00001", "PU", "TUBE", "R", 50, DateTime::fromParts(2024, 5, 1), 4);
        line("b00002", "IS", "TUBE", "I", 20, DateTime::fromParts(2024, 5, 3));
        // This line carries a time of day, yet it must still fall within its date and show as
        // 04/May/2024.
        line("LB-0000001", "PT", "TUBE", "I", 2, DateTime::fromParts(2024, 5, 4, 10, 30));
    }
    void TearDown() override {
        // The ledgers are opened without a parent, so no owner closes them. They are closed before
        // the base TearDown runs, and the list is a copy, so closing windows does not disturb the
        // loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<iledger*>(w)) w->close();
        LabDatabaseTest::TearDown();
    }
    // Puts one line straight into labbilltr and leaves the item's stored balance as it was. The
    // month figures are rebuilt after each row, so a ledger opened next can count on them. The
    // rate is 0 unless given.
    void line(const char* bill, const char* tc, const char* icode, const char* ri, double qty,
              const DateTime& when, double rate = 0) {
        lab.conn->execute(
            "insert into labbilltr (billno, tc, icode, ri, qty, rate, labno, bdate) values (?, "
            "?, ?, ?, ?, ?, ' ', ?)",
            {bill, tc, icode, ri, qty, rate, when});
        // Written around the postings: carried as the start-up carries the lines of
        // an earlier version.
        core::RebuildStockMonths(*lab.conn);
    }
    // By default the range starts on 2 May, so the receipt of 1 May is not listed but becomes the
    // opening balance. OpenItemLedger may change the start it is given; here that reaches only
    // this method's copy. For a range without lines the caller must expect "No data found"
    // beforehand.
    iledger* open(const char* item, DateTime from = DateTime::fromParts(2024, 5, 2),
                  DateTime to = DateTime::fromParts(2024, 5, 5)) {
        iledger* l = stock::OpenItemLedger(nullptr, item, QString(), from, to);
        QApplication::setActiveWindow(l);
        return l;
    }
    // Leaves out the caption row and the empty last row. With rows() at 4 it returns rows 1 and 2;
    // with rows() at 2 it returns an empty list.
    static QStringList column(const iledger* l, int col) {
        QStringList out;
        for (int r = 1; r < l->rows() - 1; ++r) out << l->textMatrix(r, col);
        return out;
    }
};

}  // namespace

TEST_P(ItemLedgerScreen, ItemLedgerShowsTheWorkedCase) {
    iledger* l = open("TUBE");
    EXPECT_EQ(l->windowTitle(), "Item Ledger");
    EXPECT_EQ(l->Label2->text(), "TUBE");
    EXPECT_EQ(l->pna->text(), "Tubes");
    // Opening 50 from the line of 1 May, then 50 - 20 = 30 and 30 - 2 = 28, which is also the
    // closing balance.
    EXPECT_EQ(l->obal->text(), "50.00");
    EXPECT_EQ(l->cbal->text(), "28.00");
    EXPECT_EQ(l->fdatl->text(), "02/May/2024");
    EXPECT_EQ(l->tdatl->text(), "05/May/2024");
    EXPECT_EQ(l->rows(), 4);  // captions, two lines, the empty row
    QStringList captions;
    QList<double> widths;
    for (int c = 0; c < 16; ++c) {
        captions << l->textMatrix(0, c);
        widths << l->colWidth(c);
    }
    EXPECT_EQ(captions,
              QStringList({"Date", "Received", "Issued", "Balance", "Account", "Icode", "Billno",
                           "TC", "Description", "Sno", "", "", "", "", "Sub Party", "Rate"}));
    // A width of 0 hides a column that still exists and may have a caption, such as Account, Icode
    // and Sub Party. Column numbers used elsewhere therefore count the hidden ones too.
    EXPECT_EQ(widths, QList<double>({1200, 1500, 1500, 2000, 0, 0, 1500, 500, 3500, 1500, 0, 0, 0,
                                     0, 0, 1200}));
    EXPECT_EQ(column(l, 0), QStringList({"03/May/2024", "04/May/2024"}));
    EXPECT_EQ(column(l, 1), QStringList({"0.00", "0.00"}));
    EXPECT_EQ(column(l, 2), QStringList({"20.00", "2.00"}));
    EXPECT_EQ(column(l, 3), QStringList({"30.00", "28.00"}));
    EXPECT_EQ(column(l, 6), QStringList({"b00002", "LB-0000001"}));
    EXPECT_EQ(column(l, 7), QStringList({"IS", "PT"}));
    // Both listed lines were written without a rate; the one with rate 4 lies before the range.
    EXPECT_EQ(column(l, 15), QStringList({"0.00", "0.00"}));
    // A second ledger of another item beside it keeps its own figures.
    prompts.expectMessage("No data found");  // the slides have no lines
    iledger* other = open("SLIDE");
    EXPECT_NE(other, l);
    EXPECT_EQ(other->rows(), 2);
    EXPECT_EQ(l->cbal->text(), "28.00");
    // Esc closes.
    QApplication::setActiveWindow(l);
    QTest::keyClick(l->MSHFlexGrid1, Qt::Key_Escape);
    EXPECT_FALSE(l->isVisible());
}

TEST_P(ItemLedgerScreen, ItemLedgerRowsTakeTheirKindsColour) {
    // The last two kinds have no colour of their own: "pu" stays white although "PU" is coloured,
    // so the comparison minds upper and lower case.
    const char* kinds[] = {"SA", "PU", "PR", "SR", "CS", "CG", "OS", "pu", "XX"};
    int n = 0;
    for (const char* k : kinds) {
        ++n;
        line(QString("k%1").arg(n).toLatin1().constData(), k, "SLIDE", "R", 1,
             DateTime::fromParts(2024, 5, 10 + n));
    }
    lab.setSetting("syisbunit", "3");
    // Written last but dated 10 May, before k1 to k9 on 11 to 19 May, so it must come out as row
    // 1: the grid goes by date, not by order of entry. Both figures have more decimals than are
    // shown, and 2.346 has to round up to 2.35.
    line("k0", "PU", "SLIDE", "R", 0.3333, DateTime::fromParts(2024, 5, 10), 2.346);
    iledger* l = open("SLIDE", DateTime::fromParts(2024, 5, 1), DateTime::fromParts(2024, 5, 31));
    QStringList colours;
    for (int r = 1; r < l->rows() - 1; ++r) {
        const QColor c = l->cellBackColor(r, 0);
        // The first and the last captioned column must agree, which shows that the colour covers
        // the row and not one cell.
        EXPECT_EQ(l->cellBackColor(r, 15), c);
        colours << l->textMatrix(r, 7) +
                       QString(" %1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
    }
    EXPECT_EQ(colours,
              QStringList({"PU 255,224,192", "SA 224,224,224", "PU 255,224,192", "PR 255,192,255",
                           "SR 255,192,192", "CS 222,231,245", "CG 192,255,192", "OS 0,255,255",
                           "pu 255,255,255", "XX 255,255,255"}));
    // Three decimals for quantities, two for the rate.
    EXPECT_EQ(l->textMatrix(1, 1), "0.333");
    EXPECT_EQ(l->textMatrix(1, 15), "2.35");
}

TEST_P(ItemLedgerScreen, ItemLedgerShowsThePurchaseBillNumberWhereTheAccountsHaveOne) {
    // Opened while there is no bill table, when the ledger has to fall back on its own bill
    // number. The next open must notice the table created in between.
    iledger* without = open("TUBE", DateTime::fromParts(2024, 5, 1));
    EXPECT_EQ(without->textMatrix(1, 6), "b00001");
    lab.conn->execute("create table bill (billno char(10), tc char(2), pbillno char(20))");
    lab.conn->execute("insert into bill values ('b00001', 'PU', 'SUP-778')");
    // The table has a number for the IS bill too, but the grid must keep b00002 there; the
    // purchase line alone is replaced, and its own number stays readable in column 9.
    lab.conn->execute("insert into bill values ('b00002', 'IS', 'NOT-SHOWN')");
    iledger* l = open("TUBE", DateTime::fromParts(2024, 5, 1));
    EXPECT_EQ(l->textMatrix(1, 6), "SUP-778");
    EXPECT_EQ(l->textMatrix(1, 9), "b00001");
    EXPECT_EQ(l->textMatrix(2, 6), "b00002");
}

TEST_P(ItemLedgerScreen, ItemLedgerDatesRangeAndMessages) {
    // Before 1/2/1900: the financial year's start.
    DateTime from = DateTime::zero();
    iledger* l =
        stock::OpenItemLedger(nullptr, "TUBE", QString(), from, DateTime::fromParts(2024, 5, 5));
    // The replaced start is written back into the caller's variable. All three lines are later
    // than it, so the opening balance is 0 and the closing one 28.
    EXPECT_EQ(from, DateTime::fromParts(2004, 4, 1));
    EXPECT_EQ(l->fdatl->text(), "01/Apr/2004");
    EXPECT_EQ(l->obal->text(), "0.00");
    EXPECT_EQ(l->cbal->text(), "28.00");
    lab.setSetting("sylmfnyrst", "not a date");
    // Text that is no date gives the zero date instead of an error.
    EXPECT_EQ(stock::FinancialYearStart(), DateTime::zero());
    lab.setSetting("sylmfnyrst", "01/Apr/2024");

    // The range panel; a wrong range changes nothing; no date from: the open start.
    QApplication::setActiveWindow(l);
    EXPECT_FALSE(l->Frame1->isVisible());
    // Emitting the signal stands in for a click on the link, whose place inside the label need not
    // be known.
    emit l->Label8->linkActivated("range");
    EXPECT_TRUE(l->Frame1->isVisible());
    l->frdal->setValue(DateTime::fromParts(2024, 5, 6));
    l->todal->setValue(DateTime::fromParts(2024, 5, 5));
    prompts.expectMessage("Wrong Range", ui::Ok);
    QTest::mouseClick(l->rcal, Qt::LeftButton);
    // The start label already shows the date just chosen, while the balance still belongs to the
    // last range that was read.
    EXPECT_EQ(l->fdatl->text(), "06/May/2024");
    EXPECT_EQ(l->cbal->text(), "28.00");
    // Without a start the date of 6 May no longer counts, so the end of 5 May is accepted and all
    // three lines show: 3 + 2 = 5 rows.
    l->chkfrdal->setChecked(false);
    QTest::mouseClick(l->rcal, Qt::LeftButton);
    EXPECT_EQ(l->obal->text(), "0.00");
    EXPECT_EQ(l->rows(), 5);
    // An empty range says so once, at the recalculation; the focus coming back does not.
    l->chkfrdal->setChecked(true);
    l->frdal->setValue(DateTime::fromParts(2024, 6, 1));
    l->todal->setValue(DateTime::fromParts(2024, 6, 30));
    prompts.expectMessage("No data found");
    QTest::mouseClick(l->rcal, Qt::LeftButton);
    EXPECT_EQ(l->rows(), 2);
    // With no movement in June, the opening and closing balances are both the 28 left by the May
    // lines.
    EXPECT_EQ(l->obal->text(), "28.00");
    EXPECT_EQ(l->cbal->text(), "28.00");
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(l, &activate);
    EXPECT_EQ(l->rows(), 2);

    // The day after the open end: the stored balance.
    DateTime far = DateTime::fromParts(2099, 1, 2);
    prompts.expectMessage("No data found");
    iledger* open =
        stock::OpenItemLedger(nullptr, "TUBE", QString(), far, DateTime::fromParts(2099, 2, 1));
    // This is the 128 of the item's own row, not the 28 its lines add up to.
    EXPECT_EQ(open->obal->text(), "128.00");
}

TEST_P(ItemLedgerScreen, ItemLedgerWidthsAreRememberedAndPrinted) {
    lab.setSetting("syleft", "0");
    lab.setSetting("syreprundat", "N");
    iledger* l = open("TUBE", DateTime::fromParts(2024, 5, 2));
    QApplication::setActiveWindow(l);
    EXPECT_FALSE(l->Frame2->isVisible());
    QTest::keyClick(l->MSHFlexGrid1, Qt::Key_F5);
    EXPECT_TRUE(l->Frame2->isVisible());
    EXPECT_EQ(l->zvldate->text(), "11");
    EXPECT_EQ(l->zvlbalance->text(), "15");
    l->zvlbillno->setText("0");  // the column is left out
    l->zvlbalance->setText("80");
    // The window is closed before the next one opens, because the new one has to read the changed
    // widths back.
    l->close();
    iledger* again = open("TUBE", DateTime::fromParts(2024, 5, 2));
    EXPECT_EQ(again->zvlbillno->text(), "0");
    EXPECT_EQ(again->zvlbalance->text(), "80");
    // Brought under the limit of 50 for the golden file; the bill number's width stays 0, so that
    // text has no such column.
    again->zvlbalance->setText("12");

    // Text: against the golden file.
    const QByteArray text = stocktest::draftPreviewOf(
        [&] { QTest::mouseClick(again->PrintFrame1->button("cmdFile"), Qt::LeftButton); });
    stocktest::expectGolden("item_ledger.txt", text, lab.folder.file("."));
    EXPECT_TRUE(text.contains("Stock Ledger Report For Tubes From   02/May/2024 To05/May/2024"));
    EXPECT_TRUE(text.contains("OPENING BALANCE"));
    // A width past 50 prints at 50.
    auto draftAt = [&](const char* balanceWidth) {
        again->zvlbalance->setText(balanceWidth);
        return stocktest::draftPreviewOf(
            [&] { QTest::mouseClick(again->PrintFrame1->button("cmdFile"), Qt::LeftButton); });
    };
    const QByteArray wide = draftAt("80");
    EXPECT_EQ(wide, draftAt("50"));
    // Shows that the width matters at all; without this, the equality of 80 and 50 would also hold
    // if it were ignored.
    EXPECT_NE(wide, text);
    again->zvlbalance->setText("12");

    // HTML and PDF.
    testsupport::whenShown("frmhtmlfile", [](QWidget* d) {
        QTest::mouseClick(d->findChild<QRadioButton*>("opthtml"), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    // The callback for the dialog is set up before this click, since the dialog appears during it.
    QTest::mouseClick(again->PrintFrame1->button("cmdHTML"), Qt::LeftButton);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmViewHTML") w->close();
    QFile html(lab.folder.file("report.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    EXPECT_TRUE(page.contains("OPENING BALANCE"));
    QProcess lint;
    lint.start("xmllint", {"--html", "--noout", html.fileName()});
    // The exit code means something only once the process has ended.
    lint.waitForFinished();
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    // The opener is a replaceable function. It is copied, swapped for one that merely reports
    // success so that no viewer starts, and put back once the PDF is written.
    const auto opener = printing::documentOpener();
    printing::documentOpener() = [](const QString&) { return true; };
    QTest::mouseClick(again->PrintFrame1->button("cmdPreview"), Qt::LeftButton);
    printing::testform* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<printing::testform*>(w); t && t->isVisible()) preview = t;
    ASSERT_TRUE(preview);
    preview->Command9_Click();
    preview->close();
    printing::documentOpener() = opener;
    const QString pdf = lab.folder.file("Report.pdf");
    EXPECT_TRUE(testsupport::qpdfCheck(pdf));
    // The pages are joined because the texts looked for may be on any of them.
    const QString pages = testsupport::pdfPageTexts(pdf).join("\n");
    EXPECT_TRUE(pages.contains("OPENING BALANCE")) << pages.toStdString();
    EXPECT_TRUE(pages.contains("28.00")) << pages.toStdString();
}

// Each test above runs once on a local file and once on MariaDB.
INSTANTIATE_TEST_SUITE_P(Databases, ItemLedgerScreen,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
