/*
 * Reads the referral cuts for their editors and holds the rules for percents and their texts that
 * saving uses as well. The lists start from a master table (dept, consmast or testlib) and attach
 * the cuts to it, so a code without a cut is listed too. DepartmentCut asks the cut table itself
 * and can therefore answer that there is no row. Codes bound as parameters first pass through
 * keyText.
 */
#include "ReferralCuts.h"

#include <cmath>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "platform/base/NumberText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace reports {

namespace {

// A code as its fixed-width column gives it back: without the blanks after it.
QString keyText(const QString& code) {
    // "C1  " becomes "C1". Blanks in front stay, as they are part of the code.
    QString c = code;
    while (c.endsWith(QLatin1Char(' '))) c.chop(1);
    return c;
}

}  // namespace

// The result is joined into SQL text as a table name, so it has to remain one of these fixed
// names.
QString DeptCutTable(DeptCutKind kind) {
    return kind == DeptCutKind::Refer ? QStringLiteral("refbycut") : QStringLiteral("perfbycut");
}

// Only a number above 100 is replaced: "150" gives "100", while "99.5" comes back as typed,
// without rounding.
QString CapPercent(const QString& text) {
    if (core::ToDbl(base::Value(text)) > 100) return QStringLiteral("100");
    return text;
}

// Halves round away from zero: 12.5 gives 13 and 12.4 gives 12.
int WholePercent(double percent) {
    return int(base::roundHalfAway(percent));
}

// Saving finds changed cuts by comparing these texts, so a change of format here must reach every
// text that takes part in the comparison.
QString CutText(double value) {
    return base::numberText(value);
}

std::vector<DeptCut> ReadDeptCuts(DeptCutKind kind, const QString& consCode, bool byName,
                                  db::Connection* conn) {
    const QString t = DeptCutTable(kind);
    // The consultant is tested in the join condition and not in a where clause, which would drop
    // each department that has no cut for this consultant.
    const QString sql = QStringLiteral("select dept.code, dept.name, ") + t +
                        QStringLiteral(".cut from dept left outer join ") + t +
                        QStringLiteral(" on (dept.code = ") + t + QStringLiteral(".dept and ") + t +
                        QStringLiteral(".ccode = ?) order by ") +
                        (byName ? QStringLiteral("dept.name") : QStringLiteral("dept.code"));
    db::Recordset rs = core::ConnOr(conn).query(sql, {base::Value(keyText(consCode))});
    std::vector<DeptCut> out;
    for (; !rs.eof(); rs.moveNext()) {
        DeptCut d;
        d.dept = core::ToStr(rs.value(0));
        d.name = core::ToStr(rs.value(1));
        // Empty means that no percent is stored, which keeps it apart from a stored zero.
        d.cut = rs.value(2).isNull() ? QString() : CutText(core::ToDbl(rs.value(2)));
        out.push_back(d);
    }
    return out;
}

std::vector<ConsultantCutCount> ReadConsultantList(DeptCutKind kind, bool byName,
                                                   db::Connection* conn) {
    const QString t = DeptCutTable(kind);
    // Counting in a subquery gives 0 for a consultant without cuts and keeps one line to a
    // consultant without grouping. Ordered by name, equal names fall back on the code, so their
    // order is stable.
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select consmast.code, consmast.name, (select count(1) from ") + t +
        QStringLiteral(" where ") + t +
        QStringLiteral(".ccode = consmast.code) from consmast order by ") +
        (byName ? QStringLiteral("consmast.name, consmast.code")
                : QStringLiteral("consmast.code")));
    std::vector<ConsultantCutCount> out;
    for (; !rs.eof(); rs.moveNext()) {
        ConsultantCutCount k;
        k.code = core::ToStr(rs.value(0));
        k.name = core::ToStr(rs.value(1));
        k.rows = int(core::ToDbl(rs.value(2)));
        out.push_back(k);
    }
    return out;
}

std::vector<ConsultantCut> ReadConsultantCuts(const QString& dept, db::Connection* conn) {
    // Grouping by consultant with max() gives one line each, even where conscut holds a pair of
    // codes twice: rows of 10 and 15 percent give 15. Percent and amount are taken separately, so
    // they may come from different rows.
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select consmast.code, consmast.name, max(conscut.cutp), "
                       "max(conscut.cuta) from consmast left outer join conscut on "
                       "(conscut.cons = consmast.code and conscut.dcode = ?) group by "
                       "consmast.code, consmast.name order by consmast.name, consmast.code"),
        {base::Value(keyText(dept))});
    std::vector<ConsultantCut> out;
    for (; !rs.eof(); rs.moveNext()) {
        ConsultantCut k;
        k.cons = core::ToStr(rs.value(0));
        k.name = core::ToStr(rs.value(1));
        k.cutp = core::ToDbl(rs.value(2));
        k.cuta = core::ToDbl(rs.value(3));
        out.push_back(k);
    }
    return out;
}

std::optional<std::pair<double, double>> DepartmentCut(const QString& consCode, const QString& dept,
                                                       db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select cutp, cuta from conscut where cons = ? and dcode = ?"),
        {base::Value(keyText(consCode)), base::Value(keyText(dept))});
    // No row is reported as nullopt, so a caller can tell it from a stored cut of zero percent and
    // zero amount.
    if (rs.eof()) return std::nullopt;
    return std::make_pair(core::ToDbl(rs.value(0)), core::ToDbl(rs.value(1)));
}

std::vector<TestCutLine> ReadTestCuts(const QString& consCode, const QString& dept, bool profiles,
                                      db::Connection* conn) {
    // Lists main tests only. With `profiles` set these are the profiles of all departments and
    // `dept` is not used; otherwise they are the tests of that one department.
    QString sql = QStringLiteral(
        "select testlib.code, testlib.name, testlib.rate, max(testcut.cutp), "
        "max(testcut.cutamt) from testlib left outer join testcut on (testcut.ccode = ? and "
        "testcut.tcode = testlib.code) where testlib.ismain = 'Y'");
    // The consultant comes first because its question mark, in the join, stands before the
    // department's in the where clause.
    db::Params params{base::Value(keyText(consCode))};
    if (profiles) {
        sql += QStringLiteral(" and testlib.ispf = 'Y'");
    } else {
        sql += QStringLiteral(" and testlib.dcode = ?");
        // Added only together with its condition, so that the number of parameters matches the
        // number of question marks.
        params.push_back(base::Value(keyText(dept)));
    }
    // Appended last, since grouping must follow the finished where clause. The name and rate are
    // grouped along with the code because they are selected without an aggregate.
    sql += QStringLiteral(
        " group by testlib.code, testlib.name, testlib.rate order by testlib.name, testlib.code");
    db::Recordset rs = core::ConnOr(conn).query(sql, params);
    std::vector<TestCutLine> out;
    for (; !rs.eof(); rs.moveNext()) {
        TestCutLine l;
        l.code = core::ToStr(rs.value(0));
        l.name = core::ToStr(rs.value(1));
        l.rate = core::ToDbl(rs.value(2));
        l.cutp = core::ToDbl(rs.value(3));
        l.cutamt = core::ToDbl(rs.value(4));
        out.push_back(l);
    }
    return out;
}

}  // namespace reports
