#include <QHash>
#include <cmath>
#include <random>

#include "PaymentsFixture.h"
#include "app/accounts/PaymentPurge.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/booking/LabDeletion.h"

using namespace accounts;

namespace {

// What the books must hold for one lab number: its bill, what was paid at booking,
// and the later payments by receipt number with their dates.
struct Expected {
    double net = 0, advance = 0;
    base::DateTime day;
    QHash<QString, std::pair<double, base::DateTime>> payments;
    double paid() const {
        double sum = advance;
        for (const auto& p : payments) sum += p.first;
        return sum;
    }
};

qint64 paise(double amount) {
    return std::llround(amount * 100);
}

class BooksBalance : public paymentstest::Payments {
protected:
    // After every step: each voucher balances; each lab number's balance due from
    // its patient-account rows is its bill less its payments, and the paid amount
    // is their sum; every later payment and payment at booking has exactly one
    // register row, and every register row of an amount above 0 its voucher.
    void check(const QHash<QString, Expected>& books, int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_EQ(lab.number("select count(*) from (select vcode from accounts group by vcode "
                             "having sum(case when drcr = 'D' then amt else -amt end) > 0.001 or "
                             "sum(case when drcr = 'D' then amt else -amt end) < -0.001) x"),
                  0);
        QHash<QString, std::pair<qint64, qint64>> stored;  // balance due, paid
        db::Recordset rs = lab.conn->query(
            "select refno, sum(case when drcr = 'D' then amt else -amt end), sum(case when drcr "
            "= 'C' and tc in ('LP','PP') then amt else 0 end) from accounts where acode = 'PCA' "
            "and tc in ('LR','LP','PP') group by refno");
        for (; !rs.eof(); rs.moveNext())
            stored[rs.value(0).toText().trimmed()] = {paise(rs.value(1).toDouble()),
                                                      paise(rs.value(2).toDouble())};
        for (auto it = books.begin(); it != books.end(); ++it) {
            const auto s = stored.value(it.key(), {0, 0});
            ASSERT_EQ(s.first, paise(it->net) - paise(it->paid())) << it.key().toStdString();
            ASSERT_EQ(s.second, paise(it->paid())) << it.key().toStdString();
            stored.remove(it.key());
        }
        ASSERT_TRUE(stored.isEmpty()) << "vouchers of deleted lab numbers remain";
        EXPECT_EQ(lab.number("select count(*) from accounts a where a.tc in ('PP','LP') and "
                             "a.drcr = 'C' and (select count(*) from payment p where p.rectno = "
                             "a.rectno) <> 1"),
                  0);
        EXPECT_EQ(lab.number("select count(*) from payment p where p.amt > 0 and not exists "
                             "(select 1 from accounts a where a.rectno = p.rectno)"),
                  0);
    }
};

}  // namespace

TEST_P(BooksBalance, AThousandStepsOfBookingsPaymentsAndDeletionsKeepTheBooksBalanced) {
    std::mt19937 random(44);
    auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    QHash<QString, Expected> books;
    const char* modes[] = {"CASH", "BANK", "DRAFT", "CREDIT CARD"};
    for (int step = 1; step <= 1000; ++step) {
        const int kind = uniform(0, 99);
        const QStringList labs = books.keys();
        const QString some = labs.isEmpty() ? QString() : labs[uniform(0, int(labs.size()) - 1)];
        if (kind < 30 || some.isEmpty()) {
            // A booking, with or without an advance.
            const double net = uniform(10000, 300000) / 100.0;
            const double advance = uniform(0, 1) ? uniform(0, int(net * 100)) / 100.0 : 0;
            const base::DateTime when = base::DateTime::fromParts(2023, 12, uniform(1, 28), 10, 30);
            const QString labNo = book(net, advance, when);
            books[labNo] = Expected{net, advance, when.datePart(), {}};
        } else if (kind < 45) {
            // Saved again with another bill and advance.
            Expected& e = books[some];
            const double net =
                uniform(int(e.paid() * 100) - int(e.advance * 100), int(e.paid() * 100) + 200000) /
                100.0;
            booking::BookingEntry entry = this->entry({"THY"}, some);
            entry.frmstatus = "M";
            entry.bookingLoaded = true;
            entry.trectno = lab.text("select rctno from labm where labno = ?", {some});
            entry.zvDate1 = e.day;
            entry.amttot = QString::number(std::max(net, 0.0));
            entry.tamtPAID = QString::number(e.advance);
            ASSERT_TRUE(save(entry)) << host.errors.join("\n").toStdString();
            e.net = std::max(net, 0.0);
        } else if (kind < 85) {
            // A balance payment in one of the four modes, now and then back-dated.
            Expected& e = books[some];
            const qint64 due = paise(e.net) - paise(e.paid());
            if (due <= 0) continue;
            BalancePayment p = payment(some, NextSeriesReceiptNo(), uniform(1, int(due)) / 100.0);
            p.payMode = modes[uniform(0, 3)];
            p.chequeNo = "CHQ";
            p.date = e.day.addDays(uniform(0, 19) == 0 ? -2 : uniform(0, 5));
            if (p.date < e.day) {
                saveBackdated(p, p.date);
            } else {
                core::Notices notices;
                SaveBalancePayment(p, notices);
            }
            e.payments[p.receiptNo] = {p.amount, p.date};
        } else if (kind < 95) {
            ASSERT_TRUE(booking::DeleteLabNo(some));
            books.remove(some);
        } else {
            // Clear Waste Data takes the back-dated payments with their register rows.
            ASSERT_TRUE(PurgeOrphanPayments());
            for (Expected& e : books)
                for (auto it = e.payments.begin(); it != e.payments.end();)
                    it = it->second < e.day ? e.payments.erase(it) : std::next(it);
        }
        check(books, step);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, BooksBalance,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
