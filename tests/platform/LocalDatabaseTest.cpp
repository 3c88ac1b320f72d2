// The local database file: Jet SQL as the system writes it, run on SQLite.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <tuple>

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "support/ReadOnlyPath.h"
#include "support/TempProgramFolder.h"

using base::DateTime;
using base::Value;
using db::ErrorKind;

namespace {

// GoogleTest makes a new fixture object for each test, so a test starts from its own folder, its
// own database file and the same four rows of labm. A test may therefore drop, alter or fill the
// table freely, and no test may count on what another left behind. Tests work on conn directly and
// use scalar where one value is enough.
class LocalDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        // The nine columns each have a different declared type. The inserts below leave paid and
        // photo out, so both start as Null in every row; tests that need them set them first.
        // Adding a column here changes the field counts of 9 and 10 checked further down.
        conn->execute(
            "create table labm (labno varchar(12) not null, pname varchar(40) null, tdate datetime "
            "null, "
            "amount decimal(12,2) null, remarks memo null, qty integer null, rate float null, paid "
            "bit null, "
            "photo image null)");
        // The rows sit on the edges the tests ask about. LB2 is dated in the last second of
        // January and LB3 at midnight of 1 February, so a range up to 31 January 23:59:59 takes
        // the one and leaves the other. The remarks '007' shows whether a text of digits keeps its
        // zeros.
        conn->execute(
            "insert into labm (labno,pname,tdate,amount,remarks,qty,rate) values "
            "('LB1','Asha',#05/Jan/2024 10:15#,100.5,'007',3,1.25)");
        conn->execute(
            "insert into labm (labno,pname,tdate,amount,remarks,qty,rate) values "
            "('LB2','Ravi',#31/Jan/2024 23:59:59#,200,'x',1,2)");
        conn->execute(
            "insert into labm (labno,pname,tdate,amount,remarks,qty,rate) values "
            "('LB3','Mary',#01/Feb/2024#,50,'y',2,3)");
        // The last number has the oldest date, so an order by labno and an order by tdate cannot
        // be mistaken for each other. By falling amount the rows run LB2 (200), LB1 (100.5), LB4
        // (75), LB3 (50).
        conn->execute(
            "insert into labm (labno,pname,tdate,amount,remarks,qty,rate) values "
            "('LB4','Zed',#31/Dec/2023 08:00#,75,'z',5,4)");
    }
    QString scalar(const QString& sql) {
        db::Recordset rs = conn->query(sql);
        if (rs.eof()) return "<none>";
        const Value& v = rs.value(0);
        return v.isNull() ? QString("<null>") : v.toText();
    }
    // Members are destroyed in reverse order, so the connection pointer declared after the folder
    // is released before the folder goes. Swapping the two would take the folder away while the
    // fixture still holds its connection.
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

// One statement and the text scalar must give for it. Numbers are compared as text too, so
// "1,234.50" checks the separators and the closing zero as well as the amount.
struct Case {
    const char* sql;
    const char* expected;
};

