// The bill stock posting and its reversal against the item and bill-line tables
// on both databases: which lines move which balances, which earlier lines a bill
// replaces, the links between purchase and sale bills, and the columns written
// only under their settings.
#include "AccountingTables.h"
#include "app/accounts/BillStock.h"
#include "support/ErrorOf.h"

using accounts::itemtr;
using accounts::StockLines;
using testsupport::LabBackend;

namespace {

class PostBillStockTest : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (!lab.conn) return;
        testsupport::CreateAccountingTables(lab);
        for (const char* code : {"A", "B", "C"})
            lab.conn->execute("insert into item values (?, 'CONS', 'NOS', 0, 0, 0)",
                              {QString(code)});
    }
    static itemtr line(const char* icode, const char* billno, const char* tc, const char* ri,
                       double qty) {
        itemtr l;
        l.icode = icode;
        l.billno = billno;
        l.tc = tc;
        l.RI = ri;
        l.qty = qty;
        l.QTY2 = qty * 2;
        l.qty3 = qty * 3;
        l.acode = "S1";
        l.idate = base::DateTime::fromParts(2024, 3, 1);
        return l;
    }
    void post(StockLines lines, const QString& stockSwitch = "Y", const QStringList& extra = {}) {
        accounts::PostBillStock(lines, extra, stockSwitch);
    }
    double balance(const char* code, const char* column = "balance") {
        return lab.number(QStringLiteral("select %1 from item where code = ?").arg(column),
                          {QString(code)});
    }
    QString linkOf(const char* billno, const char* tc, const char* icode) {
        return lab.text("select efpubillno from billtr where billno = ? and tc = ? and icode = ?",
                        {QString(billno), QString(tc), QString(icode)});
    }
    base::Value cell(const QString& column, const char* billno) {
        db::Recordset rs = lab.conn->query(
            QStringLiteral("select ") + column + QStringLiteral(" from billtr where billno = ?"),
            {QString(billno)});
        return rs.eof() ? base::Value() : rs.value(0);
    }
    QString state() {
        return testsupport::TableText(lab, "billtr", "billno, tc, icode, qty, efpubillno") + "\n" +
               testsupport::TableText(lab, "item", "code, balance, balance2, balance3");
    }
};

}  // namespace

TEST_P(PostBillStockTest, EachMovementCodeAndTheStockSwitchMoveTheBalancesAsTheySay) {
    struct Case {
        const char* ri;
        const char* stockSwitch;
        double moves;
    };
    const Case cases[] = {{"X", "Y", 0}, {"O", "Y", 0}, {"I", "Y", -5}, {"R", "Y", 5},
                          {"S", "Y", 5}, {"R", "n", 5}, {"R", "N", 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ri) + " with switch " + c.stockSwitch);
        const double before = balance("A"), before3 = balance("A", "balance3");
        const QString bill = QString("M%1").arg(++n);
        itemtr l = line("A", "", "SA", c.ri, 5);
        l.billno = bill;
        post({l}, c.stockSwitch);
        EXPECT_DOUBLE_EQ(balance("A") - before, c.moves);
        EXPECT_DOUBLE_EQ(balance("A", "balance3") - before3, 3 * c.moves);
        EXPECT_EQ(lab.text("select RI from billtr where billno = ?", {bill}),
                  QString(c.ri).trimmed());
    }

    // A bill of opening stock replaces its lines and moves nothing, both ways.
    post({line("B", "OS1", "OS", "R", 5)});
    post({line("B", "OS1", "OS", "R", 7)});
    EXPECT_EQ(lab.number("select qty from billtr where billno = 'OS1'"), 7);
    EXPECT_EQ(lab.number("select count(*) from billtr where billno = 'OS1'"), 1);
    accounts::ReverseBillStock("OS1", "OS", "");
    EXPECT_EQ(lab.number("select count(*) from billtr where billno = 'OS1'"), 0);
    EXPECT_DOUBLE_EQ(balance("B"), 0);

    // Two lines of one item add up; posting the bill again replaces it.
    post({line("C", "T1", "SA", "R", 3), line("C", "T1", "SA", "R", 4)});
    EXPECT_DOUBLE_EQ(balance("C"), 7);
    post({line("C", "T1", "SA", "R", 3), line("C", "T1", "SA", "R", 4)});
    EXPECT_DOUBLE_EQ(balance("C"), 7);
    EXPECT_DOUBLE_EQ(balance("C", "balance2"), 14);
    EXPECT_EQ(lab.number("select count(*) from billtr where billno = 'T1'"), 2);
    accounts::ReverseBillStock("T1", "SA", "");
    EXPECT_DOUBLE_EQ(balance("C"), 0);
}

