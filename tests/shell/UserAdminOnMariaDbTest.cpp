/*
 * Takes the users screen, the login window, the rights screen and the menu screen through one pass
 * on a MariaDB server. SetUp creates the four tables by hand and logs in an admin through the
 * global application state; the test then works in three blocks on the same rows, so the user
 * LOCKED made in the second block is still there for the third. Results are read back with plain
 * SQL on the same connection that the screens use. Without a server conn stays null, so
 * REQUIRE_MARIADB has to come first in a test body.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/shell/FRMSECROLE.h"
#include "app/shell/LoginFrm.h"
#include "app/shell/frmmenuRight.h"
#include "app/shell/frmuserroletrans.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/ui/Grid.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

using base::Value;

class UserAdminOnMariaDb : public ::testing::Test {
protected:
    void SetUp() override {
        // Leaves before the application state is touched; TearDown still runs and only resets
        // values.
        if (!maria.available()) return;
        conn = maria.connection();
        for (const char* sql : {
                 "create table USERROLE (username varchar(10) null, role varchar(10) null, lpass "
                 "varchar(255) null, dptbill varchar(60) null, recpno varchar(60) null, fromHH "
                 "integer null, fromMM integer null, toHH integer null, toMM integer null, "
                 "toStatus "
                 "char(2) null, fromStatus char(2) null, emailid varchar(255) null, mobileno "
                 "varchar(50) null, Notinuse integer null, Description char(255) null, isallowedit "
                 "char(1) null, isUploaded integer null)",
                 // The Accounting row is refused, so that a save fails after the others.
                 "create table USERPERM (username varchar(10) null, ACTCODE char(2) null check "
                 "(ACTCODE <> 'AC' or username <> 'LOCKED'), ALLOWADD char(1) null, ALLOWMOD "
                 "char(1) "
                 "null, ALLOWDEL char(1) null, ALLOWVIEW char(1) null)",
                 "create table Menuitem (code varchar(10) null, name char(40) null)",
                 "create table labm (labno varchar(12))",
             })
            conn->execute(QString::fromUtf8(sql));
        conn->execute("insert into userrole (username, role, lpass) values ('ROOT', 'ADMIN', ?)",
                      {Value(shell::PasswordHash("root"))});
        // An admin follows his rights rows: these give him the users screen.
        conn->execute(
            "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
            "values ('ROOT', 'MA', 'Y', 'Y', 'Y', 'Y')");
        core::app().sharedConnection = conn;
        core::app().databaseType = "MYSQL";
        core::app().versionText = "31.8";
        core::app().errorLogFile = folder.file("Error.txt");
        core::app().currentUserName = "ROOT";
        core::app().currentUserRole = "ADMIN";
    }
    void TearDown() override {
        core::app().sharedConnection.reset();
        // Puts back the type the local-database fixture works with, so that a later test in the
        // same process does not inherit MYSQL.
        core::app().databaseType = "ACCESS";
        core::app().currentUserName.clear();
        core::app().currentUserRole.clear();
    }
    QStringList column(const QString& sql, const db::Params& params = {}) {
        QStringList out;
        for (db::Recordset rs = conn->query(sql, params); !rs.eof(); rs.moveNext())
            out << core::ToStr(rs.value(0));
        return out;
    }

    // The order matters at the end: conn is released first, then the database, then the folder
    // with the error log.
    testsupport::TempProgramFolder folder;
    testsupport::MariaDbDatabase maria;
    db::ConnectionPtr conn;
};

TEST_F(UserAdminOnMariaDb, UsersAndTheirRightsAreKeptOnTheServer) {
    REQUIRE_MARIADB(maria);
    testsupport::ScriptedPrompter prompts;
    {
        shell::frmuserroletrans s;
        s.show();
        s.addUser();
        // A backslash and a quote in one name: by default MariaDB reads a backslash in a string
        // literal as an escape, and a quote would end the literal, so this text survives only if
        // it is bound or escaped properly.
        s.txtcode->setText("Back\\O'K");
        s.txtpass->setText("pass\\1");
        s.txtretypepass->setText("pass\\1");
        s.okClicked();
        const QString hash =
            column("select lpass from userrole where username = ?", {Value("Back\\O'K")}).value(0);
        EXPECT_TRUE(crypto::isPasswordHash(hash));
        shell::LoginFrm login;
        login.Text1->setText("Back\\O'K");
        // Typed in the other case than it was set, pass\1 against PASS\1, and still let in: case
        // does not count in a password.
        login.Text2->setText("PASS\\1");
        EXPECT_TRUE(login.tryLogin());

        s.addUser();
        // Differs from the stored name in case and outer blanks only, and is expected to be found
        // as the same user.
        s.txtcode->setText(" back\\o'k ");
        prompts.expectMessage("User already exists. Please try using different Name")
            .expectMessage("Data not saved");
        EXPECT_FALSE(s.savedata());
        // The refused addition is still open; cancelling ends it before another user is loaded.
        s.cancelClicked();

        s.loddata("ROOT");
        // The box has to recognise ADMIN here, or saving the e-mail below could write another role
        // back.
        EXPECT_EQ(s.txtRole->currentIndex(), shell::frmuserroletrans::RoleAdmin);
        s.editUser();
        s.txtemail->setText("root@lab.test");
        s.okClicked();
        EXPECT_EQ(column("select role from userrole where username = 'ROOT'"),
                  QStringList{"ADMIN"});
    }
    {
        conn->execute("insert into userrole (username, role) values ('LOCKED', 'USER')");
        conn->execute(
            "insert into userperm (username, actcode, allowview) values ('LOCKED', 'MA', 'N')");
        // The table's check is false only for the pair AC and LOCKED. Masters, row 4, could be
        // stored alone, but Accounting, row 7, fails, and the whole save must be undone: the one
        // row still reads MA with N, joined as "MAN", and no new row is left.
        shell::FRMSECROLE s;
        s.show();
        s.txtusername->setText("LOCKED");
        s.go();
        s.fg1->setTextMatrix(4, 2, "Y");  // Masters view
        s.fg1->setTextMatrix(7, 2, "Y");  // Accounting view, refused
        // The driver's own words, naming the test's database, go to the error log.
        prompts.expectMessage(
            core::FailureMessage("The database did not take it; nothing of it was stored."));
        EXPECT_FALSE(s.save());
        EXPECT_EQ(column("select concat(actcode, allowview) from userperm where username = "
                         "'LOCKED'"),
                  QStringList{"MAN"});

        shell::FRMSECROLE other;
        other.txtusername->setText("ROOT");
        other.go();
        // Seven areas get the view right. ROOT already has an MA row with Y, so a count of 7 means
        // six rows were added and MA was not written a second time.
        for (int row = 1; row <= 7; ++row) other.fg1->setTextMatrix(row, 2, "Y");
        prompts.expectMessage("Data Saved");
        EXPECT_TRUE(other.save());
        EXPECT_EQ(
            column("select count(*) from userperm where username = 'ROOT' and allowview = 'Y'"),
            QStringList{"7"});
    }
    {
        shell::frmmenuRight s;
        s.Text1->setText("LOCKED");
        // Looks the menu up by its name in column 1, so the test does not depend on its row. A
        // lower-case y is taken as a mark too. If no row matched, nothing would be marked and the
        // query below would return an empty list.
        for (int r = 1; r < s.fg2->rows(); ++r)
            if (s.fg2->textMatrix(r, 1) == "mnupatmast") s.fg2->setTextMatrix(r, 2, "y");
        EXPECT_TRUE(s.save());
        EXPECT_EQ(column("select name from menuitem where code = 'LOCKED'"),
                  QStringList{"mnupatmast"});
    }
}

}  // namespace
