/*
 * Runs the consultant lookups, the store bill signs and the link to the hospital's database
 * against a local database in a temporary program folder. The fixture puts its connection into
 * core::app(), because the functions called here are given none. The link tests write a QVCONN
 * file into the folder, call ConnectHospitalLink and look at the hospitalConnection it leaves.
 * core::app() outlives a test, so both connections are dropped after it.
 */
#include <gtest/gtest.h>

#include "app/core/AppState.h"
#include "app/core/StoreBills.h"
#include "app/shell/HospitalLink.h"
#include "app/shell/InstallationConfig.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

class HospitalLink : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        core::app().sharedConnection = conn;
        core::app().databaseType = "ACCESS";
        conn->execute(
            "create table consmast (code varchar(10), name varchar(50), pre varchar(10), notinuse "
            "integer, "
            "spl varchar(10), grp varchar(10), rate float)");
        conn->execute("create table service (code varchar(10))");
        // The three rows differ on purpose: a prefix with blanks around it, a prefix of blanks
        // with a NULL notinuse, and an empty name.
        conn->execute("insert into consmast values ('D1', 'Mehta', ' Dr. ', 0, 'S1', 'G', 500)");
        conn->execute("insert into consmast values ('D2', 'Rao', '  ', null, 'S1', 'G', 300)");
        conn->execute("insert into consmast values ('D3', '', '', 1, 'S1', 'G', 0)");
        conn->execute("insert into service values ('D1')");
        conn->execute("insert into service values ('D2')");
    }
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().hospitalConnection.reset();
    }
    // Declared before conn, so it is destroyed after it: the connection is let go before the
    // folder.
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

TEST_F(HospitalLink, ConsultantNameCarriesItsPrefixOrFallsBackToTheCode) {
    EXPECT_EQ(shell::ConsultantNameWithPrefix("D1"), "Dr. Mehta");
    EXPECT_EQ(shell::ConsultantNameWithPrefix("D2"), "Rao");
    EXPECT_EQ(shell::ConsultantNameWithPrefix("D3"), "D3");
    // No such row exists, so the code itself comes back, and the quote in it does not upset the
    // lookup.
    EXPECT_EQ(shell::ConsultantNameWithPrefix("O'X"), "O'X");
}

TEST_F(HospitalLink, StoreBillSignCountsLiveLinesByMovement) {
    EXPECT_EQ(core::StoreBillSignExpr(" r "), core::StoreBillSignExpr("R"));
    // An unknown mode gives an empty text, which would leave "qty * ()" in a query; test for it
    // before building one.
    EXPECT_EQ(core::StoreBillSignExpr("X"), "");
    conn->execute("create table storebilltr (ri char(1), cancel char(1), qty float)");
    // The quantities differ so much that a wrongly counted row shows in the total: the cancelled
    // one would add 100, the unknown movement 1000.
    const char* rows[] = {"('R', null, 10)",  "('S', 'N', 5)",   "('I', null, 3)",
                          "('X', null, 7)",   "('O', null, 11)", "('R', 'Y', 100)",
                          "('Z', null, 1000)"};
    for (const char* r : rows) conn->execute(QString("insert into storebilltr values ") + r);
    auto sum = [&](const QString& mode) {
        return conn
            ->query(" select sum(qty * (" + core::StoreBillSignExpr(mode) + ")) from storebilltr")
            .value(0)
            .toDouble();
    };
    EXPECT_EQ(sum(""), 10 + 5 - 3);
    EXPECT_EQ(sum("R"), 15);
    EXPECT_EQ(sum("I"), 3);
}

TEST_F(HospitalLink, PickConsultantReturnsAnInUseConsultantWithoutAList) {
    QString code = "D1";
    auto d = shell::PickConsultant(code, false, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Name, "Mehta");
    EXPECT_EQ(d->rate, 500);
}

TEST_F(HospitalLink, AnAccessDatabaseThatOpensWithoutALoginIsNotLinked) {
    testsupport::ScriptedPrompter prompts;
    folder.write("qvconn.TXT", ("Driver={Microsoft Access Driver (*.mdb)};DBQ=" +
                                folder.file("Corvantis.mdb") + ";||ACCESS||\r\n")
                                   .toUtf8());
    EXPECT_FALSE(shell::ConnectHospitalLink());
    EXPECT_EQ(core::app().hospitalConnection, nullptr);
}

TEST_F(HospitalLink, ARefusedConnectionIsReportedAndLeavesNoLink) {
    testsupport::ScriptedPrompter prompts;
    // The driver manager's own words follow the fixed sentence with nothing between them.
    prompts.expectMessage(
        "No connection can be made based on entry in QVCONN.txt[unixODBC][Driver Manager]Can't "
        "open lib 'No Such Driver' : file not found");
    folder.write("QVCONN.txt", "DRIVER={No Such Driver};SERVER=nowhere;||SQL||\r\n");
    EXPECT_FALSE(shell::ConnectHospitalLink());
    EXPECT_EQ(core::app().hospitalConnection, nullptr);
}

TEST_F(HospitalLink, LinksWithTheUserQvAndTheDatabasePassword) {
    testsupport::MariaDbDatabase hospital;
    REQUIRE_MARIADB(hospital);
    // Users belong to the server, not to one database, so this one may be there from an earlier
    // run. It then keeps its old password, so a change here needs that user dropped first.
    hospital.connection()->execute(
        "CREATE USER IF NOT EXISTS 'QV'@'localhost' IDENTIFIED BY 'Hosp1tal2024xy'");
    hospital.connection()->execute("GRANT ALL ON " + hospital.name() + ".* TO 'QV'@'localhost'");
    // Has to come before the link is made: the entry written below holds no password.
    shell::InstallationConfig::setDatabasePassword("Hosp1tal2024xy");
    const QString head = QString("DRIVER={%1};SOCKET=%2;DATABASE=%3;")
                             .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"),
                                  qEnvironmentVariable("CORV_MARIADB_SOCKET"), hospital.name());
    folder.write("QVCONN.txt", (head + "||MYSQL||\r\n").toUtf8());
    testsupport::ScriptedPrompter prompts;
    ASSERT_TRUE(shell::ConnectHospitalLink());
    ASSERT_NE(core::app().hospitalConnection, nullptr);
    EXPECT_EQ(
        core::app().hospitalConnection->query("select current_user()").value(0).toText().left(3),
        "QV@");
    // The password is kept sealed, not as typed.
    EXPECT_FALSE(folder.read("Corvantis.conf").contains("Hosp1tal2024xy"));
}

}  // namespace
