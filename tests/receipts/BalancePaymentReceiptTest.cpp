// The receipt of later payments, opened as the payment screens open it, over
// payments posted as they post them: one receipt a payment, its bands read from
// the engine's layout, its PDF and the pixels of its grey bands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include "ReceiptFixture.h"
#include "app/accounts/PaymentRegister.h"
#include "app/accounts/PaymentServices.h"
#include "app/accounts/VoucherPosting.h"
#include "app/receipts/BalancePaymentReceipt.h"
#include "app/receipts/frmcrybalancepaymentreceipt.h"
#include "app/shell/ShellWindows.h"
#include "support/PdfTools.h"
#include "support/WhenShown.h"

namespace {

using testsupport::LabBackend;

// Each test starts with two later payments on booking LB-0000001: receipt R-00000011 in cash with
// a narration, and R-00000012 through the bank with a cheque and no narration. The tests compare
// the two pages to see which bands come and go.
class BalancePaymentReceiptTest : public receiptstest::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so this one must
        // stop by itself before it uses the lab's connection.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"rformat", "panel"});
        // The heading and footing are stored as RTF; the tests look for their plain texts, CITY
        // LABORATORY and Thank you, on the page.
        lab.conn->execute(
            "insert into rformat (rctwnhd, rctwnft) values ('{\\rtf1 CITY LABORATORY\\par}', "
            "'{\\rtf1 Thank you\\par}')");
        lab.setSetting("sycurrsname", "Rupees");
        // The panel code here must match the panel row inserted next, as the payer block ends with
        // the panel's name and falls back to the code where there is no such row.
        lab.conn->execute(
            "update patient set addr1 = '12 Market Road', addr2 = 'Old Town', panel = 'PN1' "
            "where code = 'P0000001'");
        lab.conn->execute("insert into panel (code, name) values ('PN1', 'City Insurance')");
        pay("R-00000011", "LB-0000001", 120, "CASH", "", "", "Balance paid");
        pay("R-00000012", "LB-0000001", 80.5, "BANK", "7788", "City Bank", "");
    }

    // A later payment as the Balance Payments screen posts it: the voucher pair
    // and the register row.
    void pay(const QString& receipt, const QString& labNo, double amount, const QString& account,
             const QString& cheque, const QString& bank, const QString& narration) {
        // The two rows carry the same texts and amount and differ only in account and side: the
        // money account is debited and PCA credited, so the pair balances.
        accounts::VoucherRows rows(2);
        for (accounts::voucher& v : rows) {
            v.tc = "PP";
            // The voucher code takes the last six characters of the receipt number: R-00000011
            // gives PP000011.
            v.vcode = "PP" + receipt.right(6);
            v.refno = labNo;
            v.rectno = receipt;
            v.vdate = "20/Dec/2023";
            v.chqno = cheque;
            v.bankname = bank;
            // The cheque date is filled in for cash payments too, so a cash receipt must leave out
            // the cheque line although a date is there.
            v.chqdt = base::DateTime::fromParts(2024, 1, 5);
            v.desc = narration;
            v.amt = amount;
        }
        rows[0].acode = account;
        rows[0].drcr = "D";
        rows[1].acode = "PCA";
        rows[1].drcr = "C";
        accounts::PostLabVouchers(rows, "", "", "labm");
        accounts::PaymentEntry e;
        e.labNo = labNo;
        e.date = base::DateTime::fromParts(2023, 12, 20);
        e.receiptNo = receipt;
        e.amount = amount;
        e.patientCode = "P0000001";
        // CASH is registered as C and any other account as B, which the test's bank payment relies
        // on to read "Through Bank".
        e.payMode = account == "CASH" ? "C" : "B";
        e.chequeNo = cheque;
        e.bankName = bank;
        // A failed assertion returns from this helper only. Called from SetUp it still keeps the
        // test body from running; called from a test body, the lines after the call go on.
        ASSERT_TRUE(accounts::SavePaymentRecord(e));
    }
    // Collects the visible, non-empty texts of a page, counted from 0, just as the layout holds
    // them. They are not trimmed, so an expected text must include its trailing blanks.
    static QStringList texts(receipts::BalancePaymentReceipt& r, int page) {
        QStringList t;
        for (const auto& v : r.report->layout().dumpPage(page)) {
            const QString s = v.toObject().value("text").toString();
            if (!s.isEmpty() && !v.toObject().value("hidden").toBool()) t << s;
        }
        return t;
    }
};

