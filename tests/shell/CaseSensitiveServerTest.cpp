// A MariaDB server that compares table names with their letter case
// (lower_case_table_names = 0, the default of a server on Linux): the program
// spells its tables in several ways, so start-up stops there with the setting to
// change, before it writes anything, by either way of connecting.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/shell/DatabaseSelection.h"
#include "app/shell/InstallationConfig.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// The wording is compared in full for both ways of connecting, so a change to the program's
// message has to be made here too.
const QString kRefusal = QStringLiteral(
    "The database server compares table names with their letter case "
    "(lower_case_table_names = 0), and this program names its tables in more than one way. Set "
    "lower_case_table_names = 1 in the server's settings, then start the program again.");

// A MariaDB server of the test's own, started on a socket in a temporary folder
// with table names compared with their case.
class CaseSensitiveServer : public ::testing::Test {
protected:
    // Creates a data folder, starts the server on it, waits until it takes a connection, then adds
    // an empty database and a login for the program. A failed assertion or a skip leaves early,
    // but TearDown still runs, so that must cope with a server that never started.
    void SetUp() override {
        driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
        // Given a list of folders, the search looks there and not on the PATH. The server program
        // often sits in /usr/sbin, which an ordinary user's PATH may lack.
        const QString server = QStandardPaths::findExecutable(
            QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        const QString install =
            QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db"));
        if (driver.isEmpty() || server.isEmpty() || install.isEmpty()) {
            // A machine that is meant to have the server sets this to 1, so a missing program
            // fails the test there and does not pass unnoticed as a skip.
            if (qEnvironmentVariable("CORV_REQUIRE_MARIADB") == QLatin1String("1"))
                FAIL() << "MariaDB server and its ODBC driver required";
            GTEST_SKIP() << "no MariaDB server program or ODBC driver";
        }
        ASSERT_TRUE(dir.isValid());
        const QString data = dir.filePath(QStringLiteral("data"));
        // The path of a Unix socket is limited to about a hundred characters, so the name is kept
        // short.
        socket = dir.filePath(QStringLiteral("s.sock"));
        const QString user = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        // Given to both the set-up program and the server, so the two agree on the log size, and
        // small enough for a quick start.
        const QStringList small{QStringLiteral("--innodb-log-file-size=4M"),
                                QStringLiteral("--innodb-buffer-pool-size=16M")};
        QProcess setup;
        // --no-defaults has to be the first option. It keeps the machine's own server settings out
        // of this one. The normal root login has no password and does not depend on which system
        // user runs the test.
        setup.start(install, QStringList{QStringLiteral("--no-defaults"),
                                         QStringLiteral("--datadir=") + data,
                                         QStringLiteral("--user=") + user,
                                         QStringLiteral("--auth-root-authentication-method=normal"),
                                         QStringLiteral("--skip-test-db")} +
                                 small);
        ASSERT_TRUE(setup.waitForFinished(60000)) << setup.errorString().toStdString();
        ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
        // Set before the start, so that the server's error output is part of what the failure
        // messages below read.
        mariadbd.setProcessChannelMode(QProcess::MergedChannels);
        // Without networking the server listens on its socket only, and cannot clash with another
        // server on the machine's usual port.
        mariadbd.start(
            server,
            QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                        QStringLiteral("--socket=") + socket, QStringLiteral("--skip-networking"),
                        QStringLiteral("--lower-case-table-names=0"),
                        QStringLiteral("--user=") + user, QStringLiteral("--skip-log-bin"),
                        QStringLiteral("--performance-schema=OFF")} +
                small);
        // This only says that the process has begun, not that it accepts logins yet.
        ASSERT_TRUE(mariadbd.waitForStarted());
        // Up once it takes a connection.
        const QDeadlineTimer deadline(60000);
        // A refused login throws, root is emptied and the loop tries again after 50 ms. It ends
        // with a failure after 60 seconds, or at once if the server process has stopped.
        while (!root) {
            try {
                root = std::make_shared<db::Connection>();
                root->openOdbc(connectionHead() + QStringLiteral("UID=root;"), db::Dialect::MySql);
            } catch (const base::Error& e) {
                root.reset();
                ASSERT_FALSE(deadline.hasExpired()) << e.description().toStdString() << '\n'
                                                    << mariadbd.readAll().toStdString();
                ASSERT_EQ(mariadbd.state(), QProcess::Running) << mariadbd.readAll().toStdString();
                QThread::msleep(50);
            }
        }
        // Asks the server itself for the value in force. With any other value the program would
        // have no reason to refuse, and the test would prove nothing.
        ASSERT_EQ(
            core::ToStr(root->query(QStringLiteral("select @@lower_case_table_names")).value(0)),
            QStringLiteral("0"));
        root->execute(QStringLiteral("CREATE DATABASE lab"));
        // The name and password are the ones the test later hands to the program. The login has
        // full rights on lab, so missing rights cannot be why no table appears there.
        root->execute(QStringLiteral("CREATE USER 'boot'@'localhost' IDENTIFIED BY 'boot'"));
        root->execute(QStringLiteral("GRANT ALL ON lab.* TO 'boot'@'localhost'"));
    }
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().dataSourceName.clear();
        core::app().databaseType = QStringLiteral("ACCESS");
        core::app().accessDatabasePath.clear();
        // A null value means the variable was not set, so it is removed again. One that was set
        // but empty is put back as empty.
        if (oldIni.isNull())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", oldIni);
        // The test's own connection is dropped before the server is told to stop.
        root.reset();
        if (mariadbd.state() != QProcess::NotRunning) {
            // An orderly stop gets 30 seconds before the process is killed. The last wait makes
            // sure it has ended before the temporary folder with its data is removed.
            mariadbd.terminate();
            if (!mariadbd.waitForFinished(30000)) mariadbd.kill();
            mariadbd.waitForFinished();
        }
    }
    QString connectionHead() const {
        // Ends with a semicolon, so callers can append the login or the database name directly.
        return QStringLiteral("DRIVER={%1};SOCKET=%2;").arg(driver, socket);
    }
    // Counts through the root connection, so the answer does not depend on the program's own
    // connection being open.
    int tablesOfLab() {
        return int(core::ToDbl(root->query(QStringLiteral("select count(*) from "
                                                          "information_schema.tables where "
                                                          "table_schema = 'lab'"))
                                   .value(0)));
    }

    testsupport::TempProgramFolder folder;
    QTemporaryDir dir;
    QString driver, socket;
    QProcess mariadbd;
    db::ConnectionPtr root;
    // Read while the fixture is being built, before the test points the variable at its own file.
    QByteArray oldIni = qgetenv("ODBCINI");
};

