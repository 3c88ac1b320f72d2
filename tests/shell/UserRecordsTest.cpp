// The users and their rights, on both databases: what each desk stores is only
// what its user changed, and who may change what is checked where they are
// stored, whatever the screen let its user type.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/SaveLock.h"
#include "app/core/schema/SchemaRevision.h"
#include "app/core/schema/SeedValues.h"
#include "app/shell/FRMSECROLE.h"
#include "app/shell/LoginFrm.h"
#include "app/shell/Rights.h"
#include "app/shell/UserRecords.h"
#include "app/shell/frmuserroletrans.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"

namespace {

using base::Value;
using testsupport::LabBackend;

// Compared word for word with the refusal, so a changed wording fails here.
const char* kOnlyManager =
    "Only a Manager can add users, or change a user's password, role, \"Allow Edit After "
    "Print\" or \"Not in Use\"";

// Plays two desks in one process: the screens of the tests are desk A, and other is the connection
// of desk B. Both share the one current user in core::app(), so as() changes who is at work for
// both of them.
class UserRecords : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A fatal failure or a skip in the base SetUp leaves only that function. Without this
        // check the inserts below would run with no database behind them.
        if (HasFatalFailure() || IsSkipped()) return;
        testsupport::CreateDeclaredTables({"USERPERM"});
        // The manager, the pathologist who approves reports, and the front desk,
        // given the Masters rights to keep consultants and rates.
        addUser("BOSS", "boss1", "MANAGER");
        addUser("PATH", "path1", "USER");
        addUser("DESK", "desk1", "USER");
        lab.conn->execute(
            "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
            "values ('DESK', 'MA', 'Y', 'Y', 'Y', 'Y')");
        // Gives PATH known details, so that a test can tell a value that was kept from one that
        // was never there.
        lab.conn->execute(
            "update userrole set mobileno = '900', emailid = 'path@lab.test' where username = "
            "'PATH'");
        as("BOSS", "MANAGER");
        other = lab.openDesk();
    }
    void TearDown() override {
        // Desk B's connection goes before the base class takes its database down. It is still null
        // if SetUp left early, and resetting it then does nothing.
        other.reset();
        LabDatabaseTest::TearDown();
    }
    // Sets isallowedit to N and notinuse to 0 outright, so that a later Y or 1 is a real change.
    void addUser(const QString& name, const QString& password, const QString& role) {
        lab.conn->execute(
            "insert into userrole (username, lpass, role, isallowedit, notinuse) values (?, ?, "
            "?, 'N', 0)",
            {name, shell::PasswordHash(password), role});
    }
    static void as(const QString& name, const QString& role) {
        core::app().currentUserName = name;
        core::app().currentUserRole = role;
    }
    // A column name cannot be a bound parameter, so it is put into the text; it comes from
    // literals in the tests. The user name is bound.
    QString stored(const char* column, const QString& user) {
        return lab.text(QString("select %1 from userrole where username = ?").arg(column), {user});
    }
    // One text for all rows, ordered by area code, with view, add, modify and delete in that
    // order: "AT|Y|N|N|N PT|Y|Y|N|N" is two areas. A user without rows gives an empty text.
    QString rights(const QString& user) {
        return lab
            .rowsOf(
                "select actcode, allowview, allowadd, allowmod, allowdel from userperm where "
                "username = ? order by actcode",
                {user})
            .join(' ');
    }
    // The other desk stores a change of the user through the records, on its own
    // connection, as its screen would.
    void otherDeskStores(const QString& user, const QString& field, const QString& text) {
        // Read and stored again at once, so this save meets no newer change and succeeds. Only the
        // one field differs from what was read, which leaves the other columns alone.
        const core::RecordTexts was = shell::StoredUser(user, other.get());
        shell::UserEntry entry;
        entry.name = user;
        entry.boxes = was;
        entry.boxes.set(field, text);
        ASSERT_TRUE(shell::SaveUser(shell::ShownUser(user, was), entry, other.get()));
    }
    // Desk A's users screen, editing the user.
    void edit(shell::frmuserroletrans& a, const QString& user) {
        a.show();
        // The screen reads the row in this helper. A change meant to count as another desk's must
        // therefore be stored after the call, or desk A would simply show it.
        a.loddata(user);
        click(a, "cmdedit");
        ASSERT_TRUE(a.frameOk->isVisible());
    }
    void click(QWidget& screen, const char* name) {
        // Finds the button by object name. ASSERT_TRUE leaves only this helper, so after a missing
        // button the test body still goes on to its own checks.
        auto* b = screen.findChild<QPushButton*>(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The captions are those the user reads on the screen, such as "Mobile No", not column names
    // such as mobileno.
    static QString refusal(const QString& subject, const QString& captions) {
        return subject + " was changed at another desk since it was shown here (" + captions +
               "); nothing was saved. Open it again to see what it holds now.";
    }

    db::ConnectionPtr other;
};

TEST_P(UserRecords, AnEditKeepsWhatAnotherDeskChangedAndRefusesTheSameField) {
    shell::frmuserroletrans a;
    edit(a, "PATH");
    otherDeskStores("PATH", "emailid", "dr.path@lab.test");
    a.txtmobileno->setText("911");
    click(a, "cmdok");
    EXPECT_EQ(stored("mobileno", "PATH"), "911");
    EXPECT_EQ(stored("emailid", "PATH"), "dr.path@lab.test") << "B's change stays";
    EXPECT_EQ(a.txtemail->text(), "dr.path@lab.test") << "shown again as stored";

    click(a, "cmdedit");
    // Now both change the same field: A was shown 911, B stores 922 and A types 933. A save would
    // hide B's number, so it is refused.
    otherDeskStores("PATH", "mobileno", "922");
    a.txtmobileno->setText("933");
    a.Txtdescription->setText("Pathologist");
    prompts.expectMessage(refusal("The user PATH", "Mobile No"));
    click(a, "cmdok");
    EXPECT_TRUE(a.frameOk->isVisible()) << "what was typed stays";
    EXPECT_EQ(a.txtmobileno->text(), "933");
    EXPECT_EQ(stored("mobileno", "PATH"), "922");
    // The description clashed with nothing and is not named in the refusal, yet it is not stored
    // either: a save goes through whole or not at all.
    EXPECT_EQ(stored("Description", "PATH"), "") << "nothing of A's save";
}

TEST_P(UserRecords, AUserPutOutOfUseStaysOutWhileAnotherDeskCorrectsHisMobile) {
    shell::frmuserroletrans a;
    edit(a, "PATH");
    // A's check box was read before this and still says in use while A saves the mobile number. If
    // the save wrote every box, it would let the user back in.
    otherDeskStores("PATH", "Notinuse", "1");
    a.txtmobileno->setText("98450");
    click(a, "cmdok");
    EXPECT_EQ(stored("Notinuse", "PATH"), "1");
    EXPECT_EQ(stored("mobileno", "PATH"), "98450");
    EXPECT_TRUE(a.chknotinuse->isChecked());
    shell::LoginFrm login;
    login.Text1->setText("PATH");
    login.Text2->setText("path1");
    // The password is the right one; being out of use alone makes the login answer as if there
    // were no such user.
    prompts.expectMessage("No User exists");
    EXPECT_FALSE(login.tryLogin());
}

TEST_P(UserRecords, ARightsSaveNeverGivesBackARightAnotherDeskTookAway) {
    lab.conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('PATH', 'PT', 'Y', 'Y', 'Y', 'N')");
    shell::FRMSECROLE a;
    a.show();
    a.txtusername->setText("PATH");
    a.go();
    // Desk B takes away the modify right of Perform Test.
    const core::RecordTexts was = shell::StoredRights("PATH", nullptr, other.get());
    core::RecordTexts taken = was;
    taken.set(shell::RightName(shell::PerformTest, shell::Modify), "N");
    ASSERT_TRUE(shell::SaveRights(shell::ShownRights("PATH", was), "PATH", taken, other.get()));
    // A gives another right: the Accept Test view, an area without a row.
    a.fg1->setTextMatrix(1, 2, "Y");
    prompts.expectMessage("Data Saved");
    EXPECT_TRUE(a.save());
    // PT has lost modify although A's grid still showed Y there, and the new AT row carries N for
    // the three rights nobody gave.
    EXPECT_EQ(rights("PATH"), "AT|Y|N|N|N PT|Y|Y|N|N");

    shell::FRMSECROLE again;
    again.show();
    again.txtusername->setText("PATH");
    again.go();
    // Desk B takes the add right away after the second screen was filled. The edited rights come
    // from a lambda called on the spot, which reads the stored ones and changes that single field.
    ASSERT_TRUE(shell::SaveRights(
        shell::ShownRights("PATH", shell::StoredRights("PATH")), "PATH",
        [] {
            core::RecordTexts r = shell::StoredRights("PATH");
            r.set(shell::RightName(shell::PerformTest, shell::Add), "N");
            return r;
        }(),
        other.get()));
    // Both desks set the same N, and it is refused all the same: what counts is that the stored
    // right is no longer the one shown, not whether the two new values differ.
    again.fg1->setTextMatrix(2, 3, "N");  // Perform Test add, which B changed too
    again.fg1->setTextMatrix(2, 5, "Y");  // and delete
    prompts.expectMessage(refusal("The rights of PATH", "Perform Test Add"));
    EXPECT_FALSE(again.save());
    EXPECT_TRUE(again.isVisible());
    // Add is N through desk B alone, and delete is still N, so the part of the save that clashed
    // with nothing was dropped too.
    EXPECT_EQ(rights("PATH"), "AT|Y|N|N|N PT|Y|N|N|N");
}

// Who may change what, asked of the records themselves as a screen that let
// everything be typed would: the front desk with every Masters right, and the
// manager.
TEST_P(UserRecords, OnlyAManagerChangesPasswordsRolesRightsAndUseOfUsers) {
    struct Case {
        const char* what;
        const char* user;   // "" for the user at work himself
        const char* field;  // a field of StoredUser, "password", "add" or "rights"
        const char* text;
        // Read only where field is "password"; in the other rows it has no effect.
        const char* oldPassword;
        const char* deskRefusal;     // what the front desk is told; null: stored
        const char* managerRefusal;  // what the manager is told
    };
    const char* wrongOld =
        "Your old password does not match. Type it in Old Password first, then the new one "
        "twice.";
    // Each round sets old1 for both DESK and BOSS, so old9 and an empty text are wrong for either.
    // A manager replaces another user's password without the old one, but for his own he has to
    // give it like anyone else.
    const Case cases[] = {
        {"the pathologist's password", "PATH", "password", "mine", "", kOnlyManager, nullptr},
        {"the pathologist's role", "PATH", "role", "MANAGER", "", kOnlyManager, nullptr},
        {"allow edit, his own", "", "isallowedit", "Y", "", kOnlyManager, nullptr},
        {"allow edit, another's", "PATH", "isallowedit", "Y", "", kOnlyManager, nullptr},
        {"not in use", "PATH", "Notinuse", "1", "", kOnlyManager, nullptr},
        {"the e-mail", "PATH", "emailid", "p@lab.test", "", nullptr, nullptr},
        {"the mobile number", "PATH", "mobileno", "955", "", nullptr, nullptr},
        {"the description", "PATH", "Description", "Pathologist", "", nullptr, nullptr},
        {"a manager's mobile number", "BOSS", "mobileno", "977", "", shell::kManagersUserText,
         nullptr},
        {"his own password, the old one first", "", "password", "mine2", "old1", nullptr, nullptr},
        {"his own password, a wrong old one", "", "password", "mine2", "old9", wrongOld, wrongOld},
        {"his own password, no old one", "", "password", "mine2", "", wrongOld, wrongOld},
        {"a new user", "NEWBY", "add", "", "", kOnlyManager, nullptr},
        {"the pathologist's rights", "PATH", "rights", "Y", "",
         "You need Manager password to access this option", nullptr},
    };
    // The front desk has to go first. The manager's round makes PATH a manager, and the front desk
    // would then be refused his e-mail, mobile number and description, which the table expects to
    // be stored.
    for (const bool manager : {false, true}) {
        const QString self = manager ? "BOSS" : "DESK";
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (manager ? "manager: " : "front desk: ") << c.what);
            // Each case on the rows as the fixture made them.
            lab.conn->execute("delete from userrole where username = 'NEWBY'");
            // The case with the right old password stores mine2, so old1 is put back for the next
            // one. Details and flags are not put back: what the front desk stored is still there
            // in the manager's round.
            lab.conn->execute("update userrole set lpass = ? where username in ('DESK', 'BOSS')",
                              {shell::PasswordHash("old1")});
            as(self, manager ? "MANAGER" : "USER");
            // Tests the first character, so an empty name stands for whoever is at work in this
            // round.
            const QString user = *c.user ? QString::fromLatin1(c.user) : self;
            const QString field = QString::fromLatin1(c.field);
            // Reads just what the case aims at, before and after the attempt. For "add" that is
            // the user name itself, an empty text until the row exists.
            const auto now = [&] {
                if (field == "rights") return rights(user);
                if (field == "add") return stored("username", user);
                return stored(field == "password" ? "lpass" : c.field, user);
            };
            const QString before = now();
            QString refused;
            try {
                shell::UserEntry entry;
                entry.name = user;
                if (field == "add") {
                    entry.boxes.set("role", "USER");
                    entry.passwordTyped = true;
                    entry.password = "newby1";
                    shell::AddUser(entry);
                } else if (field == "rights") {
                    const core::RecordTexts was = shell::StoredRights(user);
                    core::RecordTexts edited = was;
                    // PATH has no rights rows, so a save that goes through turns an empty text
                    // into one with an AC row.
                    edited.set(shell::RightName(shell::Accounting, shell::View), c.text);
                    shell::SaveRights(shell::ShownRights(user, was), user, edited);
                } else {
                    const core::RecordTexts was = shell::StoredUser(user);
                    entry.boxes = was;
                    if (field == "password") {
                        entry.passwordTyped = true;
                        entry.password = c.text;
                        entry.oldPassword = c.oldPassword;
                    } else if (field == "role" || field == "isallowedit" || field == "Notinuse") {
                        entry.boxes.set(field, c.text);
                    } else {
                        // A text of each desk's own, so that each changes it.
                        entry.boxes.set(field, c.text + ("-" + self));
                    }
                    shell::SaveUser(shell::ShownUser(user, was), entry);
                }
            } catch (const base::Error& e) {
                // The number tells a refusal from other errors. When nothing is thrown, refused
                // stays empty, which is what the stored cases check.
                EXPECT_EQ(e.number(), shell::kUserChangeRefused);
                refused = e.description();
            }
            const char* expected = manager ? c.managerRefusal : c.deskRefusal;
            if (expected) {
                EXPECT_EQ(refused, QString::fromUtf8(expected));
                EXPECT_EQ(now(), before) << "nothing stored";
            } else {
                EXPECT_EQ(refused, "");
                EXPECT_NE(now(), before);
                if (field == "password") {
                    // A different hash alone would not show which password it was made from.
                    EXPECT_TRUE(shell::PasswordMatches(c.text, now()));
                }
            }
        }
    }
}

