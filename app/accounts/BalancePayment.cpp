#include "BalancePayment.h"

#include <cmath>
#include <memory>
#include <optional>

#include "PaymentRegister.h"
#include "ReceiptNumbers.h"
#include "VoucherCodes.h"
#include "VoucherPosting.h"
#include "app/core/AppState.h"
#include "app/core/BookingDays.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/LostCommit.h"
#include "app/core/SaveAgain.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

base::Error refused(const QString& message) {
    return base::Error(kPaymentRefused, message, QStringLiteral("SaveBalancePayment"));
}

// The reads a payment makes before it writes, in one statement on a server: the
// receipt number's uses, what was paid for the lab number and, for a new payment,
// the voucher series' largest code and the register's reads of the lab number (its
// largest serial, the patient's name).
struct PaymentReads {
    core::ReadsTogether reads;
    ReceiptUses receipt;
    int paid = -1;
    PaymentRecordReads record;
};

// The voucher code a receipt number already names, when the payment corrects this
// lab number's own later payment; "" for a free receipt number. Any other use of
// the number is refused: a new entry's, a booking's receipt, another voucher, or a
// register row of its own.
QString correctedVoucher(PaymentReads& r, const BalancePayment& p) {
    const QString lab = p.labNo.trimmed();
    if (!r.reads.rows(r.receipt.booking).eof())
        throw refused(QStringLiteral("This Receipt Number already issued"));
    QString vcode;
    for (db::Recordset& rs = r.reads.rows(r.receipt.vouchers); !rs.eof(); rs.moveNext()) {
        if (!p.correction || core::ToStr(rs.value(1)).trimmed().toUpper() != QLatin1String("PP") ||
            core::ToStr(rs.value(2)).trimmed().compare(lab, Qt::CaseInsensitive) != 0)
            throw refused(QStringLiteral("This Receipt Number already issued"));
        if (vcode.isEmpty()) vcode = core::ToStr(rs.value(0)).trimmed();
    }
    db::Recordset& reg = r.reads.rows(r.receipt.registered);
    if (!reg.eof() && (vcode.isEmpty() ||
                       core::ToStr(reg.value(0)).trimmed().compare(lab, Qt::CaseInsensitive) != 0))
        throw refused(QStringLiteral("This Receipt Number already issued"));
    return vcode;
}

double toPaise(double amount) {
    const double r = std::round(amount * 100) / 100;
    return r == 0 ? 0.0 : r;  // never a negative zero
}

}  // namespace

QString PaymentAccount(const QString& payMode) {
    return payMode == QLatin1String("CASH") ? QStringLiteral("CASH") : QStringLiteral("BANK");
}

