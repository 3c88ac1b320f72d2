#include "CompositeExpansion.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"

#include <QHash>
#include <QSet>

namespace booking {

namespace {

QString key(const QString& code) {
    return code.trimmed().toUpper();
}

const QString kMembers = QStringLiteral(
    "select t.scode, l.ismain from testlibtr t left join testlib l on l.code = t.scode where "
    "t.mcode = ? order by t.sno");

MemberRows readMembers(const QString& code, db::Connection& conn) {
    // Member and main-item flag in one read: one statement per expanded item.
    db::Recordset rs = conn.query(kMembers, {code});
    MemberRows rows;
    for (; !rs.eof(); rs.moveNext())
        rows.emplace_back(core::ToStr(rs.value(0)), core::ToStr(rs.value(1)));
    return rows;
}

void expand(const QString& code, const MemberRows& rows, std::vector<clstestbook>& result,
            const BookedItem& item, int& counter, std::vector<clstestbook>& repeatCheck,
            db::Connection& conn, QStringList& path) {
    path << code.trimmed();
    for (const auto& [member, ismain] : rows) {
        if (counter >= 32767)
            throw base::Error::standard(base::err::Overflow, QStringLiteral("expandProfileTests"));
        ++counter;
        clstestbook rec;
        rec.scode = member;
        rec.rate = item.rate;
        rec.STCODE = item.bookedCode;
        rec.DEPCODE = item.department;
        rec.GCODE = item.groupCode;
        rec.booksno = counter;
        rec.CONSA = item.consa;
        rec.consp = item.consp;
        rec.ttax = item.ttax;
        rec.ttaxamt = item.ttaxamt;
        const QString memberKey = key(member);
        bool repeated = false;
        for (const clstestbook& r : repeatCheck)
            if (key(r.scode) == memberKey) {
                repeated = true;
                break;
            }
        if (!repeated) {
            result.push_back(rec);
            repeatCheck.push_back(rec);
        }
        if (memberKey != key(code) && ismain == QLatin1String("Y")) {
            for (const QString& open : path)
                if (key(open) == memberKey) {
                    QStringList chain = path.mid(path.indexOf(open));
                    chain << member.trimmed();
                    throw base::Error(base::err::InvalidCall, CompositeCycleMessage(chain),
                                      QStringLiteral("expandProfileTests"));
                }
            expand(member, readMembers(member, conn), result, item, counter, repeatCheck, conn,
                   path);
        }
    }
    path.removeLast();
}

bool plain(const QString& code) {
    for (QChar c : code)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    return true;
}

// Where each code stands among the codes, by its text as written without regard
// to letter case: both databases hold such texts equal. Nothing when a code is
// not plain or two codes are alike but for case or trailing blanks, which one
// database holds equal and the other not.
std::optional<QHash<QString, int>> placesOf(const QStringList& codes) {
    QHash<QString, int> places;
    QSet<QString> alike;
    for (int i = 0; i < codes.size(); ++i) {
        if (!plain(codes[i])) return std::nullopt;
        QString bare = codes[i].toUpper();
        while (bare.endsWith(QLatin1Char(' '))) bare.chop(1);
        if (alike.contains(bare)) return std::nullopt;
        alike.insert(bare);
        places.insert(codes[i].toUpper(), i);
    }
    return places;
}

int placeOf(const QHash<QString, int>& places, const base::Value& v) {
    const QString code = core::ToStr(v);
    return plain(code) ? places.value(code.toUpper(), -1) : -1;
}

QString marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

db::Params paramsOf(const QStringList& codes) {
    db::Params p;
    for (const QString& c : codes) p.push_back(c);
    return p;
}

}  // namespace

std::optional<std::vector<MemberRows>> ReadMemberRows(const QStringList& codes,
                                                      db::Connection& conn) {
    const auto places = placesOf(codes);
    if (!places) return std::nullopt;
    std::vector<MemberRows> rows(size_t(codes.size()));
    if (codes.isEmpty()) return rows;
    db::Recordset rs = conn.query(
        QStringLiteral("select t.mcode, t.scode, l.ismain from testlibtr t left join testlib l "
                       "on l.code = t.scode where t.mcode in (") +
            marks(int(codes.size())) + QStringLiteral(") order by t.sno"),
        paramsOf(codes));
    for (; !rs.eof(); rs.moveNext()) {
        const int at = placeOf(*places, rs.value(0));
        if (at < 0) return std::nullopt;
        rows[size_t(at)].emplace_back(core::ToStr(rs.value(1)), core::ToStr(rs.value(2)));
    }
    return rows;
}

std::optional<QStringList> ReadTestNames(const QStringList& codes, db::Connection& conn) {
    const auto places = placesOf(codes);
    if (!places) return std::nullopt;
    QStringList names = codes;
    if (codes.isEmpty()) return names;
    db::Recordset rs = conn.query(QStringLiteral("select code, name from testlib where code in (") +
                                      marks(int(codes.size())) + QLatin1Char(')'),
                                  paramsOf(codes));
    for (; !rs.eof(); rs.moveNext()) {
        const int at = placeOf(*places, rs.value(0));
        if (at < 0) return std::nullopt;
        names[at] = core::ToStr(rs.value(1));
    }
    return names;
}

QString CompositeCycleMessage(const QStringList& chain) {
    return QStringLiteral("The test library holds a cycle: ") + chain.first() +
           QStringLiteral(" contains itself through ") + chain.join(QStringLiteral(" > ")) +
           QStringLiteral(". Correct its members in the test library before booking it.");
}

void expandProfileTests(const QString& code, std::vector<clstestbook>& result,
                        const BookedItem& item, int& counter, std::vector<clstestbook>& repeatCheck,
                        db::Connection* conn) {
    QStringList path;
    db::Connection& c = core::ConnOr(conn);
    expand(code, readMembers(code, c), result, item, counter, repeatCheck, c, path);
}

void expandProfileTests(const QString& code, const MemberRows& rows,
                        std::vector<clstestbook>& result, const BookedItem& item, int& counter,
                        std::vector<clstestbook>& repeatCheck, db::Connection* conn) {
    QStringList path;
    expand(code, rows, result, item, counter, repeatCheck, core::ConnOr(conn), path);
}

}  // namespace booking
