/*
 * Posts a voucher in two stages. The first checks the lines, normalises their sides, adds up both
 * totals and notes the first debit and first credit account. The second, inside a transaction,
 * takes the replaced rows out of the ledger balances, deletes them and inserts the new ones,
 * moving a balance with each insert. A debit raises a balance and a credit lowers it, so taking a
 * row back uses the opposite sign.
 */
#include "LedgerPosting.h"

#include <cmath>

#include "VoucherDeletion.h"
#include "VoucherPosting.h"
#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

// A check that refuses the voucher: said in a plain box, then the posting fails.
[[noreturn]] void refuse(const QString& message) {
    ui::msgBox(message);
    // PostLedgerVoucher calls this inside its outer try, so the handler there shows a second box,
    // logs the refusal and raises it again under the same number.
    throw base::Error(kVoucherRefused, message, QStringLiteral("PostLedgerVoucher"));
}

bool ledgerExists(const QString& table, const QString& acode, db::Connection& conn) {
    // The lookup gets a copy, so the caller's code stays as it was whatever the lookup does with
    // its argument.
    QString code = acode;
    return !core::IsValueAbsent(QStringLiteral("S"), code, QStringLiteral("code"), table, {},
                                &conn);
}

// amount is signed: above 0 for a debit, below 0 for a credit. The table name becomes part of the
// statement because a name cannot be a bound parameter, so callers pass one that has been through
// CheckedIdentifier.
void moveLedger(db::Connection& conn, const QString& table, const QString& acode, double amount) {
    // One statement, so that another workstation's change between a read and a
    // write is never lost.
    conn.execute(QStringLiteral("update ") + table +
                     QStringLiteral(" set balance = coalesce(balance, 0) + ? where code = ?"),
                 {amount, acode});
}

// A code without a ledger row stands in as its own name.
QString ledgerName(const QString& table, const QString& code, db::Connection& conn) {
    db::Recordset rs = conn.query(
        QStringLiteral("select Name from ") + table + QStringLiteral(" where code = ?"), {code});
    return rs.eof() ? code : core::ToStr(rs.value(0)).trimmed();
}

// A blank value leaves the column out of the row altogether instead of storing an empty text; a
// value that is given goes in untrimmed.
void addWhenGiven(core::ColumnValues& cols, const char* column, const QString& value) {
    if (!value.trimmed().isEmpty())
        core::AddColumnValue(cols, QString::fromLatin1(column), base::Value(value));
}

}  // namespace

// A text such as "costcode`C12" adds column costcode with the value C12; blanks around either half
// are dropped.
void AddExtraColumns(core::ColumnValues& cols, const QStringList& extraColumns) {
    // The name becomes part of the insert: only a plain identifier is taken.
    for (const QString& extra : extraColumns)
        core::AddColumnValue(cols,
                             CheckedIdentifier(core::Token(1, extra, QLatin1Char('`')).trimmed()),
                             base::Value(core::Token(2, extra, QLatin1Char('`')).trimmed()));
}

