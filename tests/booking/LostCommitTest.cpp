// A booking save whose commit answer is lost on the way back from the MariaDB
// server: once connected again the save says what the database holds of it.
#include <QDeadlineTimer>
#include <QThread>

#include "SaveFixture.h"
#include "support/CommitCutter.h"

using namespace booking;
using namespace bookingtest;

namespace {

class LostCommit : public SaveTest {
protected:
    // The save runs on a connection through the cutter, with the start-up's
    // question answered yes; the checks read on the direct one.
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(cutter.listening());
        through = std::make_shared<db::Connection>();
        through->openOdbc(cutter.connectionString(lab.maria->name()), db::Dialect::MySql);
        through->setLostConnectionHandler([this](const db::DbError&) {
            if (++asked == 1 && meanwhile) meanwhile();
            return true;
        });
        core::app().sharedConnection = through;
    }
    void TearDown() override {
        core::app().sharedConnection = lab.conn;
        SaveTest::TearDown();
    }

    testsupport::CommitCutter cutter;
    db::ConnectionPtr through;
    int asked = 0;
    // What another desk writes while this one is asked to connect again.
    std::function<void()> meanwhile;
};

}  // namespace

TEST_P(LostCommit, TheSaveTellsWhatTheDatabaseKeptAndSavingAgainMakesNoSecondBooking) {
    struct Case {
        testsupport::CommitCutter::Cut cut;
        bool kept;
    };
    const Case cases[] = {{testsupport::CommitCutter::Cut::BeforeTheAnswer, true},
                          {testsupport::CommitCutter::Cut::BeforeTheServer, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept ? "kept" : "undone");
        for (const char* t : {"labm", "labtest", "labbilltr", "accounts", "payment", "patient"})
            lab.conn->execute(QStringLiteral("delete from ") + QLatin1String(t));
        asked = 0;
        host.errors.clear();
        BookingEntry e = entry({"CBC"});
        cutter.arm(c.cut);
        if (c.kept)
            prompts.expectMessage(
                "The connection to the database was lost while the booking was being saved. It is "
                "saved with lab no. LB-0000001.");
        const bool saved = save(e);
        EXPECT_TRUE(cutter.cutMade());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(saved, c.kept);
        EXPECT_EQ(lab.rows("labm"), c.kept ? 1 : 0);
        EXPECT_EQ(lab.rows("payment"), c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join("\n").toStdString();
            EXPECT_EQ(e.frmstatus, "M");
            EXPECT_EQ(lab.text("select labno from labm"), e.txtlabno);
            EXPECT_TRUE(prompts.asked().back().text.endsWith(e.txtlabno + "."));
        } else {
            ASSERT_EQ(host.errors.size(), 1);
            EXPECT_EQ(host.errors[0],
                      "The booking is not saved. The connection to the database was lost while "
                      "the booking was being saved, and the database did not keep it.");
            EXPECT_EQ(e.frmstatus, "A");
        }
        // Saving again: the stored booking is saved as itself, the undone one once.
        ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        EXPECT_EQ(lab.rows("labm"), 1);
        EXPECT_EQ(lab.rows("payment"), 1);
        EXPECT_EQ(lab.text("select labno from labm"), e.txtlabno);
        EXPECT_EQ(asked, 1);
    }
}

// Another desk writes the booking's rows after this desk's commit was lost and before
// it looks the save up: a sample collection mark, a later payment's voucher under the
// lab number, the upload's mark. None of it is this save's, and the save is told what
// the database kept of its own work.
TEST_P(LostCommit, WhatAnotherDeskWritesMeanwhileChangesNothingOfWhatTheSaveIsTold) {
    const db::ConnectionPtr other = lab.openDesk();
    const char* writes[] = {
        "update labm set iscollected = 1, collectBy = 'DESK2' where labno = 'LB-0000001'",
        "insert into accounts (vcode, tc, refno, acode, drcr, amt) values ('PP00000009', 'PP', "
        "'LB-0000001', 'PCA', 'C', 50)",
        "update labm set isuploaded = 1 where labno = 'LB-0000001'"};
    for (const bool kept : {true, false})
        for (const char* write : writes) {
            SCOPED_TRACE(std::string(kept ? "kept, " : "undone, ") + write);
            for (const char* t : {"labm", "labtest", "labbilltr", "accounts", "payment", "patient"})
                lab.conn->execute(QStringLiteral("delete from ") + QLatin1String(t));
            asked = 0;
            host.errors.clear();
            meanwhile = [&] { other->execute(QLatin1String(write)); };
            BookingEntry e = entry({"CBC"});
            cutter.arm(kept ? testsupport::CommitCutter::Cut::BeforeTheAnswer
                            : testsupport::CommitCutter::Cut::BeforeTheServer);
            if (kept)
                prompts.expectMessage(
                    "The connection to the database was lost while the booking was being saved. "
                    "It is saved with lab no. LB-0000001.");
            EXPECT_EQ(save(e), kept) << host.errors.join("\n").toStdString();
            EXPECT_TRUE(cutter.cutMade());
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(lab.rows("labm"), kept ? 1 : 0);
            if (!kept) {
                EXPECT_EQ(host.errors,
                          QStringList{"The booking is not saved. The connection to the database "
                                      "was lost while the booking was being saved, and the "
                                      "database did not keep it."});
            }
        }
    meanwhile = nullptr;
}

// The link breaks on the desk's side only: the server keeps the session, idle in its
// transaction, and the save's COMMIT reaches it a while later, after the desk has
// connected again (a packet sent again once the link works), later than the new
// connection waits for the lost session. The lost session is ended there before the
// save is looked up: the late COMMIT finds no session, and the "not stored" the desk
// is told stays true. Saving again stores the booking once.
TEST_P(LostCommit, ACommitThatReachesTheServerLaterThanTheWaitNeverLandsAfterTheLookUp) {
    db::setOutliveSeconds(1);
    struct Restored {
        ~Restored() { db::setOutliveSeconds(10); }
    } restored;
    BookingEntry e = entry({"CBC"});
    cutter.arm(testsupport::CommitCutter::Cut::LateToTheServer, std::chrono::milliseconds(4000));
    EXPECT_FALSE(save(e));
    EXPECT_TRUE(cutter.cutMade());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(host.errors,
              QStringList{"The booking is not saved. The connection to the database was lost "
                          "while the booking was being saved, and the database did not keep it."});
    const QDeadlineTimer deadline(30000);
    while (!cutter.lateDone() && !deadline.hasExpired()) QThread::msleep(20);
    ASSERT_TRUE(cutter.lateDone());
    EXPECT_FALSE(cutter.lateAnswered()) << "the late commit found its session";
    EXPECT_EQ(lab.rows("labm"), 0);
    host.errors.clear();
    ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    EXPECT_EQ(lab.rows("labm"), 1);
    EXPECT_EQ(lab.rows("payment"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, LostCommit, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);