TEST_P(PostBillStockTest, ItemBillsReplaceTheirItemsLinesAndOrdersTheirAccounts) {
    post({line("A", "X1", "IO", "R", 5)});
    post({line("B", "X1", "IO", "R", 2)});
    post({line("A", "X2", "IO", "R", 8)});
    EXPECT_EQ(testsupport::TableText(lab, "billtr", "tc, icode, billno, qty"),
              "IO|A|X2|8\nIO|B|X1|2");
    EXPECT_DOUBLE_EQ(balance("A"), 8);
    EXPECT_DOUBLE_EQ(balance("B"), 2);
    lab.conn->execute("delete from billtr");

    itemtr s1 = line("A", "O1", "PO", "X", 2), s2 = line("A", "O2", "PO", "X", 3);
    s2.acode = "S2";
    post({s1});
    post({s2});
    s1.qty = 4;
    s1.billno = "O3";
    post({s1});
    EXPECT_EQ(testsupport::TableText(lab, "billtr", "acode, billno, qty"), "S1|O3|4\nS2|O2|3");
}

TEST_P(PostBillStockTest, PurchaseAndSaleBillsKeepTheirLinks) {
    post({line("A", "P1", "PU", "R", 10), line("B", "P1", "PU", "R", 10)});
    EXPECT_EQ(linkOf("P1", "PU", "A"), "P1");
    itemtr saleA = line("A", "S1", "SA", "I", 1), saleB = line("B", "S1", "SA", "I", 1);
    saleA.prvbillno = saleB.prvbillno = "P1";
    itemtr saleC = line("C", "S2", "SA", "I", 1);
    saleC.prvbillno = "P1";
    itemtr back = line("B", "R1", "PR", "I", 1);
    back.prvbillno = "P1";
    post({saleA, saleB});
    post({saleC});
    post({back});
    EXPECT_EQ(linkOf("S1", "SA", "A"), "P1");
    EXPECT_EQ(linkOf("S1", "SA", "B"), "P1");
    EXPECT_EQ(linkOf("S2", "SA", "C"), "") << "the previous bill has no line of the item";
    EXPECT_EQ(lab.text("select efsabillno from billtr where billno = 'S1' and icode = 'A'"), "S1");

    itemtr ret = line("A", "SR1", "SR", "R", 1);
    ret.prvbillno = "S1";
    post({ret});
    EXPECT_EQ(linkOf("SR1", "SR", "A"), "P1") << "a sale return takes its sale line's purchase";
    EXPECT_EQ(lab.text("select efsabillno from billtr where billno = 'SR1'"), "S1");

    // The purchase again, without item B: the lines that pointed at it for B let go.
    post({line("A", "P1", "PU", "R", 10)});
    EXPECT_EQ(linkOf("S1", "SA", "A"), "P1");
    EXPECT_EQ(linkOf("SR1", "SR", "A"), "P1");
    EXPECT_EQ(linkOf("S1", "SA", "B"), "");
    EXPECT_EQ(linkOf("R1", "PR", "B"), "");
}

