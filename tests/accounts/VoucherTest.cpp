#include <QSet>
#include <array>

#include "app/accounts/PaymentRegister.h"
#include "app/accounts/VoucherCodes.h"
#include "app/accounts/VoucherDeletion.h"
#include "app/accounts/VoucherPosting.h"
#include "app/core/schema/VoucherWidths.h"
#include "support/LabDatabase.h"
#include "support/QueryPlans.h"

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
    // The error a posting raises; "" when it posts.
    QString refusal(const VoucherRows& rows) {
        try {
            PostLabVouchers(rows, "", "", "labm");
        } catch (const base::Error& e) {
            return e.description();
        }
        return {};
    }
};

}  // namespace

TEST_P(Vouchers, PostingReplacesTheVouchersEarlierRowsAndSkipsZeroAmounts) {
    PostLabVouchers(pair("LR000001", 500, 500), "", "", "labm");
    PostLabVouchers(pair("LR000001", 450, 450), "", "", "labm");
    EXPECT_EQ(lab.rows("accounts"), 2);
    EXPECT_EQ(sum("LR000001"), 900);
    EXPECT_EQ(lab.text("select username from accounts where acode = 'PCA'"), "tester");
    EXPECT_EQ(lab.text("select drcr from accounts where acode = 'SALE'"), "C");
    // Nothing paid: the earlier rows go and no row of amount 0 is written.
    PostLabVouchers(pair("LR000001", 0, 0), "", "", "labm");
    EXPECT_EQ(lab.rows("accounts"), 0);
    // A blank voucher code never takes the blank-coded rows for its own.
    lab.conn->execute(
        "insert into accounts (vcode, tc, acode, amt, drcr) values ('', 'OP', "
        "'X', 5, 'D')");
    PostLabVouchers(pair("", 7, 7), "", "", "labm");
    EXPECT_EQ(lab.rows("accounts"), 3);
    // No laboratory voucher moves a booking's balance.
    lab.conn->execute("insert into labm (labno, bal) values ('LB-1', 12)");
    PostLabVouchers(pair("LR000002", 30, 30), "", "", "labm");
    EXPECT_EQ(lab.number("select bal from labm where labno = 'LB-1'"), 12);
}

TEST_P(Vouchers, SidesAreTrimmedAndAmountsComparedInWholePaise) {
    VoucherRows rows = pair("LR000001", 0.1, 0.3);
    rows.push_back(rows[0]);
    rows[2].amt = 0.2;
    rows[0].drcr = " d";
    rows[1].drcr = "c ";
    lab.conn->execute("insert into labm (labno, bal) values ('SALE', 0)");
    EXPECT_EQ(refusal(rows), "");
    EXPECT_EQ(lab.number("select count(*) from accounts where drcr = 'C'"), 1);
    EXPECT_EQ(lab.number("select count(*) from accounts where drcr = 'D'"), 2);
    // A row of "c" is a credit in the balance upkeep as in the check.
    EXPECT_NEAR(lab.number("select bal from labm where labno = 'SALE'"), -0.3, 1e-9);
    EXPECT_EQ(refusal(pair("LR000003", 500, 499.99)).left(36),
              "Voucher not saved (Debit <> Credit) ");
}

TEST_P(Vouchers, UnequalOrMixedVouchersAreRefusedAndChangeNothing) {
    PostLabVouchers(pair("LR000001", 500, 500), "", "", "labm");
    // Nothing is shown inside the caller's transaction: the message is the error's.
    EXPECT_EQ(refusal(pair("LR000001", 500, 499.99)),
              "Voucher not saved (Debit <> Credit) \r\n    PCA   500D\r\n    SALE   499.99C\r\n");
    VoucherRows mixed = pair("LR000001", 10, 10);
    mixed[1].active = "N";
    EXPECT_EQ(refusal(mixed), "Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) ");
    EXPECT_EQ(sum("LR000001"), 1000);
}

