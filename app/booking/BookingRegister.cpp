/*
 * Searches the booking register with two queries: one reads the bookings with their patients, the
 * other counts test rows by lab number. SearchBookingRegister joins the two in memory by lab
 * number and only there applies the views that depend on performance. The conditions from
 * TakesResultCondition and HoldsResultCondition, used with ResultRuleJoin, are shared by the
 * counts and the checks of a single lab number, so both judge a result alike. Each statement
 * builder must push its values in the order in which their placeholders appear in the text.
 */
#include "BookingRegister.h"

#include <QHash>
#include <QSet>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "platform/ui/Prompter.h"

namespace booking {

base::DateTime SearchPeriodStart(SearchDates choice, const base::DateTime& now) {
    const base::DateTime today = now.datePart();
    switch (choice) {
        case SearchDates::Today:
            return today;
        case SearchDates::Week:
            // Counted from the 10th, the week starts at 0:00 on the 3rd, so it touches eight
            // calendar days including today.
            return today.addDays(-7);
        case SearchDates::Month:
            return today.addDays(-30);
        case SearchDates::Year:
            return today.addDays(-366);
        case SearchDates::DontRemember:
        case SearchDates::Range:
            break;
    }
    return base::DateTime::zero();
}

bool AgeBandOf(const QString& item, int& lowest, int& highest) {
    // The trim lets the padded item " 0-14" match its entry in the table.
    const QString band = item.trimmed();
    struct Band {
        const char* item;
        int lowest, highest;
    };
    // The last band has an upper end of 1000 because the caller binds both ends for every band.
    static const Band bands[] = {
        {"0-14", 0, 14}, {"15-30", 15, 30}, {"31-50", 31, 50}, {"51 and above", 51, 1000}};
    for (const Band& b : bands)
        if (band == QLatin1String(b.item)) {
            lowest = b.lowest;
            highest = b.highest;
            return true;
        }
    // Both out parameters keep their former values here, so they mean something only after a true
    // return.
    return false;
}

namespace {

// Turns a "Sort On" caption into a fixed column name, since a column in an order by cannot be a
// bound value. "Date", a blank and any unlisted caption fall through to Ldate, the alias that
// BookingRegisterStatement gives labm.tdate.
QString sortColumn(const QString& item) {
    const QString s = item.trimmed();
    if (s == QLatin1String("Lab No.")) return QStringLiteral("labno");
    if (s == QLatin1String("Patient Name")) return QStringLiteral("patname");
    if (s == QLatin1String("Age")) return QStringLiteral("age");
    if (s == QLatin1String("Refer By")) return QStringLiteral("consname");
    if (s == QLatin1String("Address")) return QStringLiteral("addr1");
    return QStringLiteral("Ldate");
}

// A count of test rows that meet the condition.
QString countWhere(const QString& condition) {
    // Adding 1 or 0 per row lets a single pass over the rows deliver several different counts,
    // which a where clause could not.
    return QStringLiteral("sum(") +
           core::SqlIif(condition, QStringLiteral("1"), QStringLiteral("0")) + QStringLiteral(")");
}

}  // namespace

void AddPatientConditions(QString& sql, db::Params& params, const QString& name,
                          const QString& mobile, const QString& ageBand, const QString& sex,
                          const QString& referrer) {
    // Text and value are added together because the placeholders are matched by position; a
    // condition added without its value would shift all the later ones.
    auto add = [&](const QString& condition, const base::Value& value) {
        sql += condition;
        params.push_back(value);
    };
    auto contains = [&](const QString& column, const QString& typed) {
        if (!typed.trimmed().isEmpty())
            add(QStringLiteral(" and ") + core::SqlLike(column),
                core::SqlLikePattern(typed, core::LikeMatch::Contains));
    };
    contains(QStringLiteral("patient.name"), name);
    contains(QStringLiteral("patient.mobile"), mobile);
    int lowest = 0, highest = 0;
    if (AgeBandOf(ageBand, lowest, highest)) {
        add(QStringLiteral(" and patient.age >= ?"), lowest);
        add(QStringLiteral(" and patient.age <= ?"), highest);
    }
    // The trim is needed for the item " Male". The stored sex is a single letter, written here as
    // a literal, so no value is pushed; other texts add no condition.
    if (sex.trimmed() == QLatin1String("Male"))
        sql += QStringLiteral(" and patient.sex = 'M'");
    else if (sex.trimmed() == QLatin1String("Female"))
        sql += QStringLiteral(" and patient.sex = 'F'");
    contains(QStringLiteral("labm.consname"), referrer);
}

namespace {

// The period's condition on the bookings, its values bound.
QString periodCondition(const RegisterCriteria& c, db::Params& params) {
    // The end is exclusive and one day on: a range from the 3rd to the 5th binds 0:00 on the 3rd
    // and 0:00 on the 6th, so a booking at 23:59 on the 5th is still found.
    if (c.dates == SearchDates::Range) {
        params.push_back(c.from.datePart());
        params.push_back(c.to.datePart().addDays(1));
        return QStringLiteral(" and labm.tdate >= ? and labm.tdate < ?");
    }
    // The empty text also tells RegisterTestCountsStatement to count over all of labtest, without
    // the subquery on labm.
    if (c.dates == SearchDates::DontRemember) return {};
    // There is no upper bound here, so a booking dated after the current day is found as well.
    params.push_back(SearchPeriodStart(c.dates, c.now));
    return QStringLiteral(" and labm.tdate >= ?");
}

}  // namespace

// Narrows by the period alone, not by patient, test or view; counts of bookings that the other
// statement leaves out are simply not looked up. PeriodTestCounts reads the columns by position,
// so their order here must match its cell numbers.
BoundStatement RegisterTestCountsStatement(const RegisterCriteria& c) {
    BoundStatement s;
    const QString period = periodCondition(c, s.params);
    s.sql =
        QStringLiteral("select labtest.labno, ") + countWhere(TakesResultCondition()) +
        QStringLiteral(", ") +
        countWhere(TakesResultCondition() + QStringLiteral(" and not ") + HoldsResultCondition()) +
        QStringLiteral(", ") + countWhere(HoldsResultCondition()) +
        QStringLiteral(", max(labtest.isprnt) from labtest") + ResultRuleJoin();
    if (!period.isEmpty())
        s.sql += QStringLiteral(" where labtest.labno in (select labm.labno from labm where 1=1") +
                 period + QStringLiteral(")");
    s.sql += QStringLiteral(" group by labtest.labno");
    return s;
}

namespace {

// What the register shows of a booking's test rows.
struct TestCounts {
    // Counts only rows that take a result: sub headings and rows with ispf "Y" are in none of the
    // three.
    double all = 0, unperformed = 0, performed = 0;
    bool printed = false;
};

// The test rows of the period's bookings counted by booking, read in the order of
// labtest's index of lab numbers. Counted inside the bookings' statement, the
// counts of every booking would be gathered first and then searched for each one
// (the local file builds an index of them on every search).
QHash<QString, TestCounts> PeriodTestCounts(const RegisterCriteria& c, db::Connection& conn) {
    const BoundStatement s = RegisterTestCountsStatement(c);
    const QString& sql = s.sql;
    const db::Params& params = s.params;
    core::RememberQuery(sql, params);
    QHash<QString, TestCounts> counts;
    db::Recordset rs = conn.query(sql, params);
    counts.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        TestCounts& t = counts[core::ToStr(rs.cell(r, 0))];
        t.all = core::ToDbl(rs.cell(r, 1));
        t.unperformed = core::ToDbl(rs.cell(r, 2));
        t.performed = core::ToDbl(rs.cell(r, 3));
        // The statement takes the maximum of isprnt, and "Y" sorts after "N" and blank, so one
        // printed row is enough to mark the whole booking. Unlike the counts, this looks at every
        // test row, sub headings too.
        t.printed = core::ToStr(rs.cell(r, 4)).trimmed() == QLatin1String("Y");
    }
    return counts;
}

}  // namespace

