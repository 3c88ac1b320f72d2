#include <array>

#include "app/accounts/PaymentRegister.h"
#include "app/accounts/VoucherCodes.h"
#include "app/accounts/VoucherDeletion.h"
#include "app/accounts/VoucherPosting.h"
#include "support/LabDatabase.h"

using namespace accounts;
using testsupport::LabBackend;

namespace {

VoucherRows pair(const QString& vcode, double debit, double credit, const QString& lab = "LB-1") {
    VoucherRows rows(2);
    rows[0] = {};
    for (voucher& v : rows) {
        v.tc = "LR";
        v.vcode = vcode;
        v.refno = lab;
        v.vdate = "15/Dec/2023";
    }
    rows[0].acode = "PCA";
    rows[0].drcr = "D";
    rows[0].amt = debit;
    rows[1].acode = "SALE";
    rows[1].drcr = "C";
    rows[1].amt = credit;
    return rows;
}

class Vouchers : public testsupport::LabDatabaseTest {
protected:
    double sum(const QString& vcode) {
        return lab.number("select sum(amt) from accounts where vcode = ?", {vcode});
    }
};

}  // namespace

TEST_P(Vouchers, PostingReplacesTheVouchersEarlierRowsAndSkipsZeroAmounts) {
    ASSERT_TRUE(PostLabVouchers(pair("LR000001", 500, 500), "", "", "labm"));
    ASSERT_TRUE(PostLabVouchers(pair("LR000001", 450, 450), "", "", "labm"));
    EXPECT_EQ(lab.rows("accounts"), 2);
    EXPECT_EQ(sum("LR000001"), 900);
    EXPECT_EQ(lab.text("select username from accounts where acode = 'PCA'"), "tester");
    EXPECT_EQ(lab.text("select drcr from accounts where acode = 'SALE'"), "C");
    // Nothing paid: the earlier rows go and no row of amount 0 is written.
    ASSERT_TRUE(PostLabVouchers(pair("LR000001", 0, 0), "", "", "labm"));
    EXPECT_EQ(lab.rows("accounts"), 0);
}

TEST_P(Vouchers, UnequalOrMixedVouchersAreRefusedAndChangeNothing) {
    ASSERT_TRUE(PostLabVouchers(pair("LR000001", 500, 500), "", "", "labm"));
    prompts.expectMessage("Voucher not saved (Debit <> Credit) ")
        .expectMessage("    PCA   500D\r\n    SALE   499.99C\r\n")
        .expectMessage("Error in voucher posting LR0000011024  debit <> credit in voucher");
    EXPECT_FALSE(PostLabVouchers(pair("LR000001", 500, 499.99), "", "", "labm"));
    VoucherRows mixed = pair("LR000001", 10, 10);
    mixed[1].active = "N";
    prompts.expectMessage("Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) ");
    EXPECT_FALSE(PostLabVouchers(mixed, "", "", "labm"));
    EXPECT_EQ(sum("LR000001"), 1000);
}

TEST_P(Vouchers, APostingThatFailsHalfWayLeavesTheVoucherAsItWas) {
    ASSERT_TRUE(PostLabVouchers(pair("LR000001", 500, 500), "", "", "labm"));
    // The second new row cannot be stored.
    lab.failOn("accounts", "insert", "new.acode = 'SALE'");
    prompts.expectMessage("Error in voucher posting LR000001");
    EXPECT_FALSE(PostLabVouchers(pair("LR000001", 300, 300), "", "", "labm"));
    EXPECT_EQ(lab.rows("accounts"), 2);
    EXPECT_EQ(sum("LR000001"), 1000);
}

TEST_P(Vouchers, VoucherCodesFollowTheirSeries) {
    base::DateTime today = base::DateTime::fromParts(1900, 1, 1);
    EXPECT_EQ(NextVoucherCode("LR", today), "LR000001");
    EXPECT_EQ(today, base::DateTime::today());
    ASSERT_TRUE(PostLabVouchers(pair("LR000009", 1, 1), "", "", "labm"));
    EXPECT_EQ(NextVoucherCode("LR", today), "LR000010");
    // BP and BR share the bank prefix; another code has a series of its own.
    VoucherRows bank = pair("BK000004", 1, 1);
    for (voucher& v : bank) v.tc = "BR";
    ASSERT_TRUE(PostLabVouchers(bank, "", "", "labm"));
    EXPECT_EQ(NextVoucherCode("BP", today), "BK000005");
    EXPECT_EQ(NextVoucherCode("LP", today), "LP000001");
    // A series with no number left goes on in the common one, once announced.
    ASSERT_TRUE(PostLabVouchers(pair("LR999999", 1, 1), "", "", "labm"));
    prompts.expectMessage("No new number can be generated in series so using XX series");
    EXPECT_EQ(NextVoucherCode("LR", today), "XX0000001");
    // Once a common code is stored, the series goes on there without a word.
    ASSERT_TRUE(PostLabVouchers(pair("XX0000001", 1, 1), "", "", "labm"));
    EXPECT_EQ(NextVoucherCode("LR", today), "XX0000002");

    lab.setSetting("syvpreset", "Y");
    base::DateTime day = base::DateTime::fromParts(2026, 12, 15);
    EXPECT_EQ(NextVoucherCode("LR", day), "LR6LF001");
    EXPECT_EQ(DailyVoucherFirstCode("LR", base::DateTime::fromParts(2026, 1, 5)), "LR6A5001");
    EXPECT_EQ(NextVoucherCode("LR", day, nullptr, true), "XX0000002");
}

