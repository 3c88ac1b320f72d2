// The program's own field hooks, as start-up registers them, on real master
// screens over a local database.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "MasterFixture.h"
#include "PickListTesting.h"
#include "app/masters/FieldHooks.h"
#include "app/masters/HookDispatch.h"
#include "app/masters/LookupOrPick.h"
#include "app/masters/MasterDefinitions.h"
#include "platform/ui/Grid.h"

namespace {

using masters::CallFieldHook;
using masters::dbformgrid;
using masters::HookArgs;
using masters::HookRegistry;
using masters::HookSite;
using picktest::NoWindow;
using picktest::whenShown;
using testsupport::ScriptedPrompter;

// Each test starts from the hook tables as start-up fills them and from two reporting types, L and
// X. Tests add hooks of their own to the same tables and need no clean-up, since the next SetUp
// empties both first. The two static helpers answer a pick list and are meant to be called from a
// whenShown handler, while the list is open.
class FieldHooks : public testsupport::MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        // The tables are reached through static functions and outlast a test. One test adds a
        // lambda that holds a local variable by reference, so its entry must be gone before
        // another test looks up hooks. Clearing has to come before RegisterFieldHooks, or it would
        // empty what that call adds.
        HookRegistry::globalfn().clear();
        HookRegistry::commfunc().clear();
        masters::RegisterFieldHooks();
        // In code order L is row 0 and X is row 1. The reporting type test relies on this when it
        // picks row 1 and expects X.
        conn->execute("insert into DTypMaster (code, name) values ('L', 'Tabular Type')");
        conn->execute("insert into DTypMaster (code, name) values ('X', 'Paragraph Type')");
    }

    // The row counts from 0 in the order the list shows. It must be made current before the click,
    // because OK takes the current row.
    static void chooseRow(QWidget* list, int row) {
        auto* grid = list->findChild<QTableView*>("DataGrid1");
        grid->setCurrentIndex(grid->model()->index(row, 0));
        list->findChild<QPushButton*>("OK")->click();
    }
    // The key goes to the grid, which holds the keyboard in an open list, and leaves the list
    // without a choice.
    static void escape(QWidget* list) {
        QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    }
};

// Pairs a hook name with the site that calls it, because the site decides which tables are
// searched: the same name can be found at one site and not at another.
struct NamedHook {
    HookSite site;
    const char* name;  // as the definitions store it
};

// Every hook a master definition of the main menu names, at the place that
// calls it; with no screen and no control each hook has nothing to check.
const NamedHook kNamedHooks[] = {
    {HookSite::MasterTextValidate, "chkunique"},
    {HookSite::MasterTextValidate, "CHKUNIQUE"},
    {HookSite::MasterTextValidate, "chkuniqueName"},
    {HookSite::MasterTextValidate, "OPENRTB1"},
    {HookSite::MasterTextValidate, "chkDeptDtyp"},
    {HookSite::MasterTextLeave, "chkCodePatient"},
    {HookSite::MasterTextValidate, "chkpatpanel"},
    {HookSite::MasterTextValidate, "chkCodeCONSMAST"},
    {HookSite::MasterTextValidate, "chkCodesampMAST"},
    {HookSite::GridTextValidate, "Chkprovalidate"},
    {HookSite::MasterTextValidate, "chkdcodeSettings"},
    {HookSite::MasterTextValidate, "chkccentreSettings"},
    {HookSite::MasterTextValidate, "chkitemgrp"},
    {HookSite::MasterTextValidate, "chkmedgrp"},
    {HookSite::BulkEditValidate, "chkunique"},
};

TEST_F(FieldHooks, EveryNamedHookIsFoundWithoutCaseWhereItsSiteLooks) {
    for (const NamedHook& h : kNamedHooks) {
        HookArgs args;
        // The arguments are empty here, so a hook that used its screen or control without testing
        // for null would break this loop. A result of true means the value is accepted.
        const masters::HookCall call = CallFieldHook(h.site, QString::fromLatin1(h.name), args);
        EXPECT_TRUE(call.found) << h.name;
        EXPECT_FALSE(call.failed()) << h.name;
        EXPECT_TRUE(call.result) << h.name;
    }
    // The grid's check site asks Globalfn only: a commfunc hook is not reached there.
    HookArgs args;
    EXPECT_FALSE(CallFieldHook(HookSite::GridTextValidate, "chkunique", args).found);
}

