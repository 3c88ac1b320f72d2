/*
 * Draws receipt numbers by reading the largest number stored and stepping on from it, and checks
 * whether a number is held in bookings, payments or vouchers. Nothing is reserved by a draw: a
 * number counts as used only once a row carries it. FreeReceiptNo therefore checks a number drawn
 * earlier again and falls back on NextFreeReceiptNo, which builds on NextSeriesReceiptNo and
 * ReceiptNoUsed.
 */
#include "ReceiptNumbers.h"

#include "app/core/AppState.h"
#include "app/core/CodeSeries.h"
#include "app/core/ReadsTogether.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

const QString kPrefix = QStringLiteral("R-");
constexpr int kWidth = 8;

// With no code of the series in the column it starts the series: seven zeros and a 1 after the
// prefix, R-00000001.
QString nextAfter(const QString& table, const QString& column, db::Connection& conn) {
    const QString best = core::LargestSeriesCode(table, column, kPrefix, kWidth, 18, {}, {}, conn);
    if (best.isEmpty()) return kPrefix + QString(kWidth - 1, QLatin1Char('0')) + QLatin1Char('1');
    return core::NextSeriesCode(kPrefix, best);
}

}  // namespace

QString NextSeriesReceiptNo(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString fromBookings = nextAfter(QStringLiteral("labm"), QStringLiteral("rctno"), conn);
    const QString fromPayments =
        nextAfter(QStringLiteral("payment"), QStringLiteral("rectno"), conn);
    // A wider number is the later one, whatever the text order says.
    if (fromBookings.size() != fromPayments.size())
        return fromBookings.size() > fromPayments.size() ? fromBookings : fromPayments;
    // At equal length the zero padding makes text order the number order: R-00000012 comes after
    // R-00000009.
    return QString::compare(fromBookings, fromPayments, Qt::CaseInsensitive) > 0 ? fromBookings
                                                                                 : fromPayments;
}

QString NextFreeReceiptNo(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    QString number = NextSeriesReceiptNo(&conn);
    const QString afterVouchers =
        nextAfter(QStringLiteral("accounts"), QStringLiteral("rectno"), conn);
    // Same rule as between bookings and payments: length decides first, then the text.
    if (afterVouchers.size() > number.size() ||
        (afterVouchers.size() == number.size() &&
         QString::compare(afterVouchers, number, Qt::CaseInsensitive) > 0))
        number = afterVouchers;
    // Steps over numbers already held, at most 1000 times, so the loop ends whatever the tables
    // contain.
    for (int i = 0; i < 1000 && ReceiptNoUsed(number, &conn); ++i)
        number = core::NextSeriesCode(kPrefix, number);
    return number;
}

QString FreeReceiptNo(const QString& drawn, const QString& saved, core::Notices& notices,
                      db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // The usual case: the number is still free and is returned unchanged, without a notice.
    if (!ReceiptNoUsed(drawn, &conn)) return drawn;
    const QString receipt = NextFreeReceiptNo(&conn);
    notices.push_back({QStringLiteral("Receipt No. ") + drawn.trimmed() +
                           QStringLiteral(" was taken by another desk meanwhile; this ") + saved +
                           QStringLiteral(" Receipt No. ") + receipt + QLatin1Char('.'),
                       ui::Information});
    return receipt;
}

bool ReceiptNoUsed(const QString& receiptNo, db::Connection* connArg) {
    // The three looked up in one statement on a server: a save draws and checks a
    // receipt number on every booking, and a server answers each statement in a
    // round trip.
    db::Connection& conn = core::ConnOr(connArg);
    // The order matters: the constructor of ReceiptUses adds the three reads, run() sends them,
    // and only then can any() look at their rows.
    core::ReadsTogether reads;
    const ReceiptUses uses(receiptNo, reads);
    reads.run(conn);
    return uses.any(reads);
}

// Each member keeps the index that add() gave its read, which any() later uses to find that read's
// rows in the same ReadsTogether.
ReceiptUses::ReceiptUses(const QString& receiptNo, core::ReadsTogether& reads)
    : booking(reads.add(QStringLiteral("labno"), "t", QStringLiteral(" from labm where rctno = ?"),
                        {receiptNo})),
      vouchers(reads.add(QStringLiteral("vcode, tc, refno"), "ttt",
                         QStringLiteral(" from accounts where rectno = ?"), {receiptNo})),
      registered(reads.add(QStringLiteral("labno"), "t",
                           QStringLiteral(" from payment where rectno = ?"), {receiptNo})) {}

bool ReceiptUses::any(core::ReadsTogether& reads) const {
    return !reads.rows(booking).eof() || !reads.rows(vouchers).eof() ||
           !reads.rows(registered).eof();
}

}  // namespace accounts
