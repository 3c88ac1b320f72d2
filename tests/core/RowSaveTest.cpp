#include "CoreFixture.h"
#include "app/core/QueryError.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/core/TableDeclarations.h"

using namespace core;
using coretest::CoreTest;

namespace {

const QStringList kDeclaration{"code,code varchar(12) not null", "descr,descr varchar(10) null",
                               "amount,amount float null",       "qty,qty integer null",
                               "tdate,tdate datetime null",      "flag,flag bit null",
                               "remarks,remarks memo null"};

struct Row {
    base::Value descr, amount, qty, tdate, flag, remarks;
};

}  // namespace

class RowSave : public CoreTest {
protected:
    // Inserts a row of every kind of value, updates it by key, and reads both back.
    void roundTrip(db::Connection& c) {
        EnsureTable(kDeclaration, "saverows");
        const auto when = base::DateTime::fromParts(2024, 3, 9, 10, 15, 59);
        ColumnValues cols;
        AddColumnValue(cols, "code", "K'1");
        AddColumnValue(cols, "descr", R"(O'Ne\il)");
        AddColumnValue(cols, "amount", 1234.5678);
        AddColumnValue(cols, "qty", 42);
        AddColumnValue(cols, "tdate", when);
        AddColumnValue(cols, "flag", true);
        AddColumnValue(cols, "remarks", QString("line 1\r\nline 'two' \\n"));
        ASSERT_TRUE(SaveRecord("saverows", "I", cols));

        db::Recordset rs = c.query("select * from saverows where code = 'K''1'");
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(ToStr(rs.value("descr")), R"(O'Ne\il)");
        EXPECT_DOUBLE_EQ(ToDbl(rs.value("amount")), 1234.5678);
        EXPECT_EQ(ToDbl(rs.value("qty")), 42);
        EXPECT_EQ(ToDate(rs.value("tdate")), when) << "seconds are kept";
        EXPECT_TRUE(ToBooleanValue(rs.value("flag")));
        EXPECT_EQ(ToStr(rs.value("remarks")), "line 1\r\nline 'two' \\n");

        // Null is stored as the rows have always held it: 0, the zero date, ''.
        for (const char* col : {"descr", "amount", "qty", "tdate", "flag", "remarks"})
            SetColumnValue(cols, col, base::Value::null());
        ASSERT_TRUE(SaveRecord("saverows", "U", cols, "code = 'K''1'"));
        rs = c.query("select * from saverows where code = 'K''1'");
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(ToStr(rs.value("descr")), "");
        EXPECT_FALSE(rs.value("descr").isNull());
        EXPECT_EQ(ToDbl(rs.value("amount")), 0);
        EXPECT_EQ(ToDbl(rs.value("qty")), 0);
        EXPECT_EQ(ToDate(rs.value("tdate"), base::DateTime(5.0)), base::DateTime::zero());
        EXPECT_FALSE(ToBooleanValue(rs.value("flag")));
    }

    void cutsTextsToTheColumn(db::Connection& c) {
        EnsureTable(kDeclaration, "saverows");
        ColumnValues cols;
        AddColumnValue(cols, "code", "A");
        AddColumnValue(cols, "descr", "abcdefghi'kl");
        SaveRecord("saverows", "I", cols);
        SetColumnValue(cols, "code", "B");
        SetColumnValue(cols, "descr", "abcdefghij   ");
        SaveRecord("saverows", "I", cols);
        // A character of two UTF-16 units is kept whole or left out whole; MariaDB
        // counts it as one character, the local file's columns as two units.
        SetColumnValue(cols, "code", "C");
        SetColumnValue(cols, "descr", "abcdefghi😀");
        SaveRecord("saverows", "I", cols);
        SetColumnValue(cols, "code", "D");
        SetColumnValue(cols, "descr", "abcdefghij😀");
        SaveRecord("saverows", "I", cols);
        db::Recordset rs = c.query("select descr from saverows order by code");
        EXPECT_EQ(ToStr(rs.value(0)), "abcdefghi'");
        rs.moveNext();
        EXPECT_TRUE(ToStr(rs.value(0)).startsWith("abcdefghij"));
        rs.moveNext();
        EXPECT_EQ(ToStr(rs.value(0)),
                  c.dialect() == db::Dialect::MySql ? "abcdefghi😀" : "abcdefghi");
        rs.moveNext();
        EXPECT_EQ(ToStr(rs.value(0)), "abcdefghij");
    }

