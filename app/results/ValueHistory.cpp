/*
 * Keeps a short list of past results per test code in Gridvals, ordered by a number that grows
 * with each new value. Storing a value checks for a duplicate, inserts it and then trims the list;
 * reading returns what is left, newest first. Both cut the code to the same width, so that a long
 * code finds the rows stored for it.
 */
#include "ValueHistory.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"

namespace results {

namespace {
// The widths of Gridvals' columns.
constexpr int kCodeWidth = 10;
constexpr int kValueWidth = 80;
}  // namespace

QString PreviousValuesNote() {
    return QStringLiteral("saved for this test, any patient");
}

QStringList PreviousValues(const QString& testCode, db::Connection* conn) {
    QStringList values;
    // Rows from before the order column (Null) are the oldest.
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select val from Gridvals where code = ? order by seq desc"),
        {testCode.left(kCodeWidth)});
    for (; !rs.eof(); rs.moveNext()) values << core::ToStr(rs.value(0));
    return values;
}

void RememberValue(const QString& testCode, const QString& value, db::Connection* connection) {
    if (value.trimmed().isEmpty()) return;
    db::Connection& conn = core::ConnOr(connection);
    const QString code = testCode.left(kCodeWidth);
    // Cut before the duplicate check, so that the comparison uses the text as it would be stored.
    const QString val = value.left(kValueWidth);
    db::Recordset found = conn.query(
        QStringLiteral("select count(*) from Gridvals where code = ? and val = ?"), {code, val});
    // A value already held keeps its old place in the order; storing it again does not make it
    // newer.
    if (core::ToDbl(found.value(0)) > 0) return;
    db::Recordset last =
        conn.query(QStringLiteral("select max(seq) from Gridvals where code = ?"), {code});
    conn.execute(QStringLiteral("insert into Gridvals (code, val, seq) values (?, ?, ?)"),
                 {code, val, qint64(core::ToDbl(last.value(0))) + 1});

    // Values are held once per code, so a value names its row.
    db::Recordset rows =
        conn.query(QStringLiteral("select val from Gridvals where code = ? order by seq"), {code});
    // Runs after the insert and from the lowest seq up: with 21 rows the surplus is 1 and the
    // oldest row goes. With 20 or fewer nothing is deleted.
    for (int surplus = rows.recordCount() - kHistoryPerTest; surplus > 0;
         --surplus, rows.moveNext())
        conn.execute(QStringLiteral("delete from Gridvals where code = ? and val = ?"),
                     {code, rows.value(0)});
}

}  // namespace results
