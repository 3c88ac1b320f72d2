// The start-up driven as a person meets it: the login window answered by typing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/core/ProgramValues.h"
#include "app/core/ReportValues.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/SettingDefinition.h"
#include "app/core/Settings.h"
#include "app/core/TempTables.h"
#include "app/printing/PrinterCodes.h"
#include "app/shell/LoginFrm.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"
#include "app/shell/frmConnectoMain.h"
#include "support/MariaDb.h"
#include "support/ReadOnlyPath.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"
#include "support/app/ProgramLogin.h"

namespace {

using testsupport::loginWhenShown;

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        shell::RegisterShellWindows();
        core::app().sharedConnection.reset();
    }
    void TearDown() override {
        if (auto* w = shell::MainWindow()) {
            // Quit without the good-bye dialog.
            auto keep = shell::MDIForm1::goodByeDialog();
            shell::MDIForm1::goodByeDialog() = nullptr;
            w->close();
            QApplication::processEvents();
            shell::MDIForm1::goodByeDialog() = keep;
        }
        core::app().sharedConnection.reset();
        core::app().currentUserName.clear();
        core::app().currentUserRole.clear();
    }
    // The question a program folder without its local database asks.
    QString noDatabaseQuestion() const {
        return "Unable to find Corvantis.mdb file in your application folder " + folder.path() +
               "\nDo you want to link with existing multi-user database";
    }
    testsupport::TempProgramFolder folder;
};