    // Rows written with their values bound, as the master screens write them: Null
    // kept, texts cut on whole characters, the rows an update reached counted.
    void writesBoundRows(db::Connection& c) {
        EnsureTable(kDeclaration, "saverows");
        const auto when = base::DateTime::fromParts(2024, 3, 9, 10, 15, 59);
        EXPECT_EQ(WriteRow("saverows", {{"code", "W'1"},
                                        {"descr", "abcdefghi😀"},
                                        {"amount", base::Value::null()},
                                        {"tdate", when},
                                        {"remarks", R"(it's \n)"}}),
                  1);
        db::Recordset rs = c.query("select * from saverows where code = 'W''1'");
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(ToStr(rs.value("descr")),
                  c.dialect() == db::Dialect::MySql ? "abcdefghi😀" : "abcdefghi");
        EXPECT_TRUE(rs.value("amount").isNull());
        EXPECT_EQ(ToDate(rs.value("tdate")), when);
        EXPECT_EQ(ToStr(rs.value("remarks")), R"(it's \n)");

        EXPECT_EQ(WriteRow("saverows", {{"descr", "two"}, {"qty", 3}}, "code = ?", {"W'1"}), 1);
        EXPECT_EQ(WriteRow("saverows", {{"descr", "none"}}, "code = ?", {"nobody"}), 0);
        rs = c.query("select descr, qty from saverows");
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(ToStr(rs.value(0)), "two");
        EXPECT_EQ(ToDbl(rs.value(1)), 3);

        // A value that is of no use cut short is refused whole; nothing is written.
        EXPECT_THROW(WriteRow("saverows", {{"code", "W2"}, {"descr", "abcdefghijk", true}}),
                     QueryError);
        // A failed write is logged and raises the database's own text.
        coretest::setSetting("syenablelog", "Y");
        try {
            WriteRow("saverows", {{"code", "W3"}, {"nosuchcol", "x"}});
            ADD_FAILURE() << "no error";
        } catch (const QueryError& e) {
            EXPECT_EQ(e.number(), 1122);
            EXPECT_TRUE(e.databaseDescription().contains("nosuchcol", Qt::CaseInsensitive))
                << e.databaseDescription().toStdString();
        }
        EXPECT_TRUE(errorLog().contains("Error inside updatedatatable select "))
            << errorLog().toStdString();
        EXPECT_EQ(ToDbl(c.query("select count(*) from saverows").value(0)), 1);
    }
};

TEST_F(RowSave, EveryValueKindRoundTripsOnTheLocalFile) {
    roundTrip(useLocal());
}

TEST_F(RowSave, EveryValueKindRoundTripsOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    roundTrip(useMariaDb());
}

TEST_F(RowSave, TextsAreCutToTheColumnLength) {
    cutsTextsToTheColumn(useLocal());
}

TEST_F(RowSave, TextsAreCutToTheColumnLengthOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    cutsTextsToTheColumn(useMariaDb());
}

TEST_F(RowSave, RowsWrittenWithBoundValuesOnTheLocalFile) {
    writesBoundRows(useLocal());
}

TEST_F(RowSave, RowsWrittenWithBoundValuesOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    writesBoundRows(useMariaDb());
}

TEST_F(RowSave, ANulIsRefusedWhereTheValueIsPastedAndKeptWhereItIsBound) {
    const QString withNul = QString("ab") + QChar(0) + QString("cd");
    ColumnValues cols;
    AddColumnValue(cols, "code", "N");
    AddColumnValue(cols, "remarks", withNul);
    // The local file binds every value.
    db::Connection& local = useLocal();
    EnsureTable(kDeclaration, "saverows");
    ASSERT_TRUE(SaveRecord("saverows", "I", cols));
    EXPECT_EQ(ToStr(local.query("select remarks from saverows").value(0)), withNul);
    // The statement as remembered for an error report shows where the NUL was.
    EXPECT_TRUE(RecentQueries().last().contains("'ab\\0cd'"))
        << RecentQueries().last().toStdString();

    // MariaDB's statement carries the text: the save is refused in so many words.
    REQUIRE_MARIADB(mariaDb());
    db::Connection& maria = useMariaDb();
    EnsureTable(kDeclaration, "saverows");
    try {
        SaveRecord("saverows", "I", cols);
        ADD_FAILURE() << "no error";
    } catch (const base::Error& e) {
        EXPECT_TRUE(e.description().contains("the character NUL")) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains("syntax", Qt::CaseInsensitive));
    }
    EXPECT_EQ(ToDbl(maria.query("select count(*) from saverows").value(0)), 0);
    EXPECT_THROW(db::Connection::quoteLiteral(withNul), base::Error);
}

