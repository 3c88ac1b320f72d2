#include "ReportPeriod.h"

#include "app/accounts/VoucherPosting.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SqlDialect.h"

#include <cmath>

namespace reports {

QString ReportPeriod::condition(const QString& column) const {
    return QStringLiteral(" and ") + column + QStringLiteral(" >= ? and ") + column +
           (toIncluded ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"));
}

QString ReportPeriod::literalCondition(const QString& column) const {
    return column + QStringLiteral(" >= ") + core::SqlDateTimeSeconds(from) +
           QStringLiteral(" and ") + column +
           (toIncluded ? QStringLiteral(" <= ") : QStringLiteral(" < ")) +
           core::SqlDateTimeSeconds(to);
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

// The rows of a booking's balance, its bill (debit) and payments (credit) on the
// patient's account. A booking's rows are found by its lab number alone: the unary
// plus keeps the local file from seeking each voucher type apart through
// accounts(refno, tc), which costs more than reading the booking's few rows.
QString balanceVouchers() {
    return QStringLiteral("accounts.acode = 'PCA' and +accounts.tc in ") +
           accounts::LabBalanceVoucherTypes();
}

QString balanceRows(const QString& labno) {
    return QStringLiteral(" from accounts where accounts.refno = ") + labno +
           QStringLiteral(" and ") + balanceVouchers() + QStringLiteral(")");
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

QString LabKey(const QString& labNo) {
    return labNo.trimmed().toUpper();
}

LabMoneyByLab ReadLabMoney(const ReportPeriod& period, const QString& labmCondition,
                           const db::Params& params, db::Connection* conn) {
    db::Params all = period.params();
    all.insert(all.end(), params.begin(), params.end());
    // Summed as the sub-selects sum, booking by booking as labm(tdate, labno) gives
    // them, so the database sorts nothing.
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select labm.labno, sum(") +
            core::SqlIif(QStringLiteral("accounts.drcr = 'C'"), QStringLiteral("-accounts.amt"),
                         QStringLiteral("accounts.amt")) +
            QStringLiteral("), sum(") +
            core::SqlIif(QStringLiteral("accounts.drcr = 'C'"), QStringLiteral("accounts.amt"),
                         QStringLiteral("0")) +
            QStringLiteral(
                ") from labm inner join accounts on accounts.refno = labm.labno where ") +
            balanceVouchers() + period.condition(QStringLiteral("labm.tdate")) + labmCondition +
            QStringLiteral(" group by labm.tdate, labm.labno"),
        all);
    LabMoneyByLab out;
    out.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        out.insert(LabKey(core::ToStr(rs.value(0))),
                   {core::ToDbl(rs.value(1)), core::ToDbl(rs.value(2))});
    return out;
}

}  // namespace reports
