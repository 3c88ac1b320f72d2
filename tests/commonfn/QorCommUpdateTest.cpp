/*
 * Takes column values from loose records to rows in a real table and reads both the rows and the
 * logs back. addupdatedata files a record under its column name; updateDataTable then asks the
 * table for the types and sizes, writes each value as a literal of its column's form and runs an
 * insert or an update. The first tests check the records and the literals without a database. The
 * fixture's tests use a small patient table, and those for failures expect false, one message box
 * and an entry in the error log.
 */
#include <gtest/gtest.h>
#include <QFileInfo>

#include "support/ErrorOf.h"

#include "support/QtPrint.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

#include "qorComm.h"
#include "syprop.h"

using base::DateTime;
using base::Value;

namespace {

using testsupport::errorOf;

// Sets the type and size by hand, which updateDataTable otherwise fills in from the table, so that
// literals can be tested without a connection.
updateData entry(int type, Value value, double maxLength = 0) {
    updateData d(QStringLiteral("COL"), std::move(value));
    d.datatype = type;
    d.Maxlength = maxLength;
    return d;
}

}  // namespace

TEST(QorCommColumns, AddedColumnsAreUpperCasedAndUnique) {
    qorComm c;
    base::Collection coll;
    c.addupdatedata(coll, QStringLiteral("pName"), Value("Ravi"));
    // e points to the record inside the collection, so the changes made further down by
    // setupdatedata show through it.
    auto e = coll.object<updateData>(QStringLiteral("PNAME"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->colname, "PNAME");
    EXPECT_EQ(e->colval, Value("Ravi"));
    EXPECT_EQ(e->Maxlength, 0);
    EXPECT_EQ(e->datatype, 0);
    // The first add was "pName"; both spellings end as the key PNAME, so the second is refused as
    // a duplicate and not taken as a new value.
    EXPECT_EQ(errorOf([&] { c.addupdatedata(coll, QStringLiteral("PNAME"), Value(1)); }),
              base::err::KeyInUse);

    c.setupdatedata(coll, QStringLiteral("pname"), 50, 202);
    EXPECT_EQ(e->Maxlength, 50);
    EXPECT_EQ(e->datatype, 202);
    // A column that was not added before is an error; setupdatedata does not create it.
    EXPECT_EQ(errorOf([&] { c.setupdatedata(coll, QStringLiteral("other"), 5, 202); }),
              base::err::InvalidCall);
    // Records can be read by member name, as other clients of the library do.
    EXPECT_EQ(e->member(QStringLiteral("maxlength")), Value(50.0));
    // Member names are found whatever their case.
    EXPECT_EQ(e->member(QStringLiteral("COLVAL")), Value("Ravi"));
}

TEST(QorCommColumns, ValuesAreWrittenInTheFormOfTheirColumn) {
    qorComm access;
    access.setDbtype(QStringLiteral("ACCESS"));
    qorComm sql;
    sql.setDbtype(QStringLiteral("SQL"));
    // The 59 seconds show that the time is cut to the minute and not rounded: 9:05:59 is written
    // as 9:05.
    const DateTime withSeconds = DateTime::fromParts(2024, 1, 5, 9, 5, 59);
    struct Case {
        updateData e;
        const char* access;
        const char* other;
    };
    // Types 3, 5, 6 and 131 give a bare number, and whatever does not read as one, such as null,
    // "12a" or true, gives 0. Types 7, 133 and 135 give a date, with 30/Dec/1899 0:00 for null or
    // for text that is no date. The remaining types give quoted text. The size limit does not cut
    // a value of type 11: "True" stays whole with a limit of 2.
    const Case cases[] = {
        {entry(3, Value::null()), "0", "0"},
        {entry(5, Value("12a")), "0", "0"},
        {entry(5, Value(" 1,234.5 ")), "1234.5", "1234.5"},
        {entry(131, Value(1e20)), "1E+20", "1E+20"},
        {entry(6, Value(true)), "0", "0"},
        {entry(135, Value::null()), "#30/Dec/1899 0:00#", "'30/Dec/1899 0:00'"},
        {entry(135, Value(withSeconds)), "#05/Jan/2024 9:05#", "'05/Jan/2024 9:05'"},
        {entry(135, Value("16/12/2026 22:30")), "#16/Dec/2026 22:30#", "'16/Dec/2026 22:30'"},
        {entry(135, Value("no date")), "#30/Dec/1899 0:00#", "'30/Dec/1899 0:00'"},
        {entry(7, Value(withSeconds)), "#05/Jan/2024 9:05#", "'05/Jan/2024 9:05'"},
        {entry(133, Value(withSeconds)), "#05/Jan/2024 9:05#", "'05/Jan/2024 9:05'"},
        {entry(202, Value("It's"), 50), "'It''s'", "'It''s'"},
        {entry(202, Value::null(), 50), "''", "''"},
        {entry(202, Value("abcdefghijkl"), 10), "'abcdefghij'", "'abcdefghij'"},
        // Trimmed, it fits: the blanks stay.
        {entry(202, Value("abcdefghij  "), 10), "'abcdefghij  '", "'abcdefghij  '"},
        // Cut first, then the quote doubled.
        {entry(202, Value("abcdefghi'xy"), 10), "'abcdefghi'''", "'abcdefghi'''"},
        {entry(11, Value(true), 2), "'True'", "'True'"},
        {entry(203, Value(12.5), double(db::ado::LongTextSize)), "'12.5'", "'12.5'"},
    };
    // Each record goes through both objects; the expected texts differ for dates alone, which
    // stand between # signs for ACCESS and between single quotes otherwise.
    for (const auto& cs : cases) {
        EXPECT_EQ(access.updateValueText(cs.e), QString::fromUtf8(cs.access)) << cs.access;
        EXPECT_EQ(sql.updateValueText(cs.e), QString::fromUtf8(cs.other)) << cs.other;
    }
}

namespace {

class QorCommUpdate : public ::testing::Test {
protected:
    QorCommUpdate() {
        conn = folder.openLocalDatabase();
        // The two varchar sizes of 10 are what the tests of cut names rely on.
        conn->execute(QStringLiteral(
            "create table patient (pcode varchar(10), pname varchar(10), age integer, rate double, "
            "notes memo, regdate datetime)"));
        comm.setConn(conn);
        comm.setDbtype(QStringLiteral("ACCESS"));
        comm.setUser(QStringLiteral("anita"));
        comm.setLogfile(folder.file(QStringLiteral("Error.txt")));
        comm.setQueryfile(folder.file(QStringLiteral("Query.txt")));
        // The settings are empty, which leaves the query log on; the tests below read it.
        comm.setSysvars(std::make_shared<base::Collection>());
    }
    // A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs
    // on.
    void insert(const QString& code, const QString& name) {
        base::Collection coll;
        comm.addupdatedata(coll, QStringLiteral("pcode"), Value(code));
        comm.addupdatedata(coll, QStringLiteral("pname"), Value(name));
        ASSERT_TRUE(comm.updateDataTable(QStringLiteral("patient"), QStringLiteral("I"), coll));
    }
    // Sorted by pcode, so a test can tell which row was changed by its place in the list.
    QStringList names() {
        db::Recordset rs = conn->query(QStringLiteral("select pname from patient order by pcode"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toText();
        return out;
    }

    // Declared before the connection and comm, so the folder is destroyed after both.
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter prompter;
    db::ConnectionPtr conn;
    qorComm comm;
};

}  // namespace

TEST_F(QorCommUpdate, InsertStoresEveryValueInItsColumnsForm) {
    base::Collection coll;
    comm.addupdatedata(coll, QStringLiteral("pcode"), Value("P0000001"));
    comm.addupdatedata(coll, QStringLiteral("pname"), Value("O'Brien-Smith"));
    comm.addupdatedata(coll, QStringLiteral("age"), Value::null());
    comm.addupdatedata(coll, QStringLiteral("rate"), Value(" 12.5 "));
    comm.addupdatedata(coll, QStringLiteral("notes"), Value("it's a note"));
    comm.addupdatedata(coll, QStringLiteral("regdate"),
                       Value(DateTime::fromParts(2026, 12, 16, 10, 15, 59)));
    ASSERT_TRUE(comm.updateDataTable(QStringLiteral("patient"), QStringLiteral("I"), coll));

    // The columns' sizes and types were read from the table.
    const auto pname = coll.object<updateData>(QStringLiteral("PNAME"));
    // updateDataTable wrote the size and type into the caller's own records, so the collection is
    // changed by the call.
    EXPECT_EQ(pname->Maxlength, 10);
    EXPECT_EQ(pname->datatype, db::ado::VarWChar);
    EXPECT_EQ(coll.object<updateData>(QStringLiteral("AGE"))->datatype, db::ado::Integer);

    db::Recordset rs = conn->query(QStringLiteral("select * from patient"));
    ASSERT_EQ(rs.recordCount(), 1);
    // "O'Brien-Smith" has 13 characters and the column takes 10. The cut counts the quote once,
    // before it is doubled for the statement, so the stored name has the full ten.
    EXPECT_EQ(rs[QStringLiteral("pname")].toText(), "O'Brien-Sm");
    EXPECT_EQ(rs[QStringLiteral("age")].toDouble(), 0);
    EXPECT_EQ(rs[QStringLiteral("rate")].toDouble(), 12.5);
    EXPECT_EQ(rs[QStringLiteral("notes")].toText(), "it's a note");
    // Minutes only, and stored as a date the database can compare.
    EXPECT_EQ(rs[QStringLiteral("regdate")].toDate(), DateTime::fromParts(2026, 12, 16, 10, 15));
    EXPECT_EQ(conn->query(QStringLiteral("select pcode from patient where regdate >= #01/Dec/2026# "
                                         "and regdate < #17/Dec/2026#"))
                  .recordCount(),
              1);

    const QString log = folder.read(QStringLiteral("Query.txt"));
    // This query asks for the columns only: its condition 1=2 is true for no row, so the types and
    // sizes come back without data. Its columns stand in the order in which they were added.
    EXPECT_TRUE(log.contains(
        QStringLiteral(" : anita : select [PCODE],[PNAME],[AGE],[RATE],[NOTES],[REGDATE] from "
                       "patient where 1=2  | "
                       "\r\n")))
        << log.toStdString();
    // The complete statement is logged with the literals as sent, the name already cut and its
    // quote doubled.
    EXPECT_TRUE(log.contains(QStringLiteral(
        " : anita : insert into patient ([PCODE],[PNAME],[AGE],[RATE],[NOTES],[REGDATE]) values ( "
        "'P0000001','O''Brien-Sm',0,12.5,'it''s a note',#16/Dec/2026 10:15# ) | Final Query Of "
        "UpdatedataTable\r\n")))
        << log.toStdString();
}

TEST_F(QorCommUpdate, NullsNeverReachTheTableAsNull) {
    base::Collection coll;
    for (const char* col : {"pcode", "pname", "age", "rate", "notes", "regdate"})
        comm.addupdatedata(coll, QString::fromUtf8(col), Value::null());
    ASSERT_TRUE(comm.updateDataTable(QStringLiteral("patient"), QStringLiteral("I"), coll));
    // In SQL a comparison with null is not true, so the row is counted only if each of the five
    // columns compared holds its replacement: an empty text, 0 or 30/Dec/1899.
    db::Recordset rs = conn->query(
        QStringLiteral("select count(*) from patient where pname = '' and notes = '' and age = 0 "
                       "and rate = 0 and regdate = #30/Dec/1899#"));
    EXPECT_EQ(rs.value(0).toDouble(), 1);
}

TEST_F(QorCommUpdate, UpdateTouchesTheWhereRowsOrEveryRow) {
    insert(QStringLiteral("P1"), QStringLiteral("first"));
    insert(QStringLiteral("P2"), QStringLiteral("second"));

    base::Collection coll;
    comm.addupdatedata(coll, QStringLiteral("pname"), Value("changed"));
    // The condition is passed without the word "where".
    ASSERT_TRUE(comm.updateDataTable(QStringLiteral("patient"), QStringLiteral("U"), coll,
                                     QStringLiteral("pcode = 'P2'")));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("first"), QStringLiteral("changed")}));

    // Only "U" updates; "u" inserts.
    coll.object<updateData>(QStringLiteral("PNAME"))->colval = Value("third");
    ASSERT_TRUE(comm.updateDataTable(QStringLiteral("patient"), QStringLiteral("u"), coll));
    // Only the count is checked: the new row was given no pcode, so its place in names() would
    // depend on where the database sorts nulls.
    EXPECT_EQ(names().size(), 3);

    coll.object<updateData>(QStringLiteral("PNAME"))->colval = Value("all");
    // A condition of blanks counts as none, and all three rows change. A caller that builds its
    // condition from parts has to make sure that it is not blank before it asks for "U".
    ASSERT_TRUE(comm.updateDataTable(QStringLiteral("patient"), QStringLiteral("U"), coll,
                                     QStringLiteral("   ")));
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("all"), QStringLiteral("all"), QStringLiteral("all")}));
}

