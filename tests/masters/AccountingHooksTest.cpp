// The hooks of the accounting tables' masters, as start-up registers them, on
// real master screens over fixture tables of the accounting data (which the
// program's schema does not declare).
#include <QLineEdit>
#include <QTableView>

#include "MasterFixture.h"
#include "PickListTesting.h"
#include "app/core/Settings.h"
#include "app/masters/FieldHooks.h"
#include "app/masters/HookDispatch.h"
#include "app/masters/MasterDefinitions.h"

namespace {

using masters::CallFieldHook;
using masters::dbformgrid;
using masters::HookArgs;
using masters::HookRegistry;
using masters::HookSite;
using masters::RecordHookRegistry;
using picktest::NoWindow;
using picktest::whenShown;
using testsupport::ScriptedPrompter;

// SetUp runs these one by one. ERP_store_itemmaster must stay out of the list: the code checks
// first expect E1 to pass while that table does not exist, and then create it themselves.
const char* const kAccountingTables[] = {
    "create table client (code char(10), name varchar(50), grp char(10), sgrp char(10), opbal "
    "float, opbaldc char(1), balance float)",
    "create table pgroup (code char(10), name varchar(50), subgrp char(10), fixed char(1))",
    "create table accounts (vcode char(10), acode char(10), amt float, drcr char(1), tc char(2))",
    "create table item (code char(10), name varchar(50), grp char(10), rate float, opbal float, "
    "barcode char(13))",
    "create table igroup (code char(10), name varchar(50), ismain char(1), sgrp char(10))",
    "create table billtr (icode char(10), billno char(10), tc char(2))",
    "create table PREMAS (code varchar(10))",
    "create table service (code char(10), name varchar(50), shortname varchar(20))",
    "create table dmast (code char(10), name varchar(50))",
    "create table stax (code char(10), name varchar(50))",
    "create table billhdma (code char(10))",
    "create table ccounter (code char(10), cvalue char(20))",
    "create table systun (code varchar(20), descr varchar(100), value varchar(255))",
};

// SetUp adds the accounting tables to the base fixture's database and registers the hooks afresh.
// Tests then reach a hook by name: field() runs a text check on a box and gives its verdict,
// record() runs a hook on a whole screen and gives its answer letter. What a hook did is read from
// the box, the tables and the prompts queued beforehand.
class AccountingHooks : public testsupport::MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        for (const char* sql : kAccountingTables) conn->execute(QString::fromUtf8(sql));
        // The registries are reached through static calls and do not belong to the fixture, so
        // they are emptied before registering. Otherwise a hook left by an earlier test could hide
        // one that start-up no longer registers.
        HookRegistry::globalfn().clear();
        HookRegistry::commfunc().clear();
        RecordHookRegistry::commfunc().clear();
        masters::RegisterFieldHooks();
    }
    // The arguments are taken by value, so a test can pass the same set again and again while the
    // control is filled in here. A changed text is seen in the box itself, not in the result.
    bool field(const char* hook, QLineEdit& box, HookArgs args = {}) {
        args.control = &box;
        return CallFieldHook(HookSite::MasterTextValidate, hook, args).result;
    }
    // No control is passed, as these hooks act on the screen's record. The word "missing" stands
    // in when the call yields no value, and cannot be mistaken for the answers X, E and R that the
    // tests expect.
    QString record(const char* hook, QWidget* screen) {
        HookArgs args{screen, nullptr, QString(), nullptr};
        return RecordHookRegistry::commfunc().call(hook, args).value_or("missing");
    }
    // The row has to be current before OK is clicked, since OK takes the current row. Both
    // children are found by object name.
    static void chooseRow(QWidget* list, int row) {
        auto* grid = list->findChild<QTableView*>("DataGrid1");
        grid->setCurrentIndex(grid->model()->index(row, 0));
        list->findChild<QPushButton*>("OK")->click();
    }
};

