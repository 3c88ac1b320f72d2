/*
 * Checks the declared tables and what EnsureSchema makes of them. The plain tests set the database
 * type in core::app() and compare the declarations as text, without a connection, then set it back
 * to ACCESS. The parameterised tests run on the local file and on MariaDB: they prepare an empty,
 * older or odd database, call EnsureSchema once or twice, and read the catalogue and the rows
 * back. Together they require that a first run creates everything, that an upgrade keeps the
 * stored rows, and that a repeated run changes nothing.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <array>

#include "SchemaFixture.h"
#include "TableShapes.h"
#include "app/core/Conversions.h"
#include "app/core/Indexes.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/schema/ListIndexes.h"
#include "app/core/schema/PatientView.h"
#include "app/core/schema/PermanentTables.h"
#include "app/core/schema/SchemaCatalogue.h"
#include "app/core/schema/SeedValues.h"

using namespace core;
using schematest::Backend;
using schematest::SchemaFixture;

namespace {

// One declared column in the terms the catalogue uses, so that it can be compared field by field
// with what conn().columns() reports.
struct ExpectedColumn {
    QString name;
    db::TypeCode type;
    bool nullable;
    bool primaryKey;
    bool wide;  // memo, image or blob: past the 64 KB of TEXT and BLOB on MariaDB
};

// What the catalogue must report for one declaration on the connected database:
// the type word as that database receives it, its size, and the null and key words.
ExpectedColumn expectedColumn(const QString& field, bool mysql) {
    // Skips the column name, bare or in brackets or backticks, and captures the type word and, if
    // there is one, the length with its parentheses. From "[VALUE] varchar(10) NOT null" it takes
    // "varchar" and "(10)".
    static const QRegularExpression typeRe(
        QStringLiteral("^\\s*[\\[`]?[A-Za-z0-9_]+[\\]`]?\\s+([A-Za-z]+)\\s*(\\(\\s*\\d+\\s*\\))?"));
    // The declarations mix cases, as in "NOT null", so the null and key words are matched in any
    // case.
    static const QRegularExpression notNull(QStringLiteral("\\bnot\\s+null\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression key(QStringLiteral("\\bprimary\\s+key\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString def = DeclaredDefinition(field);
    const auto m = typeRe.match(def);
    EXPECT_TRUE(m.hasMatch()) << field.toStdString();
    QString word = m.captured(1).toUpper();
    // Decided before the words are replaced below: afterwards a MEMO would read TEXT and could not
    // be told from a column declared as TEXT.
    const bool wide = word == QLatin1String("MEMO") || word == QLatin1String("IMAGE") ||
                      word == QLatin1String("BLOB");
    if (mysql) {
        if (word == QLatin1String("MEMO")) word = QStringLiteral("TEXT");
        if (word == QLatin1String("DATE")) word = QStringLiteral("DATETIME");
        if (word == QLatin1String("IMAGE")) word = QStringLiteral("BLOB");
    }
    // The length goes back behind the type word, so VARCHAR and "(10)" are looked up as
    // VARCHAR(10). A type without a length is looked up by its word alone.
    const db::TypeCode type = db::typeOfDeclaration(word + m.captured(2));
    // A key column is never nullable, even when its declaration does not say not null.
    const bool pk = key.match(def).hasMatch();
    return {DeclaredColumnName(field), type, !pk && !notNull.match(def).hasMatch(), pk, wide};
}

// Recognises an index by the name IndexName builds from its table and columns, in any case, since
// a database may report names in another case than they were given.
bool listIndex(const QString& name) {
    for (const core::ListIndex& i : core::ListIndexes())
        if (core::IndexName(i.table, i.columns).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A declared name may carry brackets, as [COUNTER] does, while the catalogue is asked for the
// plain COUNTER.
QString bare(const QString& table) {
    return QString(table).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

}  // namespace

// Written down apart from the declarations, so a column lost or moved in them shows.
TEST(PermanentTables, EveryTableHasItsColumnsInDeclarationOrder) {
    // PermanentTables reads the database type at each call, so the type is set before the list is
    // fetched. Each table is compared with the shape at the same position: a table out of place
    // fails as surely as a missing one.
    for (const char* type : {"ACCESS", "SQL", "ORACLE", "MYSQL"}) {
        core::app().databaseType = QString::fromLatin1(type);
        const auto tables = PermanentTables();
        // The loop indexes both lists with the same number, so unequal sizes have to stop the test
        // before it starts.
        ASSERT_EQ(tables.size(), schematest::kTableShapes.size()) << type;
        for (size_t i = 0; i < tables.size(); ++i) {
            const auto& shape = schematest::kTableShapes[i];
            SCOPED_TRACE(std::string(type) + " " + shape.table);
            EXPECT_EQ(bare(tables[i].name), QString::fromLatin1(shape.table));
            ASSERT_EQ(tables[i].fields.size(), shape.columns);
            EXPECT_EQ(DeclaredColumnName(tables[i].fields.first()),
                      QString::fromLatin1(shape.first));
            EXPECT_EQ(DeclaredColumnName(tables[i].fields.last()), QString::fromLatin1(shape.last));
        }
    }
    // The type is shared by the whole process, and later tests expect to find ACCESS.
    core::app().databaseType = QStringLiteral("ACCESS");
}

TEST(PermanentTables, PicksThePerDatabaseDeclarationAtTheColumnsOwnPlace) {
    struct Case {
        const char* type;
        const char* table;
        int position;  // 1-based
        const char* declaration;
    };
    // Whole declarations are compared, blanks included. The column left of minilabel shows the
    // choice: backticks for MYSQL, a bare name for ORACLE, and brackets for a type that is not
    // known.
    static const Case cases[] = {
        {"ACCESS", "[COUNTER]", 2, "VALUE,[VALUE] varchar(10) NOT null  "},
        {"MYSQL", "COUNTER", 2, "VALUE,VALUE varchar(10) NOT null  "},
        {"ACCESS", "systun", 6, "value,[value] varchar(100) null"},
        {"MYSQL", "systun", 6, "value,value varchar(100) null"},
        {"ORACLE", "systun", 7, "remarks,remarks memo null"},
        {"SQL", "systun", 7, "remarks,[remarks] memo null"},
        {"ACCESS", "minilabel", 7, "top,[top]  FLOAT null  "},
        {"MYSQL", "minilabel", 8, "left,`left`  FLOAT null  "},
        {"ORACLE", "minilabel", 8, "left,left  FLOAT null  "},
        {"MYSQL", "testlib", 57, "condition,`condition` varchar(200) null"},
        {"SQL", "testlib", 57, "condition,condition varchar(200) null"},
        {"UNKNOWN", "minilabel", 8, "left,[left]  FLOAT null  "},
        {"SQL", "LabM", 3, "tdate,tdate dateTime null"},
        {"ACCESS", "LabM", 3, "tdate,tdate date null"},
        {"SQL", "LabM", 73, "CMarkdate,CMarkdate dateTime null"},
        {"MYSQL", "LabM", 73, "CMarkdate,CMarkdate date null"},
        {"ORACLE", "testlib", 119, "wordFile1,wordFile1 blob null"},
        {"MYSQL", "testlib", 128, "wordFile10,wordFile10 image null"},
        {"ORACLE", "PATIENT", 21, "dob,dob date null"},
        {"ACCESS", "PATIENT", 21, "dob,dob datetime null"},
        {"ACCESS", "LabTest", 20, "imageaddress,imageaddress memo null"},
        {"MYSQL", "LabTest", 20, "imageaddress,imageaddress varchar(2000) null"},
        {"ORACLE", "LabTest", 19, "PWordFile,PWordFile BLOB null"},
        {"ACCESS", "RepoSettings", 4, "val,[val] memo null"},
        {"SQL", "RepoSettings", 4, "val,val varchar(2000) null"},
        {"SQL", "accounts", 4, "vdate,[vdate] datetime  null"},
        {"ACCESS", "accounts", 6, "narr,[narr] memo  null"},
        {"ACCESS", "cCOUNTER", 1, "code,[code] char(3) null  "},
        {"SQL", "cCOUNTER", 2, "cVALUE,cVALUE varchar(10) null  "},
        {"ORACLE", "PAYMENT", 13, "narr,narr VARCHAR(4000)  null  "},
        {"SQL", "PAYMENT", 15, "Bdate,Bdate datetime  null  "},
        {"ORACLE", "Lab_Approval_Request", 6, "Approval_date,Approval_date date null"},
        {"SQL", "Lab_Approval_Selection_Details", 4, "Approval_date,Approval_date datetime null"},
        {"SQL", "LabTestGroups", 3, "CreateDate,CreateDate datetime"},
        {"ORACLE", "PrintLabel", 5, "labdate,labdate date"},
        // Wide enough for a password hash and for every user name.
        {"ACCESS", "USERROLE", 3, "lpass,lpass varchar(255) null  "},
        {"MYSQL", "LabM", 44, "canceluser,canceluser char(10)  null   "},
    };
    for (const Case& c : cases) {
        core::app().databaseType = QString::fromLatin1(c.type);
        const auto tables = PermanentTables();
        // The name must match exactly, brackets included, which is why the cases ask for
        // "[COUNTER]" under ACCESS and "COUNTER" under MYSQL.
        auto it = std::find_if(tables.begin(), tables.end(), [&](const TableDeclaration& t) {
            return t.name == QLatin1String(c.table);
        });
        ASSERT_NE(it, tables.end()) << c.type << " " << c.table;
        // The positions in the cases count from 1 and the list from 0, so position 8 reads element
        // 7.
        EXPECT_EQ(it->fields.at(c.position - 1), QString::fromLatin1(c.declaration))
            << c.type << " " << c.table;
    }
    core::app().databaseType = QStringLiteral("ACCESS");
}

TEST(PermanentTables, WidensANarrowColumnInEachDatabasesForm) {
    // Describes a column that should be 10 wide, with the type to give it. The same description
    // has to yield a different statement for each database.
    const NarrowColumn dcode{QStringLiteral("Corvantis_LabCounter"), QStringLiteral("Dcode"), 10,
                             QStringLiteral("varchar(10)")};
    struct Case {
        const char* type;
        const char* sql;
    };
    // ACCESS and SQL share one form, MYSQL says modify and repeats the null word, and ORACLE puts
    // the column in parentheses and leaves the null word out.
    static const Case cases[] = {
        {"ACCESS", "alter table Corvantis_LabCounter alter column Dcode varchar(10) null"},
        {"SQL", "alter table Corvantis_LabCounter alter column Dcode varchar(10) null"},
        {"MYSQL", "alter table Corvantis_LabCounter modify Dcode varchar(10) null"},
        {"ORACLE", "alter table Corvantis_LabCounter modify (Dcode varchar(10))"},
    };
    for (const Case& c : cases) {
        core::app().databaseType = QString::fromLatin1(c.type);
        EXPECT_EQ(WidenColumnSql(dcode), QString::fromLatin1(c.sql)) << c.type;
    }
    core::app().databaseType = QStringLiteral("ACCESS");
}

// Adds no set-up of its own, so each test decides what the database holds before EnsureSchema
// first runs.
class EnsureSchemaTest : public SchemaFixture {};

TEST_P(EnsureSchemaTest, EmptyDatabaseGetsEveryDeclaredColumnTheViewAndFirstRows) {
    EnsureSchema();

    // The declarations say MEMO, DATE and IMAGE where MariaDB has other types, so the expected
    // types depend on the backend.
    const bool mysql = !local();
    for (const TableDeclaration& t : PermanentTables()) {
        SCOPED_TRACE(t.name.toStdString());
        ASSERT_TRUE(conn().tableExists(bare(t.name)));
        const auto cols = conn().columns(bare(t.name));
        // Columns are compared by position from here on, so a different count ends the test before
        // an index can run past the end.
        ASSERT_EQ(int(cols.size()), t.fields.size());
        // Gathers the key columns in table order, to be compared with the columns of the index
        // that belongs to the key.
        QStringList keyColumns;
        for (int i = 0; i < t.fields.size(); ++i) {
            const ExpectedColumn e = expectedColumn(t.fields[i], mysql);
            SCOPED_TRACE(t.fields[i].toStdString());
            EXPECT_EQ(cols[i].name.toUpper(), e.name.toUpper());
            // A date may come back as one of two types, so it cannot go through the plain
            // comparison of the other columns.
            if (e.type.type == db::ado::Date) {
                // The ODBC driver reports a date column as a time stamp.
                EXPECT_TRUE(cols[i].type == db::ado::Date || cols[i].type == db::ado::DBTimeStamp)
                    << cols[i].type;
            } else {
                EXPECT_EQ(cols[i].type, e.type.type);
            }
            if (mysql && e.wide) {
                // The long types, past the 64 KB of TEXT and BLOB.
                EXPECT_GE(cols[i].size, 16777216);
            } else if (mysql && e.type.type == db::ado::LongVarWChar) {
                // A column declared as TEXT itself stays at the 65535 bytes of that type; only
                // memo, image and blob are widened.
                EXPECT_EQ(cols[i].size, 65535);
            } else {
                EXPECT_EQ(cols[i].size, e.type.size);
            }
            EXPECT_EQ(cols[i].primaryKey, e.primaryKey);
            // Whether a column takes Null is compared only outside the key.
            if (e.primaryKey) {
                keyColumns << cols[i].name.toUpper();
            } else {
                EXPECT_EQ(cols[i].nullable, e.nullable);
            }
        }
        // No index is declared: besides the lists' own (ListIndexes), the only one a
        // table may have is its key's.
        for (const db::IndexInfo& ix : conn().indexes(bare(t.name))) {
            // What remains after the list indexes has to be unique and cover exactly the key
            // columns. In a table without a key that list is empty, so any further index fails
            // here.
            if (listIndex(ix.name)) continue;
            EXPECT_TRUE(ix.primaryKey || ix.unique) << ix.name.toStdString();
            EXPECT_EQ(ix.columns.join(',').toUpper(), keyColumns.join(','))
                << ix.name.toStdString();
        }
    }

    EXPECT_TRUE(PatientViewExists());
    db::Recordset sms = conn().query(QStringLiteral("select serviceurl, siteurl from SMS_URL"));
    ASSERT_EQ(sms.recordCount(), 1);
    EXPECT_EQ(sms.value(0).toText(), seedValues().smsServiceUrl);
    EXPECT_EQ(sms.value(1).toText(), seedValues().smsSiteUrl);
    // Sorted by name, LNO comes before PNO, so the rows can be read in a fixed order. The names
    // are trimmed before they are compared.
    db::Recordset counters =
        conn().query(QStringLiteral("select NAME, VALUE from COUNTER order by NAME"));
    ASSERT_EQ(counters.recordCount(), 2);
    EXPECT_EQ(counters.value(0).toText().trimmed(), QStringLiteral("LNO"));
    EXPECT_EQ(counters.value(1).toText(), QStringLiteral("L00000001"));
    counters.moveNext();
    EXPECT_EQ(counters.value(0).toText().trimmed(), QStringLiteral("PNO"));
    EXPECT_EQ(counters.value(1).toText(), QStringLiteral("P00000001"));
}

// The generation number moves when a statement changes the schema, so an equal number before and
// after shows that the second run found nothing to create or alter. The row counts show that the
// first rows were not inserted again.
TEST_P(EnsureSchemaTest, SecondRunChangesNothing) {
    EnsureSchema();
    const std::uint64_t generation = conn().schemaGeneration();
    const int tables = int(conn().tables().size());

    EnsureSchema();

    EXPECT_EQ(conn().schemaGeneration(), generation)
        << "a CREATE or ALTER ran on an up-to-date database";
    EXPECT_EQ(int(conn().tables().size()), tables);
    EXPECT_EQ(rows(QStringLiteral("SMS_URL")), 1);
    EXPECT_EQ(rows(QStringLiteral("COUNTER")), 2);
}

// Every old table gets a row before the upgrade. A table that was dropped and made anew instead of
// altered would show up as a lost row.
TEST_P(EnsureSchemaTest, OlderDatabaseIsUpgradedInPlaceWithoutLosingARow) {
    // An older layout: tables short of their later columns, and columns narrower
    // than they are now.
    conn().execute(QStringLiteral(
        "create table testlib (code char(8) not null primary key, name char(40) null)"));
    conn().execute(QStringLiteral("insert into testlib (code, name) values ('HB', 'Haemoglobin')"));
    conn().execute(
        QStringLiteral("create table minilabel (code char(30) null, mcode char(30) null)"));
    conn().execute(QStringLiteral("insert into minilabel (code, mcode) values ('I1', 'S1')"));
    conn().execute(QStringLiteral(
        "create table Corvantis_LabCounter (Dcode varchar(8) null, cval char(10) null)"));
    conn().execute(QStringLiteral("insert into Corvantis_LabCounter values ('HAEMATO', 'H0001')"));
    conn().execute(
        QStringLiteral("create table USERROLE (username varchar(10) null, role varchar(10) null, "
                       "lpass varchar(10) null)"));
    conn().execute(QStringLiteral("insert into USERROLE values ('ANNA', 'USER', 'SECRET')"));
    conn().execute(QStringLiteral(
        "create table LabM (labno char(10) not null primary key, canceluser char(8) null)"));
    conn().execute(QStringLiteral("insert into LabM values ('L00000001', 'ANNA')"));
    conn().execute(
        QStringLiteral("create table Payment (rectno char(10) not null primary key, "
                       "pcode char(8) null)"));
    conn().execute(QStringLiteral("insert into Payment values ('R-00000001', 'P0000001')"));
    conn().execute(QStringLiteral(
        "create table LabTest (labno char(10) null, tcode char(8) null, tval varchar(50) null)"));
    conn().execute(QStringLiteral("insert into LabTest values ('L00000001', 'FT4', '0.85')"));

    EnsureSchema();

    // Built after EnsureSchema, so it describes the upgraded tables. It is given the names of
    // those whose columns are looked up below.
    const SchemaCatalogue after(conn(),
                                {QStringLiteral("testlib"), QStringLiteral("minilabel"),
                                 QStringLiteral("Corvantis_LabCounter"), QStringLiteral("USERROLE"),
                                 QStringLiteral("LabM"), QStringLiteral("Payment")});
    // column() answers nullptr for a column that is not there. These three were missing from the
    // old testlib and must have been added.
    for (const char* column : {"PRESAMPLE", "method", "wordFile10"})
        EXPECT_NE(after.column(QStringLiteral("testlib"), QString::fromLatin1(column)), nullptr)
            << column;
    for (const char* column : {"symb", "nbarwidth", "top", "left"})
        EXPECT_NE(after.column(QStringLiteral("minilabel"), QString::fromLatin1(column)), nullptr)
            << column;
    // Asserted first, because the next check reads through the pointer.
    ASSERT_NE(after.column(QStringLiteral("Corvantis_LabCounter"), QStringLiteral("Dcode")),
              nullptr);
    EXPECT_EQ(after.column(QStringLiteral("Corvantis_LabCounter"), QStringLiteral("Dcode"))->size,
              10);
    ASSERT_NE(after.column(QStringLiteral("USERROLE"), QStringLiteral("lpass")), nullptr);
    // The old lpass held 10 characters and has to hold 255 now, without a change to the text
    // stored in it.
    EXPECT_EQ(after.column(QStringLiteral("USERROLE"), QStringLiteral("lpass"))->size, 255);

    ASSERT_NE(after.column(QStringLiteral("LabM"), QStringLiteral("canceluser")), nullptr);
    EXPECT_EQ(after.column(QStringLiteral("LabM"), QStringLiteral("canceluser"))->size, 10);
    EXPECT_NE(after.column(QStringLiteral("LabM"), QStringLiteral("CMarkdate")), nullptr);
    EXPECT_EQ(rows(QStringLiteral("LabM")), 1);
    // The register holds a patient code of the width patient codes have.
    ASSERT_NE(after.column(QStringLiteral("Payment"), QStringLiteral("pcode")), nullptr);
    EXPECT_EQ(after.column(QStringLiteral("Payment"), QStringLiteral("pcode"))->size, 10);
    EXPECT_EQ(rows(QStringLiteral("Payment")), 1);
    // A result saved before its range was kept with it has none stored (all Null),
    // and prints against today's range.
    db::Recordset r = conn().query(
        QStringLiteral("select tval, ResLBound, ResUBound, ResUnits, PrintedOn from LabTest"));
    // One row shows that LabTest was extended in place. Its old value has to be there still.
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.value(0).toText(), QStringLiteral("0.85"));
    // Fields 1 to 4 are the columns the old LabTest did not have, so the row saved earlier holds
    // Null in each of them.
    for (int c = 1; c <= 4; ++c) EXPECT_TRUE(r.value(c).isNull()) << c;

    db::Recordset t = conn().query(QStringLiteral("select code, name, method from testlib"));
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.value(1).toText().trimmed(), QStringLiteral("Haemoglobin"));
    EXPECT_TRUE(t.value(2).isNull());
    EXPECT_EQ(rows(QStringLiteral("minilabel")), 1);
    db::Recordset c = conn().query(QStringLiteral("select Dcode, cval from Corvantis_LabCounter"));
    ASSERT_EQ(c.recordCount(), 1);
    EXPECT_EQ(c.value(0).toText(), QStringLiteral("HAEMATO"));
    EXPECT_EQ(c.value(1).toText().trimmed(), QStringLiteral("H0001"));
    db::Recordset u = conn().query(QStringLiteral("select username, lpass from USERROLE"));
    ASSERT_EQ(u.recordCount(), 1);
    EXPECT_EQ(u.value(1).toText().trimmed(), QStringLiteral("SECRET"));

    // The widened columns hold what the narrow ones could not.
    conn().execute(
        QStringLiteral("insert into Corvantis_LabCounter (Dcode) values ('MICROBIOLO')"));
    // MICROBIOLO has 10 characters, two more than the old varchar(8) could take. The pattern
    // leaves out the HAEMATO row that was there before.
    db::Recordset wide = conn().query(
        QStringLiteral("select Dcode from Corvantis_LabCounter where Dcode like 'MICRO%'"));
    ASSERT_EQ(wide.recordCount(), 1);
    EXPECT_EQ(wide.value(0).toText(), QStringLiteral("MICROBIOLO"));
}

// The old columns have the short types, so this covers the change of an existing column and not
// just the creation of a new one.
TEST_P(EnsureSchemaTest, TextAndPictureColumnsHoldMoreThan64KilobytesOnTheServer) {
    if (local()) GTEST_SKIP() << "the local file keeps any size";
    // An older database: a document and a header in the 64 KB types.
    conn().execute(QStringLiteral(
        "create table LabTest (labno char(10) null, tcode char(10) null, PWordFile BLOB null)"));
    conn().execute(QStringLiteral("create table historypageset (hdr TEXT null, ftr TEXT null)"));
    conn().execute(QStringLiteral("insert into historypageset (hdr) values ('kept')"));

    EnsureSchema();

    // Both sizes lie above the 65535 bytes that BLOB and TEXT can hold, so neither value would fit
    // in the old columns.
    const QByteArray document(100000, 'd');
    const QString header(70000, QLatin1Char('h'));
    conn().execute(QStringLiteral("insert into LabTest (labno, PWordFile) values ('L1', ?)"),
                   {document});
    conn().execute(QStringLiteral("update historypageset set ftr = ?"), {header});
    EXPECT_EQ(conn().query(QStringLiteral("select PWordFile from LabTest")).value(0).asBytes(),
              document);
    db::Recordset h = conn().query(QStringLiteral("select hdr, ftr from historypageset"));
    // The header stored before the upgrade has to survive the change of its column's type.
    EXPECT_EQ(h.value(0).toText(), QStringLiteral("kept"));
    EXPECT_EQ(h.value(1).toText(), header);
    // A database made now has the long types from the start.
    const std::uint64_t generation = conn().schemaGeneration();
    // A widened column has to be recognised as finished; if it were not, every start would alter
    // the table again.
    EnsureSchema();
    EXPECT_EQ(conn().schemaGeneration(), generation);
}

// EnsureSchema has to go on after an error: one table it cannot fill must not keep the others from
// being made.
TEST_P(EnsureSchemaTest, AFailingStatementIsReportedAndTheLaterTablesAreStillCreated) {
    // An SMS_URL of another shape refuses the two-value insert of the default row.
    conn().execute(QStringLiteral(
        "create table SMS_URL (serviceurl varchar(100) null, siteurl varchar(100) null, "
        "extra varchar(10) null)"));
    // The message is announced before the run. That pending() is false afterwards shows that it
    // was really shown.
    prompter_.expectMessageContaining(QString());  // the database's own words

    EnsureSchema();

    EXPECT_FALSE(prompter_.pending());
    EXPECT_EQ(rows(QStringLiteral("SMS_URL")), 0);
    // These tables, the view and the counters have to be there although the insert into SMS_URL
    // failed.
    for (const char* table :
         {"QV_OnlineUserAccount", "LabTestGroups", "SMSHistory", "UPLOADWEBSERVICE"})
        EXPECT_TRUE(conn().tableExists(QString::fromLatin1(table))) << table;
    EXPECT_TRUE(PatientViewExists());
    EXPECT_EQ(rows(QStringLiteral("COUNTER")), 2);
    // The failure is also written to the log file, with the name of the table in it.
    EXPECT_TRUE(folder_.read(QStringLiteral("Error.txt")).contains(QStringLiteral("SMS_URL")));
}

// The row named lno has to pass for LNO, so only PNO is added. A second LNO would make three rows,
// with a fresh number beside the one in use.
TEST_P(EnsureSchemaTest, CounterNamesCountWhateverTheirCase) {
    EnsureSchema();
    conn().execute(QStringLiteral("delete from COUNTER"));
    conn().execute(QStringLiteral("insert into COUNTER values ('lno', 'L00000420')"));

    EnsureSchema();

    // Sorted by value, L00000420 comes before P00000001, so the kept counter is read first and the
    // added one second.
    db::Recordset rs =
        conn().query(QStringLiteral("select NAME, VALUE from COUNTER order by VALUE"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(1).toText(), QStringLiteral("L00000420"));
    rs.moveNext();
    EXPECT_EQ(rs.value(0).toText().trimmed(), QStringLiteral("PNO"));
}

// A view the program did not make is left as it is, even though its table LabM gains columns in
// the same run.
TEST_P(EnsureSchemaTest, AnExistingPatientViewIsKept) {
    conn().execute(QStringLiteral("create table LabM (labno char(10) null)"));
    conn().execute(QStringLiteral("create view VIEWLABPATIENTS as select labno from LabM"));

    EnsureSchema();

    // The condition is false for every row, so the query reads no data and only tells how many
    // columns the view has. One column means it was not replaced.
    db::Recordset rs = conn().query(QStringLiteral("select * from VIEWLABPATIENTS where 1=2"));
    EXPECT_EQ(rs.fieldCount(), 1);
}

// A booking's labels printed through the view show what a sample label shows: the
// view carries the columns of printlabel that the automatic label names.
TEST_P(EnsureSchemaTest, ThePatientViewCarriesTheColumnsOfTheAutomaticLabel) {
    // The three bookings cover the cases of the view: LB1 has a patient and a small i as its type,
    // LB2 names a patient that does not exist, and LB3 has a type the view has no word for.
    EnsureSchema();
    conn().execute(
        QStringLiteral("insert into patient (code, name, age, sex) values ('P1', 'Asha Rao', 45, "
                       "'F')"));
    const base::DateTime booked = base::DateTime::fromParts(2026, 3, 5, 10, 30);
    conn().execute(QStringLiteral("insert into labm (labno, pcode, tdate, mrdtype, cashval, "
                                  "testnames) values ('LB1', 'P1', ?, 'i', 'CASH', 'Haemoglobin')"),
                   {base::Value(booked)});
    conn().execute(
        QStringLiteral("insert into labm (labno, pcode, mrdtype, cashval) values "
                       "('LB2', 'NOBODY', 'O', 'CREDIT')"));
    conn().execute(
        QStringLiteral("insert into labm (labno, pcode, mrdtype) values ('LB3', 'P1', "
                       "'X')"));
    db::Recordset rs = conn().query(QStringLiteral(
        "select name, ageSex, ltype, paymentType, lgroup, labdate from VIEWLABPATIENTS order by "
        "labno"));
    // name, ageSex, ltype, paymentType, lgroup
    using Row = std::array<const char*, 5>;
    // A small i reads IPD and a capital O reads OPD, while X gives an empty text. Age 45 and sex F
    // join to "45/F"; without a patient only the slash remains, and the booking still has its row.
    const Row expected[] = {{"Asha Rao", "45/F", "IPD", "CASH", "Haemoglobin"},
                            {"", "/", "OPD", "CREDIT", ""},
                            {"Asha Rao", "45/F", "", "", ""}};
    for (const Row& e : expected) {
        ASSERT_FALSE(rs.eof());
        // Only the first five fields are texts. The sixth, labdate, is compared as a date further
        // down.
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(core::ToStr(rs.value(f)).trimmed(), QString::fromLatin1(e[size_t(f)]))
                << rs.field(f).name.toStdString() << " of " << e[2];
        rs.moveNext();
    }
    // The loop left the recordset behind the last row, so it goes back to LB1, the booking that
    // was given a date.
    rs.moveFirst();
    EXPECT_EQ(core::ToDate(rs.value(5)), booked);
}

// The counterpart of the test that keeps an existing view: this one has the exact columns of the
// program's own earlier view, so it has to be replaced.
TEST_P(EnsureSchemaTest, TheProgramsFirstPatientViewIsMadeAnewWithTheLabelsColumns) {
    EnsureSchema();
    // The first run made the tables that the old view selects from. Its own view has to go before
    // the old one can take the name.
    conn().execute(QStringLiteral("drop view VIEWLABPATIENTS"));
    conn().execute(QStringLiteral(
        "Create View VIEWLABPATIENTS as  Select Patient.Code as PatientCode,Patient.name as "
        "PatientName, Patient.age as PatientAge,sex,addr1,addr2,addr3,phone1,mobile,  Labm.tdate "
        "as LabBookDate,LAbm.Labno,Labm.Amt,ConsName,TestNames from  Labm left outer join patient "
        "on Labm.pcode=patient.code "));

    EnsureSchema();

    db::Recordset rs = conn().query(QStringLiteral("select * from VIEWLABPATIENTS where 1=2"));
    // Names are gathered in small letters, so the checks do not depend on the case in which a
    // database reports them.
    QStringList names;
    for (int f = 0; f < rs.fieldCount(); ++f) names << rs.field(f).name.toLower();
    // The new view still starts with the two columns the old one started with, and the label's
    // columns come in addition.
    EXPECT_EQ(names.mid(0, 2), QStringList({"patientcode", "patientname"}));
    for (const char* c : {"name", "agesex", "labdate", "lgroup", "ltype", "paymenttype"})
        EXPECT_TRUE(names.contains(QLatin1String(c))) << c;
}

// Runs each TEST_P of this suite on both backends, so a difference between them shows as a failure
// under one backend's name.
INSTANTIATE_TEST_SUITE_P(Backends, EnsureSchemaTest,
                         testing::Values(Backend::LocalFile, Backend::MariaDb),
                         schematest::backendName);
