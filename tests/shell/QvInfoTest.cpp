// QVINFO, the data source's own login table, on the MariaDB server reached
// through a data source and the bootstrap login.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/shell/DatabaseSelection.h"
#include "app/shell/InstallationConfig.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretBox.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// Prepares a MariaDB database, a bootstrap account and a data source pointing at it, so that
// ReadQvInfo can be run as at program start. The tests then look at the table through root, a
// connection separate from the one under test.
class QvInfo : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_MARIADB(server);
        // The process id keeps the account apart from that of another test process on the same
        // server. The one word serves as both user name and password.
        word = QStringLiteral("qvboot%1").arg(QCoreApplication::applicationPid());
        root = server.connection();
        root->execute(
            QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'localhost' IDENTIFIED BY '%1'")
                .arg(word));
        root->execute(
            QStringLiteral("GRANT ALL ON %1.* TO '%2'@'localhost'").arg(server.name(), word));
        shell::InstallationConfig::setBootstrapLogin(word);
        QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // A data source name of its own each time: the driver manager keeps what it
        // read of a data source for a while, whatever file it came from.
        static int sources = 0;
        dataSource = QStringLiteral("corvqv%1").arg(++sources);
        // The four values go into a single arg call, which fills the places in one pass, so a
        // percent sign inside a path is not taken for another place. %4 is the section name, which
        // must equal the data source name used below.
        ini.write(QStringLiteral("[%4]\nDriver=%1\nSOCKET=%2\nDATABASE=%3\n")
                      .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"),
                           qEnvironmentVariable("CORV_MARIADB_SOCKET"), server.name(), dataSource)
                      .toUtf8());
        // Closing writes the buffered text out before the driver manager is pointed at the file.
        ini.close();
        // qgetenv gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing; TearDown relies on the difference to restore the former state.
        oldIni = qgetenv("ODBCINI");
        qputenv("ODBCINI", ini.fileName().toLocal8Bit());
        core::app().dataSourceName = dataSource;
        core::app().databaseType = QStringLiteral("MYSQL");
        core::app().accessDatabasePath.clear();
    }
    void TearDown() override {
        if (oldIni.isNull())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", oldIni);
        // TearDown also runs when SetUp ended early, and root is still null if no connection was
        // made by then.
        if (root) root->execute(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(word));
        core::app().dataSourceName.clear();
        core::app().databaseType = QStringLiteral("ACCESS");
    }
    // Reads the password column as it really stands in the table, past any conversion ReadQvInfo
    // does.
    QString storedPassword() {
        return core::ToStr(root->query(QStringLiteral("select lpass from QVINFO")).value(0));
    }
    // Asks the server for the declared width of lpass. Older tables have 20 characters, too few
    // for the hash, so the tests look for at least 255.
    int passwordWidth() {
        return int(core::ToDbl(
            root->query(QStringLiteral("select character_maximum_length from "
                                       "information_schema.columns where table_schema = database() "
                                       "and table_name = 'qvinfo' and column_name = 'lpass'"))
                .value(0)));
    }

    testsupport::TempProgramFolder folder;
    testsupport::MariaDbDatabase server;
    // Holds odbc.ini. As a member it outlives TearDown, so the file is there for as long as
    // ODBCINI names it.
    QTemporaryDir dir;
    QByteArray oldIni;
    QString word;
    QString dataSource;
    db::ConnectionPtr root;
};

TEST_F(QvInfo, AMissingTableIsCreatedWithTheDefaultLoginsHash) {
    // The result joins user and password with "~". The password is readable here although the
    // table now holds its hash.
    EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("KESTRAL7~KESTRAL7"));
    EXPECT_TRUE(crypto::isPasswordHash(storedPassword())) << storedPassword().toStdString();
    EXPECT_TRUE(crypto::verifyPassword(QStringLiteral("KESTRAL7"), storedPassword()));
    EXPECT_GE(passwordWidth(), 255);
    EXPECT_EQ(core::app().databaseType, QStringLiteral("MYSQL"));
    // A hash cannot be turned back into a password, so a copy is kept for this data source and
    // login; later starts depend on it.
    EXPECT_EQ(shell::InstallationConfig::keptLoginPassword(dataSource, QStringLiteral("KESTRAL7")),
              QStringLiteral("KESTRAL7"));
}