TEST_F(Startup, AFreshInstallationStartsOnANewLocalDatabaseAndLogsTheManagerIn) {
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(noDatabaseQuestion(), ui::No);
    loginWhenShown("KESTRAL7", "kestral7");
    ASSERT_TRUE(shell::StartupMain(QString()));
    // The text printer's codes are there before any report can run.
    EXPECT_TRUE(printing::PrinterCodesFilled());
    EXPECT_EQ(printing::PrinterCode(22), QString::fromLatin1("\x1bG\x1b"
                                                             "E\x1bw\x01\x0e"));
    EXPECT_EQ(printing::PrinterCode(14), core::programValues().BoldOnCode);
    EXPECT_EQ(printing::PrinterCode(15), core::programValues().BoldOffCode);
    EXPECT_TRUE(QFile::exists(folder.file("Corvantis.mdb")));
    EXPECT_EQ(core::app().currentUserName, "KESTRAL7");
    EXPECT_EQ(core::app().currentUserRole, "MANAGER");
    EXPECT_EQ(core::app().databaseType, "ACCESS");
    auto& conn = core::SharedConnection();
    for (const char* table :
         {"systun", "labm", "labtest", "userrole", "ccounter", "progLoginStat", "VERTAB"})
        EXPECT_TRUE(conn.tableExists(table)) << table;
    EXPECT_GT(conn.query("select count(*) from systun").value(0).toDouble(), 200);
    EXPECT_EQ(conn.query("select count(*) from ccounter").value(0).toDouble(),
              4);  // PAT RCP LAB SMS
    EXPECT_EQ(core::app().sessionId, "S0000002");
    auto* w = qobject_cast<shell::MDIForm1*>(shell::MainWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->menuBar()->actions().size(), 10);
    // Its windows carry the program's own icon, not the toolkit's.
    EXPECT_FALSE(w->windowIcon().availableSizes().isEmpty());
    EXPECT_EQ(w->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_EQ(QApplication::windowIcon().pixmap(256).toImage().pixelColor(128, 20),
              QColor(QStringLiteral("#1f5f8b")));
    // The default users went in with their hashes, which no log keeps.
    // The settings a first start adds after the cache was filled are cached too.
    for (const QStringList& catalogue :
         {core::GeneralSettingDefinitions(), core::PrintSettingDefinitions()})
        for (const QString& d : catalogue)
            EXPECT_TRUE(core::SettingsHasKey(core::SettingDefinition::parse(d).code))
                << d.toStdString();
    EXPECT_NO_THROW(core::SaveSetting("sypass", "Opal42"));
    EXPECT_TRUE(folder.read("Query.txt").contains("INSERT INTO RFORMAT"));
    EXPECT_FALSE(folder.read("Query.txt").contains("$argon2id$"));
    EXPECT_FALSE(folder.read("Error.txt").contains("$argon2id$"));
    // The report settings are written and in memory before the first screen.
    EXPECT_EQ(conn.query("select count(*) from reposettings").value(0).toDouble(), 192);
    EXPECT_EQ(core::GetReportValue("lbasregno"), "LAB No.");
    conn.execute("update reposettings set val = 'N' where code = 'LBRQHD'");

    // The second start finds everything in place and changes nothing.
    TearDown();
    shell::RegisterShellWindows();
    loginWhenShown("KESTRAL7", "KESTRAL7");
    ASSERT_TRUE(shell::StartupMain(QString()));
    EXPECT_EQ(core::app().sessionId, "S0000003");
    EXPECT_EQ(core::GetReportValue("LBRQHD"), "N");
    EXPECT_EQ(
        core::SharedConnection().query("select count(*) from reposettings").value(0).toDouble(),
        192);
}

// A database of an earlier version let a user without rights rows do everything:
// the first start of this version writes his rights out, and a user added later
// without rights has none.
TEST_F(Startup, TheUsersOfAnEarlierDatabaseKeepTheirRightsAtTheFirstStartOfThisVersion) {
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(noDatabaseQuestion(), ui::No);
    loginWhenShown("KESTRAL7", "KESTRAL7");
    ASSERT_TRUE(shell::StartupMain(QString()));
    auto rights = [](const char* user) {
        return core::SharedConnection()
            .query("select count(*) from userperm where username = ? and allowview = 'Y'",
                   {QString::fromLatin1(user)})
            .value(0)
            .toDouble();
    };
    EXPECT_EQ(rights("PIKO4"), 0) << "a new database's plain user has none";
    // The database as an earlier version left it, with a user of its own.
    core::SharedConnection().execute("update Corvantis_schema set revision = 1");
    core::SharedConnection().execute(
        "insert into userrole (username, lpass, role) values ('BENCH', ?, 'USER')",
        {shell::PasswordHash("bench1")});
    TearDown();
    shell::RegisterShellWindows();
    loginWhenShown("KESTRAL7", "KESTRAL7");
    ASSERT_TRUE(shell::StartupMain(QString()));
    EXPECT_EQ(rights("BENCH"), 7);
    EXPECT_EQ(rights("PIKO4"), 0) << "still on the password the program came with";

    core::SharedConnection().execute(
        "insert into userrole (username, lpass, role) values ('LATER', ?, 'USER')",
        {shell::PasswordHash("later1")});
    TearDown();
    shell::RegisterShellWindows();
    loginWhenShown("KESTRAL7", "KESTRAL7");
    ASSERT_TRUE(shell::StartupMain(QString()));
    EXPECT_EQ(rights("LATER"), 0);
}

TEST_F(Startup, LinkingWithAMultiUserDatabaseAsksForTheServerFile) {
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(noDatabaseQuestion(), ui::Yes);
    QTimer::singleShot(0, [] {
        for (int i = 0; i < 200; ++i) {
            if (auto* d =
                    qobject_cast<shell::frmConnectoMain*>(QApplication::activeModalWidget())) {
                QTest::mouseClick(d->cmdExit, Qt::LeftButton);
                return;
            }
            QTest::qWait(10);
        }
        ADD_FAILURE() << "the server dialog did not show";
    });
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_TRUE(core::app().clientMode);
    EXPECT_FALSE(QFile::exists(folder.file("LabConn.txt")));
    EXPECT_EQ(shell::MainWindow(), nullptr);
    core::app().clientMode = false;
}

// Escape is no choice of a file: the program ends as with Exit, without asking
// about linking again.
TEST_F(Startup, EscapeOnTheServerDialogEndsTheProgram) {
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(noDatabaseQuestion(), ui::Yes);
    int shown = 0;
    QTimer::singleShot(0, [&shown] {
        for (int i = 0; i < 200; ++i) {
            if (auto* d =
                    qobject_cast<shell::frmConnectoMain*>(QApplication::activeModalWidget())) {
                ++shown;
                QTest::keyClick(d, Qt::Key_Escape);
                return;
            }
            QTest::qWait(10);
        }
        ADD_FAILURE() << "the server dialog did not show";
    });
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(prompts.asked().size(), 1u);
    EXPECT_FALSE(QFile::exists(folder.file("LabConn.txt")));
    EXPECT_EQ(shell::MainWindow(), nullptr);
    core::app().clientMode = false;
}

TEST_F(Startup, AConnectionFileThatCannotConnectEndsTheProgram) {
    folder.write("labconn.TXT", "DRIVER={No Such Driver};SERVER=nowhere;||SQL||labuser||\r\n");
    testsupport::ScriptedPrompter prompts;
    // The file named as it is on this system, in its own letter case.
    prompts.expectMessage("No connection can be made based on entry in " +
                          folder.file("labconn.TXT") +
                          " [unixODBC][Driver Manager]Can't open lib 'No Such Driver' : file not "
                          "found");
    prompts.expectMessage("No connection can be made on the basis of the " +
                          folder.file("labconn.TXT"));
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_EQ(shell::MainWindow(), nullptr);
}

TEST_F(Startup, RunsOnTheMariaDbServerNamedByTheConnectionFile) {
    testsupport::MariaDbDatabase mdb;
    REQUIRE_MARIADB(mdb);
    folder.write("LabConn.txt", (mdb.connectionString() + "||MYSQL||root||\r\n").toUtf8());
    testsupport::ScriptedPrompter prompts;
    // The six primary keys are added on MariaDB too; no message is expected.
    loginWhenShown("KESTRAL7", "KESTRAL7");
    ASSERT_TRUE(shell::StartupMain(QString()));
    EXPECT_EQ(core::app().databaseType, "MYSQL");
    EXPECT_FALSE(core::SharedConnection().isLocalFile());
    EXPECT_TRUE(core::SharedConnection().tableExists("userrole"));
    EXPECT_FALSE(QFile::exists(folder.file("Corvantis.mdb")));
}

// A further workstation set up as the README says: the connection file of a
// workstation that works, and a Corvantis.conf holding only the database user's
// password in clear. A password the server refuses is told with where it goes;
// the one written there again in clear is sealed and taken at the next start.
TEST_F(Startup, ANewWorkstationTakesThePasswordWrittenInClearAndSaysWhereItGoesWhenRefused) {
    testsupport::MariaDbDatabase mdb;
    REQUIRE_MARIADB(mdb);
    const QString user = QStringLiteral("corvdesk%1").arg(QCoreApplication::applicationPid());
    const QString account = "'" + user + "'@'localhost'";
    mdb.connection()->execute("DROP USER IF EXISTS " + account);
    mdb.connection()->execute("CREATE USER " + account + " IDENTIFIED BY 'Desk2-pass'");
    mdb.connection()->execute("GRANT ALL ON " + mdb.name() + ".* TO " + account);
    struct Drop {
        db::ConnectionPtr admin;
        QString account;
        ~Drop() { admin->execute("DROP USER IF EXISTS " + account); }
    } drop{mdb.connection(), account};
    const QString head =
        QStringLiteral("DRIVER={%1};SOCKET=%2;DATABASE=%3;")
            .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"), mdb.socket(), mdb.name());
    folder.write("LabConn.txt", (head + "||MYSQL||" + user + "||\r\n").toUtf8());
    folder.write("Corvantis.conf", "databasePassword=Wrong-one\n");
    ASSERT_FALSE(QFile::exists(folder.file("Corvantis.key")));

    testsupport::ScriptedPrompter prompts;
    const QString connFile = folder.file("LabConn.txt"), conf = folder.file("Corvantis.conf");
    prompts.expectMessage(
        "No connection can be made based on entry in " + connFile +
        ": the server refused the database user \"" + user +
        "\" with the password this workstation holds (access denied).\n\nThe password of the "
        "database user goes in " +
        conf +
        ", written in clear as the line\n    databasePassword=...\nand the program seals it "
        "there at its next start. The user is the third field of " +
        connFile + " (the User Name of Connection String Settings).");
    prompts.expectMessage("No connection can be made on the basis of the " + connFile);
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_FALSE(prompts.pending());
    // The clear value was taken: the workstation's key made, the value sealed.
    EXPECT_TRUE(QFile::exists(folder.file("Corvantis.key")));
    EXPECT_FALSE(folder.read("Corvantis.conf").contains("Wrong-one"));

    // The right password written over the sealed line, in clear, as the window says.
    QStringList lines = folder.read("Corvantis.conf").split('\n');
    for (QString& line : lines)
        if (line.startsWith("databasePassword=")) line = "databasePassword=Desk2-pass";
    folder.write("Corvantis.conf", lines.join('\n').toUtf8());
    core::app().sharedConnection.reset();
    loginWhenShown("KESTRAL7", "KESTRAL7");
    ASSERT_TRUE(shell::StartupMain(QString()));
    EXPECT_EQ(core::app().databaseType, "MYSQL");
    EXPECT_TRUE(core::SharedConnection().tableExists("userrole"));
    EXPECT_FALSE(folder.read("Corvantis.conf").contains("Desk2-pass"));
}

TEST_F(Startup, ALostServerConnectionIsToldAndConnectedAgainOnYes) {
    testsupport::MariaDbDatabase mdb;
    REQUIRE_MARIADB(mdb);
    folder.write("LabConn.txt", (mdb.connectionString() + "||MYSQL||root||\r\n").toUtf8());
    testsupport::ScriptedPrompter prompts;
    loginWhenShown("KESTRAL7", "KESTRAL7");
    ASSERT_TRUE(shell::StartupMain(QString()));
    db::Connection& shared = core::SharedConnection();
    // The server ends the workstation's connection, as a restart or a time-out would.
    auto drop = [&] {
        const base::Value id = shared.query("SELECT CONNECTION_ID()").value(0);
        mdb.connection()->execute(QStringLiteral("KILL %1").arg(id.toInteger()));
    };
    drop();
    prompts.expectMessage("The connection to the database was lost.\nDo you want to connect again?",
                          ui::Yes);
    EXPECT_EQ(shared.query("select count(*) from userrole").value(0).toInteger(), 2);
    drop();
    prompts.expectMessage("The connection to the database was lost.\nDo you want to connect again?",
                          ui::No);
    EXPECT_THROW(shared.query("select count(*) from userrole"), db::DbError);
    EXPECT_THROW(shared.query("select count(*) from userrole"), db::DbError);  // not asked again
}

TEST_F(Startup, CancellingTheLoginEndsTheProgram) {
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(noDatabaseQuestion(), ui::No);
    // Looked for at every tick until it shows: the schema step before it keeps its
    // window painted, and the ticks come meanwhile too.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&cancel] {
        if (auto* login = qobject_cast<shell::LoginFrm*>(QApplication::activeModalWidget())) {
            cancel.stop();
            QTest::mouseClick(login->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        }
    });
    cancel.start(20);
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_EQ(shell::MainWindow(), nullptr);
}

