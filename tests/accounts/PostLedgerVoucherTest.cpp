// The ledger voucher posting against its ledger table on both databases: the
// checks with their messages, the row it writes column by column, the earlier
// rows it replaces and the balances it keeps.
#include <functional>

#include "AccountingTables.h"
#include "app/accounts/LedgerPosting.h"
#include "support/ErrorOf.h"

using accounts::voucher;
using accounts::VoucherRows;
using testsupport::LabBackend;

namespace {

const QString kVoucherFailureTail = QStringLiteral(" View Error Log file for more details");

class PostLedgerVoucherTest : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (!lab.conn) return;
        testsupport::CreateAccountingTables(lab);
        for (const char* l :
             {"('CASH', 'Cash', 'G1', 'ASSETS', 0)", "('BANK', 'Bank', 'G1', 'ASSETS', 0)",
              "('SALE', 'Sales', 'G3', 'INCOME', 0)"})
            lab.conn->execute(QStringLiteral("insert into client values ") + l);
    }
    double balance(const char* code) {
        return lab.number("select balance from client where code = ?", {QString(code)});
    }
    bool post(VoucherRows& rows, const QStringList& extra = {}, const QString& billNo = {},
              const QString& tc = {}) {
        return accounts::PostLedgerVoucher(rows, extra, billNo, tc, "client");
    }
    // What a refusal must leave as it was.
    QString state() {
        return testsupport::TableText(lab, "accounts", "vcode, acode, drcr, amt, tc") + "\n" +
               testsupport::TableText(lab, "client", "code, balance");
    }
    base::Value cell(const QString& column, const QString& acode) {
        db::Recordset rs = lab.conn->query(
            QStringLiteral("select ") + column + QStringLiteral(" from accounts where acode = ?"),
            {acode});
        return rs.eof() ? base::Value() : rs.value(0);
    }
    static VoucherRows voucherOf(const QString& vcode, double debit, double credit) {
        VoucherRows rows(2);
        for (voucher& v : rows) {
            v.tc = "JV";
            v.vcode = vcode;
            v.vdate = "15/Dec/2023";
        }
        rows[0].acode = "CASH";
        rows[0].drcr = "D";
        rows[0].amt = debit;
        rows[0].desc = "Cash paid in";
        rows[1].acode = "BANK";
        rows[1].drcr = "C";
        rows[1].amt = credit;
        return rows;
    }
};

QString refusedVoucherFailure(const QString& reason) {
    return "Error in voucher posting JV0000011024  " + reason + "  PostLedgerVoucher" +
           kVoucherFailureTail;
}

struct VoucherRefusal {
    const char* name;
    std::function<void(VoucherRows&, QStringList&)> change;
    QStringList messages;  // whole, in order; the last may be a fragment
    bool lastIsFragment = false;
};

}  // namespace

