/*
 * Finds and deletes payment vouchers that no longer fit a booking, together with their register
 * rows. Two helper conditions decide what is waste, and both the count and the purge use them, so
 * the figures announced and the rows deleted follow the same rule. The purge lists the vouchers,
 * deletes register rows and then vouchers in one transaction, and writes the list to the log only
 * after that has succeeded.
 */
#include "PaymentPurge.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/SaveAgain.h"
#include "app/core/SqlDialect.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

// A payment voucher row (of accounts a) whose lab number has no booking, or that is
// dated before its booking's day. A row without a lab number is left alone.
QString wasteVoucherRow(const QString& a) {
    // `a` is put before each column, so one condition serves the aliases v and a as well as the
    // bare table name in the delete. The voucher is compared with the booking's day, not its time:
    // for a booking of 10 May at 15:00 a voucher of 10 May stays and one of 9 May goes.
    return a + QStringLiteral(".tc in ('PP','PR','LP') and ") + a +
           QStringLiteral(
               ".refno is not null and (not exists (select 1 from labm m where "
               "m.labno = ") +
           a + QStringLiteral(".refno) or exists (select 1 from labm m where m.labno = ") + a +
           QStringLiteral(".refno and ") + a + QStringLiteral(".vdate < ") +
           core::SqlDayOf(QStringLiteral("m.tdate")) + QStringLiteral("))");
}

// A register row (of payment) that goes with them.
QString wasteRegisterRow() {
    // A register row goes for either of two reasons: its own lab number has no booking, or its
    // receipt number is on a waste voucher. The second reason can only be seen while that voucher
    // is still in accounts.
    return QStringLiteral(
               "payment.labno is not null and (not exists (select 1 from labm m where m.labno "
               "= payment.labno) or exists (select 1 from accounts a where a.rectno = "
               "payment.rectno and ") +
           wasteVoucherRow(QStringLiteral("a")) + QStringLiteral("))");
}

int count(db::Connection& conn, const QString& sql) {
    db::Recordset rs = conn.query(sql);
    return rs.eof() ? 0 : int(core::ToDbl(rs.value(0)));
}

}  // namespace

// Only reads. A voucher with one debit and one credit row counts as 1 in `vouchers` and 2 in
// `voucherRows`.
WastePayments CountWastePayments(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    WastePayments w;
    const QString where =
        QStringLiteral(" from accounts v where ") + wasteVoucherRow(QStringLiteral("v"));
    w.vouchers = count(conn, QStringLiteral("select count(distinct v.vcode)") + where);
    w.voucherRows = count(conn, QStringLiteral("select count(*)") + where);
    w.registerRows =
        count(conn, QStringLiteral("select count(*) from payment where ") + wasteRegisterRow());
    return w;
}

bool PurgeOrphanPayments(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    QStringList removed;
    try {
        // The retry stands outside the transaction, so another attempt begins a new one and reads
        // the waste afresh.
        core::SaveAgainOnConflict(conn, QStringLiteral("PurgeOrphanPayments"), [&] {
            core::InTransaction(conn, [&] {
                // An earlier attempt may have filled the list before it was undone; without this
                // its vouchers would be logged twice.
                removed.clear();
                // Read before the deletes, as the details are gone afterwards. Grouping gives one
                // line per voucher, with max() picking a single value from its rows. Only debit
                // rows are added up: 500 debit against 500 credit is logged as 500, not 1000.
                db::Recordset gone = conn.query(
                    QStringLiteral(
                        "select v.vcode, max(v.tc), max(v.refno), max(v.rectno), "
                        "max(v.vdate), sum(case when v.drcr = 'D' then v.amt else 0 end) "
                        "from accounts v where ") +
                    wasteVoucherRow(QStringLiteral("v")) + QStringLiteral(" group by v.vcode"));
                for (; !gone.eof(); gone.moveNext())
                    removed
                        << QStringLiteral("Clear Waste Data removed voucher ") +
                               core::ToStr(gone.value(0)).trimmed() + QLatin1Char(' ') +
                               core::ToStr(gone.value(1)).trimmed() +
                               QStringLiteral(" of lab no. ") +
                               core::ToStr(gone.value(2)).trimmed() + QStringLiteral(", receipt ") +
                               core::ToStr(gone.value(3)).trimmed() + QStringLiteral(", dated ") +
                               core::ToDate(gone.value(4)).format(QStringLiteral("dd/MMM/yyyy")) +
                               QStringLiteral(", amount ") +
                               base::numberText(core::ToDbl(gone.value(5)));
                // The register rows first: they are found through the vouchers.
                const std::int64_t registerRows =
                    conn.execute(QStringLiteral("delete from payment where ") + wasteRegisterRow());
                const std::int64_t voucherRows =
                    conn.execute(QStringLiteral("delete from accounts where ") +
                                 wasteVoucherRow(QStringLiteral("accounts")));
                // The size is taken before this line is appended, so after three voucher lines it
                // reports 3 vouchers.
                removed << QStringLiteral(
                               "Clear Waste Data removed %1 payment vouchers (%2 rows) and %3 "
                               "register rows")
                               .arg(removed.size())
                               .arg(voucherRows)
                               .arg(registerRows);
            });
        });
    } catch (const base::Error& e) {
        // Leaves before the logging below, so the lines gathered for an undone purge are dropped.
        ui::msgBox(QStringLiteral("Error in Removing Data. ") +
                   core::ShownText(e, QStringLiteral("Clear Waste Data")));
        return false;
    }
    // What went, once it is gone for good.
    for (const QString& line : removed) core::LogError(line, true);
    return true;
}

}  // namespace accounts
