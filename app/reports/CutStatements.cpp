#include "CutStatements.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "platform/base/NumberText.h"
#include "platform/db/Connection.h"

namespace reports {

namespace {

// Codes as the cut rows and the bookings are matched: the database compares a
// fixed-width code without its trailing blanks and without regard to case.
QString key(const QString& code) {
    return code.trimmed().toUpper();
}
QString pairKey(const QString& a, const QString& b) {
    return key(a) + QLatin1Char('\x1f') + key(b);
}

bool setting(const char* code) {
    return core::ToBool(core::GetSetting(QLatin1String(code), QString()));
}

struct Query {
    QString sql;
    db::Params params;
};

Query departmentsQuery(const CutStatementRequest& r) {
    QString sql = QStringLiteral("select code from dept");
    if (!r.departments.isEmpty())
        sql += QStringLiteral(" where code in ") + core::SqlInList(r.departments);
    return {sql + QStringLiteral(" order by code"), {}};
}

Query bookingsQuery(CutStatementKind kind, const CutStatementRequest& r) {
    QString sql = QStringLiteral(
        "select labm.labno, labm.tdate, labm.patname, labm.consname, labm.dcode, dept.name, "
        "labm.testcodes, labm.testnames, labm.ramt, labm.conca, labm.amt, labm.concp, "
        "labm.refcon, labm.samcon, labm.CancelLab");
    if (kind == CutStatementKind::ReferredBy)
        sql += QStringLiteral(", ") + LabBalanceSql(QStringLiteral("labm.labno"));
    sql += QStringLiteral(
               " from labm left outer join dept on dept.code = labm.dcode where labm.refcon in ") +
           core::SqlInList(r.consultants) + r.period.condition(QStringLiteral("labm.tdate"));
    // The lines are put in their order in memory.
    return {sql, r.period.params()};
}

// The booked rows of those bookings with their booked code's department: the
// member rows of a composite carry the whole item's rate under its booked code,
// and an item's department is the booked code's own.
Query itemsQuery(const CutStatementRequest& r) {
    QString sql =
        QStringLiteral(
            "select labtest.labno, testlib.dcode, labtest.bcode, labtest.rate, testlib.ispf from "
            "(labtest inner join labm on labm.labno = labtest.labno) left outer join testlib on "
            "testlib.code = labtest.bcode where labm.refcon in ") +
        core::SqlInList(r.consultants) + r.period.condition(QStringLiteral("labm.tdate"));
    if (!r.departments.isEmpty())
        sql += QStringLiteral(" and testlib.dcode in ") + core::SqlInList(r.departments);
    return {sql, r.period.params()};
}

std::vector<Query> cutQueries(CutStatementKind kind, const CutStatementRequest& r) {
    const QString cons = core::SqlInList(r.consultants);
    if (kind == CutStatementKind::PerformedBy)
        return {
            {QStringLiteral("select ccode, dept, cut from perfbycut where ccode in ") + cons, {}}};
    return {
        {QStringLiteral("select ccode, tcode, max(cutp), max(cutamt) from testcut where ccode "
                        "in ") +
             cons + QStringLiteral(" group by ccode, tcode"),
         {}},
        {QStringLiteral("select cons, dcode, max(cutp), max(cuta) from conscut where cons in ") +
             cons + QStringLiteral(" group by cons, dcode"),
         {}}};
}

struct Item {
    QString dept, code;
    double rate = 0;
    bool profile = false;
};

struct PercentAndAmount {
    double percent = 0, amount = 0;
};

using CutRows = QHash<QString, PercentAndAmount>;

CutRows readCuts(db::Connection& c, const Query& q, bool withAmount) {
    CutRows out;
    db::Recordset rs = c.query(q.sql, q.params);
    for (; !rs.eof(); rs.moveNext()) {
        const QString k = pairKey(core::ToStr(rs.value(0)), core::ToStr(rs.value(1)));
        // The first row of a consultant and department counts.
        if (out.contains(k)) continue;
        out.insert(k, {core::ToDbl(rs.value(2)), withAmount ? core::ToDbl(rs.value(3)) : 0.0});
    }
    return out;
}

struct Line {
    QString consname, labno, deptName;
    std::vector<base::Value> cells;
};

}  // namespace

double RoundCutTotal(double cut) {
    // Sums of percents carry binary noise (0.1 x 3 is not 0.3): a half is judged
    // on the paise.
    return base::roundHalfEven(base::roundHalfAway(cut, 6));
}

QStringList CutStatementQueries(CutStatementKind kind, const CutStatementRequest& request) {
    QStringList out{departmentsQuery(request).sql, bookingsQuery(kind, request).sql,
                    itemsQuery(request).sql};
    for (const Query& q : cutQueries(kind, request)) out << q.sql;
    return out;
}

CutStatement ComputeCutStatement(CutStatementKind kind, const CutStatementRequest& request,
                                 db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    const bool referred = kind == CutStatementKind::ReferredBy;
    CutStatement out;

    // The department columns, numbered in code order.
    QHash<QString, int> columnOf;
    {
        const Query q = departmentsQuery(request);
        db::Recordset rs = c.query(q.sql, q.params);
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = core::ToStr(rs.value(0));
            if (columnOf.contains(key(code))) continue;
            columnOf.insert(key(code), int(out.columns.size()));
            out.columns.push_back(
                {code.trimmed(),
                 QStringLiteral("d%1").arg(out.columns.size() + 1, 4, 10, QLatin1Char('0'))});
        }
    }