TEST_P(PostLedgerVoucherTest, EveryRefusalLeavesTheVouchersAndBalancesAsTheyWere) {
    VoucherRows first = voucherOf("JV000001", 100, 100);
    ASSERT_TRUE(post(first));
    const QString before = state();

    const VoucherRefusal cases[] = {
        {"side X",
         [](VoucherRows& r, QStringList&) { r[0].drcr = "X"; },
         {"Cannot save voucher since DRCR is X for CASH for amt 50",
          refusedVoucherFailure("Cannot save voucher since DRCR is X for CASH for amt 50")}},
        {"another voucher code",
         [](VoucherRows& r, QStringList&) { r[0].vcode = "JV000002"; },
         {"Voucher code is not common across voucher so cannot save this entry Vcode JV000002 "
          "other JV000001",
          refusedVoucherFailure(
              "Voucher code is not common across voucher so cannot save this entry "
              "Vcode JV000002 other JV000001")}},
        {"another transaction code",
         [](VoucherRows& r, QStringList&) { r[1].tc = "PV"; },
         {"TC is not common across voucher so cannot save this entry voucher  JV other PV",
          refusedVoucherFailure(
              "TC is not common across voucher so cannot save this entry voucher  JV other PV")}},
        {"another active status",
         [](VoucherRows& r, QStringList&) { r[1].active = "N"; },
         {"Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) ",
          refusedVoucherFailure("Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) ")}},
        {"an amount without a ledger",
         [](VoucherRows& r, QStringList&) { r[1].acode = " "; },
         {"Cannot save voucher Because Acode can not left blank.",
          refusedVoucherFailure("Cannot save voucher Because Acode can not left blank.")}},
        {"a zero line of an unknown ledger",
         [](VoucherRows& r, QStringList&) {
             voucher extra = r[1];
             extra.acode = "nosuch";
             extra.amt = 0;
             r.push_back(extra);
         },
         {"The ledger code NOSUCH  does not exist in ledgers",
          refusedVoucherFailure("The ledger code NOSUCH  does not exist in ledgers")}},
        {"a later line's date",
         [](VoucherRows& r, QStringList&) { r[1].vdate = "not a date"; },
         {"Error in voucher posting JV00000113  The voucher date not a date is not a date  "
          "PostLedgerVoucher" +
          kVoucherFailureTail}},
        {"an extra column repeating grp",
         [](VoucherRows&, QStringList& extra) { extra << "grp`X"; },
         {"Error: Following code is duplicatd in updation grp",
          "Error in voucher posting JV000001457  "},
         true},
        {"an extra column that is no name",
         [](VoucherRows&, QStringList& extra) { extra << "MEMNO=1, grp`X"; },
         {"Error in voucher posting JV0000015  Invalid table or column name [MEMNO=1, grp]  "
          "accounts" +
          kVoucherFailureTail}},
    };
    for (const VoucherRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        VoucherRows rows = voucherOf("JV000001", 50, 50);
        QStringList extra;
        c.change(rows, extra);
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            if (c.lastIsFragment && i == c.messages.size() - 1)
                prompts.expectMessageContaining(c.messages[i]);
            else
                prompts.expectMessage(c.messages[i]);
        }
        EXPECT_EQ(testsupport::errorOf([&] { post(rows, extra); }), 1024);
        EXPECT_FALSE(prompts.pending());
        EXPECT_EQ(state(), before);
    }
    EXPECT_TRUE(lab.folder.read("Error.txt").contains("Error in voucher "));

    // The lock of a ledger on the voucher's day.
    lab.setSetting("sylmclosing", "Y");
    lab.conn->execute("insert into clientlock values ('CASH', ?)",
                      {base::DateTime::fromParts(2023, 12, 15)});
    VoucherRows locked = voucherOf("JV000001", 50, 50);
    prompts.expectMessage("Sorry this client is locked upto 15/Dec/2023")
        .expectMessage("Cannot save this transaction as this violates the Lock date for client ")
        .expectMessage(refusedVoucherFailure(
            "Cannot save this transaction as this violates the Lock date for client "));
    EXPECT_EQ(testsupport::errorOf([&] { post(locked); }), 1024);
    EXPECT_EQ(state(), before);
}

TEST_P(PostLedgerVoucherTest, WritesEachLinesRowWithItsOptionalColumns) {
    VoucherRows rows = voucherOf("JV000003", 80, 80);
    rows[0].vcode = "jv000003 ";
    voucher blank = rows[1];
    blank.acode = "";
    blank.amt = 0;
    rows.insert(rows.begin() + 1, blank);
    rows[0].supplier = "SUP1";
    rows[0].ccentre = "CC1";
    rows[0].STAXCATg = " VAT5 ";
    rows[0].vchrType = "CR";
    rows[0].VFIT = "Y";
    rows[2].STAXCATg = "  ";
    ASSERT_TRUE(post(rows, {" MEMNO ` M7  "}));
    EXPECT_EQ(lab.rows("accounts"), 2) << "a zero line without a ledger is not written";
    EXPECT_EQ(core::ToStr(cell("supplcode", "CASH")), "SUP1");
    EXPECT_EQ(core::ToStr(cell("ccentre", "CASH")).trimmed(), "CC1");
    EXPECT_EQ(core::ToStr(cell("staxcatg", "CASH")).trimmed(), "VAT5");
    EXPECT_EQ(core::ToStr(cell("vchrtype", "CASH")).trimmed(), "CR");
    EXPECT_EQ(core::ToStr(cell("VFIT", "CASH")).trimmed(), "Y");
    for (const char* column : {"supplcode", "ccentre", "staxcatg", "vchrtype", "LVLMEM", "PCODE"})
        EXPECT_TRUE(cell(column, "BANK").isNull()) << column;
    EXPECT_FALSE(cell("VFIT", "BANK").isNull()) << "VFIT is written always";
    EXPECT_EQ(core::ToStr(cell("MEMNO", "BANK")).trimmed(), "M7") << "the extra column, trimmed";
    EXPECT_EQ(core::ToStr(cell("Cacode", "CASH")).trimmed(), "BANK");
    EXPECT_EQ(core::ToStr(cell("narr2", "CASH")).trimmed(), "Bank");

    // Found again by the last line's code as written.
    rows = voucherOf("JV000003", 30, 30);
    rows[0].vcode = " Jv000003";
    ASSERT_TRUE(post(rows));
    EXPECT_EQ(lab.rows("accounts"), 2);
    EXPECT_DOUBLE_EQ(balance("CASH"), 30);

    // Without the contra fill both are empty; a given contra code is written as given.
    lab.setSetting("SYLMCACODE", "N");
    rows = voucherOf("JV000004", 20, 20);
    rows[1].CACODE = "SALE";
    voucher third = rows[1];
    third.acode = "SALE";
    third.CACODE = "NOLEDGER";
    third.amt = 5;
    third.drcr = "D";
    rows[1].amt = 25;
    rows.push_back(third);
    ASSERT_TRUE(post(rows));
    EXPECT_EQ(lab.text("select Cacode from accounts where vcode = 'JV000004' and acode = 'CASH'"),
              "");
    EXPECT_EQ(lab.text("select narr2 from accounts where vcode = 'JV000004' and acode = 'CASH'"),
              "");
    EXPECT_EQ(lab.text("select narr2 from accounts where vcode = 'JV000004' and acode = 'BANK'"),
              "Sales");
    EXPECT_EQ(lab.text("select narr2 from accounts where vcode = 'JV000004' and acode = 'SALE'"),
              "NOLEDGER");

    // The member columns of the other program type.
    lab.setSetting("syprogtype", "dornix");
    rows = voucherOf("JV000005", 10, 10);
    rows[0].MEMNO = "M1";
    rows[0].LVLMEM = 3;
    rows[0].orbitno = 4.5;
    rows[0].pcode = "P9";
    ASSERT_TRUE(post(rows));
    db::Recordset m = lab.conn->query(
        "select MEMNO, LVLMEM, ORBITNO, PCODE from accounts where vcode = 'JV000005' and acode = "
        "'CASH'");
    EXPECT_EQ(core::ToStr(m.value(0)).trimmed(), "M1");
    EXPECT_EQ(core::ToDbl(m.value(1)), 3);
    EXPECT_EQ(core::ToDbl(m.value(2)), 4.5);
    EXPECT_EQ(core::ToStr(m.value(3)).trimmed(), "P9");
}

