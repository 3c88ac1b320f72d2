// Three installations, each in a program folder of its own with its own key, on
// one MariaDB database reached through one data source: each starts whatever the
// order, on a new database and on an older one whose QVINFO holds its password
// in clear, and no password stays readable in the database, the folders or logs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>

#include "app/booking/BookingSave.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/shell/DatabaseSelection.h"
#include "app/shell/InstallationConfig.h"
#include "app/shell/LoginFrm.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"
#include "platform/base/ProgramFolder.h"
#include "platform/crypto/PasswordHash.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"
#include "support/app/ProgramLogin.h"

namespace {

// The older database's login and its password, which must end up nowhere in clear.
const QString kOldPassword = QStringLiteral("Old#pw;7}x");

class SharedDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_MARIADB(server);
        word = QStringLiteral("qvshared%1").arg(QCoreApplication::applicationPid());
        older = word + QStringLiteral("o");
        root = server.connection();
        for (const auto& [user, password] :
             {std::pair{word, word}, std::pair{older, kOldPassword}}) {
            root->execute(
                QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'localhost' IDENTIFIED BY '%2'")
                    .arg(user, password));
            root->execute(
                QStringLiteral("GRANT ALL ON %1.* TO '%2'@'localhost'").arg(server.name(), user));
        }
        // A data source name of its own: the driver manager keeps what it read of one.
        static int sources = 0;
        dataSource = QStringLiteral("corvshared%1").arg(++sources);
        QFile ini(iniDir.filePath(QStringLiteral("odbc.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[%4]\nDriver=%1\nSOCKET=%2\nDATABASE=%3\n")
                      .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"),
                           qEnvironmentVariable("CORV_MARIADB_SOCKET"), server.name(), dataSource)
                      .toUtf8());
        ini.close();
        oldIni = qgetenv("ODBCINI");
        qputenv("ODBCINI", ini.fileName().toLocal8Bit());
    }
    void TearDown() override {
        if (oldIni.isNull())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", oldIni);
        core::app().sharedConnection.reset();
        if (root)
            for (const QString& user : {word, older})
                root->execute(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(user));
        core::app().dataSourceName.clear();
        core::app().databaseType = QStringLiteral("ACCESS");
    }

    // The database as a new one, or as an older one with its login in clear.
    void databaseOf(bool isOlder) {
        root->execute(QStringLiteral("DROP TABLE IF EXISTS qvinfo"));
        if (!isOlder) return;
        root->execute(
            QStringLiteral("CREATE TABLE qvinfo(dbtype varchar(12) NOT null,luser "
                           "varchar(50) NOT null,lpass varchar(20) NOT null )"));
        root->execute(QStringLiteral("INSERT INTO qvinfo VALUES ('MYSQL', ?, ?)"),
                      {older, kOldPassword});
    }
    // A new installation in folder i: its own key and Corvantis.conf.
    void install(int i) {
        for (const char* f : {"Corvantis.conf", "Corvantis.key"})
            QFile::remove(folders[size_t(i)].filePath(QLatin1String(f)));
        use(i);
        shell::InstallationConfig::setBootstrapLogin(word);
        shell::InstallationConfig::setDefaultLogin(word);
    }
    void use(int i) {
        base::ProgramFolder::setPath(folders[size_t(i)].path());
        core::SetLogFilePaths();
        shell::InstallationConfig::prepare();
        core::app().dataSourceName = dataSource;
        core::app().databaseType = QStringLiteral("MYSQL");
        core::app().accessDatabasePath.clear();
    }
    // Start-up's way to the server: QVINFO read, then the login it names.
    QString connect() {
        const QString login = shell::ReadQvInfo();
        if (login.isEmpty() || login == QLatin1String("EXIT")) return login;
        shell::ConnectWithQvInfo(login);
        return core::ToStr(
            core::SharedConnection().query(QStringLiteral("select current_user()")).value(0));
    }
    // Nothing of the password in clear: not in QVINFO, not in any file of a folder.
    void noPasswordReadable() {
        const QString stored =
            core::ToStr(root->query(QStringLiteral("select lpass from qvinfo")).value(0));
        EXPECT_TRUE(crypto::isPasswordHash(stored)) << stored.toStdString();
        for (const QTemporaryDir& d : folders) {
            QDirIterator it(d.path(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_FALSE(f.readAll().contains(kOldPassword.toUtf8()))
                    << f.fileName().toStdString();
            }
        }
    }

    testsupport::TempProgramFolder restored;  // gives the program folder back at the end
    testsupport::MariaDbDatabase server;
    std::array<QTemporaryDir, 3> folders;
    QTemporaryDir iniDir;
    QByteArray oldIni;
    QString word, older, dataSource;
    db::ConnectionPtr root;
};

