/*
 * Tests the settings kept in the systun table together with the in-memory cache that LoadSettings
 * fills from it. The helper store() writes to the table only, so a test has to call LoadSettings
 * before it can read such a row through the cache, while stored() reads the table directly and
 * lets a test compare the two. The shared connection and the cache outlive a single test, so the
 * fixture sets and clears both around each one. Messages the code is expected to show are
 * registered with the prompter before the call that causes them.
 */
#include <gtest/gtest.h>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/ProgramValues.h"
#include "app/core/Settings.h"
#include "platform/crypto/PasswordHash.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        coretest::createSettingsTables(*conn);
        core::app().sharedConnection = conn;
        core::SettingsCachePtr()->clear();
    }
    // The shared state holds a second reference to the connection, which is given up here, before
    // the fixture's own members are destroyed.
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::SettingsCachePtr()->clear();
    }
    // Inserts a row with bound values, bypassing both SaveSetting and the cache, so values arrive
    // in the table exactly as given, passwords in clear included.
    void store(const QString& code, const QString& value) {
        conn->execute(QStringLiteral("insert into systun (code, descr, value) values (?, ?, ?)"),
                      {code, QStringLiteral("Caption of ") + code, value});
    }
    QString stored(const QString& code) {
        db::Recordset rs =
            conn->query(QStringLiteral("select value from systun where code = ?"), {code});
        return rs.eof() ? QStringLiteral("<none>") : core::ToStr(rs.value(0));
    }
    // systun again, with a constraint that refuses a code or a value.
    void refuseCode(const QString& code) {
        recreate(QStringLiteral("code <> ") + db::Connection::quoteLiteral(code));
    }
    void refuseValue(const QString& value) {
        recreate(QStringLiteral("value <> ") + db::Connection::quoteLiteral(value));
    }
    // Dropping the table loses its rows, so this has to come before any store(). The refused text
    // is quoted into the statement because a table definition cannot take bound parameters. The
    // code column is 12 characters wide, the limit named in the message about an overlong code.
    void recreate(const QString& check) {
        conn->execute(QStringLiteral("drop table systun"));
        conn->execute(
            QStringLiteral(
                "create table systun (code varchar(12) not null primary key, descr varchar(50), "
                "type varchar(1), pos integer, isUploaded integer, value varchar(100), "
                "remarks memo, check (") +
            check + QStringLiteral("))"));
    }
    int rows() {
        return int(
            core::ToDbl(conn->query(QStringLiteral("select count(*) from systun")).value(0)));
    }

    // Declared before conn and therefore destroyed after it, so the fixture lets go of the
    // connection before the folder goes away.
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

}  // namespace

TEST_F(SettingsStore, ReadsFromTheCacheWithTheDefaultsRules) {
    store(QStringLiteral("syblank"), QStringLiteral(" "));
    store(QStringLiteral("synolpp"), QStringLiteral(" 72"));
    store(QStringLiteral("syenablelog"), QStringLiteral("Y"));
    core::LoadSettings();
    struct Case {
        const char* code;
        const char* def;
        const char* expected;
    };
    const Case cases[] = {
        {"syblank", "Y", "Y"},  // stored blank: the default applies
        {"syblank", "", " "},   // without a default the blank comes back as stored
        {"synone", "D", "D"},   // missing
        {"synone", "", ""},
        {"SYENABLELOG", "N", "Y"},  // the code compares without regard to case
        {"synolpp", "", " 72"},     // untrimmed; readers convert
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::GetSetting(QString::fromUtf8(c.code), QString::fromUtf8(c.def)),
                  QString::fromUtf8(c.expected))
            << c.code << " / " << c.def;

    // With a connection the table answers: a blank row is a blank, only a missing row the default.
    EXPECT_EQ(core::GetSetting(QStringLiteral("syblank"), QStringLiteral("Y"), nullptr, conn.get()),
              QStringLiteral(" "));
    EXPECT_EQ(core::GetSetting(QStringLiteral("synone"), QStringLiteral("Y"), nullptr, conn.get()),
              QStringLiteral("Y"));
    // A code with a quote reaches the statement as a value, not as SQL.
    EXPECT_EQ(core::GetSetting(QStringLiteral("x' or '1'='1"), QStringLiteral("none"), nullptr,
                               conn.get()),
              QStringLiteral("none"));

    // The third argument collects the codes of settings that were found. Two lookups leave one
    // entry, because synone has no row. Items count from 1.
    base::Collection shown;
    core::GetSetting(QStringLiteral("synolpp"), {}, &shown);
    core::GetSetting(QStringLiteral("synone"), {}, &shown);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(core::ToStr(shown.item(1)), QStringLiteral("synolpp"));
}