namespace {

QString saveBalancePaymentOnce(const BalancePayment& entry, core::Notices& notices,
                               db::Connection& conn, QString* receiptUsed) {
    const bool cash = entry.payMode.trimmed().toUpper() == QLatin1String("CASH");
    QString vcode;
    core::Notices drawn;
    BalancePayment p = entry;
    core::BookingDoor door(conn);
    const core::SavedBy by{QStringLiteral("the payment"),
                           [&] { return QStringLiteral("receipt no. ") + p.receiptNo; }, &drawn};
    core::InTransactionFindingOut(conn, by, [&] {
        // Read again through the door, whatever the screen showed: another desk may
        // have deleted or cancelled the booking since.
        const core::BookingState booked = door.enter(p.labNo, {{QStringLiteral("amt"), 'n'}});
        if (!booked.exists())
            throw refused(QStringLiteral("There is no booking with Lab No. ") + p.labNo.trimmed());
        if (booked.cancelled)
            throw core::BookingRefused(core::BookingRefusal::Cancelled, booked,
                                       QStringLiteral("SaveBalancePayment"));
        const double billAmount = core::ToDbl(booked.values[0]);
        // Never dated before the booking nor after today, whatever the screen took.
        db::Recordset bookedOn =
            conn.query(QStringLiteral("select tdate from labm where labno = ?"), {p.labNo});
        if (const QString outside = PaymentDayRefusal(
                p.date, bookedOn.eof() ? p.date : core::ToDate(bookedOn.value(0)), conn);
            !outside.isEmpty())
            throw refused(outside);
        // A new payment's voucher code is drawn with the receipt's reads, its free
        // look next; a correction keeps the code of the voucher it corrects.
        std::unique_ptr<PaymentReads> reads;
        std::optional<VoucherCodeDraw> draw;
        const auto addDraw = [&] {
            base::DateTime today = base::DateTime::fromParts(1900, 1, 1);
            draw.emplace(QStringLiteral("PP"), today);
            draw->addLargestRead(reads->reads, conn);
        };
        const auto readAll = [&] {
            draw.reset();
            reads = std::make_unique<PaymentReads>();
            reads->receipt = ReceiptUses(p.receiptNo, reads->reads);
            reads->paid = AddAmountPaidRead(p.labNo, reads->reads);
            if (!p.correction) {
                addDraw();
                reads->record = AddPaymentRecordReads(p.labNo, reads->reads);
            }
            reads->reads.run(conn);
        };
        readAll();
        // A proposed number another desk took meanwhile gives way to the series' next
        // free one, drawn under the save lock.
        if (p.receiptProposed && !p.correction && reads->receipt.any(reads->reads)) {
            p.receiptNo =
                FreeReceiptNo(entry.receiptNo, QStringLiteral("payment is saved as"), drawn, &conn);
            readAll();
        }
        vcode = correctedVoucher(*reads, p);
        const bool correction = !vcode.isEmpty();
        if (!correction) {
            // The balance as it is now, whatever the screen showed: another desk may
            // have taken a payment meanwhile.
            const double now = toPaise(billAmount - AmountPaidOf(reads->reads, reads->paid, 0));
            if (p.balanceShown && toPaise(*p.balanceShown) != now && toPaise(p.amount) > now)
                throw PaymentOverBalance(now);
            // A correction whose receipt names no voucher yet is a new payment.
            if (!draw) {
                addDraw();
                reads->reads.run(conn);
            }
            const VoucherFreeRead look({&*draw}, reads->reads, conn);
            reads->reads.run(conn);
            vcode = look.codes(conn, &drawn).front();
        }
        VoucherRows rows(2);
        for (voucher& v : rows) {
            v.tc = QStringLiteral("PP");
            v.vcode = vcode;
            v.refno = p.labNo;
            v.rectno = p.receiptNo;
            v.vdate = p.date.format(QStringLiteral("dd/MMM/yyyy"));
            v.amt = p.amount;
        }
        rows[0].acode = QStringLiteral("PCA");
        rows[0].drcr = QStringLiteral("C");
        rows[1].acode = PaymentAccount(p.payMode);
        rows[1].drcr = QStringLiteral("D");
        // A cash payment carries no cheque, whatever the boxes last held.
        if (!cash) {
            rows[1].chqdt = p.chequeDate;
            rows[1].bankname = p.bankName;
            rows[1].chqno = p.chequeNo;
        }
        // A new voucher, its register row and the save's mark go in one statement on
        // a server; a correction replaces its voucher's rows first.
        core::RowInserts held(conn);
        if (correction)
            PostLabVouchers(rows, QString(), QString(), QStringLiteral("labm"), &conn, false, true);
        else
            PostNewLabVouchers({rows}, QStringLiteral("labm"), &conn, &held);

        PaymentEntry r;
        r.labNo = p.labNo;
        r.date = p.date;
        r.receiptNo = p.receiptNo;
        r.amount = p.amount;
        r.side = QStringLiteral("C");
        r.patientCode = p.patientCode;
        r.payMode = PayModeCode(p.payMode);
        r.chequeNo = rows[1].chqno;
        r.bankName = rows[1].bankname;
        r.chequeDate = rows[1].chqdt;
        r.userName = core::app().currentUserName;
        r.alwaysInsert = !correction;
        if (!correction) TakePaymentRecordReads(reads->reads, reads->record, r);
        SavePaymentRecord(r, &conn, &held);
        core::HoldSaveMark(conn, held);
        held.run();
    });
    notices.insert(notices.end(), drawn.begin(), drawn.end());
    if (receiptUsed) *receiptUsed = p.receiptNo;
    return vcode;
}

}  // namespace

PaymentOverBalance::PaymentOverBalance(double balanceNow)
    : base::Error(kPaymentOverBalance,
                  QStringLiteral("The amount is more than the balance of ") +
                      core::FormatAmount(base::Value(balanceNow)),
                  QStringLiteral("SaveBalancePayment")),
      balance(balanceNow) {}

