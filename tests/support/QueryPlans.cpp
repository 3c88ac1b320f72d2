/*
 * Asks the database how it would run a statement and picks out the plan steps that read a large
 * table whole. StatementsSentBy records what a piece of work sends, HasPlan tells which of those
 * can be explained, and ReadPlan explains one, resolving the name in each step through the
 * statement's aliases before looking it up in LargeTables. On the server FillServerSpread comes
 * first, since the plan chosen there depends on the tables' statistics.
 */
#include "QueryPlans.h"

#include <QHash>
#include <QRegularExpression>

namespace testsupport {

// Names stand in upper case because ReadPlan upper-cases what it looks up and the comparison is
// case-sensitive; an entry in lower case would never match.
const QStringList& LargeTables() {
    // The consultants' cut rows grow with the consultants, departments and tests.
    static const QStringList names{"LABM",      "LABTEST", "PATIENT", "ACCOUNTS", "PAYMENT",
                                   "LABBILLTR", "CONSCUT", "TESTCUT", "REFBYCUT", "PERFBYCUT",
                                   "A",         "B",       "M",       "P",        "T"};
    return names;
}

// Goes by the text alone: "insert into a select x from b" passes, while "insert into a values (1)"
// does not.
bool HasPlan(const QString& sql) {
    const QString s = sql.trimmed().toLower();
    // A select of no row, sent only to learn the columns.
    if (s.contains(QLatin1String("where 1=2"))) return false;
    // A union of parenthesized reads reads too.
    if (s.startsWith(QLatin1String("select")) || s.startsWith(QLatin1String("(select")) ||
        s.startsWith(QLatin1String("update")) || s.startsWith(QLatin1String("delete")))
        return true;
    // An insert of rows read from other tables reads them.
    return s.startsWith(QLatin1String("insert")) && s.contains(QLatin1String(" select "));
}

namespace {

// The tables of a statement by the names its plan may give them: their own and
// their aliases (upper-cased).
QHash<QString, QString> tablesByAlias(const QString& sql) {
    // From "from labm l" this takes LABM and L, from "join labtest as t" LABTEST and T; the
    // bracket in the first class lets "from (labm" match too.
    static const QRegularExpression re(
        QStringLiteral("(?:from|join)[\\s(]+(\\w+)(?:\\s+(?:as\\s+)?(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    // Where a table has no alias, the pattern takes the next word for one: "from labm where"
    // captures WHERE, which must not become a name for LABM.
    static const QStringList words{"WHERE", "ON",    "INNER", "LEFT",  "RIGHT", "OUTER", "JOIN",
                                   "GROUP", "ORDER", "SET",   "UNION", "LIMIT", "HAVING"};
    QHash<QString, QString> out;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString table = m.captured(1).toUpper();
        out.insert(table, table);
        const QString alias = m.captured(2).toUpper();
        if (!alias.isEmpty() && !words.contains(alias)) out.insert(alias, table);
    }
    return out;
}

// The table a local plan step names: "SCAN labtest", "SEARCH t USING INDEX ...",
// "SCAN TABLE labm AS m".
QString stepTable(const QString& step, const QHash<QString, QString>& tables) {
    static const QRegularExpression re(
        QStringLiteral("^(?:SCAN|SEARCH)\\s+(?:TABLE\\s+)?(\\S+)(?:\\s+AS\\s+(\\S+))?"));
    const QRegularExpressionMatch m = re.match(step);
    if (!m.hasMatch()) return {};
    const QString name = m.captured(1).toUpper();
    // A name the statement's text did not yield stands for itself, so the table of "update labtest
    // set ..." is still recognised.
    return tables.value(name, name);
}

// A plan's cell as text; the server leaves some of them null.
QString text(const base::Value& v) {
    return v.isNull() || v.isEmpty() ? QString() : v.toText();
}

}  // namespace

PlanReading ReadPlan(db::Connection& conn, const QString& sql, const db::Params& given,
                     bool orderedList) {
    PlanReading out;
    // A prepared statement is seen without its values: nulls stand in for them.
    const db::Params params =
        given.empty() ? db::Params(std::size_t(sql.count(QLatin1Char('?'))), base::Value::null())
                      : given;
    const QHash<QString, QString> tables = tablesByAlias(sql);
    if (conn.isLocalFile()) {
        db::Recordset plan = conn.query(QStringLiteral("explain query plan ") + sql, params);
        for (int r = 0; r < plan.recordCount(); ++r) {
            // Column 3 of SQLite's query plan holds the step's description.
            const QString step = text(plan.cell(r, 3));
            out.steps << step;
            if (!LargeTables().contains(stepTable(step, tables))) continue;
            // "SCAN labm USING INDEX x" walks a whole index. That counts for an ordinary
            // statement, but not for an ordered list, which can stop walking after its first rows.
            // A SEARCH counts only for an ordinary statement, and only when it names nothing it is
            // USING.
            const bool whole = orderedList ? (step.startsWith(QLatin1String("SCAN")) &&
                                              !step.contains(QLatin1String("INDEX")))
                                           : step.startsWith(QLatin1String("SCAN")) ||
                                                 !step.contains(QLatin1String("USING"));
            if (whole) out.fullReads << step;
        }
        // The sorting step names no table, so the loop above passes it over; here it counts
        // whichever tables the statement reads.
        if (orderedList)
            for (const QString& step : out.steps)
                if (step.contains(QLatin1String("TEMP B-TREE FOR ORDER BY"))) out.fullReads << step;
        return out;
    }
    // The limit lets the server weigh reading in index order against sorting everything. It is
    // appended as text, so an ordered list's statement must not end in a limit of its own.
    db::Recordset plan = conn.query(
        QStringLiteral("explain ") + sql + (orderedList ? QStringLiteral(" limit 128") : QString()),
        params);
    const int table = plan.fieldIndex(QStringLiteral("table")),
              type = plan.fieldIndex(QStringLiteral("type")),
              extra = plan.fieldIndex(QStringLiteral("Extra"));
    for (int r = 0; r < plan.recordCount(); ++r) {
        const QString t = text(plan.cell(r, table)), how = text(plan.cell(r, type)),
                      more = text(plan.cell(r, extra));
        const QString step = t + QLatin1Char(' ') + how + QLatin1Char(' ') + more;
        out.steps << step;
        if (!LargeTables().contains(tables.value(t.toUpper(), t.toUpper()))) continue;
        // "Range checked for each record": for each row of the tables before it the
        // server reads a range of the named index, worked out from that row's values.
        const bool rangePerRow = more.contains(QLatin1String("Range checked for each record"));
        // ALL is a full table read and "index" a full index walk. With an ordered list the walk is
        // accepted and a filesort counts instead: "range" with "Using filesort" is reported there,
        // but not for an ordinary statement.
        if ((how == QLatin1String("ALL") && !rangePerRow) ||
            (orderedList ? more.contains(QLatin1String("filesort"))
                         : how == QLatin1String("index")))
            out.fullReads << step;
    }
    return out;
}

std::vector<SentStatement> StatementsSentBy(db::Connection& conn,
                                            const std::function<void()>& work) {
    std::vector<SentStatement> sent;
    conn.setStatementObserver([&sent](const QString& sql, const db::Params& params) {
        sent.push_back({sql, params});
    });
    work();
    // The observer holds a reference to the local `sent`, so it must be gone before this returns.
    conn.setStatementObserver(nullptr);
    return sent;
}

// The rows fit together by number: booking 7 is L00000007, with receipt S-00000007 in both payment
// and accounts. Each booking gets five test rows, as labtest rows 1 to 5 give L00000001 and row 6
// gives L00000002. Bookings lie five minutes apart, so 20000 of them span about 69 days.
void FillServerSpread(db::Connection& conn) {
    if (conn.isLocalFile()) return;
    for (const char* sql :
         {"insert into labm (labno, pcode, tdate, rctno, patno, patname, amt, panel, "
          "refcon) select concat('L', lpad(seq, 8, '0')), concat('P', lpad(seq mod 5000, "
          "7, '0')), '2023-01-01' + interval (seq * 5) minute, concat('R', lpad(seq, 8, "
          "'0')), lpad(seq mod 7000, 8, '0'), concat('Patient ', seq), 100, if(seq mod 3 "
          "= 0, 'P1', ''), concat('DR', seq mod 200) from seq_1_to_20000",
          "insert into labtest (labno, tcode, bcode, dcode, booksno, isperf, tdate, rate) "
          "select concat('L', lpad(floor((seq - 1) / 5) + 1, 8, '0')), concat('T', seq mod "
          "50), concat('T', seq mod 50), 'BIO', seq mod 5, 'Y', '2023-01-01' + interval "
          "(floor((seq - 1) / 5) * 5) minute, 20 from seq_1_to_100000",
          "insert into accounts (refno, tc, acode, amt, drcr, vcode, vdate) select "
          "concat('L', lpad(seq, 8, '0')), 'LR', 'PCA', 100, 'D', concat('LR', lpad(seq, "
          "6, '0')), '2023-01-01' + interval (seq * 5) minute from seq_1_to_20000",
          "insert into accounts (refno, tc, acode, amt, drcr, vcode, vdate, rectno) select "
          "concat('L', lpad(seq, 8, '0')), 'PP', 'PCA', 10, 'C', concat('PP', lpad(seq, 6, "
          "'0')), '2023-01-01' + interval (seq * 5) minute, concat('S-', lpad(seq, 8, "
          "'0')) from seq_1_to_20000",
          "insert into payment (rectno, labno, sno, paymode, amt, bdate) select "
          "concat('S-', lpad(seq, 8, '0')), concat('L', lpad(seq, 8, '0')), 1, 'C', 10, "
          "'2023-01-01' + interval (seq * 5) minute from seq_1_to_20000"})
        conn.execute(QString::fromLatin1(sql));
    // Comes after the inserts so that the statistics count the new rows; sent as a query because
    // the statement answers with rows.
    conn.query(QStringLiteral("analyze table labm, labtest, accounts, payment"));
}

}  // namespace testsupport
