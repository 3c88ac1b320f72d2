// A booking save that meets another workstation's at the same moment, on the
// MariaDB server: the server ends the save's transaction (a deadlock here; a
// cluster's certification the same way), and the save runs again by itself.
#include <array>

#include "SaveFixture.h"
#include "app/core/SaveAgain.h"
#include "support/DeadlockRival.h"

using namespace booking;
using namespace bookingtest;

namespace {

class SaveConflict : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        rival = std::make_unique<testsupport::DeadlockRival>(*lab.maria, *lab.conn);
    }
    void TearDown() override {
        rival.reset();
        SaveTest::TearDown();
    }
    // The booking whole, as one save stores it.
    void storedOnce(const BookingEntry& e) {
        EXPECT_EQ(e.frmstatus, "M");
        EXPECT_EQ(lab.rows("labm"), 1);
        EXPECT_EQ(lab.rows("patient"), 1);
        EXPECT_EQ(lab.number("select count(*) from labtest where labno = ?", {e.txtlabno}), 3);
        EXPECT_EQ(lab.rows("accounts"), 4);
        EXPECT_EQ(lab.rows("payment"), 1);
        EXPECT_EQ(lab.text("select rectno from payment"), e.trectno);
        EXPECT_EQ(lab.number("select sum(case when drcr = 'D' then amt else -amt end) "
                             "from accounts"),
                  0);
        EXPECT_EQ(messages, QStringList{"1:" + e.txtlabno});
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join("\n").toStdString();
    }
    void nothingStored() {
        for (const char* t : {"patient", "labm", "labtest", "accounts", "payment"})
            EXPECT_EQ(lab.rows(t), 0) << t;
        EXPECT_EQ(lab.text("select cvalue from ccounter where code = 'RCP'"), "R0000000");
    }

    std::unique_ptr<testsupport::DeadlockRival> rival;
};

bool startsWith(const QString& sql, const char* head) {
    return sql.startsWith(QLatin1String(head), Qt::CaseInsensitive);
}

}  // namespace

// Wherever the save's transaction is ended (among its first reads, its held rows,
// its vouchers, its payment), the save is run again from the entry as typed: it is
// stored once, whole, with the numbers of a save that never met another, and
// nothing is shown.
TEST_P(SaveConflict, ASaveThatMetAnotherIsStoredOnceWithNoMessage) {
    struct Step {
        const char* at;
    };
    const std::array<Step, 5> steps{{
        {"(select"},
        {"update ccounter"},
        {"insert into LABTEST"},
        {"insert into accounts"},
        {"insert into PAYMENT"},
    }};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        rival.reset();
        reopen();
        rival = std::make_unique<testsupport::DeadlockRival>(*lab.maria, *lab.conn);
        messages.clear();
        host.errors.clear();
        rival->loseAt([&](const QString& sql) { return startsWith(sql, step.at); });
        lab.setSetting("UseCounter", "Y");
        BookingEntry e = entry({"CBC", "LFT"});
        e.TxtPatientID.clear();
        ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        EXPECT_EQ(rival->lost(), 1);
        EXPECT_EQ(e.txtlabno, "LB0000001");
        EXPECT_EQ(e.TxtPatientID, "P0000001");
        EXPECT_EQ(e.trectno, "R0000001");
        storedOnce(e);
        EXPECT_EQ(lab.text("select cvalue from ccounter where code = 'LAB'"), "LB0000001");
    }
}

TEST_P(SaveConflict, ASaveThatLosesEveryTryIsRefusedInTheLaboratorysWords) {
    rival->loseAt([](const QString& sql) { return startsWith(sql, "insert into LABTEST"); },
                  core::kSaveTries);
    prompts.expectMessage(
        "Another workstation was saving at the same moment, so this could not be saved. Nothing "
        "was saved; it is safe to save again.");
    BookingEntry e = entry({"CBC", "LFT"});
    EXPECT_FALSE(save(e));
    EXPECT_EQ(rival->lost(), core::kSaveTries);
    EXPECT_EQ(e.frmstatus, "A");
    EXPECT_EQ(e.trectno, "");
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join("\n").toStdString();
    EXPECT_TRUE(messages.isEmpty());
    nothingStored();
    // Saving again is safe.
    ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    storedOnce(e);
}

// The look-up of a typed lab number finds it free; another workstation stores it
// before this save's row is written, and only the booking row's key says so: the
// user is asked for another number, as when the look-up finds it taken.
TEST_P(SaveConflict, ATypedLabNumberTakenAfterItsLookUpIsAskedForAgain) {
    auto other = lab.maria->openAnother();
    bool taken = false;
    lab.conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        if (taken || !startsWith(sql, "insert into LABM")) return;
        taken = true;
        other->execute("insert into labm (labno, pcode) values ('LB-0000001', 'P0000777')");
    });
    BookingEntry e = entry({"CBC", "LFT"});
    host.typedNumbers = {QString("LB-0000002")};
    ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    lab.conn->setStatementObserver({});
    ASSERT_EQ(host.asked.size(), 1);
    EXPECT_EQ(host.asked[0],
              "This Labno Number LB-0000001 is already used. Please Enter New LabNo "
              "Number.Please Enter digits in last");
    EXPECT_EQ(e.txtlabno, "LB-0000002");
    EXPECT_EQ(lab.text("select pcode from labm where labno = 'LB-0000001'"), "P0000777");
    EXPECT_EQ(lab.number("select count(*) from labtest where labno = 'LB-0000001'"), 0);
    EXPECT_EQ(lab.text("select pcode from labm where labno = 'LB-0000002'"), "P0000001");
}

INSTANTIATE_TEST_SUITE_P(Databases, SaveConflict, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);
