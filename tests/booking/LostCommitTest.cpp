// A booking save whose commit answer is lost on the way back from the MariaDB
// server: once connected again the save says what the database holds.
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
            ++asked;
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

// The save reads its booking's rows in one statement of the columns it listed once;
// a column another workstation dropped since makes that save read the tables one
// by one, the look after a lost commit too, and the next save lists them again.
TEST_P(LostCommit, AColumnDroppedByAnotherWorkstationLeavesTheLookAfterALostCommitRight) {
    auto clear = [&] {
        for (const char* t : {"labm", "labtest", "labbilltr", "accounts", "payment", "patient"})
            lab.conn->execute(QStringLiteral("delete from ") + QLatin1String(t));
    };
    lab.conn->execute(QStringLiteral("alter table labm add leftover int null"));
    BookingEntry first = entry({"CBC"});
    ASSERT_TRUE(save(first)) << host.errors.join("\n").toStdString();
    clear();
    lab.conn->execute(QStringLiteral("alter table labm drop column leftover"));

    BookingEntry e = entry({"CBC"});
    cutter.arm(testsupport::CommitCutter::Cut::BeforeTheAnswer);
    prompts.expectMessage(
        "The connection to the database was lost while the booking was being saved. It is "
        "saved with lab no. LB-0000001.");
    EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    EXPECT_TRUE(cutter.cutMade());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(lab.rows("labm"), 1);
    clear();
    BookingEntry next = entry({"CBC"});
    EXPECT_TRUE(save(next)) << host.errors.join("\n").toStdString();
    EXPECT_EQ(lab.rows("labm"), 1);
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Databases, LostCommit, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);