// A call ends in one of three ways: the hook ran, no table has its name, or it raised an error.
// AcceptsValue lets the value through in the second case and refuses it in the third.
TEST_F(FieldHooks, AMissingHookAndAFailingHookAreToldApart) {
    HookArgs args;
    const masters::HookCall missing = CallFieldHook(HookSite::MasterTextValidate, "chkuniqe", args);
    EXPECT_TRUE(missing.missing());
    EXPECT_FALSE(missing.failed());
    EXPECT_TRUE(masters::AcceptsValue(missing, "chkuniqe", "code of Panel"))
        << "a name no table has is a definition's mistake, logged, not a trap";

    // The name is added in lower case and called as ChkBoom, so the lookup without regard to case
    // holds for hooks added later too.
    HookRegistry::commfunc().add("chkboom", [](HookArgs&) -> bool {
        throw base::Error(base::err::QueryFailed, "no such table: dmast");
    });
    // The error does not leave CallFieldHook. It is kept in the returned call, with found still
    // true, and AcceptsValue turns it into a message later.
    const masters::HookCall failed = CallFieldHook(HookSite::MasterTextValidate, "ChkBoom", args);
    ASSERT_TRUE(failed.failed());
    EXPECT_TRUE(failed.found);
    EXPECT_EQ(failed.error->number(), base::err::QueryFailed);
    ScriptedPrompter prompts;
    // The report is the error's number, then " : ", then its own text.
    prompts.expectMessage("1122 : no such table: dmast");
    EXPECT_FALSE(masters::AcceptsValue(failed, "chkboom", "code of Panel"))
        << "a check that failed has not accepted the value";
}

// The stored name is cut at the first brace and the blanks around it are dropped. The parameter
// runs to the next brace or to the end, so "chkfdtest{a{b" calls chkfdtest with "a".
TEST_F(FieldHooks, AValidationNameCarriesItsParameterAfterTheBrace) {
    QString parameter;
    HookRegistry::commfunc().add("chkfdtest", [&](HookArgs& a) {
        parameter = a.parameter;
        return true;
    });
    HookArgs args;
    EXPECT_TRUE(CallFieldHook(HookSite::MasterTextValidate, "  chkfdtest{S|x|code}  ", args).found);
    EXPECT_EQ(parameter, "S|x|code}") << "a closing brace is not removed";
    EXPECT_TRUE(CallFieldHook(HookSite::MasterNumberValidate, "chkfdtest{a{b", args).found);
    EXPECT_EQ(parameter, "a");
    // Here the whole text "chkfdtest{a" is looked up, and no hook has that name.
    EXPECT_FALSE(CallFieldHook(HookSite::BulkEditValidate, "chkfdtest{a", args).found)
        << "the bulk-edit grid uses the name as stored";
}

