// The ODBC backend against the real MariaDB test server.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>

#include "platform/db/Connection.h"
#include "platform/db/OdbcErrors.h"
#include "support/MariaDb.h"

using base::DateTime;
using base::Value;
using db::ErrorKind;

namespace {

// Fixture for the tests that need a live server. GoogleTest builds a new object for each test, so
// each one gets its own `server` member and takes its main session from it in `conn`. A test that
// must see what is really committed, or act as another user, opens a second session with
// `server.openAnother()`.
class OdbcBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_MARIADB(server);
        conn = server.connection();
    }
    // Reads the first column of the row the recordset opens on, so the statement must give a row
    // whose first column is a number. That is wider than COUNT(*): the text test passes a
    // char_length query through it.
    std::int64_t count(const QString& sql) {
        db::Recordset rs = conn->query(sql);
        return rs.value(0).toInteger();
    }
    // Sends the statement through `execute` even when it is a SELECT, and hands back only the kind
    // of the error. When nothing is thrown, the recorded failure matters more than the return
    // value: a case that expects `Other` would otherwise pass on a statement that succeeded.
    ErrorKind kindOf(const QString& sql) {
        try {
            conn->execute(sql);
        } catch (const db::DbError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return ErrorKind::Other;
    }

    // Declared before `conn` because members are destroyed in reverse order: the fixture lets go
    // of its session before the database object behind it goes away.
    testsupport::MariaDbDatabase server;
    db::ConnectionPtr conn;
};

// A text that breaks any quoting short of doubling quotes with backslashes taken literally.
const QString kAwkward = QStringLiteral("O'Brien \\ C:\\lab\\ 'quoted' \\' end\\");

// One row is written as pasted SQL text, a second with bound parameters and a third with nulls,
// and the first two must read back alike. The pasted row names its columns and leaves out `pic`,
// so the binary value exists only in row 2.
TEST_F(OdbcBackendTest, EveryValueKindSurvivesPastedSqlAndBoundParameters) {
    conn->execute(QStringLiteral(
        "CREATE TABLE Vals (id int PRIMARY KEY, txt varchar(100), memo longtext, n int, "
        "big bigint, d double, amount decimal(10,2), taken datetime, flag bit(1), pic blob)"));
    const DateTime taken = DateTime::fromParts(2024, 3, 5, 14, 7, 9);
    // Longer than one piece of the reader, with letters outside Latin-1.
    const QString memo = QString(QStringLiteral("Müller ± 5 µl, Ω; ")).repeated(600);
    QByteArray pic(40000, '\0');
    // Since 7 and 256 share no factor, each run of 256 bytes holds every byte value once, zero
    // included: i = 0 gives 0, i = 36 gives 252 and i = 37 gives 259 % 256 = 3. A reader that
    // stops at a NUL or converts the bytes as text would be caught.
    for (int i = 0; i < pic.size(); ++i) pic[i] = char(i * 7 % 256);

    conn->execute(
        QStringLiteral("INSERT INTO Vals (id, txt, memo, n, big, d, amount, taken, flag) "
                       "VALUES (1, %1, %2, -42, 9000000000, 2.5, 1234.56, "
                       "'2024-03-05 14:07:09', 1)")
            .arg(db::Connection::quoteLiteral(kAwkward), db::Connection::quoteLiteral(memo)));
    EXPECT_EQ(
        1, conn->execute(QStringLiteral("INSERT INTO Vals VALUES (?,?,?,?,?,?,?,?,?,?)"),
                         {2, kAwkward, memo, -42, 9000000000LL, 2.5, 1234.56, taken, true, pic}));
    // Nulls are bound for every column but the key, so each column type has to accept a null
    // parameter and give it back as null, not as 0 or an empty text.
    conn->execute(QStringLiteral("INSERT INTO Vals VALUES (?,?,?,?,?,?,?,?,?,?)"),
                  {3, Value::null(), Value::null(), Value::null(), Value::null(), Value::null(),
                   Value::null(), Value::null(), Value::null(), Value::null()});

    db::Recordset rs = conn->query(QStringLiteral("SELECT * FROM Vals ORDER BY id"));
    ASSERT_EQ(3, rs.recordCount());
    // Both passes use the same expectations, so a value that depends on how it was written fails
    // in one of them. The trace shows 1 or 2, the `id` of the row.
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(kAwkward, rs["txt"].asText());
        EXPECT_EQ(memo, rs["memo"].asText());
        EXPECT_EQ(Value(-42), rs["n"]);
        EXPECT_EQ(Value(9000000000LL), rs["big"]);
        EXPECT_EQ(Value(2.5), rs["d"]);
        EXPECT_EQ(Value(1234.56), rs["amount"]);
        EXPECT_EQ(Value(taken), rs["taken"]);
        EXPECT_EQ(Value(true), rs["flag"]);
        rs.moveNext();
    }
    // Two `moveNext` calls have left the cursor on row 3. One step back reaches row 2, the only
    // row that was given a picture.
    rs.movePrevious();
    EXPECT_EQ(Value(pic), rs["pic"]);
    rs.moveLast();
    // Starts at field 1 because field 0 is the key, which is 3 here and not null.
    for (int f = 1; f < rs.fieldCount(); ++f) EXPECT_TRUE(rs.value(f).isNull()) << f;

    // The pasted literal finds the row again, so a search by a typed text works.
    EXPECT_EQ(2, count(QStringLiteral("SELECT COUNT(*) FROM Vals WHERE txt = %1")
                           .arg(db::Connection::quoteLiteral(kAwkward))));
    EXPECT_EQ(2, conn->query(QStringLiteral("SELECT COUNT(*) FROM Vals WHERE txt = ?"), {kAwkward})
                     .value(0)
                     .toInteger());
}

// Each kind of date and time column, the server's zero date among them, and a
// row whose long columns stand between the others, read by a kept statement too.
TEST_F(OdbcBackendTest, DatesTimesAndRowsOfEveryWidthComeBackAsWritten) {
    conn->execute(
        QStringLiteral("CREATE TABLE Times (id int, memo longtext, d date, t time, at datetime(3), "
                       "code char(4), pic blob, n int)"));
    conn->execute(QStringLiteral(
        "INSERT INTO Times VALUES (1, 'long', '2024-02-29', '13:45:30', "
        "'2024-02-29 23:59:30.250', 'AB', 'xy', 7), (2, NULL, '0000-00-00', NULL, NULL, NULL, "
        "NULL, NULL)"));
    // The same rows are read by a statement without parameters and by one with a `?`, as the two
    // may be fetched in different ways. The bound 0 in `id > ?` lets both rows through, so the
    // expectations below hold for either text.
    for (const char* sql : {"SELECT * FROM Times ORDER BY id",
                            "SELECT * FROM Times WHERE id > ? "
                            "ORDER BY id"}) {
        SCOPED_TRACE(sql);
        // The number of values must match the markers in the text: one for the second statement,
        // none for the first.
        const db::Params values = QByteArray(sql).contains('?') ? db::Params{0} : db::Params{};
        db::Recordset rs = conn->query(QString::fromLatin1(sql), values);
        ASSERT_EQ(rs.recordCount(), 2);
        EXPECT_EQ(rs["memo"], Value(QStringLiteral("long")));
        EXPECT_EQ(rs["d"], Value(DateTime::fromParts(2024, 2, 29)));
        // A time column has no day of its own, so it comes back on 30 December 1899, the day zero
        // of OLE dates: '13:45:30' becomes that day at 13:45:30.
        EXPECT_EQ(rs["t"], Value(DateTime::fromParts(1899, 12, 30, 13, 45, 30)));
        // The seconds argument takes a fraction, so the stored 30.250 has to arrive as 30.25 with
        // its milliseconds intact.
        EXPECT_EQ(rs["at"], Value(DateTime::fromParts(2024, 2, 29, 23, 59, 30.25)));
        EXPECT_EQ(rs["code"], Value(QStringLiteral("AB")));
        EXPECT_EQ(rs["pic"], Value(QByteArray("xy")));
        EXPECT_EQ(rs["n"], Value(7));
        rs.moveNext();
        // In row 2 the `d` column holds the zero date '0000-00-00' and not NULL. It must still
        // read as null, since it names no real day, while the other columns here are true nulls.
        for (int f = 1; f < rs.fieldCount(); ++f) EXPECT_TRUE(rs.value(f).isNull()) << f;
    }
}

