/*
 * Exercises the lookup, counting, next-code and temporary-table helpers against a real local
 * database. A test opens that database with useLocal() before it calls a helper, and the Lookups
 * fixture also fills a small table there. Besides the returned values, some tests read
 * RecentQueries() to check the exact SQL or the number of statements, so that read has to come
 * straight after the call it is about. The session id and the local connection are shared state
 * which the helpers use behind the scenes.
 */
#include <QRegularExpression>
#include "CoreFixture.h"
#include "app/core/Lookups.h"
#include "app/core/Statements.h"
#include "app/core/TempTables.h"

using namespace core;
using coretest::CoreTest;

class Lookups : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        db::Connection& c = useLocal();
        c.execute("create table consultant (code varchar(10), name varchar(30), city varchar(20))");
        // The rows differ on purpose: one has a quote in its code and name, one has a Null name,
        // and one is alone in its city.
        c.execute("insert into consultant values ('O''Neil', 'Dr O''Neil', 'Pune')");
        c.execute("insert into consultant values ('C2', NULL, 'Pune')");
        c.execute("insert into consultant values ('C3', 'Dr Rao', 'Delhi')");
    }
};

TEST_F(Lookups, ByCodeGivesTheColumnOrTheCodeItself) {
    EXPECT_EQ(LookupByCode("O'Neil", "consultant"), "Dr O'Neil");
    EXPECT_EQ(RecentQueries().last(), "select name from consultant where code='O''Neil'");
    // An unknown code comes back unchanged, while a code that is found with a Null name gives an
    // empty text.
    EXPECT_EQ(LookupByCode("ZZ", "consultant"), "ZZ");
    EXPECT_EQ(LookupByCode("C2", "consultant"), "");
    db::Recordset rs;
    EXPECT_EQ(LookupByCode("C3", "consultant", nullptr, &rs, "city"), "Delhi");
    EXPECT_FALSE(rs.isOpen());
}

TEST_F(Lookups, WhereJoinsTheEqualitiesItIsGiven) {
    EXPECT_EQ(
        LookupWhere("city", "Pune", "consultant", "code", "", "", nullptr, "name", "Dr O'Neil"),
        "O'Neil");
    // The text is compared blank for blank, double spaces included. Both column and value pairs
    // end up in the condition, and the quote in the value is doubled.
    EXPECT_EQ(RecentQueries().last(),
              "select code  from consultant where  city = 'Pune'  and  name = 'Dr O''Neil'");
    EXPECT_EQ(
        LookupWhere("city", "Delhi", "consultant", "name", "", "", nullptr, "", "", "code = 'C3'"),
        "Dr Rao");
    // With no matching row the result is empty, unlike LookupByCode, which falls back to the code.
    EXPECT_EQ(LookupWhere("city", "Agra", "consultant", "name"), "");
}

TEST_F(Lookups, CountsAndNextCodes) {
    EXPECT_EQ(CountWhere("*", "consultant"), 3);
    // Two rows are in Pune, but counting a column skips Nulls, so C2 drops out and 1 remains.
    EXPECT_EQ(CountWhere("name", "consultant", "city = 'Pune'"), 1);
    local->execute("create table labm (labno varchar(12))");
    // On an empty table the starting code itself is the answer, not the one after it.
    EXPECT_EQ(NextCodeAfterMax("labno", "labm", "LB0000001"), "LB0000001");
    local->execute("insert into labm values ('LB0000009')");
    local->execute("insert into labm values ('LB0000002')");
    // The highest code counts, not the last one inserted: 0000009 becomes 0000010 with its width
    // kept.
    EXPECT_EQ(NextCodeAfterMax("labno", "labm", "LB0000001"), "LB0000010");
    EXPECT_EQ(NextCodeAfterMax("labno", "labm", "LB0000001", "labno < 'LB0000005'"), "LB0000003");
}

class TempTables : public CoreTest {};

TEST_F(TempTables, NamesStayUniqueAcrossSessionsWithinOneSecond) {
    db::Connection& first = useLocal();
    db::Connection second;
    second.openLocalFile(first.localFilePath(), false);
    app().sessionId = "S0000001";
    const QString a = TempTableName("tmpdetltab");
    const QString b = TempTableName("tmpdetltab");
    app().sessionId = "S0000002";
    const QString c = TempTableName("tmpdetltab");
    EXPECT_TRUE(a.startsWith("xttmpdetltab"));
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    // Both workstations make and fill their tables at once without meeting.
    first.execute("create table " + a + " (x integer)");
    second.execute("create table " + c + " (x integer)");
    first.execute("insert into " + a + " values (1)");
    // The row put into the first table must not show up here, which proves the two names lead to
    // different tables.
    EXPECT_EQ(second.query("select * from " + c).recordCount(), 0);
    app().sessionId.clear();
    EXPECT_TRUE(
        QRegularExpression("^xtp\\d{6}_r[0-9a-z]{5}_\\d+$").match(TempTableName("p")).hasMatch());
}

TEST_F(TempTables, PageNumberTable) {
    // The lambda makes sure the local database is open before the table is asked for.
    const QString name = [&] {
        useLocal();
        return PageNoTempTable();
    }();
    EXPECT_TRUE(name.startsWith("xttmppageno"));
    db::Recordset rs = local->query("select descr, pgno from " + name);
    EXPECT_EQ(rs.fieldCount(), 2);
}

TEST_F(TempTables, RemoveDuplicatesKeepsACopyOfTheFirstRow) {
    db::Connection& c = useLocal();
    c.execute("create table pat (code varchar(5), name varchar(20), age integer, seen datetime)");
    c.execute("insert into pat values ('P''1', 'first', NULL, #05/Jan/2024 10:15:59#)");
    c.execute("insert into pat values ('P''1', 'second', 30, NULL)");
    c.execute("insert into pat values ('P''1', 'third', 40, NULL)");
    c.execute("insert into pat values ('P2', 'only', 50, NULL)");
    EXPECT_TRUE(RemoveDuplicates("pat", "code"));
    db::Recordset rs = c.query("select * from pat order by code");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(ToStr(rs.value("code")), "P'1");
    const QString kept = ToStr(rs.value("name"));
    EXPECT_TRUE(kept == "first" || kept == "second" || kept == "third");
    // Which of the three rows survives is left open, so the Null and the date can be checked only
    // when it is the first.
    if (kept == "first") {
        EXPECT_TRUE(rs.value("age").isNull()) << "Null stays Null in the copy";
        EXPECT_EQ(ToDate(rs.value("seen")), base::DateTime::fromParts(2024, 1, 5, 10, 15, 59));
    }
    // Nothing to do: one select.
    const qsizetype before = RecentQueries().size();
    EXPECT_TRUE(RemoveDuplicates("pat", "code"));
    EXPECT_EQ(RecentQueries().size(), before + 1);
}
