/*
 * Finds the number for a new booking in one of two ways and answers questions about bookings
 * already stored. SeriesLabNo picks a series from the settings, reads its largest number in labm
 * and works out the next one without storing it, so the result is only a candidate; NewSeriesLabNo
 * tests it with LabNoExists and steps on. NextDeptLabNo instead writes the new value to the
 * department's counter row first and then checks whether a booking uses it. The remaining
 * functions read a booking's cancelled state and compute ages.
 */
#include "LabNumbering.h"

#include <QDate>
#include <algorithm>

#include "app/core/AppState.h"
#include "app/core/CodeSeries.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "platform/ui/Prompter.h"

namespace booking {
namespace {

// Bounds the loop of NextDeptLabNo. An update lost to another workstation uses up an attempt just
// as a number already in use does.
constexpr int kDepartmentCounterAttempts = 1000;

// The next number of a series: the prefix followed by at least `width` digits,
// among the rows the condition picks (the series' largest stored number, grown
// by a digit when its width is full).
QString nextInSeries(const QString& table, const QString& column, const QString& prefix, int width,
                     const QString& condition, const db::Params& params, db::Connection& conn,
                     QString* largest) {
    const QString best =
        core::LargestSeriesCode(table, column, prefix, width, 18, condition, params, conn);
    // Set before the empty check, so a series without numbers hands back "" and not whatever the
    // caller's string held.
    if (largest) *largest = best;
    // With prefix "LB-" and width 7 the first number is "LB-0000001".
    if (best.isEmpty()) return prefix + QString::number(1).rightJustified(width, QLatin1Char('0'));
    return core::NextSeriesCode(prefix, best);
}

}  // namespace

LabNoSeries ChooseLabNoSeries(bool departmentWise, bool dayWise, const QString& department,
                              db::Connection* conn) {
    // The department setting wins: once it is on, dayWise is not looked at, and the department's
    // dsno alone decides whether its numbers restart by day.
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
                    bool dayWise, db::Connection* connArg, QString* largest) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString dept = department.trimmed();
    // One letter and six date digits leave three places of the ten for the serial, so H240305999
    // is the last that fits. A blank department gives a six-character prefix and leaves room for a
    // fourth digit.
    const QString dayPrefix = dept.left(1) + date.format(QStringLiteral("yyMMdd"));
    const QString labm = QStringLiteral("labm"), labno = QStringLiteral("labno");
    // The upper bound is the next midnight, exclusive, so bookings stored with a time of day count
    // and those of the following day do not.
    const QString day = QStringLiteral("tdate >= ? and tdate < ?");
    const db::Params dayParams{base::Value(core::DayStart(date)),
                               base::Value(core::DayStart(date).addDays(1))};
    switch (ChooseLabNoSeries(departmentWise, dayWise, dept, connArg)) {
        case LabNoSeries::DepartmentDay: {
            // The department goes in last because its placeholder follows the two dates.
            // Departments sharing a first letter share this prefix but count only their own rows,
            // so the candidate may already be taken by the other one.
            db::Params p = dayParams;
            p.push_back(base::Value(dept));
            return nextInSeries(labm, labno, dayPrefix, 3, day + QStringLiteral(" and dcode = ?"),
                                p, conn, largest);
        }
        case LabNoSeries::Day:
            return nextInSeries(labm, labno, dayPrefix, 3, day, dayParams, conn, largest);
        case LabNoSeries::Department:
            return nextInSeries(labm, labno, dept.left(2) + QLatin1Char('-'), 7,
                                QStringLiteral("dcode = ?"), {base::Value(dept)}, conn, largest);
        case LabNoSeries::Standard:
            break;
    }
    return nextInSeries(labm, labno, QStringLiteral("LB-"), 7, QString(), {}, conn, largest);
}
}  // namespace

QString SeriesLabNo(const QString& department, const base::DateTime& date, bool departmentWise,
                    bool dayWise, db::Connection* conn, QString* largest) {
    const QString next = seriesLabNo(department, date, departmentWise, dayWise, conn, largest);
    // `largest` is already filled when the result is blank; NewSeriesLabNo relies on that to name
    // the last number of an exhausted series.
    return next.size() > kLabNoWidth ? QString() : next;
}

