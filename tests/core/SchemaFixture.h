#pragma once
// A database of either kind as the program's shared connection, for the schema
// tests: a fresh local file, or a database of its own on the MariaDB test server.
#include <gtest/gtest.h>

#include <memory>

#include "app/core/AppState.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace schematest {

enum class Backend { LocalFile, MariaDb };

inline std::string backendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::LocalFile ? "LocalFile" : "MariaDb";
}

class SchemaFixture : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { open(GetParam()); }

    void open(Backend backend) {
        if (backend == Backend::MariaDb) {
            maria_ = std::make_unique<testsupport::MariaDbDatabase>();
            REQUIRE_MARIADB(*maria_);
            conn_ = maria_->connection();
            core::app().databaseType = QStringLiteral("MYSQL");
        } else {
            conn_ = folder_.openLocalDatabase();
            core::app().databaseType = QStringLiteral("ACCESS");
        }
        core::app().sharedConnection = conn_;
        core::app().errorLogFile = folder_.file(QStringLiteral("Error.txt"));
    }

    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().databaseType = QStringLiteral("ACCESS");
        core::app().errorLogFile.clear();
    }

    db::Connection& conn() { return *conn_; }
    bool local() const { return !maria_; }

    // The number of rows of a table.
    int rows(const QString& table) {
        db::Recordset rs = conn_->query(QStringLiteral("select count(*) from ") + table);
        return int(rs.value(0).toDouble());
    }

    testsupport::TempProgramFolder folder_;
    std::unique_ptr<testsupport::MariaDbDatabase> maria_;
    db::ConnectionPtr conn_;
    testsupport::ScriptedPrompter prompter_;
};

}  // namespace schematest