BoundStatement BookingRegisterStatement(const RegisterCriteria& c) {
    BoundStatement s;
    s.sql = QStringLiteral(
        "select labm.tdate as Ldate, labm.labno, labm.patname, labm.amt, patient.age, "
        "labm.consname, labm.testnames, patient.addr1, patient.mobile, labm.approvedby from "
        "labm left outer join patient on labm.pcode = patient.code where 1=1");
    // A booking whose approver is only blanks is not approved in either view.
    if (c.view == RegisterView::Approved)
        s.sql += QStringLiteral(" and ") + core::SqlTrimLen(QStringLiteral("labm.approvedby")) +
                 QStringLiteral(" > 0");
    else if (c.view == RegisterView::UnApproved)
        s.sql += QStringLiteral(" and ") + core::SqlTrimLen(QStringLiteral("labm.approvedby")) +
                 QStringLiteral(" = 0");
    // The calls from here on append text and values in step: patient conditions, then the period,
    // then the test names. Moving one means moving its text and its values together.
    AddPatientConditions(s.sql, s.params, c.name, c.mobile, c.ageBand, c.sex, c.referrer);
    s.sql += periodCondition(c, s.params);
    if (!c.test.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" and ") + core::SqlLike(QStringLiteral("labm.testnames"));
        s.params.push_back(core::SqlLikePattern(c.test.trimmed(), core::LikeMatch::Contains));
    }
    s.sql += QStringLiteral(" order by ") + sortColumn(c.sortOn) +
             (c.descending ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
    return s;
}