bool LabNoExists(const QString& labNo, db::Connection* conn) {
    // There is no filter on cancellation: a cancelled booking keeps its row, so its number still
    // counts as taken.
    return !core::ConnOr(conn)
                .query(QStringLiteral("select labno from labm where labno = ?"), {labNo})
                .eof();
}

QString NextDeptLabNo(const QString& department, db::Connection* connArg, core::Notices* notices) {
    db::Connection& conn = core::ConnOr(connArg);
    const auto tell = [notices](const QString& text, int style = ui::OkOnly) {
        if (notices)
            notices->push_back({text, style});
        else
            ui::msgBox(text, style);
    };
    // Locking reads: inside the caller's transaction a plain read would answer from
    // its snapshot and never see another workstation's draw.
    const auto read = [&] {
        return conn.queryForUpdate(QStringLiteral("Corvantis_labcounter"), QStringLiteral("cval"),
                                   QStringLiteral("dcode = ?"), {department});
    };
    db::Recordset rs = read();
    if (rs.eof()) {
        tell(QStringLiteral("No counter definition for (") + department + QStringLiteral(")."));
        return {};
    }
    // Kept as read, untrimmed and possibly null, because the update below compares it with the
    // column; only the copy used to work out the next code is trimmed.
    base::Value stored = rs.value(0);
    QString candidate;
    for (int attempt = 0; attempt < kDepartmentCounterAttempts; ++attempt) {
        const QString last = core::ToStr(stored).trimmed();
        const QString next = core::NextCode(last);
        if (next.trimmed().isEmpty()) {
            tell(QStringLiteral("Return Counter is blank for ") + department +
                 QStringLiteral(" . Please contact your system administrator immediately."));
            return {};
        }
        // A next code that does not sort after the last one means the counter has wrapped, as 999
        // to 000 would. The check comes before the update, so the counter keeps its last value.
        if (!core::IsLaterCode(next, last))
            throw base::Error(
                6,
                QStringLiteral("Counter of department ") + department +
                    QStringLiteral(" has reached its last value ") + last +
                    QStringLiteral(" and cannot hand out another without being reset."),
                QStringLiteral("NextDeptLabNo"));
        // The update succeeds only while the row still holds the value this draw started from.
        // Null needs its own statement, since "cval = null" matches no row in SQL.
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
            db::Recordset again = read();
            // The counter row was removed in the meantime: the result is blank, here without a
            // message.
            if (again.eof()) return {};
            stored = again.value(0);
            continue;
        }
        candidate = next;
        // The bill transactions are searched too, so a number that survives only there is not
        // given out again.
        const bool used =
            LabNoExists(next, &conn) ||
            !conn.query(QStringLiteral("select labno from labbilltr where labno = ?"), {next})
                 .eof();
        if (!used) return next;
        // The counter now holds this used number, so the next round must start from it or its
        // conditional update would match nothing.
        stored = base::Value(next);
    }
    tell(QStringLiteral("SORRY NO NEW UNIQUE labno CAN BE GENERATED.CURRENT LAB No IS ") +
             candidate +
             QStringLiteral(" AND THIS NO. IS ALREADY THERE IN TRANSACTION.   PLEASE "
                            "CONSULT YOUR SYSTEM ADMINISTRATOR IMMEDIATELY. "),
         ui::Critical);
    return candidate;
}

bool IsLabCancelled(QString& labNo, const QString& receiptNo, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    if (labNo.trimmed().isEmpty()) {
        db::Recordset rs =
            conn.query(QStringLiteral("select labno from labm where rctno = ?"), {receiptNo});
        // The caller's variable is overwritten even when no booking has the receipt number; it is
        // then blank and the answer is false.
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
    // The days are borrowed from the length of the earlier date's month. From 31 January to 1
    // March 2024: 1 + 31 - 31 = 1 day, and one month is carried into the next step, giving 1 month
    // 1 day.
    if (start.day() > end.day()) borrow = start.daysInMonth();
    if (borrow != 0) {
        days = end.day() + borrow - start.day();
        borrow = 1;
    } else {
        days = end.day() - start.day();
    }
    // From here borrow is a carry of 0 or 1, no longer a month length. From 15 November 2023 to 10
    // February 2024 the days give 25 with a carry, 11 + 1 exceeds 2, so months are 2 + 12 - 12 = 2
    // and the year carry leaves 0 years.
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
