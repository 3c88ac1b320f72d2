#pragma once
// A booking database of either kind as the program's shared connection: the
// permanent tables and the settings as the start-up leaves them, with helpers to
// put the rows of a test's laboratory in place.
#include <gtest/gtest.h>

#include <memory>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace bookingtest {

enum class Backend { LocalFile, MariaDb };

inline std::string backendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::LocalFile ? "LocalFile" : "MariaDb";
}

// Opens the database, brings it to the program's layout and loads the settings.
// False (and the test skipped or failed) when the MariaDB server is missing.
class BookingDatabase {
public:
    bool open(Backend backend) {
        auto& app = core::app();
        if (backend == Backend::MariaDb) {
            maria = std::make_unique<testsupport::MariaDbDatabase>();
            if (!maria->available()) return false;
            conn = maria->connection();
            app.databaseType = QStringLiteral("MYSQL");
        } else {
            conn = folder.openLocalDatabase();
            app.databaseType = QStringLiteral("ACCESS");
        }
        app.sharedConnection = conn;
        app.errorLogFile = folder.file(QStringLiteral("Error.txt"));
        app.currentUserName = QStringLiteral("FRONTDESK");
        app.currentUserRole = QStringLiteral("MANAGER");
        core::EnsureSchema();
        core::DefineGeneralSettings();
        core::DefineLabSettings();
        core::LoadSettings();
        core::EnsureDefaultCounters();
        return true;
    }
    ~BookingDatabase() {
        auto& app = core::app();
        app.sharedConnection.reset();
        app.databaseType = QStringLiteral("ACCESS");
        app.errorLogFile.clear();
        app.currentUserRole.clear();
        app.currentUserName.clear();
    }

    void setting(const QString& code, const QString& value) { core::SaveSetting(code, value); }
    void exec(const QString& sql, const db::Params& params = {}) { conn->execute(sql, params); }
    QString value(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = conn->query(sql, params);
        return rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<testsupport::MariaDbDatabase> maria;
    db::ConnectionPtr conn;
};

#define OPEN_BOOKING_DATABASE(database, backend)                                    \
    do {                                                                            \
        if (!(database).open(backend)) {                                            \
            if (qEnvironmentVariable("CORV_REQUIRE_MARIADB") == QLatin1String("1")) \
                FAIL() << "MariaDB test server required: "                          \
                       << (database).maria->reason().toStdString();                 \
            GTEST_SKIP() << "no MariaDB test server";                               \
        }                                                                           \
    } while (0)

}  // namespace bookingtest
