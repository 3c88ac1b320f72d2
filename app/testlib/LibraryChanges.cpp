#include "LibraryChanges.h"

#include <QSet>

#include "LibraryScreens.h"
#include "TestLibRecords.h"
#include "Transaction.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/TextUtilities.h"

namespace testlib {

namespace {

double count(db::Connection& c, const QString& sql, const db::Params& values) {
    db::Recordset rs = c.query(sql, values);
    return rs.eof() ? 0 : core::ToDbl(rs.value(0));
}

void exchangeRowSerials(const QString& table, const QString& codeA, double snoA,
                        const QString& codeB, double snoB, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    const QString sql =
        QStringLiteral("update %1 set sno = ?, isUploaded = 0 where code = ?").arg(table);
    c.execute(sql, {snoA, codeA});
    c.execute(sql, {snoB, codeB});
    t.commit();
}

// Depth-first through the membership rows, a main test's own row left out.
bool reaches(db::Connection& c, const QString& from, const QString& target, QSet<QString>& seen,
             QStringList& path) {
    if (seen.contains(core::TrimUpper(from))) return false;
    seen.insert(core::TrimUpper(from));
    db::Recordset rs =
        c.query(QStringLiteral("select scode from testlibtr where mcode = ?"), {from});
    for (; !rs.eof(); rs.moveNext()) {
        const QString member = core::ToStr(rs.value(0)).trimmed();
        if (member.isEmpty() || core::TrimUpper(member) == core::TrimUpper(from)) continue;
        path << member;
        if (core::TrimUpper(member) == core::TrimUpper(target) ||
            reaches(c, member, target, seen, path))
            return true;
        path.removeLast();
    }
    return false;
}

}  // namespace

double BookedRowsOfHead(const QString& headCode, db::Connection* conn) {
    return count(core::ConnOr(conn),
                 QStringLiteral("select count(*) from labtest where tcode in (select code from "
                                "testlib where lcode = ?)"),
                 {headCode});
}

double BookedRowsOfComposite(const QString& code, bool group, db::Connection* conn) {
    return count(core::ConnOr(conn),
                 group ? QStringLiteral("select count(*) from labtest where gcode = ?")
                       : QStringLiteral("select count(*) from labtest where bcode = ?"),
                 {code});
}

bool IsTestBooked(const QString& tcode, db::Connection* conn) {
    return count(core::ConnOr(conn), QStringLiteral("select count(*) from labtest where tcode = ?"),
                 {tcode}) > 0;
}

void ExchangeHeadSerials(const QString& codeA, double snoA, const QString& codeB, double snoB,
                         db::Connection* conn) {
    exchangeRowSerials(QStringLiteral("testlibhead"), codeA, snoA, codeB, snoB, conn);
}

void ExchangeCompositeSerials(const QString& codeA, double snoA, const QString& codeB, double snoB,
                              db::Connection* conn) {
    exchangeRowSerials(QStringLiteral("testlib"), codeA, snoA, codeB, snoB, conn);
}

void ExchangeTestSerials(const QString& codeA, double snoA, const QString& codeB, double snoB,
                         db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    for (const auto& [code, sno] : {std::pair{codeA, snoA}, std::pair{codeB, snoB}}) {
        db::Recordset rs =
            c.query(QStringLiteral("select grp from testlib where code = ?"), {code});
        const QString grp = rs.eof() ? QString() : core::ToStr(rs.value(0));
        c.execute(QStringLiteral("update testlib set sno = ?, isUploaded = 0 where code = ?"),
                  {sno, code});
        c.execute(QStringLiteral("update testlibtr set sno = ? where scode = ? and mcode = ?"),
                  {sno, code, grp});
    }
    t.commit();
}

void RenumberMembers(const QString& composite, const QStringList& membersInOrder,
                     db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    for (int i = 0; i < membersInOrder.size(); ++i)
        if (!membersInOrder[i].trimmed().isEmpty())
            c.execute(QStringLiteral("update testlibtr set sno = ? where mcode = ? and scode = ?"),
                      {double(i + 1), composite, membersInOrder[i]});
    t.commit();
}

double BookedRowsWithResults(const QString& tcode, db::Connection* conn) {
    return count(core::ConnOr(conn),
                 QStringLiteral("select count(*) from labtest where tcode = ? and (isperf = 'Y' or "
                                "isprnt = 'Y')"),
                 {tcode});
}

void RemoveTestFromBookings(const QString& tcode, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    c.execute(QStringLiteral("delete from labtestcult where tcode = ?"), {tcode});
    c.execute(QStringLiteral("delete from labtest where tcode = ?"), {tcode});
    t.commit();
}

void DeleteMember(const QString& composite, const QString& member, db::Connection* conn) {
    core::ConnOr(conn).execute(
        QStringLiteral("delete from testlibtr where mcode = ? and scode = ?"), {composite, member});
}

void DeleteComposite(const QString& code, const QString& flagColumn, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    static const QStringList kinds = {QStringLiteral("ispf"), QStringLiteral("ispkg"),
                                      QStringLiteral("isgrp")};
    if (!kinds.contains(flagColumn.toLower())) return;
    db::Recordset rs = c.query(
        QStringLiteral("select %1 from testlib where code = ?").arg(flagColumn.toLower()), {code});
    if (rs.eof() || !FlagSet(core::ToStr(rs.value(0)))) return;
    DeleteTest(code, &c);
}

QString CompositeCycle(const QString& composite, const QStringList& members, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    for (const QString& m : members) {
        const QString member = m.trimmed();
        if (member.isEmpty()) continue;
        QStringList path{composite.trimmed(), member};
        QSet<QString> seen{core::TrimUpper(composite)};
        if (core::TrimUpper(member) == core::TrimUpper(composite) ||
            reaches(c, member, composite, seen, path))
            return path.join(QStringLiteral(" > "));
    }
    return {};
}

double SaveCompositeMembers(const QString& composite, const QStringList& members,
                            db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    const QString cycle = CompositeCycle(composite, members, &c);
    if (!cycle.isEmpty())
        throw base::Error(
            base::err::InvalidCall,
            QStringLiteral("%1 cannot be a member of itself: %2").arg(composite.trimmed(), cycle));
    Transaction t(c);
    db::Recordset row = c.query(
        QStringLiteral("select rate, ispkg, isgrp, ispf from testlib where code = ?"), {composite});
    const double rate = row.eof() ? 0 : core::ToDbl(row.value(0));
    const bool package = !row.eof() && FlagSet(core::ToStr(row.value(1)));
    const bool group = !row.eof() && FlagSet(core::ToStr(row.value(2)));
    const bool profile = !row.eof() && !package && !group && FlagSet(core::ToStr(row.value(3)));

    // Members are numbered by their place in the list; a place emptied keeps its
    // number unused. A test listed twice is one member, counted once.
    QSet<QString> kept;
    QStringList keptCodes;
    double total = 0;
    for (int i = 0; i < members.size(); ++i) {
        const QString member = members[i].trimmed();
        if (member.isEmpty() || kept.contains(core::TrimUpper(member))) continue;
        kept.insert(core::TrimUpper(member));
        keptCodes << member;
        db::Recordset m =
            c.query(QStringLiteral("select rate from testlib where code = ?"), {member});
        if (!m.eof()) total += core::ToDbl(m.value(0));
        const double n = i + 1;
        // Asked, not judged by the rows an update changed: MariaDB counts a row
        // already holding the number as unchanged.
        if (count(c, QStringLiteral("select count(*) from testlibtr where mcode = ? and scode = ?"),
                  {composite, member}) > 0)
            c.execute(QStringLiteral("update testlibtr set sno = ? where mcode = ? and scode = ?"),
                      {n, composite, member});
        else
            c.execute(QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, ?)"),
                      {composite, member, n});
    }
    // A member taken off the list stops being booked with the composite.
    db::Recordset stored =
        c.query(QStringLiteral("select scode from testlibtr where mcode = ?"), {composite});
    for (; !stored.eof(); stored.moveNext()) {
        const QString member = core::ToStr(stored.value(0));
        if (!kept.contains(core::TrimUpper(member)))
            c.execute(QStringLiteral("delete from testlibtr where mcode = ? and scode = ?"),
                      {composite, member});
    }

    const double discount = total - rate;
    c.execute(
        QStringLiteral("update testlib set narration = ?, disc = ?, isUploaded = 0 where code = ?"),
        {QStringLiteral("Discount of Rs. ") + PlainNumber(discount), package ? discount : 0.0,
         composite});
    if (profile) {
        db::Recordset heads =
            c.query(QStringLiteral(
                        "select h.code from testlibtr t inner join testlib l on l.code = t.scode "
                        "inner join testlibhead h on h.code = l.lcode where t.mcode = ? "
                        "order by h.sno, l.lcode, l.sno, l.code"),
                    {composite});
        if (!heads.eof())
            c.execute(QStringLiteral("update testlib set lcode = ?, isUploaded = 0 where code = ?"),
                      {core::ToStr(heads.value(0)), composite});
    }
    t.commit();
    return discount;
}

}  // namespace testlib
