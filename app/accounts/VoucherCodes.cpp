#include "VoucherCodes.h"

#include "app/core/AppState.h"
#include "app/core/CodeSeries.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

// A voucher code's column holds ten characters.
constexpr int kCodeWidth = 10;
const QString kCommonPrefix = QStringLiteral("XX");
constexpr int kCommonDigits = 7;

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
    return !conn.query(QStringLiteral("select vcode from accounts where vcode = ?"), {code}).eof();
}

// The next code of a series of fixed width (stem and `digits` digits): after the
// largest code of that form among the group's rows, or the first; "" once the
// width is full. Only codes of that very form count, so a code of another width,
// a code typed by hand or a common-series code stored under the same transaction
// code never moves the series.
QString nextOfWidth(db::Connection& conn, const QString& stem, int digits, const QString& group,
                    const db::Params& params) {
    const QString largest =
        core::LargestSeriesCode(QStringLiteral("accounts"), QStringLiteral("vcode"), stem, digits,
                                digits, group, params, conn);
    if (largest.isEmpty()) return stem + QString(digits - 1, QLatin1Char('0')) + QLatin1Char('1');
    const QString next = core::NextSeriesCode(stem, largest);
    return next.size() == largest.size() ? next : QString();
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
                        bool plainSeries, core::Notices* notices) {
    db::Connection& conn = core::ConnOr(connArg);
    if (date == todayMarker()) date = base::DateTime::today();
    const bool daily =
        core::GetSetting(QStringLiteral("syvpreset"), QString()).toUpper() == QLatin1String("Y") &&
        !plainSeries;
    const QString prefix = prefixOf(tc);
    db::Params params;
    const QString group = groupCondition(prefix, tc, params);

    // A day's codes carry their day in a fixed place and a number of exactly three
    // digits after it, so the codes of one day never run into the next day's (the
    // number of the 5th never carries into the day character and reads as the 6th).
    // The day's stem is read whatever the vouchers' own dates, so a voucher dated
    // another day under today's code is stepped over too.
    const QString stem = daily ? DailyVoucherFirstCode(prefix, date).chopped(3) : prefix;
    const int digits = daily ? 3 : 6;
    QString candidate = nextOfWidth(conn, stem, digits, group, params);
    for (; !candidate.isEmpty(); candidate = core::NextSeriesCode(stem, candidate)) {
        if (candidate.size() != stem.size() + digits) {
            candidate.clear();
            break;
        }
        if (!codeTaken(conn, candidate)) return candidate;
    }

    // The series has no number left: the common series, announced the first time
    // the group moves there (on that day for the daily series).
    QString moved = QStringLiteral("vcode >= 'XX' and vcode < 'XY' and ") + group;
    db::Params movedParams = params;
    if (daily) {
        moved += QStringLiteral(" and vdate >= ?");
        movedParams.push_back(date.datePart());
    }
    const bool announced =
        !conn.query(QStringLiteral("select vcode from accounts where ") + moved, movedParams).eof();
    if (!announced) {
        const core::Notice notice{
            QStringLiteral("No new number can be generated in series so using XX series"),
            ui::Exclamation};
        if (notices)
            notices->push_back(notice);
        else
            ui::msgBox(notice.text, notice.style);
    }
    candidate = nextOfWidth(conn, kCommonPrefix, kCommonDigits, {}, {});
    for (; !candidate.isEmpty() && candidate.size() <= kCodeWidth;
         candidate = core::NextSeriesCode(kCommonPrefix, candidate))
        if (!codeTaken(conn, candidate)) return candidate;
    throw base::Error(base::err::NoFreeNumber,
                      QStringLiteral("No new voucher code can be generated for ") + tc,
                      QStringLiteral("NextVoucherCode"));
}

}  // namespace accounts
