// Two workstations saving at once: two processes of this test binary, each on a
// connection of its own to one database, each saving its share of the bookings.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include "SaveFixture.h"
#include "Workstation.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/booking/LabNumbering.h"
#include "app/core/Settings.h"

using namespace booking;
using namespace bookingtest;

namespace {

// A workstation's user, who types the next number of the series into the
// re-entry dialog when the one shown was taken meanwhile.
class WorkstationHost : public BookingSaveHost {
public:
    int asked = 0;
    QStringList errors;
    std::optional<QString> askNewNumber(const QString&, const QString& label,
                                        const QString&) override {
        ++asked;
        if (label == QLatin1String("Lab No"))
            return SeriesLabNo({}, base::DateTime::now(), false, false);
        return accounts::NextSeriesReceiptNo();
    }
    void showErrorDetails(const QString& description) override { errors << description; }
};

class Workstations : public SaveTest {
protected:
    // Runs two workstations of `each` saves and waits for both. With ownLabNumbers
    // each types numbers of its own; otherwise both show the series' next number.
    void runTwo(int each, bool ownLabNumbers = false) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORV_WORKER_TYPE", GetParam() == LabBackend::MariaDb ? "MYSQL" : "ACCESS");
        env.insert("CORV_WORKER_DATABASE", GetParam() == LabBackend::MariaDb
                                               ? lab.maria->connectionString()
                                               : lab.conn->localFilePath());
        env.insert("CORV_WORKER_SAVES", QString::number(each));
        env.insert("CORV_WORKER_OWN_LABNO", ownLabNumbers ? "1" : "0");
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int id = 1; id <= 2; ++id) {
            auto p = std::make_unique<QProcess>();
            env.insert("CORV_WORKER_ID", QString::number(id));
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=Workstation.DISABLED_SavesItsBookings",
                      "--gtest_also_run_disabled_tests"});
            workers.push_back(std::move(p));
        }
        for (auto& p : workers) {
            ASSERT_TRUE(p->waitForFinished(280000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        }
    }
    // Every booking stored once, under a number of its own, with its own patient,
    // test row and receipt.
    void everyBookingKept(int count) {
        EXPECT_EQ(lab.rows("labm"), count);
        EXPECT_EQ(lab.number("select count(distinct rctno) from labm"), count);
        EXPECT_EQ(lab.number("select count(distinct patname) from labm"), count);
        EXPECT_EQ(lab.number("select count(*) from labm m inner join patient p on p.code = "
                             "m.pcode where p.name = m.patname"),
                  count);
        // Odd bookings hold CBC, even ones the profile of two tests.
        EXPECT_EQ(lab.rows("labtest"), count + count / 2);
        EXPECT_EQ(lab.number("select count(*) from labm m inner join labtest t on t.labno = "
                             "m.labno and t.pcode = m.pcode"),
                  count + count / 2);
        EXPECT_EQ(lab.rows("payment"), count);
        EXPECT_EQ(lab.number("select count(distinct vcode) from accounts"), 2 * count);
    }
};

}  // namespace

// One workstation's share: run by Workstations in a process of its own.
TEST(Workstation, DISABLED_SavesItsBookings) {
    testsupport::ScriptedPrompter prompts;
    bookingtest::OpenWorkstation();
    const bool counters = core::GetSetting("UseCounter") == "Y";
    WorkstationHost host;
    const int saves = qEnvironmentVariable("CORV_WORKER_SAVES").toInt();
    for (int n = 1; n <= saves; ++n) {
        BookingEntry e;
        e.frmstatus = "A";
        const QString who =
            "desk" + qEnvironmentVariable("CORV_WORKER_ID") + "-" + QString::number(n);
        e.TxtPatientID = counters ? QString() : "P" + who;
        // The series number the screen shows once the patient is accepted, or one
        // the user typed.
        if (qEnvironmentVariable("CORV_WORKER_OWN_LABNO") == "1")
            e.txtlabno = QString("W%1-%2")
                             .arg(qEnvironmentVariable("CORV_WORKER_ID"))
                             .arg(n, 7, 10, QChar('0'));
        else if (!counters)
            e.txtlabno = SeriesLabNo({}, base::DateTime::now(), false, false);
        e.Text3 = who;
        e.SEXCOMBO = "MALE";
        e.zvDate1 = base::DateTime::today();
        e.zvhours = "9";
        e.zvminutes = "15";
        BookingGridRow row;
        row.testId = n % 2 ? "CBC" : "LFT";
        row.rate = "150";
        row.dept = "HAEM";
        e.fg1.push_back(row);
        e.Testamt = e.amttot = e.tamtPAID = "150";
        SaveBtn(e, host);
        ASSERT_TRUE(e.entrySaved) << who.toStdString() << ": "
                                  << host.errors.join("\n").toStdString();
    }
}

TEST_P(Workstations, CounterNumbersOfTwoWorkstationsNeverMeet) {
    lab.setSetting("UseCounter", "Y");
    lab.setSetting("DptCounter", "N");
    runTwo(500);
    everyBookingKept(1000);
    EXPECT_EQ(lab.text("select cvalue from ccounter where code = 'LAB'"), "LB0001000");
}

TEST_P(Workstations, SeriesNumbersShownTwiceAreAskedForAgain) {
    runTwo(100);
    everyBookingKept(200);
    EXPECT_EQ(lab.text("select max(labno) from labm"), "LB-0000200");
}

TEST_P(Workstations, ReceiptsAndVoucherCodesOfTheSeriesNeverMeet) {
    runTwo(150, true);
    everyBookingKept(300);
    EXPECT_EQ(lab.text("select max(rctno) from labm"), "R-00000300");
}

INSTANTIATE_TEST_SUITE_P(Databases, Workstations,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
