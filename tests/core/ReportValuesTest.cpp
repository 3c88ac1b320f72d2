/*
 * Checks that report values are read from the cache in memory, and that the currency name and
 * symbol follow the settings loaded from the systun table.
 */
#include <gtest/gtest.h>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "support/TempProgramFolder.h"

namespace {

TEST(ReportValues, ComeFromMemoryAndAreEmptyBeforeTheLoad) {
    core::ReportSettingsCache().reset();
    QString tip = "unchanged";
    EXPECT_EQ(core::GetReportValue("lbhdfont", &tip), "");
    EXPECT_EQ(tip, "unchanged");

    core::ReportSettingsCache() = std::make_shared<base::Collection>();
    auto v = std::make_shared<core::clsrepoValue>();
    v->code = "lbhdfont";
    v->tooltiptext = "Header font";
    v->codevalue = "Arial";
    // Stored under an upper-case key and asked for in lower case below.
    core::ReportSettingsCache()->add(base::Value(v), "LBHDFONT");
    EXPECT_EQ(core::GetReportValue("lbhdfont", &tip), "Arial");
    EXPECT_EQ(tip, "Header font");
    EXPECT_EQ(core::GetReportValue("nosuch", &tip), "");
    core::ReportSettingsCache().reset();
}

TEST(ReportValues, CurrencyNameAndSymbolFollowTheSettings) {
    testsupport::TempProgramFolder folder;
    auto conn = folder.openLocalDatabase();
    coretest::createSettingsTables(*conn);
    core::app().sharedConnection = conn;
    conn->execute("insert into systun (code, descr, value) values ('sycurrsname', 'name', 'Rupees')");
    conn->execute("insert into systun (code, descr, value) values ('sycurrsymb', 'symbol', ' Rs. ')");
    core::LoadSettings();
    // The name comes back with a blank added behind it, while the symbol loses the blanks around
    // it.
    EXPECT_EQ(core::CurrencyName(), "Rupees ");
    EXPECT_EQ(core::CurrencySymbol(), "Rs.");
    conn->execute("update systun set value = '' where code = 'sycurrsname'");
    core::LoadSettings();
    // An empty name gives three blanks, not an empty text.
    EXPECT_EQ(core::CurrencyName(), "   ");
    core::app().sharedConnection.reset();
    // The settings cache outlives this test, so it is emptied for the next.
    core::SettingsCachePtr()->clear();
}

}  // namespace