TEST_P(PostBillStockTest, WritesTheColumnsOfItsSettingsOnlyUnderThem) {
    auto full = [](const char* billno, const char* icode = "A") {
        itemtr l = line(icode, billno, "SA", "I", 1);
        l.manufacturedate = base::DateTime::fromParts(2024, 1, 2);
        l.expirydt = base::DateTime::fromParts(2026, 6, 30);
        l.warranty = "1Y";
        l.chlno = "CH1";
        l.scheme = "SC";
        l.QtyPerPack = 10;
        l.TYPEPACK = "STRIP";
        return l;
    };
    post({full("W1")});
    for (const char* column : {"manfdate", "WARRANTY", "CHLNO", "scheme", "qtyperpack", "typepack",
                               "purcbillno", "itemmrp", "amtbfrdiscount", "vchrtype"})
        EXPECT_TRUE(cell(column, "W1").isNull()) << column;
    EXPECT_EQ(core::ToDate(cell("expdt", "W1")), base::DateTime::fromParts(2026, 6, 30));

    for (const char* s : {"syismfgdate", "syischbase", "sySCHCOR", "syisrqpack"})
        lab.setSetting(s, "Y");
    itemtr l = full("W2");
    l.purcbillno = "PB1";
    l.MRP = 12.5;
    l.amtbeforeDiscount = -3;
    l.vchrType = "CR";
    post({l});
    EXPECT_EQ(core::ToDate(cell("manfdate", "W2")), base::DateTime::fromParts(2024, 1, 2));
    EXPECT_EQ(core::ToStr(cell("WARRANTY", "W2")), "1Y");
    EXPECT_EQ(core::ToStr(cell("CHLNO", "W2")), "CH1");
    EXPECT_EQ(core::ToStr(cell("scheme", "W2")), "SC");
    EXPECT_EQ(core::ToDbl(cell("qtyperpack", "W2")), 10);
    EXPECT_EQ(core::ToStr(cell("typepack", "W2")), "STRIP");
    EXPECT_EQ(core::ToStr(cell("purcbillno", "W2")).trimmed(), "PB1");
    EXPECT_EQ(core::ToDbl(cell("itemmrp", "W2")), 12.5);
    EXPECT_EQ(core::ToDbl(cell("amtbfrdiscount", "W2")), -3);

    lab.setSetting("sySCHCOR", "N");
    lab.setSetting("syisschemed", "Y");
    l = full("W3");
    l.manufacturedate = base::DateTime::fromParts(1900, 1, 1);
    post({l});
    EXPECT_EQ(core::ToStr(cell("scheme", "W3")), "SC");
    EXPECT_TRUE(cell("manfdate", "W3").isNull()) << "1 Jan 1900 stands for no date";

    post({full("W4", "NOITEM")});
    EXPECT_EQ(lab.text("select igrp from billtr where billno = 'W4'"), "");
    EXPECT_FALSE(cell("unit", "W4").isNull());
    EXPECT_EQ(lab.text("select igrp from billtr where billno = 'W1'"), "CONS");
}

TEST_P(PostBillStockTest, AFailingLineLeavesEveryTableAsItWas) {
    post({line("A", "F1", "SA", "R", 5)});
    const QString before = state();
    StockLines lines{line("A", "F1", "SA", "R", 6), line("B", "F1", "SA", "R", 1)};
    prompts.expectMessage("Error: Following code is duplicatd in updation narr");
    EXPECT_NE(testsupport::errorOf([&] { accounts::PostBillStock(lines, {"narr`X"}, "Y"); }), 0);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(
        testsupport::errorOf([&] { accounts::PostBillStock(lines, {"fld1 = 'x', qty`1"}, "Y"); }),
        base::err::InvalidCall);
    EXPECT_EQ(state(), before);
    lab.failOn("billtr", "insert", "new.icode = 'B'");
    EXPECT_NE(testsupport::errorOf([&] { accounts::PostBillStock(lines, {}, "Y"); }), 0);
    EXPECT_EQ(state(), before);
    StockLines none;
    EXPECT_EQ(testsupport::errorOf([&] { accounts::PostBillStock(none, {}, "Y"); }),
              base::err::InvalidCall);
}

INSTANTIATE_TEST_SUITE_P(Databases, PostBillStockTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
