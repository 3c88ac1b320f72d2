/*
 * Drives the application's main window the way a user does: it picks menu entries by their control
 * names and checks what is shown, refused, asked or run. The fixture gives a test its own
 * temporary folder and database and an empty table of menu actions; the test then sets the user's
 * role, registers the actions it needs and builds the window. Role, shared connection and action
 * table are global, so they are set before the step that depends on them. Messages are scripted on
 * a prompter before the call that raises them, and modal dialogs are answered by a timer started
 * beforehand.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include <QAbstractItemModel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/settings/frmLabtunset.h"
#include "app/core/settings/systune.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/MainMenu.h"
#include "app/shell/SettingsMenus.h"
#include "app/shell/frmGoodBye.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

class MainWindow : public ::testing::Test {
protected:
    // The order matters: EnsureSchema() and LoadSettings() are handed no connection, so the shared
    // one has to be in place first, and the settings can be read only once their table exists. The
    // user is a manager unless a test changes the role.
    void SetUp() override {
        // The menu of the frame alone: the entries of the screens that the start-up
        // registers are another test's concern.
        actions_ = shell::MDIForm1::menuActions();
        shell::MDIForm1::menuActions().clear();
        core::app().sharedConnection = folder.openLocalDatabase();
        core::app().databaseType = "ACCESS";
        core::EnsureSchema();
        core::LoadSettings();
        core::app().currentUserName = "KESTRAL7";
        core::app().currentUserRole = "MANAGER";
    }
    // The connection is dropped here, before the member folder that holds its database file is
    // destroyed. The action table is put back as it was, because it outlives the fixture.
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
        shell::MDIForm1::menuActions() = actions_;
    }
    // Clicks a button of the good-bye dialog once it shows.
    static void answerGoodBye(const char* button, bool* backupOffered) {
        // Has to be called before the step that opens the dialog, since that step blocks in the
        // dialog's own event loop and the timer fires inside it. Both callers keep the bool alive
        // until the dialog is answered, as the timer writes through the pointer.
        QTimer::singleShot(50, [button, backupOffered] {
            // Looks up to 100 times with 20 ms between looks, so the dialog has about two seconds
            // to appear before the failure is reported.
            for (int i = 0; i < 100; ++i) {
                if (auto* dlg =
                        qobject_cast<shell::frmGoodBye*>(QApplication::activeModalWidget())) {
                    EXPECT_EQ(dlg->findChild<QLabel*>("Label1")->text(),
                              "Hope You Enjoyed Working With Corvantis");
                    *backupOffered = dlg->findChild<QPushButton*>("cmdBackUp")->isVisible();
                    // The click ends the dialog, so the caption and the visibility of the backup
                    // button are read before it.
                    QTest::mouseClick(dlg->findChild<QPushButton*>(button), Qt::LeftButton);
                    return;
                }
                QTest::qWait(20);
            }
            ADD_FAILURE() << "the good-bye dialog did not show";
        });
    }
    testsupport::TempProgramFolder folder;
    QHash<QString, shell::MDIForm1::MenuAction> actions_;
};

TEST_F(MainWindow, MenuHasItsGroupsInOrderWithTheirControlNames) {
    shell::MDIForm1 w;
    QStringList groups;
    for (QAction* a : w.menuBar()->actions()) groups << a->text();
    // The ampersands mark the keyboard mnemonics and are part of an action's text, so moving one
    // to another letter fails here just as a changed order does.
    EXPECT_EQ(groups,
              (QStringList{"&Masters", "B&ooking", "Test Per&form", "P&rinting", "Transact&ion",
                           "La&b Reports", "Settings", "&Utilities", "&Window", "Help"}));
    // Entries are looked up by control name, so a name used twice would leave one of them out of
    // reach. The set compares case-sensitively.
    QSet<QString> names;
    for (const auto& e : shell::MainMenuEntries()) {
        EXPECT_FALSE(names.contains(e.control)) << e.control;
        names.insert(e.control);
        EXPECT_NE(w.menuAction(e.control), nullptr) << e.control;
    }
    EXPECT_EQ(w.menuAction("mnuquit")->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(w.menuAction("mnuCalc")->shortcut(), QKeySequence("Ctrl+F5"));
    EXPECT_EQ(w.menuAction("mnuqryanaly")->shortcut(), QKeySequence("Ctrl+Shift+F12"));
    // Captions are compared to the letter, including the space at the end of this one and the
    // double space in the next.
    EXPECT_EQ(w.menuAction("mmubackup")->text(), "Back Up ");
    EXPECT_EQ(w.menuAction("mnudeptrevrap")->text(), "Department wise  Revenue Report");
    // Entries whose screens are not in this version say so.
    EXPECT_FALSE(w.menuAction("mnuaccpttest")->isEnabled());
    EXPECT_EQ(w.menuAction("mnuaccpttest")->toolTip(), "Not available in this version");
    EXPECT_TRUE(w.menuAction("mnuquit")->isEnabled());
    // Load rules.
    EXPECT_FALSE(w.menuAction("mnugrpmast")->isVisible());
    // An action's visible flag is its own property and does not depend on the window being on
    // screen, which is why the window is not shown here.
    EXPECT_FALSE(w.menuAction("Mnureffconsrep")->isVisible());
    EXPECT_TRUE(w.menuAction("Mnusett")->isVisible());
}

TEST_F(MainWindow, SettingsGroupOnlyForManager) {
    // Set before the window is built, because the visibility of the group is checked straight
    // after construction.
    core::app().currentUserRole = "ADMIN";
    shell::MDIForm1 w;
    EXPECT_FALSE(w.menuAction("Mnusett")->isVisible());
}

TEST_F(MainWindow, ManagerOnlyEntriesRefuseAPlainUser) {
    core::app().currentUserRole = "USER";
    bool ran = false;
    // The action holds a reference to the local flag, so it is taken out of the global table again
    // before the test ends.
    shell::MDIForm1::registerMenuAction("MNUCAM", [&](shell::MDIForm1*) { ran = true; });
    shell::MDIForm1 w;
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("You need Manager password to access this option");
    w.runMenu("MNUCAM");
    EXPECT_FALSE(ran);
    // The same window is used after the role changes, so the role must be looked up when the entry
    // is run and not remembered from construction. No second message is scripted: a manager gets
    // straight through.
    core::app().currentUserRole = "MANAGER";
    w.runMenu("MNUCAM");
    EXPECT_TRUE(ran);
    shell::MDIForm1::menuActions().remove("MNUCAM");
}

TEST_F(MainWindow, QuitGoesThroughTheGoodByeDialogAndItsBackupButtonBacksUp) {
    testsupport::ScriptedPrompter prompts;
    prompts.allowAnyMessage();
    auto* w = new shell::MDIForm1;
    // The window deletes itself once closed, so it is made on the heap and the pointer is not used
    // after the quit.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    bool offered = false;
    answerGoodBye("cmdBackUp", &offered);
    w->runMenu("mnuquit");
    EXPECT_TRUE(offered);
    // The backup lands in the backup folder of the settings (the program folder by default).
    QStringList copies;
    QDir dir(folder.path());
    // What counts as a backup is whatever file carries the database's name without being the
    // database itself, one of the -wal and -shm files SQLite keeps beside it, or a key file. The
    // sort order has no bearing, since only emptiness is checked.
    for (const QString& f : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time))
        if (f != "Corvantis.mdb" && f.contains("Corvantis", Qt::CaseInsensitive) &&
            !f.endsWith("-wal") && !f.endsWith("-shm") && !f.endsWith(".key"))
            copies << f;
    // A subfolder counts as a backup too; the slash tells it from a file.
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) copies << sub + "/";
    EXPECT_FALSE(copies.isEmpty()) << "no backup made";
}

TEST_F(MainWindow, AnAdminIsNotOfferedTheBackup) {
    core::app().currentUserRole = "ADMIN";
    auto* w = new shell::MDIForm1;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    // Starts as true so that a dialog that does not show cannot pass for one without the button.
    // The manager's test starts from false for the same reason.
    bool offered = true;
    answerGoodBye("Command1", &offered);
    // Closes the window directly instead of picking the quit entry: both ways have to lead to the
    // good-bye dialog.
    w->close();
    EXPECT_FALSE(offered);
}

TEST_F(MainWindow, EntriesThatChangeEveryonesDataNeedAManagerAndAYes) {
    struct Case {
        const char* control;
        const char* question;
    };
    const char* counters =
        "This Is a Very Command and can affect Proper Functioning of software,Have You Consulted "
        "Your Vendor";
    const Case cases[] = {{"mnuresetcounters", counters},
                          {"MNUBLANKLABNO", shell::kChangesEveryonesData},
                          {"MNUPERFY", shell::kChangesEveryonesData},
                          {"mnufcd", shell::kChangesEveryonesData},
                          {"mnulabin", shell::kChangesEveryonesData},
                          {"mnuftr", shell::kChangesEveryonesData},
                          {"MnuClearwasteData", shell::kChangesEveryonesData},
                          {"mnuconnstrsettings", shell::kChangesTheDatabase}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // An entry without an action yields an empty function here, which the end of the loop
        // tells apart to decide between restoring and removing.
        auto saved = shell::MDIForm1::menuActions().value(c.control);
        int runs = 0;
        shell::MDIForm1::registerMenuAction(c.control, [&](shell::MDIForm1*) { ++runs; });
        {
            // The inner block destroys the window and the prompter before the counting action,
            // which refers to the local counter, is replaced.
            shell::MDIForm1 w;
            testsupport::ScriptedPrompter prompts;
            core::app().currentUserRole = "USER";
            // A plain user meets the refusal alone, without the question. The counter then goes 0
            // after the refusal, 0 after the manager's No and 1 after the Yes, so a single run is
            // proved and not merely some run.
            prompts.expectMessage("You need Manager password to access this option");
            w.runMenu(c.control);
            EXPECT_EQ(runs, 0);
            core::app().currentUserRole = "MANAGER";
            prompts.expectMessage(c.question, ui::No);
            w.runMenu(c.control);
            EXPECT_EQ(runs, 0);
            prompts.expectMessage(c.question, ui::Yes);
            w.runMenu(c.control);
            EXPECT_EQ(runs, 1);
        }
        if (saved)
            shell::MDIForm1::registerMenuAction(c.control, saved);
        else
            shell::MDIForm1::menuActions().remove(c.control);
    }
}

TEST_F(MainWindow, LabTuningListsOnlyTheLabSettingsAndAChangeIsInForceAfterwards) {
    for (const char* code : {"lbtestone", "LBTESTTWO", "xxnotlab"})
        core::app().sharedConnection->execute(
            "insert into systun(code,descr,value) values(?,?,'A')", {code, code});
    // The rows were inserted behind the settings' back, so they are loaded again before the menu
    // uses them.
    core::LoadSettings();
    shell::RegisterSettingsMenuActions();
    shell::MDIForm1 w;
    ASSERT_TRUE(w.menuAction("mnulabtun")->isEnabled());
    db::Recordset lab;
    // The expected count comes from the table because the schema may bring lab settings of its own
    // besides the two added above. Both spellings are asked for, so the two count whether or not
    // LIKE minds the case.
    core::OpenRecordset(lab,
                        "select count(*) from systun where code like 'lb%' or code like 'LB%'");
    const int labSettings = int(lab.value(0).toInteger());
    ASSERT_GE(labSettings, 2);
    // Stays at -1 if the editor does not open, which no row count can equal.
    int shown = -1;
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < 100; ++i) {
            if (auto* ed = qobject_cast<core::systune*>(QApplication::activeModalWidget())) {
                shown = ed->rowCount();
                auto* m = ed->grid()->model();
                // Column 0 holds the code and column 2 the value. The row is searched for because
                // its place depends on the other settings listed.
                for (int r = 0; r < m->rowCount(); ++r)
                    if (m->index(r, 0).data().toString().trimmed() == "lbtestone")
                        m->setData(m->index(r, 2), "Z");
                ed->okClicked();
                return;
            }
            QTest::qWait(20);
        }
    });
    w.runMenu("mnulabtun");
    EXPECT_EQ(shown, labSettings);
    // The test does not reload the settings, so the editor's OK must have brought the new value
    // into force itself.
    EXPECT_EQ(core::GetSetting("lbtestone"), "Z");
}

TEST_F(MainWindow, TuningSettingsIsOneSharedChildWindowForTheManagerOnly) {
    shell::RegisterSettingsMenuActions();
    testsupport::ScriptedPrompter prompts;
    prompts.allowAnyMessage();
    shell::MDIForm1 w;
    core::app().currentUserRole = "ADMIN";
    w.runMenu("mnuTunningSettings");
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    core::app().currentUserRole = "MANAGER";
    w.runMenu("mnuTunningSettings");
    // The second pick has to find the window already open instead of adding another one.
    w.runMenu("mnuTunningSettings");
    ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);
    EXPECT_NE(qobject_cast<core::frmLabtunset*>(w.mdiArea()->subWindowList().front()->widget()),
              nullptr);
}

}  // namespace

namespace {

// Every enabled entry does its job; one that has none is disabled with its tip, and a
// submenu with no working entry is disabled as well.
TEST_F(MainWindow, EntriesWithoutAJobAndSubmenusWithoutAWorkingEntryAreDisabled) {
    shell::MDIForm1 w;
    EXPECT_EQ(w.menuAction("mnuaccpttest")->toolTip(), "Not available in this version");
    // The two entries that do nothing when picked are greyed without that tip.
    for (const char* control : {"mnulabsync", "mnufilltestcode"}) {
        SCOPED_TRACE(control);
        EXPECT_FALSE(w.menuAction(control)->isEnabled());
        EXPECT_NE(w.menuAction(control)->toolTip(), "Not available in this version");
    }
    // Returns whether a menu has a working entry at any depth, and on the way checks that each
    // submenu's own action is enabled exactly when that holds. A submenu of two disabled entries
    // gives false, so its action must be disabled too. It is a std::function because it calls
    // itself.
    std::function<bool(QMenu*)> works = [&](QMenu* m) {
        bool any = false;
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            const bool on = a->menu() ? works(a->menu()) : a->isEnabled();
            if (a->menu()) {
                EXPECT_EQ(a->isEnabled(), on) << a->objectName().toStdString();
            }
            // The submenu was already walked above, so its checks run even when an earlier entry
            // has settled the result.
            any = any || on;
        }
        return any;
    };
    for (const auto& e : shell::MainMenuEntries())
        if (e.group && e.depth > 0) works(w.menuGroup(e.control));
}

TEST_F(MainWindow, TheErrorLogShowsMaximisedInAWindowOfItsOwnItsNewestPartWhenLarge) {
    testsupport::ScriptedPrompter prompts;
    core::app().errorLogFile = folder.file("Error.txt");
    shell::MDIForm1 w;
    prompts.expectMessage("Nothing has been written to the log " + folder.file("Error.txt") +
                          " yet.");
    w.runMenu("mnulogfile");
    // Picks the entry and finds the view among the top-level windows, which works because the call
    // returns while the view stays open. The visibility test passes over a view closed earlier. It
    // returns null when there is none, as gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    auto openView = [&]() -> QPlainTextEdit* {
        w.runMenu("mnulogfile");
        QDialog* view = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "frmLogView" && t->isVisible()) view = qobject_cast<QDialog*>(t);
        if (!view) return nullptr;
        EXPECT_TRUE(view->isMaximized());
        EXPECT_FALSE(view->isModal());  // the program does not wait for it
        return view->findChild<QPlainTextEdit*>("txtLog");
    };
    folder.write("Error.txt", "17/Dec/2026 10:00:00 : KESTRAL7 1:| 1122 | boom |test 0 | \r\n");
    QPlainTextEdit* text = openView();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->toPlainText().contains("| 1122 | boom |"));
    text->window()->close();
    // A log of months: its newest lines, the cut said on the first line.
    QByteArray big = "FIRST LINE\r\n";
    // With its line end each line takes 101 bytes. After the 12 bytes of the first line, 93438 of
    // them are needed to pass 9 MiB (9437184 bytes).
    const QByteArray line(99, 'x');
    while (big.size() < 9 * 1024 * 1024) big += line + "\r\n";
    big += "LAST LINE\r\n";
    folder.write("Error.txt", big);
    text = openView();
    ASSERT_TRUE(text);
    const QString shown = text->toPlainText();
    EXPECT_FALSE(shown.contains("FIRST LINE"));
    EXPECT_TRUE(shown.endsWith("LAST LINE\r\n") || shown.endsWith("LAST LINE\n"))
        << shown.right(40).toStdString();
    EXPECT_EQ(shown.section('\n', 0, 0),
              "... (the earlier lines of " + folder.file("Error.txt") + " are not shown here)");
    // A whole run of 99 characters right under the notice shows that the cut fell on a line
    // boundary; a cut within a line would leave a shorter one.
    EXPECT_TRUE(shown.section('\n', 1, 1).startsWith(QString(99, 'x')));
    text->window()->close();
    // The path points into the temporary folder, while the application state lives on after it.
    core::app().errorLogFile.clear();
}

TEST_F(MainWindow, QueryAnalyzeTellsTheNewState) {
    testsupport::ScriptedPrompter prompts;
    shell::MDIForm1 w;
    prompts.expectMessage(
        "Query analysis is on: every statement is recorded until you choose Query Analyze again.");
    // The entry is a switch, so the test expects recording to be off at the start and picks the
    // entry twice, leaving it off for the tests that follow.
    w.runMenu("mnuqryanaly");
    EXPECT_TRUE(core::QueryAnalysisOn());
    prompts.expectMessage("Query analysis is off.");
    w.runMenu("mnuqryanaly");
    EXPECT_FALSE(core::QueryAnalysisOn());
}

}  // namespace
