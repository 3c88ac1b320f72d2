#include "ReportPeriod.h"

#include "app/accounts/VoucherPosting.h"
#include "app/core/SqlDialect.h"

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

// A booking's rows are found by its lab number alone: the unary plus keeps the
// local file from seeking each voucher type apart through accounts(refno, tc),
// which costs more than reading the booking's few rows.
QString balanceRows(const QString& labno) {
    return QStringLiteral(" from accounts where accounts.refno = ") + labno +
           QStringLiteral(" and accounts.acode = 'PCA' and +accounts.tc in ") +
           accounts::LabBalanceVoucherTypes() + QStringLiteral(")");
}

}  // namespace

QString LabBalanceSql(const QString& labno) {
    return QStringLiteral("(select sum(") +
           core::SqlIif(QStringLiteral("accounts.drcr = 'C'"), QStringLiteral("-accounts.amt"),
                        QStringLiteral("accounts.amt")) +
           QStringLiteral(")") + balanceRows(labno);
}

QString LabPaidSql(const QString& labno) {
    return QStringLiteral("(select sum(") +
           core::SqlIif(QStringLiteral("accounts.drcr = 'C'"), QStringLiteral("accounts.amt"),
                        QStringLiteral("0")) +
           QStringLiteral(")") + balanceRows(labno);
}

}  // namespace reports