TEST_F(QvInfo, AnEmptyTableOfAnOlderLayoutGetsItsDefaultRowHashed) {
    root->execute(
        QStringLiteral("CREATE TABLE qvinfo(dbtype varchar(12) NOT null,luser "
                       "varchar(50) NOT null,lpass varchar(20) NOT null )"));
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Sorry no entry in QVINFO Table"));
    // The empty result means there is no login to use this time, even though the default row has
    // been written during the same call.
    EXPECT_EQ(shell::ReadQvInfo(), QString());
    EXPECT_TRUE(crypto::isPasswordHash(storedPassword()));
    EXPECT_GE(passwordWidth(), 255);
}

TEST_F(QvInfo, APlainPasswordIsUsedAndOnlyItsHashStaysInTheTable) {
    root->execute(
        QStringLiteral("CREATE TABLE qvinfo(dbtype varchar(12) NOT null,luser "
                       "varchar(50) NOT null,lpass varchar(20) NOT null )"));
    root->execute(QStringLiteral("INSERT INTO qvinfo VALUES ('MYSQL', 'labuser', 'lab;pw')"));
    // No account labuser is created on the server: a plain password in the row is taken as it
    // stands, without a trial connection, and then replaced by its hash.
    EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("labuser~lab;pw"));
    EXPECT_TRUE(crypto::isPasswordHash(storedPassword()));
    EXPECT_FALSE(storedPassword().contains(QStringLiteral("lab;pw")));
    // The workstation's own copy must not be readable in the configuration file either.
    EXPECT_FALSE(folder.read(QStringLiteral("Corvantis.conf")).contains(QStringLiteral("lab;pw")));
    // The next start takes this workstation's copy, without asking.
    EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("labuser~lab;pw"));
}

// A password holding "~", the character that joins user and password in the
// login text: the server gets it whole.
TEST_F(QvInfo, APasswordWithTheJoiningCharacterReachesTheServerWhole) {
    // An account separate from the bootstrap one, so that the check of current_user below can tell
    // which of the two connected.
    const QString user = word + QStringLiteral("t");
    // Together with the joining one, the login text has three "~". Splitting at the first is the
    // way to get both the user and the entire password.
    const QString password = QStringLiteral("pw~7~x");
    root->execute(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'localhost' IDENTIFIED BY '%2'")
                      .arg(user, password));
    root->execute(QStringLiteral("GRANT ALL ON %1.* TO '%2'@'localhost'").arg(server.name(), user));
    root->execute(
        QStringLiteral("CREATE TABLE qvinfo(dbtype varchar(12) NOT null,luser "
                       "varchar(50) NOT null,lpass varchar(255) NOT null )"));
    root->execute(QStringLiteral("INSERT INTO qvinfo VALUES ('MYSQL', ?, ?)"), {user, password});
    for (int start = 0; start < 2; ++start) {  // the stored password, then the hash
        SCOPED_TRACE(start);
        const QString login = shell::ReadQvInfo();
        EXPECT_EQ(login, user + QLatin1Char('~') + password);
        shell::ConnectWithQvInfo(login);
        ASSERT_TRUE(core::SharedConnection().isOpen());
        // The server names the account it admitted, which proves that the login from the table was
        // used and not the bootstrap login.
        EXPECT_EQ(
            core::ToStr(
                core::SharedConnection().query(QStringLiteral("select current_user()")).value(0)),
            user + QStringLiteral("@localhost"));
        // Dropping the connection makes the second round connect afresh, this time with the kept
        // copy.
        core::app().sharedConnection.reset();
    }
    EXPECT_TRUE(crypto::isPasswordHash(storedPassword()));
    // TearDown drops the bootstrap account alone, so this one is removed here.
    root->execute(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(user));
}