// Statements go in as Jet writes them and only the result is compared, not the SQL that SQLite
// runs. A new Jet form is covered by adding a row to the table, provided its answer fits in one
// value.
TEST_F(LocalDatabase, AcceptsJetStatementsWithJetResults) {
    // Several answers hold only under Jet's own rules. #1/5/2024 10:15:00# finds LB1 of 5 January,
    // so the month comes first in a date of digits. cint rounds halves to the even number: 2 + 4 =
    // 6, where rounding up would give 7. datediff by 'm' counts month boundaries, so 31 December
    // to 1 January is 1. An iif without its third part gives Null.
    const Case cases[] = {
        // date literals in both forms, ranges across months and years
        {"select count(*) from labm where tdate >= #01/Jan/2024# and tdate <= #31/Jan/2024 "
         "23:59:59#",
         "2"},
        {"select count(*) from labm where tdate >= #31/Dec/2023# and tdate < #01/Feb/2024#", "3"},
        {"select count(*) from labm where tdate between #01/Jan/2024# and #01/Feb/2024#", "3"},
        {"select labno from labm where tdate = #1/5/2024 10:15:00#", "LB1"},
        {"select labno from labm where tdate = #2024-02-01#", "LB3"},
        // TOP n, also in a subquery
        {"select top 1 labno from labm order by amount desc", "LB2"},
        {"select count(*) from labm where labno in (select top 2 labno from labm order by labno)",
         "2"},
        {"select distinct top 1 pname from labm order by pname", "Asha"},
        // bracketed names, Jet functions and operators
        {"select [pname] from [labm] where [labno]='LB2'", "Ravi"},
        {"select pname & '-' & labno from labm where labno='LB1'", "Asha-LB1"},
        {"select iif(amount > 100, 'big', 'small') from labm where labno='LB1'", "big"},
        {"select iif(amount > 1000, 'big') from labm where labno='LB1'", "<null>"},
        {"select nz(null, 'none')", "none"},
        {"select nz(pname, '') from labm where labno='LB3'", "Mary"},
        {"select mid('Corvantis', 2, 3)", "orv"},
        {"select left('Corvantis', 3) & right('Corvantis', 2)", "Coris"},
        {"select len(rtrim('ab  '))", "2"},
        {"select len(null) is null", "1"},
        {"select ucase('ab') & lcase('CD')", "ABcd"},
        {"select val('12.5kg')", "12.5"},
        {"select cint(2.5) + cint(3.5)", "6"},
        {"select format(tdate, 'dd/MMM/yyyy') from labm where labno='LB1'", "05/Jan/2024"},
        {"select format(tdate, 'dd/mm/yyyy hh:nn') from labm where labno='LB1'",
         "05/01/2024 10:15"},
        {"select format(1234.5, '#,##0.00')", "1,234.50"},
        {"select year(tdate) * 100 + month(tdate) from labm where labno='LB4'", "202312"},
        {"select day(dateadd('d', 1, tdate)) from labm where labno='LB2'", "1"},
        {"select datediff('d', #30/Dec/2023#, #02/Jan/2024#)", "3"},
        {"select datediff('m', #31/Dec/2023#, #01/Jan/2024#)", "1"},
        {"select count(*) from labm where isnull(photo)", "4"},
        {"select count(*) from labm where not isnull(pname)", "4"},
        {"select max(tdate) from labm", "01/02/2024"},
        // text compares as Jet compares: no case, no trailing blanks
        {"select labno from labm where labno = 'lb1'", "LB1"},
        {"select labno from labm where labno = 'LB1      '", "LB1"},
        {"select count(*) from labm where pname like 'a%'", "1"},
        // text stays text
        {"select remarks from labm where labno='LB1'", "007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // A statement that throws is noted as a failure of its own case and the loop goes on, so
        // one run shows every form that is not accepted. The trace above names the statement in
        // each message.
        try {
            EXPECT_EQ(scalar(c.sql), QString(c.expected));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Jet's + joins texts, adds numbers and gives Null for a Null on either side; it binds
// as arithmetic does, and below it & joins what + made.
TEST_F(LocalDatabase, PlusJoinsTextsAndAddsNumbersAsJetDoes) {
    // The name of HAE ends in two blanks so that rtrim has something to cut before the bracket is
    // joined on. BIO has no name, which gives the Null that must swallow the whole joined text.
    conn->execute("create table dept (code varchar(10), Name varchar(50), sno integer)");
    conn->execute("insert into dept values ('HAE', 'Haematology  ', 2)");
    conn->execute("insert into dept values ('BIO', null, 3)");
    // The cases set the binding of + against its neighbours. 10 - 2 + 3 is 11 only when read from
    // the left; grouped from the right it would be 5. 'a' & 1 + 1 adds first and gives a2. In 1e+2
    // the sign belongs to the number, so the sum is 100 + 1. The sum over labm is 3 + 1 + 2 + 5 =
    // 11, and with BIO's sno of 3 it makes 14.
    const Case cases[] = {
        {"select rtrim(Name) + ' (' + Code + ')' from dept where code = 'HAE'",
         "Haematology (HAE)"},
        {"select Name + ' (' + Code + ')' from dept where code = 'BIO'", "<null>"},
        {"select [pname] + [labno] from labm where labno='LB2'", "RaviLB2"},
        {"select labm.pname + '!' from labm where labno='LB3'", "Mary!"},
        {"select '1' + '2'", "12"},
        {"select 1 + 2", "3"},
        {"select qty + 1 from labm where labno='LB1'", "4"},
        {"select rate + qty from labm where labno='LB1'", "4.25"},
        {"select remarks + 1 from labm where labno='LB1'", "8"},
        {"select null + 1", "<null>"},
        {"select 2 * 3 + 4", "10"},
        {"select 4 + 2 * 3", "10"},
        {"select 10 - 2 + 3", "11"},
        {"select 10 - (2 + 3)", "5"},
        {"select -1 + 2", "1"},
        {"select 1 + -2", "-1"},
        {"select 'a' & 1 + 1", "a2"},
        {"select count(*) + 1 from labm", "5"},
        {"select sum(qty) + max(sno) from labm, dept where dept.code = 'BIO'", "14"},
        {"select format(tdate + 1, 'dd/MMM/yyyy') from labm where labno='LB1'", "06/Jan/2024"},
        {"select labno from labm where qty + 1 = 4", "LB1"},
        {"select iif(qty + 1 > 3, 'y', 'n') from labm where labno='LB1'", "y"},
        {"select case when qty = 3 then 1 else 2 end + 1 from labm where labno='LB1'", "2"},
        {"select code from dept where sno + 1 in (4)", "BIO"},
        {"select 1e+2 + 1", "101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            EXPECT_EQ(scalar(c.sql), QString(c.expected));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // The same + must add in the SET part of an update as well as in a select: LB4 goes from 5 to
    // 6.
    conn->execute("update labm set qty = qty + 1 where labno = 'LB4'");
    EXPECT_EQ(scalar("select qty from labm where labno = 'LB4'"), "6");
    // A text that is no number beside a number is Jet's type mismatch, not a silent 1.
    EXPECT_THROW(scalar("select pname + 1 from labm where labno='LB1'"), db::DbError);
}

// The condition 1=2 leaves no row, so types and sizes cannot be taken from stored values and must
// come from the table's declaration. That matters to a caller who opens an empty set to learn a
// table's layout.
TEST_F(LocalDatabase, ReportsFieldTypesAndSizesFromTheDeclaration) {
    db::Recordset rs = conn->query(
        "select labno, tdate, amount, remarks, qty, rate, paid, photo, count(*) as n "
        "from labm where 1=2 group by labno");
    // The expected size of a varchar is its declared length, 12 for labno. The decimal(12,2)
    // column is expected to report 19, so its size is not the declared precision.
    struct F {
        const char* name;
        int type;
        qint64 size;
    };
    const F expected[] = {
        {"labno", 202, 12}, {"tdate", 7, 8}, {"amount", 131, 19}, {"remarks", 203, 536870910},
        {"qty", 3, 4},      {"rate", 5, 8},  {"paid", 11, 2},     {"photo", 205, 2147483647}};
    // The ninth field is the computed count, which has no declared column behind it; the loop
    // checks the first eight only. This is an ASSERT because the loop would otherwise index fields
    // that may not be there.
    ASSERT_EQ(rs.fieldCount(), 9);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rs.field(i).name, QString(expected[i].name));
        EXPECT_EQ(rs.field(i).type, expected[i].type);
        EXPECT_EQ(rs.field(i).definedSize, expected[i].size);
    }
}

// Checks the kind of a value as well as its content: a date must come back as a date exact to the
// second, and an unset column as Null rather than as an empty value.
TEST_F(LocalDatabase, ReadsValuesBackAsTheirKinds) {
    db::Recordset rs = conn->query("select * from labm where labno='LB2'");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_TRUE(rs["tdate"].isDate());
    EXPECT_EQ(rs["tdate"].asDate(), DateTime::fromParts(2024, 1, 31, 23, 59, 59));
    EXPECT_EQ(rs["amount"].toDouble(), 200.0);
    EXPECT_TRUE(rs["photo"].isNull());
    // The text 'True' written to a bit column must be read back as a Boolean, not as text. The row
    // is then queried again, so the values checked are those read after the update and not those
    // already in rs.
    conn->execute("update labm set paid = 'True', photo = ? where labno='LB2'",
                  {Value(QByteArray("\x01\x02", 2))});
    rs = conn->query("select paid, photo from labm where labno='LB2'");
    EXPECT_TRUE(rs["paid"].isBoolean());
    EXPECT_TRUE(rs["paid"].asBool());
    EXPECT_EQ(rs["photo"].asBytes(), QByteArray("\x01\x02", 2));
}

TEST_F(LocalDatabase, BindsValuesOfEveryKind) {
    // The text holds a single quote, a backslash, double quotes and the two dashes that start an
    // SQL comment. It has to arrive unchanged both as a bound value and, further down, pasted into
    // the statement through quoteLiteral.
    const QString nasty = "O'Brien \\ \"x\" --";
    db::Statement st = conn->prepare(
        "insert into labm (labno, pname, tdate, amount, qty, paid) values (?,?,?,?,?,?)");
    st.execute({Value("LB9"), Value(nasty), Value(DateTime::fromParts(2024, 3, 1, 9, 5, 7)),
                Value(12.75), Value::null(), Value(true)});
    // The row was stored as LB9 and is asked for as lb9, so comparing without letter case must
    // hold for bound values as it does for literals in the SQL text.
    db::Recordset rs = conn->query("select * from labm where labno = ?", {Value("lb9")});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["pname"].toText(), nasty);
    EXPECT_EQ(rs["tdate"].asDate(), DateTime::fromParts(2024, 3, 1, 9, 5, 7));
    EXPECT_EQ(rs["amount"].toDouble(), 12.75);
    EXPECT_TRUE(rs["qty"].isNull());
    EXPECT_TRUE(rs["paid"].asBool());
    // The same text pasted through the one quoting routine arrives unchanged.
    conn->execute("update labm set remarks = " + db::Connection::quoteLiteral(nasty) +
                  " where labno='LB9'");
    EXPECT_EQ(scalar("select remarks from labm where labno='LB9'"), nasty);
}

// A statement its caller keeps past the connection's close lets the file go whole:
// another program may then take it for itself, as a compaction does.
TEST_F(LocalDatabase, ClosingLetsGoOfTheFileWhateverStatementsAreKept) {
    // The statement is run once before the close, so it has really worked on the file and is not
    // merely prepared. The variable stays in scope to the end of the test, which keeps it alive
    // past the close.
    db::Statement kept = conn->prepare("insert into labm (labno) values (?)");
    kept.execute({Value("LB8")});
    conn->close();
    // The second argument false opens only a file that is already there; a missing one is refused.
    // With the argument left out, as other tests here do, the file is made.
    db::Connection other;
    other.openLocalFile(folder.file("Corvantis.mdb"), false);
    // With no waiting time a lock still held on the file fails BEGIN EXCLUSIVE at once. With a
    // wait, the test would be slower to tell and could hide a lock that is let go late.
    other.execute("PRAGMA busy_timeout=0");
    other.execute("PRAGMA locking_mode=EXCLUSIVE");
    EXPECT_NO_THROW(other.execute("BEGIN EXCLUSIVE"));
    other.execute("COMMIT");
    other.close();
    // Running the kept statement after the close must end in a DbError with a plain description.
    // The second run is attempted only after the other connection has closed, so the refusal
    // cannot come from that connection's lock.
    try {
        kept.execute({Value("LB9")});
        ADD_FAILURE() << "a statement of a closed connection ran";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.description(), "The connection of this statement is closed");
    }
}

TEST_F(LocalDatabase, ChangesTablesWithTheJetForms) {
    // One statement adds two columns. The second is NOT NULL, so the four rows already there can
    // only be kept if they take its default; the count of visits = 0 further down expects all
    // four.
    conn->execute(
        "alter table labm add doctor varchar(30) null, visits integer default 0 not null");
    conn->execute("alter table labm alter column pname varchar(80) null");
    // The table was made as labm and is asked for as LABM: table names are matched without letter
    // case, as the column names in find are.
    auto cols = conn->columns("LABM");
    // A name that is not found gives an empty ColumnInfo instead of ending the test, so the
    // expectation on its size or type fails and says which value was missing.
    auto find = [&](const char* name) {
        for (const auto& c : cols)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) return c;
        return db::ColumnInfo{};
    };
    EXPECT_EQ(find("doctor").size, 30);
    EXPECT_EQ(find("visits").type, db::ado::Integer);
    EXPECT_EQ(find("pname").size, 80);
    EXPECT_EQ(scalar("select count(*) from labm where visits = 0"), "4")
        << "rows kept through the rebuild";
    EXPECT_EQ(scalar("select labno from labm where labno='lb3'"), "LB3")
        << "text still compares without case";

    // The key must show up as an index that is marked primary and covers labno alone; either mark
    // without the other is not enough. The later insert of a second LB1 then shows that the key is
    // also enforced.
    conn->execute("alter table labm add constraint pk_labm_labno primary key (labno)");
    bool hasKey = false;
    for (const auto& ix : conn->indexes("labm"))
        hasKey |= ix.primaryKey && ix.columns == QStringList{"labno"};
    EXPECT_TRUE(hasKey);
    // The whole catalogue in one read says what each table's own read says, the
    // key added later included.
    conn->execute("create table labtest (labno varchar(10), tcode varchar(8) default 'x')");
    // The one read of the whole catalogue must agree with columns() table by table and list the
    // tables in the order of tables(). labtest gives it a second table, with a default value, so
    // that columns put under the wrong table would show.
    const std::vector<db::TableColumns> all = conn->tableColumns();
    QStringList names;
    for (const db::TableColumns& t : all) {
        names << t.table;
        EXPECT_EQ(t.columns, conn->columns(t.table)) << t.table.toStdString();
    }
    EXPECT_EQ(names, conn->tables());
    for (const db::TableColumns& t : all) {
        if (t.table.compare("labm", Qt::CaseInsensitive) == 0) {
            EXPECT_TRUE(t.columns[0].primaryKey);
        }
    }
    try {
        // The second key has a new name but the table already has a primary key, so the kind
        // expected is ObjectExists. DuplicateKey is kept for rows whose key value is taken, as the
        // next block checks.
        conn->execute("alter table labm add constraint pk_other primary key (labno)");
        ADD_FAILURE() << "a second primary key was accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::ObjectExists);
    }
    try {
        conn->execute("insert into labm (labno) values ('LB1')");
        ADD_FAILURE() << "a duplicate key was accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey);
    }

    conn->execute("create index ix_pname on labm ([pname], [tdate])");
    conn->execute("drop index ix_pname on labm");
    for (const auto& ix : conn->indexes("labm")) EXPECT_NE(ix.name, QString("ix_pname"));

    // SELECT ... INTO makes the table labcopy and fills it in one statement. Amounts over 60 are
    // 100.5, 200 and 75, so three rows are copied and LB3 with 50 is not; the Jet form "delete *
    // from" then takes LB1 out and leaves two.
    conn->execute("select labno, pname into labcopy from labm where amount > 60");
    EXPECT_EQ(scalar("select count(*) from labcopy"), "3");
    conn->execute("delete * from labcopy where labno = 'LB1'");
    EXPECT_EQ(scalar("select count(*) from labcopy"), "2");
}

// Callers choose what to do by the kind of a DbError, so each kind is tied here to a statement
// that must cause it. The error must also carry the statement exactly as the caller wrote it, not
// in a form translated for SQLite.
TEST_F(LocalDatabase, ClassifiesFailures) {
    struct F {
        const char* sql;
        ErrorKind kind;
    };
    const F cases[] = {
        {"select * from nosuchtable", ErrorKind::MissingTable},
        {"select nosuchcolumn from labm", ErrorKind::MissingColumn},
        {"create table labm (a integer)", ErrorKind::ObjectExists},
        {"alter table labm add pname varchar(10)", ErrorKind::ObjectExists},
        {"selec * from labm", ErrorKind::Syntax},
        {"insert into labm (labno) values (null)", ErrorKind::Constraint},
    };
    for (const F& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            conn->execute(c.sql);
            ADD_FAILURE() << "no failure";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.description().toStdString();
            EXPECT_EQ(e.statement(), QString(c.sql));
        }
    }
    // This connection was never opened. A query on it must fail with a kind of its own, so that a
    // caller can tell a missing connection from a refused statement.
    db::Connection closed;
    try {
        closed.query("select 1");
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NotOpen);
    }
}

