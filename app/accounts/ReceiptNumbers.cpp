#include "ReceiptNumbers.h"

#include "app/core/AppState.h"
#include "app/core/CodeSeries.h"

namespace accounts {

namespace {

const QString kPrefix = QStringLiteral("R-");
constexpr int kWidth = 8;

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
    return QString::compare(fromBookings, fromPayments, Qt::CaseInsensitive) > 0 ? fromBookings
                                                                                 : fromPayments;
}

bool ReceiptNoUsed(const QString& receiptNo, db::Connection* connArg) {
    // The three looked up in one statement: a save draws and checks a receipt
    // number on every booking, and a server answers each statement in a round trip.
    return !core::ConnOr(connArg)
                .query(QStringLiteral("select labno from labm where rctno = ? union all select "
                                      "rectno from payment where rectno = ? union all select "
                                      "rectno from accounts where rectno = ?"),
                       {receiptNo, receiptNo, receiptNo})
                .eof();
}

}  // namespace accounts
