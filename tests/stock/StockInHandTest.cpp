/*
 * Adds up one item's lines in billtr to a date and checks the result for each filter of
 * StockInHand, then checks the SQL weight given by BillLineFilter. SetUp writes one fixed set of
 * lines, and each case reads it with a different filter without changing it, so the cases do not
 * depend on their order.
 */
#include "app/stock/StockInHand.h"
#include "support/LabDatabase.h"

using base::DateTime;
using testsupport::LabBackend;

namespace {

class StockInHandLines : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped()) return;
        // The accounting side's table, as its postings write it.
        lab.conn->execute(
            "create table billtr (icode char(10), billno char(10), tc char(2), acode char(10), "
            "Date datetime, qty float, qty2 float, qty3 float, RI char(1), cancel char(1), "
            "godowncode char(10), codefld1 varchar(10), codefld2 varchar(10), codefld3 "
            "varchar(10), purcbillno char(10), notIncludeinStockHand float)");
        struct L {
            // A null cancel is stored as Null, which counts like N; a line marked Y does not
            // count.
            const char *icode, *billno, *tc, *acode, *ri, *cancel, *godown, *b1, *b2, *pbill;
            double qty;
            DateTime when;
            // With 1 the line is kept out of the plain sum, but a filter on account still counts
            // it.
            double notIn;
        };
        const DateTime may1 = DateTime::fromParts(2024, 5, 1);
        // The quantities of item X all differ, so a wrong sum points to the line behind it: 20
        // instead of 13, for example, means that the 7 of B8 was counted.
        const L lines[] = {
            {"X", "B1", "PU", "A1", "R", nullptr, "G1", "L1", "M1", "P1", 10, may1, 0},
            {"X", "B2", "SA", "A2", "I", "N", "G2", "L2", "", "", 3,
             DateTime::fromParts(2024, 5, 5), 0},
            {"X", "B3", "XX", "", "S", nullptr, "G'1", "", "", "", 2,
             DateTime::fromParts(2024, 5, 6), 0},
            {"X", "B4", "PU", "", "R", "Y", "", "", "", "", 100, DateTime::fromParts(2024, 5, 2),
             0},
            {"X", "B5", "PU", "", "X", nullptr, "", "", "", "", 50, DateTime::fromParts(2024, 5, 3),
             0},
            {"X", "B5", "PU", "", "O", nullptr, "", "", "", "", 60, DateTime::fromParts(2024, 5, 3),
             0},
            {"X", "B5", "PU", "", " ", nullptr, "", "", "", "", 70, DateTime::fromParts(2024, 5, 3),
             0},
            {"X", "B6", "PU", "", "R", nullptr, "", "", "", "", 4,
             DateTime::fromParts(2024, 5, 10, 23, 59, 30), 0},
            {"X", "B7", "PU", "", "R", nullptr, "", "", "", "", 5, DateTime::fromParts(2024, 5, 11),
             0},
            {"X", "B8", "PU", "A1", "R", nullptr, "", "", "", "", 7,
             DateTime::fromParts(2024, 5, 4), 1},
            {"O'NEIL", "B9", "PU", "", "R", nullptr, "", "", "", "", 9, may1, 0},
        };
        // The line with quantity 10 alone gets second and third quantities; the others hold Null
        // there, which the sums have to pass over.
        for (const L& l : lines)
            lab.conn->execute(
                "insert into billtr (icode, billno, tc, acode, Date, qty, qty2, qty3, RI, cancel, "
                "godowncode, codefld1, codefld2, purcbillno, notIncludeinStockHand) values (?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {l.icode, l.billno, l.tc, l.acode, l.when, l.qty,
                 l.qty == 10 ? base::Value(1.0) : base::Value(),
                 l.qty == 10 ? base::Value(2.0) : base::Value(), l.ri,
                 l.cancel ? base::Value(l.cancel) : base::Value(), l.godown, l.b1, l.b2, l.pbill,
                 l.notIn});
    }
};

}  // namespace