TEST_P(PostLedgerVoucherTest, ReplacesEarlierRowsAndKeepsTheBooksBalanced) {
    // An earlier row of a ledger since removed: said, skipped, and still deleted.
    lab.conn->execute(
        "insert into accounts (vcode, drcr, acode, amt, tc) values ('JV000001', 'D', 'OLD', 10, "
        "'JV')");
    VoucherRows rows = voucherOf("JV000001", 100, 100);
    prompts.expectMessage("Client code OLD does not exist ");
    ASSERT_TRUE(post(rows));
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().style & 0x70, int(ui::Information));
    EXPECT_EQ(lab.number("select count(*) from accounts where acode = 'OLD'"), 0);

    rows = voucherOf("JV000001", 60, 60);
    rows[1].acode = "SALE";
    ASSERT_TRUE(post(rows));
    rows = voucherOf("JV000002", 40, 40);
    ASSERT_TRUE(post(rows));

    // A bill's voucher, replaced by its number, then removed by an empty one.
    rows = voucherOf("SB000001", 25, 25);
    for (voucher& v : rows) {
        v.tc = "SB";
        v.billno = "B1";
    }
    rows[1].acode = "SALE";
    ASSERT_TRUE(post(rows, {}, "B1", "SB"));
    rows[0].amt = rows[1].amt = 35;
    ASSERT_TRUE(post(rows, {}, "B1", "SB"));
    EXPECT_EQ(lab.number("select count(*) from accounts where billno = 'B1'"), 2);
    EXPECT_DOUBLE_EQ(balance("SALE"), -95);

    db::Recordset sums = lab.conn->query(
        "select vcode, sum(case when drcr = 'D' then amt else 0 end), sum(case when drcr = 'C' "
        "then amt else 0 end) from accounts group by vcode");
    int vouchers = 0;
    for (; !sums.eof(); sums.moveNext(), ++vouchers)
        EXPECT_NEAR(core::ToDbl(sums.value(1)), core::ToDbl(sums.value(2)), 0.01)
            << core::ToStr(sums.value(0)).toStdString();
    EXPECT_EQ(vouchers, 3);
    auto expectLedgersMatchRows = [&] {
        for (const char* code : {"CASH", "BANK", "SALE"})
            EXPECT_NEAR(balance(code),
                        lab.number("select sum(case when drcr = 'D' then amt else -amt end) from "
                                   "accounts where acode = ?",
                                   {QString(code)}),
                        1e-9)
                << code;
    };
    expectLedgersMatchRows();

    VoucherRows none;
    ASSERT_TRUE(post(none, {}, "B1", "SB"));
    EXPECT_EQ(lab.number("select count(*) from accounts where billno = 'B1'"), 0);
    EXPECT_DOUBLE_EQ(balance("SALE"), -60);
    expectLedgersMatchRows();
}

INSTANTIATE_TEST_SUITE_P(Databases, PostLedgerVoucherTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
