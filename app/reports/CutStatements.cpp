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

// With `balance`, each booking's balance as the lab balance routine works it out,
// from the booking's own voucher rows (accounts(refno, tc)).
Query bookingsQuery(const CutStatementRequest& r, bool balance) {
    const QString sql =
        QStringLiteral(
            "select labm.labno, labm.tdate, labm.patname, labm.consname, labm.dcode, dept.name, "
            "labm.testcodes, labm.testnames, labm.ramt, labm.conca, labm.amt, labm.concp, "
            "labm.refcon, labm.samcon, labm.CancelLab") +
        (balance ? QStringLiteral(", ") + LabBalanceSql(QStringLiteral("labm.labno")) : QString()) +
        QStringLiteral(
            " from labm left outer join dept on dept.code = labm.dcode where "
            "labm.refcon in ") +
        core::SqlInList(r.consultants) + r.period.condition(QStringLiteral("labm.tdate"));
    // The lines are put in their order in memory.
    return {sql, r.period.params()};
}

// The booked rows of some of the bookings: the member rows of a composite carry
// the whole item's rate under its booked code. Asked by lab number (through
// labtest(LABNO, tcode)) once the bookings are read, so the period's bookings are
// not walked a second time.
Query itemsQuery(const QStringList& labNos) {
    return {QStringLiteral("select labno, bcode, rate from labtest where labno in ") +
                core::SqlInList(labNos),
            {}};
}

// An item's department is its booked code's own, from the library read once.
struct LibraryEntry {
    QString dept, deptKey;
    bool profile = false;
};
QHash<QString, LibraryEntry> readLibrary(db::Connection& c) {
    QHash<QString, LibraryEntry> out;
    db::Recordset rs = c.query(QStringLiteral("select code, dcode, ispf from testlib"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = key(core::ToStr(rs.value(0)));
        if (out.contains(code)) continue;
        LibraryEntry e;
        e.dept = core::ToStr(rs.value(1));
        e.deptKey = key(e.dept);
        e.profile = key(core::ToStr(rs.value(2))) == QLatin1String("Y");
        out.insert(code, e);
    }
    return out;
}

std::vector<Query> cutQueries(CutStatementKind kind, const CutStatementRequest& r) {
    const QString cons = core::SqlInList(r.consultants);
    if (kind == CutStatementKind::PerformedBy)
        return {
            {QStringLiteral("select ccode, dept, cut from perfbycut where ccode in ") + cons, {}}};
    // Several rows of a consultant and code count by their largest percent and
    // amount, taken in memory.
    return {
        {QStringLiteral("select ccode, tcode, cutp, cutamt from testcut where ccode in ") + cons,
         {}},
        {QStringLiteral("select cons, dcode, cutp, cuta from conscut where cons in ") + cons, {}}};
}

struct Item {
    QString dept, code;
    QString deptKey, codeKey;  // as the cut rows are matched
    double rate = 0;
    bool profile = false;
};

struct PercentAndAmount {
    double percent = 0, amount = 0;
};

// A consultant's cut rows by test or department code (key()), per consultant.
using CutRows = QHash<QString, QHash<QString, PercentAndAmount>>;

// `largest`: several rows of a consultant and code give their largest percent and
// amount (a blank counting for nothing), as the referred-by cuts are read; else the
// first row counts.
CutRows readCuts(db::Connection& c, const Query& q, bool withAmount, bool largest) {
    struct Kept {
        std::optional<double> percent, amount;
    };
    QHash<QString, QHash<QString, Kept>> kept;
    auto take = [](std::optional<double>& into, const base::Value& v) {
        if (v.isNull()) return;
        const double d = core::ToDbl(v);
        if (!into || d > *into) into = d;
    };
    db::Recordset rs = c.query(q.sql, q.params);
    for (; !rs.eof(); rs.moveNext()) {
        QHash<QString, Kept>& ofConsultant = kept[key(core::ToStr(rs.value(0)))];
        const QString k = key(core::ToStr(rs.value(1)));
        if (!largest && ofConsultant.contains(k)) continue;
        Kept& one = ofConsultant[k];
        take(one.percent, rs.value(2));
        if (withAmount) take(one.amount, rs.value(3));
    }
    CutRows out;
    for (auto cons = kept.cbegin(); cons != kept.cend(); ++cons)
        for (auto code = cons->cbegin(); code != cons->cend(); ++code)
            out[cons.key()][code.key()] = {code->percent.value_or(0), code->amount.value_or(0)};
    return out;
}

struct Line {
    QString consname, labno, deptName;
    std::vector<base::Value> cells;
    // What the cut is worked out from.
    double concp = 0;
    QString refcon, collector;
    bool cancelled = false;
};

}  // namespace