TEST_F(LocalDatabase, ATransactionThatFailsHalfWayLeavesNothing) {
    // Transactions nest. LB10 is written on the outer level and LB11 on the inner one; the first
    // rollback undoes only LB11, so the count is 1. The rollback in the catch then ends the outer
    // level and takes LB10 with it, which brings the table back to four rows.
    conn->beginTransaction();
    conn->execute("insert into labm (labno) values ('LB10')");
    conn->beginTransaction();
    conn->execute("insert into labm (labno) values ('LB11')");
    conn->rollback();  // the inner level only
    EXPECT_EQ(scalar("select count(*) from labm where labno in ('LB10','LB11')"), "1");
    try {
        conn->execute("insert into labm (labno) values (null)");
    } catch (const db::DbError&) {
        conn->rollback();
    }
    // This also guards the catch above: had the insert of Null been accepted, no rollback would
    // have run and the level would still be 1.
    EXPECT_EQ(conn->transactionLevel(), 0);
    EXPECT_EQ(scalar("select count(*) from labm"), "4");

    // After the failed transaction a new one must work as usual. Its row makes five, and it is
    // counted through a second connection because the writing connection would see the row even
    // before the commit.
    conn->beginTransaction();
    conn->execute("insert into labm (labno) values ('LB12')");
    conn->commit();
    // A second connection to the same file sees the committed row.
    db::Connection other;
    other.openLocalFile(conn->localFilePath(), false);
    EXPECT_EQ(other.query("select count(*) from labm")[QString("count(*)")].toText(), "5");
}

