/*
 * Plays through the two password screens with simulated clicks, against a small local database.
 * The fixture publishes its connection in the shared application state, where the screens find it,
 * and clears that connection, the user name and the role after the test. A test puts rows in
 * userrole, sets the answers it expects from message boxes, clicks, and then reads the form's quit
 * flag, its visibility and the shared state. An expected message has to be announced before the
 * click that raises it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/shell/LoginFrm.h"
#include "app/shell/passwdfrm.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

class PasswordForms : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        core::app().sharedConnection = conn;
        // One table serves both screens: the re-entry test fills username and lpass, the
        // alternative login test code and psw.
        conn->execute("create table userrole (username varchar(10), lpass varchar(255), code varchar(10), "
                      "psw varchar(255), role varchar(10))");
    }
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().currentUserName.clear();
        core::app().currentUserRole.clear();
    }
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

TEST_F(PasswordForms, ReEntryAcceptsThePasswordAsTheLoginDoes) {
    conn->execute("insert into userrole (username, lpass, role) values (?, ?, 'USER')",
                  {base::Value("ASHA"), base::Value(shell::PasswordHash("Secret"))});
    core::app().currentUserName = "ASHA";
    testsupport::ScriptedPrompter prompts;
    shell::passwdfrm f;
    f.show();
    prompts.expectMessage("Please Enter Password");
    QTest::mouseClick(f.okbt, Qt::LeftButton);
    prompts.expectMessage("Password Not Match");
    f.Text1->setText("wrong");
    QTest::mouseClick(f.okbt, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    // The hash was made from a capitalised word without spaces, so case and surrounding blanks
    // must not count.
    f.Text1->setText("  secret ");
    QTest::mouseClick(f.okbt, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.quitform);

    core::app().currentUserName = "NOBODY";
    shell::passwdfrm g;
    g.show();
    g.Text1->setText("x");
    QTest::mouseClick(g.okbt, Qt::LeftButton);
    EXPECT_TRUE(g.isVisible()) << "no row: the screen stays without a message";
    prompts.expectMessage("Are You Sure You Want To Exit.It Will Close Application Too.", ui::Yes);
    QTest::mouseClick(g.canc, Qt::LeftButton);
    EXPECT_TRUE(g.quitform);
}

TEST_F(PasswordForms, AlternativeLoginAdmitsNobodyOnAnEmptyTableAndNeverRaisesARole) {
    testsupport::ScriptedPrompter prompts;
    shell::frmsecchk f;
    f.show();
    prompts.expectMessage("No user exist. Please add users ");
    f.Text1->setText("anyone");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_TRUE(f.quit);
    EXPECT_TRUE(core::app().currentUserRole.isEmpty());

    conn->execute("insert into userrole (code, psw, role) values ('ravi', 'pass', 'user ')");
    prompts.expectMessage("Sorry Password doesnot match");
    f.Text1->setText("ravi");
    f.Text2->setText("nope");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_TRUE(f.quit);
    // The same form is tried again: quit, true after the refusal, has to return to false, and the
    // stored role 'user ' has to arrive as USER, trimmed and in capitals.
    f.Text2->setText(" PASS ");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_FALSE(f.quit);
    EXPECT_EQ(core::app().currentUserName, "ravi");
    EXPECT_EQ(core::app().currentUserRole, "USER") << "no manager exists, yet the user is not made one";
}

}  // namespace