std::vector<RegisterRow> SearchBookingRegister(const RegisterCriteria& criteria,
                                               db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const BoundStatement s = BookingRegisterStatement(criteria);
    core::RememberQuery(s.sql, s.params);
    db::Recordset rs = conn.query(s.sql, s.params);
    // Must use the same criteria as the first query, since a differing period would leave listed
    // bookings without their counts.
    const QHash<QString, TestCounts> counts = PeriodTestCounts(criteria, conn);
    const int date = rs.fieldIndex(QStringLiteral("Ldate")),
              labno = rs.fieldIndex(QStringLiteral("labno")),
              patname = rs.fieldIndex(QStringLiteral("patname")),
              amt = rs.fieldIndex(QStringLiteral("amt")),
              age = rs.fieldIndex(QStringLiteral("age")),
              cons = rs.fieldIndex(QStringLiteral("consname")),
              tests = rs.fieldIndex(QStringLiteral("testnames")),
              addr = rs.fieldIndex(QStringLiteral("addr1")),
              mobile = rs.fieldIndex(QStringLiteral("mobile")),
              approved = rs.fieldIndex(QStringLiteral("approvedby"));
    std::vector<RegisterRow> rows;
    rows.reserve(size_t(rs.recordCount()));
    // Stands in for a booking with no counted rows: all zeros and not printed. It is declared
    // outside the loop so that the reference t can point to it.
    const TestCounts none;
    for (int r = 0; r < rs.recordCount(); ++r) {
        RegisterRow row;
        row.labno = core::ToStr(rs.cell(r, labno));
        const auto found = counts.constFind(row.labno);
        const TestCounts& t = found == counts.cend() ? none : *found;
        // Drops a booking as soon as one row is performed: with 4 rows, 4 unperformed gives 0 and
        // stays, 3 unperformed gives 1 and goes. A booking without counts gives 0 and stays.
        if (criteria.view == RegisterView::UnPerformed && t.all - t.unperformed != 0) continue;
        // Needs something done and something left. With 4 rows, 1 performed and 3 unperformed, the
        // differences are 1 and 3, so it is partly performed; with all 4 performed the second
        // difference is 0 and it is not.
        row.partlyPerformed = t.all - t.unperformed != 0 && t.all - t.performed != 0;
        if (criteria.view == RegisterView::UnPerformedPartial && !row.partlyPerformed) continue;
        // A booking without test rows has nothing performed.
        row.performed = t.all > 0 && t.all == t.performed;
        row.printed = t.printed;
        row.date = rs.cell(r, date);
        row.patname = core::ToStr(rs.cell(r, patname));
        row.amount = core::ToDbl(rs.cell(r, amt));
        row.age = core::ToStr(rs.cell(r, age));
        row.consname = core::ToStr(rs.cell(r, cons));
        row.testnames = core::ToStr(rs.cell(r, tests));
        row.addr1 = core::ToStr(rs.cell(r, addr));
        row.mobile = core::ToStr(rs.cell(r, mobile));
        row.approvedBy = core::ToStr(rs.cell(r, approved));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString RegisterRowState(const RegisterRow& row) {
    // The order of the tests is the ranking: a printed booking stays "Printed" even if it is
    // approved or only partly performed.
    if (row.printed) return QStringLiteral("Printed");
    if (!row.approvedBy.trimmed().isEmpty()) return QStringLiteral("Approved");
    // This and the next test never both hold for a row from SearchBookingRegister: partly
    // performed needs the total to differ from the performed count, performed needs them equal.
    if (row.partlyPerformed) return QStringLiteral("PartialPerformed");
    if (row.performed) return QStringLiteral("Performed");
    return {};
}

// The words must match those RegisterRowState returns exactly, so a state added or renamed there
// needs its colour here, or its rows get the invalid colour.
QColor RegisterStateColour(const QString& state) {
    if (state == QLatin1String("Performed")) return QColor(204, 255, 204);
    if (state == QLatin1String("PartialPerformed")) return QColor(204, 255, 153);
    if (state == QLatin1String("Approved")) return QColor(153, 204, 255);
    if (state == QLatin1String("Printed")) return QColor(255, 204, 204);
    return {};
}

// The outer join keeps test rows whose code is not in testlib; an inner join would drop them from
// every count. The text starts with a blank so that it can follow the table name directly, and the
// from clause must already hold labtest under the name given.
QString ResultRuleJoin(const QString& labtest, const QString& testlib) {
    return QStringLiteral(" left outer join testlib ") + testlib + QStringLiteral(" on ") +
           testlib + QStringLiteral(".code = ") + labtest + QStringLiteral(".tcode");
}

// Null, padding and letter case are evened out before comparing, so " Sub Heading" is still a sub
// heading. A row without a testlib entry yields blanks for both columns and therefore counts as
// taking a result.
QString TakesResultCondition(const QString& l) {
    auto word = [&l](const char* column) {
        return QStringLiteral("upper(ltrim(rtrim(coalesce(") + l + QLatin1Char('.') +
               QLatin1String(column) + QStringLiteral(", '')))) ");
    };
    return QStringLiteral("(") + word("testtype") + QStringLiteral("<> 'SUB HEADING' and ") +
           word("ispf") + QStringLiteral("<> 'Y')");
}

// The outer brackets are needed because callers put "not" in front of the whole condition. A row
// flagged "Y" with a blank tval does not hold a result for an ordinary test, but does when its
// testtype is CULTURE or IMAGE or its isWord is above 0.
QString HoldsResultCondition(const QString& t, const QString& l) {
    // A culture's findings, an image and a document are kept outside the row's value:
    // of those the flag tells alone. A row of any other test marked performed with
    // nothing in its value holds none.
    return QStringLiteral("(") + TakesResultCondition(l) + QStringLiteral(" and coalesce(") + t +
           QStringLiteral(".isperf, 'N') = 'Y' and (") +
           core::SqlTrimLen(t + QStringLiteral(".tval")) +
           QStringLiteral(" > 0 or upper(ltrim(rtrim(coalesce(") + l +
           QStringLiteral(".testtype, '')))) in ('CULTURE', 'IMAGE') or coalesce(") + l +
           QStringLiteral(".isWord, 0) > 0))");
}

bool LabHasResults(const QString& labno, db::Connection* connArg) {
    db::Recordset rs = core::ConnOr(connArg).query(
        QStringLiteral("select count(*) from labtest") + ResultRuleJoin() +
            QStringLiteral(" where labtest.labno = ? and ") + HoldsResultCondition(),
        {labno});
    return !rs.eof() && core::ToDbl(rs.value(0)) > 0;
}

QStringList BookedTestsWithoutResult(const QString& labno, const QStringList& heads,
                                     db::Connection* connArg) {
    QStringList names;
    QSet<QString> wanted;
    // Heads are compared with testlib.lcode, trimmed and in upper case. A list holding one blank
    // head is not an empty list: it keeps only tests whose lcode is blank.
    for (const QString& h : heads) wanted.insert(h.trimmed().toUpper());
    // The query runs once, in the loop's start; text(0), text(1) and text(2) below follow the
    // order of the selected columns.
    for (db::Recordset rs = core::ConnOr(connArg).query(
             QStringLiteral("select labtest.tcode, testlib.name, testlib.lcode from labtest") +
                 ResultRuleJoin() + QStringLiteral(" where labtest.labno = ? and ") +
                 TakesResultCondition() + QStringLiteral(" and not ") + HoldsResultCondition() +
                 QStringLiteral(" order by labtest.booksno, labtest.tcode"),
             {labno});
         !rs.eof(); rs.moveNext()) {
        auto text = [&rs](int i) { return core::ToStr(rs.value(i)).trimmed(); };
        if (!wanted.isEmpty() && !wanted.contains(text(2).toUpper())) continue;
        // Falls back to the test code when testlib has no entry or a blank name, so the test is
        // still listed.
        names << (text(1).isEmpty() ? text(0) : text(1));
    }
    return names;
}

bool ApproveWithoutResults(const QStringList& testNames) {
    // With nothing missing the approval goes ahead without a question.
    if (testNames.isEmpty()) return true;
    // The second button, No, is the default, so pressing Enter does not approve an incomplete
    // report.
    return ui::msgBox(QStringLiteral("These booked tests have no result, and the report prints "
                                     "without them:\n") +
                          testNames.join(QLatin1Char('\n')) +
                          QStringLiteral("\nApprove the report all the same?"),
                      ui::YesNo + ui::Question + ui::DefaultButton2) == ui::Yes;
}

bool IsLabPartlyPerformed(const QString& labno, db::Connection* connArg) {
    db::Recordset rs = core::ConnOr(connArg).query(
        QStringLiteral("select ") + countWhere(TakesResultCondition()) + QStringLiteral(", ") +
            countWhere(TakesResultCondition() + QStringLiteral(" and not ") +
                       HoldsResultCondition()) +
            QStringLiteral(", ") + countWhere(HoldsResultCondition()) +
            QStringLiteral(" from labtest") + ResultRuleJoin() +
            QStringLiteral(" where labtest.labno = ?"),
        {labno});
    if (rs.eof()) return false;
    const double all = core::ToDbl(rs.value(0)), no = core::ToDbl(rs.value(1)),
                 yes = core::ToDbl(rs.value(2));
    // The same rule as partlyPerformed in SearchBookingRegister; change both together, or the
    // register and this check will disagree. With 3 rows, 1 performed and 2 not, the differences
    // are 1 and 2, so the answer is true.
    return all - no != 0 && all - yes != 0;
}

bool IsLabPrinted(const QString& labno, db::Connection* connArg) {
    db::Recordset rs = core::ConnOr(connArg).query(
        QStringLiteral("select max(isprnt) from labtest where labno = ?"), {labno});
    // A maximum without grouping returns one row even when no test row matches, so it is the
    // comparison with "Y" that decides.
    return !rs.eof() && core::ToStr(rs.value(0)).trimmed() == QLatin1String("Y");
}

}  // namespace booking
