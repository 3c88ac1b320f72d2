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
#include "platform/crypto/SecretBox.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

class QvInfo : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_MARIADB(server);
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
        // A data source name of the test's own: the driver manager keeps what it read
        // of a data source for the process, so a name used again would reach the
        // database of an earlier test.
        const QString dsn = QStringLiteral("corvqv_") + server.name();
        ini.write(QStringLiteral("[%4]\nDriver=%1\nSOCKET=%2\nDATABASE=%3\n")
                      .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"),
                           qEnvironmentVariable("CORV_MARIADB_SOCKET"), server.name(), dsn)
                      .toUtf8());
        ini.close();
        oldIni = qgetenv("ODBCINI");
        qputenv("ODBCINI", ini.fileName().toLocal8Bit());
        core::app().dataSourceName = dsn;
        core::app().databaseType = QStringLiteral("MYSQL");
        core::app().accessDatabasePath.clear();
    }
    void TearDown() override {
        if (oldIni.isNull())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", oldIni);
        if (root) root->execute(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(word));
        core::app().dataSourceName.clear();
        core::app().databaseType = QStringLiteral("ACCESS");
    }
    QString storedPassword() {
        return core::ToStr(root->query(QStringLiteral("select lpass from QVINFO")).value(0));
    }
    int passwordWidth() {
        return int(core::ToDbl(
            root->query(QStringLiteral("select character_maximum_length from "
                                       "information_schema.columns where table_schema = database() "
                                       "and table_name = 'qvinfo' and column_name = 'lpass'"))
                .value(0)));
    }

    testsupport::TempProgramFolder folder;
    testsupport::MariaDbDatabase server;
    QTemporaryDir dir;
    QByteArray oldIni;
    QString word;
    db::ConnectionPtr root;
};

TEST_F(QvInfo, AMissingTableIsCreatedWithTheDefaultLoginSealed) {
    EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("KESTRAL7~KESTRAL7"));
    EXPECT_TRUE(crypto::isSealed(storedPassword())) << storedPassword().toStdString();
    EXPECT_GE(passwordWidth(), 255);
    EXPECT_EQ(core::app().databaseType, QStringLiteral("MYSQL"));
}

TEST_F(QvInfo, AnEmptyTableOfAnOlderLayoutGetsItsDefaultRowSealed) {
    root->execute(
        QStringLiteral("CREATE TABLE qvinfo(dbtype varchar(12) NOT null,luser "
                       "varchar(50) NOT null,lpass varchar(20) NOT null )"));
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Sorry no entry in QVINFO Table"));
    EXPECT_EQ(shell::ReadQvInfo(), QString());
    EXPECT_TRUE(crypto::isSealed(storedPassword()));
    EXPECT_GE(passwordWidth(), 255);
}

TEST_F(QvInfo, APlainPasswordIsUsedAndSealedInItsPlace) {
    root->execute(
        QStringLiteral("CREATE TABLE qvinfo(dbtype varchar(12) NOT null,luser "
                       "varchar(50) NOT null,lpass varchar(20) NOT null )"));
    root->execute(QStringLiteral("INSERT INTO qvinfo VALUES ('MYSQL', 'labuser', 'lab;pw')"));
    EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("labuser~lab;pw"));
    EXPECT_TRUE(crypto::isSealed(storedPassword()));
    EXPECT_EQ(crypto::open(storedPassword()), QStringLiteral("lab;pw"));
    // The next start reads the sealed form back.
    EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("labuser~lab;pw"));
}

TEST_F(QvInfo, APasswordSealedByAnotherInstallationIsNamedAndRefused) {
    EXPECT_EQ(shell::ReadQvInfo(), QStringLiteral("KESTRAL7~KESTRAL7"));
    // Another workstation, an installation with a key of its own, reads the same table.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Corvantis.conf"))));
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Corvantis.key"))));
    shell::InstallationConfig::setBootstrapLogin(word);
    try {
        shell::ReadQvInfo();
        ADD_FAILURE() << "no error";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_TRUE(e.description().contains(QStringLiteral("QVINFO")));
        EXPECT_TRUE(e.description().contains(folder.file(QStringLiteral("Corvantis.key"))));
    }
}

}  // namespace