TEST_F(QorCommUpdate, MissingColumnIsLoggedShownAndAnsweredFalse) {
    base::Collection coll;
    comm.addupdatedata(coll, QStringLiteral("pcode"), Value("P1"));
    comm.addupdatedata(coll, QStringLiteral("nope"), Value("x"));
    // The box names the table and the full path of the error log; the database's own text is left
    // to the log.
    prompter.expectMessage(
        QStringLiteral("Error in saving patient. The details are in the error log ") +
        QFileInfo(folder.file(QStringLiteral("Error.txt"))).absoluteFilePath() + QLatin1Char('.'));
    EXPECT_FALSE(comm.updateDataTable(QStringLiteral("patient"), QStringLiteral("I"), coll));

    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].style, ui::OkOnly);

    const QString log = folder.read(QStringLiteral("Error.txt"));
    EXPECT_TRUE(log.contains(QStringLiteral("no such column: NOPE"))) << log.toStdString();
    // The failure comes from the query that reads the columns, before an insert has been built, so
    // nothing follows "::updtquery" in the entry.
    EXPECT_TRUE(log.contains(QStringLiteral(
        " |test 0 | Error inside updatedatatable select [PCODE],[NOPE] from patient where 1=2  "
        "::updtquery \r\n")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" : anita 1:")));
    EXPECT_EQ(conn->query(QStringLiteral("select * from patient")).recordCount(), 0);
}

