// The dialect fragments run on the databases themselves: the local file and MariaDB.
#include "CoreFixture.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "support/TypedSearchTexts.h"

using namespace core;
using coretest::CoreTest;

// The checks sit in helpers that take a connection, so both databases have to give the same
// answers. Each helper creates its own table named patient, with different columns, so a test
// calls just one of them.
class DialectOnDatabases : public CoreTest {
protected:
    void fragmentsRun(db::Connection& c) {
        // The two rows carry the edge cases: Rao has trailing blanks and a time with seconds, Iyer
        // has a Null pre and a date at midnight.
        c.execute("create table patient (pre varchar(5), name varchar(20), regdate datetime)");
        c.execute("insert into patient values ('Mr', 'Rao  ', " +
                  SqlDateTimeSeconds(base::DateTime::fromParts(2024, 1, 5, 9, 7, 45)) + ")");
        c.execute("insert into patient values (NULL, 'Iyer', " +
                  SqlDateTime(base::DateTime::fromParts(2024, 2, 1, 0, 0)) + ")");
        // One select puts every fragment in a column of its own, read back by alias. SqlDateFormat
        // takes its alias, shown, as an argument, and kind2 leaves the second branch of SqlIif
        // empty.
        db::Recordset rs =
            c.query("select " + SqlConcat("pre", "name", "' '") + " as full_name, " +
                    SqlNvl("pre", "'-'") + " as pre2, " + SqlTrimLen("name") + " as len1, " +
                    SqlTrimLen("pre") + " as len2, " + SqlIif("pre is null", "'none'", "'some'") +
                    " as kind, " + SqlIif("pre is null", "'none'", "") + " as kind2, " +
                    SqlDateFormat("regdate", "shown") + ", regdate from patient order by name");
        ASSERT_EQ(rs.recordCount(), 2);
        // Iyer first
        EXPECT_EQ(ToStr(rs.value("full_name")), " Iyer");
        EXPECT_EQ(ToStr(rs.value("pre2")), "-");
        // The trimmed length of a Null is 0, not Null.
        EXPECT_EQ(ToDbl(rs.value("len2")), 0);
        EXPECT_EQ(ToStr(rs.value("kind")), "none");
        EXPECT_EQ(ToStr(rs.value("kind2")), "none");
        EXPECT_EQ(ToStr(rs.value("shown")), "01/Feb/2024");
        rs.moveNext();
        // The trailing blanks of the stored name are gone, so only the separator stands between Mr
        // and Rao. For Iyer the Null pre counted as empty and the separator stayed in front.
        EXPECT_EQ(ToStr(rs.value("full_name")), "Mr Rao");
        EXPECT_EQ(ToDbl(rs.value("len1")), 3);
        // An empty second branch yields Null, not an empty text.
        EXPECT_TRUE(rs.value("kind2").isNull());
        EXPECT_EQ(ToDate(rs.value("regdate")), base::DateTime::fromParts(2024, 1, 5, 9, 7, 45));
        EXPECT_EQ(c.query("select name from patient where regdate = " +
                          SqlDateTime(base::DateTime::fromParts(2024, 2, 1)))
                      .recordCount(),
                  1);
        // The quote in O'Neil has to be escaped inside the list, or the statement would not parse.
        // Only Iyer is stored, hence one row.
        EXPECT_EQ(c.query("select name from patient where name in " +
                          SqlInList(QStringList{"Iyer", "O'Neil"}))
                      .recordCount(),
                  1);
    }
    // Each typed text finds the stored texts that hold it as it stands, bound and as a
    // literal of the statement.
    void typedTextsFoundAsTyped(db::Connection& c) {
        using testsupport::Found;
        // The results are compared as ordered lists, so seq records the order of insertion and
        // every query sorts by it.
        c.execute("create table patient (seq int, name varchar(20))");
        int seq = 0;
        for (const QString& s : testsupport::StoredSearchTexts())
            c.execute("insert into patient values (?, ?)", {++seq, s});
        // Pairs the way the pattern is built with the place where the expected text must stand, so
        // both sides of the comparison ask the same question.
        const std::pair<LikeMatch, Found> matches[] = {{LikeMatch::Contains, Found::Anywhere},
                                                       {LikeMatch::StartsWith, Found::AtTheStart},
                                                       {LikeMatch::EndsWith, Found::AtTheEnd}};
        // Reads from the current row without moving first, which suits a recordset fresh from its
        // query.
        const auto names = [](db::Recordset rs) {
            QStringList out;
            for (; !rs.eof(); rs.moveNext()) out << ToStr(rs.value(0));
            return out;
        };
        for (const QString& typed : testsupport::TypedSearchTexts())
            for (const auto& [match, found] : matches) {
                const QString pattern = SqlLikePattern(typed, match);
                const QStringList expected = testsupport::FoundAsTyped(typed, found);
                EXPECT_EQ(names(c.query(
                              "select name from patient where " + SqlLike("name") + " order by seq",
                              {pattern})),
                          expected)
                    << typed.toStdString() << " " << int(match);
                // The same pattern again, now written into the statement. Here it also passes
                // through the quoting of literals, where an escape sign could be lost or doubled
                // although the bound form works.
                EXPECT_EQ(names(c.query("select name from patient where " +
                                        SqlLike("name", db::Connection::quoteLiteral(pattern)) +
                                        " order by seq")),
                          expected)
                    << typed.toStdString() << " " << int(match) << " as a literal";
            }
    }
};

TEST_F(DialectOnDatabases, TypedTextsAreFoundAsTypedOnTheLocalFile) {
    typedTextsFoundAsTyped(useLocal());
}

TEST_F(DialectOnDatabases, TypedTextsAreFoundAsTypedOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    typedTextsFoundAsTyped(useMariaDb());
}

TEST_F(DialectOnDatabases, FragmentsRunOnTheLocalFile) {
    fragmentsRun(useLocal());
}

TEST_F(DialectOnDatabases, FragmentsRunOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    fragmentsRun(useMariaDb());
}

TEST_F(DialectOnDatabases, FailedSelectIsRecordedOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    db::Connection& c = useMariaDb();
    db::Recordset rs;
    // OpenRecordset gets no connection as an argument. It has to record the failure and still let
    // the error reach the caller.
    EXPECT_THROW(OpenRecordset(rs, "select * from nosuch where a = 'it''s'"), db::DbError);
    db::Recordset rows = c.query("select qryText, QryDateTime from QOR_ERROR_REPORT");
    ASSERT_EQ(rows.recordCount(), 1);
    // The statement is kept with its doubled quotes as written, plus one blank at the end. The
    // time beside it is today's date without a time of day.
    EXPECT_EQ(ToStr(rows.value(0)), "select * from nosuch where a = 'it''s' ");
    EXPECT_EQ(ToDate(rows.value(1)), base::DateTime::today());
}