TEST_F(OdbcBackendTest, FieldsReportTypeSizeAndDeclaration) {
    conn->execute(
        QStringLiteral("CREATE TABLE Shapes (code varchar(12), note text, "
                       "body longtext, n int, d double, at datetime)"));
    // The table has no rows, so everything checked about the fields must come from the description
    // of the result and not from data. The last column is an expression, which has a type but no
    // column declaration behind it.
    db::Recordset rs = conn->query(
        QStringLiteral("SELECT code, note, body, n, d, at, n + 1 AS nextn FROM Shapes"));
    // One expected field. A `size` above zero must match exactly, while -1 asks only for a size of
    // at least 65535, as used for the longtext column.
    struct Expected {
        const char* name;
        int type;
        std::int64_t size;
        const char* declared;
    };
    const std::array<Expected, 7> cases{{
        {"code", db::ado::VarWChar, 12, "varchar(12)"},
        {"note", db::ado::LongVarWChar, 65535, "text"},
        {"body", db::ado::LongVarWChar, -1, "text"},
        {"n", db::ado::Integer, 4, "integer"},
        {"d", db::ado::Double, 8, "double"},
        {"at", db::ado::DBTimeStamp, 8, "datetime"},
        {"nextn", db::ado::BigInt, 8, ""},  // computed: no declaration
    }};
    ASSERT_EQ(int(cases.size()), rs.fieldCount());
    EXPECT_TRUE(rs.isOpen());
    // An empty result is open and at its end at once, which differs from a recordset that was
    // never opened.
    EXPECT_TRUE(rs.eof());
    for (size_t i = 0; i < cases.size(); ++i) {
        const db::Field& f = rs.field(int(i));
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(QLatin1String(cases[i].name), f.name);
        EXPECT_EQ(cases[i].type, f.type);
        if (cases[i].size > 0)
            EXPECT_EQ(cases[i].size, f.definedSize);
        else
            EXPECT_GE(f.definedSize, 65535);
        EXPECT_EQ(QLatin1String(cases[i].declared), f.declaredType);
    }
}

TEST_F(OdbcBackendTest, ActionStatementsCountRowsMetAndGiveEmptyRecordsets) {
    conn->execute(QStringLiteral("CREATE TABLE Cnt (id int PRIMARY KEY, v int)"));
    db::Statement ins = conn->prepare(QStringLiteral("INSERT INTO Cnt VALUES (?, ?)"));
    // The remainder leaves v = 1, 0, 1, 0, 1 for ids 1 to 5, and the later counts rest on it.
    // Running one prepared statement five times also shows that new values replace the old ones.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(1, ins.execute({i, i % 2}));
    // The same prepared statement now takes a null where it took integers before, so the binding
    // of a parameter may not stay fixed to the type of its first value.
    EXPECT_EQ(1, ins.execute({6, Value::null()}));
    EXPECT_TRUE(conn->query(QStringLiteral("SELECT v FROM Cnt WHERE id = 6")).value(0).isNull());
    // A row that already holds the value still counts: "update, else insert" relies on it.
    EXPECT_EQ(3, conn->execute(QStringLiteral("UPDATE Cnt SET v = 1 WHERE v = 1")));
    // Meeting no row is a result of 0 and not an error.
    EXPECT_EQ(0, conn->execute(QStringLiteral("DELETE FROM Cnt WHERE id > 99")));

    // An action statement sent through `query` is still carried out: row 1 changes from v = 1 to v
    // = 0 here, which the counts at the end of the test depend on. The caller gets an open
    // recordset without fields.
    db::Recordset none = conn->query(QStringLiteral("UPDATE Cnt SET v = 0 WHERE id = 1"));
    EXPECT_TRUE(none.isOpen());
    EXPECT_EQ(0, none.fieldCount());
    EXPECT_TRUE(none.eof());

    db::Statement sel = conn->prepare(QStringLiteral("SELECT id FROM Cnt WHERE v = ? ORDER BY id"));
    // By now ids 1, 2 and 4 hold 0, ids 3 and 5 hold 1, and id 6 holds null, which equals neither.
    // That gives 3 rows and then 2, from one statement run twice with different values.
    EXPECT_EQ(3, sel.query({0}).recordCount());
    EXPECT_EQ(2, sel.query({1}).recordCount());
}

TEST_F(OdbcBackendTest, RowsMetAreCountedWithoutLosingTheSitesOwnOptions) {
    conn->execute(QStringLiteral("CREATE TABLE Opt (id int PRIMARY KEY, v int)"));
    // The value 5 is the one the UPDATE below writes again. The count is 1 only when rows met are
    // counted, as a count of rows changed would give 0.
    conn->execute(QStringLiteral("INSERT INTO Opt VALUES (1, 5)"));
    // A data source of the site's own, with options of its own (several statements
    // in one call), as the connection strings of the program name them.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Named after the test's database: the driver manager keeps what it read of a
    // data source by its name.
    f.write(QStringLiteral("[%3]\nDriver=%1\nSOCKET=%2\nDATABASE=%3\nOPTION=67108864\n")
                .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"),
                     qEnvironmentVariable("CORV_MARIADB_SOCKET"), server.name())
                .toUtf8());
    // Closed before any connection is opened, so the buffered text is on disk when the driver
    // manager reads the file.
    f.close();
    // Kept so it can be put back. A null byte array means the variable was not set, which differs
    // from set but empty, and the restore at the end tells the two apart.
    const QByteArray oldIni = qgetenv("ODBCINI");
    // Has to happen before `openOdbc`, since the DSN is looked up in the file this variable names.
    qputenv("ODBCINI", ini.toLocal8Bit());
    const QString viaDsn = QStringLiteral("DSN=%1;UID=root").arg(server.name());
    // The option is joined on without a separator, so this relies on the server's connection
    // string ending with one.
    const QString viaDriver = server.connectionString() + QStringLiteral("OPTION=67108864");
    // The options reach the driver by two roads, from the data source file and from the connection
    // string itself. Each must keep them while rows met are still counted.
    for (const QString& cs : {viaDsn, viaDriver}) {
        SCOPED_TRACE(cs.toStdString());
        db::Connection c;
        c.openOdbc(cs, db::Dialect::MySql);
        EXPECT_EQ(1, c.execute(QStringLiteral("UPDATE Opt SET v = 5 WHERE id = 1")));
        // The DELETE makes the batch repeatable. On the second pass it removes the row 2 that the
        // first pass inserted, so the INSERT meets no duplicate key and the count is 2 both times.
        c.execute(QStringLiteral("DELETE FROM Opt WHERE id > 1; INSERT INTO Opt VALUES (2, 0)"));
        EXPECT_EQ(2, c.query(QStringLiteral("SELECT COUNT(*) FROM Opt")).value(0).toInteger());
        // A later statement of a batch that fails fails the batch.
        EXPECT_THROW(
            c.execute(QStringLiteral("DELETE FROM Opt WHERE id > 5; UPDATE NoSuch SET x = 1")),
            db::DbError);
    }
    // The environment belongs to the whole process, so a value left behind would point later
    // connections at a file that vanishes with `dir`.
    if (oldIni.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", oldIni);
}

