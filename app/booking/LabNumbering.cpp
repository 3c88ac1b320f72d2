#include "LabNumbering.h"

#include <QDate>
#include <algorithm>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "platform/ui/Prompter.h"

namespace booking {
namespace {

constexpr int kDepartmentCounterAttempts = 1000;

// A LIKE pattern that matches the text itself, whatever it holds.
QString likePrefix(const QString& text) {
    QString p;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p;
}

const QString kEscape = QStringLiteral(" escape '\\'");

bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The number after `number` in its series: its digits increased by one, growing
// by a digit instead of wrapping to zeros.
QString increment(const QString& prefix, const QString& digits) {
    QString d = digits;
    int i = d.size() - 1;
    for (; i >= 0; --i) {
        if (d.at(i) == QLatin1Char('9')) {
            d[i] = QLatin1Char('0');
        } else {
            d[i] = QChar(d.at(i).unicode() + 1);
            break;
        }
    }
    if (i < 0) d.prepend(QLatin1Char('1'));
    return prefix + d;
}

// The next number of a series: the prefix followed by at least `width` digits,
// among the rows the condition picks. The largest stored number of each width is
// read with an index-friendly LIKE; a wider width is looked at only when the
// narrower one is full (all nines).
QString nextInSeries(const QString& table, const QString& column, const QString& prefix, int width,
                     const QString& condition, const db::Params& params, db::Connection& conn) {
    QString best;
    for (int w = width; w <= 18; ++w) {
        QString where = QStringLiteral(" from ") + table + QStringLiteral(" where ") + column +
                        QStringLiteral(" like ?") + kEscape;
        if (!condition.isEmpty()) where += QStringLiteral(" and ") + condition;
        const QString sql = QStringLiteral("select ") + column + where;
        db::Params p = params;
        p.insert(p.begin(), base::Value(likePrefix(prefix) + QString(w, QLatin1Char('_'))));
        db::Recordset max =
            conn.query(QStringLiteral("select max(") + column + QLatin1Char(')') + where, p);
        QString found = max.eof() ? QString() : core::ToStr(max.value(0)).trimmed();
        if (!found.isEmpty() && !allDigits(found.mid(prefix.size()))) {
            // A number typed by hand in another form: only the numeric ones count.
            found.clear();
            db::Recordset all = conn.query(sql, p);
            for (; !all.eof(); all.moveNext()) {
                const QString v = core::ToStr(all.value(0)).trimmed();
                if (allDigits(v.mid(prefix.size())) && v.size() == prefix.size() + w && v > found)
                    found = v;
            }
        }
        if (found.isEmpty()) break;
        best = found;
        if (found.mid(prefix.size()) != QString(w, QLatin1Char('9'))) break;
    }
    if (best.isEmpty()) return prefix + QString::number(1).rightJustified(width, QLatin1Char('0'));
    return increment(prefix, best.mid(prefix.size()));
}

}  // namespace

LabNoSeries ChooseLabNoSeries(bool departmentWise, bool dayWise, const QString& department,
                              db::Connection* conn) {
    if (departmentWise) {
        QString dsno = core::LookupByCode(department, QStringLiteral("dept"), conn, nullptr,
                                          QStringLiteral("dsno"));
        return core::ToBool(dsno) ? LabNoSeries::DepartmentDay : LabNoSeries::Department;
    }
    return dayWise ? LabNoSeries::Day : LabNoSeries::Standard;
}

namespace {
// The width of LABM.labno and of the lab number of every table that holds one.
constexpr int kLabNoWidth = 10;

QString seriesLabNo(const QString& department, const base::DateTime& date, bool departmentWise,
                    bool dayWise, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString dept = department.trimmed();
    const QString dayPrefix = dept.left(1) + date.format(QStringLiteral("yyMMdd"));
    const QString labm = QStringLiteral("labm"), labno = QStringLiteral("labno");
    const QString day = QStringLiteral("tdate >= ? and tdate < ?");
    const db::Params dayParams{base::Value(core::DayStart(date)),
                               base::Value(core::DayStart(date).addDays(1))};
    switch (ChooseLabNoSeries(departmentWise, dayWise, dept, connArg)) {
        case LabNoSeries::DepartmentDay: {
            db::Params p = dayParams;
            p.push_back(base::Value(dept));
            return nextInSeries(labm, labno, dayPrefix, 3, day + QStringLiteral(" and dcode = ?"),
                                p, conn);
        }
        case LabNoSeries::Day:
            return nextInSeries(labm, labno, dayPrefix, 3, day, dayParams, conn);
        case LabNoSeries::Department:
            return nextInSeries(labm, labno, dept.left(2) + QLatin1Char('-'), 7,
                                QStringLiteral("dcode = ?"), {base::Value(dept)}, conn);
        case LabNoSeries::Standard:
            break;
    }
    return nextInSeries(labm, labno, QStringLiteral("LB-"), 7, QString(), {}, conn);
}
}  // namespace

QString SeriesLabNo(const QString& department, const base::DateTime& date, bool departmentWise,
                    bool dayWise, db::Connection* conn) {
    const QString next = seriesLabNo(department, date, departmentWise, dayWise, conn);
    return next.size() > kLabNoWidth ? QString() : next;
}

bool LabNoExists(const QString& labNo, db::Connection* conn) {
    return !core::ConnOr(conn)
                .query(QStringLiteral("select labno from labm where labno = ?"), {labNo})
                .eof();
}

bool ReceiptNoUsed(const QString& receiptNo, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    return !conn.query(QStringLiteral("select labno from labm where rctno = ?"), {receiptNo})
                .eof() ||
           !conn.query(QStringLiteral("select rectno from payment where rectno = ?"), {receiptNo})
                .eof();
}

QString NextDeptLabNo(const QString& department, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString read = QStringLiteral("select cval from Corvantis_labcounter where dcode = ?");
    db::Recordset rs = conn.query(read, {department});
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("No counter definition for (") + department +
                   QStringLiteral(")."));
        return {};
    }
    base::Value stored = rs.value(0);
    QString candidate;
    for (int attempt = 0; attempt < kDepartmentCounterAttempts; ++attempt) {
        const QString last = core::ToStr(stored).trimmed();
        const QString next = core::NextCode(last);
        if (next.trimmed().isEmpty()) {
            ui::msgBox(QStringLiteral("Return Counter is blank for ") + department +
                       QStringLiteral(" . Please contact your system administrator immediately."));
            return {};
        }
        if (!core::IsLaterCode(next, last))
            throw base::Error(
                6,
                QStringLiteral("Counter of department ") + department +
                    QStringLiteral(" has reached its last value ") + last +
                    QStringLiteral(" and cannot hand out another without being reset."),
                QStringLiteral("NextDeptLabNo"));
        const std::int64_t changed =
            stored.isNull()
                ? conn.execute(QStringLiteral("update Corvantis_labcounter set cval = ? where "
                                              "dcode = ? and cval is null"),
                               {next, department})
                : conn.execute(QStringLiteral("update Corvantis_labcounter set cval = ? where "
                                              "dcode = ? and cval = ?"),
                               {next, department, stored});
        if (changed == 0) {
            // Another workstation drew in between: go on from the value it stored.
            db::Recordset again = conn.query(read, {department});
            if (again.eof()) return {};
            stored = again.value(0);
            continue;
        }
        candidate = next;
        const bool used =
            LabNoExists(next, &conn) ||
            !conn.query(QStringLiteral("select labno from labbilltr where labno = ?"), {next})
                 .eof();
        if (!used) return next;
        stored = base::Value(next);
    }
    ui::msgBox(QStringLiteral("SORRY NO NEW UNIQUE labno CAN BE GENERATED.CURRENT LAB No IS ") +
                   candidate +
                   QStringLiteral(" AND THIS NO. IS ALREADY THERE IN TRANSACTION.   PLEASE "
                                  "CONSULT YOUR SYSTEM ADMINISTRATOR IMMEDIATELY. "),
               ui::Critical);
    return candidate;
}

