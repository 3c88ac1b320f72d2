#include "DepartmentNumbers.h"

#include <QMap>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ReadsTogether.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/TextUtilities.h"

namespace booking {

CentreNumberDraw::CentreNumberDraw(const QString& department, const QString& centre,
                                   const base::DateTime& date, core::ReadsTogether& reads,
                                   db::Connection& conn)
    : department_(department), centre_(centre), date_(date), reads_(&reads) {
    settings_ = reads.add(QStringLiteral("stno, reset, maxno"), "ttt",
                          QStringLiteral(" from collcentresett where dcode = ? and "
                                         "coalesce(ccentre, '') = ?"),
                          {department, centre});
    // A server is sent the plain read of the largest number (an index walk of a
    // few rows) with the settings' read, which then tells whether it counts or
    // the day's read is wanted; elsewhere the settings are read first. The day's
    // read reads the day's rows, so it is sent only when it counts.
    together_ = conn.dialect() == db::Dialect::MySql;
    if (together_) addPlain();
}

// Without a daily restart, the largest number is the first of the department's
// numbered rows in descending order: an index walk from its end, where a max()
// over the join reads every test row of the department (the server does not
// turn it into a walk). A blank number never counts as the largest, as with
// max(); Oracle stores a blank as null. A daily draw reads the day's rows by
// their date and takes their max().
QString CentreNumberDraw::from() {
    return QStringLiteral(
        " from labtest t inner join labm m on m.labno = t.labno where coalesce(m.collcent, '') "
        "= ? and t.dcode = ?");
}

void CentreNumberDraw::addPlain() {
    plain_ = reads_->add(QStringLiteral("t.dno"), "t",
                         from() + (core::IsOracle() ? QStringLiteral(" and t.dno is not null")
                                                    : QStringLiteral(" and t.dno > ''")),
                         {centre_, department_}, QStringLiteral("t.dno desc"), true);
}

QString CentreNumberDraw::next(db::Connection& conn) {
    db::Recordset& sett = reads_->rows(settings_);
    QString start, highest;
    bool restarts = false;
    if (!sett.eof()) {
        start = core::ToStr(sett.value(0));
        restarts = core::ToBool(core::ToStr(sett.value(1)));
        highest = core::ToStr(sett.value(2));
    }
    int daily = -1;
    if (restarts) {
        const base::DateTime day = date_.datePart();
        daily = reads_->add(
            QStringLiteral("max(t.dno)"), "t",
            from() + QStringLiteral(" and t.tdate >= ? and t.tdate <= ?"),
            {centre_, department_, day, base::DateTime(day.serial() + (23 * 60 + 59) / 1440.0)});
    } else if (!together_) {
        addPlain();
    }
    reads_->run(conn);
    db::Recordset& rs = reads_->rows(restarts ? daily : plain_);
    const QString largest = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    QString next = largest.isEmpty() ? start : core::NextCode(largest);
    if (!highest.trimmed().isEmpty() && next > highest) next = start;
    return next;
}

QString getCentreSerialNo(const QString& department, const QString& centre,
                          const base::DateTime& date, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    core::ReadsTogether reads;
    CentreNumberDraw draw(department, centre, date, reads, conn);
    reads.run(conn);
    return draw.next(conn);
}

QMap<QString, QString> DepartmentNumbersFor(const BookingDepartments& departments,
                                            bool blankDepartment, const QString& centre,
                                            const base::DateTime& date, Notices& notices,
                                            db::Connection& conn, CentreNumberDraws* sent) {
    if (blankDepartment)
        notices.push_back(
            {QStringLiteral("Cannot reset DNO counter because Department code is blank"),
             ui::Exclamation});
    QMap<QString, QString> numbers;
    for (auto it = departments.begin(); it != departments.end(); ++it) {
        if (!it->rowWithout) continue;
        QString number = it->number;
        if (number.isEmpty()) {
            const auto draw = sent ? sent->find(it.key()) : CentreNumberDraws::iterator();
            number = sent && draw != sent->end() ? draw->second->next(conn)
                                                 : getCentreSerialNo(it.key(), centre, date, &conn);
        }
        if (number.trimmed().isEmpty()) {
            notices.push_back({QStringLiteral("Cannot increment DNO counter"), ui::Exclamation});
            continue;
        }
        numbers.insert(it.key(), number);
    }
    return numbers;
}

namespace {

const QString kHeadsJoin =
    QStringLiteral(" from testlib l inner join testlibhead h on h.code = l.lcode where l.code ");

}  // namespace

TestHeadDepartments::TestHeadDepartments(const QStringList& testCodes, core::ReadsTogether& reads)
    : reads_(&reads) {
    for (const QString& code : testCodes)
        if (!codes_.contains(code)) codes_ << code;
    // All the codes in one read where each row tells which code it is (CodePlaces);
    // otherwise each code alone, so that the database matches it as it matches a
    // stored row's.
    places_ = core::CodePlaces::of(codes_);
    if (places_ && !codes_.isEmpty())
        together_ =
            reads.add(QStringLiteral("l.code, h.dcode"), "tt",
                      kHeadsJoin + QStringLiteral("in (") + places_->marks() + QLatin1Char(')'),
                      places_->values());
    else
        readAlone();
}

void TestHeadDepartments::readAlone() {
    for (const QString& code : codes_)
        readOf_.insert(code, reads_->add(QStringLiteral("count(*), max(h.dcode)"), "nt",
                                         kHeadsJoin + QStringLiteral("= ?"), {code}));
}

void TestHeadDepartments::settle(db::Connection& conn) {
    if (together_ < 0) return;
    QMap<QString, std::optional<base::Value>> found;
    bool told = true;
    for (db::Recordset& rs = reads_->rows(together_); told && !rs.eof(); rs.moveNext()) {
        const int at = places_->placeOf(rs.value(0));
        // A row that is none of the codes as written, or a second row of one code,
        // is told apart only by reading each code alone.
        told = at >= 0 && !found.contains(codes_[at]);
        if (told) found.insert(codes_[at], rs.value(1));
    }
    together_ = -1;
    if (told) {
        found_ = std::move(found);
        return;
    }
    readAlone();
    reads_->run(conn);
}

std::optional<base::Value> TestHeadDepartments::of(const QString& testCode) const {
    const auto it = readOf_.constFind(testCode);
    if (it == readOf_.constEnd()) return found_.value(testCode);
    db::Recordset& rs = reads_->rows(*it);
    if (rs.eof() || core::ToDbl(rs.value(0)) <= 0) return std::nullopt;
    return rs.value(1);
}

NumbersAtInsertReads::NumbersAtInsertReads(const QStringList& testCodes,
                                           const QStringList& lineDepartments,
                                           const QString& centre, const base::DateTime& date,
                                           core::ReadsTogether& reads, db::Connection& conn)
    : testCodes_(testCodes),
      lineDepartments_(lineDepartments),
      centre_(centre),
      date_(date),
      heads_(testCodes, reads) {
    // The draws of the lines' own departments go with the heads' reads: a head
    // mostly gives its tests the department their lines name.
    for (const QString& line : lineDepartments) {
        const QString dcode = line.trimmed();
        if (!dcode.isEmpty() && !draws_.count(dcode))
            draws_.emplace(dcode,
                           std::make_unique<CentreNumberDraw>(dcode, centre, date, reads, conn));
    }
}

bool NumbersAtInsertReads::madeFor(const QStringList& testCodes, const QStringList& lineDepartments,
                                   const QString& centre, const base::DateTime& date) const {
    return testCodes == testCodes_ && lineDepartments == lineDepartments_ && centre == centre_ &&
           date == date_;
}

std::optional<NumbersAtInsert> NumbersAtInsertReads::numbers(Notices& notices,
                                                             db::Connection& conn) {
    heads_.settle(conn);
    NumbersAtInsert out;
    BookingDepartments departments;
    bool blankDepartment = false;
    for (qsizetype i = 0; i < testCodes_.size(); ++i) {
        const std::optional<base::Value> head = heads_.of(testCodes_[i]);
        const base::Value department = head ? *head : base::Value(lineDepartments_[i]);
        if (department.isNull()) return std::nullopt;
        out.rowDepartments.push_back(department);
        const QString dcode = core::ToStr(department).trimmed();
        if (dcode.isEmpty())
            blankDepartment = true;
        else
            departments[dcode].rowWithout = true;
    }
    out.numbers =
        DepartmentNumbersFor(departments, blankDepartment, centre_, date_, notices, conn, &draws_);
    return out;
}

std::optional<NumbersAtInsert> DepartmentNumbersAtInsert(const QStringList& testCodes,
                                                         const QStringList& lineDepartments,
                                                         const QString& centre,
                                                         const base::DateTime& date,
                                                         Notices& notices, db::Connection& conn,
                                                         NumbersAtInsertReads* sent) {
    if (sent && sent->madeFor(testCodes, lineDepartments, centre, date))
        return sent->numbers(notices, conn);
    core::ReadsTogether reads;
    NumbersAtInsertReads own(testCodes, lineDepartments, centre, date, reads, conn);
    reads.run(conn);
    return own.numbers(notices, conn);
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
