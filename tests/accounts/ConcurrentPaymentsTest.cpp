#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "PaymentsFixture.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/booking/LabNumbering.h"
#include "booking/Workstation.h"

using namespace accounts;

namespace {

class Cashiers : public paymentstest::Payments {
protected:
    // Two cashiers taking `each` payments against the lab numbers, beside a desk
    // saving `bookings` bookings, each in a process of its own; waits for all three.
    void runBeside(const QStringList& labs, int each, int bookings) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORV_WORKER_TYPE",
                   GetParam() == testsupport::LabBackend::MariaDb ? "MYSQL" : "ACCESS");
        env.insert("CORV_WORKER_DATABASE", GetParam() == testsupport::LabBackend::MariaDb
                                               ? lab.maria->connectionString()
                                               : lab.conn->localFilePath());
        env.insert("CORV_WORKER_LABS", labs.join(','));
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int id = 1; id <= 3; ++id) {
            auto p = std::make_unique<QProcess>();
            env.insert("CORV_WORKER_ID", QString::number(id));
            env.insert("CORV_WORKER_COUNT", QString::number(id == 3 ? bookings : each));
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QCoreApplication::applicationFilePath(),
                     {id == 3 ? "--gtest_filter=Cashier.DISABLED_SavesBookings"
                              : "--gtest_filter=Cashier.DISABLED_TakesPayments",
                      "--gtest_also_run_disabled_tests"});
            workers.push_back(std::move(p));
        }
        for (auto& p : workers) {
            ASSERT_TRUE(p->waitForFinished(280000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        }
    }
};

}  // namespace

// One cashier's share: run by Cashiers in a process of its own. A receipt number
// another cashier took in between is refused (both cashiers pay the same lab
// numbers in the same order, so a race is often over the same booking), and the
// next proposal taken.
TEST(Cashier, DISABLED_TakesPayments) {
    testsupport::ScriptedPrompter prompts;
    bookingtest::OpenWorkstation();
    const QStringList labs = qEnvironmentVariable("CORV_WORKER_LABS").split(',');
    const int count = qEnvironmentVariable("CORV_WORKER_COUNT").toInt();
    int refused = 0;
    for (int n = 0; n < count; ++n) {
        BalancePayment p;
        p.labNo = labs[n % labs.size()];
        p.amount = 1;
        p.date = base::DateTime::now();
        p.payMode = n % 2 ? "BANK" : "CASH";
        for (;;) {
            p.receiptNo = NextSeriesReceiptNo();
            core::Notices notices;
            try {
                SaveBalancePayment(p, notices);
                break;
            } catch (const base::Error& e) {
                ASSERT_EQ(e.number(), kPaymentRefused) << e.description().toStdString();
                // Each receipt the others take can beat this cashier once.
                ASSERT_LT(++refused, 2 * count) << "every receipt proposed was taken";
            }
        }
    }
}

// The desk's share: bookings saved through the booking save meanwhile.
TEST(Cashier, DISABLED_SavesBookings) {
    testsupport::ScriptedPrompter prompts;
    bookingtest::OpenWorkstation();
    bookingtest::ScreenHost host;
    const int count = qEnvironmentVariable("CORV_WORKER_COUNT").toInt();
    for (int n = 1; n <= count; ++n) {
        booking::BookingEntry e;
        e.frmstatus = "A";
        e.TxtPatientID = "P0000001";
        e.txtlabno = QString("W3-%1").arg(n, 7, 10, QChar('0'));
        e.Text3 = "Desk patient";
        e.SEXCOMBO = "MALE";
        e.zvDate1 = base::DateTime::today();
        e.zvhours = "9";
        e.zvminutes = "15";
        booking::BookingGridRow row;
        row.testId = "CBC";
        row.rate = "150";
        row.dept = "HAEM";
        e.fg1.push_back(row);
        e.Testamt = e.amttot = e.tamtPAID = "150";
        booking::SaveBtn(e, host);
        ASSERT_TRUE(e.entrySaved) << host.errors.join("\n").toStdString();
    }
}

TEST_P(Cashiers, TwoCashiersNeverPostTwoVouchersUnderOneCodeOrReceipt) {
    QStringList labs;
    for (int i = 0; i < 20; ++i) labs << book(100000, 0);
    runBeside(labs, 1000, 100);
    EXPECT_EQ(lab.number("select count(*) from accounts where tc = 'PP'"), 4000);
    EXPECT_EQ(lab.number("select count(distinct vcode) from accounts where tc = 'PP'"), 2000);
    // Every code names one voucher of one kind, with its two rows.
    EXPECT_EQ(lab.number("select count(*) from (select vcode from accounts group by vcode having "
                         "count(*) <> 2 or min(tc) <> max(tc) or min(rectno) <> max(rectno)) x"),
              0);
    EXPECT_EQ(lab.number("select count(distinct rectno) from payment"), 2000 + 20 + 100);
    EXPECT_EQ(lab.number("select count(*) from (select labno, sno from payment group by labno, "
                         "sno having count(*) > 1) x"),
              0);
    EXPECT_EQ(lab.number("select count(*) from labm where labno like 'W3-%'"), 100);
}

INSTANTIATE_TEST_SUITE_P(Databases, Cashiers,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