// A database of a laboratory's own, made outside the start-up.
void makeDatabase(const QString& path) {
    db::Connection made;
    made.openLocalFile(path);
    made.execute("create table results (labno varchar(12), result varchar(255))");
    made.beginTransaction();
    for (int i = 0; i < 2000; ++i)
        made.execute("insert into results values (?, ?)",
                     {base::Value(QString("LB%1").arg(i)), base::Value(QString(150, 'r'))});
    made.commit();
}

TEST_F(Startup, AnEmptyDatabaseFileIsAskedAboutAndNeverFilled) {
    folder.write("Corvantis.mdb", QByteArray());
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(noDatabaseQuestion(), ui::No);
    prompts.expectMessage("The database file " + folder.file("Corvantis.mdb") +
                          " is empty (0 bytes), as a copy that failed leaves it. Put back the "
                          "database or a backup of it; remove the empty file to start a new "
                          "database.");
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_EQ(QFileInfo(folder.file("Corvantis.mdb")).size(), 0);
    EXPECT_EQ(shell::MainWindow(), nullptr);
}

// Zeroes one page of the results table.
void damageResults(const QString& path) {
    db::Connection c;
    c.openLocalFile(path, false);
    const qint64 page = c.query(
                             "select pageno from dbstat where name='results' and pagetype='leaf' "
                             "order by pageno limit 1 offset 5")
                            .value(0)
                            .toInteger();
    c.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((page - 1) * 4096);
    f.write(QByteArray(4096, '\0'));
}