// A transaction the database ended by itself (here behind the connection's back)
// is ended on the connection by the next statement that fails, a cursor's as much
// as a query's: what follows is refused, not stored outside the transaction.
TEST_F(LocalDatabase, AFailureAfterTheDatabaseEndedTheTransactionEndsItHere) {
    // Both ways of running a statement are tried, since each has to notice the ended transaction
    // for itself. The second round also shows that the first left the connection fit to begin a
    // new transaction.
    const std::pair<const char*, std::function<void()>> failing[] = {
        {"query", [&] { conn->query("select * from nosuchtable"); }},
        {"cursor", [&] { conn->openCursor("select * from nosuchtable"); }},
    };
    for (const auto& [what, fail] : failing) {
        SCOPED_TRACE(what);
        conn->beginTransaction();
        conn->execute("insert into labm (labno) values ('LB20')");
        // A rollback sent as plain SQL ends the transaction in the database while the connection
        // still counts a level as open. LB20 is gone from this point on.
        conn->execute("rollback");
        EXPECT_THROW(fail(), db::DbError);
        EXPECT_TRUE(conn->transactionEnded());
        // Without this refusal LB21 would be stored at once by itself, although the caller
        // believes it can still be rolled back. Only the caller's own rollback clears the state,
        // after which the level is 0 and neither row is there.
        EXPECT_THROW(conn->execute("insert into labm (labno) values ('LB21')"), db::DbError);
        conn->rollback();
        EXPECT_EQ(conn->transactionLevel(), 0);
        EXPECT_EQ(scalar("select count(*) from labm where labno in ('LB20', 'LB21')"), "0");
    }
}

TEST_F(LocalDatabase, RecordsetWalksFindsAndSorts) {
    db::Recordset rs = conn->query("select labno, amount, tdate from labm order by labno");
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_FALSE(rs.bof());
    rs.moveLast();
    EXPECT_EQ(rs["labno"].toText(), "LB4");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value(0), base::Error);
    // A find starts at the current row, so the test goes back to the first row whenever the match
    // may lie above. From LB3 the search for an amount over 150 meets only 50 and 75 and fails;
    // from the top it finds LB2 with 200. A find that fails leaves the set at its end.
    // absolutePosition counts from 1.
    rs.moveFirst();
    EXPECT_TRUE(rs.find("labno = 'lb3'"));
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_FALSE(rs.find("amount > 150")) << "a search runs on from the current row";
    rs.moveFirst();
    EXPECT_TRUE(rs.find("amount > 150"));
    EXPECT_EQ(rs["labno"].toText(), "LB2");
    EXPECT_FALSE(rs.find("labno like 'X*'"));
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    EXPECT_TRUE(rs.find("tdate < #01/Jan/2024#"));
    EXPECT_EQ(rs["labno"].toText(), "LB4");
    // Sorting also sets the current row to the new first one: the set stood on LB4 and now reads
    // LB2, the largest amount.
    rs.sort("amount desc");
    EXPECT_EQ(rs["labno"].toText(), "LB2");
    try {
        (void)rs["nosuch"];
        ADD_FAILURE();
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 3265);
    }
}

// format keeps its last answer for the rows that repeat a value: each row must still
// get its own value's text in its own pattern, whatever the row before it asked.
TEST_F(LocalDatabase, FormatAnswersEachRowWhateverTheRowBeforeAsked) {
    // Each row changes one thing against the row before it: nothing, the pattern, then the value
    // and the pattern. Rows 6 and 7 hold 45000 as a text and as a number in the same pattern. Row
    // 8 is Null and must give Null, not the text of row 7. The column n fixes the order, which a
    // union alone does not promise.
    db::Recordset rs = conn->query(
        "select format(d, p) from (select 1 as n, tdate as d, 'dd/MMM/yyyy' as p from labm where "
        "labno = 'LB1' union all select 2, tdate, 'dd/MMM/yyyy' from labm where labno = 'LB1' "
        "union all select 3, tdate, 'yyyy' from labm where labno = 'LB1' union all select 4, "
        "tdate, 'dd/MMM/yyyy' from labm where labno = 'LB2' union all select 5, 45000, 'yyyy' "
        "union all select 6, '45000', '0.0' union all select 7, 45000, '0.0' union all select "
        "8, null, '0.0') order by n");
    QStringList texts;
    for (; !rs.eof(); rs.moveNext())
        texts << (rs.value(0).isNull() ? QString("<null>") : rs.value(0).toText());
    EXPECT_EQ(texts, (QStringList{"05/Jan/2024", "05/Jan/2024", "2024", "31/Jan/2024", "2023",
                                  "45000.0", "45000.0", "<null>"}));
}

