/*
 * Checks how running numbers are formed and drawn. NumberFromPattern is tried by itself, with a
 * pattern, a date and the last number passed in. The Series fixture then draws through NextNumber
 * from a counter table in a temporary local database, which it installs as the shared connection.
 * Draws in one test build on each other, since each success moves the stored counter, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/NumberedSeries.h"
#include "app/core/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

TEST(NumberPattern, WorkedExamples) {
    struct Case {
        const char* pattern;
        int y, m, d;
        const char* last;
        const char* expected;
    };
    // The X places hold the running number, which starts at 1 when there is no last number and
    // wraps within its width, 999 going to 000. Longer runs of Y, M or D are padded with zeros:
    // 2024-03-15 under YYYMMMDDD gives 024, 003, 015. N takes the prefix passed in. Single letters
    // shorten a part to one character: year 23 gives W, month 11 gives K, day 25 gives P, while
    // day 5 stays 5.
    const Case cases[] = {
        {"YYMMDDXXX", 2024, 3, 15, "", "240315001"},
        {"YYMMDDXXX", 2024, 3, 15, "240315007", "240315008"},
        {"YYMMDDXXX", 2024, 3, 15, "240315999", "240315000"},
        {"YYYYMMDD-XXXX", 2024, 3, 15, "", "20240315-0001"},
        {"YYYMMMDDDXX", 2024, 3, 15, "", "02400301501"},
        {"NYYMMDDXXX", 2024, 3, 15, "H240315041", "H240315042"},
        {"YMDXXXX", 2023, 11, 25, "", "WKP0001"},
        {"YYMMDXXX", 2024, 3, 5, "", "24035001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::NumberFromPattern(QString::fromUtf8(c.pattern),
                                          base::DateTime::fromParts(c.y, c.m, c.d),
                                          QStringLiteral("H"), QString::fromUtf8(c.last)),
                  QString::fromUtf8(c.expected))
            << c.pattern << " " << c.last;
    // Without an X there is no place to count in, so a number that is already used cannot be
    // followed by another.
    EXPECT_THROW(
        core::NumberFromPattern(QStringLiteral("YYMMDD"), base::DateTime::fromParts(2024, 3, 15),
                                {}, QStringLiteral("240315")),
        base::Error);
}

namespace {

class Series : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        coretest::createSettingsTables(*conn);
        coretest::createCounterTables(*conn);
        conn->execute(QStringLiteral("insert into counter values ('LNO', 'L00000001')"));
        conn->execute(QStringLiteral("insert into counter values ('PNO', 'P00000001')"));
        core::app().sharedConnection = conn;
        // The settings cache outlives a single test, so it is emptied here and again in TearDown.
        core::SettingsCachePtr()->clear();
    }
    void TearDown() override {
        // The shared copy has to be let go, or it would keep the connection open after the fixture
        // and its folder are gone.
        core::app().sharedConnection.reset();
        core::SettingsCachePtr()->clear();
    }
    // Draws for a fixed day, 15 March 2024, so that dated numbers are predictable. The connection
    // goes in as null and must come back as the shared one.
    QString draw(const QString& name, QString* last = nullptr) {
        QString l;
        db::Connection* c = nullptr;
        int retry = 0;
        const QString n =
            core::NextNumber(name, l, c, base::DateTime::fromParts(2024, 3, 15), {}, retry);
        EXPECT_EQ(c, conn.get());
        if (last) *last = l;
        return n;
    }
    QString stored(const QString& name) {
        db::Recordset rs =
            conn->query(QStringLiteral("select value from counter where name=?"), {name});
        // A missing row gets a text of its own, so it cannot be mistaken for an empty value.
        return rs.eof() ? QStringLiteral("<none>") : core::ToStr(rs.value(0));
    }
    // Gives 0 when the draw succeeds. In that case the series has moved on, as with any other
    // draw.
    int errorOf(const QString& name) {
        try {
            draw(name);
        } catch (const base::Error& e) {
            return e.number();
        }
        return 0;
    }
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

}  // namespace

TEST_F(Series, FirstDrawsOnALaboratoryDatabase) {
    QString last;
    EXPECT_EQ(draw(QStringLiteral("LNO"), &last), QStringLiteral("L00000002"));
    EXPECT_EQ(last, QStringLiteral("L00000001"));
    EXPECT_EQ(stored(QStringLiteral("LNO")), QStringLiteral("L00000002"));
    // The laboratory schema lacks the hospital's check tables; the draw still works.
    EXPECT_EQ(draw(QStringLiteral("lno ")), QStringLiteral("L00000003"));
    EXPECT_EQ(draw(QStringLiteral("PNO")), QStringLiteral("P00000002"));
    db::Recordset rs =
        conn->query(QStringLiteral("select TID, CCODE, CURRVAL from COUNTERDETAIL order by TID"));
    ASSERT_EQ(rs.recordCount(), 3);
    // The key joins the series and the number drawn, LNO and L00000002. CCODE keeps the name as
    // the caller typed it, with its trailing blank.
    EXPECT_EQ(core::ToStr(rs.value(0)), QStringLiteral("LNOL00000002"));
    rs.moveNext();
    EXPECT_EQ(core::ToStr(rs.value(1)), QStringLiteral("lno "));
    EXPECT_EQ(errorOf(QStringLiteral("XYZ")), 1122);
}

TEST_F(Series, AUsedNumberIsRefusedAndNeverHandedOutAgain) {
    conn->execute(QStringLiteral("insert into counter values ('PAT', 'C0000001')"));
    conn->execute(QStringLiteral("create table PATIENT (CODE varchar(10))"));
    conn->execute(QStringLiteral("insert into PATIENT values ('C0000002')"));
    // The next number, C0000002, already belongs to a patient. The draw fails but the counter
    // still advances, so the following draw gives C0000003 and does not hit the same number again.
    EXPECT_EQ(errorOf(QStringLiteral("PAT")), 1122);
    EXPECT_EQ(stored(QStringLiteral("PAT")), QStringLiteral("C0000002"));
    EXPECT_EQ(draw(QStringLiteral("PAT")), QStringLiteral("C0000003"));

    conn->execute(QStringLiteral("insert into counter values ('TRI', 'T0000001')"));
    conn->execute(QStringLiteral("create table BILLTR (TRID varchar(10))"));
    // From T0000001 the next is T0000002, which is taken, as is T0000052, so the draw ends at
    // T0000102.
    conn->execute(QStringLiteral("insert into BILLTR values ('T0000002')"));
    conn->execute(QStringLiteral("insert into BILLTR values ('T0000052')"));
    // Skips fifty at a time to the first free number, which the series then holds.
    EXPECT_EQ(draw(QStringLiteral("TRI")), QStringLiteral("T0000102"));
    EXPECT_EQ(stored(QStringLiteral("TRI")), QStringLiteral("T0000102"));

    // Two digits cannot hold the number after 99. The draw fails and, unlike the refusal above,
    // leaves the counter as it was.
    conn->execute(QStringLiteral("insert into counter values ('JV', 'J99')"));
    EXPECT_EQ(errorOf(QStringLiteral("JV")), 6);
    EXPECT_EQ(stored(QStringLiteral("JV")), QStringLiteral("J99"));
}

TEST_F(Series, TheDaySeriesNeedsNoCounterRow) {
    conn->execute(QStringLiteral("insert into systun (code, value) values ('sydailrsop', 'Y')"));
    // The row was written directly to the table, so the settings must be loaded again before the
    // draw can see it.
    core::LoadSettings();
    EXPECT_EQ(draw(QStringLiteral("GEN")), QStringLiteral("240315001"));
}
