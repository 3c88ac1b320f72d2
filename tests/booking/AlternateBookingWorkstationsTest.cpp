// Two workstations saving new bookings on the second booking screen at once: two
// processes of this test binary, each on a connection of its own to one database.
// No receipt, lab number or patient code is ever stored twice.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "AlternateBookingFixture.h"
#include "Workstation.h"

namespace bookingtest {
namespace {

class AlternateBookingWorkstations : public AlternateScreen,
                                     public testing::WithParamInterface<Backend> {
public:
    Backend backend() const override { return GetParam(); }
};

TEST_P(AlternateBookingWorkstations, TwoSavingAtOnceNeverShareANumber) {
    db.setting("lbrctAC", "Y");
    constexpr int each = 25;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const bool maria = GetParam() == Backend::MariaDb;
    // Each worker learns its database, its number of saves and its own number from these variables
    // alone. They are added to a copy of this process's environment, so whatever else the test
    // binary needs at start is passed on as well.
    env.insert("CORV_WORKER_TYPE", maria ? "MYSQL" : "ACCESS");
    env.insert("CORV_WORKER_DATABASE",
               maria ? db.maria->connectionString() : db.conn->localFilePath());
    env.insert("CORV_WORKER_SAVES", QString::number(each));
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int id = 1; id <= 2; ++id) {
        auto p = std::make_unique<QProcess>();
        env.insert("CORV_WORKER_ID", QString::number(id));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        // start() does not wait for the worker to end, so the second worker is launched while the
        // first may still be saving. Waiting inside this loop would run them one after the other
        // and test nothing. The worker test carries the DISABLED_ prefix to keep it out of
        // ordinary runs, hence the second argument.
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=AlternateBookingWorkstation.DISABLED_SavesNewBookings",
                  "--gtest_also_run_disabled_tests"});
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        ASSERT_TRUE(p->waitForFinished(280000));
        // A failed assertion in the worker makes its exit code non-zero. Its merged output is then
        // printed here, as the worker has no other way to tell why.
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    // Two workers of 25 saves give 50 bookings. A distinct count equal to the row count means that
    // no value occurs twice.
    const QString count = QString::number(2 * each);
    EXPECT_EQ(db.value("select count(*) from labm"), count);
    EXPECT_EQ(db.value("select count(distinct rctno) from labm"), count);
    EXPECT_EQ(db.value("select count(distinct pcode) from labm"), count);
    // A patient code given to two bookings would leave one of them joined to the other's name, and
    // the count would differ from 50.
    EXPECT_EQ(db.value("select count(*) from labm m inner join patient p on p.code = m.pcode "
                       "where p.name = m.patname"),
              count);
    EXPECT_EQ(db.value("select count(distinct rectno) from accounts where tc = 'LP'"), count);
    // The highest receipt must be R-00000050: with 50 distinct receipts, this also shows that none
    // was skipped. The zero padding makes the text maximum the numeric one.
    EXPECT_EQ(db.value("select max(rctno) from labm"),
              QString("R-%1").arg(2 * each, 8, 10, QChar('0')));
}

INSTANTIATE_TEST_SUITE_P(Databases, AlternateBookingWorkstations,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);

}  // namespace

// One workstation's share: run by the test above in a process of its own.
TEST(AlternateBookingWorkstation, DISABLED_SavesNewBookings) {
    testsupport::ScriptedPrompter prompts;
    OpenWorkstation();
    const int saves = qEnvironmentVariable("CORV_WORKER_SAVES").toInt();
    booking::frmnewAcceptTest screen;
    screen.show();
    for (int n = 1; n <= saves; ++n) {
        screen.addEntry();
        // The worker's number keeps the names apart, such as desk1-7 and desk2-7, which the name
        // comparison in the parent test relies on.
        const QString who =
            "desk" + qEnvironmentVariable("CORV_WORKER_ID") + "-" + QString::number(n);
        screen.findChild<QLineEdit*>("Text3")->setText(who);
        auto* g = screen.findChild<ui::Grid*>("fg1");
        g->setTextMatrix(1, 0, "CBC");
        g->setTextMatrix(1, 2, "200");
        g->setTextMatrix(1, 3, "HAEM");
        screen.saveEntry();
        ASSERT_TRUE(screen.saved())
            << who.toStdString() << ": " << prompts.messages().join("\n").toStdString();
    }
}

}  // namespace bookingtest