QString SaveBalancePayment(const BalancePayment& p, core::Notices& notices, db::Connection* connArg,
                           QString* receiptUsed) {
    db::Connection& conn = core::ConnOr(connArg);
    // A payment that met another workstation's save at the same moment is saved
    // again whole: its voucher code drawn again, what it checks read again.
    return core::SaveAgainOnConflict(conn, QStringLiteral("SaveBalancePayment"), [&] {
        return saveBalancePaymentOnce(p, notices, conn, receiptUsed);
    });
}

QString PaymentDayRefusal(const base::DateTime& paidOn, const base::DateTime& bookedOn,
                          db::Connection& conn) {
    return core::DayOutsideBookingText(QStringLiteral("The payment"), paidOn, bookedOn,
                                       core::ServerNow(&conn),
                                       QStringLiteral("Nothing was saved."));
}

double BalanceForPayment(const QString& labNo, double billAmount, db::Connection* conn) {
    return billAmount - AmountPaidForLab(labNo, 0, conn);
}

bool BalancePaymentAccepted(const QString& receiptNo, const QString& labNo,
                            const QString& amountText, double balance) {
    if (receiptNo.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("PLEASE ENTER THE RECT. NO."));
        return false;
    }
    if (labNo.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("PLEASE ENTER THE LAB NO."));
        return false;
    }
    if (amountText.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("PLEASE ENTER THE AMOUNT"));
        return false;
    }
    const double amount = toPaise(core::ToDbl(amountText));
    if (amount <= 0) {
        ui::msgBox(QStringLiteral("The amount must be more than 0."));
        return false;
    }
    return AmountOverBalanceAccepted(amount, balance);
}

bool AmountOverBalanceAccepted(double amount, double balance) {
    if (toPaise(amount) <= toPaise(balance)) return true;
    return ui::msgBox(QStringLiteral("The amount is more than the balance of ") +
                          core::FormatAmount(base::Value(toPaise(balance))) +
                          QStringLiteral(". Do you want to go on?"),
                      ui::YesNo + ui::Question + ui::DefaultButton2) == ui::Yes;
}

double BalanceDue(const QString& labNo, db::Connection* connArg) {
    db::Recordset rs = core::ConnOr(connArg).query(
        QStringLiteral("select sum(case when drcr = 'D' then amt else -amt end) from accounts "
                       "where refno = ? and tc in ('LR','LP','PP') and acode = 'PCA'"),
        {labNo});
    return rs.eof() ? 0.0 : toPaise(core::ToDbl(rs.value(0)));
}

QString OpenBalanceListStatement() {
    // Each booking's balance is summed from its own patient-account rows first, and
    // only the bookings that still owe are joined to their booking and patient: one
    // search of each a booking, where joining every account row before grouping
    // searched them once for each of its rows.
    static const QString signedAmount =
        QStringLiteral("sum(case when a.drcr = 'D' then a.amt else -a.amt end)");
    return QStringLiteral(
               "select '.....' as Detail, t.refno as LabNo, p.name as Name, t.due as Amount, "
               "m.amt as BillAMt, m.tdate as testdate, p.code as PatientCode from (select "
               "a.refno, ") +
           signedAmount +
           QStringLiteral(
               " as due from accounts a where a.acode = 'PCA' and a.tc in ('LR','LP','PP') and "
               "a.refno in (select b.refno from accounts b where b.tc = 'LR' and b.vdate >= ? "
               "and b.vdate < ?) group by a.refno having ") +
           signedAmount +
           QStringLiteral(
               " > 0.005) t left join labm m on t.refno = m.labno left join patient p on m.pcode "
               "= p.code order by t.refno");
}

db::Recordset OpenBalanceList(const base::DateTime& from, const base::DateTime& to,
                              db::Connection* connArg) {
    return core::ConnOr(connArg).query(OpenBalanceListStatement(),
                                       {core::DayStart(from), core::DayStart(to).addDays(1)});
}

QString BalancePaymentPickCondition(const base::DateTime& from, const base::DateTime& to) {
    return QStringLiteral("tc = 'PP' and drcr = 'C' and vdate >= ") +
           core::SqlDateTime(core::DayStart(from)) + QStringLiteral(" and vdate < ") +
           core::SqlDateTime(core::DayStart(to).addDays(1));
}

QString BalancePaymentPickQuery(const base::DateTime& from, const base::DateTime& to) {
    return QStringLiteral(
               "select Rectno, refno as Labno, vdate as Rdate, Amt as Amount from accounts "
               "where ") +
           BalancePaymentPickCondition(from, to);
}

}  // namespace accounts
