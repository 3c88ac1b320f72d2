#include "CompositeExpansion.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"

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

}  // namespace

ItemRowsRead::ItemRowsRead(const QStringList& codes, core::ReadsTogether& reads)
    : codes_(codes), places_(core::CodePlaces::of(codes)) {
    if (!places_ || codes.isEmpty()) return;
    members_ = reads.add(QStringLiteral("t.mcode, t.scode, l.ismain"), "ttt",
                         QStringLiteral(" from testlibtr t left join testlib l on l.code = "
                                        "t.scode where t.mcode in (") +
                             places_->marks() + QLatin1Char(')'),
                         places_->values(), QStringLiteral("t.sno"));
    names_ = reads.add(
        QStringLiteral("code, name"), "tt",
        QStringLiteral(" from testlib where code in (") + places_->marks() + QLatin1Char(')'),
        places_->values());
}

std::optional<std::vector<MemberRows>> ItemRowsRead::members(core::ReadsTogether& reads) const {
    if (!places_) return std::nullopt;
    std::vector<MemberRows> rows(size_t(codes_.size()));
    if (members_ < 0) return rows;
    for (db::Recordset& rs = reads.rows(members_); !rs.eof(); rs.moveNext()) {
        const int at = places_->placeOf(rs.value(0));
        if (at < 0) return std::nullopt;
        rows[size_t(at)].emplace_back(core::ToStr(rs.value(1)), core::ToStr(rs.value(2)));
    }
    return rows;
}

std::optional<QStringList> ItemRowsRead::names(core::ReadsTogether& reads) const {
    if (!places_) return std::nullopt;
    QStringList names = codes_;
    if (names_ < 0) return names;
    for (db::Recordset& rs = reads.rows(names_); !rs.eof(); rs.moveNext()) {
        const int at = places_->placeOf(rs.value(0));
        if (at < 0) return std::nullopt;
        names[at] = core::ToStr(rs.value(1));
    }
    return names;
}

std::optional<std::vector<MemberRows>> ReadMemberRows(const QStringList& codes,
                                                      db::Connection& conn) {
    core::ReadsTogether reads;
    const ItemRowsRead read(codes, reads);
    reads.run(conn);
    return read.members(reads);
}

std::optional<QStringList> ReadTestNames(const QStringList& codes, db::Connection& conn) {
    core::ReadsTogether reads;
    const ItemRowsRead read(codes, reads);
    reads.run(conn);
    return read.names(reads);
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
