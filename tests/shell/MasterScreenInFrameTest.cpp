// The master screens as the program runs them: opened from the main menu into a
// child window of the main window, with the registrations the start-up makes,
// driven by keys and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MasterFrameFixture.h"
#include "app/core/Logs.h"
#include "app/masters/HookRegistry.h"
#include "app/masters/MasterServices.h"
#include "app/masters/dbformgrid.h"
#include "platform/base/Error.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

using masters::dbformgrid;

using testsupport::MasterInFrame;

// What the check of the Patient master's Panel field does when the user leaves it.
enum class PanelCheck { Refuses, Accepts, Missing, Throws, OpensDialog };

struct LeaveCase {
    PanelCheck check;
    bool focusStays;  // where the screen puts the focus after Tab (a missing check lets
                      // the value stand, an error of the check refuses it)
    bool saves;       // OK then writes the patient
    const char* message;
};

class LeavingAField : public MasterInFrame, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingAField, KeepsTheProgramTheEntryAndTheFocusWhereTheScreenPutsIt) {
    const LeaveCase c = GetParam();
    int checks = 0;
    auto& hooks = masters::HookRegistry::globalfn();
    masters::HookRegistry::commfunc().remove("chkpatpanel");
    switch (c.check) {
        case PanelCheck::Missing:
            hooks.remove("chkpatpanel");
            break;
        case PanelCheck::Throws:
            hooks.add("chkpatpanel", [&](masters::HookArgs&) -> bool {
                ++checks;
                throw base::Error(1122, "Error has ocurred in execution query ");
            });
            break;
        case PanelCheck::OpensDialog:
            // A real modal window takes the focus away and gives it back in the
            // middle of the check, as a pick list does.
            hooks.add("chkpatpanel", [&](masters::HookArgs& a) {
                ++checks;
                QDialog list(a.form);
                auto* search = new QLineEdit(&list);
                search->setFocus();
                QTimer::singleShot(50, &list, &QDialog::reject);
                list.exec();
                return false;
            });
            break;
        default:
            hooks.add("chkpatpanel", [&, c](masters::HookArgs&) {
                ++checks;
                return c.check == PanelCheck::Accepts;
            });
    }
    testsupport::ScriptedPrompter prompts;
    if (*c.message) {
        prompts.expectMessage(c.message);
        // Leaving the field for OK checks it again.
        if (!c.saves) prompts.expectMessage(c.message);
    }
    dbformgrid* s = open("mnupatmast");
    ASSERT_TRUE(s);
    click(s, "New");
    auto* code = qobject_cast<QLineEdit*>(editorOf(s, "CODE"));
    auto* name = qobject_cast<QLineEdit*>(editorOf(s, "NAME"));
    auto* panel = qobject_cast<QLineEdit*>(editorOf(s, "panel"));
    ASSERT_TRUE(code && name && panel);
    QTest::keyClicks(code, "P0001");
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, "Asha Rao");
    QTest::mouseClick(panel, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), panel);
    QTest::keyClicks(panel, "ZZZ");
    QTest::keyClick(panel, Qt::Key_Tab);
    QTest::qWait(100);

    ASSERT_TRUE(frame) << "the program is alive";
    EXPECT_EQ(QApplication::focusWidget() == panel, c.focusStays);
    if (c.check != PanelCheck::Missing) {
        EXPECT_EQ(checks, 1) << "one leave, one check";
    }
    EXPECT_EQ(code->text(), "P0001");
    EXPECT_EQ(name->text(), "Asha Rao");
    EXPECT_EQ(panel->text(), "ZZZ");
    EXPECT_TRUE(s->inEntry());

    // What is typed next belongs to the field the focus is in.
    QTest::keyClicks(QApplication::focusWidget(), "1");
    EXPECT_EQ(panel->text(), c.focusStays ? "ZZZ1" : "ZZZ");
    click(s, "OK");
    QTest::qWait(50);
    EXPECT_EQ(count("select count(*) from patient"), c.saves ? 1 : 0);
    EXPECT_EQ(s->inEntry(), !c.saves);
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(PatientPanel, LeavingAField,
                         ::testing::Values(LeaveCase{PanelCheck::Refuses, true, false, ""},
                                           LeaveCase{PanelCheck::Accepts, false, true, ""},
                                           LeaveCase{PanelCheck::Missing, false, true, ""},
                                           LeaveCase{
                                               PanelCheck::Throws, true, false,
                                               "1122 : Error has ocurred in execution query "},
                                           LeaveCase{PanelCheck::OpensDialog, true, false, ""}));