    // The settings once for the run; blank counts as No.
    const bool afterConcession = setting("lbcutaftconc");
    const bool noCutWithCollector = referred && setting("sysrefcut");

    const std::vector<Query> cq = cutQueries(kind, request);
    const CutRows testCuts = referred ? readCuts(c, cq[0], true) : CutRows{};
    const CutRows deptCuts = readCuts(c, cq[referred ? 1 : 0], referred);

    QHash<QString, std::vector<Item>> items;
    {
        const Query q = itemsQuery(request);
        db::Recordset rs = c.query(q.sql, q.params);
        // One item per booking, booked code and rate, however many member rows
        // it has: the rows of one booking come together in no promised order.
        QSet<QString> seen;
        for (; !rs.eof(); rs.moveNext()) {
            Item it;
            const QString labNo = key(core::ToStr(rs.value(0)));
            it.dept = core::ToStr(rs.value(1));
            it.code = core::ToStr(rs.value(2));
            it.rate = core::ToDbl(rs.value(3));
            const QString once = labNo + QLatin1Char('\x1f') + key(it.code) + QLatin1Char('\x1f') +
                                 base::numberText(it.rate);
            if (seen.contains(once)) continue;
            seen.insert(once);
            it.profile = key(core::ToStr(rs.value(4))) == QLatin1String("Y");
            items[labNo].push_back(it);
        }
    }

    // Fields: the common ones, the referred-by ones, then the departments.
    auto text = [](const char* n, int size) {
        return db::Field{QString::fromLatin1(n), db::ado::VarWChar, size, {}};
    };
    auto amount = [](const QString& n) { return db::Field{n, db::ado::Double, 8, {}}; };
    std::vector<db::Field> fields{text("LabNo", 10),
                                  text("dCODE", 50),
                                  {QStringLiteral("Tdate"), db::ado::Date, 8, {}},
                                  text("PName", 50),
                                  text("Consname", 50),
                                  text("TestCodes", 250),
                                  text("TestNames", 250)};
    for (const char* n : {"Amt", "CAmt", "NAmt", "Cut", "MiscDept"})
        fields.push_back(amount(QLatin1String(n)));
    const int cutField = 10, miscField = 11;
    int balanceField = -1, profileField = -1;
    if (referred) {
        balanceField = int(fields.size());
        fields.push_back(amount(QStringLiteral("Balance")));
        fields.push_back(text("sampleby", 250));
        profileField = int(fields.size());
        fields.push_back(amount(QStringLiteral("profile")));
    }
    const int firstDept = int(fields.size());
    for (const CutStatementColumn& col : out.columns) fields.push_back(amount(col.field));

