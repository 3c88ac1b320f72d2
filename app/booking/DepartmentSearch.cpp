#include "DepartmentSearch.h"

#include <QSet>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"

namespace booking {

BoundStatement DepartmentSearchStatement(const DepartmentCriteria& c) {
    BoundStatement s;
    // Distinct: the test rows of one department number are one line, and the
    // database folds them before they are read.
    s.sql = QStringLiteral(
        "select distinct labtest.tdate as Ldate, labm.labno as labnum, labtest.dno, patient.name "
        "as "
        "patname, labm.amt as labamt, patient.age as patage, labm.consname as labcons, "
        "labm.testnames, patient.addr1 as patad, labtest.dcode as dptcode, patient.mobile, "
        "labm.approvedby from (labm inner join labtest on labm.labno = labtest.labno) left outer "
        "join patient on labtest.pcode = patient.code where 1=1");
    auto add = [&](const QString& condition, const base::Value& value) {
        s.sql += condition;
        s.params.push_back(value);
    };
    // The unary plus keeps the local file from reading every test row for the
    // department instead of the period's bookings through labm.tdate.
    if (!c.department.trimmed().isEmpty())
        add(QStringLiteral(" and +labtest.dcode = ?"), c.department);
    AddPatientConditions(s.sql, s.params, c.name, c.mobile, c.ageBand, c.sex, c.referrer);
    if (!c.panel.trimmed().isEmpty()) add(QStringLiteral(" and labm.panel = ?"), c.panel);
    if (!c.collectionCentre.trimmed().isEmpty() &&
        c.collectionCentre.trimmed().toUpper() != QLatin1String("ALL"))
        add(QStringLiteral(" and labm.collcent = ?"), c.collectionCentre);
    if (!c.payMode.trimmed().isEmpty() && c.payMode.trimmed().toUpper() != QLatin1String("ALL"))
        add(QStringLiteral(" and labm.CASHVAL = ?"), c.payMode);
    if (c.dates == SearchDates::Range) {
        add(QStringLiteral(" and labm.tdate >= ?"), c.from.datePart());
        add(QStringLiteral(" and labm.tdate < ?"), c.to.datePart().addDays(1));
    } else if (c.dates != SearchDates::DontRemember) {
        add(QStringLiteral(" and labm.tdate >= ?"), SearchPeriodStart(c.dates, c.now));
    }
    if (!c.test.trimmed().isEmpty())
        add(QStringLiteral(" and ") + core::SqlLike(QStringLiteral("labm.testnames")),
            core::SqlLikePattern(c.test.trimmed(), core::LikeMatch::Contains));
    // The lab number last, so the rows of one department number stand together.
    s.sql += QStringLiteral(" order by labm.tdate, labtest.dcode, labtest.dno, labm.labno");
    return s;
}

std::vector<DepartmentLine> SearchDepartmentBookings(const DepartmentCriteria& criteria,
                                                     db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const BoundStatement s = DepartmentSearchStatement(criteria);
    core::RememberQuery(s.sql, s.params);
    db::Recordset rs = conn.query(s.sql, s.params);
    std::vector<DepartmentLine> lines;
    // One line per lab number, department and department number, however the
    // rows of different bookings fall between them.
    QSet<QString> seen;
    for (int r = 0; r < rs.recordCount(); ++r) {
        DepartmentLine l;
        l.labno = core::ToStr(rs.cell(r, 1));
        l.dno = core::ToStr(rs.cell(r, 2));
        l.dcode = core::ToStr(rs.cell(r, 9));
        const QString key = l.labno.trimmed().toUpper() + QChar(0) + l.dcode.trimmed().toUpper() +
                            QChar(0) + l.dno.trimmed().toUpper();
        if (seen.contains(key)) continue;
        seen.insert(key);
        l.date = rs.cell(r, 0);
        l.patname = core::ToStr(rs.cell(r, 3));
        l.amount = core::ToDbl(rs.cell(r, 4));
        l.age = core::ToStr(rs.cell(r, 5));
        l.consname = core::ToStr(rs.cell(r, 6));
        l.testnames = core::ToStr(rs.cell(r, 7));
        l.addr1 = core::ToStr(rs.cell(r, 8));
        l.mobile = core::ToStr(rs.cell(r, 10));
        l.approvedBy = core::ToStr(rs.cell(r, 11));
        lines.push_back(std::move(l));
    }
    return lines;
}

}  // namespace booking