// Another workstation, an installation with a key of its own, has no copy of the
// password: it is asked once, checked, and kept; Cancel ends the start-up.
TEST_F(QvInfo, AnotherInstallationIsAskedThePasswordOnceAndKeepsItsOwnCopy) {
    root->execute(
        QStringLiteral("CREATE TABLE qvinfo(dbtype varchar(12) NOT null,luser "
                       "varchar(50) NOT null,lpass varchar(255) NOT null )"));
    root->execute(QStringLiteral("INSERT INTO qvinfo VALUES ('MYSQL', 'labuser', 'lab;pw')"));
    // The first reading leaves the hash in the table and a copy of the password in this
    // installation's files.
    EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("labuser~lab;pw"));
    // Without its configuration and key the same program folder stands for a new workstation,
    // while the table on the server keeps the hash.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Corvantis.conf"))));
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Corvantis.key"))));
    // The bootstrap login has to be set again now that the files are gone, or the table could not
    // be reached.
    shell::InstallationConfig::setBootstrapLogin(word);
    {
        testsupport::ScriptedPrompter prompts;
        // nullopt is the answer Cancel. It yields the text EXIT and keeps nothing, so the next
        // block is asked again.
        prompts.expectPassword(QStringLiteral("keeps no password of the database login labuser"),
                               std::nullopt);
        EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("EXIT"));
    }
    {
        testsupport::ScriptedPrompter prompts;
        // A wrong answer brings the message and a second question within the same call. The answer
        // is compared with the stored hash, since the server has no such account to try.
        prompts.expectPassword(QStringLiteral("labuser"), QStringLiteral("guess"))
            .expectMessage(
                QStringLiteral("That is not the password of the database login labuser."))
            .expectPassword(QStringLiteral("labuser"), QStringLiteral("lab;pw"));
        EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("labuser~lab;pw"));
    }
    // No question is expected any more: the reply given above was kept as this installation's
    // copy.
    EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("labuser~lab;pw"));
}

// A row an earlier version sealed with one installation's key: that installation
// opens it, any other is asked, and the password is checked on the server.
TEST_F(QvInfo, ARowSealedByAnEarlierVersionBecomesTheHash) {
    // This account really exists, because a password sealed with a lost key can be checked nowhere
    // but on the server. Its password holds ";" and "}", which have a meaning of their own in an
    // ODBC connection string.
    root->execute(
        QStringLiteral("CREATE USER IF NOT EXISTS '%1x'@'localhost' IDENTIFIED BY 'pw;x}1'")
            .arg(word));
    root->execute(
        QStringLiteral("GRANT ALL ON %1.* TO '%2x'@'localhost'").arg(server.name(), word));
    root->execute(
        QStringLiteral("CREATE TABLE qvinfo(dbtype varchar(12) NOT null,luser "
                       "varchar(50) NOT null,lpass varchar(255) NOT null )"));
    // The sealing needs an installation key, so one is made first. Removing both files afterwards
    // leaves a sealed text that the new installation cannot open.
    shell::InstallationConfig::prepare();
    const QString other = crypto::seal(QStringLiteral("pw;x}1"));
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Corvantis.conf"))));
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Corvantis.key"))));
    shell::InstallationConfig::setBootstrapLogin(word);
    root->execute(QStringLiteral("INSERT INTO qvinfo VALUES ('MYSQL', ?, ?)"),
                  {word + QStringLiteral("x"), other});
    testsupport::ScriptedPrompter prompts;
    // The first answer is the right password cut off before the brace. It has to be refused, and
    // the full one accepted, so the brace must reach the server as part of the password.
    prompts.expectPassword(word + QStringLiteral("x"), QStringLiteral("pw;x"))
        .expectMessage(QStringLiteral("That is not the password of the database login ") + word +
                       QStringLiteral("x."))
        .expectPassword(word + QStringLiteral("x"), QStringLiteral("pw;x}1"));
    EXPECT_EQ(shell::ReadQvInfo(), word + QStringLiteral("x~pw;x}1"));
    EXPECT_TRUE(crypto::isPasswordHash(storedPassword()));
    root->execute(QStringLiteral("DROP USER IF EXISTS '%1x'@'localhost'").arg(word));
}

}  // namespace