TEST_F(AccountingHooks, EveryAccountingHookIsRegistered) {
    for (const char* name : {"chkopbaldcclient",
                             "chkCCode",
                             "chksubgrpPGROUP",
                             "chkwhencodeCLIENT",
                             "getbarcode",
                             "chkmainigroup",
                             "chkwhensgrp",
                             "chkfontbold",
                             "chklabtype",
                             "chkcaptype",
                             "chkvalforbillty",
                             "chkdorc",
                             "chkamtp",
                             "chkamt",
                             "REMchkCodesforbill",
                             "chkCLIENTCATEGORY",
                             "chkbarcode",
                             "chkLabourType",
                             "chkGrpItem",
                             "chGrpArea",
                             "chkGrpCLIENT",
                             "chkIsection",
                             "chkstaxcatgvalidate",
                             "chkSmanClientMaster",
                             "chkpicPathItem",
                             "CHKCODEPARTYSTAX",
                             "CHKSTAXHEADPARTYSTAX",
                             "CHKCNOTEPARTYSTAX",
                             "chkuniqueService",
                             "chkuniqueServiceName",
                             "chkuniqueSHORTName",
                             "chkuniquedeptName",
                             "chkClientCode",
                             "chkigrpCode",
                             "chkGrpItemquorvel",
                             "chkAcodelinksale",
                             "chkTaxCatlinksale",
                             "chkformlinksale",
                             "chkclfcodeItem",
                             "chkTcTcmaster",
                             "addGrpClient",
                             "addGrpITEM",
                             "addClient",
                             "addItem",
                             "newaddItem"})
        EXPECT_TRUE(HookRegistry::commfunc().contains(name)) << name;
    // Record hooks have a registry of their own, so finding a name among the field hooks above
    // would prove nothing about these.
    for (const char* name : {"chkOKCLIENT", "chkDELCLIENT", "chkDELPGROUP", "chkOKITEM",
                             "chkOKPGROUP", "chkEDITCLIENT", "chkDELITEM", "chkDELIGROUP"})
        EXPECT_TRUE(RecordHookRegistry::commfunc().contains(name)) << name;
}

// One check of a one-letter field: the text typed, the verdict, the text left in the box and the
// message shown.
struct SwitchCase {
    const char* hook;
    const char* typed;
    bool accepted;
    // Kept apart from the verdict because a refusal may leave the text, change it or empty it.
    const char* after;
    const char* message;  // "" for none
};

// Refusals differ in what they leave. chkYesNo keeps " Y" as typed, chkfontbold leaves "yes" as
// "YES", and chktypesaletax empties the box. Blanks differ too: chkdorc accepts two of them, while
// chkamt refuses an empty box and a single blank with different messages.
const SwitchCase kSwitches[] = {
    {"chkYesNo", "y", true, "Y", ""},
    {"chkYesNo", " Y", false, " Y", "Please Enter Yes/No (Y/N)"},
    {"chkYesNo", "", false, "", "Please Enter Yes/No (Y/N)"},
    {"chktypesaletax", "l", true, "L", ""},
    {"chktypesaletax", "x", false, "",
     "Please enter one of the following :-  C (for Central) or L (for Local)or T(for Tax Paid) or "
     "E(for Exports)or F(for Sale Transfer)"},
    {"chkopbaldcclient", "c", true, "C", ""},
    {"chkopbaldcclient", "", false, "", "Opening Balance can only be (D)ebit/(C)redit"},
    {"chkfontbold", "y", true, "Y", ""},
    {"chkfontbold", "yes", false, "YES", "FontBOld (Y)YES/(N)NO"},
    {"chkcaptype", "value", true, "VALUE", ""},
    {"chkdorc", "  ", true, "  ", ""},
    {"chkdorc", "d", true, "D", ""},
    {"chkdorc", "x", false, "", "Can only enter C or D here "},
    {"chkamt", "", false, "", "Cannot enter blank value here "},
    {"chkamt", " ", false, "", "Can only enter Y or N here "},
    {"chkamtp", "n", true, "N", ""},
};