// The other screens that ended the program when a field with a check was left,
// with the program's own hooks: the program lives and the entry stays on screen.
TEST_F(MasterInFrame, LeavingACheckedFieldNeverEndsTheProgram) {
    conn->execute("insert into LAB_Medicen_Group (code, name) values ('MG1', 'Penicillins')");
    conn->execute(
        "insert into AntiBiotics (code, name, groupmed) values ('AB1', 'Amoxicillin', '')");
    struct Case {
        const char* menu;
        const char* button;
        const char* column;
        const char* typed;
    };
    const Case cases[] = {{"mnumed", "Edit", "groupmed", "MG1"},
                          {"mnusampletype", "New", "NAME", "Serum"}};
    for (const Case& c : cases) {
        testsupport::ScriptedPrompter prompts;
        prompts.allowAnyMessage();
        dbformgrid* s = open(c.menu);
        ASSERT_TRUE(s) << c.menu;
        click(s, c.button);
        auto* field = qobject_cast<QLineEdit*>(editorOf(s, c.column));
        ASSERT_TRUE(field) << c.menu;
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::qWait(50);
        ASSERT_TRUE(frame) << c.menu;
        EXPECT_TRUE(field->text().endsWith(QLatin1String(c.typed))) << c.menu;
        EXPECT_TRUE(s->inEntry()) << c.menu;
        click(s, "Cancel");
        s->close();
    }
}

// Alt and a button's access key press that button of the child window, though the
// main menu has a group under the same letter ("B&ooking"); elsewhere the letter
// still opens the menu.
TEST_F(MasterInFrame, AButtonsAccessKeyInAChildWindowPressesItNotTheMenu) {
    testsupport::ScriptedPrompter prompts;
    prompts.allowAnyMessage();
    dbformgrid* s = open("mnusampletype");
    ASSERT_TRUE(s);
    click(s, "New");
    auto* code = qobject_cast<QLineEdit*>(editorOf(s, "CODE"));
    auto* field = qobject_cast<QLineEdit*>(editorOf(s, "NAME"));
    ASSERT_TRUE(code && field);
    QTest::mouseClick(code, Qt::LeftButton);
    QTest::keyClicks(code, "S1");
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, "Serum");
    QTest::keyClick(field, Qt::Key_O, Qt::AltModifier);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(s->inEntry());
    EXPECT_EQ(count("select count(*) from VODUR_Sample_type where NAME = 'Serum'"), 1);
    s->close();

    // No child window: the main window's menu takes the letter.
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList()) delete sub;
    frame->setFocus();
    QTest::keyClick(frame, Qt::Key_O, Qt::AltModifier);
    QTest::qWait(50);
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_NE(popup, nullptr);
    if (popup) popup->close();
}

// A dialog that a child window's screen opens keeps its keys: Alt and a letter
// press its own button, never the button of the screen behind it under the same
// letter (the Profile Master's "E&xit" behind its members' dialog).
TEST_F(MasterInFrame, ADialogOverAChildWindowKeepsItsAccessKeys) {
    conn->execute(
        "insert into testlib (code, name, ispf, ismain, grp) values "
        "('LIPID', 'Lipid Profile', 'Y', 'Y', 'LIPID')");
    frame->runMenu("mnuprfile");
    QMdiSubWindow* sub = frame->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub && sub->widget());
    QWidget* library = sub->widget();
    bool dialogShown = false;
    testsupport::whenShown("frmprofiletests", [&](QWidget* dialog) {
        dialogShown = true;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && focus->window() == dialog);
        QTest::keyClick(focus, Qt::Key_X, Qt::AltModifier);
    });
    QTest::mouseClick(library->findChild<QPushButton*>("adddtlbtn"), Qt::LeftButton);
    EXPECT_TRUE(dialogShown);
    // The dialog's own Exit closed it; the library stays open in its window.
    EXPECT_TRUE(library->isVisible());
    EXPECT_TRUE(frame->mdiArea()->subWindowList().contains(sub));
    sub->close();
}