// A field asked by name is found by the name's text, not by where the text lies:
// names asked row after row, names built anew, a name changed after it was asked.
TEST_F(LocalDatabase, FieldsAreFoundByTheirNamesHoweverTheNameIsHeld) {
    db::Recordset rs = conn->query("select labno, pname, amount from labm order by labno");
    const QString pname = QStringLiteral("pname");
    // Asking in several rounds checks the first lookup and the repeated ones alike. Names match
    // without letter case, a name with its table in front is accepted, and an unknown name gives
    // -1 each time, so a miss must not be remembered as a hit.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(rs.fieldIndex(pname), 1);
        EXPECT_EQ(rs.fieldIndex(QString("AMOUNT")), 2);
        EXPECT_EQ(rs.fieldIndex(QString("labm.labno")), 0);
        EXPECT_EQ(rs.fieldIndex(QString("nosuch")), -1);
    }
    QString name = QStringLiteral("labno");
    // detach gives the string a buffer of its own that can be written to. Changing its first
    // letter can then leave the text at the same address with another content, "xabno", and a
    // lookup that trusted the address would still answer 0.
    name.detach();
    EXPECT_EQ(rs.fieldIndex(name), 0);
    name[0] = QLatin1Char('x');  // the same string, now another name
    EXPECT_EQ(rs.fieldIndex(name), -1);
    // More names than are kept, then the first again.
    for (const char* n : {"labno", "pname", "amount", "a", "b", "c", "d", "e", "f", "g"})
        (void)rs.fieldIndex(QString::fromLatin1(n));
    EXPECT_EQ(rs.fieldIndex(pname), 1);
    EXPECT_EQ(rs["pname"].toText(), "Asha");
}

// Rows are kept compact and a cell becomes a Value when first read: what a caller
// holds must stay what it read while the recordset moves, sorts, is copied or edited.
TEST_F(LocalDatabase, RecordsetValuesStayWhatTheyReadWhileItMovesSortsAndChanges) {
    // The updates give pname the three cases that are easily confused in storage: text beyond
    // ASCII in LB3, an empty text in LB4 and a Null in LB2. LB1 keeps its plain name.
    conn->execute("update labm set pname = 'Müller Ωmega 日本' where labno = 'LB3'");
    conn->execute("update labm set pname = '' where labno = 'LB4'");
    conn->execute("update labm set pname = null, paid = 1 where labno = 'LB2'");
    // Grouping by every plain column keeps one row per labno while allowing max(tdate). Fields 6
    // and 7, shout and latest, are computed, so they have no declared type; latest must
    // nevertheless be read as a date.
    db::Recordset rs = conn->query(
        "select labno, pname, tdate, qty, rate, paid, pname & '!' as shout, "
        "max(tdate) as latest from labm group by labno, pname, tdate, qty, rate, paid "
        "order by labno");
    ASSERT_EQ(rs.recordCount(), 4);
    // These are references to cells, not copies. The rest of the test relies on them staying valid
    // while other cells are read, the set moves and its rows are sorted.
    const Value& firstName = rs["pname"];
    const Value& firstNo = rs.cell(0, 0);
    rs.moveNext();
    EXPECT_TRUE(rs["pname"].isNull());
    EXPECT_TRUE(rs["paid"].isBoolean() && rs["paid"].asBool());
    EXPECT_EQ(rs.cell(2, 1), Value("Müller Ωmega 日本"));
    EXPECT_EQ(rs.cell(2, 6), Value("Müller Ωmega 日本!"));
    EXPECT_EQ(rs.cell(3, 1), Value(QString("")));
    EXPECT_EQ(rs.cell(0, 3), Value(3));
    EXPECT_EQ(rs.cell(0, 4), Value(1.25));
    EXPECT_TRUE(rs.cell(1, 7).isDate()) << "a computed column of dates reads as dates";
    EXPECT_EQ(rs.cell(3, 2), Value(DateTime::fromParts(2023, 12, 31, 8, 0)));
    EXPECT_NE(rs.cell(0, 0), rs.cell(1, 0)) << "two cells of one column read in one expression";
    EXPECT_EQ(firstName, Value("Asha")) << "a value held stays valid as the recordset moves";

    // The copy's edit must not reach firstName, which refers to a cell of rs, while the same edit
    // made on rs must. The two checks together show that the copy and its original part on
    // writing, and that the original keeps the cell the caller refers to.
    db::Recordset copy = rs;
    copy.moveFirst();
    copy.setValue("pname", Value("Changed"));
    EXPECT_EQ(firstName, Value("Asha")) << "a copy is edited apart from its original";
    rs.moveFirst();
    rs.setValue("pname", Value("Asha K"));
    EXPECT_EQ(firstName, Value("Asha K")) << "an edit reaches what the caller holds, as before";
    rs.moveLast();
    rs.setValue("qty", Value::null());
    EXPECT_TRUE(rs["qty"].isNull()) << "a cell not read before takes an edit";

    // By falling name the order is Müller, Asha K, the empty text, then Null: a Null sorts below
    // an empty text. The row of LB1 moves from first to second place, but firstNo goes on reading
    // LB1.
    rs.sort("pname desc");
    EXPECT_EQ(firstNo, Value("LB1")) << "sorting moves rows, not what a caller holds";
    QStringList order;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) order << rs["labno"].toText();
    EXPECT_EQ(order, QStringList({"LB3", "LB1", "LB4", "LB2"}));
    rs.moveFirst();
    EXPECT_TRUE(rs.find("pname like 'm*日本'"));
    EXPECT_EQ(rs["labno"].toText(), "LB3");
}

// A cell of any row takes a new value in the buffer, or a text as its UTF-8, read
// before or not; a copy keeps its own; a row or field the set lacks is refused.
TEST_F(LocalDatabase, ACellOfAnyRowTakesAValueOrATextGivenAsUtf8) {
    db::Recordset rs = conn->query("select labno, pname, qty from labm order by labno");
    ASSERT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.cell(0, 1), Value("Asha"));  // read before it changes
    const QByteArray name = QStringLiteral("Zo\u00eb \u65e5\u672c").toUtf8();
    // The four edits cover a cell already read, a cell not yet read, a Null and a number put in a
    // text column. The number comes back as the number 7: a value set in the buffer is not turned
    // into the column's type.
    rs.setCellUtf8(0, 1, name);
    rs.setCellUtf8(1, 1, "Ravi");
    rs.setCell(2, 2, Value::null());
    rs.setCell(3, 1, Value(7));
    db::Recordset copy = rs;
    copy.setCellUtf8(1, 1, "Other");
    // A text given as UTF-8 can be looked at in that form without becoming a Value first. utf8()
    // is asked for only once isUtf8() has said yes, hence the ASSERT before it.
    const db::Recordset::Peek p = rs.peek(0, 1);
    ASSERT_TRUE(p.isUtf8());
    EXPECT_EQ(p.utf8(), QByteArrayView(name));
    EXPECT_EQ(rs.cell(0, 1), Value(QString::fromUtf8(name)));
    EXPECT_EQ(rs.cell(1, 1), Value("Ravi"));
    EXPECT_EQ(copy.cell(1, 1), Value("Other"));
    EXPECT_TRUE(rs.cell(2, 2).isNull());
    EXPECT_EQ(rs.cell(3, 1), Value(7));
    rs.sort("labno desc");
    rs.moveLast();
    EXPECT_EQ(rs["pname"], Value(QString::fromUtf8(name))) << "the text moves with its row";
    // The set has rows 0 to 3 and fields 0 to 2, so 4 is the first row too many and 3 the first
    // field too many. A bad row on either side gives 3021, a bad field 3265, so the caller can
    // tell which index was wrong.
    for (const auto& [row, field, number] : {std::tuple{4, 0, 3021}, {-1, 0, 3021}, {0, 3, 3265}}) {
        try {
            rs.setCellUtf8(row, field, "x");
            ADD_FAILURE() << row << "," << field;
        } catch (const base::Error& e) {
            EXPECT_EQ(e.number(), number);
        }
    }
}

