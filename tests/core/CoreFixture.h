#pragma once
#include <gtest/gtest.h>

#include <QFile>

#include "app/core/AppState.h"
#include "app/core/CommonFunctions.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "syprop.h"

namespace coretest {

// Settings as the settings store leaves them in the cache.
inline void setSetting(const QString& code, const QString& value) {
    auto cache = core::SettingsCachePtr();
    if (cache->contains(code)) cache->remove(code);
    cache->add(std::make_shared<syprop>(code, value), code);
}

// The program-wide state of a test: a fresh program folder, logs in it, and the
// shared connection on a fresh local file (or on the MariaDB test database).
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = core::app();
        core::app() = core::AppState{};
        core::app().errorLogFile = folder.file(QStringLiteral("Error.txt"));
        core::app().queryLogFile = folder.file(QStringLiteral("Query.txt"));
        core::app().currentUserName = QStringLiteral("tester");
        core::app().sessionId = QStringLiteral("S0000007");
        core::app().packageCode = QStringLiteral("CORV");
        core::ForgetColumnSizes();
    }
    void TearDown() override {
        core::ForgetColumnSizes();
        core::app() = saved_;
    }

    db::Connection& useLocal() {
        local = folder.openLocalDatabase();
        core::app().sharedConnection = local;
        core::app().databaseType = QStringLiteral("ACCESS");
        core::app().savedConnectionString = local->connectionString();
        return *local;
    }
    // The MariaDB test database, made on first use; check it with REQUIRE_MARIADB.
    testsupport::MariaDbDatabase& mariaDb() {
        if (!maria) maria = std::make_unique<testsupport::MariaDbDatabase>();
        return *maria;
    }
    db::Connection& useMariaDb() {
        core::app().sharedConnection = maria->connection();
        core::app().databaseType = QStringLiteral("MYSQL");
        core::app().savedConnectionString = maria->connectionString();
        return *maria->connection();
    }
    QString errorLog() const { return folder.read(QStringLiteral("Error.txt")); }
    QString queryLog() const { return folder.read(QStringLiteral("Query.txt")); }

    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter prompts;
    db::ConnectionPtr local;
    std::unique_ptr<testsupport::MariaDbDatabase> maria;

private:
    core::AppState saved_;
};

}  // namespace coretest