TEST_F(SettingsStore, EnsureSettingsInsertsWhatIsMissingAndGoesOnPastABadDefinition) {
    testsupport::ScriptedPrompter prompter;
    // Has to run before the store() below, since it recreates the table.
    refuseCode(QStringLiteral("sybad"));
    store(QStringLiteral("syold"), QStringLiteral("mine"));
    prompter
        .expectMessage(QStringLiteral("Error in Setting tunning variables sybad`Bad`1`C`1\n\rCHECK "
                                      "constraint failed: code <> 'sybad'"))
        .expectMessage(QStringLiteral(
            "Length for Code in systun [sywaytoolongcode] is greater than its length [12]"));
    // A definition is a backtick-separated list: code, caption, value, type, position and an
    // optional remark. The list mixes an existing code, one with surrounding blanks, one the table
    // refuses, one with a remark, one of 16 characters, and a repeat of sysix in capitals. The
    // good ones that follow a failure must still be inserted.
    core::EnsureSettings(
        {QStringLiteral("syold`Old`default`C`1"), QStringLiteral("  syfive `Five parts` `N`7"),
         QStringLiteral("sybad`Bad`1`C`1"), QStringLiteral("sysix`Six`v`C`2`a remark"),
         QStringLiteral("sywaytoolongcode`Long`1`C`1"), QStringLiteral("SYSIX`Again`w`C`3")});
    // An existing row keeps its value; the definition's "default" does not overwrite it.
    EXPECT_EQ(stored(QStringLiteral("syold")), QStringLiteral("mine"));
    // The blanks around the code are removed, but the value keeps its single blank.
    EXPECT_EQ(stored(QStringLiteral("syfive")), QStringLiteral(" "));
    EXPECT_EQ(stored(QStringLiteral("sybad")), QStringLiteral("<none>"));
    EXPECT_EQ(stored(QStringLiteral("sysix")), QStringLiteral("v"));
    // Looks for the first 12 characters of the long code, to show that it was rejected and not cut
    // to fit.
    EXPECT_EQ(stored(QStringLiteral("sywaytoolong")), QStringLiteral("<none>"));
    db::Recordset rs =
        conn->query(QStringLiteral("select pos, remarks from systun where code='syfive'"));
    // Without a sixth part, the fifth serves twice: 7 becomes the position and also the remark.
    EXPECT_EQ(core::ToDbl(rs.value(0)), 7);
    EXPECT_EQ(core::ToStr(rs.value(1)), QStringLiteral("7"));
    rs = conn->query(QStringLiteral("select remarks from systun where code='sysix'"));
    EXPECT_EQ(core::ToStr(rs.value(0)), QStringLiteral("a remark"));
    // The three rows are syold, syfive and sysix; SYSIX counted as already present and added
    // nothing.
    EXPECT_EQ(rows(), 3);
}