// Exit and Esc close the screen with its child window: the main window's window list
// no longer names it, and the entry opens a working screen again.
TEST_F(MasterInFrame, ClosingAScreenClosesItsChildWindow) {
    conn->execute("insert into Panel (code, Name) values ('P1', 'Alpha')");
    auto windowList = [this] {
        QMenu* menu = frame->menuGroup("mnuwind");
        emit menu->aboutToShow();
        QStringList titles;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isCheckable()) titles << a->text();
        return titles;
    };
    auto settle = [] {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    };
    testsupport::ScriptedPrompter prompts;
    dbformgrid* s = open("mnupanel");
    ASSERT_TRUE(s);
    EXPECT_EQ(windowList(), QStringList{"&1 Panel Master"});
    click(s, "Exit");
    settle();
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(windowList().isEmpty());

    s = open("mnupanel");
    ASSERT_TRUE(s);
    s->findChild<QPushButton*>("Next")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(windowList().isEmpty());

    s = open("mnupanel");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(qobject_cast<QLineEdit*>(editorOf(s, "Name"))->text().trimmed(), "Alpha")
        << "a working screen, not an empty frame";
    s->close();
    settle();
    EXPECT_TRUE(windowList().isEmpty());

    frame->runMenu("mnuTunningSettings");
    ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    QWidget* tuning = frame->mdiArea()->subWindowList().front()->widget();
    ASSERT_TRUE(tuning);
    QTest::mouseClick(tuning->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(windowList().isEmpty());
    frame->runMenu("mnuTunningSettings");
    ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    tuning = frame->mdiArea()->subWindowList().front()->widget();
    ASSERT_TRUE(tuning);
    EXPECT_TRUE(tuning->isVisible());
    EXPECT_TRUE(tuning->findChild<QPushButton*>("cmdSave")) << "the tuning window itself";
}

// After a save or a cancel the edit bar is gone: the focus stays in the screen, so
// that its keys (Esc) still reach it.
TEST_F(MasterInFrame, EscStillClosesTheScreenAfterASaveOrACancel) {
    testsupport::ScriptedPrompter prompts;
    for (const QString last : {"OK", "Cancel"}) {
        dbformgrid* s = open("mnupatmast");
        ASSERT_TRUE(s);
        click(s, "New");
        QTest::keyClicks(QApplication::focusWidget(), last == "OK" ? "P9" : "P8");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "Asha");
        click(s, last.toLatin1().constData());
        ASSERT_FALSE(s->inEntry());
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f && s->isAncestorOf(f)) << last.toStdString() << ": the focus left the screen";
        QTest::keyClick(f, Qt::Key_Escape);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty()) << last.toStdString();
    }
    EXPECT_EQ(count("select count(*) from Patient where code in ('P8', 'P9')"), 1);
}

// A statement the database refuses while the user moves through the records is
// told in plain words (the driver's text goes to the error log), and the screen
// stays open on what it showed.
TEST_F(MasterInFrame, AStatementRefusedDuringNavigationIsShownAndTheScreenStays) {
    conn->execute("insert into Panel (code, Name) values ('P1', 'Alpha')");
    conn->execute("insert into Panel (code, Name) values ('P2', 'Beta')");
    testsupport::ScriptedPrompter prompts;
    dbformgrid* s = open("mnupanel");
    ASSERT_TRUE(s);
    auto* name = qobject_cast<QLineEdit*>(editorOf(s, "Name"));
    EXPECT_EQ(name->text().trimmed(), "Alpha");
    conn->execute("alter table Panel rename to Panel_gone");
    prompts.expectMessage("The database reported an error. The details are in the error log " +
                          core::ErrorLogPath() + ".");
    click(s, "Next");
    EXPECT_EQ(prompts.messages().size(), 1u);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(name->text().trimmed(), "Alpha");
    conn->execute("alter table Panel_gone rename to Panel");
    click(s, "Next");
    EXPECT_EQ(name->text().trimmed(), "Beta");
}

}  // namespace

namespace {

// Closing the program with a record being entered asks what the screen's Esc asks:
// Yes saves the record before the program ends; a save that is refused keeps the
// program running and the record on the screen.
TEST_F(MasterInFrame, ClosingTheProgramAsksWhatEscAsksOfARecordBeingEntered) {
    auto keep = shell::MDIForm1::goodByeDialog();
    int goodByes = 0;
    shell::MDIForm1::goodByeDialog() = [&goodByes](QWidget*) {
        ++goodByes;
        return false;
    };
    testsupport::ScriptedPrompter prompts;
    dbformgrid* s = open("mnusampletype");
    ASSERT_TRUE(s);
    click(s, "New");
    auto* code = qobject_cast<QLineEdit*>(editorOf(s, "CODE"));
    auto* name = qobject_cast<QLineEdit*>(editorOf(s, "NAME"));
    ASSERT_TRUE(code && name);
    name->setText("Serum");
    prompts.expectMessage("Do you want to save data ", ui::Yes)
        .expectMessage("Cannot enter blank value here ");
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(goodByes, 0);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->inEntry());
    EXPECT_EQ(name->text(), "Serum");

    code->setText("S1");
    prompts.expectMessage("Do you want to save data ", ui::Yes);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(goodByes, 1);
    EXPECT_EQ(count("select count(*) from VODUR_Sample_type where code = 'S1' and name = 'Serum'"),
              1);
    shell::MDIForm1::goodByeDialog() = keep;
}

}  // namespace