// A prepared statement may be held longer than the connection it came from. Running it then must
// end in an ordinary `DbError` of kind `NotOpen`, which the caller can handle like any other
// failure.
TEST_F(OdbcBackendTest, StatementOutlivingItsConnectionFailsAsNotOpen) {
    conn->execute(QStringLiteral("CREATE TABLE Gone (id int)"));
    db::Statement st = conn->prepare(QStringLiteral("INSERT INTO Gone VALUES (?)"));
    conn->close();
    try {
        st.execute({1});
        FAIL() << "ran on a closed connection";
    } catch (const db::DbError& e) {
        EXPECT_EQ(ErrorKind::NotOpen, e.kind());
    }
}

TEST_F(OdbcBackendTest, TransactionFailingHalfWayLeavesNothing) {
    conn->execute(QStringLiteral("CREATE TABLE Pay (id int PRIMARY KEY, amount double)"));
    conn->beginTransaction();
    conn->execute(QStringLiteral("INSERT INTO Pay VALUES (1, 10)"));
    conn->execute(QStringLiteral("INSERT INTO Pay VALUES (2, 20)"));
    try {
        conn->execute(QStringLiteral("INSERT INTO Pay VALUES (1, 30)"));
        FAIL() << "duplicate key accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(ErrorKind::DuplicateKey, e.kind());
        // The failed INSERT does not end the transaction, so the caller still has to roll back.
        // Only this undoes rows 1 and 2, which were accepted before the duplicate key.
        conn->rollback();
    }
    EXPECT_EQ(0, conn->transactionLevel());
    EXPECT_EQ(0, count(QStringLiteral("SELECT COUNT(*) FROM Pay")));
    // Autocommit is back: a later statement lasts without a commit.
    conn->execute(QStringLiteral("INSERT INTO Pay VALUES (3, 30)"));
    // Read through another session, because this one would see its own row 3 even if it were not
    // committed.
    EXPECT_EQ(1, server.openAnother()->query(QStringLiteral("SELECT * FROM Pay")).recordCount());
}

TEST_F(OdbcBackendTest, StatementsSentTogetherFailAsTheStatementAloneWould) {
    conn->execute(QStringLiteral("CREATE TABLE Tog (id int PRIMARY KEY, v varchar(8))"));
    conn->execute(QStringLiteral("INSERT INTO Tog VALUES (1, 'kept')"));
    // The semicolon inside 'a;b' shows that statements sent together are not cut at a semicolon
    // within a quoted text. The test later looks for that value unchanged.
    const QStringList rows{QStringLiteral("INSERT INTO Tog VALUES (2, 'a;b')"),
                           QStringLiteral("INSERT INTO Tog VALUES (3, 'c')"),
                           QStringLiteral("INSERT INTO Tog VALUES (4, 'd')")};
    // The statement at `failing` takes a key another row holds: those before it stay
    // in the transaction, those after it are not run.
    for (const qsizetype failing : {qsizetype(-1), qsizetype(0), qsizetype(1), qsizetype(2)}) {
        SCOPED_TRACE(failing);
        QStringList statements = rows;
        // Key 1 belongs to the row 'kept', which was stored before the transaction began, so the
        // statement put here fails at whichever position it takes.
        if (failing >= 0) statements[failing] = QStringLiteral("INSERT INTO Tog VALUES (1, 'x')");
        QStringList told;
        // Collects each statement text the connection reports, in order. The lambda refers to the
        // local `told`, so it must be taken off the connection before this pass of the loop ends.
        conn->setStatementObserver([&](const QString& sql, const db::Params&) { told << sql; });
        conn->beginTransaction();
        qsizetype failed = -1;
        try {
            // On failure the position of the failing statement is written to `failed`, and the
            // error carries that statement's text alone and not the whole batch.
            conn->executeTogether(statements, &failed);
            // Reached only when nothing was thrown, which is right for the pass with -1 and wrong
            // for the others.
            EXPECT_EQ(-1, failing);
        } catch (const db::DbError& e) {
            EXPECT_EQ(failing, failed);
            EXPECT_EQ(ErrorKind::DuplicateKey, e.kind());
            EXPECT_EQ(statements[failing], e.statement());
            EXPECT_TRUE(e.description().contains(QLatin1String("Duplicate entry")));
        }
        // Removed before the counts below, which would otherwise be sent with the observer still
        // in place.
        conn->setStatementObserver(nullptr);
        // The observer hears of all the statements given, including those after the failing one
        // that are not run. Only the beginning of `told` is compared, so further entries after
        // them are allowed.
        EXPECT_EQ(statements, told.mid(0, statements.size()));
        // Number of new rows expected inside the transaction. With `failing` = 1, one statement
        // ran and the table holds 1 + 1 = 2 rows; with 0 it still holds 1; with -1 all three ran
        // and it holds 4.
        const qsizetype ran = failing < 0 ? rows.size() : failing;
        EXPECT_EQ(1 + ran, count(QStringLiteral("SELECT COUNT(*) FROM Tog")));
        EXPECT_EQ(ran > 0 ? 1 : 0,
                  count(QStringLiteral("SELECT COUNT(*) FROM Tog WHERE v = 'a;b'")));
        // Still the save's transaction: undoing it leaves the table as it was.
        conn->rollback();
        EXPECT_EQ(1, count(QStringLiteral("SELECT COUNT(*) FROM Tog")));
    }
}

TEST_F(OdbcBackendTest, NestedTransactionsLastOnlyWithTheOutermostCommit) {
    conn->execute(QStringLiteral("CREATE TABLE Nest (id int PRIMARY KEY)"));
    db::ConnectionPtr other = server.openAnother();
    // Counts rows through a second session, which sees committed rows only. That separates a real
    // commit from one that merely lowers the transaction level.
    auto othersSee = [&] {
        return other->query(QStringLiteral("SELECT id FROM Nest")).recordCount();
    };

    conn->beginTransaction();
    conn->execute(QStringLiteral("INSERT INTO Nest VALUES (1)"));
    conn->beginTransaction();
    EXPECT_EQ(2, conn->transactionLevel());
    conn->execute(QStringLiteral("INSERT INTO Nest VALUES (2)"));
    conn->rollback();  // undoes 2 only
    conn->beginTransaction();
    conn->execute(QStringLiteral("INSERT INTO Nest VALUES (3)"));
    // An inner commit only steps the level back from 2 to 1. Row 3 stays in the outer transaction,
    // so the other session still sees nothing.
    conn->commit();
    EXPECT_EQ(1, conn->transactionLevel());
    EXPECT_EQ(0, othersSee());
    // The outermost commit stores rows 1 and 3 together. Row 2 was undone by the inner rollback
    // and must not come back with it.
    conn->commit();
    EXPECT_EQ(0, conn->transactionLevel());
    db::Recordset rs = conn->query(QStringLiteral("SELECT id FROM Nest ORDER BY id"));
    ASSERT_EQ(2, rs.recordCount());
    EXPECT_EQ(Value(1), rs.cell(0, 0));
    EXPECT_EQ(Value(3), rs.cell(1, 0));
    EXPECT_EQ(2, othersSee());

    // An inner commit does not outlast the outer rollback.
    conn->beginTransaction();
    conn->beginTransaction();
    conn->execute(QStringLiteral("INSERT INTO Nest VALUES (4)"));
    conn->commit();
    conn->rollback();
    EXPECT_EQ(2, count(QStringLiteral("SELECT COUNT(*) FROM Nest")));
    // The level is 0 again, so there is nothing to commit, and that is an error and not a silent
    // success.
    EXPECT_THROW(conn->commit(), db::DbError);
}