TEST_P(UserRecords, TheFrontDeskSeesTheUsersScreenOpenOnlyForWhatHeMayChange) {
    as("DESK", "USER");
    shell::frmuserroletrans s;
    s.show();
    // Messages are scripted before the click that brings them up.
    prompts.expectMessage("Only a Manager can add users");
    click(s, "cmdnew");
    EXPECT_FALSE(s.frameOk->isVisible());

    s.loddata("PATH");
    click(s, "cmdedit");
    ASSERT_TRUE(s.frameOk->isVisible());
    // The list needs its type spelled out, since the boxes are of different widget classes and no
    // common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{s.txtpass, s.txtretypepass, s.txtRole,
                                                      s.chkallowedit, s.chknotinuse})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(s.txtmobileno->isEnabled());
    EXPECT_FALSE(s.txtoldpass->isVisible());
    click(s, "cmdcancel");

    s.loddata("BOSS");
    // The Masters rights let DESK edit plain users, but not a manager's row, so editing does not
    // even open.
    prompts.expectMessage(shell::kManagersUserText);
    click(s, "cmdedit");
    EXPECT_FALSE(s.frameOk->isVisible());

    // His own password: the old one first, then the new one twice.
    s.loddata("DESK");
    click(s, "cmdedit");
    EXPECT_TRUE(s.txtoldpass->isVisible());
    EXPECT_TRUE(s.txtpass->isEnabled());
    EXPECT_FALSE(s.chkallowedit->isEnabled());
    // Old Password is left empty for the first try. The refusal keeps the screen open with both
    // new texts, so only the old one has to be typed before the second click.
    s.txtpass->setText("Desk22");
    s.txtretypepass->setText("Desk22");
    prompts
        .expectMessage(
            "Your old password does not match. Type it in Old Password first, then "
            "the new one twice.")
        .expectMessage("Data not saved");
    click(s, "cmdok");
    // The stored password was set as desk1, and the new one is checked below as desk22: case
    // counts in neither.
    s.txtoldpass->setText("DESK1");
    click(s, "cmdok");
    EXPECT_FALSE(s.frameOk->isVisible());
    EXPECT_TRUE(shell::PasswordMatches("desk22", stored("lpass", "DESK")));
}