TEST_F(Startup, ADamagedDatabaseIsFoundBeforeTheLoginAndOffersTheRepair) {
    const QString path = folder.file("Corvantis.mdb");
    makeDatabase(path);
    damageResults(path);
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("The database file " + path +
                          " is damaged; the file may be corrupt:\ntable results: database disk "
                          "image is malformed");
    prompts.expectMessage("may be your database is corrupt , do you want to repair", ui::No);
    prompts.expectMessage("do you want to select existing database", ui::No);
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_EQ(prompts.messages().size(), 3);
    EXPECT_EQ(shell::MainWindow(), nullptr);
    EXPECT_FALSE(core::SharedConnection().isOpen());
}

TEST_F(Startup, TheRepairOfADamagedDatabaseKeepsTheRowsThatRead) {
    const QString path = folder.file("Corvantis.mdb");
    makeDatabase(path);
    damageResults(path);
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("The database file " + path +
                          " is damaged; the file may be corrupt:\ntable results: database disk "
                          "image is malformed");
    prompts.expectMessage("may be your database is corrupt , do you want to repair", ui::Yes);
    prompts
        .expectMessage(
            "Please first take Backup of your database before trying this option. Also make sure "
            "that no other user is using the software. Also if you are running under multiuser "
            "envirnment, Please close packages in all other machines. \r\n (It is required to run "
            "this option from server machine only). \r\nDo you want to continue?",
            ui::Yes)
        .expectMessage(
            "Please Close all the windows in the package before Start, Do you want to continue?",
            ui::Yes)
        .expectMessage("Are you sure you want to continue?", ui::Yes)
        .expectMessageContaining("Success fully compacted Data");
    EXPECT_FALSE(shell::StartupMain(QString()));
    const QString report = prompts.messages().last();
    EXPECT_TRUE(report.contains("what could not be read:\r\ntable results: "))
        << report.toStdString();
    EXPECT_TRUE(report.contains("Integrity check: ok")) << report.toStdString();
    db::Connection repaired;
    repaired.openLocalFile(path, false);
    EXPECT_EQ(repaired.damageCheck(), "ok");
    const qint64 rows = repaired.query("select count(*) from results").value(0).toInteger();
    EXPECT_GT(rows, 1900);
    EXPECT_LT(rows, 2000);
    // The damaged file is kept beside it.
    EXPECT_EQ(QDir(folder.path()).entryList({"CorvantisBeforeRepair*.old"}).size(), 1);
}