// The server's count of a kind of statement this connection sent, read by a
// statement that is kept itself.
std::int64_t sessionCount(db::Connection& c, const char* name) {
    // The name is bound in upper case, the way this table of the server spells its variables.
    db::Recordset rs = c.query(QStringLiteral("SELECT VARIABLE_VALUE FROM "
                                              "information_schema.SESSION_STATUS WHERE "
                                              "VARIABLE_NAME = ?"),
                               {QString::fromLatin1(name).toUpper()});
    // The server gives the value as text even for counters, hence the conversion. If no variable
    // has that name the answer is -1, which no real count can be.
    return rs.eof() ? -1 : rs.value(0).toText().toLongLong();
}

TEST_F(OdbcBackendTest, AStatementSentAgainIsCompiledOnceAndReadsWhatOthersWrote) {
    conn->execute(QStringLiteral("CREATE TABLE Kept (id int PRIMARY KEY, name varchar(20))"));
    db::ConnectionPtr other = server.openAnother();
    const QString insert = QStringLiteral("INSERT INTO Kept (id, name) VALUES (?, ?)");
    const QString read = QStringLiteral("SELECT name FROM Kept WHERE id = ?");
    // Taking the first reading also prepares the counting statement, so the baseline already
    // includes it. Were it not kept, the second reading would prepare it again and the difference
    // would be 3, not 2.
    const std::int64_t prepared = sessionCount(*conn, "Com_stmt_prepare");
    for (int i = 1; i <= 5; ++i) {
        conn->execute(insert, {i, QStringLiteral("N%1").arg(i)});
        // The other session changes the row between the insert and the read: N1 becomes O1. A kept
        // statement that answered from an earlier result or an old snapshot would miss that.
        other->execute(QStringLiteral("UPDATE Kept SET name = ? WHERE id = ?"),
                       {QStringLiteral("O%1").arg(i), i});
        EXPECT_EQ(QStringLiteral("O%1").arg(i), conn->query(read, {i}).value(0).asText());
        // The kept read holds nothing that keeps another connection waiting.
        EXPECT_EQ(1, other->execute(QStringLiteral("DELETE FROM Kept WHERE id = ?"), {i}));
        EXPECT_TRUE(conn->query(read, {i}).eof());
    }
    // Five rounds cost two preparations, one for `insert` and one for `read`. The statements of
    // `other` do not count, as the status belongs to this session.
    EXPECT_EQ(2, sessionCount(*conn, "Com_stmt_prepare") - prepared);

    // A run that failed is not kept: the same statement runs again afterwards, in a
    // transaction and its savepoints too.
    conn->execute(insert, {9, QStringLiteral("first")});
    EXPECT_THROW(conn->execute(insert, {9, QStringLiteral("again")}), db::DbError);
    conn->beginTransaction();
    conn->beginTransaction();
    conn->execute(insert, {10, QStringLiteral("inner")});
    // Undoes row 10 only. The kept insert must still work right after it in the outer transaction,
    // so the table ends with row 9, stored before the transaction, and row 11.
    conn->rollback();
    conn->execute(insert, {11, QStringLiteral("outer")});
    conn->commit();
    db::Recordset rs = other->query(QStringLiteral("SELECT id FROM Kept ORDER BY id"));
    ASSERT_EQ(2, rs.recordCount());
    EXPECT_EQ(Value(9), rs.cell(0, 0));
    EXPECT_EQ(Value(11), rs.cell(1, 0));
}

// Statements run once share one handle in turn: each gets its own answer whatever
// the one before left (a wider result, a failed read, a failed write inside a
// transaction), and a failure leaves the handle for no later statement.
TEST_F(OdbcBackendTest, StatementsRunOnceInTurnEachGetTheirOwnAnswer) {
    conn->execute(
        QStringLiteral("CREATE TABLE Turn (id int PRIMARY KEY, a varchar(40), b double)"));
    conn->execute(QStringLiteral("INSERT INTO Turn VALUES (1, 'one', 1.5), (2, 'two', 2.5)"));
    db::Recordset wide = conn->query(QStringLiteral("SELECT id, a, b FROM Turn ORDER BY id"));
    ASSERT_EQ(2, wide.recordCount());
    EXPECT_EQ(Value(QStringLiteral("two")), wide.cell(1, 1));
    EXPECT_THROW(conn->query(QStringLiteral("SELECT a FROM NoSuchTable")), db::DbError);
    // One column follows a result of three, with a failed read in between. Column bindings left
    // over from the earlier result would show as extra fields or a wrong value.
    db::Recordset narrow = conn->query(QStringLiteral("SELECT b FROM Turn WHERE id = 2"));
    ASSERT_EQ(1, narrow.fields().size());
    EXPECT_EQ(Value(2.5), narrow.value(0));
    EXPECT_EQ(1, conn->execute(QStringLiteral("UPDATE Turn SET b = 3 WHERE id = 1")));
    EXPECT_EQ(1, conn->execute(QStringLiteral("DELETE FROM Turn WHERE id = 2")));
    EXPECT_EQ(0, conn->execute(QStringLiteral("UPDATE Turn SET b = 4 WHERE id = 7")));
    conn->beginTransaction();
    // The duplicate key fails its own statement but not the transaction: the next INSERT and the
    // commit have to succeed, which leaves rows 1 and 3.
    EXPECT_THROW(conn->execute(QStringLiteral("INSERT INTO Turn VALUES (1, 'again', 0)")),
                 db::DbError);
    conn->execute(QStringLiteral("INSERT INTO Turn VALUES (3, 'three', 3)"));
    conn->commit();
    db::Recordset rest = conn->query(QStringLiteral("SELECT id, b FROM Turn ORDER BY id"));
    ASSERT_EQ(2, rest.recordCount());
    EXPECT_EQ(Value(1), rest.cell(0, 0));
    EXPECT_EQ(Value(3.0), rest.cell(0, 1));
    EXPECT_EQ(Value(3), rest.cell(1, 0));
}