    std::vector<Line> lines;
    const Query bq = bookingsQuery(kind, request);
    db::Recordset rs = c.query(bq.sql, bq.params);
    for (; !rs.eof(); rs.moveNext()) {
        Line line;
        line.labno = core::ToStr(rs.value(0));
        line.consname = core::ToStr(rs.value(3)).toUpper();
        const QString deptName =
            rs.value(5).isNull() ? core::ToStr(rs.value(4)) : core::ToStr(rs.value(5));
        line.deptName = deptName;
        line.cells.assign(fields.size(), base::Value());
        line.cells[0] = line.labno;
        line.cells[1] = deptName;
        line.cells[2] =
            rs.value(1).isNull() ? base::Value() : base::Value(core::ToDate(rs.value(1)));
        line.cells[3] = core::ToStr(rs.value(2));
        line.cells[4] = line.consname;
        line.cells[5] = core::ToStr(rs.value(6));
        line.cells[6] = core::ToStr(rs.value(7));
        line.cells[7] = RoundAmount(core::ToDbl(rs.value(8)));
        line.cells[8] = RoundAmount(core::ToDbl(rs.value(9)));
        line.cells[9] = RoundAmount(core::ToDbl(rs.value(10)));
        const double concp = core::ToDbl(rs.value(11));
        const QString refcon = core::ToStr(rs.value(12));
        const QString collector = core::ToStr(rs.value(13));
        if (referred) {
            line.cells[size_t(balanceField)] = RoundAmount(core::ToDbl(rs.value(15)));
            line.cells[size_t(balanceField) + 1] = collector;
        }

        // A cancelled booking keeps its rows' rates, but nothing is owed on it.
        const bool cancelled = core::ToDbl(rs.value(14)) == 1;
        double cut = 0, profileTotal = 0;
        std::vector<std::optional<double>> deptTotals(out.columns.size());
        std::optional<double> misc;
        if (!cancelled) {
            for (const Item& it : items.value(key(line.labno))) {
                const double share = concp / 100 * it.rate;
                auto column = columnOf.find(key(it.dept));
                std::optional<double>& total =
                    column == columnOf.end() ? misc : deptTotals[size_t(column.value())];
                if (!total) total = 0.0;
                if (referred && it.profile) {
                    profileTotal += it.rate;
                    out.profileUsed = true;
                } else {
                    *total += it.rate;
                }
                if (column == columnOf.end()) out.miscUsed = true;
                if (referred) {
                    PercentAndAmount p = testCuts.value(pairKey(refcon, it.code));
                    if (p.percent == 0 && p.amount == 0)
                        p = deptCuts.value(pairKey(refcon, it.dept));
                    if (p.percent != 0)
                        cut += afterConcession ? p.percent / 100 * (it.rate - share)
                                               : p.percent / 100 * it.rate - share;
                    else
                        cut += p.amount;
                } else {
                    const double percent = deptCuts.value(pairKey(refcon, it.dept)).percent;
                    const double one = afterConcession ? percent / 100 * (it.rate - share)
                                                       : percent / 100 * it.rate - share;
                    cut += std::max(0.0, one);
                }
            }
            if (noCutWithCollector && !collector.trimmed().isEmpty()) cut = 0;
        }
        line.cells[cutField] = RoundCutTotal(cut);
        if (misc) line.cells[miscField] = *misc;
        if (referred) line.cells[size_t(profileField)] = profileTotal;
        for (size_t d = 0; d < deptTotals.size(); ++d)
            if (deptTotals[d]) line.cells[size_t(firstDept) + d] = *deptTotals[d];
        lines.push_back(std::move(line));
    }
    rs.close();

    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.consname != b.consname) return a.consname < b.consname;
        if (a.labno != b.labno) return a.labno < b.labno;
        return a.deptName < b.deptName;
    });
    db::Recordset::Builder b(fields.size());
    for (Line& line : lines)
        for (base::Value& v : line.cells) b.add(std::move(v));
    out.rows =
        b.finish(fields, referred ? QStringLiteral("referredby") : QStringLiteral("performedby"));
    return out;
}

}  // namespace reports
