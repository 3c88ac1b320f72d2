/*
 * Operates the editors for user permissions and hidden menu entries as a user would, then compares
 * what the grids show with what the tables hold. The permissions screen turns userperm rows into
 * seven lines of Y and N and writes back what was changed; the menu screen does the same for the
 * entries named in menuitem. Further tests log in as the edited user to see the rights take
 * effect, make a save fail halfway to see that it leaves no trace, and open the screens from the
 * main window. Pick windows and messages have to be prepared before the step that opens them.
 */
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "UserAdminFixture.h"
#include "app/core/Logs.h"
#include "app/shell/FRMSECROLE.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/Rights.h"
#include "app/shell/UserMenuActions.h"
#include "app/shell/frmmenuRight.h"
#include "app/shell/frmuserroletrans.h"
#include "platform/ui/Grid.h"
#include "support/ScriptedPrompter.h"

namespace {

using base::Value;
using shell::frmmenuRight;
using shell::FRMSECROLE;

// Adds helpers to the shared user fixture that type into the grids and read the tables back in a
// compact form, such as PT:YNNN for Perform Test with view allowed and add, modify and delete
// refused.
class RightsEditors : public useradmin::UserAdmin {
protected:
    // The seven area rows of the permissions grid: code and the four flags.
    static QStringList gridRows(FRMSECROLE& s) {
        QStringList rows;
        for (int r = 1; r <= 7; ++r) {
            QString line = s.fg1->textMatrix(r, 1) + ":";
            // An empty cell is written as "_", so that it cannot pass for an N.
            for (int c = 2; c <= 5; ++c)
                line += s.fg1->textMatrix(r, c).isEmpty() ? "_" : s.fg1->textMatrix(r, c);
            rows << line;
        }
        return rows;
    }
    QStringList storedRights(const QString& user) {
        // In SQL a null joined with "||" makes the whole line null, so a row with a missing flag
        // comes back as an empty string.
        return column(
            "select actcode || ':' || allowview || allowadd || allowmod || allowdel from userperm "
            "where username = ? order by actcode",
            {Value(user)});
    }
    // Types a flag into a cell of the permissions grid and ends the edit with Enter.
    static void typeFlag(FRMSECROLE& s, int row, int col, char flag) {
        // The typed character opens the editor Text1 over the current cell and becomes its
        // content; Enter then moves it into the grid. The position must therefore be set before
        // the key.
        s.fg1->setCurrent(row, col);
        QTest::keyClick(s.fg1, flag);
        ASSERT_TRUE(s.Text1->isVisible());
        QTest::keyClick(s.Text1, Qt::Key_Return);
    }
    // Looks a menu entry up by its control name in column 1, skipping the header row; -1 means it
    // is not listed.
    static int menuRow(frmmenuRight& s, const QString& control) {
        for (int r = 1; r < s.fg2->rows(); ++r)
            if (s.fg2->textMatrix(r, 1) == control) return r;
        return -1;
    }
    static void typeHide(frmmenuRight& s, const QString& control, const QString& text) {
        const int row = menuRow(s, control);
        ASSERT_GT(row, 0) << control.toStdString();
        s.fg2->setCurrent(row, 2);
        // The space merely opens the editor. setText then replaces its content, so the space does
        // not become part of the value.
        QTest::keyClick(s.fg2, ' ');
        ASSERT_TRUE(s.txtedit->isVisible());
        s.txtedit->setText(text);
        QTest::keyClick(s.txtedit, Qt::Key_Return);
    }
    QStringList storedMenuRights(const QString& user) {
        return column("select name from menuitem where code = ? order by name", {Value(user)});
    }
};

TEST_F(RightsEditors, AUserWithoutRowsShowsNoRightAndSavingWritesOnlyWhatWasChanged) {
    testsupport::ScriptedPrompter prompts;
    FRMSECROLE s;
    s.show();
    // Until a user has been accepted with the Go button there is nobody to save for, so grid and
    // save button stay locked; afterwards the name is locked instead.
    EXPECT_FALSE(s.fg1->isEnabled());
    EXPECT_FALSE(s.cmdsave->isEnabled());
    s.txtusername->setText("ASHA");
    QTest::mouseClick(s.cmgo, Qt::LeftButton);
    EXPECT_FALSE(s.txtusername->isEnabled());
    EXPECT_TRUE(s.cmdsave->isEnabled());
    // One header row, the seven areas and two empty rows.
    EXPECT_EQ(s.fg1->rows(), 10);
    EXPECT_EQ(s.fg1->textMatrix(5, 0), "Utilities");
    EXPECT_EQ(gridRows(s), (QStringList{"AT:NNNN", "PT:NNNN", "TL:NNNN", "MA:NNNN", "UT:NNNN",
                                        "PR:NNNN", "AC:NNNN"}));
    typeFlag(s, 2, 2, 'y');  // Perform Test view
    prompts.expectMessage("Data Saved");
    QTest::mouseClick(s.cmdsave, Qt::LeftButton);
    // Seven areas were shown but one was edited, so a single row is written, with N for its
    // untouched flags.
    EXPECT_EQ(storedRights("ASHA"), (QStringList{"PT:YNNN"}));
    loginAs("ASHA", "USER");
    // Tries the 28 pairs of area and operation; view on Perform Test must be the one that is
    // allowed.
    for (int area = 0; area < 7; ++area)
        for (int op = 0; op < 4; ++op)
            EXPECT_EQ(shell::IsActionAllowed(area, op),
                      area == shell::PerformTest && op == shell::View)
                << area << "/" << op;
}

TEST_F(RightsEditors, StoredFlagsIncludingUtilitiesComeBackAndEditedFlagsAreSaved) {
    testsupport::ScriptedPrompter prompts;
    // The code is in small letters, one flag is small and one is empty. The grid shows this row as
    // UT:NYNY: letters are raised and an empty flag counts as N.
    conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('ASHA', 'ut', 'N', 'y', '', 'Y')");
    conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('ASHA', 'MA', 'Y', 'N', 'N', 'N')");
    // A code that belongs to none of the seven areas, with three flags left null. It is reported
    // and skipped, and loading goes on with the other rows.
    conn->execute("insert into userperm (username, actcode, allowview) values ('ASHA', 'ZZ', 'Y')");
    FRMSECROLE s;
    s.show();
    s.txtusername->setText("ASHA");
    prompts.expectMessage("Action code ZZ not found ");
    s.go();
    EXPECT_EQ(gridRows(s), (QStringList{"AT:NNNN", "PT:NNNN", "TL:NNNN", "MA:YNNN", "UT:NYNY",
                                        "PR:NNNN", "AC:NNNN"}));

    typeFlag(s, 5, 2, 'y');  // Utilities view
    typeFlag(s, 4, 3, 'Y');  // Masters add
    typeFlag(s, 1, 5, 'y');  // Accept Test delete
    // Anything but Y or N stays in the editor.
    s.fg1->setCurrent(2, 2);
    QTest::keyClick(s.fg1, 'x');
    prompts.expectMessage("Value can either be (Y)es or (N)o");
    QTest::keyClick(s.Text1, Qt::Key_Return);
    EXPECT_TRUE(s.Text1->isVisible());
    // The editor is still open on the same cell, so a valid answer can be given without starting
    // again.
    s.Text1->setText("n");
    QTest::keyClick(s.Text1, Qt::Key_Return);
    EXPECT_FALSE(s.Text1->isVisible());
    // The empty rows below the areas take no edit.
    s.fg1->setCurrent(8, 2);
    QTest::keyClick(s.fg1, 'y');
    EXPECT_FALSE(s.Text1->isVisible());

    prompts.expectMessage("Data Saved");
    EXPECT_TRUE(s.save());
    // Each right changed is written alone; what was not changed stays as stored.
    // (The ZZ row's empty flags make its line empty.)
    EXPECT_EQ(storedRights("ASHA"), (QStringList{"AT:NNNY", "MA:YYNN", "ut:YyY", ""}));

    // A second screen reads the table afresh, so the flags it shows come from the stored rows and
    // not from the first grid.
    FRMSECROLE again;
    again.txtusername->setText("ASHA");
    prompts.expectMessage("Action code ZZ not found ");
    again.go();
    EXPECT_EQ(gridRows(again), (QStringList{"AT:NNNY", "PT:NNNN", "TL:NNNN", "MA:YYNN", "UT:YYNY",
                                            "PR:NNNN", "AC:NNNN"}));
}

TEST_F(RightsEditors, SaveWithoutAUserWritesNothing) {
    testsupport::ScriptedPrompter prompts;
    FRMSECROLE s;
    // Go with an empty name chooses no user, so the save has to refuse with a message.
    s.go();
    prompts.expectMessage("Cannot save please select the username");
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(column("select username from userperm").isEmpty());
}

TEST_F(RightsEditors, AFailedRightsSaveLeavesTheStoredRowsAsTheyWere) {
    testsupport::ScriptedPrompter prompts;
    // A table that refuses an Accounting row.
    conn->execute("drop table userperm");
    // The check lets other areas through and refuses AC, which makes the save fail after its first
    // row has already been written.
    conn->execute(
        "create table userperm (username varchar(10), actcode char(2) check (actcode <> 'AC'), "
        "allowadd char(1), allowmod char(1), allowdel char(1), allowview char(1))");
    conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('ASHA', 'MA', 'N', 'N', 'N', 'N')");
    FRMSECROLE s;
    s.show();
    s.txtusername->setText("ASHA");
    s.go();
    typeFlag(s, 4, 2, 'Y');  // Masters view, written first
    typeFlag(s, 7, 2, 'Y');  // Accounting view, refused
    prompts.expectMessage(
        core::FailureMessage("The database did not take it; nothing of it was stored."));
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(s.isVisible()) << "the screen stays open";
    // The Masters flag had been changed before the refusal; NNNN shows that this change was taken
    // back as well.
    EXPECT_EQ(storedRights("ASHA"), QStringList{"MA:NNNN"});
    // A level of 0 means the failed save left no transaction open on the shared connection.
    EXPECT_EQ(conn->transactionLevel(), 0);
    loginAs("ASHA", "USER");
    EXPECT_FALSE(shell::IsActionAllowed(shell::Masters, shell::View));
}

TEST_F(RightsEditors, MenuRightsListTheMenuAndRoundTripThroughTheTable) {
    testsupport::ScriptedPrompter prompts;
    // A hidden entry for a second user, needed further down to see that the marks of two users do
    // not mix.
    conn->execute("insert into menuitem (code, name) values ('KESTRAL7', 'mnupanel')");
    frmmenuRight s;
    s.show();
    // Every entry but the separators, captions without access keys.
    int separators = 0;
    // The comparison adds 1 for each separator; the grid's header row is taken off on the other
    // side.
    for (const auto& e : shell::MainMenuEntries())
        separators += QLatin1String(e.caption) == QLatin1String("-");
    EXPECT_EQ(s.fg2->rows() - 1, int(shell::MainMenuEntries().size()) - separators);
    ASSERT_GT(menuRow(s, "mnuAllowMenuRight"), 0);
    EXPECT_EQ(s.fg2->textMatrix(menuRow(s, "mnuAllowMenuRight"), 0), "Allow Menu Rights");
    EXPECT_EQ(menuRow(s, "samplettt"), -1);

    s.Text1->setText("ASHA");
    s.showUserRights();
    typeHide(s, "mnupatmast", "y");
    // The marks try the accepted spellings: "y" and " Y " count as yes, while "Yes" and "N" do
    // not. Four entries are typed and two rows are stored.
    typeHide(s, "mnutests", " Y ");  // a whole menu
    typeHide(s, "mnupanel", "Yes");
    typeHide(s, "Mnudpt", "N");
    EXPECT_TRUE(s.save());
    EXPECT_EQ(storedMenuRights("ASHA"), (QStringList{"mnupatmast", "mnutests"}));
    // After a successful save the screen is emptied for the next user, so ASHA has to be entered
    // again below.
    EXPECT_TRUE(s.Text1->text().isEmpty());
    EXPECT_TRUE(s.fg2->textMatrix(menuRow(s, "mnupatmast"), 2).isEmpty());

    // Showing one user, then another, shows only the second one's marks.
    s.Text1->setText("ASHA");
    s.showUserRights();
    EXPECT_EQ(s.fg2->textMatrix(menuRow(s, "mnupatmast"), 2), "Y");
    s.Text1->setText("KESTRAL7");
    s.showUserRights();
    EXPECT_TRUE(s.fg2->textMatrix(menuRow(s, "mnupatmast"), 2).isEmpty());
    EXPECT_EQ(s.fg2->textMatrix(menuRow(s, "mnupanel"), 2), "Y");

    // The stored entries are hidden from the user at the next start.
    loginAs("ASHA", "USER");
    shell::MDIForm1 w;
    shell::ApplyMenuRights(&w);
    EXPECT_FALSE(w.menuAction("mnupatmast")->isVisible());
    // The name of a whole menu hides the menu itself, so its own action is checked and not that of
    // an entry in it.
    EXPECT_FALSE(w.menuGroup("mnutests")->menuAction()->isVisible());
    // This entry is hidden for the second user alone, and the "Yes" typed for ASHA was not stored,
    // so ASHA still sees it.
    EXPECT_TRUE(w.menuAction("mnupanel")->isVisible());
    EXPECT_TRUE(w.menuAction("Mnudpt")->isVisible());

    // Without a user code the save stops at the message, and the rows stored earlier stay as they
    // are.
    s.Text1->clear();
    prompts.expectMessage("Enter User Code");
    EXPECT_FALSE(s.save());
    QTest::keyClick(s.fg2, Qt::Key_Escape);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(storedMenuRights("ASHA"), (QStringList{"mnupatmast", "mnutests"}));
}

TEST_F(RightsEditors, AFailedMenuRightsSaveLeavesTheStoredRowsAsTheyWere) {
    testsupport::ScriptedPrompter prompts;
    conn->execute("drop table menuitem");
    // The check refuses one entry name, so a save that includes it fails in the database and not
    // in the screen.
    conn->execute(
        "create table menuitem (code varchar(10), name char(40) check (name <> 'mnupanel'))");
    conn->execute("insert into menuitem (code, name) values ('ASHA', 'mnupatmast')");
    frmmenuRight s;
    s.show();
    s.Text1->setText("ASHA");
    s.showUserRights();
    // Clears the mark that is stored, so the save has to remove a row as well as add two. After
    // the refusal of mnupanel the removed row must be back and Mnudpt must not be stored.
    typeHide(s, "mnupatmast", "");
    typeHide(s, "Mnudpt", "y");
    typeHide(s, "mnupanel", "y");
    prompts.expectMessage("The database reported an error. The details are in the error log " +
                          core::ErrorLogPath() + ".");
    EXPECT_FALSE(s.save());
    EXPECT_EQ(storedMenuRights("ASHA"), QStringList{"mnupatmast"});
    // Unlike a successful save, a failed one does not empty the screen.
    EXPECT_EQ(s.Text1->text(), "ASHA") << "the entries stay for another try";
    EXPECT_EQ(conn->transactionLevel(), 0);
}

TEST_F(RightsEditors, TheMenuEntriesOpenTheScreensInTheMainWindow) {
    testsupport::ScriptedPrompter prompts;
    shell::RegisterUserMenuActions();
    shell::MDIForm1 w;
    for (const char* control : {"mnuusermaster", "mnuAllowMenuRight", "mnuuserrights"})
        EXPECT_TRUE(w.menuAction(control)->isEnabled()) << control;

    w.runMenu("mnuuserrights");
    w.runMenu("mnuuserrights");  // one instance serves both
    w.runMenu("mnuAllowMenuRight");
    w.runMenu("mnuusermaster");
    QStringList opened;
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList()) opened << sub->widget()->objectName();
    // subWindowList gives the windows in the order they were created. Three names after four calls
    // show that the second call for the rights screen reused the first window.
    EXPECT_EQ(opened, (QStringList{"FRMSECROLE", "frmmenuRight", "frmuserroletrans"}));
    EXPECT_TRUE(w.mdiArea()->subWindowList().front()->isMaximized());

