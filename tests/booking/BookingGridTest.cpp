#include <gtest/gtest.h>

#include "app/booking/BookingGrid.h"
#include "platform/ui/Grid.h"

namespace {

using namespace booking;

// A test grid with one row per rate given (a blank rate leaves the row empty),
// and the blank row at its foot.
struct Rows {
    explicit Rows(std::initializer_list<const char*> rates, double percent = 0) {
        grid.setFixedCols(0);
        grid.setCols(kTestGridColumns);
        grid.setRows(int(rates.size()) + 2);
        int r = 1;
        for (const char* rate : rates) {
            if (*rate) {
                grid.setTextMatrix(r, colTestId, QStringLiteral("T%1").arg(r));
                grid.setTextMatrix(r, colRate, QString::fromLatin1(rate));
                SetAmount(grid, r, colDiscPct, percent);
            }
            ++r;
        }
    }
    QString at(int r, int c) const { return grid.textMatrix(r, c); }
    ui::Grid grid;
};

TEST(BookingGrid, SpreadConcessionAddsUpToTheTotal) {
    Rows g({"333", "333", "334"});
    setPercinGrid(g.grid, 10, 100);
    EXPECT_EQ(g.at(1, colDiscAmt), "33.30");
    EXPECT_EQ(g.at(2, colDiscAmt), "33.30");
    EXPECT_EQ(g.at(3, colDiscAmt), "33.4");
    EXPECT_EQ(g.at(3, colDiscPct), "10.00");
    EXPECT_DOUBLE_EQ(SumTestGrid(g.grid).concession, 100);
}

TEST(BookingGrid, SpreadGivesTheRemainderToTheLastTestRowPastEmptiedRows) {
    // An emptied row in the middle, then a new test, then two blank rows at the foot.
    Rows g({"300", "", "300", ""});
    setPercinGrid(g.grid, 8.3333, 50);
    EXPECT_EQ(g.at(1, colDiscPct), "8.33");
    EXPECT_EQ(g.at(1, colDiscAmt), "24.99");
    EXPECT_EQ(g.at(2, colDiscAmt), "");
    EXPECT_EQ(g.at(3, colDiscAmt), "25.01");
    EXPECT_DOUBLE_EQ(SumTestGrid(g.grid).concession, 50);
}

TEST(BookingGrid, EqualPercentTestSkipsEmptiedRowsButNotRowOne) {
    Rows g({"100", "", "200"}, 10);
    EXPECT_TRUE(chkPercinGrid(g.grid));
    Rows h({"", "100", "200"}, 10);
    EXPECT_FALSE(chkPercinGrid(h.grid));
    Rows k({"100", "200"}, 10);
    SetAmount(k.grid, 2, colDiscPct, 5);
    EXPECT_FALSE(chkPercinGrid(k.grid));
}

TEST(BookingGrid, TotalsCountRowsWithRateAndTestId) {
    Rows g({"1000", "500"});
    SetAmount(g.grid, 1, colDiscAmt, 100);
    SetAmount(g.grid, 1, colTaxPct, 5);
    g.grid.setTextMatrix(2, colTestId, QString());            // a rate but no Test ID
    g.grid.setTextMatrix(3, colTestId, QStringLiteral("X"));  // a Test ID but no rate
    const GridTotals t = SumTestGrid(g.grid);
    EXPECT_DOUBLE_EQ(t.rate, 1500);
    EXPECT_DOUBLE_EQ(t.concession, 100);
    EXPECT_DOUBLE_EQ(t.tax, 45);
    EXPECT_EQ(t.tests, 1);
    EXPECT_EQ(FindTestRow(g.grid, QStringLiteral(" x ")), 3);
    EXPECT_EQ(FirstFreeRow(g.grid), 2);
}

}  // namespace
