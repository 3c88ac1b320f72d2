// The receipts that print the money receipt and the lab slip side by side, and
// the payment receipt, printed to a file through the text printer on bookings
// saved through the booking save, byte for byte against golden files.
#include <gtest/gtest.h>

#include <QApplication>

#include "ReceiptFixture.h"
#include "app/accounts/BalancePayment.h"
#include "app/accounts/PaymentServices.h"
#include "app/core/TextUtilities.h"
#include "app/printing/repwinView.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/TextReceipts.h"
#include "app/shell/ReceiptMenus.h"

namespace {

using testsupport::LabBackend;
using TwoColumnReceipt = receiptstest::ReceiptFixture;

const char SI = '\x0f';
const QByteArray kModesOff =
    "\x12\x14\x1b"
    "F\x1bH\x1b-0";

// Each line of the work file but the empty ones, the form feeds and the
// printer's page length begins, after the left margin, with the condensed code.
void expectCondensedLines(const QByteArray& out) {
    for (QByteArray l : out.split('\n')) {
        l = l.trimmed();
        if (l.isEmpty() || l == "\x0c" || l == kModesOff ||
            l.startsWith("\x1b"
                         "C"))
            continue;
        EXPECT_EQ(l.at(0), SI) << l.toStdString();
    }
}

TEST_P(TwoColumnReceipt, SideBySideReceiptsAsTheirGoldenFile) {
    // Whole years: MariaDB keeps no part of one.
    lab.conn->execute("update patient set age = 2 where code = 'P0000002'");
    // A receipt after a cancelled booking's still carries the header lines.
    lab.conn->execute("update labm set cancellab = 1 where labno = 'LB-0000003'");
    // A bank's name longer than its column goes on in the line below, whole.
    lab.conn->execute(
        "update payment set bankname = 'State Bank of Mysore' where labno = 'LB-0000002'");
    prompts.expectMessage(
        "This (LB-0000003) Lab no has been canceled,so Receipt No R-00000003 can't be Print ");
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000004"), 0, "BOTH", "");
    const QByteArray out = printed();
    expectGolden("side-by-side.txt", out);
    EXPECT_EQ(prompts.messages(),
              QStringList{"This (LB-0000003) Lab no has been canceled,so Receipt No " +
                          receiptOf("LB-0000003") + " can't be Print "});
    expectCondensedLines(out);
    EXPECT_EQ(out.count("CITY LABORATORY"), 2 * 3);
    EXPECT_EQ(out.count("\n\x0c\r\n"), 2);
    EXPECT_TRUE(out.endsWith(kModesOff + "\r\n\x0c"));
    // The money received, not the rates less the concession.
    EXPECT_TRUE(out.contains("Received with Thanks Rs. 150 only vide"));
    EXPECT_FALSE(out.contains("Bide"));
    // The receipt half names the referrer's code, the slip half the name.
    EXPECT_TRUE(out.contains("REFF. BY      DR1  "));
    EXPECT_TRUE(out.contains("REFF. BY      Dr One  "));
    EXPECT_EQ(lab.number("select count(*) from labtest where isprnt = 'Y'"), 0);
}

TEST_P(TwoColumnReceipt, LabSlipFormatWithItsOwnHeadsAsItsGoldenFile) {
    testsupport::CreateDeclaredTables({"LabSlipDosformat", "Concauth"});
    lab.conn->execute("insert into concauth (code, name) values ('DIR', 'Director')");
    lab.conn->execute("update labm set concauth = 'DIR', concp = 10 where labno = 'LB-0000001'");
    lab.conn->execute(
        "update dosformat set rcthd3 = '', rcthd4 = '  ABC  ', rctft1 = 'Get well soon', "
        "rctft2 = '', rctft3 = 'Cashier {USERNAME}'");
    lab.conn->execute(
        "insert into labslipdosformat (lshd1, lshd2, lshd3, lshd4, lshd5, lsft1, lsft2, lsft3, "
        "lsft4, lsft5) values ('SLIP HEAD', '', 'NOT SHOWN', '', '', 'Slip foot', 'NOT SHOWN', "
        "'', '', '')");
    lab.conn->execute("update patient set sex = 'x' where code = 'P0000003'");
    lab.conn->execute("update labm set paid = 0, amt = 123456 where labno = 'LB-0000004'");
    lab.conn->execute("update labtest set rate = 150000 where labno = 'LB-0000004'");
    lab.conn->execute("update labm set cancellab = 1 where labno = 'LB-0000002'");
    lab.setSetting("lbrcprnstyl", " c ");
    prompts.expectMessage(
        "This (LB-0000002) Lab no has been canceled, so Receipt No R-00000002 can't be Print ");
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000004"), 0, "LAB SLIP", "");
    const QByteArray out = printed();
    expectGolden("lab-slip-format.txt", out);
    // Style C refuses a cancelled booking as every style does.
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_FALSE(out.contains("LB-0000002"));
    EXPECT_FALSE(out.contains("NOT SHOWN"));
    expectCondensedLines(out);
    EXPECT_TRUE(out.contains(QByteArray(28, ' ') + "ABC" + QByteArray(29, ' ')));
    EXPECT_TRUE(out.contains("3Yr Male ")) << "sex m in lower case";
    EXPECT_TRUE(out.contains("34Yr Female"));
    EXPECT_TRUE(out.contains("34Yr         ")) << "an unknown sex prints blank";
    // The user name in the foot lines as it stands.
    EXPECT_TRUE(out.contains("Cashier asha{1}`b`"));
    EXPECT_TRUE(out.endsWith(kModesOff + "\r\n\x0c"));
}

TEST_P(TwoColumnReceipt, PreviewOfBothLaysOnePagePerBooking) {
    testsupport::CreateDeclaredTables({"LabSlipDosformat", "Concauth"});
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000003"), -1, "BOTH", "");
    lab.setSetting("lbrcprnstyl", "C");
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000002"), -1, "", "");
    QList<int> pages;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<printing::repwinView*>(w)) {
            pages << v->pageCount();
            delete v;
        }
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (QList<int>{2, 3}));
    EXPECT_FALSE(QFile::exists(lab.folder.file("receipt.txt")));
}

