// The postings of the accounting tables' masters: ledger vouchers with their
// balances, stock bills with their item balances, and the opening balances of
// ledgers and items built on them. The accounting tables are fixtures: the
// program's schema does not declare them.
#include "app/accounts/BillStock.h"
#include "app/accounts/LedgerPosting.h"
#include "app/accounts/OpeningBalances.h"
#include "support/ErrorOf.h"
#include "support/LabDatabase.h"

using namespace accounts;
using testsupport::LabBackend;

namespace {

// Creates the ledger, item and stock bill tables the postings work on, with three ledgers and one
// item at balance 0, so a balance read later is the sum of what the test posted.
class LedgerPostings : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // Without a connection there is nothing to build on, and the statements below would go
        // through a null pointer.
        if (!lab.conn) return;
        lab.conn->execute(
            "create table client (code char(10), Name varchar(50), grp char(10), sgrp char(10), "
            "balance float)");
        lab.conn->execute(
            "create table item (code char(10), grp char(10), unit char(5), balance float, "
            "balance2 float, balance3 float)");
        lab.conn->execute(
            "create table billtr (icode char(10), BILLNO char(10), acode char(10), Date date, "
            "`desc` varchar(50), rate float, qty float, qty2 float, qty3 float, amt float, disc "
            "float, RI char(1), discp float, addp float, tc char(2), fld1 varchar(10), fld2 "
            "varchar(10), fld3 varchar(10), saleac char(10), subcode char(10), TAXP float, "
            "codefld1 varchar(10), codefld2 varchar(10), codefld3 varchar(10), narr varchar(50), "
            "active char(1), Cancel char(1), saleman char(10), efsabillno char(10), efpubillno "
            "char(10), Username char(10), sitem char(10), sno float, expdt date, freewith "
            "varchar(10), isfree char(1), igrp char(10), unit char(5), orderno varchar(10))");
        // CASH and BANK are the two sides of the test vouchers. DIFFOPBA takes the other side of
        // an opening balance.
        for (const char* l : {"('CASH', 'Cash', 'G1', 'ASSETS', 0)",
                              "('BANK', 'Bank', 'G1', "
                              "'ASSETS', 0)",
                              "('DIFFOPBA', 'Difference', 'G2', 'CAPITAL', 0)"})
            lab.conn->execute(QStringLiteral("insert into client values ") + l);
        lab.conn->execute("insert into item values ('SYR', 'CONS', 'NOS', 0, 0, 0)");
    }
    double balance(const char* code) {
        return lab.number("select balance from client where code = ?", {QString(code)});
    }
    // Builds a two-row voucher, CASH debited and BANK credited. The totals are passed separately
    // so that a test can make them differ.
    static VoucherRows voucherOf(const QString& vcode, double debit, double credit) {
        VoucherRows rows(2);
        for (voucher& v : rows) {
            v.tc = "JV";
            v.vcode = vcode;
            v.vdate = "15/Dec/2023";
        }
        rows[0].acode = "CASH";
        // The blank and the lower case are deliberate input: the posting has to normalise the side
        // before it can total debits and credits. Only this row gets a narration, so the BANK row
        // shows what a blank one is filled with.
        rows[0].drcr = " d";
        rows[0].amt = debit;
        rows[0].desc = "Cash paid in";
        rows[1].acode = "BANK";
        rows[1].drcr = "C";
        rows[1].amt = credit;
        return rows;
    }
};

}  // namespace

