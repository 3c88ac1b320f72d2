#pragma once
#include <QHash>
#include <QString>

#include "app/accounts/VoucherPosting.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace reports {

// The stretch of time a report covers, as bound values on the report's indexed
// date column.
struct ReportPeriod {
    base::DateTime from;
    base::DateTime to;
    bool toIncluded = false;  // false: up to, not including, `to`

    // " and <column> >= ? and <column> < ?" (or "<= ?" when `to` is included).
    QString condition(const QString& column) const;
    db::Params params() const { return {from, to}; }
};

// Whole days: from 00:00 of the From date up to 00:00 of the day after the To
// date, so that every second of the To date is inside. A From date after the To
// date gives a period that holds nothing.
ReportPeriod DayPeriod(const base::DateTime& fromDate, const base::DateTime& toDate);
// Two date-times, both included, to the second.
ReportPeriod TimePeriod(const base::DateTime& from, const base::DateTime& to);

// A date as the report titles write it: one form of the program's own, whatever
// the workstation's settings say.
QString TitleDate(const base::DateTime& date);
QString TitleDateTime(const base::DateTime& when);

// The value rounded to two decimals as amounts print: half away from zero, as a
// number (never read back from a grouped text).
double RoundAmount(double value);

// A booking's balance and paid amount as SQL, as the accounts keep them.
using accounts::LabBalanceSql;
using accounts::LabPaidSql;

// A booking's balance and paid amount, as LabBalanceSql and LabPaidSql work them out.
struct LabMoney {
    double balance = 0, paid = 0;
};
// By lab number as the database matches them (LabKey).
using LabMoneyByLab = QHash<QString, LabMoney>;
QString LabKey(const QString& labNo);
// The balance and paid amount of each booking of the period (by labm.tdate) that
// the further condition on labm keeps (" and ...", its values in `params`): one
// pass over the voucher rows of their lab numbers' range, summed in memory, so that a
// report listing many bookings works each out once without two sub-selects per
// booking. A booking without such a row is not in the answer; other bookings of
// that range may be.
LabMoneyByLab ReadLabMoney(const ReportPeriod& period, const QString& labmCondition = {},
                           const db::Params& params = {}, db::Connection* conn = nullptr);

}  // namespace reports
