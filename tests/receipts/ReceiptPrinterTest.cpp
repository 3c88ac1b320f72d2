// The text receipts print on the receipt printer of Printer Configuration, not
// on the program's printer: the print window names it, the job lands on its raw
// queue, and the program's printer is left as it was; where no receipt printer is
// there the window says so in plain words.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "ReceiptFixture.h"
#include "app/printing/fileName.h"
#include "app/receipts/ReceiptDispatch.h"
#include "platform/print/RawPrint.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/PageWindowDraft.h"
#include "support/PrivateCups.h"
#include "support/WhenShown.h"

namespace {

using testsupport::LabBackend;

class ReceiptPrinter : public receiptstest::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        REQUIRE_PRIVATE_CUPS();
        auto& cups = testsupport::PrivateCups::instance();
        const QString n = QString::number(int(GetParam()));
        receiptQueue = QStringLiteral("corvreceipts") + n;
        otherQueue = QStringLiteral("corvcounter") + n;
        for (const QString& q : {receiptQueue, otherQueue})
            ASSERT_TRUE(cups.addRawQueue(q)) << cups.reason().toStdString();
        rawprint::reconnect();
        testsupport::CreateDeclaredTables({"printset"});
        // The program prints on another printer: the one a report chose last.
        ui::ProgramPrinter::select(otherQueue);
        // The print window as the clerk gets it.
        printing::textPrintOptionsAsker() = &printing::fileName::ask;
    }
    void TearDown() override {
        ui::ProgramPrinter::followDefault();
        ReceiptFixture::TearDown();
    }
    void configure(const QString& receiptPrinter) {
        lab.conn->execute("delete from printset");
        lab.conn->execute("insert into printset (printer1, printer2) values (?, '')",
                          {receiptPrinter});
    }
    // Prints the first booking's receipt, reading the print window before its OK
    // (and, given a printer, after choosing it with Set Printer).
    void printReceipt(const QString& setPrinter = {}) {
        testsupport::whenShown("fileName", [this, setPrinter](QWidget* d) {
            if (!setPrinter.isEmpty()) {
                prompts.expectPrinter(setPrinter);
                QTest::mouseClick(d->findChild<QPushButton*>("cmdSetPrinter"), Qt::LeftButton);
            }
            current = d->findChild<QLabel*>("Label8")->text();
            auto* notice = d->findChild<QLabel*>("lblPrinterNotice");
            shownNotice = notice->isVisible() ? notice->text() : QString();
            QTest::mouseClick(d->findChild<QPushButton*>("Command4"), Qt::LeftButton);
        });
        receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000001"), 0, "CASH RECIEPT",
                                "");
    }
    size_t jobsOn(const QString& queue, int atLeast) {
        return testsupport::PrivateCups::instance()
            .jobs(queue, atLeast, atLeast ? 15000 : 500)
            .size();
    }

    QString receiptQueue, otherQueue, current, shownNotice;
};

TEST_P(ReceiptPrinter, TheTextReceiptGoesToTheReceiptPrinterAndLeavesTheProgramsPrinter) {
    configure(receiptQueue.toUpper());  // queue names compare without case
    printReceipt();
    EXPECT_EQ(current, "Current Printer :" + receiptQueue);
    EXPECT_EQ(shownNotice, "");
    EXPECT_EQ(jobsOn(receiptQueue, 1), 1u);
    EXPECT_EQ(jobsOn(otherQueue, 0), 0u);
    EXPECT_EQ(ui::ProgramPrinter::effectiveName(), otherQueue);

    // From the page window's preview, its Draft printing too.
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000001"), -1, "CASH RECIEPT",
                            "");
    ASSERT_TRUE(testsupport::DraftPrintOpenPageWindow());
    EXPECT_EQ(jobsOn(receiptQueue, 2), 2u);
    EXPECT_EQ(jobsOn(otherQueue, 0), 0u);
    EXPECT_EQ(ui::ProgramPrinter::effectiveName(), otherQueue);
}

TEST_P(ReceiptPrinter, WithoutItsPrinterTheWindowSaysWhereTheReceiptGoes) {
    const QString where = "Utilities > Miscellaneous > Printer Configuration";
    const struct {
        const char* stored;
        QString notice;
    } cases[] = {
        {"", "No receipt printer is set in " + where + "; this print goes to " + otherQueue + "."},
        {"EPSON LX-350", "The receipt printer \"EPSON LX-350\" set in " + where +
                             " is not installed on this workstation; this print goes to " +
                             otherQueue + "."},
    };
    int printed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        configure(QString::fromLatin1(c.stored));
        printReceipt();
        EXPECT_EQ(current, "Current Printer :" + otherQueue);
        EXPECT_EQ(shownNotice, c.notice);
        ++printed;
        EXPECT_EQ(jobsOn(otherQueue, printed), size_t(printed));
    }
    EXPECT_EQ(jobsOn(receiptQueue, 0), 0u);

    // Set Printer chooses for this print and, as ever, for the program from then on.
    printReceipt(receiptQueue);
    EXPECT_EQ(current, "Current Printer :" + receiptQueue);
    EXPECT_EQ(shownNotice, "");
    EXPECT_EQ(jobsOn(receiptQueue, 1), 1u);
    EXPECT_EQ(ui::ProgramPrinter::effectiveName(), receiptQueue);

    // No printer at all: said before and after, and nothing counts as printed.
    configure(QString());
    ui::ProgramPrinter::select(QString());
    prompts.expectMessage("No receipt printer is set in " + where +
                          ", and this workstation has no default printer. Nothing was printed.");
    printReceipt();
    EXPECT_EQ(shownNotice, "No receipt printer is set in " + where +
                               ", and this workstation has no default printer.");
    EXPECT_FALSE(prompts.pending());
}

INSTANTIATE_TEST_SUITE_P(Databases, ReceiptPrinter,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