// A pass that reads cells without keeping them, or compares two recordsets' cells as
// they are kept, tells what cell() and its == tell, whether the cells were read before
// or not, of every kind a column holds.
TEST_F(LocalDatabase, CellsPeekedOrComparedAsKeptTellWhatTheirValuesTell) {
    conn->execute("update labm set pname = 'Müller Ωmega 日本', paid = 1 where labno = 'LB3'");
    conn->execute("update labm set pname = '', remarks = null where labno = 'LB4'");
    conn->execute("update labm set pname = null, paid = 0 where labno = 'LB2'");
    conn->execute("update labm set pname = 'ASHA' where labno = 'LB1'");
    const QString sql =
        "select labno, pname, tdate, amount, remarks, qty, rate, paid, photo "
        "from labm order by labno";
    // The same rows are held in different states: peeked is only peeked at or compared, read has
    // all its cells read as Values, and other is only compared. The answers must not depend on
    // that state.
    const db::Recordset peeked = conn->query(sql);
    const db::Recordset read = conn->query(sql);
    const db::Recordset other = conn->query(sql);
    // The same rows as Values from the start.
    std::vector<base::Value> cells;
    // The cells are gathered row by row, field after field, which is the order this constructor of
    // Recordset is given them in. A loop turned round would put values under the wrong fields.
    for (int r = 0; r < read.recordCount(); ++r)
        for (int f = 0; f < read.fieldCount(); ++f) cells.push_back(read.cell(r, f));
    const db::Recordset held(read.fields(), cells);
    int texts = 0;
    for (int r = 0; r < peeked.recordCount(); ++r)
        for (int f = 0; f < peeked.fieldCount(); ++f) {
            SCOPED_TRACE(QString("row %1 field %2").arg(r).arg(f).toStdString());
            const db::Recordset::Peek p = peeked.peek(r, f);
            texts += p.isUtf8() ? 1 : 0;
            EXPECT_EQ(p.isUtf8() ? base::Value(QString::fromUtf8(p.utf8())) : p.value(),
                      read.cell(r, f));
            // Every cell is compared with every other, 36 by 36, so cells of different kinds meet
            // as well as equal ones. The == of two Values is the measure, and sameCell must agree
            // with it for two sets as read, and with the set built from Values on either side.
            for (int r2 = 0; r2 < other.recordCount(); ++r2)
                for (int f2 = 0; f2 < other.fieldCount(); ++f2) {
                    const bool same = read.cell(r, f) == read.cell(r2, f2);
                    EXPECT_EQ(other.sameCell(r, f, other, r2, f2), same) << r2 << "," << f2;
                    EXPECT_EQ(other.sameCell(r, f, held, r2, f2), same) << r2 << "," << f2;
                    EXPECT_EQ(held.sameCell(r, f, peeked, r2, f2), same) << r2 << "," << f2;
                }
        }
    // Without this count the test would still pass if no text were kept as UTF-8, and the branch
    // that reads utf8() would never have been tried.
    EXPECT_GT(texts, 0) << "the local file's texts are kept as UTF-8 until read";
}

TEST_F(LocalDatabase, BacksUpCompactsAndChecks) {
    // The backup is opened as a database of its own and its rows are counted, so a file that
    // merely exists is not enough. The original is compacted only afterwards and must still pass
    // its check.
    conn->backupTo(folder.file("copy.mdb"));
    db::Connection copy;
    copy.openLocalFile(folder.file("copy.mdb"), false);
    EXPECT_EQ(copy.query("select count(*) as n from labm")["n"].toText(), "4");
    conn->vacuum();
    EXPECT_EQ(conn->integrityCheck(), "ok");
    EXPECT_TRUE(conn->tableExists("LABM"));
    EXPECT_FALSE(conn->tableExists("nothing"));
}

// A statement that makes or changes a table moves the connection's layout on;
// a read does not, unless it makes a table (SELECT ... INTO), which is told by the
// word " into " in any letter case.
TEST(SchemaStatements, AreToldByTheirFirstWordAndASelectByItsInto) {
    const std::pair<const char*, bool> cases[] = {
        {"create table t (a int)", true},
        {"  Drop table t", true},
        {"ALTER table t add b int", true},
        {"rename table t to u", true},
        {"select labno, pname into labcopy from labm", true},
        {"SELECT a INTO t FROM x", true},
        {"select a iNtO t from x", true},
        {"select a from x where b = ' into '", true},
        {"select a from x", false},
        {"select a from intox where b = 'into'", false},
        {"select a\tinto t from x", false},
        {"select a from x into", false},
        {"select a from x where b = ' \u0130nto '", false},
        {"insert into t values (1)", false},
        {"", false},
    };
    for (const auto& [sql, schema] : cases)
        EXPECT_EQ(db::isSchemaStatement(QString::fromUtf8(sql)), schema) << sql;
}

TEST(LocalDatabaseFile, RefusesAFileThatIsNoDatabase) {
    testsupport::TempProgramFolder folder;
    folder.write("Corvantis.mdb", QByteArray(4096, 'x'));
    db::Connection c;
    try {
        c.openLocalFile(folder.file("Corvantis.mdb"), false);
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Connect);
        EXPECT_TRUE(e.description().contains("file may be corrupt"));
    }
    // A missing file opened with false is a failure to connect, not a reason to make an empty
    // database in its place.
    try {
        c.openLocalFile(folder.file("missing.mdb"), false);
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Connect);
    }
}