// The whole file is read after an end that was not clean and once a day; a start
// after a clean end on a day already checked reads only the header.
TEST_F(Startup, TheWholeFileIsCheckedAfterAnUncleanEndAndOnceADay) {
    const QString path = folder.file("Corvantis.mdb");
    makeDatabase(path);
    damageResults(path);
    const auto open = [&] {
        auto c = std::make_shared<db::Connection>();
        c->openLocalFile(path, false);
        core::app().sharedConnection = c;
    };
    const auto damageFound = [&] {
        open();
        try {
            shell::RequireUndamagedDatabase();
        } catch (const base::Error& e) {
            EXPECT_TRUE(e.description().startsWith("The database file " + path +
                                                   " is damaged; the file may be corrupt:\n"))
                << e.description().toStdString();
            EXPECT_FALSE(core::SharedConnection().isOpen());
            return true;
        }
        return false;
    };
    folder.write("Corvantis.mdb.checked", base::DateTime::today().toIso().left(10).toLatin1());
    EXPECT_FALSE(damageFound());
    // The program did not end cleanly: its marker is still there.
    EXPECT_TRUE(QFile::exists(path + ".inuse"));
    EXPECT_TRUE(damageFound());

    // A clean end takes the marker away; the next day checks the whole file again.
    QFile::remove(path + ".inuse");
    EXPECT_FALSE(damageFound());
    shell::EndCleanly();
    EXPECT_FALSE(QFile::exists(path + ".inuse"));
    folder.write("Corvantis.mdb.checked",
                 base::DateTime::today().addDays(-1).toIso().left(10).toLatin1());
    EXPECT_TRUE(damageFound());

    // A file whose header is not a database's is found at every start.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(16, 'x'));
    f.close();
    folder.write("Corvantis.mdb.checked", base::DateTime::today().toIso().left(10).toLatin1());
    EXPECT_ANY_THROW({
        open();
        shell::RequireUndamagedDatabase();
    });
    core::app().sharedConnection.reset();
}

