#include "ReportPeriod.h"

#include "app/accounts/VoucherPosting.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SqlDialect.h"

#include <algorithm>
#include <cmath>

namespace reports {

QString ReportPeriod::condition(const QString& column) const {
    return QStringLiteral(" and ") + column + QStringLiteral(" >= ? and ") + column +
           (toIncluded ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"));
}

ReportPeriod DayPeriod(const base::DateTime& fromDate, const base::DateTime& toDate) {
    return {fromDate.datePart(), toDate.datePart().addDays(1), false};
}

ReportPeriod TimePeriod(const base::DateTime& from, const base::DateTime& to) {
    return {from.wholeSeconds(), to.wholeSeconds(), true};
}

QString TitleDate(const base::DateTime& date) {
    return date.format(QStringLiteral("dd/mm/yyyy"));
}

double RoundAmount(double value) {
    if (!std::isfinite(value)) return 0;
    return std::round(value * 100.0) / 100.0;
}

QString TitleDateTime(const base::DateTime& when) {
    return when.format(QStringLiteral("dd/mm/yyyy hh:mm:ss"));
}

namespace {

// A booking's voucher rows, at most, before the range of the period's lab numbers
// is taken to hold other bookings' too (a booking writes two, a later payment one).
constexpr qint64 kRangeRowsABooking = 8;

// drcr = 'C' as both databases compare it.
bool creditText(const QString& drcr) {
    qsizetype n = drcr.size();
    while (n > 0 && drcr.at(n - 1) == QLatin1Char(' ')) --n;
    return n == 1 && (drcr.at(0) == QLatin1Char('C') || drcr.at(0) == QLatin1Char('c'));
}

}  // namespace

QString LabKey(const QString& labNo) {
    return labNo.trimmed().toUpper();
}

LabMoneyByLab ReadLabMoney(const ReportPeriod& period, const QString& labmCondition,
                           const db::Params& params, db::Connection* conn) {
    db::Params all = period.params();
    all.insert(all.end(), params.begin(), params.end());
    db::Connection& c = core::ConnOr(conn);
    // The smallest and largest lab numbers of the bookings bound their voucher rows,
    // which are then read along accounts(refno, tc) in one pass and summed here, as
    // the sub-selects sum them, instead of sought booking by booking. Rows of a
    // booking outside the period that lie in that range are summed too and never
    // asked for. Lab numbers need not grow with the date (a series reset, "999"
    // before "1000" as texts), so the range may hold much of the history: the pass
    // stops after a few rows a booking and the bookings' own vouchers are summed
    // by the database instead.
    db::Recordset bounds = c.query(
        QStringLiteral("select min(labm.labno), max(labm.labno), count(*) from labm where 1=1") +
            period.condition(QStringLiteral("labm.tdate")) + labmCondition,
        all);
    LabMoneyByLab out;
    if (bounds.eof() || bounds.value(0).isNullOrEmpty() || bounds.value(1).isNullOrEmpty())
        return out;
    const qint64 bookings = bounds.value(2).toInteger();
    const int cap = int(std::min<qint64>(bookings * kRangeRowsABooking + 64, 1 << 30));
    db::Recordset rs = c.query(
        core::SqlFirstRows(
            QStringLiteral("select accounts.refno, accounts.drcr, accounts.amt from accounts "
                           "where accounts.refno >= ? and accounts.refno <= ? and ") +
                accounts::LabBalanceRows(),
            cap + 1),
        {bounds.value(0), bounds.value(1)});
    if (rs.recordCount() > cap) {
        rs = c.query(
            QStringLiteral("select labm.labno, sum(") + accounts::LabBalanceSigned() +
                QStringLiteral("), sum(") + accounts::LabPaidPart() +
                QStringLiteral(
                    ") from labm inner join accounts on accounts.refno = labm.labno where ") +
                accounts::LabBalanceRows() + period.condition(QStringLiteral("labm.tdate")) +
                labmCondition + QStringLiteral(" group by labm.tdate, labm.labno"),
            all);
        out.reserve(rs.recordCount());
        for (; !rs.eof(); rs.moveNext())
            out.insert(LabKey(core::ToStr(rs.value(0))),
                       {core::ToDbl(rs.value(1)), core::ToDbl(rs.value(2))});
        return out;
    }
    out.reserve(rs.recordCount() / 2);
    for (; !rs.eof(); rs.moveNext()) {
        LabMoney& m = out[LabKey(core::ToStr(rs.value(0)))];
        const double amt = core::ToDbl(rs.value(2));
        // A credit as the statements compare texts: without case or trailing blanks.
        if (creditText(core::ToStr(rs.value(1)))) {
            m.balance -= amt;
            m.paid += amt;
        } else {
            m.balance += amt;
        }
    }
    return out;
}

}  // namespace reports