TEST_F(RowSave, ColumnsNamedLikeReservedWordsAreSavedOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    db::Connection& c = useMariaDb();
    EnsureTable({"code,code varchar(8) null", "condition,`condition` varchar(20) null",
                 "int1,`int1` memo null"},
                "reservedcols");
    ColumnValues cols;
    AddColumnValue(cols, "code", "A");
    AddColumnValue(cols, "condition", "{A}~<~5");
    AddColumnValue(cols, "int1", "text");
    ASSERT_TRUE(SaveRecord("reservedcols", "I", cols));
    SetColumnValue(cols, "condition", "{A}~>~1");
    ASSERT_TRUE(SaveRecord("reservedcols", "U", cols, "code = 'A'"));
    db::Recordset rs = c.query("select `condition`, `int1` from reservedcols");
    EXPECT_EQ(ToStr(rs.value(0)), "{A}~>~1");
    EXPECT_EQ(ToStr(rs.value(1)), "text");
}

TEST_F(RowSave, UpdateWithoutConditionIsRefused) {
    db::Connection& c = useLocal();
    EnsureTable(kDeclaration, "saverows");
    c.execute("insert into saverows (code, descr) values ('A', 'one')");
    c.execute("insert into saverows (code, descr) values ('B', 'two')");
    ColumnValues cols;
    AddColumnValue(cols, "descr", "all");
    try {
        SaveRecord("saverows", "U", cols, "   ");
        FAIL();
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 1122);
    }
    EXPECT_EQ(c.query("select * from saverows where descr = 'all'").recordCount(), 0);
}

TEST_F(RowSave, ADuplicateColumnIsRefusedEvenWithATrailingBlank) {
    ColumnValues cols;
    AddColumnValue(cols, "code", "A");
    prompts.expectMessage("Error: Following code is duplicatd in updation code ");
    try {
        AddColumnValue(cols, "code ", "B");
        FAIL();
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), base::err::KeyInUse);
    }
    EXPECT_EQ(cols.count(), 1);
    SetColumnValue(cols, " CODE", "C");
    EXPECT_EQ(cols.count(), 1);
}

// The user reads which table did not take the change; the database's text and the
// statement travel with the error for the log only.
TEST_F(RowSave, AFailedSaveNamesItsTableAndKeepsTheDatabaseTextForTheLog) {
    useLocal();
    coretest::setSetting("syenablelog", "Y");
    EnsureTable(kDeclaration, "saverows");
    ColumnValues cols;
    AddColumnValue(cols, "nosuchcol", "x");
    try {
        SaveRecord("saverows", "I", cols);
        FAIL();
    } catch (const QueryError& e) {
        EXPECT_EQ(e.number(), 1122);
        EXPECT_TRUE(e.description().startsWith(
            "The database did not take the change to saverows. The details are in the error log "))
            << e.description().toStdString();
        EXPECT_FALSE(e.description().contains("nosuchcol", Qt::CaseInsensitive));
        EXPECT_TRUE(e.databaseDescription().contains("nosuchcol", Qt::CaseInsensitive))
            << e.databaseDescription().toStdString();
    }
    EXPECT_TRUE(errorLog().contains(
        "Error inside updatedatatable select [NOSUCHCOL] from saverows where 1=2 "))
        << errorLog().toStdString();
}