TEST_F(Startup, ADatabaseThatCannotBeWrittenIsReportedAsThatWithoutARepair) {
    const QString path = folder.file("Corvantis.mdb");
    makeDatabase(path);
    testsupport::ReadOnlyPath readOnly(path);
    if (!readOnly.active()) GTEST_SKIP() << "this machine cannot make a file read-only";
    testsupport::ScriptedPrompter prompts;
    // The system's reason, in its own words, follows.
    prompts.expectMessageContaining("The database " + path + " cannot be written: ");
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(shell::MainWindow(), nullptr);
}

}  // namespace

namespace {

// More than fifty leftover report tables: Yes to the clean-up question drops them all.
TEST(StartupCleanUp, MoreThanFiftyLeftoverWorkTablesAskAndYesLetsTheCleanUpDropThem) {
    testsupport::TempProgramFolder folder;
    auto conn = folder.openLocalDatabase();
    core::app().sharedConnection = conn;
    core::app().databaseType = "ACCESS";
    conn->execute("create table keepme (a integer)");
    conn->execute("create table XTNOTOURS (a integer)");
    QStringList tables;
    for (int i = 0; i < 50; ++i) tables << core::TempTableName("rep");
    for (const QString& t : tables) conn->execute("create table " + t + " (a integer)");
    {
        // Fifty are not yet many; an upper-case XT table is not one of the program's.
        testsupport::ScriptedPrompter prompts;
        shell::CheckTempTables();
    }
    tables << core::TempTableName("rep");
    conn->execute("create table " + tables.last() + " (a integer)");
    {
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(
            "Database require some cleanup, Do you want to do it now. It will take some time",
            ui::No);
        shell::CheckTempTables();
    }
    EXPECT_TRUE(conn->tableExists(tables.first()));
    {
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(
            "Database require some cleanup, Do you want to do it now. It will take some time",
            ui::Yes);
        shell::CheckTempTables();
        // The clean-up screen runs by itself and closes at its timer's next tick.
        auto cleanUp = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmDeletTemp") return w;
            return static_cast<QWidget*>(nullptr);
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return cleanUp() == nullptr; }, 10000));
    }
    for (const QString& t : tables) EXPECT_FALSE(conn->tableExists(t)) << t.toStdString();
    EXPECT_TRUE(conn->tableExists("keepme"));
    EXPECT_TRUE(conn->tableExists("XTNOTOURS"));
    core::app().sharedConnection.reset();
}

}  // namespace
