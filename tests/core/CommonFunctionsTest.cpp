/*
 * Checks the link between the program state in core::app() and the one shared qorComm object. Each
 * test starts from a default state and a reset object, changes fields of the state, calls
 * EnsureCommonFunctions and then looks at what the object reports. The connection and the settings
 * cache are shared pointers, so some tests compare pointers, to show that both sides hold the same
 * thing rather than equal copies.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"
#include "support/TempProgramFolder.h"

#include "app/core/AppState.h"
#include "app/core/CommonFunctions.h"
#include "app/core/Conversions.h"
#include "syprop.h"

using base::Value;

namespace {

// Each test starts from the state the program has before start-up.
class CommonFunctionsBridge : public ::testing::Test {
protected:
    void SetUp() override {
        core::app() = core::AppState{};
        core::ResetCommonFunctions();
    }
    void TearDown() override { core::app() = core::AppState{}; }
};

}  // namespace

TEST_F(CommonFunctionsBridge, EveryCallHandsOverTheStateOfThatMoment) {
    auto& s = core::app();
    s.currentUserName = QStringLiteral("anita");
    s.databaseType = QStringLiteral("MYSQL");
    s.errorLogFile = QStringLiteral("/tmp/e.txt");
    s.queryLogFile = QStringLiteral("/tmp/q.txt");
    qorComm& c = core::EnsureCommonFunctions();
    EXPECT_EQ(c.user(), "anita");
    EXPECT_EQ(c.dbtype(), "MYSQL");
    EXPECT_EQ(c.logfile(), "/tmp/e.txt");
    EXPECT_EQ(c.queryfile(), "/tmp/q.txt");
    EXPECT_EQ(c.conn(), s.sharedConnection);
    EXPECT_EQ(c.sysvars(), s.settingsCache);

    // A new login, a new connection and a reloaded cache reach the same object.
    s.currentUserName = QStringLiteral("ravi");
    s.sharedConnection = std::make_shared<db::Connection>();
    s.settingsCache = std::make_shared<base::Collection>();
    s.settingsCache->add(
        Value(std::make_shared<syprop>(QStringLiteral("syfont"), QStringLiteral("Arial"))),
        QStringLiteral("syfont"));
    qorComm& again = core::EnsureCommonFunctions();
    // The second call refreshes the object in place, so a reference kept from the first call stays
    // good and shows the new values.
    EXPECT_EQ(&again, &c);
    EXPECT_EQ(again.user(), "ravi");
    EXPECT_EQ(again.conn(), s.sharedConnection);
    // The setting was added under "syfont" and is found as "SYFONT", so the case of the code does
    // not matter.
    EXPECT_EQ(again.gettunvar(QStringLiteral("SYFONT")), "Arial");
}

TEST_F(CommonFunctionsBridge, BeforeStartUpTheObjectGetsAnUnopenedConnectionAndEmptyCache) {
    qorComm& c = core::EnsureCommonFunctions();
    // ASSERT stops the test on a null pointer, because the next line goes through it.
    ASSERT_TRUE(c.conn());
    EXPECT_FALSE(c.conn()->isOpen());
    ASSERT_TRUE(c.sysvars());
    EXPECT_TRUE(c.sysvars()->isEmpty());
    // The state itself now holds them, so later readers share them.
    EXPECT_EQ(core::app().sharedConnection, c.conn());
    EXPECT_EQ(core::app().settingsCache, c.sysvars());
    EXPECT_EQ(c.dbtype(), "ACCESS");
    // The conversions work without a database.
    EXPECT_EQ(core::ToStr(Value::null(), Value("x")), "x");
    EXPECT_EQ(core::ToDbl(Value(" 2.5 ")), 2.5);
}

TEST_F(CommonFunctionsBridge, ResetLeavesOneFreshObject) {
    core::EnsureCommonFunctions();
    const auto first = core::CommonFunctions();
    core::ResetCommonFunctions();
    core::ResetCommonFunctions();
    const auto fresh = core::CommonFunctions();
    ASSERT_TRUE(fresh);
    // first still owns the old object, so the new one cannot land at the same address and the
    // comparison means something.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(first.use_count(), 1);  // only this test still holds the old one
    EXPECT_EQ(&core::EnsureCommonFunctions(), fresh.get());
}

TEST_F(CommonFunctionsBridge, TheObjectReadsTheProgramsSettingsCache) {
    testsupport::TempProgramFolder folder;
    auto& s = core::app();
    s.queryLogFile = folder.file(QStringLiteral("Query.txt"));
    core::SettingsCachePtr()->add(
        Value(std::make_shared<syprop>(QStringLiteral("syqryrq"), QStringLiteral("N"))),
        QStringLiteral("syqryrq"));
    core::EnsureCommonFunctions().LOGQUERY(QStringLiteral("select 1"));
    EXPECT_EQ(folder.read(QStringLiteral("Query.txt")), "");
    // The cached object is changed in place, not replaced: switching it from N to Y is enough for
    // the next LOGQUERY to write.
    core::SettingsCachePtr()->object<syprop>(QStringLiteral("syqryrq"))->varval =
        QStringLiteral("Y");
    core::EnsureCommonFunctions().LOGQUERY(QStringLiteral("select 2"));
    EXPECT_TRUE(folder.read(QStringLiteral("Query.txt")).contains(QStringLiteral("select 2")));
}