TEST_F(AccountingHooks, SwitchFieldsUpperCaseAndRefuseOtherValues) {
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(std::string(c.hook) + " '" + c.typed + "'");
        // A prompter for each case keeps an expected message from carrying over into the next one.
        ScriptedPrompter prompts;
        // The first character is tested, so an empty message queues nothing.
        if (*c.message) prompts.expectMessage(c.message);
        QLineEdit box;
        box.setText(c.typed);
        EXPECT_EQ(field(c.hook, box), c.accepted);
        EXPECT_EQ(box.text(), c.after);
    }
    QLineEdit disabled;
    disabled.setText("anything");
    // The text stays in lower case, so the hook leaves before its upper-casing as well as before
    // its check.
    disabled.setEnabled(false);
    EXPECT_TRUE(field("chklabtype", disabled)) << "a disabled field is not checked";
    EXPECT_EQ(disabled.text(), "anything");
}

TEST_F(AccountingHooks, CodeChecksOfNewRecordsLookAtTheirTables) {
    conn->execute("insert into billhdma values ('B1')");
    conn->execute("insert into service (code, name) values ('S1', 'X-ray')");
    conn->execute("insert into CONSMAST (code, Name) values ('C1', 'Dr One')");
    conn->execute("insert into item (code, barcode) values ('I1', '890123')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPanelMaster();
    // The hooks test for duplicates only while the screen passed to them is adding a record. Which
    // master it is does not matter here: this one screen serves the checks on bills, services and
    // items.
    click(s, "New");
    HookArgs adding{s, nullptr, QString(), nullptr};
    QLineEdit box;

    box.setText("B1");
    prompts.expectMessage("This value B1 already exists ");
    EXPECT_FALSE(field("REMchkCodesforbill", box, adding));
    EXPECT_EQ(box.text(), "");
    box.setText("B2");
    EXPECT_TRUE(field("REMchkCodesforbill", box, adding));

    // The quote is refused with a message of its own, although no service has this code.
    box.setText("S'1");
    prompts.expectMessage(
        "This Software Does Not Allow using ' (Single Quote),Please Don't Use it Again, This May "
        "Cause Fatal Errors");
    EXPECT_FALSE(field("chkuniqueService", box, adding));
    // S1 is found despite the small letter and the trailing blank. The message quotes the text as
    // typed, which is why two blanks follow s1 in it.
    box.setText("s1 ");
    prompts.expectMessage("This value s1  already exists In Service Table");
    EXPECT_FALSE(field("chkuniqueService", box, adding));
    // No service is called C1, but a consultant is, so a new service code must be free in both
    // tables.
    box.setText("C1");
    prompts.expectMessage("This value C1 already exists In Consultant Table");
    EXPECT_FALSE(field("chkuniqueService", box, adding));
    // LoadSettings has to follow the insert for the hooks to see the new setting. With the link on
    // and its table absent, E1 is accepted.
    conn->execute("insert into systun (code, value) values ('syslinktavro', 'Y')");
    core::LoadSettings();
    box.setText("E1");
    EXPECT_TRUE(field("chkuniqueService", box, adding)) << "no linked item table: not tested";
    // The same E1 is refused once the linked table exists and holds it.
    conn->execute("create table ERP_store_itemmaster (code char(10))");
    conn->execute("insert into ERP_store_itemmaster values ('E1')");
    prompts.expectMessage("This value E1 already exists In  ERP_STORE_ITEMMASTER Table");
    EXPECT_FALSE(field("chkuniqueService", box, adding));
    // The link is switched off again, with another reload, so that the checks below run without
    // it.
    conn->execute("delete from systun");
    core::LoadSettings();

    // A name in use raises a question, not a flat refusal. No refuses the field and empties it,
    // and Yes accepts the duplicate. The match ignores case, since X-ray is what the table holds.
    box.setText("x-ray");
    prompts.expectMessage(
        "This Service Name x-ray already exists In Service  Table,Do You Continue", ui::No);
    EXPECT_FALSE(field("chkuniqueServiceName", box, adding));
    EXPECT_EQ(box.text(), "");
    box.setText("X-ray");
    prompts.expectMessage(
        "This Service Name X-ray already exists In Service  Table,Do You Continue", ui::Yes);
    EXPECT_TRUE(field("chkuniqueServiceName", box, adding));
    box.setText("");
    EXPECT_TRUE(field("chkuniqueSHORTName", box, adding)) << "a blank short name is not tested";

    box.setText("890123");
    prompts.expectMessage("Barcode number already exist. Pls. give new number");
    EXPECT_FALSE(field("chkbarcode", box, adding));
    // One leading blank is enough to make this a different barcode, unlike the service code above,
    // which matched despite its trailing blank.
    box.setText(" 890123");
    EXPECT_TRUE(field("chkbarcode", box, adding)) << "the barcode is compared as typed";

    // The arguments still point to this screen, which has now left its new entry. B1 and 890123
    // are both still in their tables, yet both pass.
    s->cancel_Click();
    box.setText("B1");
    EXPECT_TRUE(field("REMchkCodesforbill", box, adding)) << "an edited record is not checked";
    box.setText("890123");
    EXPECT_TRUE(field("chkbarcode", box, adding));
    s->close();
}

TEST_F(AccountingHooks, CodeListsRunOnlyWhenTheirConditionHolds) {
    // One creditor and one debtor, then one fixed group and one loose one: each list opened below
    // should offer one row of its pair, so a count of 1 shows that its filter works.
    conn->execute("insert into client (code, name, sgrp) values ('L1', 'Ledger', 'CREDITOR')");
    conn->execute("insert into client (code, name, sgrp) values ('D1', 'Debtor', 'DEBTOR')");
    conn->execute("insert into pgroup (code, name, fixed) values ('G1', 'Fixed', 'Y')");
    conn->execute("insert into pgroup (code, name, fixed) values ('G2', 'Loose', 'N')");
    conn->execute("insert into stax (code, name) values ('VAT', 'Value added')");
    ScriptedPrompter prompts;
    QLineEdit box;
    {
        // The inner block limits this guard to the calls that must open no list. It has to end
        // before the lists below are opened.
        NoWindow none("lISTfORM");
        EXPECT_TRUE(field("chkCCode", box)) << "an empty ledger field opens no list";
        // L1 is a creditor, yet it is accepted when typed. The list of the same hook, opened
        // further down, offers debtors alone.
        box.setText("L1");
        EXPECT_TRUE(field("chkSmanClientMaster", box)) << "any ledger is a salesman when typed";
        EXPECT_EQ(box.text().trimmed(), "L1");
        // No stax row has this code, so "all" passes as a word of its own, in small letters and
        // with its blanks kept.
        box.setText(" all ");
        EXPECT_TRUE(field("chkstaxcatgvalidate", box));
        EXPECT_EQ(box.text(), " all ");
        // The verdict is false although nothing is wrong with the text, so a false result from
        // this hook does not mean that the box was changed.
        box.setText("prefix");
        EXPECT_TRUE(field("chkwhencodeCLIENT", box) == false);
        EXPECT_EQ(box.text(), "prefix") << "a code already typed needs no prefix";
        // No group is called ZZ. The field passes because it is disabled, not because the code was
        // found.
        box.setText("ZZ");
        box.setEnabled(false);
        EXPECT_TRUE(field("chkGrpCLIENT", box));
        EXPECT_EQ(box.text(), "ZZ") << "a disabled field is never changed";
        box.setEnabled(true);
    }
    // Starting at -1 means that a list that never opens cannot pass for one that offered a row.
    int rows = -1;
    // The callback is set before the hook is called, because the hook opens the list and returns
    // with the choice already made in it.
    whenShown("lISTfORM", [&](QWidget* w) {
        rows = w->findChild<QTableView*>("DataGrid1")->model()->rowCount();
        chooseRow(w, 0);
    });
    // An empty box opens the list here, while the empty box given to chkCCode above opened none.
    box.setText("");
    EXPECT_TRUE(field("chksubgrpPGROUP", box));
    EXPECT_EQ(rows, 1) << "only the fixed groups are offered";
    EXPECT_EQ(box.text().trimmed(), "G1");
    whenShown("lISTfORM", [&](QWidget* w) {
        rows = w->findChild<QTableView*>("DataGrid1")->model()->rowCount();
        QTest::keyClick(w->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    // ZZ is no ledger's code, so the hook turns to its list. Esc then clears the typed text, and
    // the verdict is still true.
    box.setText("ZZ");
    EXPECT_TRUE(field("chkSmanClientMaster", box));
    EXPECT_EQ(rows, 1) << "the list holds the debtors";
    EXPECT_EQ(box.text(), "") << "Esc empties the field and is still accepted";
}

TEST_F(AccountingHooks, DeletesAreRefusedWhileTheRowIsInUse) {
    // The flag is a small y, so the refusal below also shows that it is read in either case.
    conn->execute(
        "insert into pgroup (code, name, subgrp, fixed) values ('G1', 'Fixed', 'A', 'y')");
    conn->execute("insert into pgroup (code, name, subgrp, fixed) values ('G2', 'Used', 'A', 'N')");
    conn->execute("insert into pgroup (code, name, subgrp, fixed) values ('G3', 'Free', 'A', 'N')");
    // This ledger is the one thing that ties up G2, which is not fixed.
    conn->execute("insert into client (code, name, grp) values ('L1', 'Ledger', 'G2')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPartyGroupMaster();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Group Master");
    // The hook deletes the record the screen stands on, so each group is moved to first.
    ASSERT_TRUE(s->moveToCode("G1"));
    prompts.expectMessage("Are you sure you want to delete G1", ui::No);
    EXPECT_EQ(record("chkDELPGROUP", s), "X") << "declined";
    // The question comes before the test for a fixed group, so the user says Yes and is then
    // refused. The two prompts are queued in that order.
    prompts.expectMessage("Are you sure you want to delete G1", ui::Yes)
        .expectMessage("Cannot Delete this Group, as this is Fixed");
    EXPECT_EQ(record("chkDELPGROUP", s), "E");
    ASSERT_TRUE(s->moveToCode("G2"));
    prompts.expectMessage("Are you sure you want to delete G2", ui::Yes)
        .expectMessage("Cannot Delete this Group, as this is referred in Ledgers ");
    EXPECT_EQ(record("chkDELPGROUP", s), "E");
    ASSERT_TRUE(s->moveToCode("G3"));
    prompts.expectMessage("Are you sure you want to delete G3", ui::Yes);
    // X is also the answer when the user declined above, so it does not prove a delete. The row
    // count below does: of three groups, G1 and G2 remain.
    EXPECT_EQ(record("chkDELPGROUP", s), "X");
    EXPECT_EQ(count("select count(*) from pgroup"), 2);
    s->close();
}

TEST_F(AccountingHooks, APartyGroupNeedsItsCodeAndSubGroup) {
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPartyGroupMaster();
    click(s, "New");
    // Both the code and the sub group are empty here, but one message is expected, so the hook
    // stops at the first gap it finds.
    prompts.expectMessage("Cannot leave CODE empty");
    EXPECT_EQ(record("chkOKPGROUP", s), "R") << "the code comes first on the screen";
    text(s, 1)->setText("G9");
    prompts.expectMessage("Cannot leave sub group empty");
    EXPECT_EQ(record("chkOKPGROUP", s), "R");
    // Counted after both refusals, to show that R leaves nothing saved.
    EXPECT_EQ(count("select count(*) from pgroup"), 0);
    // Box 3 is the sub group and box 1 the code. With both filled the hook saves the row itself
    // and answers X.
    text(s, 3)->setText("ASSETS");
    EXPECT_EQ(record("chkOKPGROUP", s), "X");
    EXPECT_EQ(value("select subgrp from pgroup where code = 'G9'"), "ASSETS");
    EXPECT_EQ(value("select name from pgroup where code = 'G9'"), "") << "the name is not checked";
    testsupport::closeDroppingEntry(s);
}

TEST_F(AccountingHooks, AMainItemGroupIsItsOwnMainGroup) {
    ScriptedPrompter prompts;
    // Passing true opens the screen already in a new entry, so New is not clicked here as it is in
    // the other tests.
    dbformgrid* s = masters::ShowItemGroupMaster(true);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->inEntry()) << "opened for one new group";
    EXPECT_EQ(s->contcol.size(), 4u) << "no excise duty field without its setting";
    text(s, 1)->setText("IG1");
    QLineEdit* isMain = text(s, 3);
    QLineEdit* mainGroup = text(s, 4);
    // The screen is passed along with the Y/N box because the hook reads the code from box 1 and
    // writes to box 4.
    HookArgs args{s, isMain, QString(), nullptr};
    // Y copies the group's own code, IG1, into the main group field and locks it, so the two
    // cannot drift apart by typing there.
    isMain->setText("y");
    EXPECT_TRUE(CallFieldHook(HookSite::MasterTextValidate, "chkmainigroup", args).result);
    EXPECT_EQ(isMain->text(), "Y");
    EXPECT_EQ(mainGroup->text(), "IG1");
    EXPECT_FALSE(mainGroup->isEnabled());
    isMain->setText("N");
    EXPECT_TRUE(CallFieldHook(HookSite::MasterTextValidate, "chkmainigroup", args).result);
    EXPECT_TRUE(mainGroup->isEnabled());
    EXPECT_EQ(mainGroup->text(), "IG1") << "N frees the field without clearing it";
    isMain->setText("x");
    prompts.expectMessage("Please enter Y/N");
    EXPECT_FALSE(CallFieldHook(HookSite::MasterTextValidate, "chkmainigroup", args).result);
    testsupport::closeDroppingEntry(s);
}

TEST_F(AccountingHooks, TheBarcodeSeriesSkipsNumbersInUseAndAsksWhenItEnds) {
    ScriptedPrompter prompts;
    QLineEdit box;
    // This hook runs on entering a field, not on leaving it, so field() does not fit. It also
    // needs no screen.
    HookArgs args{nullptr, &box, QString(), nullptr};
    CallFieldHook(HookSite::MasterTextEnter, "getbarcode", args);
    EXPECT_EQ(box.text(), "100000") << "without a series the field starts one";

    // The counter holds the last number given out. After 000010 comes 000011, which item I1
    // already has, so 000012 is given and stored. The leading zeros are kept at six digits.
    conn->execute("insert into ccounter values ('BAR', '000010')");
    conn->execute("insert into item (code, barcode) values ('I1', '000011')");
    box.clear();
    CallFieldHook(HookSite::MasterTextEnter, "getbarcode", args);
    EXPECT_EQ(box.text(), "000012");
    EXPECT_EQ(value("select cvalue from ccounter where code = 'BAR'"), "000012");
    CallFieldHook(HookSite::MasterTextEnter, "getbarcode", args);
    EXPECT_EQ(box.text(), "000012") << "a field holding a barcode is left alone";

    // The next number, 999999, belongs to I2, and the one after it would need a seventh digit. The
    // series is therefore at its end and the user is asked for a new one.
    conn->execute("update ccounter set cvalue = '999998'");
    conn->execute("insert into item (code, barcode) values ('I2', '999999')");
    box.clear();
    prompts
        .expectMessage(
            "Sorry no new BArcode number can be generated in the current series, Please provide me "
            "a new series")
        .expectInput("Please enter new barcode number ", QString("500000"));
    CallFieldHook(HookSite::MasterTextEnter, "getbarcode", args);
    EXPECT_EQ(box.text(), "500000");
    EXPECT_EQ(value("select cvalue from ccounter where code = 'BAR'"), "500000");

    // The counter now stands on the last six-digit number, so the end is met at once.
    conn->execute("update ccounter set cvalue = '999999'");
    conn->execute("update item set barcode = '999999' where code = 'I2'");
    box.clear();
    prompts
        .expectMessage(
            "Sorry no new BArcode number can be generated in the current series, Please provide me "
            "a new series")
        .expectInput("Please enter new barcode number ", QString(""));
    CallFieldHook(HookSite::MasterTextEnter, "getbarcode", args);
    EXPECT_EQ(box.text(), "") << "an empty answer ends the step instead of asking forever";
    // The counter is not overwritten by the empty answer.
    EXPECT_EQ(value("select cvalue from ccounter where code = 'BAR'"), "999999");
}

}  // namespace