TEST_P(Vouchers, APostingThatFailsHalfWayLeavesTheVoucherAsItWas) {
    PostLabVouchers(pair("LR000001", 500, 500), "", "", "labm");
    // The second new row cannot be stored.
    lab.failOn("accounts", "insert", "new.acode = 'SALE'");
    EXPECT_TRUE(
        refusal(pair("LR000001", 300, 300)).startsWith("Error in voucher posting LR000001"));
    EXPECT_TRUE(lab.folder.read("Error.txt").contains("Error in voucher"));
    EXPECT_EQ(lab.rows("accounts"), 2);
    EXPECT_EQ(sum("LR000001"), 1000);
}

// Vouchers posted together (a new booking's bill and payment) are checked and
// written as each would be alone: a refused one refuses the lot before anything is
// written, and a row that cannot be stored fails under its own voucher's code.
TEST_P(Vouchers, VouchersPostedTogetherFailUnderTheirOwnCode) {
    VoucherRows paid = pair("LP000001", 200, 200);
    for (voucher& v : paid) v.tc = "LP";
    lab.conn->beginTransaction();
    EXPECT_THROW(
        PostNewLabVouchers({pair("LR000001", 300, 300), pair("LP000001", 200, 150)}, "labm"),
        base::Error);
    EXPECT_EQ(lab.rows("accounts"), 0);
    lab.conn->rollback();

    lab.failOn("accounts", "insert", "new.tc = 'LP'");
    lab.conn->beginTransaction();
    try {
        PostNewLabVouchers({pair("LR000001", 300, 300), paid}, "labm");
        ADD_FAILURE() << "the payment's rows were stored";
    } catch (const base::Error& e) {
        EXPECT_TRUE(e.description().startsWith("Error in voucher posting LP000001"))
            << e.description().toStdString();
    }
    lab.conn->rollback();
    EXPECT_EQ(lab.rows("accounts"), 0);

    lab.conn->beginTransaction();
    PostNewLabVouchers({pair("LR000002", 300, 300)}, "labm");
    lab.conn->commit();
    EXPECT_EQ(sum("LR000002"), 600);
}

TEST_P(Vouchers, VoucherCodesFollowTheirSeries) {
    base::DateTime today = base::DateTime::fromParts(1900, 1, 1);
    EXPECT_EQ(NextVoucherCode("LR", today), "LR000001");
    EXPECT_EQ(today, base::DateTime::today());
    PostLabVouchers(pair("LR000009", 1, 1), "", "", "labm");
    EXPECT_EQ(NextVoucherCode("LR", today), "LR000010");
    // Codes of another width, typed by hand or of the common series under the same
    // transaction code never move the series.
    PostLabVouchers(pair("LR0000100", 1, 1), "", "", "labm");
    PostLabVouchers(pair("LR00005A", 1, 1), "", "", "labm");
    PostLabVouchers(pair("XX0000005", 1, 1), "", "", "labm");
    EXPECT_EQ(NextVoucherCode("LR", today), "LR000010");
    // BP and BR share the bank prefix; another code has a series of its own.
    VoucherRows bank = pair("BK000004", 1, 1);
    for (voucher& v : bank) v.tc = "BR";
    PostLabVouchers(bank, "", "", "labm");
    EXPECT_EQ(NextVoucherCode("BP", today), "BK000005");
    EXPECT_EQ(NextVoucherCode("LP", today), "LP000001");
    // A full series goes on in the common one, after the largest common code,
    // announced into the caller's notices the first time only.
    PostLabVouchers(pair("LR999999", 1, 1), "", "", "labm");
    lab.conn->execute("delete from accounts where vcode = 'XX0000005'");
    core::Notices notices;
    EXPECT_EQ(NextVoucherCode("LR", today, nullptr, false, &notices), "XX0000001");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "No new number can be generated in series so using XX series");
    PostLabVouchers(pair("XX0000001", 1, 1), "", "", "labm");
    EXPECT_EQ(NextVoucherCode("LR", today, nullptr, false, &notices), "XX0000002");
    EXPECT_EQ(notices.size(), 1u);
    // Without notices the message is shown at once.
    VoucherRows full = pair("LP999999", 1, 1);
    for (voucher& v : full) v.tc = "LP";
    PostLabVouchers(full, "", "", "labm");
    prompts.expectMessage("No new number can be generated in series so using XX series");
    EXPECT_EQ(NextVoucherCode("LP", today), "XX0000002");

    lab.setSetting("syvpreset", "Y");
    base::DateTime day = base::DateTime::fromParts(2026, 12, 15);
    EXPECT_EQ(NextVoucherCode("LR", day), "LR6LF001");
    EXPECT_EQ(DailyVoucherFirstCode("LR", base::DateTime::fromParts(2026, 1, 5)), "LR6A5001");
    EXPECT_EQ(NextVoucherCode("LR", day, nullptr, true), "XX0000002");
}