TEST_F(RowSave, ColumnSizesAreReadOncePerTableUntilItsLayoutChanges) {
    db::Connection& c = useLocal();
    EnsureTable(kDeclaration, "saverows");
    ColumnValues cols;
    AddColumnValue(cols, "code", "A");
    const qsizetype before = RecentQueries().filter("where 1=2").size();
    SaveRecord("saverows", "I", cols);
    SetColumnValue(cols, "code", "B");
    SaveRecord("saverows", "I", cols);
    EXPECT_EQ(RecentQueries().filter("where 1=2").size() - before, 1);

    // A column added by a declaration is seen, with its size, at the next save.
    EnsureTable(QStringList(kDeclaration) << "extra,extra varchar(3) null", "saverows");
    AddColumnValue(cols, "extra", "abcdef");
    SetColumnValue(cols, "code", "C");
    SaveRecord("saverows", "I", cols);
    EXPECT_EQ(ToStr(c.query("select extra from saverows where code = 'C'").value(0)), "abc");
}

TEST_F(RowSave, RememberedStatementsReadAsWritten) {
    db::Connection& c = useLocal();
    EnsureTable(kDeclaration, "saverows");
    ColumnValues cols;
    AddColumnValue(cols, "code", "O'1");
    AddColumnValue(cols, "qty", 5);
    AddColumnValue(cols, "tdate", base::DateTime::fromParts(2024, 1, 5, 9, 7, 45));
    SaveRecord("saverows", "I", cols);
    EXPECT_EQ(
        RecentQueries().last(),
        "insert into saverows ([CODE],[QTY],[TDATE]) values ( 'O''1',5,#05/Jan/2024 9:07:45# )");
    SetColumnValue(cols, "qty", 6);
    SaveRecord("saverows", "U", cols, "code = 'O''1' and qty = 5");
    EXPECT_EQ(RecentQueries().last(),
              "update saverows set [CODE] = 'O''1',[QTY] = 6,[TDATE] = #05/Jan/2024 9:07:45# where "
              "code = 'O''1' and "
              "qty = 5");
    // A condition of another form is used as it stands.
    SetColumnValue(cols, "qty", 7);
    SaveRecord("saverows", "U", cols, "code like 'O%' and qty in (6)");
    EXPECT_EQ(ToDbl(c.query("select qty from saverows").value(0)), 7);
    // A new collection at the same place with other columns gets its own statement.
    for (const char* col : {"qty", "descr"}) {
        ColumnValues other;
        AddColumnValue(other, "code", col);
        AddColumnValue(other, col, "9");
        SaveRecord("saverows", "I", other);
    }
    EXPECT_EQ(ToStr(c.query("select descr from saverows where code = 'descr'").value(0)), "9");
    EXPECT_EQ(ToDbl(c.query("select qty from saverows where code = 'qty'").value(0)), 9);
}

namespace {

// Rows saved together are stored as each saved alone: in their order, texts cut,
// a row of other columns in its place; MariaDB gets one insert for each run of
// rows with the same columns.
void savesRowsTogether(db::Connection& c) {
    const bool server = c.dialect() == db::Dialect::MySql;
    EnsureTable(kDeclaration, "saverows");
    std::vector<ColumnValues> rows(5);
    for (int i = 0; i < 5; ++i) {
        AddColumnValue(rows[size_t(i)], "code", QStringLiteral("R%1").arg(i));
        AddColumnValue(rows[size_t(i)], "descr", QStringLiteral("it's row %1 of five").arg(i));
        if (i == 2) AddColumnValue(rows[2], "qty", 7);
    }
    int inserts = 0;
    c.setStatementObserver([&](const QString& sql, const db::Params&) {
        if (sql.startsWith(QLatin1String("insert"), Qt::CaseInsensitive)) ++inserts;
    });
    SaveRecords("saverows", rows, &c);
    c.setStatementObserver(nullptr);
    if (server) {
        EXPECT_EQ(inserts, 3);
    }
    db::Recordset rs = c.query("select code, descr, qty from saverows order by code");
    ASSERT_EQ(rs.recordCount(), 5);
    for (int i = 0; i < 5; ++i, rs.moveNext()) {
        EXPECT_EQ(ToStr(rs.value(0)), QStringLiteral("R%1").arg(i));
        EXPECT_EQ(ToStr(rs.value(1)), QStringLiteral("it's row %1").arg(i));
        EXPECT_EQ(ToDbl(rs.value(2)), i == 2 ? 7 : 0);
    }
    // A run the server refuses fails whole, with the database's text.
    if (!server) return;
    c.execute("create unique index saverows_code on saverows (code)");
    std::vector<ColumnValues> refused(2);
    AddColumnValue(refused[0], "code", "R8");
    AddColumnValue(refused[1], "code", "R1");
    EXPECT_THROW(SaveRecords("saverows", refused, &c), QueryError);
    EXPECT_EQ(ToDbl(c.query("select count(*) from saverows where code = 'R8'").value(0)), 0);
}

}  // namespace

