#include "CompositeExpansion.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"

namespace booking {

namespace {

QString key(const QString& code) {
    return code.trimmed().toUpper();
}

void expand(const QString& code, std::vector<clstestbook>& result, const BookedItem& item,
            int& counter, std::vector<clstestbook>& repeatCheck, db::Connection& conn,
            QStringList& path) {
    path << code.trimmed();
    // Member and main-item flag in one read: one statement per expanded item.
    db::Recordset rs = conn.query(
        QStringLiteral("select t.scode, l.ismain from testlibtr t left join testlib l on "
                       "l.code = t.scode where t.mcode = ? order by t.sno"),
        {code});
    for (; !rs.eof(); rs.moveNext()) {
        if (counter >= 32767)
            throw base::Error::standard(base::err::Overflow, QStringLiteral("expandProfileTests"));
        ++counter;
        const QString member = core::ToStr(rs.value(0));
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
        if (memberKey != key(code) && core::ToStr(rs.value(1)) == QLatin1String("Y")) {
            for (const QString& open : path)
                if (key(open) == memberKey) {
                    QStringList chain = path.mid(path.indexOf(open));
                    chain << member.trimmed();
                    throw base::Error(base::err::InvalidCall, CompositeCycleMessage(chain),
                                      QStringLiteral("expandProfileTests"));
                }
            expand(member, result, item, counter, repeatCheck, conn, path);
        }
    }
    path.removeLast();
}

}  // namespace

QString CompositeCycleMessage(const QStringList& chain) {
    return QStringLiteral("The test library holds a cycle: ") + chain.first() +
           QStringLiteral(" contains itself through ") + chain.join(QStringLiteral(" > ")) +
           QStringLiteral(". Correct its members in the test library before booking it.");
}

void expandProfileTests(const QString& code, std::vector<clstestbook>& result,
                        const BookedItem& item, int& counter, std::vector<clstestbook>& repeatCheck,
                        db::Connection* conn) {
    QStringList path;
    expand(code, result, item, counter, repeatCheck, core::ConnOr(conn), path);
}

}  // namespace booking