// Walks one Panel screen through the refusals of a new record and then through an edit. Each
// message is announced to the prompter before the step that raises it, together with the answer to
// give where the message is a question.
TEST_F(FieldHooks, UniqueCodeRefusesQuotesBlanksAndTakenCodesOnAddOnly) {
    conn->execute("insert into Panel (code, Name) values ('P1', 'Alpha')");
    conn->execute("insert into Panel (code, Name) values ('P2', 'Beta')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPanelMaster();
    ASSERT_TRUE(s);
    click(s, "New");
    QLineEdit* code = text(s, 1);

    code->setText("   ");
    prompts.expectMessage("Cannot enter blank value here ");
    EXPECT_FALSE(s->validateField(code));
    code->setText("A'B");
    prompts.expectMessage(
        "This Software Does Not Allow using ' (Single Quote),Please Don't Use it Again, This May "
        "Cause Fatal Errors");
    EXPECT_FALSE(s->validateField(code));
    EXPECT_EQ(prompts.asked().back().title, "Don't Use '  (Single Quote)");
    // Only the bits under 0x70 are compared with Critical, so whatever else the style holds does
    // not matter here.
    EXPECT_EQ(prompts.asked().back().style & 0x70, int(ui::Critical));
    // The code is compared without its outer blanks and without regard to case, so " p1 " meets
    // the stored P1. The message shows the text as typed, which is why two blanks stand on either
    // side of p1.
    code->setText(" p1 ");
    prompts.expectMessage("This value  p1  already exists. Do you want to view Details", ui::No);
    EXPECT_FALSE(s->validateField(code));
    EXPECT_TRUE(s->inEntry());
    EXPECT_EQ(code->text(), " p1 ") << "No keeps the typed code";
    code->setText("P9");
    EXPECT_TRUE(s->validateField(code));

    code->setText("P1");
    prompts.expectMessage("This value P1 already exists. Do you want to view Details", ui::Yes);
    // The result is true although the code is taken: after Yes the screen shows the stored P1 and
    // there is no new record left to refuse.
    EXPECT_TRUE(s->validateField(code));
    EXPECT_FALSE(s->inEntry()) << "Yes drops the entry";
    EXPECT_EQ(s->currentKey().trimmed(), "P1");
    EXPECT_EQ(text(s, 2)->text().trimmed(), "Alpha") << "and shows the existing record";

    click(s, "Edit");
    // P2 belongs to another record, yet no message is expected, because the check applies to a new
    // record only.
    code->setText("P2");  // an edited record is not checked, whatever it holds
    EXPECT_TRUE(s->validateField(code));
    testsupport::closeDroppingEntry(s);
}

// The message asks nothing and so needs no answer. There is no way from here to the existing
// record: the value is refused and the entry stays open.
TEST_F(FieldHooks, OnAScreenSavingThroughItsRecordsetATakenCodeIsOnlyRefused) {
    conn->execute("insert into promast (CODE, NAME) values ('PR1', 'Field')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowProMaster();
    ASSERT_TRUE(s);
    click(s, "New");
    text(s, 1)->setText("PR1");
    prompts.expectMessage("This value PR1 already exists ");
    EXPECT_FALSE(s->validateField(text(s, 1)));
    EXPECT_TRUE(s->inEntry());
    testsupport::closeDroppingEntry(s);
}

TEST_F(FieldHooks, UniqueNameLooksAtTheNameColumn) {
    conn->execute("insert into VODUR_Sample_type (Code, Name) values ('T1', 'Serum')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowSampleTypeMaster();
    click(s, "New");
    text(s, 1)->setText("T2");
    EXPECT_TRUE(s->validateField(text(s, 1)));
    // T2 is free as a code, so the refusal can come only from the name. "serum " meets the stored
    // Serum despite its case and the blank at its end, and that blank shows up in the message.
    text(s, 2)->setText("serum ");
    prompts.expectMessage("This value serum  already exists. Do you want to view Details", ui::Yes);
    EXPECT_TRUE(s->validateField(text(s, 2)));
    EXPECT_EQ(s->currentKey().trimmed(), "T1");
    // After Yes the screen stands on T1 and not on the new record, so a plain close is enough.
    s->close();
}

// This check has its own wording and clears a taken code, where the Panel check keeps the typed
// text after No.
TEST_F(FieldHooks, ConsultantCodeOfANewConsultantMustBeFreeAndFilled) {
    conn->execute("insert into CONSMAST (code, Name) values ('C1', 'Dr One')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowConsultantMaster();
    click(s, "New");
    QLineEdit* code = text(s, 1);
    prompts.expectMessage("Cannot enter blank value here ");
    EXPECT_FALSE(s->validateField(code));
    code->setText("C1");
    // The code and the word "already" are joined without a blank, and the text must match exactly.
    prompts.expectMessage("This value C1already exists ");
    EXPECT_FALSE(s->validateField(code));
    EXPECT_EQ(code->text(), "") << "a taken code is cleared";
    code->setText("C2");
    EXPECT_TRUE(s->validateField(code));
    // The new entry is dropped first, so that Edit starts on a stored consultant.
    s->cancel_Click();
    click(s, "Edit");
    code->setText("");
    EXPECT_TRUE(s->validateField(code)) << "an edited consultant is not checked";
    // The two messages are those of the new record. The blank code in the edit added none.
    EXPECT_EQ(prompts.messages().size(), 2u);
    testsupport::closeDroppingEntry(s);
}

TEST_F(FieldHooks, PatientCodeIsCheckedOnLeavingAndTheFocusMovesOn) {
    conn->execute("insert into PATIENT (CODE, NAME) values ('PT1', 'Asha')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPatientMaster();
    s->activateWindow();
    // Focus events need an active window. Without one focusWidget() would be null, and the check
    // that the focus left the code box would pass without proving anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    click(s, "New");
    QLineEdit* code = text(s, 1);
    code->setFocus();
    code->setText("PT1");
    prompts.expectMessage("This value PT1already exists ");
    // Tab makes the box lose the focus, and that runs the leaving hook. The test does not call
    // validateField here.
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_EQ(code->text(), "");
    EXPECT_NE(QApplication::focusWidget(), code) << "a leaving hook does not hold the focus";
    testsupport::closeDroppingEntry(s);
}

TEST_F(FieldHooks, ReportingTypeKeepsAKnownCodeAndListsTheOthers) {
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowDepartmentMaster();
    ASSERT_TRUE(s);
    click(s, "New");
    QLineEdit* dtyp = nullptr;
    // The box is found by the column its field is bound to, so the test does not depend on the
    // field's place on the screen.
    for (const auto& f : s->contcol)
        if (f.csource == "Dtyp") dtyp = s->textBox(f.sno);
    ASSERT_TRUE(dtyp);
    {
        // The guard has a block of its own, so that it is gone before the next step, which does
        // open a list.
        NoWindow none("lISTfORM");
        dtyp->setText("L");
        EXPECT_TRUE(s->validateField(dtyp));
        EXPECT_EQ(dtyp->text(), "L");
    }
    QString caption;
    // The handler must be set before validateField, because that call returns only after the list
    // has closed.
    whenShown("lISTfORM", [&](QWidget* w) {
        caption = w->windowTitle();
        chooseRow(w, 1);
    });
    dtyp->setText("Q");
    EXPECT_TRUE(s->validateField(dtyp));
    EXPECT_EQ(caption, "Search form");
    EXPECT_EQ(dtyp->text(), "X") << "the list is ordered by code";
    // Leaving the list empties the box, so the unknown Q does not stay, and the field is still
    // accepted.
    whenShown("lISTfORM", [](QWidget* w) { escape(w); });
    dtyp->setText("Q");
    EXPECT_TRUE(s->validateField(dtyp)) << "a pick list never refuses";
    EXPECT_EQ(dtyp->text(), "");
    testsupport::closeDroppingEntry(s);
}

TEST_F(FieldHooks, PatientPanelIsListedOnlyWhenTyped) {
    conn->execute("insert into Panel (code, Name) values ('CGHS', 'Government')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowPatientMaster();
    click(s, "New");
    text(s, 1)->setText("PT9");
    QLineEdit* panel = nullptr;
    for (const auto& f : s->contcol)
        if (f.csource == "panel") panel = s->textBox(f.sno);
    ASSERT_TRUE(panel);
    {
        // The box is still empty here, so an empty panel is accepted without a list.
        NoWindow none("lISTfORM");
        EXPECT_TRUE(s->validateField(panel));
    }
    whenShown("lISTfORM", [](QWidget* w) { chooseRow(w, 0); });
    // ZZZ is no panel code, so the list opens. Its one row is CGHS, which replaces the typed text.
    panel->setText("ZZZ");
    EXPECT_TRUE(s->validateField(panel));
    EXPECT_EQ(panel->text().trimmed(), "CGHS");
    testsupport::closeDroppingEntry(s);
}

TEST_F(FieldHooks, ProConsultantCodeFillsItsNameAndAddsARow) {
    conn->execute("insert into CONSMAST (code, Name) values ('A', 'Dr A')");
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowProMaster();
    click(s, "New");
    ui::Grid* g = s->detailGrid();
    const int rows = g->rows();
    // The hook works on the grid's current row, so the cell must be current before the call: row
    // 1, column 0 holds the code and column 1 receives the name.
    g->setCurrent(1, 0);
    s->txtedit()->setEnabled(true);
    s->txtedit()->setText("a");
    // Only the screen is passed. The hook has to reach the typed text and the grid through it.
    HookArgs args{s, nullptr, QString(), nullptr};
    EXPECT_TRUE(CallFieldHook(HookSite::GridTextValidate, "Chkprovalidate", args).result);
    EXPECT_EQ(g->textMatrix(1, 0).trimmed(), "A") << "the code as the master stores it";
    EXPECT_EQ(g->textMatrix(1, 1), "Dr A");
    EXPECT_EQ(g->rows(), rows + 1);
    testsupport::closeDroppingEntry(s);
}

TEST_F(FieldHooks, RichTextFieldsOpenTheEditor) {
    QString opened;
    // The application's rich-text editor is not part of the masters.
    masters::masterServices().openRichTextEditor = [&](const QString& rtf, const QString& caption) {
        opened = caption;
        // The added mark proves that the text the editor returns is written back to the box, and
        // not just that the editor was called.
        return rtf + "!";
    };
    ScriptedPrompter prompts;
    dbformgrid* s = masters::ShowDepartmentMaster();
    click(s, "New");
    QLineEdit* signatory = nullptr;
    for (const auto& f : s->contcol)
        if (f.csource == "Signatory") signatory = s->textBox(f.sno);
    ASSERT_TRUE(signatory);
    signatory->setText("Dr Rao");
    EXPECT_TRUE(s->validateField(signatory));
    EXPECT_EQ(opened, "Rich Text Box");
    EXPECT_EQ(signatory->text(), "Dr Rao!");
    testsupport::closeDroppingEntry(s);
}

TEST_F(FieldHooks, ParameterisedPickListReadsMissingFieldsAsTheLastOne) {
    conn->execute("insert into Panel (code, Name) values ('P1', 'Alpha')");
    ScriptedPrompter prompts;
    QLineEdit box;
    // A text box alone is enough for this hook: no screen is passed.
    HookArgs args{nullptr, &box, QString(), nullptr};
    // Ten fields: the Add New hook, the eleventh, reads as the tenth (the caption).
    const QString name =
        "chkfd{S|-|code|Panel|select code, name from Panel|code|code`name|-||Panels";
    {
        NoWindow none("lISTfORM");
        // A known code opens no list, and the box takes it as stored, so p1 becomes P1.
        box.setText("p1");
        EXPECT_TRUE(CallFieldHook(HookSite::MasterTextValidate, name, args).result);
        EXPECT_EQ(box.text().trimmed(), "P1");
    }
    QString caption;
    whenShown("lISTfORM", [&](QWidget* w) {
        caption = w->windowTitle();
        chooseRow(w, 0);
    });
    box.setText("nope");
    EXPECT_TRUE(CallFieldHook(HookSite::MasterTextValidate, name, args).result);
    EXPECT_EQ(caption, "Panels");
    EXPECT_EQ(box.text().trimmed(), "P1");
}

// No screen is passed, so the check cannot depend on a new record being open, as the unique code
// check does.
TEST_F(FieldHooks, ShortcutsAreCheckedInEveryModeAndMayHoldAQuote) {
    conn->execute("create table shiftmast (code char(10), shortcut varchar(10))");
    conn->execute("insert into shiftmast values ('S1', 'F2')");
    ScriptedPrompter prompts;
    QLineEdit box;
    HookArgs args{nullptr, &box, QString(), nullptr};
    box.setText("F'");
    // No message is expected: the quote is accepted, and it must not upset the search for the
    // value either.
    EXPECT_TRUE(CallFieldHook(HookSite::MasterTextValidate, "chkshortcut", args).result);
    box.setText("F2");
    prompts.expectMessage("This value F2 already exists. Do you want to view Details", ui::No);
    EXPECT_FALSE(CallFieldHook(HookSite::MasterTextValidate, "chkshortcut", args).result);
    // F2 is still taken, but a disabled box is accepted without a check, so no further message is
    // announced.
    box.setEnabled(false);
    EXPECT_TRUE(CallFieldHook(HookSite::MasterTextValidate, "chkshortcut", args).result);
}

}  // namespace

namespace {

// No whenShown handler is set, so with no rows to list the Add New hook must run without anyone
// pressing a button. Its error is reported in the same form as that of a failed check, and
// LookupOrPick returns an empty code.
TEST_F(FieldHooks, AnAddNewHookThatRaisesIsReportedAndChoosesNothing) {
    HookRegistry::commfunc().add("addBroken", [](HookArgs&) -> bool {
        throw base::Error(base::err::QueryFailed, "no such table: client");
    });
    ScriptedPrompter prompts;
    prompts.expectMessage("1122 : no such table: client");
    masters::PickRequest r;
    r.code = "X";
    r.keyColumn = "code";
    r.table = "Panel";
    r.listQuery = "select code, name from Panel";
    r.orderColumn = "code";
    r.addNewHook = "addBroken";
    EXPECT_EQ(masters::LookupOrPick(r), "") << "an empty list with a failing Add New";
}

}  // namespace
