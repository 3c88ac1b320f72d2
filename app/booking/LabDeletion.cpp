#include "LabDeletion.h"

#include "BookingSave.h"
#include "app/accounts/LabConsumables.h"
#include "app/accounts/VoucherDeletion.h"
#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/LostCommit.h"
#include "app/core/PortalDeletions.h"
#include "app/core/SaveAgain.h"
#include "app/core/schema/LabNumberTables.h"

namespace booking {

namespace {

// The voucher codes the lab number's rows carry, each once.
QStringList voucherCodes(db::Connection& conn, const QString& labNo) {
    QStringList codes;
    db::Recordset rs =
        conn.query(QStringLiteral("select vcode from accounts where refno = ?"), {labNo});
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = core::ToStr(rs.value(0));
        if (!code.trimmed().isEmpty() && !codes.contains(code)) codes << code;
    }
    codes.sort();
    return codes;
}

enum class Deletion { Done, VouchersChanged, Refused };

// What undoes the deletion when a voucher was locked since it was checked, or when
// the vouchers are no longer the ones checked: nothing is committed, so no lost
// answer of a commit that changed nothing is taken for a deletion.
constexpr int kLockedSinceChecked = -1;
constexpr int kVouchersChanged = -2;

// The tables of the lab number that the database holds (a table whose making failed
// at the start-up has no rows to take), and whether it keeps the deletions the
// portal is to be told of.
struct Tables {
    std::vector<core::LabNumberTable> ofLabNumber;
    bool portalDeletions = false;
};

// The deletion itself, in one transaction through the door; nothing is deleted
// when the lab number's vouchers are no longer the ones checked (another desk took
// a payment meanwhile) or one of them may no longer be deleted.
Deletion deleteChecked(db::Connection& conn, const QString& labNo, const QStringList& checked,
                       const Tables& tables) {
    core::BookingDoor door(conn);
    const core::SavedBy by{QStringLiteral("the lab number"),
                           [&] { return QStringLiteral("lab no. ") + labNo.trimmed(); }, nullptr,
                           core::SavedWork::Deleting};
    try {
        core::InTransactionFindingOut(conn, by, [&] {
            // A result save or approval of the lab number in flight ends first, and
            // one that comes after finds it gone. What the portal took of it is read
            // with it.
            const core::BookingState booking = door.enter(
                labNo, {{QStringLiteral("isuploaded"), 'n'}, {QStringLiteral("ismodified"), 'n'}});
            if (voucherCodes(conn, labNo) != checked)
                throw base::Error(kVouchersChanged, QString(), QStringLiteral("DeleteLabNo"));
            // The consumables' lines go back to stock before they go.
            accounts::issueLabConsumables({}, true, labNo, &conn);
            for (const QString& code : checked)
                if (!accounts::DeleteVoucherOrBill(code, QString(), QString(),
                                                   QStringLiteral("Labm"), QStringLiteral("labno"),
                                                   QStringLiteral("bal"), &conn))
                    // Locked since it was checked: the whole lab number stays.
                    throw base::Error(kLockedSinceChecked, QString(),
                                      QStringLiteral("DeleteLabNo"));
            // Rows of the lab number that carry no voucher code belong to no voucher
            // another posting could reach: they go with the booking.
            conn.execute(
                QStringLiteral("delete from accounts where refno = ? and (vcode is null or "
                               "vcode = '')"),
                {labNo});
            // Every row that carries the lab number goes with the booking: the next
            // booking of the number (the series hands the last one out again) must
            // show nothing of this one, no label printed, no sample taken, no
            // approval, result or message.
            for (const core::LabNumberTable& t : tables.ofLabNumber)
                conn.execute(QStringLiteral("delete from ") + t.table + QStringLiteral(" where ") +
                                 t.column + QStringLiteral(" = ?"),
                             {labNo});
            if (booking.exists() && tables.portalDeletions)
                core::NotePortalDeletion(labNo, core::ToDbl(booking.values[0]),
                                         core::ToDbl(booking.values[1]), conn);
        });
    } catch (const base::Error& e) {
        if (e.number() == kVouchersChanged) return Deletion::VouchersChanged;
        if (e.number() != kLockedSinceChecked) throw;
        return Deletion::Refused;
    }
    return Deletion::Done;
}

Tables presentTables(db::Connection& conn) {
    const QStringList present = conn.tables();
    Tables out;
    for (const core::LabNumberTable& t : core::LabNumberTables())
        if (present.contains(t.table, Qt::CaseInsensitive)) out.ofLabNumber.push_back(t);
    out.portalDeletions =
        present.contains(QLatin1String(core::kPortalDeletionsTable), Qt::CaseInsensitive);
    return out;
}

}  // namespace

bool DeleteLabNo(const QString& labNo, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const Tables tables = presentTables(conn);
    for (int tried = 1;; ++tried) {
        // The vouchers are checked before the transaction, where their messages may
        // be shown, and read again inside it: one added meanwhile is checked too.
        const QStringList codes = voucherCodes(conn, labNo);
        for (const QString& code : codes)
            if (!accounts::VoucherMayBeDeleted(code, QString(), QString(), &conn)) return false;
        // A deletion the server ended for another workstation's save runs again.
        const Deletion done = core::SaveAgainOnConflict(conn, QStringLiteral("DeleteLabNo"), [&] {
            return deleteChecked(conn, labNo, codes, tables);
        });
        if (done != Deletion::VouchersChanged) return done == Deletion::Done;
        if (tried >= core::kSaveTries)
            throw base::Error(core::kSaveConflict, core::SaveConflictText(),
                              QStringLiteral("DeleteLabNo"));
    }
}

}  // namespace booking