// What a caller read still stands while the mark stays: it moves with a commit by
// another session, of a transaction that wrote before the mark was taken too, with a
// row of a table without transactions changed elsewhere, and with a row changed here;
// this connection's reads and commits leave its own count. (Other sessions on the
// shared server move the rest of it with their reads, so its staying is not asked.)
TEST_F(OdbcBackendTest, TheChangeMarkMovesWithEveryCommitElsewhereAndEveryRowChangedHere) {
    conn->execute(QStringLiteral("CREATE TABLE Marked (id int PRIMARY KEY, n int)"));
    conn->execute(QStringLiteral("CREATE TABLE Plain (id int PRIMARY KEY, n int) ENGINE=MyISAM"));
    conn->execute(QStringLiteral("INSERT INTO Marked VALUES (1, 1)"));
    conn->execute(QStringLiteral("INSERT INTO Plain VALUES (1, 1)"));
    const QString read = QStringLiteral("SELECT n FROM Marked WHERE id = ?");
    // The mark may be absent, so it is tested before its parts are read. Its `own` part is what
    // this connection's changes move; the whole mark also moves with the work of other sessions.
    const auto before = conn->changeMark();
    ASSERT_TRUE(before);
    conn->query(read, {1});
    conn->beginTransaction();
    // FOR UPDATE takes a row lock, and the commit ends a transaction that changed nothing. Neither
    // may move `own`.
    conn->query(QStringLiteral("SELECT n FROM Marked WHERE id = 1 FOR UPDATE"));
    conn->commit();
    const auto afterReads = conn->changeMark();
    ASSERT_TRUE(afterReads);
    EXPECT_EQ(afterReads->own, before->own);

    db::ConnectionPtr other = server.openAnother();
    other->beginTransaction();
    other->execute(QStringLiteral("UPDATE Marked SET n = 2 WHERE id = 1"));
    // Taken while the other session has written but not committed. The read that follows still
    // gives 1, so a caller holding this mark has the old value, and the coming commit must make
    // the mark differ.
    const auto beforeCommit = conn->changeMark();
    EXPECT_EQ(Value(1), conn->query(read, {1}).value(0));
    other->commit();
    const auto afterCommit = conn->changeMark();
    EXPECT_NE(afterCommit, beforeCommit);

    // MyISAM has no transactions, so no commit announces this change and the mark has to notice it
    // in another way.
    other->execute(QStringLiteral("UPDATE Plain SET n = 2 WHERE id = 1"));
    const auto afterPlain = conn->changeMark();
    EXPECT_NE(afterPlain, afterCommit);
    ASSERT_TRUE(afterPlain);
    conn->execute(QStringLiteral("UPDATE Marked SET n = 3 WHERE id = 1"));
    const auto afterOwn = conn->changeMark();
    ASSERT_TRUE(afterOwn);
    // Only `own` is compared, as a difference in the whole mark could come from another session on
    // the server.
    EXPECT_NE(afterOwn->own, afterPlain->own);
}

TEST_F(OdbcBackendTest, AKeptReadShowsTheColumnsOfAChangedLayout) {
    conn->execute(QStringLiteral("CREATE TABLE Shape (id int PRIMARY KEY, code int)"));
    conn->execute(QStringLiteral("INSERT INTO Shape VALUES (1, 7)"));
    const QString read = QStringLiteral("SELECT * FROM Shape WHERE id = ?");
    // Writes each field as name, type, defined size and value, so one comparison covers the
    // description and the data. A varchar(12) column holding null, for instance, gives "note 202
    // 12 = null".
    auto layout = [&] {
        QStringList out;
        db::Recordset rs = conn->query(read, {1});
        for (int f = 0; f < rs.fieldCount(); ++f)
            out << QStringLiteral("%1 %2 %3 = %4")
                       .arg(rs.field(f).name)
                       .arg(rs.field(f).type)
                       .arg(rs.field(f).definedSize)
                       .arg(rs.value(f).isNull() ? QStringLiteral("null") : rs.value(f).toText());
        return out.join(QStringLiteral("; "));
    };
    const QString before = QStringLiteral("id 3 4 = 1; code 3 4 = 7");
    EXPECT_EQ(before, layout());
    // Asked twice on purpose: the first run prepares the statement and the second uses the kept
    // one, and both must describe the columns alike.
    EXPECT_EQ(before, layout());
    // Changed by this connection, then by another one while the read stays kept here.
    conn->execute(QStringLiteral("ALTER TABLE Shape ADD note varchar(12)"));
    EXPECT_EQ(QStringLiteral("id 3 4 = 1; code 3 4 = 7; note 202 12 = null"), layout());
    server.openAnother()->execute(
        QStringLiteral("ALTER TABLE Shape MODIFY code varchar(30), MODIFY note varchar(40)"));
    // The stored 7 is now a text in a varchar(30) column. If the kept statement still used its old
    // description, the type would remain 3 and the size 4.
    EXPECT_EQ(QStringLiteral("id 3 4 = 1; code 202 30 = 7; note 202 40 = null"), layout());
}

// A kept read that names its columns is not described again while the driver reports
// each column's type and sizes as before: another connection's change of a column's
// type, size or character set still shows, as a fresh connection reads it.
TEST_F(OdbcBackendTest, AKeptReadOfNamedColumnsShowsTheirChangedTypes) {
    conn->execute(QStringLiteral(
        "CREATE TABLE Named (id int PRIMARY KEY, code int, note varchar(12), amt decimal(8,2))"));
    conn->execute(QStringLiteral("INSERT INTO Named VALUES (1, 7, 'Müller', 12.5)"));
    const QString read = QStringLiteral(
        "SELECT code, note, amt, id + 1 AS nextid FROM Named "
        "WHERE id = ?");
    // Takes the connection as a parameter so that the kept read on `conn` can be set against a
    // fresh session, whose first read has no older description to rely on. No expected types need
    // to be spelled out for each change.
    auto layout = [&](db::Connection& c) {
        QStringList out;
        db::Recordset rs = c.query(read, {1});
        for (int f = 0; f < rs.fieldCount(); ++f)
            out << QStringLiteral("%1 %2 %3 %4 = %5")
                       .arg(rs.field(f).name)
                       .arg(rs.field(f).type)
                       .arg(rs.field(f).definedSize)
                       .arg(rs.field(f).declaredType)
                       .arg(rs.value(f).isNull() ? QStringLiteral("null") : rs.value(f).toText());
        return out.join(QStringLiteral("; ")).toStdString();
    };
    EXPECT_EQ(layout(*server.openAnother()), layout(*conn));
    EXPECT_EQ(layout(*server.openAnother()), layout(*conn));
    // The changes build on one another, so their order matters: `note` goes from 12 to 40
    // characters, then to latin1, then to text. The last one alters `id`, which the read shows
    // only through the computed `nextid`.
    const char* changes[] = {
        "ALTER TABLE Named MODIFY code varchar(30)",
        "ALTER TABLE Named MODIFY note varchar(40)",
        "ALTER TABLE Named MODIFY note varchar(40) CHARACTER SET latin1",
        "ALTER TABLE Named MODIFY note text",
        "ALTER TABLE Named MODIFY amt decimal(10,3)",
        "ALTER TABLE Named MODIFY amt double",
        "ALTER TABLE Named MODIFY code bigint",
        "ALTER TABLE Named MODIFY id bigint",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        // Made by another session, so `conn` gets no hint from its own statements that the table
        // has changed.
        server.openAnother()->execute(QLatin1String(change));
        EXPECT_EQ(layout(*server.openAnother()), layout(*conn));
    }
}