TEST_F(QorCommUpdate, AFailingStatementNamesTheTableAndLeavesTheRestToTheErrorLog) {
    // The index makes the second P1 fail in the insert itself, after the columns have been read
    // without trouble.
    conn->execute(QStringLiteral("create unique index ux on patient (pcode)"));
    insert(QStringLiteral("P1"), QStringLiteral("first"));
    base::Collection coll;
    comm.addupdatedata(coll, QStringLiteral("pcode"), Value("P1"));
    prompter.expectMessage(
        QStringLiteral("Error in saving patient. The details are in the error log ") +
        QFileInfo(folder.file(QStringLiteral("Error.txt"))).absoluteFilePath() + QLatin1Char('.'));
    EXPECT_FALSE(comm.updateDataTable(QStringLiteral("patient"), QStringLiteral("I"), coll));
    const QString log = folder.read(QStringLiteral("Error.txt"));
    EXPECT_TRUE(log.contains(QStringLiteral("UNIQUE constraint failed: patient.pcode")))
        << log.toStdString();
    // Here the statement had been built, so the entry ends with it, in contrast to the missing
    // column above.
    EXPECT_TRUE(
        log.contains(QStringLiteral("::updtquery insert into patient ([PCODE]) values ( "
                                    "'P1' )\r\n")));
}

