#pragma once
// Bookings saved through the booking save, and the later payments taken against
// them, on the local file and on MariaDB.
#include "app/accounts/BalancePayment.h"
#include "app/accounts/PaymentRegister.h"
#include "booking/SaveFixture.h"

namespace paymentstest {

// What the books hold, row by row, to compare before and after a failed save.
struct Books {
    QStringList accounts, register_, bookings;
    bool operator==(const Books&) const = default;
};

inline void PrintTo(const Books& b, std::ostream* os) {
    *os << b.accounts.join(" | ").toStdString() << " // " << b.register_.join(" | ").toStdString()
        << " // " << b.bookings.join(" | ").toStdString();
}

class Payments : public bookingtest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.addTest("THY", "BH", "BIO", 1000);
    }

    // A cash booking saved through the booking save, billed `amount` with `paid`
    // paid at booking; its lab number.
    QString book(double amount, double paid,
                 const base::DateTime& when = base::DateTime::fromParts(2023, 12, 15, 10, 30)) {
        const QString labNo = QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0'));
        booking::BookingEntry e = entry({"THY"}, labNo);
        e.zvDate1 = when.datePart();
        e.zvhours = QString::number(when.hour());
        e.zvminutes = QString::number(when.minute());
        e.zvhoursVisible = true;
        e.amttot = QString::number(amount);
        e.tamtPAID = QString::number(paid);
        e.balamt = QString::number(amount - paid);
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        return labNo;
    }

    accounts::BalancePayment payment(const QString& labNo, const QString& receipt, double amount) {
        accounts::BalancePayment p;
        p.labNo = labNo;
        p.receiptNo = receipt;
        p.amount = amount;
        p.date = base::DateTime::fromParts(2023, 12, 16, 11, 0);
        return p;
    }

    // Saves the payment dated `day` though it lies before its booking's, as an older
    // program stored such payments (the save takes none now): saved on the booking's
    // day, then its voucher and register row dated back.
    void saveBackdated(accounts::BalancePayment p, const base::DateTime& day) {
        p.date = core::ToDate(
                     lab.conn->query("select tdate from labm where labno = ?", {p.labNo}).value(0))
                     .datePart();
        core::Notices notices;
        accounts::SaveBalancePayment(p, notices);
        lab.conn->execute("update accounts set vdate = ? where rectno = ? and tc = 'PP'",
                          {day, p.receiptNo});
        lab.conn->execute("update payment set bdate = ? where rectno = ?", {day, p.receiptNo});
    }

    // The message of a refused or failed save; "" when it saved.
    QString refusalOf(const accounts::BalancePayment& p) {
        core::Notices notices;
        try {
            accounts::SaveBalancePayment(p, notices);
        } catch (const base::Error& e) {
            return e.description();
        }
        return {};
    }

    Books books() {
        Books b;
        auto rows = [this](const QString& sql) {
            QStringList out;
            db::Recordset rs = lab.conn->query(sql);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int c = 0; c < rs.fieldCount(); ++c) cells << rs.value(c).toText().trimmed();
                out << cells.join(',');
            }
            out.sort();
            return out;
        };
        b.accounts = rows("select vcode, tc, acode, drcr, amt, rectno, refno, chqno from accounts");
        b.register_ = rows("select rectno, labno, sno, paymode, amt, chqno from payment");
        b.bookings = rows("select labno, amt, paid from labm");
        return b;
    }

    // Takes away the failures that failOn made.
    void dropFailures() {
        const bool local = !lab.maria;
        db::Recordset rs = lab.conn->query(
            local ? QStringLiteral("select name from sqlite_master where type = 'trigger'")
                  : QStringLiteral("select trigger_name from information_schema.triggers where "
                                   "trigger_schema = database()"));
        QStringList names;
        for (; !rs.eof(); rs.moveNext()) names << rs.value(0).toText();
        for (const QString& n : names) lab.conn->execute(QStringLiteral("drop trigger ") + n);
    }

    int booked_ = 0;
};

}  // namespace paymentstest
