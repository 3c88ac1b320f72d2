/*
 * Deletes a voucher or bill from accounts and reverses its effect on a balance table, after asking
 * whether the client lock allows it. DeleteVoucherOrBill first calls VoucherMayBeDeleted, which
 * passes the voucher's rows to CheckClientLock, and that compares dates with ClientLockDate. The
 * refusals show their own message and return false before the transaction begins; a database error
 * is thrown instead.
 */
#include "VoucherDeletion.h"

#include "VoucherPosting.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/Settings.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

bool lockOn() {
    return core::ToBool(core::GetSetting(QStringLiteral("sylmclosing"), QStringLiteral("N")));
}

// The voucher's rows: by bill number and tc, else by vcode (and tc when given).
QString selection(const QString& vcode, const QString& tc, const QString& billNo,
                  db::Params& params) {
    // A bill number takes precedence: vcode is then ignored, and tc is bound even when blank.
    if (!billNo.trimmed().isEmpty()) {
        params = {billNo, tc};
        return QStringLiteral(" where billno = ? and tc = ?");
    }
    params = {vcode};
    if (tc.trimmed().isEmpty()) return QStringLiteral(" where vcode = ?");
    params.push_back(tc);
    return QStringLiteral(" where vcode = ? and tc = ?");
}

QString lockDateText(const base::DateTime& d) {
    return d.format(QStringLiteral("dd/MMM/yyyy"));
}

}  // namespace

// Only the first row is read; the descending order makes it the newest lock.
base::DateTime ClientLockDate(const QString& acode, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select lockdt from clientlock where acode = ? order by lockdt desc"),
        {acode});
    // A date this early lets later voucher dates pass, so callers need no separate case for an
    // account without a lock.
    if (rs.eof()) return base::DateTime::fromParts(1800, 1, 1);
    const base::DateTime d = core::ToDate(rs.value(0)).datePart();
    // 23:59 is minute 1439 of 1440, added as a fraction of a day. A lock on 5 March thus covers a
    // voucher dated 5 March at 00:00 or 15:30, while one dated 6 March is past it.
    return base::DateTime(d.serial() + (23 * 60 + 59) / 1440.0);
}

// Checks twice: the given date against the given account's lock, then each stored row of the
// voucher against the lock of that row's own account. The second step matters because one voucher
// can post to several accounts.
bool CheckClientLock(const QString& acode, const QString& billNo, const QString& tc,
                     const QString& vcode, const base::DateTime& date, db::Connection* connArg) {
    if (!lockOn()) return true;
    db::Connection& conn = core::ConnOr(connArg);
    const base::DateTime lock = ClientLockDate(acode, &conn);
    // A date equal to the lock counts as locked.
    if (!(date > lock)) {
        ui::msgBox(QStringLiteral("Sorry this client is locked upto ") + lockDateText(lock));
        return false;
    }
    db::Params params;
    QString where;
    if (!billNo.trimmed().isEmpty()) {
        where = QStringLiteral(" where billno = ? and tc = ?");
        params = {billNo, tc};
    } else {
        where = QStringLiteral(" where vcode = ? and tc = ?");
        params = {vcode, tc};
    }
    db::Recordset rs =
        conn.query(QStringLiteral("select acode, vdate from accounts") + where, params);
    // The loop does not stop at the first locked row, so that the user sees a message for each.
    bool locked = false;
    for (; !rs.eof(); rs.moveNext()) {
        const QString rowAccount = core::ToStr(rs.value(0));
        const base::DateTime rowLock = ClientLockDate(rowAccount, &conn);
        if (core::ToDate(rs.value(1)) < rowLock) {
            ui::msgBox(QStringLiteral("Sorry  client (") + rowAccount + QStringLiteral(")") +
                       core::LookupByCode(rowAccount, QStringLiteral("client"), &conn) +
                       QStringLiteral(" is locked upto ") + lockDateText(rowLock));
            locked = true;
        }
    }
    return !locked;
}

bool VoucherMayBeDeleted(const QString& vcode, const QString& tc, const QString& billNo,
                         db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    if (lockOn()) {
        // Every row of the voucher code, whatever its transaction code.
        db::Params params;
        // Dropping tc when there is no bill number makes selection() match on vcode alone.
        const QString where =
            selection(vcode, billNo.trimmed().isEmpty() ? QString() : tc, billNo, params);
        db::Recordset rs =
            conn.query(QStringLiteral("select acode, vdate from accounts") + where, params);
        for (; !rs.eof(); rs.moveNext()) {
            if (!CheckClientLock(core::ToStr(rs.value(0)), billNo, tc, vcode,
                                 core::ToDate(rs.value(1)), &conn)) {
                ui::msgBox(QStringLiteral(
                    "Sorry this transaction cannot be completed as this will delete the locked "
                    "client"));
                return false;
            }
        }
    }
    // Checked even with the lock off: without either key there is nothing that names one voucher.
    if (billNo.trimmed().isEmpty() && vcode.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Cannot delete the blank voucher code "), ui::Critical);
        return false;
    }
    return true;
}

bool DeleteVoucherOrBill(const QString& vcode, const QString& tc, const QString& billNo,
                         const QString& balanceTable, const QString& keyColumn,
                         const QString& balanceColumn, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    if (!VoucherMayBeDeleted(vcode, tc, billNo, &conn)) return false;
    // Names of tables and columns cannot be bound as parameters and go into the SQL text, so each
    // must pass CheckedIdentifier, which throws on anything but letters, digits and underscores.
    // This happens before the transaction opens.
    const QString table = CheckedIdentifier(balanceTable);
    const QString key = CheckedIdentifier(keyColumn);
    const QString balance = CheckedIdentifier(balanceColumn);
    db::Params params;
    // The same condition and values serve the select and the delete, so the rows reversed are the
    // rows removed.
    const QString where = selection(vcode, tc, billNo, params);
    conn.beginTransaction();
    try {
        // The amounts must be read before the delete, as these rows are their only source here.
        db::Recordset rs =
            conn.query(QStringLiteral("select acode, amt, drcr from accounts") + where, params);
        for (; !rs.eof(); rs.moveNext()) {
            const double amount = core::ToDbl(rs.value(1));
            const bool credit = core::ToStr(rs.value(2)) == QLatin1String("C");
            // Posting subtracts credits and adds debits, so this does the opposite: a credit of
            // 500 raises the balance by 500, a debit of 500 lowers it by 500. A null balance
            // counts as 0.
            conn.execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + balance +
                             QStringLiteral(" = coalesce(") + balance +
                             QStringLiteral(", 0) + ? where ") + key + QStringLiteral(" = ?"),
                         {credit ? amount : -amount, core::ToStr(rs.value(0))});
        }
        conn.execute(QStringLiteral("delete from accounts") + where, params);
        conn.commit();
    } catch (...) {
        // Undoes the balance updates together with the delete, then passes the error on, so false
        // only ever means a refusal.
        conn.rollback();
        throw;
    }
    return true;
}

}  // namespace accounts