TEST_P(BalancePaymentReceiptTest, OneReceiptAPaymentWithItsBands) {
    // The first two arguments bound a range of receipt numbers, so 11 to 12 gives both payments
    // and the later 11 to 11 gives one.
    receipts::BalancePaymentReceipt r =
        receipts::BuildBalancePaymentReceipt("R-00000011", "R-00000012", "");
    // The report is null on a refusal and is dereferenced below, so the test stops here and shows
    // the refusal's text.
    ASSERT_TRUE(r.report) << r.refusal.toStdString();
    EXPECT_EQ(r.receipts, 2);
    EXPECT_EQ(r.labNo, "LB-0000001");
    ASSERT_EQ(r.report->layout().pageCount(), 2);
    const QStringList cash = texts(r, 0), bank = texts(r, 1);
    // Contains on a string list matches a whole entry, not a part of one, which is why "LAB No.
    // " is written with its padding.
    for (const char* t :
         {"RECEIPT NO", "R-00000011", "Date", "20/Dec/2023", "LAB No.     ", "LB-0000001",
          "Received with Thanks From ", "A Sum of Rupees ", "One Hundred Twenty Only",
          "Payment Mode ", "Cash", "Amount Received ", "Rs.120.00/-", "Narration ", "Balance paid"})
        EXPECT_TRUE(cash.contains(QString::fromLatin1(t))) << t;
    // The payer is one text of four lines: name, two address lines and panel name. Either kind of
    // line break is accepted from the layout.
    EXPECT_TRUE(cash.contains("MRS Asha Rao\r\n12 Market Road\r\nOld Town\r\nCity Insurance") ||
                cash.contains("MRS Asha Rao\n12 Market Road\nOld Town\nCity Insurance"))
        << cash.join('|').toStdString();
    EXPECT_FALSE(cash.contains("R-00000012"));
    EXPECT_TRUE(bank.contains("R-00000012"));
    EXPECT_TRUE(bank.contains("Through Bank"));
    // This payment was posted with an empty narration, and then the caption goes as well as the
    // text.
    EXPECT_FALSE(bank.contains("Narration "));
    bool cheque = false;
    // Cheque number and date are matched at the start and the bank's name at the end, which leaves
    // open how the two parts are separated.
    for (const QString& t : bank)
        cheque = cheque || (t.startsWith("Chq: 7788 Date: 05/Jan/2024") &&
                            t.endsWith("Bank Name: City Bank"));
    EXPECT_TRUE(cheque) << bank.join('|').toStdString();
    // The heading in 13 points bold; the two rounded boxes in the receipt's grey.
    int boxes = 0;
    for (const auto& v : r.report->layout().dumpPage(0)) {
        const QJsonObject o = v.toObject();
        if (o.value("text").toString().trimmed() == "CITY LABORATORY") {
            EXPECT_EQ(o.value("size").toDouble(), 13);
            EXPECT_TRUE(o.value("bold").toBool());
        }
        // The fill packs red in the lowest byte: 212 + 208 * 256 + 200 * 65536 = 13160660, the
        // same grey that the PDF's pixels are compared with in a later test.
        if (o.value("kind").toString() == "box" && o.value("fill").toDouble() == 13160660) ++boxes;
    }
    EXPECT_EQ(boxes, 2);
    // No heading or footing for a height of 0.
    labreporttest::SetReportSetting("lblrechedh", "0");
    receipts::BalancePaymentReceipt bare =
        receipts::BuildBalancePaymentReceipt("R-00000011", "R-00000011", "");
    // Only the heading's height was set to 0, so the heading goes and the footing still prints.
    // Joining the texts first makes this a search for a part of any text.
    EXPECT_FALSE(texts(bare, 0).join('|').contains("CITY LABORATORY"));
    EXPECT_TRUE(texts(bare, 0).join('|').contains("Thank you"));
    // A panel the panel table lacks shows its code.
    lab.conn->execute("update patient set panel = 'PN9' where code = 'P0000001'");
    // The rows are read afresh from the database, so the panel code changed just above takes
    // effect without building a report.
    const receipts::BalancePaymentRows unknown =
        receipts::ReadBalancePayments("R-00000011", "R-00000011", "");
    ASSERT_EQ(unknown.rows.rowCount(), 1);
    // The payer column is found by its name in the column list, so this check does not depend on
    // the order of the columns.
    const QString payer = core::ToStr(unknown.rows.value(
        0, int(receipts::BalancePaymentColumns().indexOf(QStringLiteral("payer")))));
    // The rows themselves separate the address lines with a carriage return and line feed, so here
    // only that form is accepted.
    EXPECT_TRUE(payer.endsWith("Old Town\r\nPN9")) << payer.toStdString();
}

TEST_P(BalancePaymentReceiptTest, TheAmountInWordsFollowsTheGroupingAndCentWord) {
    // The amount reads differently under the two groupings, as fifteen lakh or as one and a half
    // million, and .25 is exact in binary, so rounding cannot blur the cents.
    pay("R-00000013", "LB-0000001", 1500000.25, "CASH", "", "", "");
    // Each call reads the payment again, so it follows the settings changed between calls. Unless
    // exactly one row is found it gives an empty text, which fails the comparison.
    const auto words = [] {
        receipts::BalancePaymentRows rows =
            receipts::ReadBalancePayments("R-00000013", "R-00000013", "");
        return rows.rows.rowCount() == 1 ? rows.rows.value(0, 5).toText() : QString();
    };
    EXPECT_EQ(words(), "Fifteen Lakh  and Twenty Five Paise Only");
    // With N the words change from lakhs to millions, and the next setting replaces Paise. The
    // doubled blanks in the expected texts are part of the result and are compared exactly.
    lab.setSetting("sycurrcomm", "N");
    lab.setSetting("sycurrcent", "Cents");
    EXPECT_EQ(words(), "One Million Five Hundred  Thousand  and Twenty Five Cents Only");
}

