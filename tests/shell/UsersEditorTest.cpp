/*
 * Works the users screen through its buttons and boxes on a local database and compares the stored
 * rows with what was typed. SetUp opens the screen after the base fixture has a connection and a
 * manager at work. Most tests load a user, click edit, fill boxes, click OK and then read
 * userrole, scripting each expected message before the step that shows it. The current user is
 * global, so a test can change who is at work with loginAs while the screen stays open.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "UserAdminFixture.h"
#include "app/core/schema/SeedValues.h"
#include "app/shell/UserRecords.h"
#include "app/shell/frmuserroletrans.h"
#include "platform/crypto/PasswordHash.h"
#include "support/ScriptedPrompter.h"

namespace {

using base::Value;
using shell::frmuserroletrans;

const char* kNeedManager = "Only a Manager can create, change or delete a Manager or Admin user";

class UsersEditor : public useradmin::UserAdmin {
protected:
    // Looks the button up by its object name, in which case counts: Cmdlist is spelled unlike
    // cmdnew. A wrong name fails here and is printed.
    void click(const char* name) {
        auto* b = screen->findChild<QPushButton*>(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void SetUp() override {
        // The base goes first, since the screen works on the shared connection and the current
        // user that it sets.
        UserAdmin::SetUp();
        screen = std::make_unique<frmuserroletrans>();
        screen->show();
    }
    void TearDown() override {
        // The reverse order: the screen is gone before the base drops the shared connection.
        screen.reset();
        UserAdmin::TearDown();
    }
    // The column name is put into the text and the user is bound. A null column reads as an empty
    // text, just as a missing row does.
    QString stored(const char* column, const QString& user) {
        return value(QString("select %1 from userrole where username = ?").arg(column),
                     {Value(user)});
    }
    std::unique_ptr<frmuserroletrans> screen;
};

TEST_F(UsersEditor, AddsAUserWhosePasswordIsStoredOnlyAsTheHashTheLoginAccepts) {
    testsupport::ScriptedPrompter prompts;
    EXPECT_EQ(screen->txtcode->maxLength(), 10);
    click("cmdnew");
    EXPECT_TRUE(screen->frameOk->isVisible());
    EXPECT_FALSE(screen->frameAdd->isVisible());
    QTest::keyClicks(screen->txtcode, "O'Neil ");
    // The leading blank is typed in both boxes, yet the login at the end passes with bench5:
    // neither outer blanks nor case are part of the password.
    QTest::keyClicks(screen->txtpass, " Bench5");
    QTest::keyClicks(screen->txtretypepass, " Bench5");
    QTest::keyClicks(screen->txtemail, "oneil@lab.test");
    screen->chkallowedit->setChecked(true);
    click("cmdok");
    EXPECT_FALSE(screen->addMode());
    EXPECT_TRUE(screen->frameAdd->isVisible());
    EXPECT_FALSE(screen->txtcode->isEnabled());

    // The name is stored without the blank that followed it; the password only hashed.
    const QString hash = stored("lpass", "O'Neil");
    EXPECT_TRUE(crypto::isPasswordHash(hash)) << hash.toStdString();
    // Looked for in any case, so that a password merely turned to upper case would be caught as
    // well.
    EXPECT_FALSE(hash.contains("BENCH5", Qt::CaseInsensitive));
    EXPECT_EQ(stored("role", "O'Neil"), "USER");
    EXPECT_EQ(stored("isallowedit", "O'Neil"), "Y");
    EXPECT_EQ(stored("Notinuse", "O'Neil"), "0");
    EXPECT_EQ(stored("emailid", "O'Neil"), "oneil@lab.test");
    EXPECT_TRUE(screen->txtpass->text().isEmpty()) << "the password is never shown again";
    EXPECT_TRUE(logsIn("O'Neil", "bench5"));
}

TEST_F(UsersEditor, EditKeepsThePasswordUnlessBothBoxesAreTypedAndThenReplacesIt) {
    testsupport::ScriptedPrompter prompts;
    // Two columns the test types nothing for; a save that rewrote the whole row could lose them.
    conn->execute("update userrole set recpno = 'R9', dptbill = 'D1' where username = 'ASHA'");
    const QString before = stored("lpass", "ASHA");
    screen->loddata("ASHA");
    click("cmdedit");
    ASSERT_TRUE(screen->frameOk->isVisible());
    EXPECT_FALSE(screen->txtcode->isEnabled()) << "the key cannot change";
    screen->txtmobileno->setText("98450");
    click("cmdok");
    // Both password boxes were empty, which means keep the password, not store an empty one.
    EXPECT_EQ(stored("lpass", "ASHA"), before);
    EXPECT_EQ(stored("mobileno", "ASHA"), "98450");
    EXPECT_EQ(stored("IsUploaded", "ASHA"), "0");
    EXPECT_EQ(stored("dptbill", "ASHA"), "D1");
    EXPECT_EQ(stored("recpno", "ASHA"), "R9");

    // One box only: refused, and the reason comes before "Data not saved".
    click("cmdedit");
    screen->txtpass->setText("newpass");
    prompts.expectMessage("Password does not matches").expectMessage("Data not saved");
    click("cmdok");
    EXPECT_TRUE(screen->frameOk->isVisible()) << "the entries stay for another try";
    // A case difference between the two boxes is a mismatch too.
    screen->txtretypepass->setText("NEWPASS");
    prompts.expectMessage("Password does not matches").expectMessage("Data not saved");
    click("cmdok");

    // Only the second box needs typing: the first still holds newpass through both refusals.
    screen->txtretypepass->setText("newpass");
    click("cmdok");
    EXPECT_NE(stored("lpass", "ASHA"), before);
    // The two boxes must agree in case, but the login does not ask for it: newpass was set and
    // NEWPASS gets in.
    EXPECT_TRUE(logsIn("ASHA", "NEWPASS"));
    prompts.expectMessage("Password doesnot match");
    EXPECT_FALSE(logsIn("ASHA", "asha"));
}

// The plain user the program came with is put in use only with a password of its
// own; the built-in one is refused for it, in use or not.
TEST_F(UsersEditor, TheBuiltInPlainUserIsPutInUseOnlyWithAPasswordOfItsOwn) {
    testsupport::ScriptedPrompter prompts;
    const QString piko = core::seedValues().plainUser;
    addUser(piko, core::seedValues().plainPassword, "USER");
    conn->execute("update userrole set notinuse = 1 where username = ?", {Value(piko)});
    const QString refusal = piko +
                            " still has the password the program came with, which every "
                            "installation knows. Give it a password of its own before putting "
                            "it in use.";
    screen->loddata(piko);
    EXPECT_TRUE(screen->chknotinuse->isChecked());
    click("cmdedit");
    // Only the check box changes here, so the refusal rests on the stored password, which is still
    // the built-in one.
    screen->chknotinuse->setChecked(false);
    prompts.expectMessage(refusal).expectMessage("Data not saved");
    click("cmdok");
    EXPECT_EQ(stored("Notinuse", piko), "1");
    // Asks for the built-in password twice, first with "Not in Use" checked, then without. It is
    // refused both times, and the screen stays in editing from one try to the next.
    for (bool inUse : {false, true}) {
        screen->chknotinuse->setChecked(!inUse);
        screen->txtpass->setText(" piko4");
        screen->txtretypepass->setText(" piko4");
        prompts.expectMessage(refusal).expectMessage("Data not saved");
        click("cmdok");
    }
    EXPECT_EQ(stored("Notinuse", piko), "1");

    // The last round of the loop left "Not in Use" unchecked, so this one save stores the new
    // password and puts the user in use together.
    screen->txtpass->setText("Reed55");
    screen->txtretypepass->setText("Reed55");
    click("cmdok");
    EXPECT_EQ(stored("Notinuse", piko), "0");
    EXPECT_TRUE(logsIn(piko, "reed55"));
}

TEST_F(UsersEditor, NamesThatDifferOnlyInCaseOrBlanksAreDuplicates) {
    testsupport::ScriptedPrompter prompts;
    // One name in another case, one with blanks after it and one with a blank before it.
    for (const char* name : {"kestral7", "Asha  ", " ASHA"}) {
        SCOPED_TRACE(name);
        click("cmdnew");
        screen->txtcode->setText(name);
        prompts.expectMessage("User already exists. Please try using different Name")
            .expectMessage("Data not saved");
        EXPECT_FALSE(screen->savedata());
        // Ends the refused addition, so that the next round can start a new one.
        click("cmdcancel");
    }
    // Just the two users of the fixture: none of the three attempts left a row.
    EXPECT_EQ(column("select username from userrole order by username"),
              (QStringList{"ASHA", "KESTRAL7"}));
}

TEST_F(UsersEditor, LeavingTheNameBoxChecksTheNameAtOnce) {
    testsupport::ScriptedPrompter prompts;
    // Focus moves only in an active window; without this wait the hasFocus checks would fail for
    // reasons that have nothing to do with the screen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    click("cmdnew");
    ASSERT_TRUE(screen->txtcode->hasFocus());
    QTest::keyClicks(screen->txtcode, "asha");
    prompts.expectMessage("User already exists. Please try using different Name");
    screen->txtemail->setFocus();
    // Lets focus changes still waiting in the event queue happen before the checks look at them.
    QApplication::processEvents();
    EXPECT_TRUE(screen->txtcode->hasFocus());
    EXPECT_TRUE(screen->txtcode->isEnabled());
    screen->txtcode->setText("Ravi");
    screen->txtemail->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(screen->txtcode->isEnabled()) << "a new name that passed is fixed";
    // Cancel of an addition shows the first user by name.
    click("cmdcancel");
    // Ravi passed the name check but was never saved, so the screen goes back to a stored user.
    EXPECT_EQ(screen->txtcode->text(), "ASHA");
    EXPECT_TRUE(screen->frameAdd->isVisible());
}

TEST_F(UsersEditor, AUserWithMastersRightsCannotAddUsersNorChangeAManager) {
    testsupport::ScriptedPrompter prompts;
    addUser("RAVI", "ravi", "USER");
    // ASHA gets every Masters right, so the refusals below come from his role and not from a
    // missing right.
    conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('ASHA', 'MA', 'Y', 'Y', 'Y', 'Y')");
    loginAs("ASHA", "USER");

    prompts.expectMessage("Only a Manager can add users");
    click("cmdnew");
    EXPECT_FALSE(screen->frameOk->isVisible());

    // Promoting a plain user: the role is not his to change, even where the box is
    // made to change.
    screen->loddata("RAVI");
    click("cmdedit");
    EXPECT_FALSE(screen->txtRole->isEnabled());
    // Code can set a disabled box, so this gets past the screen and shows that the save refuses
    // the role by itself.
    screen->txtRole->setCurrentIndex(frmuserroletrans::RoleManager);
    prompts.expectMessage(shell::kManagerOnlyText).expectMessage("Data not saved");
    click("cmdok");
    click("cmdcancel");
    EXPECT_EQ(stored("role", "RAVI"), "USER");

    // Editing a manager.
    screen->loddata("KESTRAL7");
    prompts.expectMessage(kNeedManager);
    click("cmdedit");
    EXPECT_FALSE(screen->frameOk->isVisible());
    EXPECT_EQ(stored("role", "KESTRAL7"), "MANAGER");

    // He still keeps the details of plain users.
    screen->loddata("RAVI");
    click("cmdedit");
    screen->txtemail->setText("ravi@lab.test");
    click("cmdok");
    EXPECT_EQ(stored("emailid", "RAVI"), "ravi@lab.test");

    // With manager rights the same promotion goes through.
    loginAs("KESTRAL7", "MANAGER");
    // RAVI is still shown from the save before. Only the current user has changed, and the click
    // on edit already goes by the new one.
    click("cmdedit");
    screen->txtRole->setCurrentIndex(frmuserroletrans::RoleManager);
    click("cmdok");
    EXPECT_EQ(stored("role", "RAVI"), "MANAGER");
}

TEST_F(UsersEditor, RightsOfTheScreenAreAskedBeforeAddAndEdit) {
    testsupport::ScriptedPrompter prompts;
    conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('ASHA', 'MA', 'Y', 'N', 'N', 'N')");
    loginAs("ASHA", "USER");
    prompts.expectMessage("Sorry, You Don't Have The Power To Add New User");
    click("cmdnew");
    screen->loddata("KESTRAL7");
    // A manager's row, but the message is about the missing modify right: that is asked before the
    // role of the user shown.
    prompts.expectMessage("Sorry, You Don't Have The Power To Edit New User");
    click("cmdedit");
    EXPECT_FALSE(screen->frameOk->isVisible());
    // His own row opens for his password alone.
    screen->loddata("ASHA");
    click("cmdedit");
    ASSERT_TRUE(screen->frameOk->isVisible());
    EXPECT_TRUE(screen->txtpass->isEnabled());
    EXPECT_TRUE(screen->txtoldpass->isVisible());
    // Without the modify right the other details stay closed, unlike for a user who has it.
    EXPECT_FALSE(screen->txtemail->isEnabled());
}

// A save writes only what its user changed: a role or a flag as stored stays as
// stored where he changed nothing.
TEST_F(UsersEditor, StoredRolesAndAllowEditAreShownAndKeptUnlessChanged) {
    testsupport::ScriptedPrompter prompts;
    conn->execute(
        "insert into userrole (username, role, isallowedit) values ('ROOT', 'ADMIN', 'N')");
    conn->execute(
        "insert into userrole (username, role, isallowedit) values ('LEAD', ' manager ', null)");
    conn->execute("insert into userrole (username, role) values ('ODD', 'CLERK')");
    // What one user's row shows and stores: entry is the index in the role box, and
    // allowEditStored is "" where the column is null.
    struct Case {
        const char* user;
        int entry;
        bool allowEdit;
        const char* role;
        const char* allowEditStored;
        const char* changedRole;
    };
    // " manager " is recognised despite case and blanks, while CLERK is no known role and shows as
    // User. A null isallowedit shows as checked and only N as unchecked. After a save of the
    // e-mail alone, all of these texts must still be stored exactly as before.
    const Case cases[] = {{"ROOT", frmuserroletrans::RoleAdmin, false, "ADMIN", "N", "USER"},
                          {"LEAD", frmuserroletrans::RoleManager, true, " manager ", "", "USER"},
                          {"ODD", frmuserroletrans::RoleUser, true, "CLERK", "", "MANAGER"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        screen->loddata(c.user);
        EXPECT_EQ(screen->txtRole->currentIndex(), c.entry);
        EXPECT_EQ(screen->chkallowedit->isChecked(), c.allowEdit);
        click("cmdedit");
        screen->txtemail->setText("x@lab.test");
        click("cmdok");
        EXPECT_EQ(stored("role", c.user), c.role);
        EXPECT_EQ(stored("isallowedit", c.user), c.allowEditStored);
        click("cmdedit");
        // Picks a role other than the one shown. ODD already stands at User, so choosing User
        // would change nothing and could not replace CLERK; he goes to Manager instead.
        screen->txtRole->setCurrentIndex(c.entry == frmuserroletrans::RoleUser
                                             ? frmuserroletrans::RoleManager
                                             : frmuserroletrans::RoleUser);
        click("cmdok");
        EXPECT_EQ(stored("role", c.user), c.changedRole);
    }
}

TEST_F(UsersEditor, NextAndBackStepThroughTheUsersByName) {
    testsupport::ScriptedPrompter prompts;
    // Added after the screen was opened and still reached below, so stepping does not rest on a
    // list taken at opening. The quote in the name has to survive the lookup in both directions.
    addUser("D'Souza", "x", "USER");
    prompts.expectMessage("This is First record");
    // No user is shown yet: Back has nowhere to go, and the first Next gives ASHA rather than the
    // second name.
    click("cmdback");
    click("cmdnext");
    EXPECT_EQ(screen->txtcode->text(), "ASHA");
    click("cmdnext");
    EXPECT_EQ(screen->txtcode->text(), "D'Souza");
    click("cmdnext");
    EXPECT_EQ(screen->txtcode->text(), "KESTRAL7");
    prompts.expectMessage("This is last record");
    click("cmdnext");
    EXPECT_EQ(screen->txtcode->text(), "KESTRAL7");
    click("cmdback");
    EXPECT_EQ(screen->txtcode->text(), "D'Souza");
    // Edit with no user shown does nothing.
    screen->makeBlank();
    click("cmdedit");
    EXPECT_FALSE(screen->frameOk->isVisible());
}

}  // namespace

namespace {

TEST_F(UsersEditor, TheChooseUserListShowsThePickedUserAndEscKeepsTheShownOne) {
    testsupport::ScriptedPrompter prompts;
    QString caption;
    // Set up before the click, because the checks right after it need the list to have been
    // answered by then. The title is copied out through the reference while the window still
    // exists.
    useradmin::whenShown("lISTfORM", [&caption](QWidget* w) {
        caption = w->windowTitle();
        QTest::keyClick(w->findChild<QWidget*>("DataGrid1"), Qt::Key_Return);
    });
    click("Cmdlist");
    EXPECT_EQ(caption, "Choose User");
    EXPECT_EQ(screen->txtcode->text(), "ASHA");
    useradmin::whenShown("lISTfORM", [](QWidget* w) {
        QTest::keyClick(w->findChild<QWidget*>("DataGrid1"), Qt::Key_Escape);
    });
    click("Cmdlist");
    EXPECT_EQ(screen->txtcode->text(), "ASHA");
    // Choosing a user only shows him; his boxes stay closed until edit is clicked.
    EXPECT_FALSE(screen->txtemail->isEnabled());
}

}  // namespace