TEST_F(QorCommUpdate, GivenConnectionWinsAndOtherTypesGetNoBrackets) {
    // A second folder with its own patient table shows which of the two connections received the
    // row.
    testsupport::TempProgramFolder other;
    auto otherConn = other.openLocalDatabase();
    otherConn->execute(
        QStringLiteral("create table patient (pcode varchar(10), pname varchar(10))"));
    // The square brackets round the column names are written for ACCESS; with MYSQL the names
    // stand bare.
    comm.setDbtype(QStringLiteral("MYSQL"));
    base::Collection coll;
    comm.addupdatedata(coll, QStringLiteral("pcode"), Value("P9"));
    // The call takes a plain pointer, so otherConn must stay alive until it returns.
    ASSERT_TRUE(comm.updateDataTable(QStringLiteral("patient"), QStringLiteral("I"), coll, {},
                                     otherConn.get()));
    EXPECT_EQ(otherConn->query(QStringLiteral("select * from patient")).recordCount(), 1);
    EXPECT_EQ(conn->query(QStringLiteral("select * from patient")).recordCount(), 0);
    EXPECT_TRUE(folder.read(QStringLiteral("Query.txt"))
                    .contains(QStringLiteral("insert into patient (PCODE) values ( 'P9' )")));
}

TEST_F(QorCommUpdate, NoConnectionAtAllIsAFailureNotACrash) {
    // With neither a set nor a given connection, the call answers false and logs and shows the
    // failure just as it does for a failed statement; no error reaches the caller.
    comm.setConn(nullptr);
    base::Collection coll;
    comm.addupdatedata(coll, QStringLiteral("pcode"), Value("P1"));
    prompter.expectMessage(
        QStringLiteral("Error in saving patient. The details are in the error log ") +
        QFileInfo(folder.file(QStringLiteral("Error.txt"))).absoluteFilePath() + QLatin1Char('.'));
    EXPECT_FALSE(comm.updateDataTable(QStringLiteral("patient"), QStringLiteral("I"), coll));
    EXPECT_TRUE(folder.read(QStringLiteral("Error.txt"))
                    .contains(QStringLiteral("Object variable or With block variable not set")));
}
