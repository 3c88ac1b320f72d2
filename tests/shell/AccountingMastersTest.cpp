// The record hooks of the accounting tables' masters with the postings the
// start-up hands them: a ledger with its opening balance, an item with its
// barcode, rate history and opening stock. The accounting tables are fixtures,
// and so are the two master definitions, which no menu of the program offers.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/core/AppState.h"
#include "app/core/RowSave.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/masters/HookRegistry.h"
#include "app/masters/MasterDefinition.h"
#include "app/masters/MasterServices.h"
#include "app/masters/dbformgrid.h"
#include "app/masters/frmMultiupdate.h"
#include "app/shell/ShellWindows.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

using masters::dbformgrid;
using masters::HookArgs;
using masters::RecordHookRegistry;
using testsupport::ScriptedPrompter;

// Each test gets a fresh local database, with the accounting tables created by hand beside the
// program's own schema. master() builds a screen over one of them, set() fills its fields,
// record() runs the named hook on it, and value() and count() read back what the hook wrote.
class AccountingMasters : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        // The hooks and the test's own SQL share this one connection, so a row written by either
        // is there for the other's next query.
        core::app().sharedConnection = conn;
        core::app().databaseType = "ACCESS";
        core::app().currentUserName = "ANNA";
        core::app().currentUserRole = "MANAGER";
        {
            // This prompter lives only for the schema step. It is gone before a test body creates
            // its own, which then receives that test's messages.
            ScriptedPrompter quiet;
            core::EnsureSchema();
        }
        // The statements run in list order, so the tables exist before the two inserts. Group G1
        // carries the sub-group DEBTOR that a ledger saved under it must take over, and DIFFOPBA
        // is the ledger that receives the other side of an opening balance.
        for (const char* sql : {
                 "create table client (code char(10) not null primary key, name varchar(50), grp "
                 "char(10), sgrp char(10), opbal float, opbaldc char(1), balance float)",
                 "create table pgroup (code char(10), name varchar(50), subgrp char(10), fixed "
                 "char(1))",
                 "create table item (code char(10) not null primary key, name varchar(50), grp "
                 "char(10), unit char(5), rate float, opbal float, barcode char(13), balance "
                 "float, balance2 float, balance3 float)",
                 "create table itemhistory (icode char(10), rate float, hdate date, igrp char(10), "
                 "oldrate float, type char(1))",
                 "create table billtr (icode char(10), BILLNO char(10), acode char(10), Date date, "
                 "[desc] varchar(50), rate float, qty float, qty2 float, qty3 float, amt float, "
                 "disc "
                 "float, RI char(1), discp float, addp float, tc char(2), fld1 varchar(10), fld2 "
                 "varchar(10), fld3 varchar(10), saleac char(10), subcode char(10), TAXP float, "
                 "codefld1 varchar(10), codefld2 varchar(10), codefld3 varchar(10), narr "
                 "varchar(50), active char(1), Cancel char(1), saleman char(10), efsabillno "
                 "char(10), efpubillno char(10), Username char(10), sitem char(10), sno float, "
                 "expdt date, freewith varchar(10), isfree char(1), igrp char(10), unit "
                 "char(5), orderno varchar(10))",
                 "insert into pgroup values ('G1', 'Debtors', 'DEBTOR', 'Y')",
                 "insert into client (code, name, grp, balance) values ('DIFFOPBA', 'Difference', "
                 "'G1', 0)",
             })
            conn->execute(QString::fromUtf8(sql));
        // Cleared before the registration, so services left by an earlier test cannot answer for
        // this one.
        masters::masterServices() = {};
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        // The column sizes read for these tables belong to this database only.
        core::ForgetColumnSizes();
        masters::masterServices() = {};
        // The settings cache outlives the fixture. Without this, a setting switched on by one test
        // would still be on in the next.
        core::SettingsCachePtr()->clear();
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
    }
    void setting(const QString& code, const QString& value) {
        // The row goes straight into the table, so the reload is what brings the new value to code
        // that reads the loaded settings.
        conn->execute("insert into systun (code, value) values (?, ?)", {code, value});
        core::LoadSettings();
    }
    // A master screen over an accounting table, its fields in this order.
    dbformgrid* master(const char* table, std::vector<std::pair<const char*, const char*>> fields) {
        masters::FieldDefs f;
        for (auto [caption, column] : fields) {
            masters::FldProps p;
            p.caption = caption;
            p.FLDNAME = column;
            // Only the column spelled exactly "code" becomes the key field, so a screen built here
            // needs one by that name.
            p.Key = QString(column) == "code";
            masters::AddFieldDef(f, p);
        }
        auto* s = new dbformgrid;
        s->fldcoll = f;
        masters::AddListColumn(s->rsFields, "*");
        s->tabname = table;
        s->deforder = "code";
        s->Orders = "code";
        // The screen has no parent and deletes itself when closed. The test must close it and must
        // not use the pointer afterwards.
        s->setAttribute(Qt::WA_DeleteOnClose);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(s->build());
        s->show();
        return s;
    }
    QString record(const char* hook, QWidget* screen) {
        HookArgs args{screen, nullptr, QString(), nullptr};
        // When the registry gives no answer for the name, the result is "missing", so an
        // unregistered hook cannot be mistaken for a refusal (R) or a save (X).
        return RecordHookRegistry::commfunc().call(hook, args).value_or("missing");
    }
    // Writes to the control bound to the column, whether it is a plain line edit or a numeric box.
    // A column that is not on the screen changes nothing and reports nothing, so a misspelt name
    // shows up only in later checks.
    static void set(dbformgrid* s, const char* column, const QString& text) {
        for (const auto& f : s->contcol)
            if (f.csource == column) {
                if (auto* t = qobject_cast<QLineEdit*>(f.cont.data())) t->setText(text);
                if (auto* n = qobject_cast<zvTextBox*>(f.cont.data())) n->setText(text);
            }
    }
    // Gives the first column of the first row. No row and a null both come back as an empty
    // string, and the padding of char columns is trimmed, so a sub-group held in char(10) compares
    // equal to "DEBTOR".
    QString value(const QString& sql) {
        db::Recordset rs = conn->query(sql);
        return rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toText().trimmed();
    }
    // There is no check for an empty result, so the query has to be one that yields a row, as
    // count(*) does.
    int count(const QString& sql) { return int(conn->query(sql).value(0).toDouble()); }

    // Declared before conn and therefore destroyed after it: the fixture lets go of its connection
    // before the folder holding the database goes away.
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

