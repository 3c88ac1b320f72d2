/*
 * Checks the first rows that SeedDefaultRows, EnsureReportingType and SetMissingDepartmentTypes
 * write, on the local file and on MariaDB. Each test starts from a database whose schema the
 * set-up has already made, puts in rows an installation might have, calls the seeding and reads
 * the tables back over the same connection. The seed values live in the object that seedValues()
 * returns, which outlives a single test, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include "SchemaFixture.h"
#include "app/core/schema/DefaultRows.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/schema/ReportingTypes.h"
#include "app/core/schema/SeedValues.h"
#include "platform/crypto/PasswordHash.h"

using namespace core;
using schematest::Backend;
using schematest::SchemaFixture;

namespace {

class DefaultRowsTest : public SchemaFixture {
protected:
    // A skip or a fatal failure in the base set-up only returns from that function, so both are
    // asked about here; otherwise EnsureSchema would run on a set-up that never finished.
    void SetUp() override {
        SchemaFixture::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) EnsureSchema();
    }

    // First column of every row, trimmed because fixed-width columns can come back padded with
    // blanks. A query without rows gives an empty list.
    QStringList column(const QString& sql) {
        QStringList out;
        db::Recordset rs = conn().query(sql);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(0).toText().trimmed();
        return out;
    }
};

}  // namespace

TEST_P(DefaultRowsTest, NewDatabaseGetsBlankFormatsDefaultUsersAndPrefixes) {
    SeedDefaultRows();

    EXPECT_EQ(rows(QStringLiteral("rformat")), 1);
    EXPECT_EQ(rows(QStringLiteral("Dosformat")), 1);
    db::Recordset users =
        conn().query(QStringLiteral("select username, lpass, role, Notinuse from USERROLE"));
    // The checks below read the current row, so a wrong count has to end the test here.
    ASSERT_EQ(users.recordCount(), 2);
    EXPECT_EQ(users.value(0).toText(), seedValues().managerUser);
    EXPECT_NE(users.value(1).toText(), seedValues().managerPassword)
        << "a password stored in clear";
    EXPECT_TRUE(crypto::verifyPassword(seedValues().managerPassword, users.value(1).toText()));
    EXPECT_EQ(users.value(2).toText(), QStringLiteral("MANAGER"));
    EXPECT_EQ(users.value(3).toInteger(), 0);
    users.moveNext();
    EXPECT_EQ(users.value(0).toText(), seedValues().plainUser);
    EXPECT_EQ(users.value(2).toText(), QStringLiteral("USER"));
    // Out of use until the manager gives it a password of its own.
    EXPECT_EQ(users.value(3).toInteger(), 1);
    EXPECT_TRUE(crypto::verifyPassword(seedValues().plainPassword, users.value(1).toText()));
    EXPECT_EQ(column(QStringLiteral("select code from PrefixMas")),
              QStringList({"Mr.", "Mrs.", "Ms.", "Miss", "Mast.", "Baby", "Master"}));

    // A second start only reads.
    SeedDefaultRows();
    EXPECT_EQ(rows(QStringLiteral("rformat")), 1);
    EXPECT_EQ(rows(QStringLiteral("Dosformat")), 1);
    EXPECT_EQ(rows(QStringLiteral("USERROLE")), 2);
    EXPECT_EQ(rows(QStringLiteral("PrefixMas")), 7);
}

// USERROLE has a user but no manager, so only the manager is added: the count goes from 1 to 2,
// and would be 3 had the plain user come too. PrefixMas and rformat hold a row each and get no
// more.
TEST_P(DefaultRowsTest, UsersWithoutAManagerGetTheManagerAndPrefixesAreLeftAlone) {
    conn().execute(QStringLiteral(
        "insert into USERROLE (username, lpass, role) values ('ANNA', 'X', 'USER')"));
    conn().execute(QStringLiteral("insert into PrefixMas (code) values ('Dr.')"));
    conn().execute(QStringLiteral("insert into rformat (RepWnHD) values ('{\\rtf1 head}')"));

    SeedDefaultRows();

    EXPECT_EQ(column(QStringLiteral("select username from USERROLE where role='MANAGER'")),
              QStringList{seedValues().managerUser});
    EXPECT_EQ(rows(QStringLiteral("USERROLE")), 2);
    EXPECT_EQ(column(QStringLiteral("select code from PrefixMas")), QStringList{"Dr."});
    EXPECT_EQ(rows(QStringLiteral("rformat")), 1);
}

// The quotes in both values would break any statement they were pasted into, so finding them
// stored whole shows that they travel as data. The password is seeded in small letters and
// verified in capitals: the hash has to match the capital form.
TEST_P(DefaultRowsTest, TheSeededValuesAreTheInstallationsNotTheProgramsOwn) {
    seedValues().managerUser = QStringLiteral("O'HARA");
    seedValues().managerPassword = QStringLiteral("x'); drop table USERROLE; --");
    SeedDefaultRows();
    // Put back before the assertions, because a failed ASSERT leaves the test and the changed
    // values would reach the tests after it.
    seedValues() = SeedValues();

    db::Recordset rs =
        conn().query(QStringLiteral("select username, lpass from USERROLE where role='MANAGER'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(0).toText(), QStringLiteral("O'HARA"));
    EXPECT_TRUE(crypto::verifyPassword(QStringLiteral("X'); DROP TABLE USERROLE; --"),
                                       rs.value(1).toText()));
}

// The code decides: L keeps the name Tables although another is offered, and the second call for X
// finds the row of the first.
TEST_P(DefaultRowsTest, ReportingTypesAreAddedOnlyWhenMissing) {
    conn().execute(QStringLiteral("insert into DTypMaster (code, name) values ('L', 'Tables')"));

    EnsureReportingType(QStringLiteral("L"), QStringLiteral("Tabular Type"));
    EnsureReportingType(QStringLiteral("X"), QStringLiteral("Paragraph Type"));
    EnsureReportingType(QStringLiteral("X"), QStringLiteral("Paragraph Type"));

    EXPECT_EQ(column(QStringLiteral("select name from DTypMaster order by code")),
              QStringList({"Tables", "Paragraph Type"}));
}

// L and x are kept as they stand. Null, empty, blank and T are replaced, by L for the LAB
// department and by X for the others here.
TEST_P(DefaultRowsTest, DepartmentsWithoutAValidTypeGetOne) {
    struct Case {
        const char* code;
        const char* type;  // nullptr: Null
        const char* expected;
    };
    static const Case cases[] = {
        // Codes compare without case and trailing blanks, so "lab " stands for "LAB" too.
        {"lab ", nullptr, "L"}, {"HAEM", "T", "X"}, {"MICRO", "x", "x"},
        {"O'NEIL", "", "X"},    {"BIO", "L", "L"},  {"SERO", " ", "X"},
    };
    db::Statement ins = conn().prepare(
        QStringLiteral("insert into Dept (code, Dtyp, isUploaded) values (?, ?, 1)"));
    for (const Case& c : cases)
        ins.execute({base::Value(QString::fromLatin1(c.code)),
                     c.type ? base::Value(QString::fromLatin1(c.type)) : base::Value::null()});

    SetMissingDepartmentTypes();

    for (const Case& c : cases) {
        db::Recordset rs =
            conn().query(QStringLiteral("select Dtyp, isUploaded from Dept where code = ?"),
                         {base::Value(QString::fromLatin1(c.code))});
        ASSERT_EQ(rs.recordCount(), 1) << c.code;
        EXPECT_EQ(rs.value(0).toText(), QString::fromLatin1(c.expected)) << c.code;
        // Null counts as empty here. HAEM goes from T to X, so its isUploaded must fall from 1 to
        // 0, while BIO keeps both its L and its 1.
        const bool changed =
            QString::fromLatin1(c.expected) != QString::fromLatin1(c.type ? c.type : "");
        EXPECT_EQ(rs.value(1).toDouble(), changed ? 0.0 : 1.0) << c.code;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DefaultRowsTest,
                         testing::Values(Backend::LocalFile, Backend::MariaDb),
                         schematest::backendName);