QString NextSeriesReceiptNo(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString prefix = QStringLiteral("R-");
    const QString fromBookings =
        nextInSeries(QStringLiteral("labm"), QStringLiteral("rctno"), prefix, 8, {}, {}, conn);
    const QString fromPayments =
        nextInSeries(QStringLiteral("payment"), QStringLiteral("rectno"), prefix, 8, {}, {}, conn);
    return QString::compare(fromBookings, fromPayments, Qt::CaseInsensitive) > 0 ? fromBookings
                                                                                 : fromPayments;
}

bool IsLabCancelled(QString& labNo, const QString& receiptNo, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    if (labNo.trimmed().isEmpty()) {
        db::Recordset rs =
            conn.query(QStringLiteral("select labno from labm where rctno = ?"), {receiptNo});
        labNo = rs.eof() ? QString() : core::ToStr(rs.value(0));
        if (labNo.trimmed().isEmpty()) return false;
    }
    db::Recordset rs =
        conn.query(QStringLiteral("select cancellab from labm where labno = ?"), {labNo});
    if (rs.eof()) return false;
    return qRound(core::ToDbl(rs.value(0))) == 1;
}

void AgeBetweenDates(const base::DateTime& first, const base::DateTime& second, int& years,
                     int& months, int& days) {
    QDate start = first.date(), end = second.date();
    if (start > end) std::swap(start, end);
    int borrow = 0;
    if (start.day() > end.day()) borrow = start.daysInMonth();
    if (borrow != 0) {
        days = end.day() + borrow - start.day();
        borrow = 1;
    } else {
        days = end.day() - start.day();
    }
    if (start.month() + borrow > end.month()) {
        months = end.month() + 12 - (start.month() + borrow);
        borrow = 1;
    } else {
        months = end.month() - (start.month() + borrow);
        borrow = 0;
    }
    years = end.year() - (start.year() + borrow);
}

}  // namespace booking