// A converted history's codes of another width sort among the series' own (after
// LR000041 come LR0000420 ... LR0003000): the draw reads the series' own width
// alone, through the index of the codes' width, instead of walking them.
TEST_P(Vouchers, ASeriesDrawReadsOnlyCodesOfItsOwnWidth) {
    lab.conn->beginTransaction();
    db::Statement insert = lab.conn->prepare(
        "insert into accounts (vcode, tc, acode, amt, drcr, vdate) values (?, 'LR', 'PCA', 1, "
        "'D', '2020-01-01')");
    for (int i = 1; i <= 3000; ++i) insert.execute({QString("LR%1").arg(i, 7, 10, QChar('0'))});
    lab.conn->commit();
    PostLabVouchers(pair("LR000041", 1, 1), "", "", "labm");
    if (!lab.conn->isLocalFile()) lab.conn->query("analyze table accounts");
    auto handlerReads = [&] {
        double reads = 0;
        if (!lab.conn->isLocalFile())
            for (db::Recordset rs = lab.conn->query("show session status like 'Handler_read_%'");
                 !rs.eof(); rs.moveNext())
                reads += core::ToDbl(rs.value(1));
        return reads;
    };
    base::DateTime today = base::DateTime::fromParts(1900, 1, 1);
    const double before = handlerReads();
    QString code;
    const auto sent =
        testsupport::StatementsSentBy(*lab.conn, [&] { code = NextVoucherCode("LR", today); });
    const double read = handlerReads() - before;
    EXPECT_EQ(code, "LR000042");
    int widthReads = 0;
    for (const testsupport::SentStatement& s : sent) {
        if (!s.sql.contains("order by vcode desc")) continue;
        ++widthReads;
        // The server's plan names no index: what it stepped over tells below.
        if (!lab.conn->isLocalFile()) continue;
        const testsupport::PlanReading plan = testsupport::ReadPlan(*lab.conn, s.sql, s.params);
        EXPECT_TRUE(plan.steps.join(' ').contains(core::VoucherWidthIndexName()))
            << s.sql.toStdString() << ": " << plan.steps.join(" / ").toStdString();
    }
    EXPECT_EQ(widthReads, 1);
    // The index entries the server stepped over for the whole draw, its look at the
    // code's use included: a few, not the 2,580 codes of the other width above the
    // series.
    if (!lab.conn->isLocalFile()) {
        EXPECT_LT(read, 50);
    }
}