TEST_F(OdbcBackendTest, CatalogueListsTablesColumnsAndIndexes) {
    conn->execute(
        QStringLiteral("CREATE TABLE LabTest (TCode varchar(10) NOT NULL, Seq int NOT NULL, "
                       "TName varchar(60) DEFAULT 'none', Rate double, PRIMARY KEY (TCode, Seq))"));
    conn->execute(QStringLiteral("CREATE UNIQUE INDEX ix_tname ON LabTest (TName)"));
    conn->execute(QStringLiteral("CREATE INDEX ix_seq_rate ON labtest (Rate, Seq)"));
    // "_" is a wildcard to the driver's catalogue: Lab_X must not pick up LabYX.
    conn->execute(QStringLiteral("CREATE TABLE Lab_X (a int)"));
    conn->execute(QStringLiteral("CREATE TABLE LabYX (b int, c int)"));
    conn->execute(QStringLiteral("CREATE VIEW vLabTest AS SELECT TCode FROM LabTest"));

    // Sorted here because the expectation is in alphabetical order and `tables` is not assumed to
    // be. Names come back in lower case, as the server folds them, and the view is listed apart.
    QStringList tables = conn->tables();
    tables.sort();
    EXPECT_EQ(QStringList({"lab_x", "labtest", "labyx"}), tables);
    EXPECT_EQ(QStringList({"vlabtest"}), conn->views());
    EXPECT_TRUE(conn->tableExists(QStringLiteral("LABTEST")));
    EXPECT_FALSE(conn->tableExists(QStringLiteral("LabTests")));
    EXPECT_EQ(server.name(), conn->defaultDatabase());

    const std::vector<db::ColumnInfo> cols = conn->columns(QStringLiteral("LABTEST"));
    ASSERT_EQ(4u, cols.size());
    EXPECT_EQ(QStringLiteral("TCode"), cols[0].name);
    EXPECT_EQ(QStringLiteral("varchar(10)"), cols[0].declaredType);
    EXPECT_EQ(db::ado::VarWChar, cols[0].type);
    EXPECT_EQ(10, cols[0].size);
    EXPECT_FALSE(cols[0].nullable);
    EXPECT_TRUE(cols[0].primaryKey);
    // The key spans two columns, so both must be marked as part of it, not just the first.
    EXPECT_TRUE(cols[1].primaryKey);
    EXPECT_EQ(db::ado::Integer, cols[1].type);
    EXPECT_EQ(QStringLiteral("TName"), cols[2].name);
    EXPECT_EQ(60, cols[2].size);
    EXPECT_TRUE(cols[2].nullable);
    EXPECT_FALSE(cols[2].primaryKey);
    // The default is given as SQL writes it, with its quotes. A column without one, like Rate
    // below, gives an empty text.
    EXPECT_EQ(QStringLiteral("'none'"), cols[2].defaultValue);
    EXPECT_EQ(QString(), cols[3].defaultValue);
    // Positions count from 1 while the vector counts from 0, so the column at index 3 has position
    // 4.
    EXPECT_EQ(4, cols[3].position);
    // Lab_X has one column and LabYX two. If the underscore matched any character, the answer
    // would be 3.
    EXPECT_EQ(1u, conn->columns(QStringLiteral("lab_x")).size());
    EXPECT_TRUE(conn->columns(QStringLiteral("NoSuchTable")).empty());
    // The whole catalogue at once: every table and no view, each as its own read.
    QStringList listed;
    for (const db::TableColumns& t : conn->tableColumns()) {
        listed << t.table;
        EXPECT_EQ(t.columns, conn->columns(t.table)) << t.table.toStdString();
    }
    // Compared without sorting, so both calls must list the tables in the same order.
    EXPECT_EQ(conn->tables(), listed);

    std::vector<db::IndexInfo> idx = conn->indexes(QStringLiteral("labTEST"));
    // The comparison goes by character code, where upper case comes before lower case. That puts
    // PRIMARY first, then ix_seq_rate, then ix_tname, and the indexes below rely on it.
    std::sort(idx.begin(), idx.end(), [](auto& a, auto& b) { return a.name < b.name; });
    ASSERT_EQ(3u, idx.size());
    EXPECT_EQ(QStringLiteral("PRIMARY"), idx[0].name);
    EXPECT_TRUE(idx[0].primaryKey);
    EXPECT_TRUE(idx[0].unique);
    EXPECT_EQ(QStringList({"TCode", "Seq"}), idx[0].columns);
    EXPECT_EQ(QStringLiteral("ix_seq_rate"), idx[1].name);
    EXPECT_FALSE(idx[1].unique);
    EXPECT_FALSE(idx[1].primaryKey);
    // Columns follow their order in the index, not in the table: Rate comes first here although
    // Seq is declared before it.
    EXPECT_EQ(QStringList({"Rate", "Seq"}), idx[1].columns);
    EXPECT_EQ(QStringLiteral("labtest"), idx[1].table);
    EXPECT_TRUE(idx[2].unique);
    EXPECT_FALSE(idx[2].primaryKey);
}