TEST_F(AccountingMasters, ALedgerIsSavedWithItsSubGroupAndOpeningBalance) {
    ScriptedPrompter prompts;
    // The order of the fields matters twice: Group comes first, so it is the first empty field
    // reported, and the bulk-edit grid below picks its columns from this list by index.
    dbformgrid* s = master("client", {{"Group", "grp"},
                                      {"Code", "code"},
                                      {"Name", "name"},
                                      {"Opening", "opbal"},
                                      {"Dr/Cr", "opbaldc"}});
    s->New_Click();
    prompts.expectMessage("Cannot leave group empty");
    EXPECT_EQ(record("chkOKCLIENT", s), "R") << "the first empty field on the screen decides";
    set(s, "grp", "G1");
    set(s, "code", "L1");
    set(s, "name", "Ledger one");
    set(s, "opbal", "500");
    set(s, "opbaldc", "D");
    // The hook does the saving itself. No save button is pressed, yet the row, its postings and
    // both balances are there once it answers X.
    EXPECT_EQ(record("chkOKCLIENT", s), "X");
    EXPECT_EQ(value("select sgrp from client where code = 'L1'"), "DEBTOR");
    // One opening balance makes two postings: 500 to L1 and the opposite 500 to DIFFOPBA. The
    // balances become 500 and -500, which add up to zero.
    EXPECT_EQ(count("select count(*) from accounts where tc = 'OP'"), 2);
    EXPECT_EQ(value("select balance from client where code = 'L1'"), "500");
    EXPECT_EQ(value("select balance from client where code = 'DIFFOPBA'"), "-500");

    s->cancel_Click();
    // A new entry with the code in small letters: "l1" must be taken as the existing "L1". The
    // count stays at 2, the ledger just saved and DIFFOPBA.
    s->New_Click();
    set(s, "grp", "G1");
    set(s, "code", "l1");
    prompts.expectMessage("Ledger Code already exists");
    EXPECT_EQ(record("chkOKCLIENT", s), "R");
    EXPECT_EQ(count("select count(*) from client"), 2);

    // The bulk-edit grid's edited rows are saved with their opening balances.
    masters::frmMultiupdate grid;
    grid.tabname = "client";
    // The grid's first column is the code.
    grid.fldcoll = {s->fldcoll[1], s->fldcoll[0], s->fldcoll[3]};
    ASSERT_TRUE(grid.load());
    ui::Grid* g = grid.grid();
    // Row 0 holds the column names and column 0 the code, so both searches start at 1. A value
    // still at -1 means not found and stops the test below.
    int row = -1, opbal = -1;
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 0).trimmed() == "L1") row = r;
    for (int c = 1; c < g->cols(); ++c)
        if (g->textMatrix(0, c).compare("opbal", Qt::CaseInsensitive) == 0) opbal = c;
    ASSERT_GE(row, 0);
    ASSERT_GE(opbal, 0);
    g->setTextMatrix(row, opbal, "200");
    // The last column carries the row's edited mark. It is set by hand because the cell was
    // changed from code and not typed.
    g->setTextMatrix(row, g->cols() - 1, "Y");
    EXPECT_EQ(record("chkOKCLIENT", &grid), "X");
    // The new opening balance replaces the old one: 200, not 500 + 200 = 700. The postings are
    // replaced too, so there are still two.
    EXPECT_EQ(value("select balance from client where code = 'L1'"), "200");
    EXPECT_EQ(count("select count(*) from accounts where tc = 'OP'"), 2);
    prompts.expectMessage("Do you want to save data ", ui::No);  // the entry left open
    s->close();
}

