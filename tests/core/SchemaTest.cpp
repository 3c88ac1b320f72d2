/*
 * Checks the helpers that make tables, indexes and primary keys from declarations, both by the
 * statement text they build for each kind of database and by running them on a local file and on
 * MariaDB. The text tests need no connection; they pass the database type or set it in the state
 * behind app(). The others share the Schema fixture and open their connection first, as the
 * helpers are given a table name but no connection. A message the user would see has to be
 * announced through prompts before the call that raises it.
 */
#include <array>

#include "CoreFixture.h"
#include "app/core/Indexes.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "app/core/TableDeclarations.h"

using namespace core;
using coretest::CoreTest;

namespace {
// An entry is the column's name, a comma, then the definition to send. The first two entries serve
// as the older layout and the whole list as the one it is completed to. The three later columns
// all allow null, so they can be added to a table that already has rows.
const QStringList kFull{"code,code varchar(10) not null", "descr,descr varchar(50) null",
                        "tdate,tdate dateTime null", "remarks,[remarks] memo null",
                        "NotInUse,NotInUse varchar(1) default 'n' null"};

// Sets the shared database type for one scope and puts the former one back on leaving it, so that
// a test asking for Oracle texts does not change the type for the tests after it.
struct TypeGuard {
    explicit TypeGuard(const char* t) : old(app().databaseType) { app().databaseType = t; }
    ~TypeGuard() { app().databaseType = old; }
    QString old;
};
}  // namespace

TEST(TableDeclarations, TypeWordsAreRewrittenForEachDatabase) {
    struct Case {
        const char* type;
        const char* definition;
        const char* rewritten;
    };
    // Only the type word changes: the "Date" within the name CreateDate stays, and so do doubled
    // or trailing blanks. Letter case does not matter (float and FLOAT both become DOUBLE). A size
    // can go with its type, as decimal(20,3) becomes Number, and for MYSQL bracketed names get
    // backticks.
    const std::array<Case, 12> cases{{
        {"SQL", "remarks memo null", "remarks text null"},
        {"SQL", "NotInUse varchar(1) default 'n' null", "NotInUse varchar(1) default 'n' null"},
        {"SQL", "d date", "d DateTime"},
        {"ORACLE", "CreateDate datetime", "CreateDate Date"},
        {"ORACLE", "r memo null", "r CLOB null"},
        {"MYSQL", "p image null", "p LONGBLOB null"},
        {"MYSQL", "w BLOB null", "w LONGBLOB null"},
        {"MYSQL", "hdr memo null ", "hdr LONGTEXT null "},
        {"MYSQL", "x float null", "x DOUBLE null"},
        {"MYSQL", "[top]  FLOAT null", "`top`  DOUBLE null"},
        {"ACCESS", "pgno decimal(20,3) null", "pgno Number null"},
        {"ACCESS", "t dateTime (x) null", "t dateTime (x) null"},
    }};
    for (const auto& c : cases)
        EXPECT_EQ(RewriteDefinition(c.definition, c.type), QString(c.rewritten))
            << c.type << " " << c.definition;
}

class Schema : public CoreTest {
protected:
    // Takes a table from two columns to five and then asks for the same layout again. It works on
    // whichever connection the caller has just opened, so both databases are held to the same
    // result.
    void bringsToDeclaration(db::Connection& c) {
        EnsureTable(kFull.mid(0, 2), "decl");
        ASSERT_TRUE(TableExists("decl"));
        // This row is there before the columns are added; reading "kept" afterwards shows that the
        // table was altered in place and not made anew.
        c.execute("insert into decl (code, descr) values ('A', 'kept')");
        EnsureTable(kFull, "decl");
        db::Recordset rs = c.query("select * from decl");
        ASSERT_EQ(rs.fieldCount(), 5);
        EXPECT_EQ(ToStr(rs.value("descr")), "kept");
        // Names only the code, so the 'n' read next can come only from the default of the column
        // just added.
        c.execute("insert into decl (code) values ('B')");
        EXPECT_EQ(ToStr(c.query("select NotInUse from decl where code = 'B'").value(0)), "n");
        // Twice: nothing to do, no statement.
        const auto generation = c.schemaGeneration();
        const QStringList before = RecentQueries();
        EnsureTable(kFull, "decl");
        EXPECT_EQ(c.schemaGeneration(), generation);
        EXPECT_EQ(RecentQueries(), before);
        // A column under another letter case is the same column.
        EnsureTable({"TDATE,TDATE datetime null"}, "decl");
        EXPECT_EQ(c.query("select * from decl").fieldCount(), 5);
    }
};