TEST_F(RowSave, RowsSavedTogetherAreStoredAsEachSavedAloneOnTheLocalFile) {
    savesRowsTogether(useLocal());
}

TEST_F(RowSave, RowsSavedTogetherAreStoredAsEachSavedAloneOnMariaDb) {
    REQUIRE_MARIADB(mariaDb());
    savesRowsTogether(useMariaDb());
}

// Statements held with the inserts go in their order in one call: each held update
// is told the rows it changed before a later failure is met, its own failure is the
// database's, and a refusal that writes its group's rows itself sends none of them.
TEST_F(RowSave, StatementsHeldWithTheInsertsTellTheirRowsAndMeetTheirRefusals) {
    REQUIRE_MARIADB(mariaDb());
    db::Connection& c = useMariaDb();
    EnsureTable(kDeclaration, "saverows");
    c.execute("create unique index saverows_code on saverows (code)");
    c.execute("insert into saverows (code, qty) values ('A', 1), ('B', 1)");
    const auto count = [&](const char* where) {
        return ToDbl(
            c.query(QStringLiteral("select count(*) from saverows where ") + where).value(0));
    };
    const auto row = [](const char* code) {
        std::vector<ColumnValues> rows(1);
        AddColumnValue(rows[0], "code", code);
        return rows;
    };

    // Told in their order, the inserts' rows written after them.
    std::vector<std::int64_t> told;
    {
        c.beginTransaction();
        RowInserts held(c);
        ASSERT_TRUE(held.hold("update saverows set qty = ? where code in (?, ?)", {2, "A", "B"},
                              [&](std::int64_t n) { told.push_back(n); }));
        ASSERT_TRUE(held.hold("update saverows set descr = ? where code = ?", {"it's", "none"},
                              [&](std::int64_t n) { told.push_back(n); }));
        auto c1 = row("C");
        held.insertAll("saverows", c1);
        held.run();
        c.commit();
    }
    EXPECT_EQ(told, (std::vector<std::int64_t>{2, 0}));
    EXPECT_EQ(count("qty = 2"), 2);
    EXPECT_EQ(count("code = 'C'"), 1);

    // An update told too few rows fails the run before the insert's failure is met.
    told.clear();
    {
        c.beginTransaction();
        RowInserts held(c);
        held.hold("update saverows set qty = 3 where code = ?", {"none"}, [&](std::int64_t n) {
            if (n < 1) throw base::Error(1122, "did not land");
        });
        auto taken = row("A");
        held.insertAll("saverows", taken);
        try {
            held.run();
            ADD_FAILURE() << "the run ended well";
        } catch (const base::Error& e) {
            EXPECT_EQ(e.description(), "did not land");
        }
        c.rollback();
    }

    // A held update's own failure is the database's error, as when it runs alone.
    {
        c.beginTransaction();
        RowInserts held(c);
        held.hold("update saverows set code = ? where code = ?", {"A", "B"});
        EXPECT_THROW(held.run(), db::DbError);
        c.rollback();
    }

    // Refused, the group's rows are written another way: the group's insert is not
    // sent, an insert of no group is.
    {
        c.beginTransaction();
        RowInserts held(c);
        const int group = held.newGroup();
        held.hold(
            "update saverows set code = 'A' where code = ?", {"B"}, {},
            [&](const base::Error&) {
                c.execute("insert into saverows (code, qty) values ('D', 9)");
            },
            group);
        auto d = row("D"), e = row("E");
        held.insertAll("saverows", d, {}, group);
        held.insertAll("saverows", e);
        held.run();
        c.commit();
    }
    EXPECT_EQ(count("code = 'D' and qty = 9"), 1);
    EXPECT_EQ(count("code = 'E'"), 1);
    EXPECT_EQ(count("code = 'B'"), 1);

    // A value that is not written into a text is not held: the caller runs it.
    RowInserts held(c);
    EXPECT_FALSE(held.hold("update saverows set tdate = ?", {base::DateTime::now()}));
}