// A day's codes never run into another day's: the thousandth code of the 1st goes
// on in the common series instead of carrying into the day character.
TEST_P(Vouchers, DailyCodesOfTwoDaysNeverMeet) {
    lab.setSetting("syvpreset", "Y");
    QSet<QString> codes;
    core::Notices notices;
    lab.conn->beginTransaction();
    base::DateTime first = base::DateTime::fromParts(2026, 1, 1);
    for (int i = 0; i < 1001; ++i) {
        const QString code = NextVoucherCode("PP", first, nullptr, false, &notices);
        codes.insert(code);
        lab.conn->execute(
            "insert into accounts (vcode, tc, acode, amt, drcr, vdate) values "
            "(?, 'PP', 'PCA', 1, 'C', ?)",
            {code, first});
    }
    base::DateTime eleventh = base::DateTime::fromParts(2026, 1, 11);
    codes.insert(NextVoucherCode("PP", eleventh, nullptr, false, &notices));
    lab.conn->commit();
    EXPECT_EQ(codes.size(), 1002);
    EXPECT_TRUE(codes.contains("PP6A1999"));
    EXPECT_TRUE(codes.contains("XX0000002"));
    EXPECT_TRUE(codes.contains("PP6AB001"));
    EXPECT_FALSE(codes.contains("PP6A2000"));
    EXPECT_EQ(notices.size(), 1u);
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
    // Inserting a registered receipt fails on its key and says so in its error,
    // showing nothing while the caller's transaction is open.
    p.alwaysInsert = true;
    try {
        SavePaymentRecord(p);
        ADD_FAILURE() << "a second row for R-2 was stored";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 1122);
        EXPECT_TRUE(e.description().startsWith("Error in Saving Accounts entry\r\n"))
            << e.description().toStdString();
    }
    EXPECT_EQ(lab.text("select isUploaded from payment where rectno = 'R-1'"), "0");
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
    PostLabVouchers(lp, "", "", "labm");
    PostLabVouchers(pp, "", "", "labm");
    // A re-posted payment at booking counts once.
    PostLabVouchers(lp, "", "", "labm");
    EXPECT_EQ(AmountPaidForLab("LB-1", 0), 140);
    EXPECT_EQ(AmountPaidForLab("LB-1", 1), 100);
    EXPECT_EQ(AmountPaidForLab("LB-1", 2), 40);
    EXPECT_EQ(AmountPaidForLab("LB-1", 3), 0);
    EXPECT_EQ(AmountPaidForLab("LB-2", 0), 0);
}

TEST_P(Vouchers, DeletionHonoursTheClientLock) {
    PostLabVouchers(pair("LR000001", 5, 5), "", "", "labm");
    prompts.expectMessage("Cannot delete the blank voucher code ");
    EXPECT_FALSE(DeleteVoucherOrBill("  ", "", "", "labm", "labno", "bal"));
    lab.conn->execute("create table clientlock (acode char(10), lockdt datetime)");
    EXPECT_EQ(ClientLockDate("CASH"), base::DateTime::fromParts(1800, 1, 1));
    lab.conn->execute("create table client (code char(10), name varchar(50))");
    lab.setSetting("sylmclosing", "Y");
    struct Case {
        const char* account;
        base::DateTime lock, voucher;
        const char* lockText;  // "" when the voucher may be deleted
    };
    const Case cases[] = {
        {"SALE", base::DateTime::fromParts(2023, 12, 15), base::DateTime::fromParts(2023, 12, 15),
         "15/Dec/2023"},
        {"SALE", base::DateTime::fromParts(2023, 12, 15), base::DateTime::fromParts(2023, 12, 16),
         ""},
        {"CASH", base::DateTime::fromParts(2024, 3, 31), base::DateTime::fromParts(2024, 3, 31, 18),
         "31/Mar/2024"},
        {"CASH", base::DateTime::fromParts(2024, 3, 31), base::DateTime::fromParts(2024, 4, 1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + c.voucher.toIso().toStdString());
        lab.conn->execute("delete from clientlock");
        lab.conn->execute("insert into clientlock values (?, ?)", {QString(c.account), c.lock});
        VoucherRows rows = pair("LR000002", 5, 5);
        rows[1].acode = c.account;
        PostLabVouchers(rows, "", "", "labm");
        lab.conn->execute("update accounts set vdate = ? where vcode = 'LR000002'", {c.voucher});
        if (*c.lockText)
            prompts.expectMessage(QString("Sorry this client is locked upto ") + c.lockText)
                .expectMessage(
                    "Sorry this transaction cannot be completed as this will delete "
                    "the locked client");
        EXPECT_EQ(DeleteVoucherOrBill("LR000002", "", "", "labm", "labno", "bal"), !*c.lockText);
        EXPECT_EQ(lab.number("select count(*) from accounts where vcode = 'LR000002'"),
                  *c.lockText ? 2 : 0);
        lab.conn->execute("delete from accounts where vcode = 'LR000002'");
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, Vouchers,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