TEST(LocalDatabaseFile, AnEmptyOrUnwritableFileIsToldApartFromADamagedOne) {
    testsupport::TempProgramFolder folder;
    folder.write("Corvantis.mdb", QByteArray());
    // Gives the description of the failure, or an empty string when the file opens after all. The
    // checks that look for a text in it then fail, so an open that wrongly succeeds does not pass
    // unseen.
    auto messageOf = [&](const QString& path) {
        db::Connection c;
        try {
            c.openLocalFile(path, false);
        } catch (const db::DbError& e) {
            return e.description();
        }
        return QString();
    };
    const QString empty = messageOf(folder.file("Corvantis.mdb"));
    EXPECT_TRUE(empty.contains("is empty (0 bytes)")) << empty.toStdString();
    EXPECT_FALSE(empty.contains("corrupt"));
    // The refused open must leave the file as it was. Had it written anything, the next look at
    // the file would no longer show that it had been empty.
    EXPECT_EQ(QFileInfo(folder.file("Corvantis.mdb")).size(), 0);

    QDir().mkpath(folder.file("ro"));
    {
        // The block closes the connection before the paths are made read-only, so the file is
        // whole and nobody has it open when the test tries it.
        db::Connection made;
        made.openLocalFile(folder.file("ro/Corvantis.mdb"));
        made.execute("create table t (a integer)");
    }
    // Either the file or only its folder is read-only. The folder counts too, because SQLite keeps
    // its journal or write-ahead file beside the database and has to be able to make it there.
    for (const QString& target : {folder.file("ro/Corvantis.mdb"), folder.file("ro")}) {
        SCOPED_TRACE(target.toStdString());
        testsupport::ReadOnlyPath readOnly(target);
        // The skip leaves the whole test, not just this turn of the loop. The checks on the empty
        // file have already run by then.
        if (!readOnly.active()) GTEST_SKIP() << "this machine cannot make a path read-only";
        const QString m = messageOf(folder.file("ro/Corvantis.mdb"));
        EXPECT_TRUE(m.startsWith("The database " + folder.file("ro/Corvantis.mdb") +
                                 " cannot be written: "))
            << m.toStdString();
        EXPECT_FALSE(m.contains("corrupt"));
    }
}

