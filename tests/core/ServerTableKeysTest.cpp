// A MariaDB database that every node of a cluster takes: the schema step needs no
// session setting of its own (the server checks row sizes strictly, as it does by
// default), and every table the program writes there has a primary key, its
// declared one or a row key that no statement sees.
#include <gtest/gtest.h>

#include "SchemaFixture.h"
#include "app/core/ColumnValues.h"
#include "app/core/Indexes.h"
#include "app/core/RowSave.h"
#include "app/core/TableDeclarations.h"
#include "app/core/TempTables.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/schema/PermanentTables.h"
#include "app/core/schema/TableKeys.h"

using namespace core;
using schematest::Backend;
using schematest::SchemaFixture;

namespace {

class ServerTableKeys : public SchemaFixture {
protected:
    void SetUp() override {
        SchemaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Whatever the test server was started with: the server's own default.
        conn().execute(QStringLiteral("SET SESSION innodb_strict_mode = 1"));
    }

    // The key's columns as the server holds them, in order; "" for none.
    QString keyOf(const QString& table) {
        db::Recordset rs = conn().query(
            QStringLiteral("select column_name from information_schema.key_column_usage where "
                           "table_schema = database() and table_name = ? and constraint_name = "
                           "'PRIMARY' order by ordinal_position"),
            {table});
        QStringList columns;
        for (; !rs.eof(); rs.moveNext()) columns << rs.value(0).toText().toLower();
        return columns.join(QLatin1Char(','));
    }
    QStringList fieldsOf(const QString& table) {
        db::Recordset rs = conn().query(QStringLiteral("select * from ") + table);
        QStringList names;
        for (int f = 0; f < rs.fieldCount(); ++f) names << rs.field(f).name.toLower();
        return names;
    }
    // An older layout, made as the schema step once made it: with the row size
    // checked loosely for its session.
    void makeLoosely(const QStringList& statements) {
        conn().execute(QStringLiteral("SET SESSION innodb_strict_mode = 0"));
        for (const QString& s : statements) conn().execute(s);
        conn().execute(QStringLiteral("SET SESSION innodb_strict_mode = 1"));
    }
};

TEST_P(ServerTableKeys, AFreshDatabaseIsMadeWholeAndEveryTableHasAKeyNoStatementSees) {
    EnsureSchema();

    EXPECT_EQ(
        conn().query(QStringLiteral("select @@session.innodb_strict_mode")).value(0).toInteger(),
        1);
    for (const TableDeclaration& t : PermanentTables())
        EXPECT_TRUE(conn().tableExists(t.name)) << t.name.toStdString();
    // A screen's work table, made on the server while the program runs.
    const QString work = PageNoTempTable();
    EXPECT_EQ(KeylessTables(conn()), QStringList());
    EXPECT_EQ(keyOf(work), "corv_rowkey");
    DropRunTable(work);

    // A declared key is the table's key; a table without one has the row key,
    // which neither `select *` nor an insert without a column list sees, and which
    // keeps the rows the table always took, two alike among them.
    EXPECT_EQ(keyOf(QStringLiteral("DTypMaster")), "code");
    EXPECT_EQ(keyOf(QStringLiteral("COUNTER")), "name");
    EXPECT_EQ(keyOf(QStringLiteral("Menuitem")), "corv_rowkey");
    for (int i = 0; i < 2; ++i)
        conn().execute(QStringLiteral("insert into Menuitem values ('M1', 'Masters')"));
    EXPECT_EQ(fieldsOf(QStringLiteral("Menuitem")), QStringList({"code", "name"}));
    EXPECT_EQ(conn().execute(QStringLiteral("delete from Menuitem where code = 'M1'")), 2);
    // The catalogue shows the table as declared, without a key or an index.
    for (const db::ColumnInfo& c : conn().columns(QStringLiteral("Menuitem")))
        EXPECT_FALSE(c.primaryKey) << c.name.toStdString();
    EXPECT_TRUE(conn().indexes(QStringLiteral("Menuitem")).empty());
    // A key added to the table's own columns (the structure tools' primary key,
    // the start-up's) takes the row key's place, where the rows allow it.
    conn().execute(
        QStringLiteral("insert into Menuitem values ('M1', 'Masters'), ('M1', 'Again')"));
    prompter_.expectMessageContaining(QStringLiteral("Error in setting Primary Key for Menuitem"));
    EXPECT_FALSE(AddPrimaryKey(QStringLiteral("Menuitem"), QStringLiteral("code")));
    EXPECT_EQ(keyOf(QStringLiteral("Menuitem")), "corv_rowkey");
    conn().execute(QStringLiteral("update Menuitem set code = 'M2' where name = 'Again'"));
    EXPECT_TRUE(AddPrimaryKey(QStringLiteral("Menuitem"), QStringLiteral("code")));
    EXPECT_EQ(keyOf(QStringLiteral("Menuitem")), "code");
    EXPECT_EQ(rows(QStringLiteral("Menuitem")), 2);

    // A specimen name the server keeps as TEXT is still cut to its declared length.
    ColumnValues test;
    AddColumnValue(test, QStringLiteral("code"), QStringLiteral("CS"));
    AddColumnValue(test, QStringLiteral("spec1"), QString(35, QLatin1Char('u')));
    SaveRecord(QStringLiteral("testlib"), QStringLiteral("I"), test);
    EXPECT_EQ(conn().query(QStringLiteral("select spec1 from testlib")).value(0).toText(),
              QString(30, QLatin1Char('u')));
}

TEST_P(ServerTableKeys, AnOlderDatabaseGainsItsKeysWithEveryRowKept) {
    // testlib as it was: the specimen names in the row, so wide that only a loose
    // check let it be made, and short of its last column.
    QStringList columns;
    for (const TableDeclaration& t : PermanentTables()) {
        if (t.name != QLatin1String("testlib")) continue;
        for (const QString& f : t.fields) {
            const QString name = DeclaredColumnName(f);
            if (name == QLatin1String("PRESAMPLE")) continue;
            columns << (ShortTextLength(t.name, name) > 0
                            ? name + QStringLiteral(" VARCHAR(30) NULL")
                            : RewriteDefinition(DeclaredDefinition(f)));
        }
    }
    makeLoosely({QStringLiteral("create table testlib (") + columns.join(',') + ')',
                 QStringLiteral("insert into testlib (code, spec1) values ('CS', 'Urine')")});
    struct Old {
        const char* table;
        const char* create;
        const char* rows;
        const char* key;  // after the schema step
        int count;        // rows after it
    };
    const Old tables[] = {
        // Keyless as declared, with two rows alike (and the counter the step adds).
        {"COUNTER", "create table COUNTER (Name varchar(10) null, VALUE varchar(20) null)",
         "insert into COUNTER values ('LNO', 'L00000007'), ('LNO', 'L00000007')", "corv_rowkey", 3},
        // Made without the key declared now: the rows hold it, so it becomes the key,
        // in place of the row key an earlier start gave the table too.
        {"LAB_Sample_type",
         "create table LAB_Sample_type (Code char(10) null, Name varchar(255) null)",
         "insert into LAB_Sample_type values ('S1', 'Serum'), ('S2', 'Urine')", "code", 2},
        {"cCOUNTER",
         "create table cCOUNTER (code char(3) null, cVALUE varchar(10) null, corv_rowkey bigint "
         "not null auto_increment invisible primary key)",
         "insert into cCOUNTER values ('PAT', 'P0000004'), ('RCP', 'R0000002')", "code", 2},
        // Two rows share a code as the server compares it, or one has none: the rows
        // stay, with the row key.
        {"LAB_Blood_Source",
         "create table LAB_Blood_Source (Code char(10) null, Name varchar(255) null)",
         "insert into LAB_Blood_Source values ('B1', 'Vein'), ('b1 ', 'Finger')", "corv_rowkey", 2},
        {"LAB_Medicen_Group",
         "create table LAB_Medicen_Group (Code char(10) null, Name varchar(255) null)",
         "insert into LAB_Medicen_Group values ('G1', 'Penicillins'), (null, 'Other')",
         "corv_rowkey", 2},
        // The console's duplicate list, made by its screen: keyed when the screen
        // ensures it.
        {"TMPCOUNT", "create table TMPCOUNT (codefld varchar(25) null, cnt float null)",
         "insert into TMPCOUNT values ('A', 2)", "corv_rowkey", 1},
        // The laboratory's own table, none of the program's: left as it is.
        {"labnotes", "create table labnotes (note varchar(50) null)",
         "insert into labnotes values ('x')", "", 1},
    };
    for (const Old& t : tables) {
        conn().execute(QString::fromLatin1(t.create));
        conn().execute(QString::fromLatin1(t.rows));
    }

    EnsureSchema();
    EnsureTable({QStringLiteral("codefld,codefld  varchar(25) null"),
                 QStringLiteral("cnt,cnt  float null")},
                QStringLiteral("TMPCOUNT"));

    EXPECT_EQ(keyOf(QStringLiteral("testlib")), "code");
    EXPECT_EQ(
        conn().query(QStringLiteral("select spec1, PRESAMPLE from testlib")).value(0).toText(),
        QStringLiteral("Urine"));
    EXPECT_EQ(conn().columns(QStringLiteral("testlib")).back().name.toUpper(), "PRESAMPLE");
    for (const Old& t : tables) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(keyOf(QString::fromLatin1(t.table)), QString::fromLatin1(t.key));
        EXPECT_EQ(rows(QString::fromLatin1(t.table)), t.count);
    }
    EXPECT_EQ(KeylessTables(conn()), QStringList({QStringLiteral("labnotes")}));
}

INSTANTIATE_TEST_SUITE_P(Server, ServerTableKeys, testing::Values(Backend::MariaDb),
                         schematest::backendName);

}  // namespace
