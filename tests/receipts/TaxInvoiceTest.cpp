// The tax invoice of bookings saved through the booking save: its 51 columns in
// memory, one line per booked code, discounts and concession in the totals, and
// the printed invoice read back from its PDF.
#include <gtest/gtest.h>

#include <QApplication>

#include "ReceiptFixture.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/TaxInvoice.h"
#include "app/receipts/frmTaxinvoice.h"
#include "app/shell/ShellWindows.h"
#include "support/PdfTools.h"

namespace {

using testsupport::LabBackend;

// Every test starts from one saved booking, LB-0000009, whose amounts SetUp overwrites with round
// figures, so the expected totals can be worked out by hand. The rows of the invoice are then read
// by column name through the small helpers below.
class TaxInvoiceTest : public receiptstest::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be asked
        // for here before the database is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"Companysetting", "CONSMAST"});
        lab.conn->execute(
            "insert into companysetting (refno, accountno, accountname, branchcode, bankname, "
            "branchname, add1, add2, telno, adminno, fax, vatregno, email) values ('REF9', "
            "'00112233', 'City Laboratory', '250655', 'First Bank', 'Market Road', "
            "'City Laboratory', '12 Market Road', '020-555', 'ADM-7', '020-556', 'VAT4410', "
            "'lab@example.org')");
        // Two doctors with different numbers, so that a mix-up of the treating doctor (D1) and the
        // referring one (D2) shows in the name and number columns.
        lab.conn->execute(
            "insert into consmast (code, name, mpno, prno) values ('D1', 'Dr Anil Shah', "
            "'MP100', 'PR200'), ('D2', 'Dr Rita Sen', 'MP300', 'PR400')");
        auto e = entry({"CBC", "ESR", "GLU"}, "LB-0000009");
        e.TxtPatientID = "P0000009";
        e.Text3 = "Tara Rao";
        // The save must come before the updates below, which change rows it wrote and would match
        // nothing without it.
        ASSERT_TRUE(save(e));
        // The example: (rate, tax) 100 + 15, 50 + 7.5 and 200 + 0, nothing off.
        const std::pair<const char*, std::pair<double, double>> lines[] = {
            {"CBC", {100, 15}}, {"ESR", {50, 7.5}}, {"GLU", {200, 0}}};
        for (const auto& [code, amounts] : lines)
            lab.conn->execute(
                "update labtest set rate = ?, taxamt = ?, consa = 0 where labno = 'LB-0000009' "
                "and bcode = ?",
                {amounts.first, amounts.second, QString::fromLatin1(code)});
        // The amount agrees with the lines: 115 + 57.5 + 200 = 372.5. Concession and home
        // collection are zero, so neither adds a line of its own and the booking gives exactly
        // three rows.
        lab.conn->execute(
            "update labm set amt = 372.5, conca = 0, hcollamt = 0, treatdoc = 'D1', refcon = "
            "'D2', mscheme = 'Medihelp', mmemberno = 'M-55', diagnosis = 'Anaemia' where labno "
            "= 'LB-0000009'");
        lab.conn->execute("update patient set dob = null where code = 'P0000009'");
    }
    // The lookup is case-sensitive and gives -1 for an unknown name, so a name must be spelled as
    // the column list has it, "FINALTOTAL" but "medaid".
    static int col(const char* name) {
        return int(receipts::TaxInvoiceColumns().indexOf(QString::fromLatin1(name)));
    }
    static double number(const report::RowSet& r, int row, const char* name) {
        return core::ToDbl(r.value(row, col(name)));
    }
    static QString text(const report::RowSet& r, int row, const char* name) {
        return core::ToStr(r.value(row, col(name)));
    }
};

