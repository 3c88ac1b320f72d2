#include "LabCancellation.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/Statements.h"

namespace booking {

namespace {

// The stamp is written to the minute, as the booking's own dates are.
base::DateTime toMinute(const base::DateTime& t) {
    return base::DateTime::fromParts(t.year(), t.month(), t.day(), t.hour(), t.minute());
}

bool cancel(db::Connection& conn, const QString& labNo, const QString& reason) {
    // Counted rather than taken from the update: a server may report a row whose
    // values did not change as no row.
    db::Recordset rs =
        conn.query(QStringLiteral("select count(*) from labm where labno = ?"), {labNo});
    if (rs.eof() || core::ToDbl(rs.value(0)) != 1) return false;
    // The copy is taken before the amounts are zeroed, in a statement of its own,
    // so the copies hold the amounts as they were whatever the database's order
    // of assignment.
    conn.execute(QStringLiteral("update labm set OriginalAmt = ramt, ORGamt = amt, ORGCONCA = "
                                "CONCA, ORGPaid = Paid, IsUpLoaded = 0 where labno = ?"),
                 {labNo});
    core::WriteRow(QStringLiteral("LABM"),
                   {{QStringLiteral("CancelLab"), 1},
                    {QStringLiteral("canceldate"), toMinute(core::ServerNow(&conn))},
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
    return true;
}

bool cancelLabBookingOnce(const QString& labNo, const QString& reason, db::Connection& conn) {
    conn.beginTransaction();
    try {
        if (!cancel(conn, labNo, reason)) {
            conn.rollback();
            return false;
        }
        conn.commit();
    } catch (...) {
        conn.rollback();
        throw;
    }
    return true;
}

}  // namespace

bool CancelLabBooking(const QString& labNo, const QString& reason, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // A cancellation that met another workstation's save at the same moment runs
    // again whole.
    return core::SaveAgainOnConflict(conn, QStringLiteral("CancelLabBooking"),
                                     [&] { return cancelLabBookingOnce(labNo, reason, conn); });
}

}  // namespace booking