TEST_P(UserRecords, AUserAddedHasNoRightsUntilAManagerGivesThem) {
    // Rows a former user of the name left behind.
    lab.conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('NEWBY', 'AC', 'Y', 'Y', 'Y', 'Y')");
    shell::frmuserroletrans s;
    s.show();
    click(s, "cmdnew");
    s.txtcode->setText("NEWBY");
    s.txtpass->setText("newby1");
    s.txtretypepass->setText("newby1");
    click(s, "cmdok");
    // The role box was not touched; an addition starts as a plain user.
    ASSERT_EQ(stored("role", "NEWBY"), "USER");
    // The AC row left under this name is gone. Had the addition kept it, the new user would have
    // taken over full Accounting rights.
    EXPECT_EQ(rights("NEWBY"), "");
    as("NEWBY", "USER");
    for (int area = 0; area < shell::kRightsAreas; ++area)
        for (int op = 0; op < shell::kRightsOperations; ++op)
            EXPECT_FALSE(shell::IsActionAllowed(area, op)) << area << "/" << op;
    // BOSS has no row in userperm at all; his role alone allows him everything asked here.
    as("BOSS", "MANAGER");
    EXPECT_TRUE(shell::IsActionAllowed(shell::Accounting, shell::Delete));

    // The manager gives him the view of Perform Test, and only that.
    shell::FRMSECROLE rightsScreen;
    rightsScreen.show();
    rightsScreen.txtusername->setText("NEWBY");
    rightsScreen.go();
    // An area without a row is shown as N, in line with what the user may do.
    EXPECT_EQ(rightsScreen.fg1->textMatrix(2, 2), "N");
    rightsScreen.fg1->setTextMatrix(2, 2, "Y");
    prompts.expectMessage("Data Saved");
    EXPECT_TRUE(rightsScreen.save());
    as("NEWBY", "USER");
    EXPECT_TRUE(shell::IsActionAllowed(shell::PerformTest, shell::View));
    EXPECT_FALSE(shell::IsActionAllowed(shell::PerformTest, shell::Modify));
    EXPECT_FALSE(shell::IsActionAllowed(shell::Masters, shell::View));
}