// Overwrites one page of the file, found by what it holds.
void damagePage(const QString& path, const char* tree, const char* pageType) {
    qint64 page = 0, pageSize = 0;
    {
        db::Connection c;
        c.openLocalFile(path, false);
        pageSize = c.query("pragma page_size").value(0).toInteger();
        // dbstat lists the pages of each table and index by name. The offset takes the fourth leaf
        // page in file order, so the tree must have at least four; with fewer, the ASSERT below
        // reports it and leaves this helper only, not the test that called it.
        db::Recordset rs = c.query(
            "select pageno from dbstat where name = ? and pagetype = ? order by pageno limit 1 "
            "offset 3",
            {Value(tree), Value(pageType)});
        ASSERT_FALSE(rs.eof()) << tree;
        page = rs.value(0).toInteger();
        // Moves what is still in the write-ahead file into the database and empties it. Otherwise
        // a sound copy of the page could be read from there and hide the damage written below.
        c.execute("pragma wal_checkpoint(truncate)");
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Page numbers start at 1, so page 5 of a file with pages of 4096 bytes begins at byte 16384.
    // The connection above is closed by now, so nothing else writes to the file meanwhile.
    f.seek((page - 1) * pageSize);
    f.write(QByteArray(int(pageSize), '\x5a'));
}

TEST(LocalDatabaseFile, TheDamageCheckFindsADamagedPageOfATableOrAnIndex) {
    // named is a text the report must contain, the damaged table or index or the words for a cut
    // file. A null means the file is sound and the report must be exactly "ok", which keeps the
    // check from raising false alarms.
    struct Case {
        const char* what;
        std::function<void(const QString&)> damage;
        const char* named;
    };
    const Case cases[] = {
        {"sound", [](const QString&) {}, nullptr},
        {"table page", [](const QString& p) { damagePage(p, "results", "leaf"); }, "results"},
        {"index page", [](const QString& p) { damagePage(p, "results_lab", "leaf"); },
         "results_lab"},
        {"cut short",
         [](const QString& p) {
             QFile f(p);
             // Cutting off 1000 bytes leaves a file whose length is no multiple of its page size,
             // which the check has to tell without relying on a damaged table being named.
             f.resize(f.size() - 1000);
         },
         "whole pages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempProgramFolder folder;
        const QString path = folder.file("Corvantis.mdb");
        {
            db::Connection made;
            made.openLocalFile(path);
            made.execute("create table results (labno varchar(12), result varchar(255))");
            made.execute("create index results_lab on results (labno)");
            // One transaction around the 3000 rows spares a commit for each. The rows with their
            // 100 letters are there to spread the table and its index over enough leaf pages for
            // damagePage to find one.
            made.beginTransaction();
            for (int i = 0; i < 3000; ++i)
                made.execute("insert into results values (?, ?)",
                             {Value(QString("LB%1").arg(i, 7, 10, QLatin1Char('0'))),
                              Value(QString(100, QLatin1Char('r')))});
            made.commit();
            made.execute("pragma wal_checkpoint(truncate)");
        }
        c.damage(path);
        db::Connection check;
        // Opening the damaged file is expected to work: the damage shows only when the check reads
        // the pages. A failure to open throws here and fails the test.
        check.openLocalFile(path, false);
        const QString found = check.damageCheck();
        if (!c.named) {
            EXPECT_EQ(found, "ok");
            continue;
        }
        EXPECT_TRUE(found.contains(QString::fromUtf8(c.named))) << found.toStdString();
    }
}

TEST(LocalDatabaseFile, ADamagedFileGivesUpOnlyTheRowsOfItsDamagedPage) {
    testsupport::TempProgramFolder folder;
    const QString path = folder.file("Corvantis.mdb");
    {
        db::Connection made;
        made.openLocalFile(path);
        made.execute("create table results (id counter, labno varchar(12), result varchar(255))");
        made.execute("create index results_lab on results (labno)");
        made.execute("create view lab_nos as select labno from results");
        made.execute("create table other (code varchar(5))");
        made.execute("insert into other values ('A1')");
        made.beginTransaction();
        // The counter starts at 1 and i at 0, so the row with id n holds the number LB(n - 1). The
        // check of the row just after the gap relies on this.
        for (int i = 0; i < 3000; ++i)
            made.execute("insert into results (labno, result) values (?, ?)",
                         {Value(QString("LB%1").arg(i)), Value(QString(100, QLatin1Char('r')))});
        made.commit();
        // The counter goes on above numbers that are no longer there.
        made.execute("delete from results where id > 2990");
    }
    auto count = [](db::Connection& c, const char* sql) {
        return c.query(sql).value(0).toInteger();
    };
    {
        // A sound file loses nothing.
        db::Connection sound;
        sound.openLocalFile(path, false);
        // An empty report means that nothing was lost. The copy must hold 2990 rows, the 3000
        // written less the ten deleted above.
        EXPECT_EQ(sound.salvageInto(folder.file("Sound.mdb")), "");
        db::Connection copy;
        copy.openLocalFile(folder.file("Sound.mdb"), false);
        EXPECT_EQ(count(copy, "select count(*) from results"), 2990);
    }

    damagePage(path, "results", "leaf");
    db::Connection damaged;
    damaged.openLocalFile(path, false);
    ASSERT_NE(damaged.damageCheck(), "ok");
    const QString salvaged = folder.file("Salvaged.mdb");
    const QString lost = damaged.salvageInto(salvaged);
    // The report names the last row read before the gap and the last row lost. With "after rowid
    // 120 up to rowid 150" the rows 121 to 150 are gone, 150 - 120 = 30 of them, and 2960 of the
    // 2990 are kept.
    const QRegularExpressionMatch m =
        QRegularExpression(
            "^table results: (\\d+) rows kept; rows could not be read after rowid "
            "(\\d+) up to rowid (\\d+)$")
            .match(lost);
    ASSERT_TRUE(m.hasMatch()) << lost.toStdString();
    const qint64 kept = m.captured(1).toLongLong();
    const qint64 after = m.captured(2).toLongLong();
    const qint64 upTo = m.captured(3).toLongLong();
    // About one page of rows is given up, and no row outside it.
    EXPECT_GT(upTo - after, 0);
    EXPECT_LT(upTo - after, 60);
    EXPECT_EQ(kept, 2990 - (upTo - after));

    db::Connection c;
    c.openLocalFile(salvaged, false);
    EXPECT_EQ(c.integrityCheck(), "ok");
    EXPECT_EQ(c.damageCheck(), "ok");
    // The salvaged file must hold more than the rows of the damaged table: the view has to work
    // and give as many rows, and the table that was not damaged has to be complete.
    EXPECT_EQ(count(c, "select count(*) from results"), kept);
    EXPECT_EQ(count(c, "select count(*) from lab_nos"), kept);
    EXPECT_EQ(count(c, "select count(*) from other"), 1);
    // The first row after the gap must be there under its old id. Had the gap ended at 150, id 151
    // would have to hold LB150; rows numbered anew would give another text.
    EXPECT_EQ(
        c.query("select labno from results where id = ?", {Value(upTo + 1)}).value(0).toText(),
        QString("LB%1").arg(upTo));
    // The highest id still in the table is 2990, but the new row must get 3001. The counter's own
    // state has to be carried over, or numbers once given to deleted rows would be given again.
    c.execute("insert into results (labno, result) values ('new', 'x')");
    EXPECT_EQ(count(c, "select id from results where labno = 'new'"), 3001);
    // What is there already is never written over.
    EXPECT_THROW(damaged.salvageInto(salvaged), db::DbError);
}

TEST(LocalDatabaseFile, TheDamageCheckKeepsTheLocksOfTheOpenFile) {
    testsupport::TempProgramFolder folder;
    const QString path = folder.file("Corvantis.mdb");
    db::Connection program;
    program.openLocalFile(path);
    program.execute("create table t (n integer)");
    program.execute("insert into t values (1)");
    // On POSIX systems closing any handle of a file drops every lock the process holds on it. A
    // check that opened the file a second time and closed it would thus take the locks from under
    // the open connection.
    ASSERT_EQ(program.damageCheck(), "ok");
    // Another process reads the file while the program has it open. Had the
    // program lost its locks, that reader would take the program's write-ahead
    // file away on closing, and the program's next rows would be seen by nobody.
    auto countElsewhere = [&] {
        // The reader has to be a process of its own, since such locks do not stand between two
        // handles of the same process. The test needs the sqlite3 command on the search path.
        QProcess p;
        p.start("sqlite3", {path, "select count(*) from t"});
        EXPECT_TRUE(p.waitForFinished());
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    EXPECT_EQ(countElsewhere(), "1");
    // The first reader has come and gone by now. Only if it left the write-ahead file in place
    // does this row reach the second reader.
    program.execute("insert into t values (2)");
    EXPECT_EQ(countElsewhere(), "2");
}

}  // namespace

// A caller that read rows can tell whether the file still holds them: the mark
// stays while only reads run, and moves with a change by another connection, by
// this one, and with a changed layout.
TEST_F(LocalDatabase, TheChangeMarkMovesWithEveryChangeOfTheFile) {
    // The mark must hold something before it is compared, because two marks without content would
    // be equal and the check after the read would prove nothing.
    const auto before = conn->changeMark();
    ASSERT_TRUE(before);
    conn->query("select * from labm where labno = ?", {"LB1"});
    EXPECT_EQ(conn->changeMark(), before);

    db::ConnectionPtr other = folder.openLocalDatabase();
    other->execute("update labm set pname = 'Neha' where labno = 'LB1'");
    // Each mark is compared with the one just before it, not only with the first, so every single
    // change must move it on.
    const auto afterOther = conn->changeMark();
    EXPECT_NE(afterOther, before);
    conn->execute("update labm set pname = 'Ravi' where labno = 'LB1'");
    const auto afterOwn = conn->changeMark();
    EXPECT_NE(afterOwn, afterOther);
    conn->execute("create index labm_pname on labm (pname)");
    EXPECT_NE(conn->changeMark(), afterOwn);
}

// A statement sent again is run as it reads now: after another connection changed
// the table's layout, after a failed run, and with other values each time.
TEST_F(LocalDatabase, AStatementSentAgainReadsTheTableAsItIsNow) {
    // The same text is sent each time, which is what lets a prepared statement be used again.
    // Changing a letter of it would make it a new statement and the test would no longer check the
    // repeated one.
    const QString all = "select * from labm where labno = ?";
    EXPECT_EQ(conn->query(all, {"LB1"}).fieldCount(), 9);
    EXPECT_EQ(conn->query(all, {"LB2"}).value("pname").toText(), "Ravi");

    // Another workstation adds a column and a row that fills it.
    db::ConnectionPtr other = folder.openLocalDatabase();
    other->execute("alter table labm add column ward varchar(10) null");
    other->execute("insert into labm (labno, pname, ward) values ('LB9', 'Neha', 'W2')");
    // The set must now have ten fields, with the new column's value under its own name. pname is
    // checked as well, since a field list left from the earlier run could put values under the
    // wrong names.
    db::Recordset rs = conn->query(all, {"LB9"});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.fieldCount(), 10);
    EXPECT_EQ(rs.value("ward").toText(), "W2");
    EXPECT_EQ(rs.value("pname").toText(), "Neha");
    // ... and then changes the type of a column: the statement kept here tells it.
    other->execute("alter table labm alter column ward integer null");
    other->execute("alter table labm alter column pname varchar(80) null");
    rs = conn->query(all, {"LB9"});
    EXPECT_EQ(rs.field(rs.fieldIndex("pname")).definedSize, 80);
    EXPECT_EQ(rs.field(rs.fieldIndex("ward")).type, db::ado::Integer);

    // A failed run leaves nothing held: the other connection writes at once after it.
    const QString insert = "insert into labm (labno, qty) values (?, ?)";
    // The index makes the second LB10 fail. The insert after it uses the same text with new values
    // and must report one row, so the failed run may leave neither its error nor its values in the
    // statement.
    conn->execute("create unique index labm_labno on labm (labno)");
    EXPECT_EQ(conn->execute(insert, {"LB10", 1}), 1);
    EXPECT_THROW(conn->execute(insert, {"LB10", 2}), db::DbError);
    EXPECT_EQ(conn->execute(insert, {"LB11", 3}), 1);
    // A failed statement that was never reset could keep its lock and make this write wait or
    // fail. The value is then read back through conn, which must see the other connection's
    // change.
    other->execute("update labm set qty = 7 where labno = 'LB11'");
    EXPECT_EQ(scalar("select qty from labm where labno = 'LB11'"), "7");
}
