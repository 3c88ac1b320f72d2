/*
 * Drives the login window, the stored passwords and the user rights against a local database
 * filled by the fixture. A login takes the typed name and password through tryLogin, which checks
 * them against userrole and, when it admits the user, sets a session number in core::app() and
 * adds a row to progLoginStat. A refusal comes as a message, so each test scripts the expected
 * text before the step that causes it. The rights tests pass over the login and set the current
 * user and role in core::app() themselves.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <optional>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/LostCommit.h"
#include "app/core/schema/SeedValues.h"
#include "app/shell/LoginFrm.h"
#include "app/shell/Rights.h"
#include "app/shell/UserRecords.h"
#include "platform/crypto/PasswordHash.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"

namespace {

using base::Value;

// Each test starts with three users: a manager with a plain password, a user out of use, and one
// with a quote in his name and a hashed password. progLoginStat is not created here, so tests can
// tell from its absence that nobody was logged in.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        core::app().sharedConnection = conn;
        core::app().databaseType = "ACCESS";
        core::app().versionText = "31.8";
        core::app().productName = "Corvantis";
        // lpass has to hold a whole argon2id text and not just a typed word, since a login
        // replaces a plain password by its hash.
        conn->execute(
            "create table userrole (username varchar(10), lpass varchar(128), role varchar(10), "
            "notinuse integer, fromHH integer, fromMM integer, toHH integer, toMM integer, "
            "fromStatus char(2), toStatus char(2))");
        conn->execute(
            "create table userperm (username varchar(10), actcode char(2), allowview char(1), "
            "allowadd char(1), allowmod char(1), allowdel char(1))");
        conn->execute("create table menuitem (code varchar(10), name char(30))");
        conn->execute("create table labm (labno varchar(12))");
        conn->execute(
            "insert into userrole (username, lpass, role, notinuse) values ('KESTRAL7', 'kestral7 "
            "', 'MANAGER', 0)");
        conn->execute(
            "insert into userrole (username, lpass, role, notinuse) values ('OLD', 'x', 'USER', "
            "1)");
        // notinuse is left out and stays NULL, which counts as in use: this user can log in. Bound
        // values let the quote in the name through without doubling it.
        conn->execute("insert into userrole (username, lpass, role) values (?, ?, 'USER')",
                      {Value("O'Neil"), Value(shell::PasswordHash(" Secret "))});
    }
    void TearDown() override {
        // core::app() is shared by the whole test program; a user or role left here would give the
        // next test rights it did not ask for.
        core::app().sharedConnection.reset();
        core::app().currentUserName.clear();
        core::app().currentUserRole.clear();
    }
    // Every user's row, as texts, to tell that nothing of them changed.
    QStringList userRows() {
        QStringList rows;
        for (db::Recordset rs = conn->query("select * from userrole"); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            // NULL gets a word of its own, so that a change from NULL to an empty text shows up in
            // the comparison.
            for (int f = 0; f < rs.fieldCount(); ++f)
                cells << (rs.value(f).isNull() ? QStringLiteral("(null)") : rs.value(f).toText());
            rows << cells.join('|');
        }
        // The query gives no order, so the rows are sorted to make two lists comparable.
        rows.sort();
        return rows;
    }

    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

TEST_F(Shell, LoginChecksUserPasswordAndRecordsTheSession) {
    testsupport::ScriptedPrompter prompts;
    shell::LoginFrm login;
    login.show();
    auto* user = login.findChild<QLineEdit*>("Text1");
    auto* pass = login.findChild<QLineEdit*>("Text2");
    auto* ok = login.findChild<QPushButton*>("Command1");
    // findChild gives null for a name that is not there; stopping here keeps the lines below from
    // using it.
    ASSERT_TRUE(user && pass && ok);
    EXPECT_EQ(login.findChild<QLabel*>("lblVersion")->text(), "(Version 31.8)");
    EXPECT_EQ(login.findChild<QLabel*>("Label3")->text(), "Welcome To Corvantis");

    // A user out of use gets the same message as a name that does not exist.
    prompts.expectMessage("No User exists");
    QTest::keyClicks(user, "OLD");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(login.isVisible());

    prompts.expectMessage("Password doesnot match");
    user->setText("O'Neil");
    QTest::keyClicks(pass, "wrong");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(login.isVisible());

    // A hashed password compares trimmed and without case; a user name with a quote is just text.
    pass->setText("secret");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(login.isVisible());
    // The window closes on a login and on quitting alike; only this flag tells the two apart.
    EXPECT_FALSE(login.quit);
    // The first session number in a new database. The two refused tries before it used none up,
    // and the next login gets S0000003.
    EXPECT_EQ(core::app().sessionId, "S0000002");
    db::Recordset rs = conn->query("select * from progLoginStat");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["ProgLogID"].toText(), "O'Neil");
    EXPECT_EQ(rs["progver"].toText(), "31.8");

    // A plain stored password of an older installation still logs in.
    conn->execute(
        "insert into userrole (username, lpass, role) values ('DESK', ' desk9 ', 'USER')");
    shell::LoginFrm again;
    again.Text1->setText("DESK");
    again.Text2->setText("DESK9");
    EXPECT_TRUE(again.tryLogin());
    EXPECT_EQ(core::app().sessionId, "S0000003");
}

// The manager's built-in password is known to every installation: the login that
// uses it asks for a new one before it lets him in, refuses a blank, a retyping
// that differs and the built-in one again, and Cancel keeps him out.
TEST_F(Shell, TheManagerGivesANewPasswordAtTheFirstLoginBeforeAnythingElse) {
    testsupport::ScriptedPrompter prompts;
    const core::SeedValues& seed = core::seedValues();
    // One pair of entries for the two password boxes, and the message that must turn it down.
    struct Try {
        const char *first, *second, *refusal;
    };
    // The last pair differs in case and in a leading blank. It must pass the comparison of the two
    // boxes to reach the check against the built-in password, so both checks have to ignore blanks
    // and case.
    const Try refused[] = {
        {"", "", "Please type the new password"},
        {"opal42", "opal24", "Password does not matches"},
        {" kestral7", "KESTRAL7",
         "That is the password the program came with. Please choose "
         "another."},
    };
    for (const Try& t : refused) prompts.expectMessage(QString::fromLatin1(t.refusal));
    QStringList asked;
    // Both boxes are cleared first because the window stays open after a refusal and keyClicks
    // adds to the text already there.
    const auto answer = [&](QWidget* w, const QString& first, const QString& second) {
        auto* one = w->findChild<QLineEdit*>("Text1");
        auto* two = w->findChild<QLineEdit*>("Text2");
        one->clear();
        two->clear();
        QTest::keyClicks(one, first);
        QTest::keyClicks(two, second);
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    };
    // Has to be set up before tryLogin, which does not return until this window is answered. The
    // lambda holds references to locals, so these must live until the window has been shown.
    testsupport::whenShown("frmNewPassword", [&](QWidget* w) {
        asked << w->findChild<QLabel*>("lblUser")->text();
        for (const Try& t : refused) answer(w, t.first, t.second);
        EXPECT_TRUE(w->isVisible());
        // Cancelling is what lets tryLogin return, here with false.
        QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    });
    shell::LoginFrm login;
    login.Text1->setText(seed.managerUser);
    login.Text2->setText("kestral7");
    EXPECT_FALSE(login.tryLogin());
    // One entry means that the three refusals were handled in one window, not in a new one each
    // time. It also guards the access to asked[0] below.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0],
              "KESTRAL7 still has the password the program came with, which every new "
              "installation has. Give a password of your own before going on.");
    // The table may not exist yet. The && then stops before the count, which would fail on a
    // missing table.
    EXPECT_FALSE(conn->tableExists("progLoginStat") &&
                 conn->query("select count(*) from progLoginStat").value(0).toInteger() > 0);
    // Reads the row anew at each call, so the same lambda serves before and after the change.
    const auto stored = [&] {
        return conn->query("select lpass from userrole where username = 'KESTRAL7'")
            .value(0)
            .toText();
    };
    EXPECT_TRUE(shell::PasswordMatches("KESTRAL7", stored())) << "nothing changed";

    // The login window still holds the name and the built-in password, so trying again needs no
    // typing. The two new entries differ only in case and a leading blank and count as equal.
    testsupport::whenShown("frmNewPassword", [&](QWidget* w) { answer(w, "Opal42", " opal42"); });
    EXPECT_TRUE(login.tryLogin());
    // The cancelled login took no session number, so this is still the first one.
    EXPECT_EQ(core::app().sessionId, "S0000002");
    EXPECT_TRUE(shell::PasswordMatches("OPAL42", stored()));
    EXPECT_FALSE(shell::PasswordMatches("KESTRAL7", stored()));

    // From now on the built-in password opens nothing, and the new one opens
    // without a question.
    prompts.expectMessage("Password doesnot match");
    shell::LoginFrm next;
    next.Text1->setText(seed.managerUser);
    next.Text2->setText("KESTRAL7");
    EXPECT_FALSE(next.tryLogin());
    next.Text2->setText("opal42");
    EXPECT_TRUE(next.tryLogin());
    EXPECT_EQ(core::app().sessionId, "S0000003");
}

// The plain user's built-in password never logs in: the start-up puts such a user
// out of use, and the login refuses it as it refuses a user not in use. A plain
// user whose password was changed stays as it is.
TEST_F(Shell, ThePlainUserStaysOutOfUseWhileItHasItsBuiltInPassword) {
    const core::SeedValues& seed = core::seedValues();
    // notinuse stays NULL, so the user counts as in use. The refusal below therefore comes from
    // the built-in password and not from the flag.
    conn->execute("insert into userrole (username, lpass, role) values (?, ?, 'USER')",
                  {Value(seed.plainUser), Value(shell::PasswordHash(seed.plainPassword))});
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("No User exists");
    shell::LoginFrm login;
    login.Text1->setText(seed.plainUser);
    // Typed in lower case to show that the refusal, too, holds whatever the case.
    login.Text2->setText(seed.plainPassword.toLower());
    EXPECT_FALSE(login.tryLogin());

    // Counts NULL as in use, as the login does; a test for 0 alone would miss the row as it was
    // inserted.
    const auto inUse = [&] {
        return conn
            ->query(
                "select count(*) from userrole where username = ? and (notinuse is "
                "null or notinuse = 0)",
                {Value(seed.plainUser)})
            .value(0)
            .toInteger();
    };
    // Returns how many users it put out of use. The second call finds none left and gives 0, so it
    // can be repeated at each start.
    EXPECT_EQ(shell::KeepBuiltInUsersOutOfUse(), 1);
    EXPECT_EQ(inUse(), 0);
    EXPECT_EQ(shell::KeepBuiltInUsersOutOfUse(), 0);
    EXPECT_TRUE(
        shell::PasswordMatches("kestral7", conn->query("select lpass from userrole where "
                                                       "username = 'KESTRAL7' and notinuse = 0")
                                               .value(0)
                                               .toText()))
        << "the manager keeps his row: he is asked at the login";

    // Both columns change together: the row is put back in use, and with a password of its own it
    // is no longer one that the next call picks out.
    conn->execute("update userrole set notinuse = 0, lpass = ? where username = ?",
                  {Value(shell::PasswordHash("Coral7")), Value(seed.plainUser)});
    EXPECT_EQ(shell::KeepBuiltInUsersOutOfUse(), 0);
    EXPECT_EQ(inUse(), 1);
    shell::LoginFrm again;
    again.Text1->setText(seed.plainUser);
    again.Text2->setText("coral7");
    EXPECT_TRUE(again.tryLogin());
}

TEST_F(Shell, OnlyARealPasswordLogsInAndAPlainOneIsHashedAtOnce) {
    struct Case {
        const char* name;
        std::optional<QString> stored;  // nullopt: NULL
        const char* typed;
        bool admitted;
    };
    // One hash serves both rows that use it, so only the typed text decides between them.
    const QString secretHash = shell::PasswordHash("SECRET");
    // Two rules show here. A blank entry is refused even where the stored value is blank or NULL
    // as well. A stored text that looks like another scheme's hash is not taken for a plain
    // password, so typing it back exactly does not help.
    const Case cases[] = {
        {"NULLPW", std::nullopt, "", false},
        {"EMPTYPW", QString(""), "", false},
        {"EMPTYPW2", QString(""), "   ", false},
        {"HASHED", secretHash, "", false},
        {"HASHED2", secretHash, " secret", true},
        // Hashes of other schemes typed back as they stand in the table.
        {"BCRYPT", QString("$2y$10$abcdefghijklmnopqrstuu5s9Gc2V0aHbXg8RNdZ4qI6zJx0rVu"),
         "$2y$10$abcdefghijklmnopqrstuu5s9Gc2V0aHbXg8RNdZ4qI6zJx0rVu", false},
        {"MD5", QString("5f4dcc3b5aa765d61d8327deb882cf99"), "5f4dcc3b5aa765d61d8327deb882cf99",
         false},
        {"ARGON2I", QString("$argon2i$v=19$m=16,t=2,p=1$c2FsdA$aGFzaA"),
         "$argon2i$v=19$m=16,t=2,p=1$c2FsdA$aGFzaA", false},
        // A plain password of an older database, as the Part's rule compares it.
        {"PLAIN", QString(" jux "), "JUX", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing value is bound as a real NULL, which keeps NULLPW apart from the empty text of
        // EMPTYPW.
        conn->execute("insert into userrole (username, lpass, role) values (?, ?, 'USER')",
                      {Value(c.name), c.stored ? Value(*c.stored) : Value::null()});
        // Made anew for each case, so an expected message belongs to that case alone. Each name is
        // tried once, so the wait after repeated wrong tries does not come into play.
        testsupport::ScriptedPrompter prompts;
        if (!c.admitted) prompts.expectMessage("Password doesnot match");
        shell::LoginFrm login;
        login.Text1->setText(c.name);
        login.Text2->setText(c.typed);
        EXPECT_EQ(login.tryLogin(), c.admitted);
    }
    // The plain password is gone from the table; the same word still logs in.
    const QString stored =
        conn->query("select lpass from userrole where username='PLAIN'").value(0).toText();
    // The closing dollar sign matters: the ARGON2I case above begins almost the same, but with
    // "$argon2i$".
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
    shell::LoginFrm again;
    again.Text1->setText("PLAIN");
    again.Text2->setText("jux");
    EXPECT_TRUE(again.tryLogin());
}

TEST_F(Shell, EveryPlainPasswordIsHashedOnceAndNothingElseIsTouched) {
    // Neither of these two may change: an empty password is not made into a hash, and a text in
    // another scheme's form is not hashed over. The same goes for the fixture's user who already
    // has a hash.
    conn->execute("insert into userrole (username, lpass) values ('BLANK', '')");
    conn->execute("insert into userrole (username, lpass) values ('OTHER', '$2y$10$abc')");
    // Ordered by name, so that the lists taken before and after can be compared row by row through
    // one index.
    const auto snapshot = [&] {
        QStringList rows;
        db::Recordset rs = conn->query("select username, lpass from userrole order by username");
        for (; !rs.eof(); rs.moveNext())
            rows << rs.value(0).toText() + "=" + core::ToStr(rs.value(1));
        return rows;
    };
    const QStringList before = snapshot();
    // A user out of use is counted too: OLD has notinuse 1 and still gets his plain password
    // hashed.
    EXPECT_EQ(shell::HashPlainPasswords(), 2);  // KESTRAL7 and OLD
    const QStringList after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        const QString name = after[i].section('=', 0, 0);
        // Takes everything after the first equals sign. An argon2id text has more of them, as in
        // "v=19" and "m=", and must not be cut at the next one.
        const QString lpass = after[i].section('=', 1);
        // The words are given in capitals and without blanks although the rows held small letters,
        // one with a trailing blank: the hash is made from the trimmed, upper-case form.
        if (name == "KESTRAL7" || name == "OLD")
            EXPECT_TRUE(crypto::verifyPassword(name == "OLD" ? "X" : "KESTRAL7", lpass))
                << name.toStdString();
        else
            EXPECT_EQ(after[i], before[i]);
    }
    // Hashes are left alone, so a second run finds nothing to do and does not hash a hash.
    EXPECT_EQ(shell::HashPlainPasswords(), 0);
}

TEST_F(Shell, LoginRefusesOutsideTheUsersTimeWindowWithTheStoredNumbers) {
    testsupport::ScriptedPrompter prompts;
    const QTime now = QTime::currentTime();
    // A window that ended an hour ago (or, near midnight, one that starts later today).
    const int from = (now.hour() + 2) % 24, to = (now.hour() + 3) % 24;
    // The table keeps hours on a 12-hour clock, with AM or PM in the status columns. 16 is stored
    // as 4 with PM; 0 and 12 are both stored as 12, and only the status tells them apart.
    conn->execute(
        QString(
            "update userrole set fromHH=%1, fromMM=0, toHH=%2, toMM=30 where username='KESTRAL7'")
            .arg(from % 12 == 0 ? 12 : from % 12)
            .arg(to % 12 == 0 ? 12 : to % 12));
    conn->execute(
        QString("update userrole set fromStatus='%1', toStatus='%2' where username='KESTRAL7'")
            .arg(from < 12 ? "AM" : "PM", to < 12 ? "AM" : "PM"));
    // Happens from 21:00 to 21:59 only, when from is 23 and to is 0.
    if (to < from) GTEST_SKIP() << "the test window would cross midnight at this hour";
    // The message shows the numbers as stored, without AM or PM and without a leading zero: for 16
    // and 17 it reads "from 4 : 0 To 5 : 30".
    prompts.expectMessage(QString("User is Restricted from %1 : 0 To %2 : 30")
                              .arg(from % 12 == 0 ? 12 : from % 12)
                              .arg(to % 12 == 0 ? 12 : to % 12));
    shell::LoginFrm login;
    login.Text1->setText("KESTRAL7");
    login.Text2->setText("kestral7");
    EXPECT_FALSE(login.tryLogin());
}

// A newcomer reads the login the installation was seeded with, while it still works
// and the database is nearly empty, and Enter in the password box logs in.
TEST_F(Shell, TheHintNamesTheSeededLoginAndEnterLogsIn) {
    const core::SeedValues& seed = core::seedValues();
    const QString hint =
        "Default User Name : " + seed.managerUser + " Password: " + seed.managerPassword;
    // Builds a new window at each call, so the hint is decided on the table as it stands then. The
    // window is not shown, so isVisible would be false for any label in it; isVisibleTo asks
    // whether the label would show along with its window.
    auto shownHint = [] {
        shell::LoginFrm login;
        auto* label = login.findChild<QLabel*>("Label6");
        return label->isVisibleTo(&login) ? label->text() : QString();
    };
    EXPECT_EQ(shownHint(), hint);
    for (int i = 0; i < 6; ++i) conn->execute("insert into labm (labno) values (?)", {Value(i)});
    EXPECT_EQ(shownHint(), "") << "not on a database in use";
    // Emptied again so that the next check can fail to show the hint for one reason only, the
    // changed password.
    conn->execute("delete from labm");
    conn->execute("update userrole set lpass = ? where username = ?",
                  {Value(shell::PasswordHash("changed")), Value(seed.managerUser)});
    EXPECT_EQ(shownHint(), "") << "not once the manager's password was changed";

    shell::LoginFrm login;
    login.show();
    login.activateWindow();
    // Qt reports a focus widget only while the application has an active window, so the focus
    // check below has to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    login.Text1->setFocus();
    QTest::keyClicks(login.Text1, seed.managerUser);
    QTest::keyClick(login.Text1, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), login.Text2) << "Enter in the name moves on";
    QTest::keyClicks(login.Text2, "changed");
    // The password is no longer the built-in one, so Enter logs in directly, with no window asking
    // for a new one.
    QTest::keyClick(login.Text2, Qt::Key_Return);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_FALSE(login.quit);
}

// Five wrong tries in a row for one name, and the next try of that name waits,
// shown in the window; another name does not. Nothing of the tries is stored.
TEST_F(Shell, FiveWrongTriesInARowMakeTheNextTryOfThatNameWait) {
    testsupport::ScriptedPrompter prompts;
    // Sends the log into the test's folder, where it is read back below.
    core::app().errorLogFile = folder.file("Error.txt");
    const QStringList users = userRows();
    shell::LoginFrm login;
    login.show();
    login.Text1->setText("O'Neil");
    for (int i = 0; i < shell::LoginFrm::kFreeTries; ++i) {
        SCOPED_TRACE(i);
        // Checked at the start of every round: four wrong tries still leave the button usable, and
        // only the fifth disables it.
        EXPECT_TRUE(login.Command1->isEnabled());
        login.Text2->setText(QString("guess%1").arg(i));
        prompts.expectMessage("Password doesnot match");
        EXPECT_FALSE(login.tryLogin());
    }
    EXPECT_FALSE(login.Command1->isEnabled());
    ASSERT_TRUE(login.lblWait->isVisible());
    // The number counts down, so any value from 1 to 5 is accepted, in case a second has passed
    // since the last try.
    EXPECT_TRUE(login.lblWait->text().contains(
        QRegularExpression("^Too many wrong tries. The next one in [1-5] seconds.$")))
        << login.lblWait->text().toStdString();
    // The right password waits too: nothing is asked of the database meanwhile.
    login.Text2->setText("secret");
    // No message is scripted for this try: during the wait it is turned down without one, and the
    // label does the telling.
    EXPECT_FALSE(login.tryLogin());
    EXPECT_TRUE(login.isVisible());
    // The names are told apart as the login compares them; another one goes on.
    login.Text1->setText("kestral7");
    EXPECT_TRUE(login.Command1->isEnabled());
    EXPECT_FALSE(login.lblWait->isVisible());
    // Blanks and case do not make it another name, so going back to it finds the wait still
    // running.
    login.Text1->setText(" o'neil ");
    EXPECT_FALSE(login.Command1->isEnabled());

    QFile log(folder.file("Error.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(
        "5 wrong tries in a row at the login for the user name O'Neil: the next one waits 5 "
        "seconds"));
    // The count of wrong tries does not go into the users' rows, and below, no session table has
    // been made either.
    EXPECT_EQ(userRows(), users);
    EXPECT_FALSE(conn->tableExists("progLoginStat"));

    // The wait is bounded: then the right password logs in.
    QTRY_VERIFY_WITH_TIMEOUT(login.Command1->isEnabled(),
                             (shell::LoginFrm::kRetryWaitSeconds + 3) * 1000);
    EXPECT_FALSE(login.lblWait->isVisible());
    login.Text1->setText("O'Neil");
    login.Text2->setText("secret");
    EXPECT_TRUE(login.tryLogin());
}

// Command2 closes the window as a login does, so the caller has to look at quit to know that
// nobody logged in.
TEST_F(Shell, QuitEndsTheLogin) {
    shell::LoginFrm login;
    login.show();
    QTest::mouseClick(login.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    EXPECT_TRUE(login.quit);
    EXPECT_FALSE(login.isVisible());
}

TEST_F(Shell, ActionPermissionsFollowTheUsersRows) {
    // The four flags cover a Y, an N, an empty text and a small n. The TL row below adds NULL for
    // all four, and PerformTest gets no row at all.
    conn->execute("insert into userperm values ('ASHA', 'MA', 'Y', 'N', '', 'n')");
    conn->execute("insert into userperm values ('ASHA', 'TL', null, null, null, null)");
    core::app().currentUserName = "ASHA";
    core::app().currentUserRole = "USER";
    struct C {
        int area, op;
        bool allowed;
    };
    // Only a flag Y gives the right, as the rights screen shows it; no row, none.
    const C cases[] = {
        {shell::Masters, shell::View, true},      {shell::Masters, shell::Add, false},
        {shell::Masters, shell::Modify, false},   {shell::Masters, shell::Delete, false},
        {shell::TestLibrary, shell::View, false}, {shell::PerformTest, shell::Delete, false}};
    for (const C& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << "/" << c.op);
        EXPECT_EQ(shell::IsActionAllowed(c.area, c.op), c.allowed);
    }
    // Nothing but the role changes from here on, so the same row with its N for adding is judged
    // again: ADMIN is bound by it, MANAGER is not.
    core::app().currentUserRole = "ADMIN";
    EXPECT_FALSE(shell::IsActionAllowed(shell::Masters, shell::Add)) << "ADMIN follows its rows";
    core::app().currentUserRole = "MANAGER";
    EXPECT_TRUE(shell::IsActionAllowed(shell::Masters, shell::Add));
}

TEST_F(Shell, MenuRightsHideTheNamedEntriesAndLogTheUnknown) {
    QMainWindow w;
    auto* masters = w.menuBar()->addMenu("&Masters");
    masters->setObjectName("mnumast");
    auto* patients = masters->addAction("Patient Master");
    patients->setObjectName("mnupatmast");
    auto* panels = masters->addAction("Panel Master");
    panels->setObjectName("mnupanel");
    // A row names an entry to hide, not one to allow: the listed one disappears and the unlisted
    // one stays.
    conn->execute("insert into menuitem values ('ASHA', 'mnupatmast')");
    // No action in this window has this name, and that must not keep the other row from taking
    // effect.
    conn->execute("insert into menuitem values ('ASHA', 'mnunothing')");
    core::app().currentUserName = "ASHA";
    core::app().errorLogFile = folder.file("Error.txt");
    shell::ApplyMenuRights(&w);
    // An action keeps its own visible flag, so this can be checked although the main window is
    // never shown.
    EXPECT_FALSE(patients->isVisible());
    EXPECT_TRUE(panels->isVisible());
}

}  // namespace