// A database of an earlier version let a user without a row for an area do
// everything in it: brought to this version, its users keep what they had.
TEST_P(UserRecords, TheUsersOfAnEarlierDatabaseKeepTheirRights) {
    // Clears the fixture's own row as well, so that DESK has just the one below. Its code is in
    // lower case and must still count as his Masters row.
    lab.conn->execute("delete from userperm");
    lab.conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('DESK', 'ma', 'Y', 'N', 'N', 'N')");
    // The plain user the program came with, still on its built-in password.
    addUser(core::seedValues().plainUser, core::seedValues().plainPassword, "USER");
    // Starts at a value no count can have, so that a callback that never ran would not pass for
    // one that wrote nothing.
    int written = -1;
    core::BringSchemaUpToDate([&] { written = shell::KeepRightsOfAnEarlierDatabase(); });
    // Seven rows each for BOSS and PATH, who had none, and six for DESK, whose Masters row is kept
    // as it is. The built-in plain user on its built-in password gets none.
    EXPECT_EQ(written, 7 + 7 + 6);
    EXPECT_EQ(rights("PATH"),
              "AC|Y|Y|Y|Y AT|Y|Y|Y|Y MA|Y|Y|Y|Y PR|Y|Y|Y|Y PT|Y|Y|Y|Y TL|Y|Y|Y|Y UT|Y|Y|Y|Y");
    as("DESK", "USER");
    EXPECT_TRUE(shell::IsActionAllowed(shell::Masters, shell::View));
    EXPECT_FALSE(shell::IsActionAllowed(shell::Masters, shell::Add)) << "his rows hold";
    EXPECT_TRUE(shell::IsActionAllowed(shell::TestLibrary, shell::Delete));
    EXPECT_EQ(rights(core::seedValues().plainUser), "");

    // Once brought to this version, a user without rows has none.
    addUser("LATER", "later1", "USER");
    core::BringSchemaUpToDate([&] { written = shell::KeepRightsOfAnEarlierDatabase(); });
    // The callback ran again, or written would still be 20, and it gave LATER nothing although he
    // has no rows.
    EXPECT_EQ(written, 0);
    EXPECT_EQ(rights("LATER"), "");
}

// Runs each TEST_P above once for either backend.
INSTANTIATE_TEST_SUITE_P(Databases, UserRecords,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