TEST_P(StockInHandLines, StockInHandWeighsAndFiltersTheLines) {
    using F = stock::StockInHandFilter;
    struct Case {
        const char* name;
        const char* item;
        DateTime date;
        F filter;
        double expected;
    };
    const DateTime may10 = DateTime::fromParts(2024, 5, 10);
    // Starts from a default filter and lets the case set the fields it is about, so each expected
    // value shows the effect of those fields.
    auto with = [](auto set) {
        F f;
        set(f);
        return f;
    };
    // B7 of 11 May is past the date in every case. The previous day and the kept time 23:59 both
    // lose the 4 of B6, written at 23:59:30: 13 - 4 = 9.
    const Case cases[] = {
        // 10 - 3 + 2 + 4: a cancelled line, X, O and blank weigh 0; 23:59:30 counts.
        {"the whole day", "X", may10, F{}, 13},
        {"previous day", "X", may10, with([](F& f) { f.previousDay = true; }), 9},
        {"kept time", "X", DateTime::fromParts(2024, 5, 10, 23, 59),
         with([](F& f) { f.keepTime = true; }), 9},
        {"a bill left out", "X", may10, with([](F& f) {
             // B2 issued 3, so leaving it out raises the stock: 13 + 3 = 16. Number and kind must
             // both match; with PU in the next case nothing is left out.
             f.leaveOutBill = "B2";
             f.leaveOutTc = "SA";
         }),
         16},
        {"a bill of another kind stays", "X", may10, with([](F& f) {
             f.leaveOutBill = "B2";
             f.leaveOutTc = "PU";
         }),
         13},
        {"an account counts its lines kept out", "X", may10, with([](F& f) { f.account = "A1"; }),
         17},
        {"the second account does not", "X", may10, with([](F& f) { f.secondAccount = "A1"; }), 10},
        {"@# first switches the batches off", "X", may10, with([](F& f) {
             // batch1 keeps its default here, and then batch2 and batch3 filter nothing, although
             // no line has M9 or Z.
             f.batch2 = "M9";
             f.batch3 = "Z";
         }),
         13},
        {"one batch field", "X", may10, with([](F& f) { f.batch1 = "L1"; }), 10},
        {"two batch fields", "X", may10, with([](F& f) {
             // Once batch1 is given, batch2 counts too. B1 has L1 but M1, so no line fits and the
             // sum is 0.
             f.batch1 = "L1";
             f.batch2 = "M9";
         }),
         0},
        {"purchase bill", "X", may10, with([](F& f) { f.purchaseBill = "P1"; }), 10},
        {"godown", "X", may10, with([](F& f) { f.godown = "G2"; }), -3},
        {"a quote in a filter value", "X", may10, with([](F& f) { f.godown = "G'1"; }), 2},
        {"a quote in the item code", "O'NEIL", may10, F{}, 9},
        {"no lines", "NONE", may10, F{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stock::StockInHand(c.item, c.date, c.filter).qty, c.expected);
    }
    const stock::StockInHandSums all = stock::StockInHand("X", may10);
    EXPECT_EQ(all.qty2, 1);
    EXPECT_EQ(all.qty3, 2);
    // Multiplies the quantity by the SQL text of BillLineFilter, with no limit on the date.
    auto sumOf = [&](const char* mode) {
        return lab.number(QString("select sum(qty * ") + stock::BillLineFilter(mode) +
                          ") from billtr where icode = 'X'");
    };
    // R and S lines together: 10 + 2 + 4 + 5 + 7. The cancelled 100 is left out, while the 7 kept
    // out of the stock in hand is counted.
    EXPECT_EQ(sumOf("R"), 28);
    // The mode is read without regard to case or surrounding blanks, and issues come out positive.
    // An unknown mode gives an empty text, which cannot serve as a factor in a query.
    EXPECT_EQ(sumOf(" i "), 3);
    EXPECT_EQ(stock::BillLineFilter("Z"), "");
}

INSTANTIATE_TEST_SUITE_P(Databases, StockInHandLines,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
