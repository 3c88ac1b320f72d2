#pragma once
#include <QString>
#include <vector>

namespace core {

// A permanent table whose rows belong to a booking, and the column that holds the
// booking's lab number, spelled as the table declares it.
struct LabNumberTable {
    QString table;
    QString column;
    bool key = false;  // the column is the table's key: one row a booking
};

// Every permanent table that declares a lab number column ("labno" in any letter
// case), in the order the schema step declares them: the booking row, its test
// rows, payments, results, approvals, samples, labels, messages and consumables.
// What belongs to a booking is found here, never in a list typed where it is used,
// so that a table declared later is covered. The vouchers of `accounts` are not
// here: their `refno` is a lab number only for a booking's vouchers and another
// reference for the rest, and a booking's vouchers go only through the voucher
// routines, which keep the balances. A table whose number is kept for another
// purpose (the deleted bookings the portal is still to be told of) names its
// column otherwise.
const std::vector<LabNumberTable>& LabNumberTables();

// The lab number column of the table (names compared without regard to case), ""
// when the table is none of these.
QString LabNumberColumn(const QString& table);

}  // namespace core
