/*
 * Reads the panel rates without changing them. ReadPanelRates builds one statement from the filter
 * and turns its rows into lines for the screen, while StoredPanelRates gives a panel's rates keyed
 * by code. Codes are compared in memory in upper case, and both functions take one row per test.
 */
#include "PanelRates.h"

#include <QSet>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "platform/db/Recordset.h"

namespace testlib {

namespace {

// Drops trailing spaces only: "AB  " becomes "AB", but " AB" keeps its leading space.
QString keyText(const QString& code) {
    QString c = code;
    while (c.endsWith(QLatin1Char(' '))) c.chop(1);
    return c;
}

// For comparing in memory, not for statements: " ab " and "AB" are the same key.
QString codeKey(const QString& code) {
    return code.trimmed().toUpper();
}

// The orders the screen offers, as columns of testlib: nothing typed by a
// user ever reaches the statement.
QString orderClause(const QString& order) {
    // Spaces are dropped, so "lcode, sno" and "lcode,sno" are alike; an unknown order falls back
    // to head and serial.
    QString o = order;
    o.remove(QLatin1Char(' '));
    const QString lower = o.toLower();
    if (lower == QLatin1String("code")) return QStringLiteral("t.Code");
    if (lower == QLatin1String("name")) return QStringLiteral("t.Name");
    if (lower == QLatin1String("rate")) return QStringLiteral("t.Rate");
    return QStringLiteral("t.Lcode, t.sno");
}

}  // namespace

std::vector<PanelRateLine> ReadPanelRates(const PanelRateFilter& f, db::Connection* conn) {
    // The panel is tested in the join, not in the where clause, so tests without a rate row are
    // still listed. Its parameter comes first; each filter below must add its "?" and its value
    // together to keep the two in step.
    QString sql = QStringLiteral(
        "select t.Code, t.Name, t.Rate, p.Rate as prate, p.ptestcode, p.descr from testlib t "
        "left join PanelRate p on p.tcode = t.Code and p.Panel = ? where t.isMain = 'Y'");
    db::Params params{base::Value(keyText(f.panel))};
    if (f.showProfiles) sql += QStringLiteral(" and (t.ISPF = 'Y' or t.ISPKG = 'Y')");
    if (!f.head.trimmed().isEmpty()) {
        sql += QStringLiteral(" and t.Lcode = ?");
        params.push_back(base::Value(keyText(f.head)));
    }
    if (!f.dept.trimmed().isEmpty()) {
        sql += QStringLiteral(" and t.dcode = ?");
        params.push_back(base::Value(keyText(f.dept)));
    }
    sql += QStringLiteral(" order by ") + orderClause(f.order);
    db::Recordset rs = core::ConnOr(conn).query(sql, params);
    std::vector<PanelRateLine> lines;
    QSet<QString> seen;
    for (; !rs.eof(); rs.moveNext()) {
        PanelRateLine l;
        l.code = core::ToStr(rs.value(0));
        // Two rate rows of one test (two workstations saving at once): the
        // test is listed once, with the first.
        if (seen.contains(codeKey(l.code))) continue;
        seen.insert(codeKey(l.code));
        l.name = core::ToStr(rs.value(1));
        l.ownRate = rs.value(2).isNull() ? QString() : core::ToStr(rs.value(2));
        // Null means no row or a row without a rate; either way code and note stay blank. With a
        // stored -1 only the rate is left out.
        if (!rs.value(3).isNull()) {
            const double rate = core::ToDbl(rs.value(3));
            if (rate != kNoPanelRate) l.panelRate = rate;
            l.ptestcode = core::ToStr(rs.value(4));
            l.descr = core::ToStr(rs.value(5));
        }
        lines.push_back(l);
    }
    return lines;
}

QHash<QString, double> StoredPanelRates(const QString& panel, db::Connection* conn) {
    QHash<QString, double> rates;
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select tcode, Rate from PanelRate where Panel = ?"),
        {base::Value(keyText(panel))});
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = codeKey(core::ToStr(rs.value(0)));
        // A null rate does not claim the key: the rows T1 null and t1 80 give T1 with 80.
        if (rates.contains(key) || rs.value(1).isNull()) continue;
        // A stored -1 is passed on as it is, so the caller has to compare with kNoPanelRate.
        rates.insert(key, core::ToDbl(rs.value(1)));
    }
    return rates;
}

}  // namespace testlib
