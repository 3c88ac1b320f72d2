#include "VoucherCodes.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

const base::DateTime& todayMarker() {
    static const base::DateTime marker = base::DateTime::fromParts(1900, 1, 1);
    return marker;
}

QString prefixOf(const QString& tc) {
    if (tc == QLatin1String("BP") || tc == QLatin1String("BR")) return QStringLiteral("BK");
    if (tc == QLatin1String("CP") || tc == QLatin1String("CR")) return QStringLiteral("CA");
    return tc.toUpper();
}

// The rows whose codes count for the series, with their bound values.
QString groupCondition(const QString& prefix, const QString& tc, db::Params& params) {
    if (prefix == QLatin1String("BK")) return QStringLiteral("tc in ('BR','BP')");
    if (prefix == QLatin1String("CA")) return QStringLiteral("tc in ('CR','CP')");
    params.push_back(tc);
    return QStringLiteral("tc = ?");
}

bool codeTaken(db::Connection& conn, const QString& code) {
    db::Recordset rs =
        conn.query(QStringLiteral("select count(*) from accounts where vcode = ?"), {code});
    return !rs.eof() && core::ToDbl(rs.value(0)) > 0;
}

}  // namespace

QString DailyVoucherFirstCode(const QString& prefix, const base::DateTime& date) {
    const QChar year = QChar('0' + date.year() % 10);
    const QChar month = QChar(64 + date.month());
    const int day = date.day();
    const QChar dayChar = day <= 9 ? QChar('0' + day) : QChar(day + 55);
    return prefix + year + month + dayChar + QStringLiteral("001");
}

QString NextVoucherCode(const QString& tc, base::DateTime& date, db::Connection* connArg,
                        bool plainSeries) {
    db::Connection& conn = core::ConnOr(connArg);
    if (date == todayMarker()) date = base::DateTime::today();
    const bool daily =
        core::GetSetting(QStringLiteral("syvpreset"), QString()).toUpper() == QLatin1String("Y") &&
        !plainSeries;
    const QString prefix = prefixOf(tc);
    db::Params params;
    QString sql = QStringLiteral("select max(vcode) from accounts where ") +
                  groupCondition(prefix, tc, params);
    QString first;
    if (daily) {
        first = DailyVoucherFirstCode(prefix, date);
        const base::DateTime day = date.datePart();
        sql += QStringLiteral(" and vdate >= ? and vdate <= ?");
        params.push_back(day);
        params.push_back(base::DateTime(day.serial() + (23 * 60 + 59) / 1440.0));
    } else {
        first = prefix + QStringLiteral("000001");
    }
    db::Recordset rs = conn.query(sql, params);
    QString largest = rs.eof() ? QString() : core::ToStr(rs.value(0));
    while (largest.endsWith(QLatin1Char(' '))) largest.chop(1);
    QString candidate = largest.isEmpty() ? first : core::NextCode(largest);
    // A series never wraps to numbers it handed out before.
    bool exhausted = !largest.isEmpty() && !(candidate > largest);

    bool inCommonSeries = false;
    for (;;) {
        if (!exhausted) {
            if (!codeTaken(conn, candidate)) return candidate;
            const QString previous = candidate;
            candidate = core::NextCode(candidate.trimmed());
            if (candidate > previous) continue;
        }
        exhausted = false;
        if (inCommonSeries)
            throw base::Error(base::err::NoFreeNumber,
                              QStringLiteral("No new voucher code can be generated for ") + tc,
                              QStringLiteral("NextVoucherCode"));
        ui::msgBox(QStringLiteral("No new number can be generated in series so using XX series"),
                   ui::Exclamation);
        candidate = QStringLiteral("XX0000001");
        inCommonSeries = true;
    }
}

}  // namespace accounts
