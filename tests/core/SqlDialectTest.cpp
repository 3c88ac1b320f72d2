/*
 * Compares the SQL fragments built for each database type with their exact text, blanks included.
 * The helpers choose their form from the process-wide databaseType, so each test sets it through a
 * DialectGuard, which restores the old value at the end of its scope.
 */
#include <gtest/gtest.h>

#include "app/core/AppState.h"
#include "app/core/SqlDialect.h"

using namespace core;

namespace {
// The constructor saves the old type in its initialiser list, before the body overwrites it. The
// guard needs a named variable: an unnamed temporary would restore the old type at the end of its
// own statement.
struct DialectGuard {
    explicit DialectGuard(const char* t) : old(app().databaseType) {
        app().databaseType = QString::fromUtf8(t);
    }
    ~DialectGuard() { app().databaseType = old; }
    QString old;
};
// The hour has one digit and the seconds are not zero, which shows that the hour is not padded and
// that the short form drops the 45 seconds without rounding up.
const auto kDate = base::DateTime::fromParts(2024, 1, 5, 9, 7, 45);
// Shows that a date without a time is still written with 0:00.
const auto kMidnight = base::DateTime::fromParts(2024, 1, 5);
}  // namespace

// The tests take the type as an argument or, without one, use the current databaseType. Case is
// ignored, as "access" and "sql" show.
TEST(SqlDialect, TypeTestsTrimOnlyForOracleAndMySql) {
    EXPECT_FALSE(IsAccess(QStringLiteral(" ACCESS")));
    EXPECT_TRUE(IsOracle(QStringLiteral(" ORACLE")));
    EXPECT_TRUE(IsMySql(QStringLiteral("mysql ")));
    EXPECT_TRUE(IsSqlServer(QStringLiteral("sql")));
    EXPECT_FALSE(IsSqlServer(QStringLiteral("SQL ")));
    DialectGuard t("access");
    EXPECT_TRUE(IsAccess());
}

TEST(SqlDialect, SqlServerForms) {
    DialectGuard t("SQL");
    EXPECT_EQ(SqlDateTime(kDate), QStringLiteral("'05/Jan/2024 9:07'"));
    EXPECT_EQ(SqlDateTime(kMidnight), QStringLiteral("'05/Jan/2024 0:00'"));
    EXPECT_EQ(SqlDateTimeSeconds(kDate), QStringLiteral("'05/Jan/2024 9:07:45'"));
    EXPECT_EQ(SqlDateFormat("d", "x"), QStringLiteral(" convert( varchar(11),d,106) as x"));
    EXPECT_EQ(SqlIif("a=1", "2", "3"), QStringLiteral(" CASE WHEN a=1 THEN 2 ELSE 3 END "));
    // A blank third part leaves out the ELSE branch.
    EXPECT_EQ(SqlIif("a=1", "2", "  "), QStringLiteral(" CASE WHEN a=1 THEN 2 END "));
    EXPECT_EQ(SqlNvl("a", "0"), QStringLiteral(" isnull( a,0) "));
    EXPECT_EQ(SqlTrimLen("a"), QStringLiteral(" len(rtrim(isnull(a,''))) "));
    EXPECT_EQ(SqlRTrim("a"), QStringLiteral("  rtrim (a) "));
    EXPECT_EQ(SqlConcatOperator(), QStringLiteral(" + "));
    // The third argument is the separator. Each part is wrapped against null, because in SQL
    // Server adding a null normally makes the whole result null.
    EXPECT_EQ(
        SqlConcat("Patient.pre", "patient.name", "' '"),
        QStringLiteral(
            "  rtrim ( isnull( Patient.pre,'') )  + ' ' +   rtrim ( isnull( patient.name,'') ) "));
    // An empty separator leaves just the operator between the parts, and the blank fourth argument
    // is skipped, so a, b and c are joined.
    EXPECT_EQ(SqlConcat("a", "b", "", "   ", "c"),
              QStringLiteral("  rtrim ( isnull( a,'') )  +   rtrim ( isnull( b,'') )  +   rtrim ( "
                             "isnull( c,'') ) "));
    EXPECT_EQ(SqlQuoteName("labno"), QStringLiteral("[labno]"));
}