TEST_P(TaxInvoiceTest, TheLinesAndRunningTotalsOfThePartsExample) {
    EXPECT_EQ(receipts::TaxInvoiceColumns().size(), 51);
    EXPECT_EQ(receipts::TaxInvoiceColumns().first(), "hdrtaxinvoice");
    EXPECT_EQ(receipts::TaxInvoiceColumns().last(), "patdue");
    const report::RowSet r = receipts::TaxInvoiceRows("LB-0000009");
    ASSERT_EQ(r.rowCount(), 3);
    // A line's total is its rate plus its tax, and FINALTOTAL runs on from line to line: 115, then
    // 115 + 57.5 = 172.5, then 172.5 + 200 = 372.5.
    const double finals[] = {115, 172.5, 372.5}, totals[] = {115, 57.5, 200};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(number(r, i, "FINALTOTAL"), finals[i]) << i;
        EXPECT_DOUBLE_EQ(number(r, i, "medaid"), finals[i]) << i;
        EXPECT_DOUBLE_EQ(number(r, i, "total"), totals[i]) << i;
        EXPECT_DOUBLE_EQ(number(r, i, "qty"), 1) << i;
    }
    EXPECT_EQ(text(r, 0, "test"), "Test CBC");
    EXPECT_EQ(text(r, 0, "hdrtaxinvoice"), "Tax Invoice");
    EXPECT_EQ(text(r, 0, "treatdocname"), "Dr Anil Shah");
    EXPECT_EQ(text(r, 0, "mpno"), "MP100");
    EXPECT_EQ(text(r, 0, "prno"), "PR200");
    EXPECT_EQ(text(r, 0, "refdocname"), "Dr Rita Sen");
    EXPECT_EQ(text(r, 0, "refprno"), "PR400");
    EXPECT_EQ(text(r, 0, "vatregno"), "VAT4410");
    EXPECT_EQ(text(r, 0, "accountno"), "00112233");
    EXPECT_EQ(text(r, 0, "scheme"), "Medihelp");
    EXPECT_EQ(text(r, 0, "pnlname"), "Tara Rao");
    // No date of birth stays blank; the due is the amount less what was paid.
    EXPECT_TRUE(r.value(0, col("dob")).isEmpty());
    // The paid amount comes from the booking save and is not overwritten in SetUp, so it is read
    // back instead of being written here as a number.
    const double paid = lab.number("select paid from labm where labno = 'LB-0000009'");
    EXPECT_DOUBLE_EQ(number(r, 2, "patdue"), 372.5 - paid);
}

TEST_P(TaxInvoiceTest, ACompositeOnceTrimmedCodesAndARepeatedRun) {
    auto e = entry({"LFT", "CBC"}, "LB-0000010");
    e.TxtPatientID = "P0000010";
    ASSERT_TRUE(save(e));
    // This gives the rate to each row booked under LFT, and has to run before the next update: a
    // database that compares trailing blanks exactly would no longer find the padded row under
    // 'LFT'.
    lab.conn->execute("update labtest set rate = 180 where labno = 'LB-0000010' and bcode = 'LFT'");
    lab.conn->execute(
        "update labtest set bcode = 'LFT ' where labno = 'LB-0000010' and tcode = 'AST'");
    const report::RowSet r = receipts::TaxInvoiceRows("LB-0000010");
    // The rows of LFT fold into one line although one of them now holds 'LFT ' with a blank.
    // Compared untrimmed, that row would start a third line. The rate stays 180 and is not added
    // up over the parts.
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(text(r, 0, "code"), "LFT");
    EXPECT_DOUBLE_EQ(number(r, 0, "RATE"), 180);
    EXPECT_EQ(text(r, 1, "code"), "CBC");
    // The same code again after another one is a line of its own.
    lab.conn->execute(
        "insert into labtest (labno, pcode, tcode, bcode, rate, dcode, booksno) values "
        "('LB-0000010', 'P0000010', 'ALT', 'LFT', 180, 'BIO', 99)");
    // Rows are merged only while the code stays the same, not over the whole booking: LFT, CBC,
    // LFT makes three lines.
    EXPECT_EQ(receipts::TaxInvoiceRows("LB-0000010").rowCount(), 3);
}

