#pragma once
// How a database means to reach the rows of a statement, read from its plan: the
// steps that read a whole large table (or, on the server, walk a whole index of
// one), so a test can show that a routine's statements go through an index.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/db/Connection.h"

namespace testsupport {

// The tables that grow with the laboratory's bookings, and the aliases the
// statements give them.
const QStringList& LargeTables();

struct PlanReading {
    QStringList steps;      // the plan, one line a step
    QStringList fullReads;  // the steps that read a large table whole
};

// The plan of the statement with its values. With `orderedList` the statement is a
// list read a screen at a time: a step that sorts a large table counts too.
PlanReading ReadPlan(db::Connection& conn, const QString& sql, const db::Params& params,
                     bool orderedList = false);

// Whether a statement's plan can be read (a select, update or delete), as opposed
// to one that only writes given values or changes the layout.
bool HasPlan(const QString& sql);

// A statement as a piece of work sent it, with its values.
struct SentStatement {
    QString sql;
    db::Params params;
};

// The statements `work` sends on the connection.
std::vector<SentStatement> StatementsSentBy(db::Connection& conn, const std::function<void()>& work);

// On the server, which plans by its statistics: a realistic spread of bookings,
// test rows, vouchers and payments months before the rows a test reads, with the
// statistics gathered (their receipt numbers "S-..." stay clear of the program's
// "R-..."). Nothing on the local file, which keeps none.
void FillServerSpread(db::Connection& conn);

}  // namespace testsupport