TEST_F(OdbcBackendTest, FailuresAreClassifiedWithTheDriversOwnReport) {
    conn->execute(
        QStringLiteral("CREATE TABLE Err (id int PRIMARY KEY, name varchar(10) NOT NULL)"));
    conn->execute(QStringLiteral("CREATE INDEX ix_name ON Err (name)"));
    conn->execute(QStringLiteral("INSERT INTO Err VALUES (1, 'a')"));
    struct Case {
        const char* sql;
        ErrorKind kind;
    };
    // Each statement fails, so the table stays as it was and no case depends on the ones before
    // it. "CREATE TABLE ERR" collides with Err because the server folds table names.
    const std::array<Case, 10> cases{{
        {"SELECT * FROM NoSuch", ErrorKind::MissingTable},
        {"SELECT nosuch FROM Err", ErrorKind::MissingColumn},
        {"INSERT INTO Err VALUES (1, 'b')", ErrorKind::DuplicateKey},
        {"INSERT INTO Err VALUES (2, NULL)", ErrorKind::Constraint},
        {"CREATE INDEX ix_name ON Err (name)", ErrorKind::ObjectExists},
        {"CREATE TABLE ERR (x int)", ErrorKind::ObjectExists},
        {"ALTER TABLE Err ADD name int", ErrorKind::ObjectExists},
        {"ALTER TABLE Err ADD PRIMARY KEY (name)", ErrorKind::ObjectExists},
        {"SELEC * FROM Err", ErrorKind::Syntax},
        // A failure of no known kind is never taken for an existing object.
        {"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'lab says no'", ErrorKind::Other},
    }};
    for (const Case& c : cases) EXPECT_EQ(c.kind, kindOf(QLatin1String(c.sql))) << c.sql;

    try {
        // The first case again, this time through `query`, to look at the whole error and not just
        // its kind: state, native number, statement and the number given to callers.
        conn->query(QStringLiteral("SELECT * FROM NoSuch"));
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(QStringLiteral("42S02"), e.sqlState());
        EXPECT_EQ(1146, e.nativeCode());
        EXPECT_TRUE(e.description().contains(QLatin1String("nosuch"), Qt::CaseInsensitive));
        EXPECT_EQ(QStringLiteral("SELECT * FROM NoSuch"), e.statement());
        EXPECT_EQ(db::hr::NoTable, e.number());
    }

    db::Connection bad;
    try {
        // The socket path does not exist, so the failure happens while connecting, before any
        // statement. It must have a description and leave the connection object closed.
        bad.openOdbc(QStringLiteral("DRIVER={%1};SOCKET=/nonexistent/mysql.sock;UID=root;")
                         .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER")),
                     db::Dialect::MySql);
        FAIL() << "connected to no server";
    } catch (const db::DbError& e) {
        EXPECT_EQ(ErrorKind::Connect, e.kind());
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_FALSE(bad.isOpen());
}

TEST_F(OdbcBackendTest, TableNamesAndTextsCompareWithoutCase) {
    // The server folds table names (lower_case_table_names=1), as statements spell
    // one table in several ways.
    conn->execute(QStringLiteral("CREATE TABLE LabM (code varchar(10))"));
    conn->execute(QStringLiteral("INSERT INTO labm VALUES ('lb1')"));
    EXPECT_EQ(1, count(QStringLiteral("SELECT COUNT(*) FROM LABM")));
    EXPECT_TRUE(conn->tableExists(QStringLiteral("LaBm")));
    // MariaDB's default collation compares texts without case: 'lb1' meets 'LB1'.
    EXPECT_EQ(1, count(QStringLiteral("SELECT COUNT(*) FROM LabM WHERE code = 'LB1'")));
}

// One line of the table below: what a driver reports for a dialect, and the kind it must lead to.
// These cases call the classifier directly and need no server.
struct Classified {
    db::Dialect dialect;
    const char* state;
    int native;
    ErrorKind kind;
};

// GoogleTest finds this overload by its name and uses it to print a failing parameter readably.
// The dialect's value is the index into `names`, so the names must stand in the order of the
// enumerators.
void PrintTo(const Classified& c, std::ostream* os) {
    const char* names[] = {"Access", "SqlServer", "Oracle", "MySql"};
    *os << names[int(c.dialect)] << ' ' << c.state << ' ' << c.native;
}

class OdbcErrorRules : public ::testing::TestWithParam<Classified> {};

TEST_P(OdbcErrorRules, KindFollowsStateAndTheDialectsNumbers) {
    const Classified& c = GetParam();
    EXPECT_EQ(c.kind, db::classifyOdbcError(c.dialect, QLatin1String(c.state), c.native));
}

using db::Dialect;
// The same number can mean different things by dialect: 1205 is a lock wait for MySql and a
// conflict for SqlServer. The state can also decide alone, as 08003 with number 0 does, and a
// general state such as HY000 leaves it to the number.
INSTANTIATE_TEST_SUITE_P(
    Drivers, OdbcErrorRules,
    ::testing::Values(Classified{Dialect::MySql, "HY000", 1146, ErrorKind::MissingTable},
                      Classified{Dialect::MySql, "HY000", 1068, ErrorKind::ObjectExists},
                      Classified{Dialect::MySql, "23000", 1062, ErrorKind::DuplicateKey},
                      Classified{Dialect::MySql, "23000", 1048, ErrorKind::Constraint},
                      // A connection that worked and is gone, as MariaDB's client says it.
                      Classified{Dialect::MySql, "08S01", 2013, ErrorKind::ConnectionLost},
                      Classified{Dialect::MySql, "HY000", 2006, ErrorKind::ConnectionLost},
                      Classified{Dialect::MySql, "HY000", 5014, ErrorKind::ConnectionLost},
                      Classified{Dialect::MySql, "70100", 1927, ErrorKind::ConnectionLost},
                      Classified{Dialect::MySql, "08004", 1040, ErrorKind::Connect},
                      // What the driver answers every statement after it saw the loss.
                      Classified{Dialect::MySql, "08003", 0, ErrorKind::ConnectionLost},
                      Classified{Dialect::SqlServer, "08007", 0, ErrorKind::ConnectionLost},
                      Classified{Dialect::SqlServer, "08S01", 0, ErrorKind::ConnectionLost},
                      Classified{Dialect::SqlServer, "HY000", 2006, ErrorKind::Other},
                      // A lock waited for past the session's bound: the statement undone.
                      Classified{Dialect::MySql, "HY000", 1205, ErrorKind::LockWait},
                      Classified{Dialect::SqlServer, "HYT00", 1222, ErrorKind::LockWait},
                      // A deadlock, a cluster's certification conflict, a serialization
                      // failure on any server: the server ended the transaction.
                      Classified{Dialect::MySql, "40001", 1213, ErrorKind::Conflict},
                      Classified{Dialect::MySql, "HY000", 1213, ErrorKind::Conflict},
                      Classified{Dialect::MySql, "HY000", 1020, ErrorKind::Conflict},
                      Classified{Dialect::SqlServer, "40001", 1205, ErrorKind::Conflict},
                      Classified{Dialect::Oracle, "40000", 0, ErrorKind::Conflict},
                      // A cluster's node that left it takes no statement.
                      Classified{Dialect::MySql, "08S01", 1047, ErrorKind::ConnectionLost},
                      Classified{Dialect::MySql, "HY000", 1047, ErrorKind::ConnectionLost},
                      Classified{Dialect::SqlServer, "42S02", 208, ErrorKind::MissingTable},
                      Classified{Dialect::SqlServer, "23000", 2627, ErrorKind::DuplicateKey},
                      Classified{Dialect::SqlServer, "23000", 547, ErrorKind::Constraint},
                      // Another server's number means nothing here.
                      Classified{Dialect::SqlServer, "HY000", 1050, ErrorKind::Other},
                      Classified{Dialect::Oracle, "23000", 1, ErrorKind::DuplicateKey},
                      Classified{Dialect::Oracle, "HY000", 955, ErrorKind::ObjectExists}));

}  // namespace