// The payments of a range: the booking's own ("LP") and a later balance payment
// ("PP") by another user, each receipt naming its own cashier.
TEST_P(TwoColumnReceipt, PaymentReceiptsAsTheirGoldenFile) {
    lab.conn->execute("update dosformat set rctft1 = 'Paid to {username} ({1})'");
    lab.conn->execute("update labm set amt = 500 where labno = 'LB-0000001'");
    lab.conn->execute(
        "update patient set age = 0, mons = 3, days = 0, sex = 'F', addr1 = '', addr2 = "
        "'Ward 4' where code = 'P0000002'");
    core::app().currentUserName = "ravi";
    accounts::BalancePayment later;
    later.labNo = "LB-0000001";
    later.date = base::DateTime::fromParts(2024, 1, 6);
    later.receiptNo = "R-0000009";
    later.amount = 1234567.5;
    later.payMode = "BANK";
    later.chequeNo = "778899";
    later.bankName = "A Very Long Bank Name Limited";
    later.chequeDate = base::DateTime::fromParts(2024, 1, 5);
    later.patientCode = "P0000001";
    core::Notices notices;
    accounts::SaveBalancePayment(later, notices);
    core::app().currentUserName = "KESTRAL7";
    // A card payment (its line too long for the receipt: the expiry goes below), and a
    // payment whose booking is gone.
    lab.conn->execute(
        "update accounts set acode = 'R', chqdt = '2026-03-01', chqno = '4111222233334444', "
        "bank = 'Canara Bank Limited' where drcr = 'D' and refno = 'LB-0000003'");
    lab.conn->execute(
        "update accounts set refno = 'NO-SUCH' where drcr = 'D' and refno = "
        "'LB-0000004'");
    prompts.expectMessage("Their is no patient detail in Patient master ");
    // The payment screens call the receipt through the service the shell sets.
    shell::RegisterReceiptMenuActions();
    accounts::PrintDraftPaymentReceipt(receiptOf("LB-0000001"), "R-0000009", "", false, nullptr);
    accounts::paymentServices() = accounts::PaymentServices{};
    QByteArray out = printed();
    EXPECT_EQ(prompts.messages(), QStringList{"Their is no patient detail in Patient master "});
    // The moment of printing is the one line that changes from run to run.
    const QByteArray stamp = "Date : " + base::DateTime::today().format("dd/MMM/yyyy").toLatin1();
    ASSERT_TRUE(out.contains(stamp));
    QList<QByteArray> lines = out.split('\n');
    for (QByteArray& l : lines)
        if (l.contains(stamp)) l = l.left(l.indexOf("Time : ") + 7) + "<time>\r";
    out = lines.join('\n');
    out.replace(stamp, "Date : <today>");
    expectGolden("payment-receipts.txt", out);
    // The template is evaluated before the name goes in.
    EXPECT_TRUE(out.contains("Paid to ravi ()"));
    EXPECT_TRUE(out.contains("Paid to asha{1}`b` ()"));
    EXPECT_TRUE(out.contains("Auth. Sign.\\ (ravi )"));
    EXPECT_TRUE(out.contains("Auth. Sign.\\ (asha{1}`b` )"));
    EXPECT_FALSE(out.contains("KESTRAL7"));
    EXPECT_TRUE(out.endsWith(kModesOff + "\r\n\x0c"));
}

TEST_P(TwoColumnReceipt, PaymentReceiptRefusals) {
    prompts.expectMessage("Receipt Number not provided for Printing");
    receipts::PrintDraftPaymentReceipt("  ", "R9", 0);
    prompts.expectMessage("No Details found for Receipt");
    receipts::PrintDraftPaymentReceipt(receiptOf("LB-0000001"), "", 0);
    // A number holding a quote selects nothing and changes nothing.
    prompts.expectMessage("No Details found for Receipt");
    receipts::PrintDraftPaymentReceipt("R' or '1'='1", "R' or '1'='1", 0);
    EXPECT_EQ(prompts.messages(),
              (QStringList{"Receipt Number not provided for Printing",
                           "No Details found for Receipt", "No Details found for Receipt"}));
    EXPECT_FALSE(QFile::exists(lab.folder.file("receipt.txt")));
}

INSTANTIATE_TEST_SUITE_P(Databases, TwoColumnReceipt,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