    // Cancel closes the child window with its screen.
    auto* rights = w.mdiArea()->subWindowList().front()->widget();
    QTest::mouseClick(rights->findChild<QPushButton*>("cmdcancel"), Qt::LeftButton);
    // Closed windows are deleted through a posted event, and no event loop runs here to deliver
    // it, so it is sent by hand before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 2);

    // A plain user reaches neither rights editor.
    loginAs("ASHA", "USER");
    // The refusal must show its message and open nothing; the count stays at the two windows left
    // from above.
    prompts.expectMessage("You need Manager password to access this option");
    w.runMenu("mnuuserrights");
    prompts.expectMessage("You need Manager password to access this option");
    w.runMenu("mnuAllowMenuRight");
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 2);
    // Nor the users screen without masters view.
    conn->execute("insert into userperm (username, actcode, allowview) values ('ASHA', 'MA', 'N')");
    prompts.expectMessage("Sorry, You Don't Have The Power To View User Master");
    w.runMenu("mnuusermaster");
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 2);
}

}  // namespace

namespace {

using useradmin::whenShown;

// Presses a key on the list of a pick window and reports the window's caption.
void answerList(Qt::Key key, QString* caption) {
    // Must be called before the step that opens the list, as that step waits until the list is
    // closed. The caption is written through the pointer, so the string has to live until then.
    whenShown("lISTfORM", [key, caption](QWidget* w) {
        *caption = w->windowTitle();
        QTest::keyClick(w->findChild<QWidget*>("DataGrid1"), key);
    });
}

TEST_F(RightsEditors, AnUnknownNameOpensTheUsersListAndEscLeavesNoUser) {
    testsupport::ScriptedPrompter prompts;
    QString caption;
    FRMSECROLE s;
    s.show();
    s.txtusername->setText("NOBODY");
    // Esc gives up the choice: the unknown name is cleared, the grid keeps its seven areas, and a
    // save is refused for want of a user.
    answerList(Qt::Key_Escape, &caption);
    s.go();
    EXPECT_EQ(caption, "Search form");
    EXPECT_TRUE(s.txtusername->text().isEmpty());
    EXPECT_EQ(s.fg1->textMatrix(7, 1), "AC");
    prompts.expectMessage("Cannot save please select the username");
    EXPECT_FALSE(s.save());

    // The menu rights screen takes the user picked from the list.
    conn->execute("insert into menuitem (code, name) values ('ASHA', 'mnupanel')");
    frmmenuRight m;
    m.show();
    m.Text1->setText("NOBODY");
    answerList(Qt::Key_Return, &caption);  // the first user by name
    // Focus events reach the fields just while their window is active, so the test waits for that
    // before moving the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    // On this screen leaving the user field starts the look-up. The focus first goes into the
    // field and then to the grid, which opens the list for the unknown name.
    m.Text1->setFocus();
    m.fg2->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m.Text1->text(), "ASHA");
    EXPECT_EQ(m.fg2->textMatrix(menuRow(m, "mnupanel"), 2), "Y");
}

}  // namespace
