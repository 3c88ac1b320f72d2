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
        std::vector<QProcessEnvironment> desks;
        for (int id = 1; id <= 2; ++id) {
            env.insert("CORV_WORKER_ID", QString::number(id));
            desks.push_back(env);
        }
        auto workers = StartWorkstations("Workstation.DISABLED_SavesItsBookings", desks);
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
    WorkstationHost host;
    const int saves = qEnvironmentVariable("CORV_WORKER_SAVES").toInt();
    for (int n = 1; n <= saves; ++n) {
        const QString who =
            "desk" + qEnvironmentVariable("CORV_WORKER_ID") + "-" + QString::number(n);
        // The series number the screen shows once the patient is accepted, or one
        // the user typed.
        const QString typed = qEnvironmentVariable("CORV_WORKER_OWN_LABNO") == "1"
                                  ? QString("W%1-%2")
                                        .arg(qEnvironmentVariable("CORV_WORKER_ID"))
                                        .arg(n, 7, 10, QChar('0'))
                                  : QString();
        BookingEntry e = WorkstationBooking(who, {n % 2 ? "CBC" : "LFT"}, typed);
        SaveBtn(e, host);
        ASSERT_TRUE(e.entrySaved) << who.toStdString() << ": "
                                  << host.errors.join("\n").toStdString();
    }
    // A number proposed to both desks is given at the save: nobody is asked again.
    if (qEnvironmentVariable("CORV_WORKER_OWN_LABNO") != "1") {
        EXPECT_EQ(host.asked, 0);
    }
}

TEST_P(Workstations, CounterNumbersOfTwoWorkstationsNeverMeet) {
    lab.setSetting("UseCounter", "Y");
    lab.setSetting("DptCounter", "N");
    runTwo(500);
    everyBookingKept(1000);
    EXPECT_EQ(lab.text("select cvalue from ccounter where code = 'LAB'"), "LB0001000");
}

TEST_P(Workstations, SeriesNumbersProposedToBothDesksAreGivenAtTheSave) {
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
