// A save whose transaction the server ends for a conflict with another
// workstation's is saved again by itself, on the MariaDB test server: the rival
// (support/DeadlockRival.h) makes the save's transaction lose a real deadlock.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "app/core/ColumnValues.h"
#include "app/core/InTransaction.h"
#include "app/core/SaveAgain.h"
#include "platform/ui/Prompter.h"
#include "support/DeadlockRival.h"
#include "support/ScriptedPrompter.h"

namespace {

class SaveAgain : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        REQUIRE_MARIADB(mariaDb());
        conn = &useMariaDb();
        coretest::setSetting(QStringLiteral("syenablelog"), QStringLiteral("Y"));
        conn->execute(QStringLiteral("CREATE TABLE Saved (id int primary key, try int)"));
        rival = std::make_unique<testsupport::DeadlockRival>(mariaDb(), *conn);
    }
    void TearDown() override {
        rival.reset();
        CoreTest::TearDown();
    }

    // A save as the screens write theirs: its row through the row layer, which
    // raises its own error (1122) with the database's text, in one transaction.
    void save(int id) {
        ++tries;
        core::InTransaction(*conn, [&] {
            core::ColumnValues row;
            core::AddColumnValue(row, QStringLiteral("id"), id);
            core::AddColumnValue(row, QStringLiteral("try"), tries);
            core::SaveRecord(QStringLiteral("Saved"), QStringLiteral("I"), row, {}, conn);
        });
    }

    std::int64_t count(const QString& where = QStringLiteral("1 = 1")) {
        return conn->query(QStringLiteral("SELECT COUNT(*) FROM Saved WHERE ") + where)
            .value(0)
            .toInteger();
    }

    // The row layer's insert, not the test's own statements.
    static bool insertOfSaved(const QString& sql) {
        return sql.startsWith(QLatin1String("insert into Saved"));
    }

    db::Connection* conn = nullptr;
    std::unique_ptr<testsupport::DeadlockRival> rival;
    int tries = 0;
};

TEST_F(SaveAgain, ASaveThatLostAConflictIsSavedAgainFromItsStartAndStoredOnce) {
    rival->loseAt(insertOfSaved, 2);
    int putBack = 0;
    core::SaveAgainOnConflict(
        *conn, QStringLiteral("Test save"), [&] { save(1); }, [&] { ++putBack; });
    EXPECT_EQ(rival->lost(), 2);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(putBack, 2);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("try = 3")), 1);
    EXPECT_EQ(conn->transactionLevel(), 0);
}

TEST_F(SaveAgain, ASaveThatLosesEveryTryIsRefusedInTheLaboratorysWordsWithNothingStored) {
    rival->loseAt(insertOfSaved, core::kSaveTries);
    try {
        core::SaveAgainOnConflict(*conn, QStringLiteral("Test save"), [&] { save(1); });
        FAIL() << "saved although every try lost";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), core::kSaveConflict);
        EXPECT_EQ(e.description(),
                  QStringLiteral("Another workstation was saving at the same moment, so this "
                                 "could not be saved. Nothing was saved; it is safe to save "
                                 "again."));
    }
    EXPECT_EQ(tries, core::kSaveTries);
    EXPECT_EQ(count(), 0);
    // The server's own words go to the error log only.
    EXPECT_TRUE(errorLog().contains(QLatin1String("Deadlock"))) << errorLog().toStdString();
    // Saving again is safe: it is stored once.
    tries = 0;
    core::SaveAgainOnConflict(*conn, QStringLiteral("Test save"), [&] { save(1); });
    EXPECT_EQ(count(), 1);
}

TEST_F(SaveAgain, AnyOtherFailureGoesOnAtOnce) {
    save(1);
    tries = 0;
    EXPECT_THROW(core::SaveAgainOnConflict(*conn, QStringLiteral("Test save"), [&] { save(1); }),
                 base::Error);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(count(), 1);
}

// A save inside a caller's transaction cannot be run again alone: the caller's own
// routine runs the whole transaction again.
TEST_F(SaveAgain, InsideACallersTransactionTheCallerRunsTheWholeAgain) {
    rival->loseAt(insertOfSaved, 1);
    int outer = 0;
    core::SaveAgainOnConflict(*conn, QStringLiteral("Outer save"), [&] {
        ++outer;
        core::InTransaction(*conn, [&] {
            conn->execute(QStringLiteral("INSERT INTO Saved VALUES (?, 0)"), {100 + outer});
            core::SaveAgainOnConflict(*conn, QStringLiteral("Inner save"), [&] { save(1); });
        });
    });
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count(QStringLiteral("id = 102")), 1);
}

// What the user typed for the first try (a reason, a password) is what the tries
// after it take, without asking again; what only a later try asks is asked.
TEST_F(SaveAgain, TypedAnswersAreAskedOnceForEveryTry) {
    testsupport::ScriptedPrompter prompter;
    prompter.expectInput(QStringLiteral("Reason"), QStringLiteral("wrong patient"));
    prompter.expectPassword(QStringLiteral("Password"), QStringLiteral("s3cret"));
    prompter.expectMessage(QStringLiteral("Second try"));
    rival->loseAt(insertOfSaved, 1);
    QStringList typed;
    core::SaveAgainOnConflict(*conn, QStringLiteral("Test save"), [&] {
        const auto reason = ui::prompter().input(QStringLiteral("Reason"), {}, {});
        const auto password = ui::prompter().password(QStringLiteral("Password"), {});
        typed << reason.value_or(QStringLiteral("none")) + QLatin1Char('/') +
                     password.value_or(QStringLiteral("none"));
        if (tries == 1) ui::msgBox(QStringLiteral("Second try"));
        save(1);
    });
    EXPECT_EQ(typed, (QStringList{QStringLiteral("wrong patient/s3cret"),
                                  QStringLiteral("wrong patient/s3cret")}));
    EXPECT_EQ(prompter.asked().size(), 3u);
    EXPECT_EQ(count(), 1);
}

}  // namespace
