/*
 * Reads and writes the amounts of the booking screen's test grid, whose cells hold text: the
 * helpers convert on each read and format on most writes. Row 0 is the heading, so the row
 * searches start at 1 and return 0 for "none". A row counts as a test once its test id is filled.
 */
#include "BookingGrid.h"

#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Grid.h"

namespace booking {

QString Amount(double value) {
    return core::FormatAmount(base::Value(value));
}

double Cell(const ui::Grid& grid, int row, int col) {
    return core::ToDbl(base::Value(grid.textMatrix(row, col)));
}

void SetAmount(ui::Grid& grid, int row, int col, double value) {
    grid.setTextMatrix(row, col, Amount(value));
}

bool IsTestRow(const ui::Grid& grid, int row) {
    return !grid.textMatrix(row, colTestId).trimmed().isEmpty();
}

// Tax falls on the rate less the discount: rate 500, discount 50 and 18 percent give 450 * 0.18 =
// 81.
double RowTax(const ui::Grid& grid, int row) {
    return (Cell(grid, row, colRate) - Cell(grid, row, colDiscAmt)) *
           (Cell(grid, row, colTaxPct) / 100);
}

int FindTestRow(const ui::Grid& grid, const QString& code) {
    const QString wanted = code.trimmed();
    if (wanted.isEmpty()) return 0;
    for (int r = 1; r < grid.rows(); ++r)
        if (grid.textMatrix(r, colTestId).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return r;
    return 0;
}

// Adds a row when all are taken, so the row returned can always be written to.
int FirstFreeRow(ui::Grid& grid) {
    for (int r = 1; r < grid.rows(); ++r)
        if (!IsTestRow(grid, r)) return r;
    grid.setRows(grid.rows() + 1);
    return grid.rows() - 1;
}

int LastTestRow(const ui::Grid& grid) {
    for (int r = grid.rows() - 1; r >= 1; --r)
        if (IsTestRow(grid, r)) return r;
    return 0;
}

GridTotals SumTestGrid(const ui::Grid& grid) {
    GridTotals t;
    for (int r = 1; r < grid.rows(); ++r) {
        // A row with a rate but no test id still adds to the amounts, though not to the count of
        // tests.
        if (grid.textMatrix(r, colRate).trimmed().isEmpty()) continue;
        const double rate = Cell(grid, r, colRate);
        const double disc = Cell(grid, r, colDiscAmt);
        t.rate += rate;
        t.concession += disc;
        t.tax += (rate - disc) * Cell(grid, r, colTaxPct) / 100;
        if (IsTestRow(grid, r)) ++t.tests;
    }
    return t;
}

bool chkPercinGrid(const ui::Grid& grid) {
    if (grid.rows() < 1) return false;
    const double reference = Cell(grid, 1, colDiscPct);
    for (int r = 1; r < grid.rows(); ++r)
        if (IsTestRow(grid, r) && Cell(grid, r, colDiscPct) != reference) return false;
    return true;
}

void setPercinGrid(ui::Grid& grid, double percent, double total) {
    const int last = LastTestRow(grid);
    double sum = 0;
    for (int r = 1; r < grid.rows(); ++r) {
        if (!IsTestRow(grid, r)) continue;
        SetAmount(grid, r, colDiscPct, percent);
        // The last test row takes what is left of the total, so the discounts add up to it despite
        // rounding: for 100 with 33 and 33 above, it gets 34. A single test row gets the whole
        // total, whatever the percent.
        if (r == last) {
            grid.setTextMatrix(r, colDiscAmt, base::numberText(total - sum));
        } else {
            SetAmount(grid, r, colDiscAmt,
                      Cell(grid, r, colRate) * Cell(grid, r, colDiscPct) / 100);
            // Adds the cell as read back, not the raw product, so the remainder allows for the
            // formatting.
            sum += Cell(grid, r, colDiscAmt);
        }
        // Must follow the discount, which RowTax reads from the grid.
        SetAmount(grid, r, colTaxAmt, RowTax(grid, r));
    }
}

void ShowMembers(ui::Grid& fgtest, const std::vector<clstestbook>& members) {
    fgtest.setFixedRows(1);
    fgtest.setFixedCols(0);
    fgtest.setCols(2);
    fgtest.clearCells();
    fgtest.setRows(int(members.size()) + 1);
    fgtest.setColWidth(0, 2000);
    fgtest.setColWidth(1, 5000);
    fgtest.setTextMatrix(0, 0, QStringLiteral("Subtest Codes"));
    fgtest.setTextMatrix(0, 1, QStringLiteral("Subtest Names"));
    int next = 1;
    QStringList shown;
    for (const clstestbook& m : members) {
        const QString code = m.scode.trimmed();
        // A repeated member is skipped without moving next, so the rows shown stay together.
        if (shown.contains(code, Qt::CaseInsensitive)) continue;
        shown << code;
        fgtest.setTextMatrix(next, 0, m.scode);
        fgtest.setTextMatrix(next, 1,
                             core::LookupByCode(m.scode, QStringLiteral("testlib"), nullptr,
                                                nullptr, QStringLiteral("Name")));
        ++next;
    }
    fgtest.show();
}

}  // namespace booking