TEST_F(Schema, EnsureTableCreatesAndCompletesOnTheLocalFile) {
    bringsToDeclaration(useLocal());
}

TEST_F(Schema, EnsureTableCreatesAndCompletesOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    bringsToDeclaration(useMariaDb());
}

TEST_F(Schema, ATableNamedInBracketsIsCompletedNotCreatedAgain) {
    db::Connection& c = useLocal();
    // As an older layout left the series table, without a column the program declares.
    c.execute("create table [COUNTER] (NAME char(3) not null)");
    c.execute("insert into [COUNTER] (NAME) values ('LNO')");
    // The brackets are in the table name and in one definition, but not in the column names before
    // the commas. If the brackets counted as part of the name, the existing table would look
    // absent. Here NAME is found and only VALUE is added, which gives two columns and leaves the
    // one row.
    EnsureTable({"NAME,NAME char(3) NOT null", "VALUE,[VALUE] varchar(10) null"}, "[COUNTER]");
    EXPECT_TRUE(c.tableExists("[COUNTER]"));
    db::Recordset rs = c.query("select * from [COUNTER]");
    EXPECT_EQ(rs.fieldCount(), 2);
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST_F(Schema, EnsureTableNamesTheTableItCouldNotChangeAndLogsTheRest) {
    useLocal();
    prompts.expectMessage("Unable to change   broken. The details are in the error log " +
                          ErrorLogPath() + ".");
    // An entry without a comma yields no column, so the statement has an empty column list and the
    // database refuses it. The user's message names the table and the log; the statement and the
    // syntax error are looked for in the log.
    EnsureTable({"nocomma"}, "broken");
    EXPECT_TRUE(errorLog().contains("| INSIDE TAB CREATTION  create table broken ( )"));
    EXPECT_TRUE(errorLog().contains("syntax error")) << errorLog().toStdString();
    EXPECT_FALSE(TableExists("broken"));
}

TEST_F(Schema, IndexesOnTheLocalFile) {
    db::Connection& c = useLocal();
    c.execute("create table labtest (labno varchar(10), tcode varchar(10), flag integer)");
    // With an empty index name, the name is built from the table and its columns, joined by
    // underscores: labtest_labno_tcode.
    EnsureIndex("", "labtest", {"labno", "tcode"});
    auto find = [&](const QString& name) -> std::optional<db::IndexInfo> {
        for (const auto& i : c.indexes("labtest"))
            if (i.name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return std::nullopt;
    };
    auto idx = find("labtest_labno_tcode");
    ASSERT_TRUE(idx);
    EXPECT_EQ(idx->columns.size(), 2);
    EXPECT_EQ(RecentQueries().last(),
              "CREATE INDEX labtest_labno_tcode on labtest([LABNO], [TCODE])");
    // Again: dropped and made again.
    EnsureIndex("", "labtest", {"labno", "tcode"});
    // The last statement is the new CREATE INDEX, so the drop is the one before it.
    EXPECT_EQ(RecentQueries()[RecentQueries().size() - 2],
              "DROP INDEX  labtest_labno_tcode on labtest");
    // A blank column ends the list, and the name carries only what is indexed.
    EnsureIndex("", "labtest", {"labno", "", "flag"});
    ASSERT_TRUE(find("labtest_labno"));
    EXPECT_FALSE(find("labtest_labno_flag"));
    prompts.expectMessage("Table Not found");
    // One call raises both messages: first the cause, then the index that was not made.
    prompts.expectMessage("The index on nosuch was not made. The details are in the error log " +
                          ErrorLogPath() + ".");
    EnsureIndex("", "nosuch", {"a"});
}

// Unlike on the local file, an index that already has the wanted columns is not dropped and made
// again here; only a difference in its columns leads to that.
TEST_F(Schema, IndexesOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    db::Connection& c = useMariaDb();
    c.execute("create table labtest (labno varchar(10), tcode varchar(10), flag integer)");
    EnsureIndex("", "labtest", {"labno", "tcode"});
    EXPECT_TRUE(IndexExists("labtest", "labtest_labno_tcode"));
    const QStringList before = RecentQueries();
    EnsureIndex("", "labtest", {"labno", "tcode"});
    EXPECT_EQ(RecentQueries(), before) << "the same index is left alone";
    // Same name and same two columns, but in the other order. Column order decides which searches
    // an index can serve, so this counts as a different index.
    EnsureIndex("labtest_labno_tcode", "labtest", {"tcode", "labno"});
    // Sorted by seq_in_index, the first row is the leading column, which must now be tcode.
    db::Recordset rs = c.query(
        "select column_name from information_schema.statistics where table_schema = database() and "
        "index_name = "
        "'labtest_labno_tcode' order by seq_in_index");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(ToStr(rs.value(0)).toLower(), "tcode") << "an index with other columns is made again";
}

TEST_F(Schema, PrimaryKeyOnTheLocalFile) {
    db::Connection& c = useLocal();
    c.execute("create table labm (labno varchar(10), pname varchar(20))");
    EXPECT_EQ(PrimaryKeyStatement("labm", "labno"),
              "alter table labm add constraint pk_labm_labno  primary key (labno)");
    EXPECT_TRUE(AddPrimaryKey("labm", "labno"));
    EXPECT_TRUE(AddPrimaryKey("labm", "labno"))
        << "a key already there is success, without a message";
    c.execute("insert into labm values ('L1', 'a')");
    // The key is proved by its effect: a second row with 'L1' has to be refused.
    EXPECT_ANY_THROW(c.execute("insert into labm values ('L1', 'b')"));
    // A generic failure is a failure.
    prompts.expectMessage(
        "Error in setting Primary Key for nosuch. The details are in the error "
        "log " +
        ErrorLogPath() + ".");
    EXPECT_FALSE(AddPrimaryKey("nosuch", "labno"));
    // The two equal codes are stored before the key is asked for, so it cannot be made. The call
    // returns false, and the constraint that failed is named in the error log.
    c.execute("create table dup (code varchar(10))");
    c.execute("insert into dup values ('a')");
    c.execute("insert into dup values ('a')");
    prompts.expectMessage(
        "Error in setting Primary Key for dup. The details are in the error "
        "log " +
        ErrorLogPath() + ".");
    EXPECT_FALSE(AddPrimaryKey("dup", "code"));
    EXPECT_TRUE(errorLog().contains("UNIQUE constraint failed: dup.code"))
        << errorLog().toStdString();
}

// The same promises as on the local file: true when the key is made or already there, false and a
// message when the table is missing.
TEST_F(Schema, PrimaryKeyOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    db::Connection& c = useMariaDb();
    c.execute("create table labm (labno varchar(10) not null, pname varchar(20))");
    EXPECT_TRUE(AddPrimaryKey("labm", "labno"));
    EXPECT_TRUE(AddPrimaryKey("labm", "labno"));
    c.execute("insert into labm values ('L1', 'a')");
    EXPECT_ANY_THROW(c.execute("insert into labm values ('L1', 'b')"));
    // The driver's own words, naming the test's database, go to the error log alone.
    prompts.expectMessage(
        "Error in setting Primary Key for nosuch. The details are in the error "
        "log " +
        ErrorLogPath() + ".");
    EXPECT_FALSE(AddPrimaryKey("nosuch", "labno"));
    EXPECT_TRUE(errorLog().contains("nosuch")) << errorLog().toStdString();
}

TEST(Indexes, ServerStatementTexts) {
    {
        // The block ends this guard before the next one starts, so the second saves the original
        // type and not "SQL".
        TypeGuard t("SQL");
        EXPECT_EQ(SqlServerIndexExistsQuery("labtest", "labtest_labno"),
                  "Select count(1) from sysindexes where name ='labtest_labno' and id = "
                  "object_id('labtest')");
        EXPECT_EQ(CreateIndexStatement("labtest_labno_tcode", "labtest", {"labno", "tcode"}),
                  "CREATE INDEX labtest_labno_tcode on labtest(labno, tcode)");
    }
    TypeGuard t("ORACLE");
    // Oracle keeps names written without quotes in upper case, so the lookup must ask for the
    // index in upper case to find it.
    EXPECT_EQ(OracleIndexExistsQuery("labtest_labno"),
              "SELECT index_name, index_type FROM user_indexes WHERE INDEX_NAME='LABTEST_LABNO'");
    // Quoted names are case-sensitive in Oracle, so the columns are put in upper case before they
    // are quoted; "labno" in quotes would not match a column created as plain labno.
    EXPECT_EQ(CreateIndexStatement("labtest_labno_tcode", "labtest", {"labno", "tcode"}),
              "CREATE INDEX labtest_labno_tcode on labtest(\"LABNO\", \"TCODE\")");
    // Blanks around the table name are trimmed, and the blank column ends the list, so "x" adds
    // nothing to the name.
    EXPECT_EQ(IndexName(" labtest ", {"labno", "tcode", "", "x"}), "labtest_labno_tcode");
}