TEST_P(BalancePaymentReceiptTest, ThePaymentScreensOpenItAndItsPdf) {
    // The registration comes first because the accounts module opens the receipt through the
    // services that the shell sets up.
    shell::RegisterShellWindows();
    // The vouchers refer to the booking by its number, so labm and accounts are changed together;
    // with one alone the payment would lose its booking.
    lab.conn->execute("update labm set labno = 'lb-12/3' where labno = 'LB-0000001'");
    lab.conn->execute("update accounts set refno = 'lb-12/3' where refno = 'LB-0000001'");
    // For the file name the number lb-12/3 is put in capitals and loses its slash, which would
    // otherwise name a folder. The printed page keeps it as stored.
    const QString pdf = QDir(lab.folder.path()).filePath("IPDRECEIPTLB-123.pdf");
    bool shown = false;
    // The callback is set before the window opens and does its work while the call below is still
    // running; closing the screen lets that call return.
    testsupport::whenShown("frmcrybalancepaymentreceipt", [&](QWidget* w) {
        auto* screen = qobject_cast<receipts::frmcrybalancepaymentreceipt*>(w);
        shown = true;
        EXPECT_EQ(screen->windowTitle(), "IPD RECEIPT");
        // The message appears during the click, so it has to be announced beforehand.
        prompts.expectMessage("Report Exported to file " + pdf);
        screen->cmdPDF->click();
        screen->close();
    });
    accounts::ShowPaymentReceiptDocument("R-00000011", "R-00000011", QString(), nullptr);
    // Without this flag the test would pass over the checks in the callback if the window never
    // appeared.
    EXPECT_TRUE(shown);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(testsupport::qpdfCheck(pdf));
    // With no page at all, value gives an empty text, so the checks below fail instead of reading
    // out of range.
    const QString page = testsupport::pdfPageTexts(pdf).value(0);
    for (const char* t : {"RECEIPT NO", "R-00000011", "lb-12/3", "One Hundred Twenty Only"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(t))) << t;
    // The texts read over the grey: dark pixels inside the band, and the grey.
    const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(pdf);
    const testsupport::PdfWord caption = testsupport::expectWord(words, "RECEIPT", 1);
    // At 144 dots an inch one PDF point is two pixels, hence the factor 2 on the word's
    // coordinates below.
    const QImage image = testsupport::pdfPageImage(pdf, 1, 144);
    ASSERT_FALSE(image.isNull());
    int dark = 0;
    // Counts the dark pixels within the caption's box. The band's grey has a qGray of 208, well
    // above the limit of 80, so only the letters count.
    for (int x = int(caption.xMin * 2); x < int(caption.xMax * 2); ++x)
        for (int y = int(caption.yMin * 2); y < int(caption.yMax * 2); ++y)
            if (qGray(image.pixel(x, y)) < 80) ++dark;
    EXPECT_GT(dark, 20);
    // The sample lies 20 pixels left of the caption and 6 below it, clear of the letters but still
    // inside the band.
    EXPECT_EQ(image.pixelColor(int(caption.xMin * 2) - 20, int(caption.yMax * 2) + 6),
              QColor(212, 208, 200));
}

TEST_P(BalancePaymentReceiptTest, RefusalsShowTheirMessageAndNoWindow) {
    // No payment has the number R-99, so the range is empty and open returns a false value after
    // its message.
    prompts.expectMessage("Receipt Number not provided for Printing");
    EXPECT_FALSE(receipts::frmcrybalancepaymentreceipt::open("R-99", "R-99", ""));
    prompts.expectMessage(
        "This Lab entry still not saved once. Please save the Lab entry and then go for receipt "
        "printing");
    EXPECT_FALSE(receipts::frmcrybalancepaymentreceipt::open("R-00000011", "", "LB-0000001"));
    lab.conn->execute("update labm set pcode = 'NOBODY' where labno = 'LB-0000001'");
    // The message is expected twice because the range holds two receipts of the booking whose
    // patient is gone.
    prompts.expectMessage("Their is no patient detail in Patient master ");
    prompts.expectMessage("Their is no patient detail in Patient master ");
    EXPECT_FALSE(receipts::frmcrybalancepaymentreceipt::open("R-00000011", "R-00000012", ""));
    // The booking still points to the missing patient, yet only the message about the format is
    // expected now: the format is checked before the patient.
    lab.conn->execute("delete from rformat");
    prompts.expectMessage("Please set the printing for IPD RECEIPT ");
    EXPECT_FALSE(receipts::frmcrybalancepaymentreceipt::open("R-00000011", "R-00000012", ""));
    // The list of top-level widgets includes hidden ones, so a window that was made and never
    // shown would be found too.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "frmcrybalancepaymentreceipt");
}

INSTANTIATE_TEST_SUITE_P(Databases, BalancePaymentReceiptTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
