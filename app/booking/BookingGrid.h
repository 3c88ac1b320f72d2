#pragma once
#include <QString>
#include <vector>

#include "BookingRecords.h"

namespace ui {
class Grid;
}

// The row model of a booking's test grid: one booked test, profile, group or
// package per row, all cells text, every amount written with two decimals and
// read back with ToDbl. A row is booked when its Test ID is not blank; emptied
// rows may stand between booked ones, and a blank row ends the grid.
namespace booking {

enum TestGridColumn {
    colTestId = 0,
    colTestName = 1,
    colRate = 2,
    colDept = 3,
    colDiscPct = 4,
    colDiscAmt = 5,
    colTaxPct = 6,
    colTaxAmt = 7,
    kTestGridColumns = 8,
};

// An amount as the booking screen shows it: two decimals, digit grouping.
QString Amount(double value);
double Cell(const ui::Grid& grid, int row, int col);
void SetAmount(ui::Grid& grid, int row, int col, double value);

bool IsTestRow(const ui::Grid& grid, int row);
// The tax amount of a row from its rate, discount amount and tax percent.
double RowTax(const ui::Grid& grid, int row);

// The first row whose Test ID, trimmed, equals the code without regard to case;
// 0 when none. Every row is looked at, past emptied rows too.
int FindTestRow(const ui::Grid& grid, const QString& code);
// The first row with a blank Test ID (a new row at the foot when none).
int FirstFreeRow(ui::Grid& grid);
// The last booked row; 0 when none.
int LastTestRow(const ui::Grid& grid);

struct GridTotals {
    double rate = 0;
    double concession = 0;
    double tax = 0;
    int tests = 0;
};
// Over the rows with a rate: the rates, the discount amounts and the tax on the
// discounted rates; the rows counted are those with a Test ID too.
GridTotals SumTestGrid(const ui::Grid& grid);

// True when every booked row carries the discount percent of row 1.
bool chkPercinGrid(const ui::Grid& grid);
// Writes the percent into every booked row and shares the total over them: every
// row but the last booked one gets rate x percent / 100 (the percent as shown);
// the last booked row gets what remains, so the rows add up to the total.
void setPercinGrid(ui::Grid& grid, double percent, double total);

// The "Tests Selected" panel: every member of the booked items once, in the
// order expanded, code and name.
void ShowMembers(ui::Grid& fgtest, const std::vector<clstestbook>& members);

}  // namespace booking