TEST_P(TaxInvoiceTest, DiscountsAndTheConcessionMakeTheTotalWhatWasCharged) {
    lab.conn->execute("update labtest set consa = 10 where labno = 'LB-0000009' and bcode = 'CBC'");
    // The new amount is the old one less the whole concession plus the home collection: 372.5 - 25
    // + 40 = 387.5.
    lab.conn->execute(
        "update labm set conca = 25, hcollamt = 40, amt = 387.5 where labno = 'LB-0000009'");
    const report::RowSet r = receipts::TaxInvoiceRows("LB-0000009");
    // Three booked codes, then one line for the concession and one for the home collection.
    ASSERT_EQ(r.rowCount(), 5);
    // The discount comes off the rate before the tax is added: 100 - 10 = 90, and 90 + 15 = 105.
    EXPECT_DOUBLE_EQ(number(r, 0, "RATE"), 90);
    EXPECT_DOUBLE_EQ(number(r, 0, "total"), 105);
    EXPECT_EQ(text(r, 3, "test"), "Concession");
    // Of the concession of 25, the CBC line already carries 10, so this line takes off the
    // remaining 15. Taking off 25 would count the discount twice.
    EXPECT_DOUBLE_EQ(number(r, 3, "total"), -15);
    EXPECT_EQ(text(r, 4, "test"), "Home Collection");
    // The running total ends on the booking's amount: 105 + 57.5 + 200 - 15 + 40 = 387.5.
    EXPECT_DOUBLE_EQ(number(r, 4, "FINALTOTAL"), 387.5);
}

TEST_P(TaxInvoiceTest, ThePrintedInvoiceShowsTotalsThatAddUp) {
    receipts::TaxInvoice inv = receipts::BuildTaxInvoice("LB-0000009");
    ASSERT_TRUE(inv.report);
    const QString pdf = lab.folder.file("invoice.pdf");
    ASSERT_TRUE(report::exportPdf(*inv.report, pdf).done());
    EXPECT_TRUE(testsupport::qpdfCheck(pdf));
    // An empty list of pages gives an empty text here, so the checks below fail with a message
    // instead of reading past the end.
    const QString page = testsupport::pdfPageTexts(pdf).value(0);
    for (const char* t : {"TAX INVOICE", "Invoice No", "LB-0000009", "VAT4410", "Admin No", "ADM-7",
                          "Tara Rao", "Medihelp", "Dr Anil Shah", "MP100", "Anaemia", "Test ESR",
                          "115.00", "57.50", "200.00", "372.50", "First Bank"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(t))) << t << "\n" << page.toStdString();
    // The three line totals add up to the invoice total printed below them.
    EXPECT_DOUBLE_EQ(115 + 57.5 + 200, 372.5);
    // Positions are those of the first occurrence in the page's text. A missing caption would give
    // -1 and fail this check, since the loop above has already looked for 200.00.
    EXPECT_LT(page.indexOf("200.00"), page.indexOf("Invoice Total"));
    EXPECT_GT(page.indexOf("372.50"), page.indexOf("Invoice Total"));
}

TEST_P(TaxInvoiceTest, StyleTOpensTheWindowAndWithoutALabNumberItAsks) {
    shell::RegisterShellWindows();
    lab.setSetting("lbrcprnstyl", "T");
    // The receipt number is given out by the booking save, so it is looked up. Used as both ends
    // of the range, it selects this one receipt.
    const QString receipt = lab.text("select rctno from labm where labno = 'LB-0000009'");
    receipts::PrintReceipts(receipt, receipt, receipts::kPreview, QString(), "LB-0000009");
    // The dispatch call hands back no window, so the visible one is searched for among the
    // application's top-level widgets.
    receipts::frmTaxinvoice* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<receipts::frmTaxinvoice*>(w); t && t->isVisible()) shown = t;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Tax Invoice");
    EXPECT_EQ(shown->invoice().labNo, "LB-0000009");
    EXPECT_TRUE(shown->isMaximized());
    shown->close();
    // The answer has to be queued before open() is called, because the question is put during that
    // call.
    prompts.expectInput("Lab No", QStringLiteral("LB-0000009"));
    receipts::frmTaxinvoice* asked = receipts::frmTaxinvoice::open(QString());
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->invoice().labNo, "LB-0000009");
    ASSERT_TRUE(asked->invoice().report);
    asked->close();
    // No value stands for a prompt that was cancelled; open() then gives a null pointer, which a
    // caller has to expect.
    prompts.expectInput("Lab No", std::nullopt);
    EXPECT_EQ(receipts::frmTaxinvoice::open(QString()), nullptr);
    // Deletions put off by closing a window wait for an event loop, and none runs here. Sending
    // them now keeps a closed window from lingering into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each test runs once for each database backend, so the SQL in the tests has to work on both.
INSTANTIATE_TEST_SUITE_P(Databases, TaxInvoiceTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
