#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/Connection.h"

namespace core {

struct ListIndex {
    QString table;
    QStringList columns;
    // Where the database takes an index of some rows only (the local file, SQL
    // Server): the rows it holds. Elsewhere the index holds every row.
    QString where;
    // No two rows share its columns.
    bool unique = false;
    // For a unique index over rows an older database may hold twice: the columns
    // whose largest value the readers took of such rows. Before the index is made the
    // rows that share its columns are made one, with those values, so that no reader
    // reads other than before.
    QStringList largest{};
};

// The statement that makes the index on the database type in use.
QString ListIndexStatement(const ListIndex& index);

// The indexes the lists, the booking, result entry and the reports read
// through: the codes of the masters, the bookings by number, by date, by patient,
// by receipt and by registration number, their test rows by booking and test, the
// accounts and bills by their keys, and the patients by name (the patient list's
// order). Named IndexName(table, columns).
const std::vector<ListIndex>& ListIndexes();

// The columns of the bookings' date index among them: the bookings of a period in
// the order of their date and number, with what the panel report prints of them,
// so that the report reads them from the index alone.
const QStringList& BookingsByDateColumns();

// The columns of the accounts' index by booking among them: a booking's voucher rows
// by kind, with the account, side and amount its balance sums, so that they are read
// from the index alone. The repair's indexing command makes the same index.
const QStringList& AccountsByBookingColumns();

// Creates those of them the database lacks, after one read of the names of the
// indexes it has; a table that is missing is passed over. Each failure is logged
// and the next index still made.
void EnsureListIndexes();
// The same for a database whose tables the caller has just read.
void EnsureListIndexes(const QStringList& tables);

}  // namespace core
