/*
 * Opens a laboratory database on the backend the test parameter names, adds the layout tables
 * listed here, and closes it after the test. A backend that cannot be opened skips the test before
 * any table is created.
 */
#pragma once
// A laboratory database with the report layout tables.
#include <gtest/gtest.h>

#include "support/LabDatabase.h"

namespace reportlayouttest {

inline const QStringList& LayoutTableNames() {
    static const QStringList names{
        "RFORMAT",          "Dosformat",          "LabSlipDosformat",      "LogoSettings",
        "LogoSettingsRcpt", "LogoSettingsFooter", "LABCustomReportSetting"};
    return names;
}

class LayoutDatabase : public testing::TestWithParam<testsupport::LabBackend> {
protected:
    void SetUp() override {
        if (!lab.open(GetParam())) GTEST_SKIP() << "no MariaDB server";
        testsupport::CreateDeclaredTables(LayoutTableNames());
    }
    // Runs after a skip in SetUp as well, so close() is also reached when open() returned false.
    void TearDown() override { lab.close(); }

    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
};

}  // namespace reportlayouttest