TEST_P(LedgerPostings, AVoucherMovesItsLedgersAndNamesEachOthersAccount) {
    VoucherRows rows = voucherOf("JV000001", 100, 100.009);
    // The totals differ by 0.009 and the voucher is still accepted; the next test shows a
    // difference of 0.01 refused.
    ASSERT_TRUE(PostLedgerVoucher(rows, {}, "", "", "client"));
    EXPECT_EQ(rows[0].drcr, "D") << "the side comes back trimmed and upper-cased";
    EXPECT_EQ(rows[1].desc, "Cash paid in") << "a blank narration takes the voucher's";
    EXPECT_DOUBLE_EQ(balance("CASH"), 100);
    // A credit lowers the balance by the row's own amount, without rounding it to the debit. The
    // tolerance allows for the precision of a float column.
    EXPECT_NEAR(balance("BANK"), -100.009, 1e-4);
    // With one row on each side, each row stores the other's ledger code in cacode and that
    // ledger's name in narr2.
    EXPECT_EQ(lab.text("select cacode from accounts where acode = 'CASH'"), "BANK");
    EXPECT_EQ(lab.text("select narr2 from accounts where acode = 'BANK'"), "Cash");
    EXPECT_EQ(lab.text("select sgrp from accounts where acode = 'CASH'"), "ASSETS");

    // The code differs in case and by a trailing blank but means the same voucher. The first
    // posting is taken back before the new one counts: BANK goes from -100.009 to 0 and then to
    // -100, not to about -200.
    rows = voucherOf("jv000001 ", 100, 100);
    ASSERT_TRUE(PostLedgerVoucher(rows, {}, "", "", "client"));
    EXPECT_EQ(lab.rows("accounts"), 2) << "a second posting replaces the voucher";
    EXPECT_DOUBLE_EQ(balance("CASH"), 100);
    EXPECT_DOUBLE_EQ(balance("BANK"), -100);
}

TEST_P(LedgerPostings, ARefusedOrFailedVoucherChangesNothing) {
    VoucherRows rows = voucherOf("JV000001", 100, 100);
    // This voucher is the state that each refused replacement below must leave as it was.
    ASSERT_TRUE(PostLedgerVoucher(rows, {}, "", "", "client"));

    rows = voucherOf("JV000001", 100, 100.01);
    // The messages come in this order: the refusal, the rows with both totals, then the error
    // text, in which the voucher code and the error number 1024 stand side by side.
    prompts.expectMessage("Voucher not saved (Debit <> Credit) ")
        .expectMessage(
            "    CASH   100D\r\n    BANK   100.01C\r\n\r\nDebit Total = 100   Credit total 100.01")
        .expectMessage(
            "Error in voucher posting JV0000011024  debit <> credit in voucher  PostLedgerVoucher "
            "View Error Log file for more details");
    EXPECT_EQ(testsupport::errorOf([&] { PostLedgerVoucher(rows, {}, "", "", "client"); }), 1024);

    rows = voucherOf("JV000001", 50, 50);
    // The totals agree here, so it is the ledger check that refuses the voucher.
    rows[1].acode = "NOSUCH";
    prompts.expectMessage("The ledger code NOSUCH  does not exist in ledgers")
        .expectMessage(
            "Error in voucher posting JV0000011024  The ledger code NOSUCH  does not exist in "
            "ledgers  PostLedgerVoucher View Error Log file for more details");
    EXPECT_EQ(testsupport::errorOf([&] { PostLedgerVoucher(rows, {}, "", "", "client"); }), 1024);

    rows = voucherOf("JV000001", 70, 70);
    // The database itself refuses the BANK row, after the totals and ledgers have passed their
    // checks. The removal of the old rows and any balance already moved must be undone together.
    lab.failOn("accounts", "insert", "new.acode = 'BANK'");
    // The database's refusal, in its own words, follows.
    prompts.expectMessageContaining("Error in voucher posting JV0000011122  ");
    // The message carries 1122, yet the caller still receives 1024.
    EXPECT_EQ(testsupport::errorOf([&] { PostLedgerVoucher(rows, {}, "", "", "client"); }), 1024);
    EXPECT_EQ(lab.rows("accounts"), 2) << "the earlier rows stay";
    EXPECT_DOUBLE_EQ(balance("CASH"), 100);
    EXPECT_DOUBLE_EQ(balance("BANK"), -100);

    VoucherRows none;
    prompts.expectMessage("Sorry the voucher code is blank. Cannot save voucher");
    // An empty voucher has no code. It is answered with a message and false, where the refusals
    // above throw.
    EXPECT_FALSE(PostLedgerVoucher(none, {}, "", "", "client"));
}

