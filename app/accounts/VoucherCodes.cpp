#include "VoucherCodes.h"

#include <QSet>

#include "app/core/AppState.h"
#include "app/core/CodeSeries.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/schema/VoucherWidths.h"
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

// The code after the largest of a series of fixed width (stem and `digits`
// digits), or the first; "" once the width is full.
QString codeAfter(const QString& largest, const QString& stem, int digits) {
    if (largest.isEmpty()) return stem + QString(digits - 1, QLatin1Char('0')) + QLatin1Char('1');
    const QString next = core::NextSeriesCode(stem, largest);
    return next.size() == largest.size() ? next : QString();
}

// The next code of a series of fixed width, after the largest code of that form
// among the group's rows. Only codes of that very form count, so a code of
// another width, a code typed by hand or a common-series code stored under the
// same transaction code never moves the series.
QString nextOfWidth(db::Connection& conn, const QString& stem, int digits, const QString& group,
                    const db::Params& params) {
    core::ReadsTogether reads;
    // Codes of another width (a converted database, a mixed history) stay out of the
    // reading where the database indexes the codes' widths.
    const core::SeriesWidthRead read(QStringLiteral("accounts"), QStringLiteral("vcode"), stem,
                                     digits, group, params, reads,
                                     core::VoucherWidthCondition(conn, int(stem.size()) + digits));
    reads.run(conn);
    return codeAfter(read.largest(reads, conn), stem, digits);
}

}  // namespace

QString DailyVoucherFirstCode(const QString& prefix, const base::DateTime& date) {
    const QChar year = QChar('0' + date.year() % 10);
    const QChar month = QChar(64 + date.month());
    const int day = date.day();
    const QChar dayChar = day <= 9 ? QChar('0' + day) : QChar(day + 55);
    return prefix + year + month + dayChar + QStringLiteral("001");
}

VoucherCodeDraw::VoucherCodeDraw(const QString& tc, base::DateTime& date, bool plainSeries)
    : tc_(tc) {
    if (date == todayMarker()) date = base::DateTime::today();
    date_ = date;
    daily_ =
        core::GetSetting(QStringLiteral("syvpreset"), QString()).toUpper() == QLatin1String("Y") &&
        !plainSeries;
    const QString prefix = prefixOf(tc);
    group_ = groupCondition(prefix, tc, params_);
    // A day's codes carry their day in a fixed place and a number of exactly three
    // digits after it, so the codes of one day never run into the next day's (the
    // number of the 5th never carries into the day character and reads as the 6th).
    // The day's stem is read whatever the vouchers' own dates, so a voucher dated
    // another day under today's code is stepped over too.
    stem_ = daily_ ? DailyVoucherFirstCode(prefix, date).chopped(3) : prefix;
    digits_ = daily_ ? 3 : 6;
}

void VoucherCodeDraw::addLargestRead(core::ReadsTogether& reads, db::Connection& conn) {
    largestIn_ = &reads;
    largest_ = std::make_unique<core::SeriesWidthRead>(
        QStringLiteral("accounts"), QStringLiteral("vcode"), stem_, digits_, group_, params_, reads,
        core::VoucherWidthCondition(conn, int(stem_.size()) + digits_));
}

const QString& VoucherCodeDraw::candidate(db::Connection& conn) {
    if (!candidate_) candidate_ = codeAfter(largest_->largest(*largestIn_, conn), stem_, digits_);
    return *candidate_;
}

QString VoucherCodeDraw::code(std::optional<bool> candidateFree, db::Connection& conn,
                              core::Notices* notices, const QStringList& drawnBefore) {
    const auto taken = [&](const QString& code) {
        return drawnBefore.contains(code) || codeTaken(conn, code);
    };
    QString candidate = candidate_.value_or(QString());
    for (bool first = true; !candidate.isEmpty();
         candidate = core::NextSeriesCode(stem_, candidate), first = false) {
        if (candidate.size() != stem_.size() + digits_) {
            candidate.clear();
            break;
        }
        if (first && candidateFree ? !drawnBefore.contains(candidate) && *candidateFree
                                   : !taken(candidate))
            return candidate;
    }

    // The series has no number left: the common series, announced the first time
    // the group moves there (on that day for the daily series).
    QString moved = QStringLiteral("vcode >= 'XX' and vcode < 'XY' and ") + group_;
    db::Params movedParams = params_;
    if (daily_) {
        moved += QStringLiteral(" and vdate >= ?");
        movedParams.push_back(date_.datePart());
    }
    // One row tells it: the group's common-series rows grow with every voucher
    // drawn after the series filled up.
    const bool announced =
        !conn.query(
                 core::SqlFirstRows(QStringLiteral("select vcode from accounts where ") + moved, 1),
                 movedParams)
             .eof();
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
        if (!taken(candidate)) return candidate;
    throw base::Error(base::err::NoFreeNumber,
                      QStringLiteral("No new voucher code can be generated for ") + tc_,
                      QStringLiteral("NextVoucherCode"));
}

VoucherFreeRead::VoucherFreeRead(const std::vector<VoucherCodeDraw*>& draws,
                                 core::ReadsTogether& reads, db::Connection& conn)
    : draws_(draws), reads_(&reads) {
    for (VoucherCodeDraw* d : draws) {
        const QString& c = d->candidate(conn);
        if (!c.isEmpty() && !candidates_.contains(c)) candidates_ << c;
    }
    if (candidates_.isEmpty()) return;
    places_ = core::CodePlaces::of(candidates_);
    if (places_)
        together_ = reads.add(
            QStringLiteral("vcode"), "t",
            QStringLiteral(" from accounts where vcode in (") + places_->marks() + QLatin1Char(')'),
            places_->values());
    else
        for (const QString& c : candidates_)
            alone_.push_back(reads.add(QStringLiteral("vcode"), "t",
                                       QStringLiteral(" from accounts where vcode = ?"), {c}));
}

QStringList VoucherFreeRead::codes(db::Connection& conn, core::Notices* notices) const {
    // Which of the first codes a row holds.
    QSet<QString> held;
    bool known = true;
    if (together_ >= 0)
        for (db::Recordset& rs = reads_->rows(together_); !rs.eof(); rs.moveNext()) {
            const int at = places_->placeOf(rs.value(0));
            if (at < 0)
                known = false;
            else
                held.insert(candidates_[at]);
        }
    for (size_t i = 0; i < alone_.size(); ++i)
        if (!reads_->rows(alone_[i]).eof()) held.insert(candidates_[qsizetype(i)]);
    QStringList codes;
    for (VoucherCodeDraw* d : draws_) {
        const QString& c = d->candidate(conn);
        // Where a row only the database's comparison tells apart, code() looks the
        // first code up alone.
        codes << d->code(known ? std::optional<bool>(!held.contains(c)) : std::nullopt, conn,
                         notices, codes);
    }
    return codes;
}

QString NextVoucherCode(const QString& tc, base::DateTime& date, db::Connection* connArg,
                        bool plainSeries, core::Notices* notices) {
    db::Connection& conn = core::ConnOr(connArg);
    VoucherCodeDraw draw(tc, date, plainSeries);
    core::ReadsTogether largest, free;
    draw.addLargestRead(largest, conn);
    largest.run(conn);
    const VoucherFreeRead look({&draw}, free, conn);
    free.run(conn);
    return look.codes(conn, notices).front();
}

}  // namespace accounts