double RoundCutTotal(double cut) {
    // Sums of percents carry binary noise (0.1 x 3 is not 0.3): a half is judged
    // on the paise.
    return base::roundHalfEven(base::roundHalfAway(cut, 6));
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
    const CutRows testCuts = referred ? readCuts(c, cq[0], true, true) : CutRows{};
    const CutRows deptCuts = readCuts(c, cq[referred ? 1 : 0], referred, referred);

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
    QStringList owed;
    const Query bq = bookingsQuery(request, referred);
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
        line.concp = core::ToDbl(rs.value(11));
        line.refcon = core::ToStr(rs.value(12));
        line.collector = core::ToStr(rs.value(13));
        if (referred) {
            line.cells[size_t(balanceField)] = RoundAmount(core::ToDbl(rs.value(15)));
            line.cells[size_t(balanceField) + 1] = line.collector;
        }
        // A cancelled booking keeps its rows' rates, but nothing is owed on it.
        line.cancelled = core::ToDbl(rs.value(14)) == 1;
        if (!line.cancelled) owed << line.labno;
        lines.push_back(std::move(line));
    }
    rs.close();

    // The booked items of the bookings something is owed on, a few hundred
    // bookings a statement.
    QHash<QString, std::vector<Item>> items;
    const QHash<QString, LibraryEntry> library =
        owed.isEmpty() ? QHash<QString, LibraryEntry>{} : readLibrary(c);
    // With chosen departments only their items count (a code without a library
    // row has no department to be chosen).
    QSet<QString> chosenDepts;
    for (const QString& d : request.departments) chosenDepts.insert(key(d));
    for (qsizetype from = 0; from < owed.size(); from += 500) {
        const Query q = itemsQuery(owed.mid(from, 500));
        db::Recordset rs = c.query(q.sql, q.params);
        for (; !rs.eof(); rs.moveNext()) {
            Item it;
            it.code = core::ToStr(rs.value(1));
            it.codeKey = key(it.code);
            const auto entry = library.constFind(it.codeKey);
            if (!chosenDepts.isEmpty() &&
                (entry == library.cend() || !chosenDepts.contains(entry->deptKey)))
                continue;
            it.rate = core::ToDbl(rs.value(2));
            std::vector<Item>& booked = items[key(core::ToStr(rs.value(0)))];
            // One item per booking, booked code and rate, however many member rows
            // it has: the rows of one booking come together in no promised order.
            if (std::any_of(booked.begin(), booked.end(), [&](const Item& other) {
                    // Rates count as one by their texts; equal numbers need no text.
                    return other.codeKey == it.codeKey &&
                           (other.rate == it.rate ||
                            base::numberText(other.rate) == base::numberText(it.rate));
                }))
                continue;
            if (entry != library.cend()) {
                it.dept = entry->dept;
                it.deptKey = entry->deptKey;
                it.profile = entry->profile;
            }
            booked.push_back(std::move(it));
        }
    }

    for (Line& line : lines) {
        double cut = 0, profileTotal = 0;
        std::vector<std::optional<double>> deptTotals(out.columns.size());
        std::optional<double> misc;
        const auto booked = items.constFind(key(line.labno));
        if (!line.cancelled && booked != items.cend()) {
            const QString consultant = key(line.refcon);
            const auto noCuts = QHash<QString, PercentAndAmount>();
            const auto testRows = testCuts.constFind(consultant);
            const auto& testCutsOf = testRows == testCuts.cend() ? noCuts : *testRows;
            const auto deptRows = deptCuts.constFind(consultant);
            const auto& deptCutsOf = deptRows == deptCuts.cend() ? noCuts : *deptRows;
            for (const Item& it : *booked) {
                const double share = line.concp / 100 * it.rate;
                auto column = columnOf.find(it.deptKey);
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
                    PercentAndAmount p = testCutsOf.value(it.codeKey);
                    if (p.percent == 0 && p.amount == 0) p = deptCutsOf.value(it.deptKey);
                    // A fixed amount pays for a test the booking charged for: a line
                    // at rate 0 (a formula test such as VLDL worked out from others)
                    // takes none, or every calculated test would add it again.
                    if (p.percent != 0)
                        cut += afterConcession ? p.percent / 100 * (it.rate - share)
                                               : p.percent / 100 * it.rate - share;
                    else if (it.rate != 0)
                        cut += p.amount;
                } else {
                    const double percent = deptCutsOf.value(it.deptKey).percent;
                    const double one = afterConcession ? percent / 100 * (it.rate - share)
                                                       : percent / 100 * it.rate - share;
                    cut += std::max(0.0, one);
                }
            }
            if (noCutWithCollector && !line.collector.trimmed().isEmpty()) cut = 0;
        }
        line.cells[cutField] = RoundCutTotal(cut);
        if (misc) line.cells[miscField] = *misc;
        if (referred) line.cells[size_t(profileField)] = profileTotal;
        for (size_t d = 0; d < deptTotals.size(); ++d)
            if (deptTotals[d]) line.cells[size_t(firstDept) + d] = *deptTotals[d];
    }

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