TEST_F(CaseSensitiveServer, StartUpStopsWithTheSettingToChangeAndWritesNothing) {
    // Through the data source and the bootstrap login: the program ends, and the
    // local file is not taken instead of the server.
    QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The section name is the data source name given to the program below. The two must match for
    // the driver manager to find the server.
    ini.write(QStringLiteral("[corvcase]\nDriver=%1\nSOCKET=%2\nDATABASE=lab\n")
                  .arg(driver, socket)
                  .toUtf8());
    // Closing writes out what is still buffered, so the whole file is there when the data source
    // is looked up.
    ini.close();
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());
    shell::InstallationConfig::setBootstrapLogin(QStringLiteral("boot"));
    core::app().dataSourceName = QStringLiteral("corvcase");
    core::app().databaseType = QStringLiteral("MYSQL");
    {
        // Each way of connecting gets its own prompter, so the count of one message covers that
        // attempt alone.
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(kRefusal);
        EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("EXIT"));
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked().front().text, kRefusal);
    }
    EXPECT_TRUE(core::app().accessDatabasePath.isEmpty());
    // A fallback to the local database would leave this file behind, or its path in the state
    // checked above.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Corvantis.mdb"))));
    EXPECT_EQ(tablesOfLab(), 0);

    // Through the connection file: refused, and the shared connection left closed.
    folder.write(QStringLiteral("LabConn.txt"),
                 (connectionHead() + QStringLiteral("DATABASE=lab;||MYSQL||boot")).toUtf8());
    shell::InstallationConfig::setDatabasePassword(QStringLiteral("boot"));
    {
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(kRefusal);
        EXPECT_FALSE(shell::ConnectFromLabConnFile(QStringLiteral("LabConn.txt")));
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked().front().text, kRefusal);
    }
    // The server's setting can only be read over a connection, so this checks that none is left
    // open after the refusal.
    EXPECT_FALSE(core::SharedConnection().isOpen());
    EXPECT_EQ(tablesOfLab(), 0);
}

}  // namespace
