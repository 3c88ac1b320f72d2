/*
 * Drives the master screens through their own buttons and editors and checks the database, the
 * status text and the messages. A screen is either opened by its Show function or built from a
 * definition put together in the case. A message is queued on the ScriptedPrompter before the
 * click or key that raises it, and a modal window is handled by a zero timer started before the
 * call that opens it, because that call does not return until the window closes. Two parameterised
 * suites run the same steps over tables of masters.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <QPlainTextEdit>
#include <QTimer>
#include "MasterFixture.h"
#include "app/masters/MasterDefinition.h"
#include "app/masters/MasterDefinitions.h"
#include "app/masters/frmMultiupdate.h"
#include "app/masters/frmdbformHelp.h"
#include "app/masters/lISTfORM.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/crypto/SecretBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "support/app/LabKeyAnswers.h"

namespace {

using masters::dbformgrid;
using testsupport::MasterTest;
using testsupport::ScriptedPrompter;

// lasttop is the field's row: it grows by one for a field of its own and stays for one put on the
// same row. topp is kept if the definition gave it, even as zero, and otherwise takes the row
// number.
TEST(MasterDefinitionRecords, AddFieldDefNumbersRowsAndSharesThemWithSameRow) {
    masters::FieldDefs f;
    masters::FldProps a;
    a.topp = 0;
    masters::AddFieldDef(f, a, true);  // sameRow has no effect on the first field
    masters::AddFieldDef(f, a, false);
    masters::FldProps b;
    b.lft = 3500;
    masters::AddFieldDef(f, b, true);
    masters::AddFieldDef(f, b, true);
    masters::FldProps c;
    c.topp = 7;
    masters::AddFieldDef(f, c, false);
    struct Expect {
        int lasttop, topp;
    };
    // Traced: the first field opens row 1 although it asks for the same row, the second opens row
    // 2, and both keep their topp of 0. The two that give no topp share row 2 and get 2. The last
    // opens row 3 and keeps its 7.
    const Expect expected[] = {{1, 0}, {2, 0}, {2, 2}, {2, 2}, {3, 7}};
    // Must hold before the loop, which indexes the expected table by the number of fields.
    ASSERT_EQ(f.size(), std::size(expected));
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].lasttop, expected[i].lasttop) << i;
        EXPECT_EQ(f[i].topp, expected[i].topp) << i;
    }
    masters::ListColumns l;
    masters::AddListColumn(l, "*");
    EXPECT_EQ(l[0].rscap, "*");
    masters::GridColumnDefs g;
    // The arguments are told apart by position alone, so the two checks make sure the 3 lands in
    // typ and the hook's name in colValidate, and not in their neighbours.
    masters::AddGridColumnDef(g, "Consultant Code", true, "", 0, 3, "Chkprovalidate", "select 1");
    EXPECT_EQ(g[0].typ, 3);
    EXPECT_EQ(g[0].colValidate, "Chkprovalidate");
}

// The column's type in the database picks the editor, and the flags of the definition only refine
// it. Each kind of editor is numbered by itself from 1: six text boxes, then d and i as
// numberBox(1) and numberBox(2), then one check box and one date picker.
TEST_F(MasterTest, EditorsAreSizedAndChosenByTheColumn) {
    conn->execute(
        "create table sizes (code varchar(3), c10 varchar(10), c26 varchar(26), c27 varchar(27), "
        "c100 varchar(100), m memo, d double, i integer, flag integer, dt datetime)");
    dbformgrid s;
    s.tabname = "sizes";
    masters::AddListColumn(s.rsFields, "*");
    for (const char* c : {"code", "c10", "c26", "c27", "c100", "m", "d", "i"}) {
        masters::FldProps f;
        f.FLDNAME = c;
        f.caption = c;
        f.ischeckbox = QString(c) == "c10";  // no effect on a text column
        masters::AddFieldDef(s.fldcoll, f);
    }
    masters::FldProps flag;
    flag.FLDNAME = "flag";
    flag.ischeckbox = true;
    masters::AddFieldDef(s.fldcoll, flag);
    masters::FldProps dt;
    dt.FLDNAME = "dt";
    dt.isRTF = true;  // no effect on a date column
    masters::AddFieldDef(s.fldcoll, dt);
    ASSERT_TRUE(s.build());
    // The widths agree with 150 twips a character held between 600 and 4000: 3 characters would
    // give 450 and get 600, 10 give 1500, 26 give 3900, and 27 would give 4050 and stop at 4000.
    // The memo has a width of its own, 5000.
    const int twips[] = {600, 1500, 3900, 4000, 4000, 5000};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.textBox(i + 1)->width(), ui::twipsToPixels(twips[i])) << i;
    EXPECT_EQ(s.textBox(1)->maxLength(), 3);
    EXPECT_EQ(s.textBox(6)->maxLength(), 32767);  // a memo takes any length
    EXPECT_EQ(s.numberBox(1)->decimalPlaces(), 6);
    EXPECT_EQ(s.numberBox(2)->decimalPlaces(), 0);
    // An integer column becomes a check box only because the field asks for one; i, of the same
    // type, stayed a number box.
    EXPECT_NE(s.checkBox(1), nullptr);
    EXPECT_NE(s.datePicker(1), nullptr);
    EXPECT_EQ(s.richTextBox(1), nullptr);
    // Stacked rows 400 twips apart from 1000.
    EXPECT_EQ(s.textBox(1)->y(), ui::twipsToPixels(1000));
    EXPECT_EQ(s.textBox(2)->y(), ui::twipsToPixels(1400));
}

// One pass through the panel master: the row present at opening, two refused saves, an add and an
// edit. The steps share one screen, so each starts from the record and mode the previous one left.
TEST_F(MasterTest, PanelMasterListsAddsEditsAndRefusesBlankOrDuplicateCodes) {
    conn->execute("insert into Panel (code, Name, isuploaded) values ('P1', 'Alpha', 1)");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPanelMaster();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Panel Master");
    EXPECT_EQ(s->recordCount(), 1);
    EXPECT_EQ(text(s, 1)->text(), "P1");
    EXPECT_EQ(s->listGrid()->model()->rowCount(), 1);

    click(s, "New");
    ASSERT_TRUE(s->inEntry());
    EXPECT_TRUE(text(s, 1)->isEnabled());
    prompts.expectMessage("Cannot enter blank value here ");
    click(s, "OK");
    EXPECT_TRUE(s->inEntry()) << "a refused save keeps the entry";
    // The stored code is P1. The lower-case form must count as the same code, and the message
    // repeats it as it was typed.
    text(s, 1)->setText("p1");
    text(s, 2)->setText("Again");
    prompts.expectMessage("This value p1 already exists ");
    click(s, "OK");
    EXPECT_TRUE(s->inEntry());
    text(s, 1)->setText("P2");
    click(s, "OK");
    EXPECT_FALSE(s->inEntry());
    EXPECT_EQ(s->statusText(), "Record Added");
    EXPECT_EQ(count("select count(*) from Panel"), 2);
    // The case types nothing into isuploaded; the 0 is written by the save itself.
    EXPECT_EQ(value("select isuploaded from Panel where code = 'P2'"), "0");
    EXPECT_EQ(s->recordCount(), 2) << "the list shows the new row at once";
    EXPECT_FALSE(text(s, 1)->isEnabled());

    // The record just added is still the current one, so Edit works on P2 and not on the P1 the
    // screen opened with.
    click(s, "Edit");
    EXPECT_FALSE(text(s, 1)->isEnabled()) << "the code is not edited";
    text(s, 2)->setText("Beta");
    click(s, "OK");
    EXPECT_EQ(s->statusText(), "Record Updated");
    EXPECT_EQ(value("select Name from Panel where code = 'P2'"), "Beta");
    s->close();
    // Just the two refusals were shown; neither the add nor the edit that succeeded raised a
    // message.
    EXPECT_TRUE(prompts.messages().size() == 2);
}

// Escape during an entry offers to save. Yes must close the window only if the save went through,
// or the user would lose what was typed.
TEST_F(MasterTest, EscapeAfterARefusedSaveKeepsTheWindowOpen) {
    ScriptedPrompter prompts;
    // QPointer turns null if the screen is deleted while closing, so it can still be tested
    // afterwards.
    QPointer<dbformgrid> s = masters::ShowCollectionCentreMaster();
    ASSERT_TRUE(s);
    s->activateWindow();
    // Focus is given only in an active window, and the case reads the focus and sends keys to the
    // focused field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    click(s, "New");
    ASSERT_EQ(QApplication::focusWidget(), text(s, 1));
    // Two boxes come from one key press, in this order: the question, then the refusal of the
    // blank code that the Yes ran into.
    prompts.expectMessage("Do you want to save data ", ui::Yes)
        .expectMessage("Cannot enter blank value here ");
    QTest::keyClick(text(s, 1), Qt::Key_Escape);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->inEntry());
    QTest::keyClicks(text(s, 1), "C1");
    prompts.expectMessage("Do you want to save data ", ui::Yes);
    QTest::keyClick(text(s, 1), Qt::Key_Escape);
    QApplication::processEvents();
    // Closing may delete the window or merely hide it; both count as closed.
    EXPECT_TRUE(s.isNull() || !s->isVisible());
    EXPECT_EQ(count("select count(*) from COLLCENTRE where code = 'C1'"), 1);
}

TEST_F(MasterTest, ConsultantEditSetsModifiedFlagsAndFindsAPaddedKey) {
    // The code is padded to its column's eight characters. The edit has to find the row all the
    // same, and the queries below ask for it as plain 'D1'.
    conn->execute(
        "insert into CONSMAST (code, Name, isUploaded, isModified) values ('D1      ', 'Dr One', "
        "1, 0)");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowConsultantMaster();
    ASSERT_TRUE(s);
    click(s, "Edit");
    text(s, 2)->setText("Dr Uno");
    click(s, "OK");
    EXPECT_EQ(s->statusText(), "Record Updated");
    EXPECT_EQ(value("select Name from CONSMAST where code = 'D1'"), "Dr Uno");
    // The row began with isUploaded 1 and isModified 0, and the edit turns both round. A new row,
    // checked further down, keeps isModified at 0, so the two kinds of save can be told apart in
    // the table.
    EXPECT_EQ(value("select isUploaded from CONSMAST where code = 'D1'"), "0");
    EXPECT_EQ(value("select isModified from CONSMAST where code = 'D1'"), "1");

    click(s, "New");
    text(s, 1)->setText("D2");
    text(s, 2)->setText("Dr Two");
    QLineEdit* pass = nullptr;
    // The password box is found by its column, because its number depends on the fields defined
    // before it; sno is the number textBox() expects.
    for (const auto& f : s->contcol)
        if (f.csource == "passwd") pass = s->textBox(f.sno);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    pass->setText("web123");
    // The first password the database keeps makes its laboratory key: the manager's.
    core::app().currentUserRole = "MANAGER";
    // Making the key raises prompts during the save, so their answers are queued before OK is
    // clicked.
    testsupport::expectLabKeyMade(prompts);
    click(s, "OK");
    EXPECT_EQ(value("select isModified from CONSMAST where code = 'D2'"), "0");
    // The stored text is read straight from the table, past the screen, which would show it
    // opened.
    const QString stored = value("select Passwd from CONSMAST where code = 'D2'");
    EXPECT_FALSE(stored.contains("web123")) << "the web password is kept sealed";
    EXPECT_TRUE(core::IsLabSealed(stored));
    EXPECT_EQ(testsupport::OpenedLabSecret(stored), "web123");
    EXPECT_EQ(pass->text(), "web123") << "and read back for the editor";
    // The list masks the password column too.
    auto* model = s->listGrid()->model();
    // The column is found by its heading, without regard to case, since its place depends on the
    // columns the list shows.
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal)
                .toString()
                .compare("Passwd", Qt::CaseInsensitive) != 0)
            continue;
        for (int r = 0; r < model->rowCount(); ++r)
            EXPECT_FALSE(model->data(model->index(r, c)).toString().contains("sealed"));
    }
    s->close();
}

// If sealing fails, the whole record is refused: the entry stays open and the table stays empty,
// so no row is written with a plain or a missing password.
TEST_F(MasterTest, APasswordIsNotStoredWhenItCannotBeSealed) {
    // Overwrites the good key file that SetUp made, before the screen is opened.
    folder.write("Corvantis.key", "bad");  // a damaged key cannot seal
    core::app().currentUserRole = "MANAGER";
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowConsultantMaster();
    click(s, "New");
    text(s, 1)->setText("D3");
    for (const auto& f : s->contcol)
        if (f.csource == "passwd") s->textBox(f.sno)->setText("secret");
    prompts.expectMessage(
        "The password cannot be stored safely on this workstation; the record was not saved.");
    click(s, "OK");
    EXPECT_TRUE(s->inEntry());
    EXPECT_EQ(count("select count(*) from CONSMAST"), 0);
    // The refused entry is still open and closing asks about it, hence the helper instead of a
    // plain close().
    testsupport::closeDroppingEntry(s);
}

// One refusal: the master to open, the table that holds its record, the statement that makes
// another table name K1, and the message in full. The name becomes part of the test's name, so it
// must be unique and hold only characters GoogleTest accepts there.
struct Reference {
    const char* name;
    // A plain function pointer without arguments. An opener that takes parameters, as the patient
    // master's does, goes in through a lambda without captures, which converts to this type.
    dbformgrid* (*open)();
    const char* table;
    const char* setup;
    const char* message;
};

// Takes the database and the hooks from one base and GetParam() from the other.
class DeleteRefusal : public MasterTest, public ::testing::WithParamInterface<Reference> {};

TEST_P(DeleteRefusal, IsRefusedWithOneMessageWhileAnotherTableNamesTheCode) {
    const Reference& r = GetParam();
    // One insert serves every table listed because each has a code and a name column and accepts
    // nulls in the rest. K1 is the sole row, so the screen opens on it and Delete acts on it.
    conn->execute(QString("insert into %1 (code, name) values ('K1', 'N')").arg(r.table));
    conn->execute(r.setup);
    ScriptedPrompter prompts;
    dbformgrid* s = r.open();
    ASSERT_TRUE(s);
    prompts.expectMessage(r.message);
    click(s, "Delete");
    EXPECT_EQ(count(QString("select count(*) from %1").arg(r.table)), 1);
    // The references are looked up before the user is asked: a refused delete shows its reason and
    // never the "Are you sure" question.
    EXPECT_EQ(prompts.messages().size(), 1) << "no second message after the refusal";
    s->close();
}

// Each column that can name a code has a row of its own, so a lookup that forgets one of the three
// refcon columns fails by name. The refcon2 row writes the code as 'k1  ', so case and trailing
// blanks must not hide a reference.
const Reference kReferences[] = {
    {"ConsultantRefcon", &masters::ShowConsultantMaster, "CONSMAST",
     "insert into labm (refcon) values ('K1')",
     "This Record can not be deleted. Some Entry Exist in Labm"},
    {"ConsultantRefcon1", &masters::ShowConsultantMaster, "CONSMAST",
     "insert into labm (refcon1) values ('K1')",
     "This Record can not be deleted. Some Entry Exist in Labm"},
    {"ConsultantRefcon2", &masters::ShowConsultantMaster, "CONSMAST",
     "insert into labm (refcon2) values ('k1  ')",
     "This Record can not be deleted. Some Entry Exist in Labm"},
    {"ConsultantOfAPro", &masters::ShowConsultantMaster, "CONSMAST",
     "insert into protr (code, cons) values ('R', 'K1')",
     "This Record can not be deleted. Some Entry Exist in protr"},
    {"PanelBooked", [] { return masters::ShowPanelMaster(); }, "Panel",
     "insert into labm (panel) values ('K1')",
     "This Record can not be deleted. Some Entry Exist in Labm"},
    {"PanelRates", [] { return masters::ShowPanelMaster(); }, "Panel",
     "insert into PanelRate (Panel) values ('K1')",
     "This Record can not be deleted. Some Entry Exist in PanelRate"},
    {"PanelOfPatient", [] { return masters::ShowPanelMaster(); }, "Panel",
     "insert into PATIENT (CODE, panel) values ('X', 'K1')",
     "This Record can not be deleted. Some Entry Exist in PATIENT"},
    {"CentreSettings", [] { return masters::ShowCollectionCentreMaster(); }, "COLLCENTRE",
     "insert into COLLCENTRESETT (code, ccentre) values ('S', 'K1')",
     "This Record can not be deleted. Some Entry Exist in COLLCENTRESETT"},
    {"Medicine", &masters::ShowMedicineMaster, "AntiBiotics",
     "insert into CultureTest (abcode) values ('K1')",
     "This Record can not be deleted. Some Entry Exist in culture Test"},
    {"MedicineGroup", &masters::ShowMedicineGroupMaster, "LAB_Medicen_Group",
     "insert into AntiBiotics (code, groupmed) values ('A', 'K1')",
     "This Record can not be deleted. Some Transections Exist"},
    {"Patient", [] { return masters::ShowPatientMaster(); }, "PATIENT",
     "insert into labm (pcode) values ('K1')", "This Record can not be deleted."},
    {"Concession", [] { return masters::ShowConcessionMaster(); }, "CONCAUTH",
     "insert into labm (CONCAUTH) values ('K1')", "This Record can not be deleted."},
    {"SampleBy", &masters::ShowSampleByMaster, "Sampleby",
     "insert into labm (samcon) values ('K1')",
     "This Record can not be deleted. Some Entry Exist in Labm"},
};
// Names each run after its Reference, so a failure or a test filter says PanelRates and not a
// running number.
INSTANTIATE_TEST_SUITE_P(Masters, DeleteRefusal, ::testing::ValuesIn(kReferences),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the question before a delete to its three ends: declined, carried out, and confirmed but
// refused by a master that does not allow deleting.
TEST_F(MasterTest, DeleteAsksAndDeclineIsNoError) {
    conn->execute("insert into LabItemgrp (code, name) values ('G1', 'Glass')");
    conn->execute("insert into LAB_Medicen_Group (code, name) values ('M1', 'Penicillins')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowMedicineGroupMaster();
    prompts.expectMessage("Are you sure you want to delete this record", ui::No);
    click(s, "Delete");
    EXPECT_EQ(prompts.messages().size(), 1) << "declining is not reported as an error";
    EXPECT_EQ(count("select count(*) from LAB_Medicen_Group"), 1);
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes);
    click(s, "Delete");
    EXPECT_EQ(count("select count(*) from LAB_Medicen_Group"), 0);
    EXPECT_EQ(s->statusText(), "Record Deleted");
    // The deleted row was the only one, so nothing is left to edit.
    EXPECT_FALSE(s->findChild<QPushButton*>("Edit")->isEnabled());
    s->close();

    dbformgrid* g = masters::ShowLabItemGroupMaster();
    // This master asks first and refuses only after the Yes, so the two messages are expected in
    // this order and the row stays.
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes)
        .expectMessage("Sorry this entry cannot be deleted from here, Please contact vendor. ");
    click(g, "Delete");
    EXPECT_EQ(count("select count(*) from LabItemgrp"), 1);
    g->close();
}

// Calls validateField() directly, without moving the focus, to cover a check that is found,
// missing, replaced, throwing or given a parameter. The steps share one entry in the sample type
// master.
TEST_F(MasterTest, AMissingValidateHookLetsTheValueStandAndOneThatSaysNoKeepsIt) {
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowSampleTypeMaster();
    click(s, "New");
    QLineEdit* code = text(s, 1);
    code->setText("T9");
    EXPECT_TRUE(s->validateField(code));  // "CHKUNIQUE" finds the hook named chkunique
    code->clear();
    // Both tables are emptied, because a check left in either one could still be found.
    masters::HookRegistry::globalfn().clear();
    masters::HookRegistry::commfunc().clear();
    // A code field without its check falls back on the screen's own test of a
    // code; any other field without its check takes the value.
    prompts.expectMessage("Cannot enter blank value here ");
    EXPECT_FALSE(s->validateField(code));
    // The row goes in behind the screen's back, after it opened, so the refusal shows that the
    // code is tested against the database and not just against the rows already loaded.
    conn->execute("insert into VODUR_Sample_type (Code, Name) values ('T1', 'Serum')");
    code->setText("T1");
    prompts.expectMessage("This value T1 already exists ");
    EXPECT_FALSE(s->validateField(code));
    code->setText("T2");
    EXPECT_TRUE(s->validateField(code));
    EXPECT_TRUE(s->validateField(text(s, 2)));
    QString parameter;
    // The hook returns true only if it was handed the very control and form being validated, so
    // the result below also proves its arguments.
    masters::HookRegistry::commfunc().add("chkunique", [&](masters::HookArgs& a) {
        parameter = a.parameter;
        return a.control == code && a.form == s;
    });
    EXPECT_TRUE(s->validateField(code));
    // Adding under a name in use replaces the earlier hook. The return type is written out because
    // the body only throws and would otherwise be taken as void.
    masters::HookRegistry::commfunc().add(
        "chkunique", [](masters::HookArgs&) -> bool { throw base::Error(5, "boom"); });
    // An error of the check is shown with its number and the value is not taken.
    prompts.expectMessage("5 : boom");
    EXPECT_FALSE(s->validateField(code));
    // Blanks before the name are dropped, and the parameter is what stands between the first brace
    // and the second: "abc" arrives and "def" is ignored.
    s->contcol[0].cvalidate = "  chkunique{abc{def";
    masters::HookRegistry::commfunc().add("chkunique", [&](masters::HookArgs& a) {
        parameter = a.parameter;
        return true;
    });
    EXPECT_TRUE(s->validateField(code));
    EXPECT_EQ(parameter, "abc");
    testsupport::closeDroppingEntry(s);
}

// The same fallback as seen by a user: the Return key runs the field's check on the way out, so a
// refusal keeps the focus and an accepted code moves it to the name.
TEST_F(MasterTest, ACodeFieldWithoutItsCheckLetsTheEntryGoOnInTheRunningScreen) {
    // Only this table is cleared; the other keeps what start-up registered.
    masters::HookRegistry::globalfn().clear();  // as in a program without the field checks
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPanelMaster();
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    click(s, "New");
    QLineEdit* code = text(s, 1);
    ASSERT_EQ(QApplication::focusWidget(), code);
    prompts.expectMessage("Cannot enter blank value here ");
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), code) << "a blank code is still refused";
    QTest::keyClicks(code, "P1");
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), text(s, 2)) << "Enter moves on from a new code";
    QTest::keyClicks(text(s, 2), "Cash");
    click(s, "OK");
    EXPECT_FALSE(s->inEntry());
    EXPECT_EQ(value("select Name from Panel where code = 'P1'"), "Cash");
    s->close();
}

// A department also owns a row in Corvantis_labcounter, so the case checks that table beside dept
// after a refused save, an add and an edit.
TEST_F(MasterTest, DepartmentWithoutReportingTypeIsNotSavedAndGetsOneCounterRow) {
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowDepartmentMaster();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Department Master");
    EXPECT_EQ(s->contcol.size(), 8u) << "without lbdlabno no Daily Nos.";
    click(s, "New");
    text(s, 1)->setText("HAE");
    text(s, 2)->setText("Haematology");
    prompts.expectMessage("Please fill department type");
    click(s, "OK");
    EXPECT_TRUE(s->inEntry());
    // The refusal comes before anything is written, so no counter is left behind for a department
    // that was never saved.
    EXPECT_EQ(count("select count(*) from Corvantis_labcounter"), 0);
    for (const auto& f : s->contcol)
        if (f.csource == "Dtyp") s->textBox(f.sno)->setText("T");
    click(s, "OK");
    EXPECT_EQ(count("select count(*) from dept"), 1);
    // A second save with nothing changed must find the counter row that is there and not add
    // another.
    click(s, "Edit");
    click(s, "OK");
    EXPECT_EQ(count("select count(*) from Corvantis_labcounter where dcode = 'HAE'"), 1);
    s->close();
}

// The consultants of a PRO are rows of protr, typed in the detail grid and stored by the same OK
// as the record itself.
TEST_F(MasterTest, ProMasterSavesItsConsultantsTogetherAndDeletesThem) {
    conn->execute("insert into CONSMAST (code, Name) values ('A', 'Dr A')");
    conn->execute("insert into CONSMAST (code, Name) values ('B', 'Dr B')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowProMaster();
    ASSERT_TRUE(s);
    click(s, "New");
    text(s, 1)->setText("PR1");
    text(s, 2)->setText("Field Staff");
    ui::Grid* g = s->detailGrid();
    ASSERT_TRUE(g->isVisible());
    // Four rows are the heading, row 0, and three lines to fill. The middle line gets a blank
    // code, which the save must pass over, so two links are stored and not three.
    g->setRows(4);
    g->setTextMatrix(1, 0, "A");
    g->setTextMatrix(2, 0, " ");
    g->setTextMatrix(3, 0, "B");
    click(s, "OK");
    EXPECT_EQ(s->statusText(), "Record Saved");
    EXPECT_EQ(count("select count(*) from protr where code = 'PR1'"), 2);
    // Only codes were typed; column 1 gets its text from CONSMAST when the saved record is shown.
    EXPECT_EQ(g->textMatrix(1, 1), "Dr A") << "the display shows the linked names";
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes);
    click(s, "Delete");
    EXPECT_EQ(count("select count(*) from promast"), 0);
    EXPECT_EQ(count("select count(*) from protr"), 0) << "the links go with the PRO";
    s->close();
}

// One master as the suite sees it: how to open it, the table its rows go to, and whether a
// confirmed delete is carried out. deletable only tells the test what to expect and is not handed
// to the screen.
struct MasterCase {
    const char* name;
    dbformgrid* (*open)();
    const char* table;
    bool deletable;
};

// Both parameterised tests below use this class, so each row of kMasters runs through both.
class EveryMaster : public MasterTest, public ::testing::WithParamInterface<MasterCase> {};

// Takes one row, K1, through the whole life of a record in any master: an empty list, add, edit,
// bulk edit, delete. Since the steps are shared, they name a column other than code only where one
// master needs it.
TEST_P(EveryMaster, OpensListsAddsEditsBulkEditsAndDeletesAsItsRulesSay) {
    const MasterCase& m = GetParam();
    ScriptedPrompter prompts;
    dbformgrid* s = m.open();
    ASSERT_TRUE(s) << m.name;
    // The check comes before any typing and closes the screen first, so a skipped case leaves no
    // window open.
    if (const QString missing = missingFieldHook(s); !missing.isEmpty()) {
        s->close();
        GTEST_SKIP() << "field hook " << missing.toStdString() << " is not registered yet";
    }
    EXPECT_EQ(s->recordCount(), 0);
    EXPECT_FALSE(s->findChild<QPushButton*>("Edit")->isEnabled());
    EXPECT_EQ(s->findChild<QLabel*>("lblrccount")->text(), "Total Entries: 0");
    click(s, "New");
    text(s, 1)->setText("K1");
    // Fills the boxes until text() returns null. The fillers are "v2", "v3" and so on, cut to what
    // the box takes: one of length 1 gets just "v".
    for (int i = 2; text(s, i); ++i)
        text(s, i)->setText(QString("v%1").arg(i).left(std::max(1, text(s, i)->maxLength())));
    // A department is not saved without a reporting type; T is the value the department case saves
    // with.
    if (QString(m.table) == "dept")
        for (const auto& f : s->contcol)
            if (f.csource == "Dtyp") s->textBox(f.sno)->setText("T");
    // A password typed there is the database's first: the manager's save makes the
    // laboratory key.
    for (const auto& f : s->contcol)
        if (f.masked) {
            core::app().currentUserRole = "MANAGER";
            testsupport::expectLabKeyMade(prompts);
        }
    click(s, "OK");
    ASSERT_FALSE(s->inEntry()) << s->statusText().toStdString();
    EXPECT_EQ(count(QString("select count(*) from %1 where code = 'K1'").arg(m.table)), 1);
    EXPECT_EQ(s->recordCount(), 1);
    click(s, "Edit");
    // The code is locked while editing, so the second box is changed. The count after the save
    // then shows that the row was updated and not stored twice.
    text(s, 2)->setText("w");
    click(s, "OK");
    EXPECT_FALSE(s->inEntry()) << s->statusText().toStdString();
    EXPECT_EQ(count(QString("select count(*) from %1 where code = 'K1'").arg(m.table)), 1);

    // The bulk-edit grid (its Grid View button shows only where a definition asks for
    // it, and none does): the row's first text column is changed there and written.
    QString bulkColumn;
    // cmdmulti_Click() below stays in the modal window's event loop, so the driver is queued
    // beforehand and runs inside that loop. It looks for the window up to 100 times, 20 ms apart,
    // which is about two seconds.
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < 100; ++i) {
            if (auto* mu =
                    qobject_cast<masters::frmMultiupdate*>(QApplication::activeModalWidget())) {
                ui::Grid* g = mu->grid();
                QApplication::processEvents();
                // The heading and the one record, K1.
                EXPECT_EQ(g->rows(), 2);
                // Starts at 1, leaving the first column alone, and stops at the first column that
                // took the edit.
                for (int c = 1; c < g->cols() && bulkColumn.isEmpty(); ++c) {
                    g->setFocus();
                    g->setCurrent(1, c);
                    QTest::keyClick(g, Qt::Key_Return);
                    // Return opens the editor that suits the column. Anything other than the plain
                    // text box is left as it is and the next column is tried.
                    if (mu->openEditor() != mu->text1()) continue;
                    mu->text1()->setText("b");
                    QTest::keyClick(mu->text1(), Qt::Key_Return);
                    // The heading of the edited column is kept, as the query after the bulk edit
                    // uses it as the column's name in SQL.
                    if (g->textMatrix(1, c) == "b") bulkColumn = g->textMatrix(0, c);
                }
                // OK writes the change and ends the modal loop, which lets cmdmulti_Click()
                // return; the return then stops the search.
                QTest::mouseClick(mu->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
                return;
            }
            // qWait() keeps events running, so the window can come up between two looks.
            QTest::qWait(20);
        }
        ADD_FAILURE() << "the bulk-edit grid did not open";
    });
    EXPECT_FALSE(s->findChild<QPushButton*>("cmdmulti")->isVisible());
    s->cmdmulti_Click();
    ASSERT_FALSE(bulkColumn.isEmpty()) << "no text column took an edit";
    // Code and new value are asked for together, so the change must have reached K1's own row.
    EXPECT_EQ(count(QString("select count(*) from %1 where code = 'K1' and %2 = 'b'")
                        .arg(m.table, bulkColumn)),
              1)
        << bulkColumn.toStdString();

    // The question comes first in every master; one that keeps its rows adds the refusal after the
    // Yes.
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes);
    if (!m.deletable)
        prompts.expectMessage(
            "Sorry this entry cannot be deleted from here, Please contact vendor. ");
    click(s, "Delete");
    EXPECT_EQ(count(QString("select count(*) from %1").arg(m.table)), m.deletable ? 0 : 1);
    s->close();
}

// Each table named here must also be created in kMasterTables, with a code column, because the
// queries look for code = 'K1'. The masters marked false answer a confirmed delete with the vendor
// message.
const MasterCase kMasters[] = {
    {"Department", [] { return masters::ShowDepartmentMaster(); }, "dept", false},
    {"Panel", [] { return masters::ShowPanelMaster(); }, "Panel", true},
    {"CollectionCentre", [] { return masters::ShowCollectionCentreMaster(); }, "COLLCENTRE", true},
    {"Concession", [] { return masters::ShowConcessionMaster(); }, "CONCAUTH", true},
    {"Pro", &masters::ShowProMaster, "promast", true},
    {"Patient", [] { return masters::ShowPatientMaster(); }, "PATIENT", true},
    {"Consultant", &masters::ShowConsultantMaster, "CONSMAST", true},
    {"SampleBy", &masters::ShowSampleByMaster, "Sampleby", true},
    {"CentreSettings", [] { return masters::ShowCollectionCentreSettings(); }, "COLLCENTRESETT",
     false},
    {"Item", &masters::ShowLabItemMaster, "LabItemmast", false},
    {"ItemGroup", &masters::ShowLabItemGroupMaster, "LabItemgrp", false},
    {"MedicineGroup", &masters::ShowMedicineGroupMaster, "LAB_Medicen_Group", true},
    {"Medicine", &masters::ShowMedicineMaster, "AntiBiotics", true},
    {"Vendor", &masters::ShowVendorMaster, "labvendor", false},
    {"SampleType", &masters::ShowSampleTypeMaster, "VODUR_Sample_type", false},
    {"BloodSource", &masters::ShowBloodSourceMaster, "LAB_Blood_Source", false},
};
// Measures each opened screen as laid out: every caption on one line must have room for its text
// and must not overlap an editor.
TEST_P(EveryMaster, CaptionsAreWholeAndClearOfTheEditors) {
    const MasterCase& m = GetParam();
    ScriptedPrompter prompts;
    dbformgrid* s = m.open();
    ASSERT_TRUE(s);
    QList<QWidget*> editors;
    // Editors are known by the start of their object names, one prefix for each kind. Hidden ones
    // are left out, as they cover nothing.
    for (QWidget* w : s->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (w->isVisible() &&
            (n.startsWith("Text0_") || n.startsWith("zvTextBox0_") || n.startsWith("zvDate0_") ||
             n.startsWith("Combo0_") || n.startsWith("Check0_")))
            editors << w;
    }
    // With an empty list the overlap check would pass without having compared anything.
    ASSERT_FALSE(editors.isEmpty());
    for (QLabel* l : s->findChildren<QLabel*>()) {
        // A caption that wraps may be narrower than its whole text, so the width rule does not
        // apply to it.
        if (!l->objectName().startsWith("Label0_") || !l->isVisible() || l->wordWrap()) continue;
        // Adds the caption's text to any failure in this round of the loop, which would otherwise
        // not say which label it was.
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
            << "the caption is cut";
        for (QWidget* e : editors)
            EXPECT_FALSE(l->geometry().intersects(e->geometry())) << e->objectName().toStdString();
    }
    s->close();
}

INSTANTIATE_TEST_SUITE_P(Masters, EveryMaster, ::testing::ValuesIn(kMasters),
                         [](const auto& info) { return std::string(info.param.name); });

// The callback allows a single pair, area 3 with operation 2. The panel master then shows Edit
// alone, so that pair stands for its Edit button; the collection centre master shows New although
// the callback would say no.
TEST_F(MasterTest, RightsHideButtonsExceptOnTheCollectionCentreMaster) {
    masters::masterServices().isActionAllowed = [](int area, int op) {
        return area == 3 && op == 2;
    };
    ScriptedPrompter prompts;
    dbformgrid* p = masters::ShowPanelMaster();
    // isHidden() tells whether the button itself was hidden, while isVisible() would also depend
    // on its window.
    EXPECT_TRUE(p->findChild<QPushButton*>("New")->isHidden());
    EXPECT_FALSE(p->findChild<QPushButton*>("Edit")->isHidden());
    EXPECT_TRUE(p->findChild<QPushButton*>("Delete")->isHidden());
    p->close();
    dbformgrid* c = masters::ShowCollectionCentreMaster();
    EXPECT_FALSE(c->findChild<QPushButton*>("New")->isHidden());
    c->close();
}

}  // namespace

namespace {

using masters::dbformgrid;
using testsupport::MasterTest;

// Uses a table and a definition made up for this case, because it needs a date column that may be
// null and two rows in a known order.
TEST_F(MasterTest, AnEditedRowKeepsItsEmptyDateAndBrowsingStopsAtTheEnds) {
    conn->execute("create table visits (code varchar(10), seen datetime)");
    conn->execute("insert into visits (code, seen) values ('V1', null)");
    conn->execute("insert into visits (code, seen) values ('V2', '2024-03-05')");
    testsupport::ScriptedPrompter prompts;
    dbformgrid s;
    // The table, the order, the list columns and the fields are all set before build(), which
    // makes the editors from them.
    s.tabname = "visits";
    s.deforder = "code";
    masters::AddListColumn(s.rsFields, "*");
    masters::FldProps code;
    code.FLDNAME = "code";
    code.Key = true;
    masters::AddFieldDef(s.fldcoll, code);
    masters::FldProps seen;
    seen.FLDNAME = "seen";
    masters::AddFieldDef(s.fldcoll, seen);
    ASSERT_TRUE(s.build());
    s.show();
    // V1 is the first row, so Back only shows the message and the record stays.
    prompts.expectMessage("This is First record");
    click(&s, "Back");
    EXPECT_EQ(s.textBox(1)->text(), "V1");
    click(&s, "Edit");
    // Saved without touching the date. The picker must not put a date of its own where the row had
    // none.
    click(&s, "OK");
    EXPECT_TRUE(conn->query("select seen from visits where code = 'V1'").value(0).isNull());
    click(&s, "Next");
    EXPECT_EQ(s.textBox(1)->text(), "V2");
    prompts.expectMessage("This is last record");
    click(&s, "Next");
    EXPECT_EQ(s.textBox(1)->text(), "V2");

    // showHelp() blocks until its window closes, so the check is queued first. It runs only once
    // that window has its event loop, by which time hlp has been set.
    QTimer::singleShot(0, [] {
        auto* help = qobject_cast<masters::frmdbformHelp*>(QApplication::activeModalWidget());
        ASSERT_TRUE(help);
        EXPECT_TRUE(help->text()->toPlainText().startsWith(
            "This screen is used to enter the required data "));
        // The screen's own hlp text follows the standard help on a new line.
        EXPECT_TRUE(
            help->text()->toPlainText().endsWith("Press Esc: to come out of this screen\nextra"));
        // Ends the modal loop so that showHelp() can return.
        help->reject();
    });
    s.hlp = "extra";
    s.showHelp();
    s.close();
}

}  // namespace

namespace {

using masters::dbformgrid;
using testsupport::MasterTest;

// With true and a line edit the patient master serves another form: it opens on a new row, takes
// one entry, closes, and writes the code into the caller's box if the entry was saved.
TEST_F(MasterTest, OneNewEntryHandsTheCodeBackOnSaveAndNothingOnCancel) {
    testsupport::ScriptedPrompter prompts;
    QLineEdit caller;
    caller.setText("old");
    QPointer<dbformgrid> s = masters::ShowPatientMaster(true, &caller);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->inEntry()) << "opens on a new row";
    // Cancel ends both the entry and the screen, without the question that closing in the middle
    // of an entry would raise.
    click(s, "Cancel");
    QApplication::processEvents();
    EXPECT_EQ(caller.text(), "old") << "no stand-in text reaches the caller";
    EXPECT_TRUE(s.isNull() || !s->isVisible());

    s = masters::ShowPatientMaster(true, &caller);
    text(s, 1)->setText("PT9");
    text(s, 2)->setText("Mr");
    click(s, "OK");
    // Lets pending events run before the caller's box is read, so that work left over from closing
    // is done.
    QApplication::processEvents();
    EXPECT_EQ(caller.text(), "PT9");
    EXPECT_EQ(count("select count(*) from PATIENT where CODE = 'PT9'"), 1);
    EXPECT_EQ(value("select isModified from PATIENT where CODE = 'PT9'"), "0");
}

}  // namespace

namespace {

using masters::dbformgrid;
using testsupport::MasterTest;

// The choice made in the list window must move the screen itself to that row and not just close
// the list.
TEST_F(MasterTest, TheRowTakenInTheListBecomesTheRecordOnShow) {
    conn->execute("insert into LabItemgrp (code, name) values ('G1', 'Alpha')");
    conn->execute("insert into LabItemgrp (code, name) values ('G2', 'Beta')");
    testsupport::ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowLabItemGroupMaster();
    EXPECT_EQ(text(s, 1)->text(), "G1");
    // Queued before the click on List, which does not return until the list window is closed by
    // OK_Click().
    QTimer::singleShot(0, [] {
        auto* list = qobject_cast<masters::lISTfORM*>(QApplication::activeModalWidget());
        ASSERT_TRUE(list);
        // Rows count from 0, so 1 is the second row, G2, while the screen was opened on G1.
        list->setCurrentRow(1);
        list->OK_Click();
    });
    click(s, "List");
    EXPECT_EQ(text(s, 1)->text(), "G2");
    EXPECT_EQ(s->statusText(), "Record displayed");
    s->close();
}

// Print opens the master report designer; a version without it says so on the button.
TEST_F(MasterTest, PrintIsDisabledUntilTheReportDesignerIsThere) {
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPanelMaster();
    ASSERT_TRUE(s);
    // SetUp left the services empty, so no report designer is set: the button stays in view but
    // cannot be pressed, and its tip gives the reason.
    auto* print = s->findChild<QPushButton*>("Cmdprint");
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(print->toolTip(), "Not available in this version");
    s->close();
    QString printed;
    // Stores the query it is given, so that the case can compare it. The callback is set before
    // the screen is opened again, and that second screen has the button enabled.
    masters::masterServices().showReportDesigner = [&](const QString& query, const dbformgrid&) {
        printed = query;
    };
    s = masters::ShowPanelMaster();
    click(s, "Cmdprint");
    EXPECT_EQ(printed, "Select * from Panel");
    s->close();
}

// A stock balance may fall below zero and keeps its minus; a rate may not, and a
// minus typed there is refused with a message rather than dropped.
TEST_F(MasterTest, AMinusIsKeptWhereTheDefinitionAllowsItAndRefusedAloudElsewhere) {
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowLabItemMaster();
    ASSERT_TRUE(s);
    if (const QString missing = missingFieldHook(s); !missing.isEmpty()) {
        s->close();
        GTEST_SKIP() << "field hook " << missing.toStdString() << " is not registered yet";
    }
    click(s, "New");
    text(s, 1)->setText("IT1");
    text(s, 2)->setText("Gloves");
    zvTextBox* rate = nullptr;
    zvTextBox* balance = nullptr;
    // Number boxes have their own numbering, so rate and balance are found by column and then
    // fetched by sno.
    for (const masters::txprops& f : s->contcol) {
        if (f.csource == "prate") rate = s->numberBox(f.sno);
        if (f.csource == "balance") balance = s->numberBox(f.sno);
    }
    ASSERT_TRUE(rate && balance);
    // Selecting everything first makes the typed keys replace the number in the box instead of
    // joining it.
    balance->textBox()->selectAll();
    QTest::keyClicks(balance->textBox(), "-3");
    EXPECT_EQ(balance->text(), "-3");
    prompts.expectMessage("A negative number cannot be entered here.");
    rate->textBox()->selectAll();
    // Only the minus is refused, with one message; the digits after it are taken, so "-25" leaves
    // 25, which is also what gets stored.
    QTest::keyClicks(rate->textBox(), "-25");
    EXPECT_EQ(rate->text(), "25");
    click(s, "OK");
    ASSERT_FALSE(s->inEntry()) << s->statusText().toStdString();
    EXPECT_EQ(value("select balance from LabItemmast where code = 'IT1'"), "-3");
    EXPECT_EQ(value("select prate from LabItemmast where code = 'IT1'"), "25");
    s->close();
}

// Cancel shows the record there was before Add; on an empty master there was none,
// and what was typed does not stay on screen as if it were stored.
TEST_F(MasterTest, CancelLeavesNoCancelledValuesOnScreen) {
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowSampleTypeMaster();
    ASSERT_TRUE(s);
    click(s, "New");
    text(s, 1)->setText("ST1");
    text(s, 2)->setText("Serum");
    click(s, "Cancel");
    EXPECT_FALSE(s->inEntry());
    // The master was empty, so there is no earlier record to go back to and the editors must be
    // blank.
    EXPECT_EQ(text(s, 1)->text(), "");
    EXPECT_EQ(text(s, 2)->text(), "");
    EXPECT_EQ(count("select count(*) from VODUR_Sample_type"), 0);
    // Put in directly and not through the screen, so the master is closed and opened again to load
    // it.
    conn->execute("insert into VODUR_Sample_type (Code, Name) values ('P1', 'Plasma')");
    s->close();
    s = masters::ShowSampleTypeMaster();
    click(s, "New");
    text(s, 1)->setText("ST2");
    click(s, "Cancel");
    // trimmed() because a char(10) code may come back padded with blanks.
    EXPECT_EQ(text(s, 1)->text().trimmed(), "P1") << "the record before Add is back";
    s->close();
}

// The list pane shows the code and the whole name; widths the user drags are kept for
// the next opening of the same master.
TEST_F(MasterTest, AListThatOpenedEmptyFitsTheRowsItGets) {
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPanelMaster();
    ASSERT_TRUE(s);
    // A fixed size keeps the measured widths from depending on how large the window happens to
    // open.
    s->resize(1280, 800);
    click(s, "New");
    text(s, 1)->setText("P2");
    text(s, 2)->setText("Central Government Health Scheme Ltd");
    click(s, "OK");
    // Lets the layout settle before the columns are measured.
    QApplication::processEvents();
    QTableView* list = s->listGrid();
    EXPECT_GE(list->columnWidth(1),
              list->fontMetrics().horizontalAdvance("Central Government Health Scheme Ltd"));
    // P2 is the only record, so Next has nowhere to go and says so.
    prompts.expectMessage("This is last record");
    click(s, "Next");
    s->close();
    // Read after close(), by which time any widths to be kept would be stored. Widths the program
    // fitted by itself must leave no row.
    EXPECT_EQ(count("select count(*) from tagmemo"), 0) << "widths nobody changed are not kept";
}

TEST_F(MasterTest, TheListPaneFitsItsNamesAndKeepsTheWidthsTheUserLeft) {
    conn->execute(
        "insert into Panel (code, Name) values ('P1', 'Central Government Health Scheme Ltd')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPanelMaster();
    ASSERT_TRUE(s);
    s->resize(1280, 800);
    QApplication::processEvents();
    QTableView* list = s->listGrid();
    // The right edge of the name column, counted from the left of the visible area; beyond the
    // viewport's width, the name would be cut off.
    const int nameEnd = list->columnViewportPosition(1) + list->columnWidth(1);
    EXPECT_LE(nameEnd, list->viewport()->width()) << "the name column is not cut";
    EXPECT_GE(list->columnWidth(1),
              list->fontMetrics().horizontalAdvance("Central Government Health Scheme Ltd"));
    // Changes the width as a user's drag would. The screen opened next must show exactly 77, so it
    // was stored on closing and is preferred to the automatic fit.
    list->setColumnWidth(0, 77);
    s->close();
    s = masters::ShowPanelMaster();
    EXPECT_EQ(s->listGrid()->columnWidth(0), 77);
    s->close();
}

}  // namespace