TEST_F(SettingsStore, SaveSettingKeepsTableAndCacheEqual) {
    // The database refuses the value 9 (as a constraint, a full disk or a lost server would).
    refuseValue(QStringLiteral("9"));
    store(QStringLiteral("sytop"), QStringLiteral("0"));
    store(QStringLiteral("syleft"), QStringLiteral("1"));
    core::LoadSettings();

    // The code is given in capitals and the value as a number, yet the existing lower-case row and
    // its cache entry are the ones that change.
    core::SaveSetting(QStringLiteral("SYTOP"), 3);
    EXPECT_EQ(stored(QStringLiteral("sytop")), QStringLiteral("3"));
    EXPECT_EQ(core::GetSetting(QStringLiteral("sytop")), QStringLiteral("3"));

    // A refused statement leaves the cache as the table is.
    EXPECT_THROW(core::SaveSetting(QStringLiteral("syleft"), QStringLiteral("9")), base::Error);
    EXPECT_EQ(stored(QStringLiteral("syleft")), QStringLiteral("1"));
    EXPECT_EQ(core::GetSetting(QStringLiteral("syleft")), QStringLiteral("1"));

    // A code that is not cached: error 5 and nothing written.
    try {
        // SaveSetting changes settings that are already known and does not create a row for an
        // unknown code; inserting is left to EnsureSettings.
        core::SaveSetting(QStringLiteral("synone"), QStringLiteral("1"));
        FAIL() << "no error";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_EQ(stored(QStringLiteral("synone")), QStringLiteral("<none>"));
}

TEST_F(SettingsStore, AValueCutToItsColumnKeepsEveryCharacterWhole) {
    // The row must exist and be loaded first, because saving a code that is not cached raises an
    // error.
    store(QStringLiteral("syhead1"), QString());
    core::LoadSettings();
    // 99 letters and a character of two units: the hundredth unit would be half of it.
    core::SaveSetting(QStringLiteral("syhead1"),
                      QString(99, QLatin1Char('x')) + QStringLiteral("😀!"));
    // The text has 99 + 2 + 1 = 102 units for a column of 100. Cutting at 100 would split the
    // two-unit character, so the cut moves back to 99.
    EXPECT_EQ(stored(QStringLiteral("syhead1")), QString(99, QLatin1Char('x')));
    // The cache must hold the shortened text as well, not the text that was passed in.
    EXPECT_EQ(core::GetSetting(QStringLiteral("syhead1")), stored(QStringLiteral("syhead1")));
}

TEST_F(SettingsStore, ARepeatedCodeIsReportedAndTheFirstRowWins) {
    // Recreated without a primary key, so that no constraint stands in the way of the repeated
    // code.
    conn->execute(QStringLiteral("drop table systun"));
    conn->execute(QStringLiteral(
        "create table systun (code varchar(12), descr varchar(50), value varchar(100))"));
    store(QStringLiteral("syrep"), QStringLiteral("first"));
    // Differs from the first row only in case, which already counts as a repetition. The message
    // names the code as this second row spells it.
    store(QStringLiteral("SYREP"), QStringLiteral("second"));
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage(
        QStringLiteral("The following code is repeated in System Tunning (SYREP)"));
    core::LoadSettings();
    EXPECT_EQ(core::GetSetting(QStringLiteral("syrep")), QStringLiteral("first"));
}

TEST_F(SettingsStore, LoadersSetTheProgramWideValues) {
    store(QStringLiteral("sytop"), QStringLiteral("2.5"));
    store(QStringLiteral("syleft"), QStringLiteral(" 3.5"));
    store(QStringLiteral("syhead1"), QStringLiteral(" Lab Name "));
    store(QStringLiteral("syhead2"), QStringLiteral("."));
    store(QStringLiteral("sycurrcomm"), QStringLiteral("N"));
    store(QStringLiteral("sycurrsymb"), QStringLiteral(" USD "));
    // Sets the error log path that the last check of this test looks at.
    core::SetLogFilePaths();
    core::LoadSettings();
    // Runs after LoadSettings, once the stored currency rows have been loaded.
    core::LoadCurrencySettings();
    const core::ProgramValues& v = core::programValues();
    EXPECT_EQ(v.ReportTopMargin, 2);  // halves go to the even neighbour
    EXPECT_EQ(v.ReportLeftMargin, 4);
    // Blanks around a header line are removed, and a line without a row, such as the third, is
    // empty.
    EXPECT_EQ(v.ReportHeaderLines[0], QStringLiteral("Lab Name"));
    EXPECT_EQ(v.ReportHeaderLines[1], QStringLiteral("."));
    EXPECT_EQ(v.ReportHeaderLines[2], QString());
    // The stored N turns off the lakh grouping, and MillionCommaStyle then reports true.
    EXPECT_FALSE(v.LakhCommaStyle);
    EXPECT_TRUE(core::MillionCommaStyle());
    EXPECT_EQ(v.CurrSymbol, QStringLiteral("USD"));
    // No row was stored for this value, so it shows the built-in default.
    EXPECT_EQ(v.CurrCentName, QStringLiteral("Paise"));
    // The hex escape ends before G, which is not a hex digit, so the string is two characters:
    // escape and G.
    EXPECT_EQ(v.BoldOnCode, QStringLiteral("\x1bG"));
    EXPECT_EQ(v.BoldOffCode, QStringLiteral("\x1bH"));
    EXPECT_EQ(v.BillNoWidth, 10);
    EXPECT_TRUE(core::app().errorLogFile.endsWith(QStringLiteral("/Error.txt")));
}

TEST_F(SettingsStore, TheSettingsPasswordIsKeptAsASaltedHash) {
    // The definition carries the password in clear. After this call and the load, the table must
    // hold just a hash of it.
    core::EnsureSettings({QStringLiteral("sysetpwd`Password for Settings`TEMVOK`C`9"),
                          QStringLiteral("sypass`Password` `C`9")});
    core::LoadSettings();
    const QString hash = stored(QStringLiteral("sysetpwd"));
    EXPECT_TRUE(crypto::isPasswordHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("TEMVOK"), Qt::CaseInsensitive));
    // The check ignores case and surrounding blanks, but a password that is one letter short
    // fails.
    EXPECT_TRUE(core::CheckSettingsPassword(QStringLiteral("  temvok ")));
    EXPECT_FALSE(core::CheckSettingsPassword(QStringLiteral("TEMVO")));

    // Saving through SaveSetting hashes the value on its way to the table, and the previous
    // password stops working.
    core::SaveSetting(QStringLiteral("sysetpwd"), QStringLiteral("NewOne"));
    EXPECT_TRUE(crypto::isPasswordHash(stored(QStringLiteral("sysetpwd"))));
    EXPECT_TRUE(core::CheckSettingsPassword(QStringLiteral("newone")));
    EXPECT_FALSE(core::CheckSettingsPassword(QStringLiteral("TEMVOK")));

    // Stored blank: the default password applies.
    core::SaveSetting(QStringLiteral("sysetpwd"), QStringLiteral(" "));
    EXPECT_TRUE(core::CheckSettingsPassword(QStringLiteral("temvok")));

    // An older database with passwords in clear gets them hashed.
    conn->execute(QStringLiteral("update systun set value='secret' where code='sypass'"));
    // This changes the table behind the cache, so the settings have to be loaded again before the
    // check can see it.
    conn->execute(QStringLiteral("update systun set value='Clear' where code='sysetpwd'"));
    core::LoadSettings();
    // A value still in clear is accepted too, again without regard to case, so the password works
    // even before it has been converted.
    EXPECT_TRUE(core::CheckSettingsPassword(QStringLiteral("clear")));
    // Replaces both clear values in the table with hashes. The same password must pass before and
    // after, and no reload is needed in between.
    core::ProtectSecretSettings();
    EXPECT_TRUE(crypto::verifyPassword(QStringLiteral("secret"), stored(QStringLiteral("sypass"))));
    EXPECT_TRUE(crypto::isPasswordHash(stored(QStringLiteral("sysetpwd"))));
    EXPECT_TRUE(core::CheckSettingsPassword(QStringLiteral("CLEAR")));
}