TEST_F(AccountingMasters, AnItemIsSavedWithABarcodeItsRateHistoryAndOpeningStock) {
    setting("sygmbar", "Y");
    setting("syimhist", "Y");
    // The counter stands at 100000, so the next number would be 100001. The item OLD already holds
    // that one, and the new item must get 100002.
    conn->execute("insert into ccounter (code, cvalue) values ('BAR', '100000')");
    conn->execute("insert into item (code, barcode) values ('OLD', '100001')");
    ScriptedPrompter prompts;
    dbformgrid* s = master("item", {{"Code", "code"},
                                    {"Name", "name"},
                                    {"Group", "grp"},
                                    {"Rate", "rate"},
                                    {"Opening", "opbal"},
                                    {"Barcode", "barcode"}});
    s->New_Click();
    prompts.expectMessage("Cannot leave CODE empty");
    EXPECT_EQ(record("chkOKITEM", s), "R");
    set(s, "code", "SYR");
    set(s, "name", "Syringe");
    set(s, "rate", "100");
    set(s, "opbal", "10");
    EXPECT_EQ(record("chkOKITEM", s), "X");
    EXPECT_EQ(value("select barcode from item where code = 'SYR'"), "100002")
        << "the number an item holds is skipped";
    // The query has no condition, so it relies on this first save having written the table's only
    // row. A new item's rate is recorded with type N.
    EXPECT_EQ(value("select type from itemhistory"), "N");
    // The opening stock is kept as a bill line with tc IO. Its quantity of 10 is also the item's
    // balance.
    EXPECT_EQ(value("select qty from billtr where tc = 'IO' and icode = 'SYR'"), "10");
    EXPECT_EQ(value("select balance from item where code = 'SYR'"), "10");

    s->cancel_Click();
    // The hook wrote SYR to the table directly, so the records are read again before moveToCode
    // looks for it. The record must be shown before Edit opens it.
    s->OPENRECORDSETFORM();
    ASSERT_TRUE(s->moveToCode("SYR"));
    s->ShowRecord();
    s->Edit_Click();
    set(s, "rate", "120");
    set(s, "opbal", "0");
    EXPECT_EQ(record("chkOKITEM", s), "X");
    EXPECT_EQ(value("select type from itemhistory where rate = 120"), "I");
    EXPECT_EQ(value("select oldrate from itemhistory where rate = 120"), "100");
    EXPECT_EQ(count("select count(*) from billtr"), 0) << "an opening stock of 0 leaves no line";
    EXPECT_EQ(value("select balance from item where code = 'SYR'"), "0");
    prompts.expectMessage("Do you want to save data ", ui::No);  // the entry left open
    s->close();
}

}  // namespace
