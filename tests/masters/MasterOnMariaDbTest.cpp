/*
 * Runs the panel master against a MariaDB server through one chain of steps: a refused duplicate,
 * an add, an edit, a refused delete and a confirmed one. Each step relies on the rows left by the
 * one before, and the outcome is read back with separate queries. The shared connection, database
 * type and hooks are set and put back here, as the fixture is not used.
 */
#include "MasterFixture.h"
#include "app/masters/MasterDefinitions.h"
#include "support/MariaDb.h"

namespace {

TEST(MasterOnMariaDb, PanelMasterAddsEditsAndGuardsItsRowsOnTheServer) {
    testsupport::MariaDbDatabase maria;
    REQUIRE_MARIADB(maria);
    db::ConnectionPtr conn = maria.connection();
    // MariaDB has no memo type, so the memo columns are text here. The last three tables are there
    // because deleting a panel looks for its code in them.
    for (const char* sql : {
             "create table Panel (code char(8) not null primary key, Name char(50), panelline "
             "text, Address text, "
             "Address2 text, Address3 text, Tinno char(20), isuploaded integer)",
             "create table labm (labno varchar(12), panel char(10))",
             "create table PanelRate (TCode char(10), Panel char(10), Rate double)",
             "create table PATIENT (CODE char(10) not null primary key, panel char(8))",
         })
        conn->execute(QString::fromUtf8(sql));
    // The code is stored in lower case so that typing P1 later tests the comparison; the doubled
    // quote is SQL for a single one.
    conn->execute("insert into Panel (code, Name, isuploaded) values ('p1', 'O''Brien & Co', 1)");
    core::app().sharedConnection = conn;
    core::app().databaseType = "MYSQL";
    masters::RegisterFieldHooks();

    testsupport::ScriptedPrompter prompts;
    masters::dbformgrid* s = masters::ShowPanelMaster();
    ASSERT_TRUE(s);
    auto text = [s](int n) { return s->findChild<QLineEdit*>(QStringLiteral("Text0_%1").arg(n)); };
    EXPECT_EQ(text(2)->text(), "O'Brien & Co");
    QTest::mouseClick(s->findChild<QPushButton*>("New"), Qt::LeftButton);
    text(1)->setText("P1");
    prompts.expectMessage("This value P1 already exists ");
    QTest::mouseClick(s->findChild<QPushButton*>("OK"), Qt::LeftButton);
    ASSERT_TRUE(s->inEntry()) << "codes compare without regard to case";
    text(1)->setText("P2");
    // The value holds one backslash and two quotes. By default MariaDB reads a backslash in a
    // literal as an escape, so the name comes back whole only if the save allowed for that.
    text(2)->setText("Back\\slash 'quoted'");
    QTest::mouseClick(s->findChild<QPushButton*>("OK"), Qt::LeftButton);
    ASSERT_FALSE(s->inEntry());
    db::Recordset rs = conn->query("select Name, isuploaded from Panel where code = 'P2'");
    EXPECT_EQ(rs.value(0).toText(), "Back\\slash 'quoted'");
    EXPECT_EQ(rs.value(1).toText(), "0");

    // moveToCode() only picks the row; ShowRecord() follows so that Edit starts from p1's values.
    ASSERT_TRUE(s->moveToCode("p1"));
    s->ShowRecord();
    QTest::mouseClick(s->findChild<QPushButton*>("Edit"), Qt::LeftButton);
    text(2)->setText("Renamed");
    QTest::mouseClick(s->findChild<QPushButton*>("OK"), Qt::LeftButton);
    EXPECT_EQ(s->statusText(), "Record Updated");
    EXPECT_EQ(conn->query("select Name from Panel where code = 'p1'").value(0).toText(), "Renamed");

    // The rate names P1 while the panel is stored as p1, so the refusal must ignore case as well.
    conn->execute("insert into PanelRate (TCode, Panel, Rate) values ('T1', 'P1', 10)");
    prompts.expectMessage("This Record can not be deleted. Some Entry Exist in PanelRate");
    QTest::mouseClick(s->findChild<QPushButton*>("Delete"), Qt::LeftButton);
    EXPECT_EQ(conn->query("select count(*) from Panel").value(0).toDouble(), 2);
    // No rate names P2, so only the usual question is asked and one row remains.
    ASSERT_TRUE(s->moveToCode("P2"));
    s->ShowRecord();
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes);
    QTest::mouseClick(s->findChild<QPushButton*>("Delete"), Qt::LeftButton);
    EXPECT_EQ(conn->query("select count(*) from Panel").value(0).toDouble(), 1);
    s->close();
    masters::HookRegistry::globalfn().clear();
    masters::HookRegistry::commfunc().clear();
    core::app().sharedConnection.reset();
    core::app().databaseType = "ACCESS";
}

}  // namespace