TEST(ConnectionString, EveryPasswordAttributeIsTakenOutWhole) {
    struct Case {
        const char* given;
        const char* kept;
    };
    // In a braced value a semicolon is plain text and a doubled closing brace stands for one, so
    // {a}}b;c}}} ends only at its last brace. An unclosed brace takes the rest of the string with
    // it. Names match without regard to case and spaces but as a whole, so PWDX stays.
    const Case cases[] = {
        {"DSN=lab;UID=qv;PWD=secret", "DSN=lab;UID=qv"},
        {"DSN=lab;PWD={pw;leak42};UID=qv;", "DSN=lab;UID=qv;"},
        {"DSN=lab;pwd = {a}}b;c}}};UID=qv", "DSN=lab;UID=qv"},
        {"PASSWORD=x;DSN=lab", "DSN=lab"},
        {"DSN=lab;Password={};PWD=y;pwd=z", "DSN=lab"},
        {"Driver={Microsoft Access Driver (*.mdb)};DBQ=C:\\lab\\a.mdb;;uid=corvlabs;pwd=Zx9",
         "Driver={Microsoft Access Driver (*.mdb)};DBQ=C:\\lab\\a.mdb;uid=corvlabs"},
        {"DRIVER={MariaDB};SOCKET=/tmp/s;UID=root;PWDX=keep;",
         "DRIVER={MariaDB};SOCKET=/tmp/s;UID=root;PWDX=keep;"},
        {"DSN=lab;PWD={unclosed;rest", "DSN=lab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::Connection::withoutPasswords(QString::fromUtf8(c.given)),
                  QString::fromUtf8(c.kept))
            << c.given;
}

TEST_F(OdbcBackendTest, TheKeptConnectionStringHoldsNoPassword) {
    conn->execute(QStringLiteral(
        "CREATE USER IF NOT EXISTS 'braced'@'localhost' IDENTIFIED BY 'pw;leak42}'"));
    // A separate connection, because the fixture's own session has to remain to remove the account
    // afterwards.
    db::Connection c;
    // A password with ";" and "}" in it, braced as ODBC writes it.
    c.openOdbc(QStringLiteral("DRIVER={%1};SOCKET=%2;UID=braced;PWD={pw;leak42}}};")
                   .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"),
                        qEnvironmentVariable("CORV_MARIADB_SOCKET")),
               db::Dialect::MySql);
    // The server names the account it accepted, which proves that the driver received the full
    // password although the kept string no longer has it.
    EXPECT_EQ(c.query(QStringLiteral("select current_user()")).value(0).toText(),
              QStringLiteral("braced@localhost"));
    EXPECT_FALSE(c.connectionString().contains(QStringLiteral("leak42")))
        << c.connectionString().toStdString();
    EXPECT_FALSE(c.connectionString().contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
    // Accounts belong to the server and not to a test's database, so this one would outlast the
    // test.
    conn->execute(QStringLiteral("DROP USER 'braced'@'localhost'"));
}

TEST_F(OdbcBackendTest, EveryCharacterOfATextComesBackWrittenAndReadEitherWay) {
    conn->execute(QStringLiteral(
        "CREATE TABLE Txt (id int, short varchar(10), line varchar(100), memo longtext)"));
    QString memo;
    while (memo.size() < 100000) memo += QStringLiteral("Ünïcödé 日本語 😀 עברית ∑ ");
    // The repeated piece is 23 UTF-16 units long, and 99998 leaves 17 after whole pieces, so the
    // cut falls between two Hebrew letters and not inside a surrogate pair. The emoji adds 2
    // units, which makes exactly 100000.
    memo.truncate(99998);
    memo += QStringLiteral("😀");  // a pair at the very end
    struct Case {
        const char* column;
        QString value;
    };
    // The `short` value has 10 characters but 11 UTF-16 units, because the emoji takes two. It
    // fits varchar(10) only when lengths are counted in characters.
    const Case cases[] = {
        {"line", QStringLiteral("Ünïcödé 日本語 😀 עברית ∑")},
        {"short", QStringLiteral("abcdefghi😀")},
        {"memo", memo},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QString col = QString::fromUtf8(c.column);
        // Each text is stored twice, first bound and then pasted as a literal, which gives the ids
        // 1 and 2 for the first case, 3 and 4 for the second and so on. The checks below go over
        // both rows.
        conn->execute(QStringLiteral("INSERT INTO Txt (id, %1) VALUES (?, ?)").arg(col),
                      {Value(++id), Value(c.value)});
        conn->execute(QStringLiteral("INSERT INTO Txt (id, %1) VALUES (%2, %3)")
                          .arg(col)
                          .arg(++id)
                          .arg(db::Connection::quoteLiteral(c.value)));
        for (int written : {id - 1, id}) {
            const QString back =
                conn->query(QStringLiteral("SELECT %1 FROM Txt WHERE id = ?").arg(col),
                            {Value(written)})
                    .value(0)
                    .toText();
            // Compared whole, shown short: the long text would fill the log.
            EXPECT_TRUE(back == c.value)
                << "row " << written << ": " << back.size() << " of " << c.value.size()
                << " units, ends " << back.right(8).toStdString();
            // The server counts characters, so the expected number is the count of code points and
            // not `size()`, which counts a surrogate pair as two. A text damaged on the way in and
            // repaired on the way out would pass the comparison above but not this one.
            EXPECT_EQ(count(QStringLiteral("SELECT char_length(%1) FROM Txt WHERE id = %2")
                                .arg(col)
                                .arg(written)),
                      c.value.toUcs4().size());
        }
        // Each form finds both rows.
        EXPECT_EQ(conn->query(QStringLiteral("SELECT count(*) FROM Txt WHERE %1 = ?").arg(col),
                              {Value(c.value)})
                      .value(0)
                      .toInteger(),
                  2);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Txt WHERE %1 = %2")
                            .arg(col, db::Connection::quoteLiteral(c.value))),
                  2);
    }
    // A column's name, as the statement gave it, and a statement's own text.
    db::Recordset named = conn->query(QStringLiteral(
        "SELECT line AS `Näme 日本` FROM Txt WHERE line = 'Ünïcödé 日本語 😀 עברית ∑'"));
    // The alias needs more than Latin-1, so field names have to travel as Unicode just like the
    // values.
    EXPECT_EQ(named.field(0).name, QStringLiteral("Näme 日本"));
    EXPECT_EQ(named.recordCount(), 2);
    // A NUL inside a bound text is kept whole.
    const QString withNul = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
    conn->execute(QStringLiteral("INSERT INTO Txt (id, line) VALUES (99, ?)"), {Value(withNul)});
    EXPECT_EQ(conn->query(QStringLiteral("SELECT line FROM Txt WHERE id = 99")).value(0).toText(),
              withNul);
}

TEST_F(OdbcBackendTest, ALostConnectionIsToldOnceAndMendedOnlyWhenTheUserSays) {
    conn->execute(QStringLiteral("CREATE TABLE Kept (id int)"));
    db::ConnectionPtr desk = server.openAnother();
    std::vector<QString> told;
    std::vector<bool> answers;
    // Records each call and answers from the queue, where true means connect again. With the queue
    // empty the answer is no, so an unexpected question cannot mend the connection unnoticed.
    desk->setLostConnectionHandler([&](const db::DbError& e) {
        told.push_back(e.description());
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return yes;
    });
    // The server ends the desk's connection, as a restart or a time-out would.
    auto dropDesk = [&] {
        // The id is read through the desk's own session and the KILL is sent by the other one. It
        // is asked anew each time, since a mended connection has a different id.
        const Value id = desk->query(QStringLiteral("SELECT CONNECTION_ID()")).value(0);
        conn->execute(QStringLiteral("KILL %1").arg(id.toInteger()));
    };

    // A read outside a transaction runs again on the new connection.
    dropDesk();
    answers = {true};
    // The caller sees only the result: the read met the dead connection, the handler was asked
    // once and said yes, and the query was sent again.
    EXPECT_EQ(desk->query(QStringLiteral("SELECT 7")).value(0).toInteger(), 7);
    EXPECT_EQ(told.size(), 1u);

    // A transaction is gone with its connection: its statement fails, its rollback
    // does nothing, and nothing of it is stored.
    desk->beginTransaction();
    desk->execute(QStringLiteral("INSERT INTO Kept VALUES (1)"));
    dropDesk();
    // Saying yes opens a new connection but does not rerun the statement. The server has dropped
    // row 1 with the old session, so storing row 2 alone would leave half a transaction.
    answers = {true};
    try {
        desk->execute(QStringLiteral("INSERT INTO Kept VALUES (2)"));
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost);
    }
    // Callers roll back in their error handling without knowing that the transaction is already
    // gone, so this must neither throw nor leave the level above 0.
    EXPECT_NO_THROW(desk->rollback());
    EXPECT_EQ(desk->transactionLevel(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kept")), 0);
    // Shows that the mended connection works outside the lost transaction: this row is stored at
    // once, and `conn` sees it as the only one.
    desk->execute(QStringLiteral("INSERT INTO Kept VALUES (3)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kept")), 1);
    EXPECT_EQ(told.size(), 2u);

    // No: the connection stays closed, and nobody is asked again.
    dropDesk();
    answers = {false};
    EXPECT_THROW(desk->query(QStringLiteral("SELECT 1")), db::DbError);
    try {
        // The second attempt fails as `NotOpen` without asking the handler, so `told` stays at 3.
        // The description still says that the connection was lost, which sets it apart from one
        // that was never opened.
        desk->query(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NotOpen);
        EXPECT_TRUE(e.description().contains(QStringLiteral("was lost")));
    }
    EXPECT_EQ(told.size(), 3u);
}
