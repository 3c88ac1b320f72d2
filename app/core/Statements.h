#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include "platform/base/DateTime.h"

#include "platform/db/Connection.h"
#include "platform/db/ListQuery.h"

namespace core {

// Cursor and lock types as callers pass them; the buffered recordsets of the data
// layer behave as static read-only ones whatever is asked.
enum CursorType : int { KeysetCursor = 1, StaticCursor = 3 };
enum LockType : int { ReadOnlyLock = 1, OptimisticLock = 3 };

// For a list of a period's bookings in lab number order: " and labno >= 'first'
// and labno <= 'last'", the smallest and largest lab numbers of the bookings that
// meet `periodCondition` (read through the index of the bookings by date and lab
// number, which holds both), or "" when none does. The list then reads its first
// screen along the lab numbers' index instead of sorting the whole period; it
// holds the same rows. On a server, also "" when the newest booking meets the
// condition: the list's first screen is then the newest lab numbers, and the list
// bounds its later reads by the span its count reads (db::ListQuery).
QString PeriodLabNoRange(const QString& periodCondition, db::Connection* conn = nullptr);

// Opens a select into rs (anything else is refused unless allowNonSelect), timed,
// logged, and remembered when track is set. A failing select is logged and
// recorded, then raised again with the database's own number and description.
void OpenRecordset(db::Recordset& rs, const QString& sql, int cursorType = 3, int lockType = 1,
                   db::Connection* conn = nullptr, bool allowNonSelect = false, bool track = true);
// The list select + " order by " + order + " " + direction, read on demand
// (db::ListQuery): checked, timed, logged and remembered as OpenRecordset does.
std::shared_ptr<db::ListQuery> OpenListQuery(const QString& select, const QString& order,
                                             const QString& direction,
                                             db::Connection* conn = nullptr);
// Runs an action statement; a failure says so (unless silent), with the database's
// text and the statement in the error log only, and raises error 1122 (a
// QueryError that still carries the database's text).
bool ExecuteSql(const QString& sql, db::Connection* conn = nullptr, bool silent = false);
// The same for a statement with bound values; the query log holds it with the values
// written in.
bool ExecuteSqlWith(const QString& sql, const db::Params& values, db::Connection* conn = nullptr,
                    bool silent = false);

// The last 51 statements, oldest first.
void RememberQuery(const QString& sql);
// Remembers a statement run with bound values; its text, with the values written
// in as literals, is made only when the list is read.
void RememberQuery(const QString& sql, const db::Params& values);
const QStringList& RecentQueries();
// A select on the shared connection with bound values, remembered as above.
db::Recordset RememberedSelect(const QString& sql, const db::Params& values = {});
// Empties that list, as a new start of the program finds it.
void ForgetRecentQueries();
// A statement with its "?" marks (outside quoted texts) replaced by the values as
// SQL literals of the database type.
QString StatementText(const QString& sql, const db::Params& values);

// The database server's clock on SQL Server and Oracle, the workstation's
// elsewhere; whole seconds.
base::DateTime ServerNow(db::Connection* conn = nullptr);

// True when no row of the table has the value in the field. Mode "S" (any case)
// compares as text, after single quotes became back-quotes (the caller's variable
// receives the changed text); other modes compare as a number and refuse a value
// that is not one (error 13).
bool IsValueAbsent(const QString& mode, QString& value, const QString& field, const QString& table,
                   const QString& extraCondition = {}, db::Connection* conn = nullptr);
// The value as the table stores it (its stored letter case ...), or the value as
// given when no row has it. Mode "S" (upper case only) compares as text; the caller
// passes the value with its quotes doubled, as for a literal.
QString LookupWhereValue(const QString& mode, const QString& value, const QString& field,
                         const QString& table, const QString& extraCondition = {},
                         db::Connection* conn = nullptr);

}  // namespace core
