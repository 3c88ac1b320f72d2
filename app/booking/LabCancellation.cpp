#include "LabCancellation.h"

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

// The money taken at booking goes back to the patient: a register row of its own
// under a receipt number of its own, dated the cancellation, by its user, the
// amount taken off (so the collection of the day of the payment keeps it and the
// collection of the cancellation's day gives it back), in the pay mode it came in.
void registerRefund(db::Connection& conn, const QString& labNo, const QString& receiptNo,
                    const base::DateTime& when) {
    if (receiptNo.trimmed().isEmpty()) return;
    db::Recordset paid = conn.query(
        QStringLiteral("select amt, paymode, pcode from payment where rectno = ? and labno = ?"),
        {receiptNo, labNo});
    if (paid.eof()) return;
    const double amount = core::ToDbl(paid.value(0));
    if (amount == 0) return;
    accounts::PaymentEntry refund;
    refund.labNo = labNo;
    refund.date = when;
    refund.receiptNo = freeReceiptNo(conn);
    refund.amount = -amount;
    refund.side = QStringLiteral("D");
    refund.patientCode = core::ToStr(paid.value(2)).trimmed();
    refund.payMode = core::ToStr(paid.value(1)).trimmed();
    refund.narration = QStringLiteral("Refund of receipt ") + receiptNo.trimmed() +
                       QStringLiteral(" on cancellation of ") + labNo.trimmed();
    refund.userName = core::app().currentUserName;
    refund.alwaysInsert = true;
    accounts::SavePaymentRecord(refund, &conn);
}

bool cancel(db::Connection& conn, core::BookingDoor& door, const QString& labNo,
            const QString& reason) {
    // Read again through the door, whatever the screen showed: another desk may
    // have cancelled it meanwhile, and a second cancellation would copy the zeroed
    // amounts over the kept ones.
    const core::BookingState booking = door.enter(labNo, {{QStringLiteral("rctno"), 't'}});
    if (!booking.exists()) return false;
    if (booking.cancelled)
        throw base::Error(kLabAlreadyCancelled, QStringLiteral("This Lab no is canceled"),
                          QStringLiteral("CancelLabBooking"));
    if (booking.rows > 1) return false;  // a lab number of two rows is no one booking
    const QString receiptNo = core::ToStr(booking.values[0]);
    const base::DateTime when = toMinute(core::ServerNow(&conn));
    // The copy is taken before the amounts are zeroed, in a statement of its own,
    // so the copies hold the amounts as they were whatever the database's order
    // of assignment.
    conn.execute(QStringLiteral("update labm set OriginalAmt = ramt, ORGamt = amt, ORGCONCA = "
                                "CONCA, ORGPaid = Paid, IsUpLoaded = 0 where labno = ?"),
                 {labNo});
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
    conn.execute(
        QStringLiteral("update accounts set amt = 0 where refno = ? and tc in ('LP', 'LR')"),
        {labNo});
    registerRefund(conn, labNo, receiptNo, when);
    return true;
}

}  // namespace

bool CancelLabBooking(const QString& labNo, const QString& reason, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // A cancellation that met another workstation's save at the same moment runs
    // again whole, its reads of the booking included.
    return core::SaveAgainOnConflict(conn, QStringLiteral("CancelLabBooking"), [&] {
        core::BookingDoor door(conn);
        bool done = false;
        // A commit whose answer is lost is looked up by the booking's rows.
        const core::SavedBy by{QStringLiteral("the cancellation"),
                               [&] { return QStringLiteral("lab no. ") + labNo.trimmed(); },
                               [&](db::Connection& c) { return StoredBookingRows(c, labNo); }};
        core::InTransactionFindingOut(conn, by, [&] { done = cancel(conn, door, labNo, reason); });
        return done;
    });
}

}  // namespace booking