TEST(SqlDialect, OracleForms) {
    DialectGuard t("ORACLE");
    EXPECT_EQ(SqlDateFormat("d", "x"), QStringLiteral(" to_char(d,'DD-MON-YYYY') as x"));
    EXPECT_EQ(SqlNvl("a", "0"), QStringLiteral(" NVL( a,0) "));
    // Oracle treats an empty string as null, so the length of a blank value is null too; the outer
    // NVL turns that into 0.
    EXPECT_EQ(SqlTrimLen("a"), QStringLiteral(" NVL(length(Trim(NVL(a,''))),0) "));
    EXPECT_EQ(SqlConcatOperator(), QStringLiteral(" || "));
    EXPECT_EQ(SqlConcat("a", "b"),
              QStringLiteral("  rtrim ( NVL( a,'') )  ||   rtrim ( NVL( b,'') ) "));
    // The name is trimmed and put in capitals, since a quoted name is case-sensitive in Oracle and
    // unquoted names are stored in capitals.
    EXPECT_EQ(SqlQuoteName(" labno "), QStringLiteral("\"LABNO\""));
    EXPECT_EQ(SqlDateTime(kDate), QStringLiteral("'05/Jan/2024 9:07'"));
}

TEST(SqlDialect, AccessAndOtherForms) {
    {
        DialectGuard t("ACCESS");
        EXPECT_EQ(SqlDateTime(kDate), QStringLiteral("#05/Jan/2024 9:07#"));
        EXPECT_EQ(SqlDateFormat("d", "x"), QStringLiteral(" format(d,'dd/MMM/yyyy') as x"));
        EXPECT_EQ(SqlIif("a=1", "2", "3"), QStringLiteral(" iif(a=1,2,3 ) "));
    }
    {
        DialectGuard t("MYSQL");
        EXPECT_EQ(SqlQuoteName("labno"), QStringLiteral("labno"));
        EXPECT_EQ(SqlInList(QStringList{"a", "b", "O'Neil"}),
                  QStringLiteral("('a','b','O''Neil')"));
        // An empty list gives empty text and not "()", so a caller has to deal with that case
        // before placing it after "in".
        EXPECT_EQ(SqlInList(QStringList{}), QString());
    }
    // A type without forms of its own gets the same date, CASE and concatenation forms as SQL
    // Server.
    DialectGuard t("DB2");
    EXPECT_EQ(SqlDateTime(kDate), QStringLiteral("'05/Jan/2024 9:07'"));
    EXPECT_EQ(SqlIif("c", "1", "2"), QStringLiteral(" CASE WHEN c THEN 1 ELSE 2 END "));
    EXPECT_EQ(SqlConcatOperator(), QStringLiteral(" + "));
    base::Collection numbers;
    numbers.add(1);
    numbers.add(2.5);
    // Numbers are quoted like text.
    EXPECT_EQ(SqlInList(numbers), QStringLiteral("('1','2.5')"));
}

TEST(SqlDialect, FirstRowsInEachDatabasesForm) {
    const QString sql = QStringLiteral("select tcode from labtest order by tdate desc");
    // Oracle numbers rows before it sorts them, so the ordered query is nested and the limit
    // applied outside it.
    const std::pair<const char*, const char*> forms[] = {
        {"ACCESS", "select top 200 tcode from labtest order by tdate desc"},
        {"SQL", "select top 200 tcode from labtest order by tdate desc"},
        {"MYSQL", "select tcode from labtest order by tdate desc limit 200"},
        {"ORACLE",
         "select * from (select tcode from labtest order by tdate desc) where rownum <= 200"},
    };
    for (const auto& [type, form] : forms) {
        DialectGuard t(type);
        EXPECT_EQ(SqlFirstRows(sql, 200), QString::fromLatin1(form)) << type;
    }
    DialectGuard t("ACCESS");
    // The limit has to follow distinct; SQL does not accept it in front.
    EXPECT_EQ(SqlFirstRows(QStringLiteral("select distinct a from t"), 1),
              QStringLiteral("select distinct top 1 a from t"));
}
