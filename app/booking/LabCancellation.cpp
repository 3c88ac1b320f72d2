#include "LabCancellation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "BookingSave.h"
#include "app/accounts/PaymentRegister.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/CodeSeries.h"
#include "app/core/Conversions.h"
#include "app/core/LostCommit.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/Statements.h"

namespace booking {

namespace {

// The stamp is written to the minute, as the booking's own dates are.
base::DateTime toMinute(const base::DateTime& t) {
    return base::DateTime::fromParts(t.year(), t.month(), t.day(), t.hour(), t.minute());
}

// A receipt number of the later payments' series that nothing holds; drawn under
// the save lock, so no other save takes it before this one ends.
QString freeReceiptNo(db::Connection& conn) {
    QString receipt = accounts::NextSeriesReceiptNo(&conn);
    for (int tries = 0; accounts::ReceiptNoUsed(receipt, &conn) && tries < 1000; ++tries)
        receipt = core::NextSeriesCode(QStringLiteral("R-"), receipt);
    return receipt;
}

// Everything the register holds as received for the booking, at booking and
// later, goes back to the patient: for each receipt and pay mode a register row of
// its own under a receipt number of its own, dated the cancellation, by its user,
// the amount taken off (so the collection of each payment's day keeps it and the
// collection of the cancellation's day gives it back), in the pay mode it came in.
void registerRefunds(db::Connection& conn, const QString& labNo, const base::DateTime& when) {
    for (const LabReceipt& r : ReceiptsOfLab(labNo, &conn)) {
        accounts::PaymentEntry refund;
        refund.labNo = labNo;
        refund.date = when;
        refund.receiptNo = freeReceiptNo(conn);
        refund.amount = -r.amount;
        refund.side = QStringLiteral("D");
        refund.patientCode = r.patientCode;
        refund.payMode = r.payMode;
        refund.narration = QStringLiteral("Refund of receipt ") + r.receiptNo +
                           QStringLiteral(" on cancellation of ") + labNo.trimmed();
        refund.userName = core::app().currentUserName;
        refund.alwaysInsert = true;
        accounts::SavePaymentRecord(refund, &conn);
    }
}

bool cancel(db::Connection& conn, core::BookingDoor& door, const QString& labNo,
            const QString& reason, const std::optional<base::DateTime>& day) {
    // Read again through the door, whatever the screen showed: another desk may
    // have cancelled it meanwhile, and a second cancellation would copy the zeroed
    // amounts over the kept ones.
    const core::BookingState booking = door.enter(labNo);
    if (!booking.exists()) return false;
    if (booking.cancelled)
        throw base::Error(kLabAlreadyCancelled, QStringLiteral("This Lab no is canceled"),
                          QStringLiteral("CancelLabBooking"));
    if (booking.rows > 1) return false;  // a lab number of two rows is no one booking
    const base::DateTime now = core::ServerNow(&conn);
    // A day the user chose is taken at the server's time of day, as a booking's is.
    const base::DateTime when =
        toMinute(day ? base::DateTime::fromParts(day->year(), day->month(), day->day(), now.hour(),
                                                 now.minute())
                     : now);
    // The copy is taken before the amounts are zeroed, in a statement of its own,
    // so the copies hold the amounts as they were whatever the database's order
    // of assignment; what was paid is everything received, later payments too.
    const double later = accounts::AmountPaidForLab(labNo, 2, &conn);
    conn.execute(QStringLiteral("update labm set OriginalAmt = ramt, ORGamt = amt, ORGCONCA = "
                                "CONCA, ORGPaid = coalesce(Paid, 0) + ?, IsUpLoaded = 0 where "
                                "labno = ?"),
                 {later, labNo});
    core::WriteRow(QStringLiteral("LABM"),
                   {{QStringLiteral("CancelLab"), 1},
                    {QStringLiteral("canceldate"), when},
                    {QStringLiteral("canceluser"), core::app().currentUserName},
                    {QStringLiteral("cancelreason"), reason},
                    {QStringLiteral("ramt"), 0},
                    {QStringLiteral("amt"), 0},
                    {QStringLiteral("CONCA"), 0},
                    {QStringLiteral("Paid"), 0},
                    {QStringLiteral("IsUpLoaded"), 0}},
                   QStringLiteral("labno = ?"), {labNo}, &conn);
    // The bill and every payment's voucher keep their rows at nought: the booking
    // owes nothing and was paid nothing, as its register's refunds say.
    conn.execute(
        QStringLiteral("update accounts set amt = 0 where refno = ? and tc in ('LP', 'LR', 'PP')"),
        {labNo});
    registerRefunds(conn, labNo, when);
    return true;
}

}  // namespace

std::vector<LabReceipt> ReceiptsOfLab(const QString& labNo, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    std::vector<LabReceipt> received;
    db::Recordset rs = conn.query(
        QStringLiteral("select rectno, amt, paymode, pcode from payment where labno = ? order by "
                       "sno"),
        {labNo});
    for (; !rs.eof(); rs.moveNext()) {
        const QString receipt = core::ToStr(rs.value(0)).trimmed();
        if (receipt.isEmpty()) continue;
        // A receipt paid partly by card and partly in cash gives each back as it came.
        const QString mode = core::ToStr(rs.value(2)).trimmed();
        auto it = std::find_if(received.begin(), received.end(), [&](const LabReceipt& r) {
            return r.receiptNo == receipt && r.payMode.compare(mode, Qt::CaseInsensitive) == 0;
        });
        if (it == received.end()) {
            received.push_back({receipt, mode, core::ToStr(rs.value(3)).trimmed(), 0});
            it = received.end() - 1;
        }
        it->amount += core::ToDbl(rs.value(1));
    }
    // A receipt its own refund or correction brought to nought holds nothing.
    received.erase(
        std::remove_if(received.begin(), received.end(),
                       [](const LabReceipt& r) { return std::round(r.amount * 100) <= 0; }),
        received.end());
    return received;
}

bool CancelLabBooking(const QString& labNo, const QString& reason, db::Connection* connArg,
                      const std::optional<base::DateTime>& day) {
    db::Connection& conn = core::ConnOr(connArg);
    // A cancellation that met another workstation's save at the same moment runs
    // again whole, its reads of the booking included.
    return core::SaveAgainOnConflict(conn, QStringLiteral("CancelLabBooking"), [&] {
        core::BookingDoor door(conn);
        bool done = false;
        const core::SavedBy by{QStringLiteral("the cancellation"),
                               [&] { return QStringLiteral("lab no. ") + labNo.trimmed(); }};
        core::InTransactionFindingOut(conn, by,
                                      [&] { done = cancel(conn, door, labNo, reason, day); });
        return done;
    });
}

}  // namespace booking
