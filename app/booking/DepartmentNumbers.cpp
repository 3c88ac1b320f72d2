#include "DepartmentNumbers.h"

#include <QMap>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ReadsTogether.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/TextUtilities.h"

namespace booking {

QString getCentreSerialNo(const QString& department, const QString& centre,
                          const base::DateTime& date, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    core::ReadsTogether reads;
    const int settings = reads.add(QStringLiteral("stno, reset, maxno"), "ttt",
                                   QStringLiteral(" from collcentresett where dcode = ? and "
                                                  "coalesce(ccentre, '') = ?"),
                                   {department, centre});
    // Without a daily restart, the largest number is the first of the department's
    // numbered rows in descending order: an index walk from its end, where a max()
    // over the join reads every test row of the department (the server does not
    // turn it into a walk). A blank number never counts as the largest, as with
    // max(); Oracle stores a blank as null. A daily draw reads the day's rows by
    // their date and takes their max().
    const QString from = QStringLiteral(
        " from labtest t inner join labm m on m.labno = t.labno where coalesce(m.collcent, '') "
        "= ? and t.dcode = ?");
    int plain = -1, daily = -1;
    const auto addPlain = [&] {
        plain = reads.add(QStringLiteral("t.dno"), "t",
                          from + (core::IsOracle() ? QStringLiteral(" and t.dno is not null")
                                                   : QStringLiteral(" and t.dno > ''")),
                          {centre, department}, QStringLiteral("t.dno desc"), true);
    };
    const auto addDaily = [&] {
        const base::DateTime day = date.datePart();
        daily = reads.add(
            QStringLiteral("max(t.dno)"), "t",
            from + QStringLiteral(" and t.tdate >= ? and t.tdate <= ?"),
            {centre, department, day, base::DateTime(day.serial() + (23 * 60 + 59) / 1440.0)});
    };
    // A server is sent the plain read of the largest number (an index walk of a
    // few rows) with the settings' read, which then tells whether it counts or
    // the day's read is wanted; elsewhere the settings are read first. The day's
    // read reads the day's rows, so it is sent only when it counts.
    const bool together = conn.dialect() == db::Dialect::MySql;
    if (together) addPlain();
    reads.run(conn);
    db::Recordset& sett = reads.rows(settings);
    QString start, highest;
    bool restarts = false;
    if (!sett.eof()) {
        start = core::ToStr(sett.value(0));
        restarts = core::ToBool(core::ToStr(sett.value(1)));
        highest = core::ToStr(sett.value(2));
    }
    if (restarts)
        addDaily();
    else if (!together)
        addPlain();
    reads.run(conn);
    db::Recordset& rs = reads.rows(restarts ? daily : plain);
    const QString largest = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    QString next = largest.isEmpty() ? start : core::NextCode(largest);
    if (!highest.trimmed().isEmpty() && next > highest) next = start;
    return next;
}

QMap<QString, QString> DepartmentNumbersFor(const BookingDepartments& departments,
                                            bool blankDepartment, const QString& centre,
                                            const base::DateTime& date, Notices& notices,
                                            db::Connection& conn) {
    if (blankDepartment)
        notices.push_back(
            {QStringLiteral("Cannot reset DNO counter because Department code is blank"),
             ui::Exclamation});
    QMap<QString, QString> numbers;
    for (auto it = departments.begin(); it != departments.end(); ++it) {
        if (!it->rowWithout) continue;
        QString number = it->number;
        if (number.isEmpty()) number = getCentreSerialNo(it.key(), centre, date, &conn);
        if (number.trimmed().isEmpty()) {
            notices.push_back({QStringLiteral("Cannot increment DNO counter"), ui::Exclamation});
            continue;
        }
        numbers.insert(it.key(), number);
    }
    return numbers;
}

TestHeadDepartments::TestHeadDepartments(const QStringList& testCodes, core::ReadsTogether& reads)
    : reads_(&reads) {
    // Each code alone, so that the database matches it as it matches a stored row's.
    for (const QString& code : testCodes) {
        if (readOf_.contains(code)) continue;
        readOf_.insert(code, reads.add(QStringLiteral("count(*), max(h.dcode)"), "nt",
                                       QStringLiteral(" from testlib l inner join testlibhead h "
                                                      "on h.code = l.lcode where l.code = ?"),
                                       {code}));
    }
}

std::optional<base::Value> TestHeadDepartments::of(const QString& testCode) const {
    const auto it = readOf_.constFind(testCode);
    if (it == readOf_.constEnd()) return std::nullopt;
    db::Recordset& rs = reads_->rows(*it);
    if (rs.eof() || core::ToDbl(rs.value(0)) <= 0) return std::nullopt;
    return rs.value(1);
}

void SetDepartmentNumbers(const QString& labNo, const QString& centre, const base::DateTime& date,
                          Notices& notices, db::Connection* connArg,
                          const std::optional<QString>& lbdno) {
    db::Connection& conn = core::ConnOr(connArg);
    QString on =
        lbdno ? *lbdno
              : core::GetSetting(QStringLiteral("lbdno"), QStringLiteral("N"), nullptr, &conn);
    if (!core::ToBool(on)) return;
    const QString head = QStringLiteral(
        "select h.dcode from testlib l inner join testlibhead h on h.code = l.lcode where "
        "l.code = labtest.tcode");
    conn.execute(QStringLiteral("update labtest set dcode = (") + head +
                     QStringLiteral(") where labno = ? and exists (") + head + QLatin1Char(')'),
                 {labNo});

    BookingDepartments departments;
    bool blankDepartment = false;
    db::Recordset rs = conn.query(
        QStringLiteral("select distinct dcode, dno from labtest where labno = ?"), {labNo});
    for (; !rs.eof(); rs.moveNext()) {
        const QString dcode = core::ToStr(rs.value(0)).trimmed();
        const QString dno = core::ToStr(rs.value(1)).trimmed();
        if (dcode.isEmpty()) {
            blankDepartment = true;
            continue;
        }
        RowDepartment& d = departments[dcode];
        if (dno.isEmpty())
            d.rowWithout = true;
        else if (dno > d.number)
            d.number = dno;
    }
    const QMap<QString, QString> numbers =
        DepartmentNumbersFor(departments, blankDepartment, centre, date, notices, conn);
    for (auto it = numbers.begin(); it != numbers.end(); ++it)
        conn.execute(QStringLiteral("update labtest set dno = ? where labno = ? and dcode = ? and "
                                    "(dno is null or dno = '')"),
                     {it.value(), labNo, it.key()});
}

}  // namespace booking