TEST_F(SharedDatabase, EveryInstallationStartsInEveryOrder) {
    for (const bool isOlder : {false, true}) {
        std::array<int, 3> order{0, 1, 2};
        do {
            SCOPED_TRACE((isOlder ? "older database, order " : "new database, order ") +
                         std::to_string(order[0]) + std::to_string(order[1]) +
                         std::to_string(order[2]));
            databaseOf(isOlder);
            for (int i = 0; i < 3; ++i) install(i);
            const QString expected = (isOlder ? older : word) + QStringLiteral("@localhost");
            for (size_t n = 0; n < order.size(); ++n) {
                use(order[n]);
                testsupport::ScriptedPrompter prompts;
                // The older database's password is known only to whoever types it:
                // each installation after the first is asked once.
                if (isOlder && n > 0)
                    prompts.expectPassword(QStringLiteral("keeps no password of the database "
                                                          "login ") +
                                               older,
                                           kOldPassword);
                EXPECT_EQ(connect(), expected);
            }
            // Started again, in the other order: every one has its own copy now.
            for (auto it = order.rbegin(); it != order.rend(); ++it) {
                use(*it);
                testsupport::ScriptedPrompter prompts;
                EXPECT_EQ(connect(), expected);
            }
            noPasswordReadable();
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

using testsupport::loginWhenShown;

void closeMainWindow() {
    if (auto* w = shell::MainWindow()) {
        auto keep = shell::MDIForm1::goodByeDialog();
        shell::MDIForm1::goodByeDialog() = nullptr;
        w->close();
        QApplication::processEvents();
        shell::MDIForm1::goodByeDialog() = keep;
    }
}

// A cash booking of one test, as the booking screen hands it to the save.
booking::BookingEntry bookingOf(const QString& labNo, const QString& patient) {
    booking::BookingEntry e;
    e.frmstatus = QStringLiteral("A");
    e.txtlabno = labNo;
    e.TxtPatientID = patient;
    e.Text3 = QStringLiteral("Asha Rao");
    e.SEXCOMBO = QStringLiteral("FEMALE");
    e.txtage = QStringLiteral("34");
    e.txtmon = e.txtday = QStringLiteral("0");
    e.zvDate1 = base::DateTime::today();
    e.zvhours = QStringLiteral("10");
    e.zvminutes = QStringLiteral("30");
    booking::BookingGridRow r;
    r.testId = QStringLiteral("CBC");
    r.testName = QStringLiteral("Complete Blood Count");
    r.rate = QStringLiteral("150");
    r.dept = QStringLiteral("HAEM");
    r.discPerc = r.discAmt = r.taxPerc = r.taxAmt = QStringLiteral("0");
    e.fg1.push_back(r);
    e.Testamt = e.amttot = e.tamtPAID = QStringLiteral("150");
    e.balamt = QStringLiteral("0");
    return e;
}

class ErrorsKept : public booking::BookingSaveHost {
public:
    QStringList errors;
    void showErrorDetails(const QString& d) override { errors << d; }
};

// The whole start-up of each installation, its login and a booking saved there.
TEST_F(SharedDatabase, EachInstallationStartsLogsInAndSavesABooking) {
    shell::RegisterShellWindows();
    int booked = 0;
    for (const bool isOlder : {false, true}) {
        SCOPED_TRACE(isOlder ? "older database" : "new database");
        databaseOf(isOlder);
        for (int i = 0; i < 3; ++i) install(i);
        for (int n : {2, 0, 1}) {
            use(n);
            testsupport::ScriptedPrompter prompts;
            prompts.expectMessageContaining(
                "Unable to find Corvantis.mdb file in your application folder ", ui::No);
            if (isOlder && n != 2)
                prompts.expectPassword(QStringLiteral("keeps no password"), kOldPassword);
            loginWhenShown(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
            ASSERT_TRUE(
                shell::StartupMain(QStringLiteral("-D") + dataSource + QStringLiteral(" -TMYSQL")));
            EXPECT_FALSE(core::SharedConnection().isLocalFile());
            // The test library, once the first start has made its tables.
            if (root->query(QStringLiteral("select code from testlib where code = 'CBC'")).eof()) {
                root->execute(
                    QStringLiteral("insert into testlib (code, name, dcode, rate, ismain) values "
                                   "('CBC', 'Complete Blood Count', 'HAEM', 150, 'Y')"));
                root->execute(QStringLiteral(
                    "insert into testlibtr (mcode, scode, sno) values ('CBC', 'CBC', 1)"));
            }
            ++booked;
            booking::BookingEntry e =
                bookingOf(QStringLiteral("LB-%1").arg(booked, 7, 10, QLatin1Char('0')),
                          QStringLiteral("P%1").arg(booked, 7, 10, QLatin1Char('0')));
            ErrorsKept host;
            booking::SaveBtn(e, host);
            EXPECT_TRUE(e.entrySaved) << host.errors.join(QLatin1Char('\n')).toStdString();
            closeMainWindow();
            core::app().sharedConnection.reset();
        }
        EXPECT_EQ(core::ToDbl(root->query(QStringLiteral("select count(*) from labm")).value(0)),
                  double(booked));
        noPasswordReadable();
    }
}

}  // namespace