bool PostLedgerVoucher(VoucherRows& lines, const QStringList& extraColumns, const QString& billNo,
                       const QString& tc, const QString& ledgerTable, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // Read from the last line, but the checks below make the codes of all lines equal apart from
    // case and outer blanks. It selects the rows to replace when billNo is blank.
    const QString vcode = lines.empty() ? QString() : lines.back().vcode;
    try {
        // Checked once here because the name is built into several statements below.
        const QString ledgers = CheckedIdentifier(ledgerTable);
        // Decides whether the four columns from MEMNO to PCODE are written at the end of each row.
        // The setting is compared in upper case, and its fallback of one blank means no.
        const bool members =
            core::GetSetting(QStringLiteral("syprogtype"), QStringLiteral(" ")).toUpper() ==
            QLatin1String("DORNIX");
        // Governs only the lines without a contra account of their own; "Y" is the fallback when
        // the setting is missing.
        const bool fillContra = core::ToBool(
            core::GetSetting(base::Value(QStringLiteral("SYLMCACODE")), QStringLiteral("Y")));
        double debit = 0, credit = 0;
        QString firstDebit, firstCredit, narration;
        QString refActive, refTc, refVcode;
        for (size_t i = 0; i < lines.size(); ++i) {
            voucher& v = lines[i];
            if (i == 0) {
                // The first line sets what the later ones must match. Codes are trimmed and
                // upper-cased, so " v1" and "V1" agree; active is only upper-cased, so a stray
                // blank there counts as a difference.
                refActive = v.active.toUpper();
                refTc = v.tc.trimmed().toUpper();
                refVcode = v.vcode.trimmed().toUpper();
            }
            // Every line's date, not only the first's: a later one that is no
            // date would otherwise be stored as the zero date.
            if (!base::DateTime::parse(v.vdate))
                throw base::Error(base::err::TypeMismatch,
                                  QStringLiteral("The voucher date ") + v.vdate +
                                      QStringLiteral(" is not a date"),
                                  QStringLiteral("PostLedgerVoucher"));
            if (v.vcode.trimmed().toUpper() != refVcode)
                refuse(QStringLiteral("Voucher code is not common across voucher so cannot save "
                                      "this entry Vcode ") +
                       refVcode + QStringLiteral(" other ") + v.vcode);
            if (v.tc.trimmed().toUpper() != refTc)
                refuse(QStringLiteral("TC is not common across voucher so cannot save this entry "
                                      "voucher  ") +
                       refTc + QStringLiteral(" other ") + v.tc);
            // The first description that is not blank is kept to fill the blank ones once all
            // checks on the lines have passed.
            if (narration.isEmpty() && !v.desc.trimmed().isEmpty()) narration = v.desc;
            const QString side = v.drcr.trimmed().toUpper();
            if (side != QLatin1String("D") && side != QLatin1String("C"))
                refuse(QStringLiteral("Cannot save voucher since DRCR is ") + v.drcr +
                       QStringLiteral(" for ") + v.acode + QStringLiteral(" for amt ") +
                       base::numberText(v.amt));
            // Stored back because later steps compare with exactly "D" or "C" to choose the contra
            // account and the sign of the balance move.
            v.drcr = side;
            // A line with neither code nor amount passes this check and the next, and is later
            // left out of the insert. A line with a code must name an existing ledger even when
            // its amount is 0.
            if (v.acode.trimmed().isEmpty() && v.amt != 0)
                refuse(QStringLiteral("Cannot save voucher Because Acode can not left blank."));
            if ((!v.acode.trimmed().isEmpty() || v.amt != 0) &&
                !ledgerExists(ledgers, v.acode, conn))
                refuse(QStringLiteral("The ledger code ") + v.acode.trimmed().toUpper() +
                       QStringLiteral("  does not exist in ledgers"));
            if (side == QLatin1String("D")) {
                debit += v.amt;
                if (firstDebit.isEmpty()) firstDebit = v.acode;
            } else {
                credit += v.amt;
                if (firstCredit.isEmpty()) firstCredit = v.acode;
            }
            if (v.active.toUpper() != refActive)
                refuse(QStringLiteral(
                    "Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) "));
        }
        // Sums of doubles carry rounding errors, so a difference under 0.01 counts as equal: 0.1 +
        // 0.2 against 0.3 passes, while 100.00 against 99.98 is refused.
        if (std::fabs(credit - debit) >= 0.01) {
            ui::msgBox(QStringLiteral("Voucher not saved (Debit <> Credit) "), ui::Exclamation);
            QString list;
            for (const voucher& v : lines)
                list += QStringLiteral("    ") + v.acode + QStringLiteral("   ") +
                        base::numberText(v.amt) + v.drcr + QStringLiteral("\r\n");
            list += QStringLiteral("\r\nDebit Total = ") + base::numberText(debit) +
                    QStringLiteral("   Credit total ") + base::numberText(credit);
            ui::msgBox(list, ui::Information);
            throw base::Error(kVoucherRefused, QStringLiteral("debit <> credit in voucher"),
                              QStringLiteral("PostLedgerVoucher"));
        }
        // Needs its own loop because the description may stand on a later line: blank, "Rent",
        // blank becomes "Rent" on all three.
        for (voucher& v : lines)
            if (v.desc.trimmed().isEmpty()) v.desc = narration;
        // Each line is checked with its own account and date, still before the transaction opens,
        // so a refusal has nothing to undo. The zero date is not reached here, since the first
        // loop has already parsed every date.
        for (const voucher& v : lines)
            if (!CheckClientLock(v.acode, billNo, tc, vcode,
                                 base::DateTime::parse(v.vdate).value_or(base::DateTime::zero()),
                                 &conn))
                refuse(QStringLiteral(
                    "Cannot save this transaction as this violates the Lock date for client "));

        QString where;
        db::Params key;
        // One condition and one set of parameters serve both the read and the delete of the
        // earlier rows, so the balances are corrected for the same rows that are removed. A bill
        // number takes precedence over the voucher code, and it is paired with the tc argument,
        // not with the lines' own tc.
        if (billNo.trimmed().isEmpty()) {
            if (vcode.trimmed().isEmpty()) {
                ui::msgBox(QStringLiteral("Sorry the voucher code is blank. Cannot save voucher"),
                           ui::Information);
                return false;
            }
            where = QStringLiteral(" where vcode = ?");
            key = {vcode};
        } else {
            where = QStringLiteral(" where billno = ? and tc = ?");
            key = {billNo, tc};
        }

        // The earlier rows go, the new ones come, all or none.
        conn.beginTransaction();
        try {
            db::Recordset old =
                conn.query(QStringLiteral("select acode, amt, drcr from accounts") + where, key);
            for (; !old.eof(); old.moveNext()) {
                const QString acode = core::ToStr(old.value(0));
                // A row whose ledger no longer exists has no balance to correct. It is reported
                // and skipped, yet the delete below still removes it.
                if (!ledgerExists(ledgers, acode, conn)) {
                    ui::msgBox(
                        QStringLiteral("Client code ") + acode + QStringLiteral(" does not exist "),
                        ui::Information);
                    continue;
                }
                const double amt = core::ToDbl(old.value(1));
                // The reverse of posting: an old credit of 50 had lowered the balance by 50, so 50
                // is added, and an old debit of 50 is subtracted.
                moveLedger(conn, ledgers, acode,
                           core::ToStr(old.value(2)) == QLatin1String("C") ? amt : -amt);
            }
            conn.execute(QStringLiteral("delete from accounts") + where, key);

            // Looked up once before the loop, because several lines can share the same contra
            // account.
            const QString debitName = ledgerName(ledgers, firstDebit, conn);
            const QString creditName = ledgerName(ledgers, firstCredit, conn);
            for (const voucher& v : lines) {
                // A zero line has taken part in the checks but leaves no row and moves no balance.
                if (v.amt == 0) continue;
                core::ColumnValues cols;
                auto add = [&cols](const char* column, const base::Value& value) {
                    core::AddColumnValue(cols, QString::fromLatin1(column), value);
                };
                add("vcode", v.vcode);
                add("drcr", v.drcr);
                add("acode", v.acode);
                add("amt", v.amt);
                add("vdate", base::DateTime::parse(v.vdate).value_or(base::DateTime::zero()));
                add("narr", v.desc);
                add("tc", v.tc);
                add("active", v.active);
                addWhenGiven(cols, "staxcatg", v.STAXCATg);
                add("VFIT", v.VFIT);
                add("billno", v.billno);
                add("chqno", v.chqno);
                add("chqdt", v.chqdt);
                add("bank", v.bankname);
                add("RECTNO", v.rectno);
                addWhenGiven(cols, "vchrtype", v.vchrType);
                addWhenGiven(cols, "supplcode", v.supplier);
                QString contra, contraName;
                // A contra account given on the line wins. Failing that, the setting allows one to
                // be filled in; otherwise both contra columns are stored empty.
                if (!v.CACODE.trimmed().isEmpty()) {
                    contra = v.CACODE;
                    contraName = ledgerName(ledgers, v.CACODE, conn);
                } else if (fillContra) {
                    const bool isDebit = v.drcr == QLatin1String("D");
                    // With D CASH 100, C SALES 60 and C TAX 40, the CASH row gets SALES as its
                    // contra and both credit rows get CASH.
                    contra = isDebit ? firstCredit : firstDebit;
                    contraName = isDebit ? creditName : debitName;
                }
                add("CACODE", contra);
                add("NARR2", contraName);
                // A column name refused here throws inside the transaction, so the rows already
                // inserted are rolled back.
                AddExtraColumns(cols, extraColumns);
                // Must stay paired with the insert below: a debit of 100 adds 100, a credit of 100
                // takes 100 off. A later replacement undoes the move from the stored amt and drcr.
                moveLedger(conn, ledgers, v.acode, v.drcr == QLatin1String("C") ? -v.amt : v.amt);
                // The row takes the ledger's groups as they stand at posting, or empty texts when
                // the ledger is not found.
                db::Recordset ledger = conn.query(QStringLiteral("select grp, sgrp from ") +
                                                      ledgers + QStringLiteral(" where code = ?"),
                                                  {v.acode});
                add("grp", ledger.eof() ? QString() : core::ToStr(ledger.value(0)));
                add("sgrp", ledger.eof() ? QString() : core::ToStr(ledger.value(1)));
                add("Username", core::app().currentUserName);
                add("REFNO", v.refno);
                addWhenGiven(cols, "ccentre", v.ccentre);
                if (members) {
                    add("MEMNO", v.MEMNO);
                    add("LVLMEM", v.LVLMEM);
                    add("ORBITNO", v.orbitno);
                    add("PCODE", v.pcode);
                }
                // Passing conn keeps the insert within the transaction opened above.
                core::SaveRecord(QStringLiteral("accounts"), QStringLiteral("I"), cols, {}, &conn);
            }
            conn.commit();
        } catch (...) {
            // Catches exceptions of every type, including those the outer handler does not take,
            // so the transaction is not left open. The bare throw passes the same exception on.
            conn.rollback();
            throw;
        }
        return true;
    } catch (const base::Error& e) {
        // Refusals and database errors raised as base::Error both end here. The caller sees only
        // kVoucherRefused with the description, so the original number has to be shown and logged
        // at this point.
        ui::msgBox(QStringLiteral("Error in voucher posting ") + vcode +
                       QString::number(e.number()) + QStringLiteral("  ") + e.description() +
                       QStringLiteral("  ") + e.source() +
                       QStringLiteral(" View Error Log file for more details"),
                   ui::Critical);
        core::LogError(QStringLiteral("Error in voucher "), false, 1, &e,
                       QStringLiteral("PostLedgerVoucher"));
        throw base::Error(kVoucherRefused, e.description(), QStringLiteral("PostLedgerVoucher"));
    }
}

}  // namespace accounts