TEST_P(LedgerPostings, ALedgersOpeningBalanceIsReplacedWhole) {
    // A debit opening balance of 500 raises CASH by 500 and credits the difference account with
    // the same amount.
    createopbalvoucherclient("CASH", 500, "D");
    EXPECT_EQ(lab.rows("accounts"), 2);
    EXPECT_EQ(lab.text("select drcr from accounts where acode = 'DIFFOPBA'"), "C");
    EXPECT_EQ(lab.text("select refno from accounts where acode = 'CASH'"), "OPBAL");
    EXPECT_EQ(lab.number("select count(distinct vcode) from accounts where tc = 'OP'"), 1);
    EXPECT_DOUBLE_EQ(balance("CASH"), 500);
    const QString first = lab.text("select vcode from accounts where acode = 'CASH'");

    createopbalvoucherclient("CASH", 300, "C");
    EXPECT_EQ(lab.rows("accounts"), 2) << "one opening voucher, under a new code";
    EXPECT_NE(lab.text("select vcode from accounts where acode = 'CASH'"), first);
    // The old 500 is taken back before the credit of 300 counts, so CASH ends at -300 and not at
    // 200. DIFFOPBA goes from -500 through 0 to 300.
    EXPECT_DOUBLE_EQ(balance("CASH"), -300);
    EXPECT_DOUBLE_EQ(balance("DIFFOPBA"), 300);

    // A difference account that is no ledger: the posting is refused and the
    // earlier voucher is not lost.
    lab.setSetting("sygnopbalac", "NOLEDGER");
    prompts.allowAnyMessage();
    // The setting now names a code missing from client, so the counter row cannot be posted. The
    // earlier voucher has to survive, although replacing it means removing it.
    EXPECT_EQ(testsupport::errorOf([] { createopbalvoucherclient("CASH", 200, "D"); }), 1024);
    EXPECT_EQ(lab.rows("accounts"), 2);
    EXPECT_DOUBLE_EQ(balance("CASH"), -300);

    lab.setSetting("sygnopbalac", "DIFFOPBA");
    // The setting must name a real ledger again before the next posting.
    createopbalvoucherclient("CASH", 0, "D");
    EXPECT_EQ(lab.rows("accounts"), 0) << "a balance of 0 leaves no voucher";
    EXPECT_DOUBLE_EQ(balance("CASH"), 0);
}

TEST_P(LedgerPostings, StockBillsMoveTheItemBalancesOnce) {
    createopbalitem("SYR", "STOCK", 40);
    createopbalitem("SYR", "STOCK", 25);
    EXPECT_EQ(lab.rows("billtr"), 1) << "the opening lines are replaced";
    // The second opening replaces the first: 40 is taken back and 25 added, not 65 in total.
    EXPECT_DOUBLE_EQ(lab.number("select balance from item where code = 'SYR'"), 25);
    EXPECT_EQ(lab.text("select igrp from billtr"), "CONS");

    StockLines issue(2);
    for (itemtr& l : issue) {
        l.icode = "SYR";
        l.billno = "B1";
        l.tc = "SA";
        l.RI = "I";
        l.qty = 5;
    }
    // Of the two issue lines of 5 only the first still counts, so the balance goes from 25 to 20
    // and not to 15.
    issue[1].cancitem = "Y";
    PostBillStock(issue, {}, "Y");
    EXPECT_DOUBLE_EQ(lab.number("select balance from item where code = 'SYR'"), 20)
        << "a cancelled line moves nothing";
    EXPECT_EQ(lab.text("select efsabillno from billtr where tc = 'SA'"), "B1");
    // The replaced lines do not give their 5 back either: the balance stays at 20 instead of
    // returning to 25.
    PostBillStock(issue, {}, "N");
    EXPECT_DOUBLE_EQ(lab.number("select balance from item where code = 'SYR'"), 20)
        << "with the stock switch off the lines are replaced and nothing moves";
    // The bill number is blank, so the lines are picked by type and item; the type is matched
    // after trimming and upper-casing. Taking back the opening 25 leaves 20 - 25 = -5, and the
    // issue of bill B1 stays counted.
    ReverseBillStock("", " io", "SYR");
    EXPECT_DOUBLE_EQ(lab.number("select balance from item where code = 'SYR'"), -5);
    EXPECT_EQ(lab.number("select count(*) from billtr where tc = 'IO'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, LedgerPostings,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