TEST_P(Vouchers, PaymentRegisterNumbersAndKeepsItsRows) {
    PaymentEntry p;
    p.labNo = "LB-1";
    p.receiptNo = "R-1";
    p.amount = 200;
    p.payMode = "C";
    p.date = base::DateTime::fromParts(2023, 12, 15);
    ASSERT_TRUE(SavePaymentRecord(p));
    EXPECT_EQ(lab.text("select narr from payment where rectno = 'R-1'"), "Payment for (LB-1)");
    p.receiptNo = "R-2";
    p.narration = "second";
    ASSERT_TRUE(SavePaymentRecord(p));
    EXPECT_EQ(lab.number("select sno from payment where rectno = 'R-2'"), 2);
    // The same receipt again updates its row, keeping serial and cancel flag.
    lab.conn->execute("update payment set cancel = 'Y' where rectno = 'R-2'");
    p.amount = 250;
    ASSERT_TRUE(SavePaymentRecord(p));
    EXPECT_EQ(lab.rows("payment"), 2);
    EXPECT_EQ(lab.number("select amt from payment where rectno = 'R-2'"), 250);
    EXPECT_EQ(lab.text("select cancel from payment where rectno = 'R-2'"), "Y");
    EXPECT_EQ(lab.number("select sno from payment where rectno = 'R-2'"), 2);
    // Inserting a registered receipt fails on its key and says so.
    p.alwaysInsert = true;
    prompts.expectMessage("");
    try {
        SavePaymentRecord(p);
        ADD_FAILURE() << "a second row for R-2 was stored";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 1122);
        EXPECT_EQ(e.description(), "Error in Saving Accounts entry");
    }
    EXPECT_TRUE(lab.folder.read("Error.txt").contains("ERROR IN ADD PAYMENT"));
}

TEST_P(Vouchers, AmountPaidCountsTheCreditRowsOfItsKind) {
    VoucherRows lp = pair("LP000001", 100, 100);
    for (voucher& v : lp) v.tc = "LP";
    lp[0].drcr = "C";
    lp[1].drcr = "D";
    VoucherRows pp = pair("PP000001", 40, 40);
    for (voucher& v : pp) v.tc = "PP";
    pp[0].drcr = "C";
    pp[1].drcr = "D";
    ASSERT_TRUE(PostLabVouchers(lp, "", "", "labm"));
    ASSERT_TRUE(PostLabVouchers(pp, "", "", "labm"));
    EXPECT_EQ(AmountPaidForLab("LB-1", 0), 140);
    EXPECT_EQ(AmountPaidForLab("LB-1", 1), 100);
    EXPECT_EQ(AmountPaidForLab("LB-1", 2), 40);
    EXPECT_EQ(AmountPaidForLab("LB-1", 3), 0);
    EXPECT_EQ(AmountPaidForLab("LB-2", 0), 0);
}

TEST_P(Vouchers, DeletionHonoursTheClientLock) {
    ASSERT_TRUE(PostLabVouchers(pair("LR000001", 5, 5), "", "", "labm"));
    prompts.expectMessage("Cannot delete the blank voucher code ");
    EXPECT_FALSE(DeleteVoucherOrBill("  ", "", "", "labm", "labno", "bal"));
    lab.conn->execute("create table clientlock (acode char(10), lockdt datetime)");
    lab.conn->execute("insert into clientlock values ('SALE', ?)",
                      {base::DateTime::fromParts(2023, 12, 15)});
    lab.setSetting("sylmclosing", "Y");
    prompts.expectMessage("Sorry this client is locked upto 15/Dec/2023")
        .expectMessage(
            "Sorry this transaction cannot be completed as this will delete the locked client");
    EXPECT_FALSE(DeleteVoucherOrBill("LR000001", "", "", "labm", "labno", "bal"));
    EXPECT_EQ(lab.rows("accounts"), 2);
    lab.conn->execute("update accounts set vdate = ?", {base::DateTime::fromParts(2023, 12, 16)});
    EXPECT_TRUE(DeleteVoucherOrBill("LR000001", "", "", "labm", "labno", "bal"));
    EXPECT_EQ(lab.rows("accounts"), 0);
    EXPECT_EQ(ClientLockDate("CASH"), base::DateTime::fromParts(1800, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Databases, Vouchers,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
