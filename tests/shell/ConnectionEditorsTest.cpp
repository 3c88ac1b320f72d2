/*
 * Drives the connection editors and the server dialog by mouse clicks, then checks the one-line
 * connection file they leave in a temporary program folder. Several tests go on to feed that file
 * to the start-up readers, so the writing and the reading side are held to the same format.
 * Prompts and file choosers are answered by a script that must be filled before the click that
 * raises them. The readers leave their result in core::app(), which the fixture puts back after
 * each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/shell/ConnectionFile.h"
#include "app/shell/ConnectionMenus.h"
#include "app/shell/DatabaseSelection.h"
#include "app/shell/HospitalLink.h"
#include "app/shell/InstallationConfig.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/Startup.h"
#include "app/shell/frmConnectionStrSettings.h"
#include "app/shell/frmConnectoMain.h"
#include "app/shell/frmLabConnectionStrSettings.h"
#include "platform/base/ProgramFolder.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

// Runs `act` on the modal dialog of type T once it shows.
template <class T>
void whenModal(std::function<void(T*)> act) {
    // The call that opens a modal dialog blocks, so the action has to be queued before it and then
    // runs inside the dialog's own event loop. The lambda holds a copy of `act` because whenModal
    // has long returned by then. It looks up to 200 times, 10 ms apart, which gives the dialog
    // about two seconds.
    QTimer::singleShot(0, [act] {
        for (int i = 0; i < 200; ++i) {
            if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
                act(d);
                return;
            }
            // Waiting this way keeps events flowing; a plain sleep would stop the dialog from ever
            // showing.
            QTest::qWait(10);
        }
        ADD_FAILURE() << "the dialog did not show";
    });
}

class ConnectionEditors : public ::testing::Test {
protected:
    // core::app() is shared by the whole process. The connections are dropped here, while `folder`
    // still exists, because their database files may lie in it. The type goes back to ACCESS since
    // a lab file read by a test can have left it at SQL.
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().hospitalConnection.reset();
        core::app().currentUserRole.clear();
        core::app().databaseType = "ACCESS";
    }
    // The one file of the folder with that name in any case, "" when none.
    QString connectionFile(const QString& name) const {
        // The editors are given names such as "LABCONN.txt" while the readers ask for
        // "LabConn.txt". On a case-sensitive file system a save could therefore leave a second
        // file beside the first, which the size check below would report.
        QStringList same;
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files))
            if (f.compare(name, Qt::CaseInsensitive) == 0) same << f;
        EXPECT_LE(same.size(), 1) << same.join(",").toStdString();
        return same.isEmpty() ? QString() : folder.read(same.first());
    }
    testsupport::TempProgramFolder folder;
};

// One row of input for an editor and the exact line expected from it. `hospital` picks the editor
// class, and `type` is the object name by which the test finds the radio button to click.
struct ConnectionLineCase {
    const char* name;
    bool hospital;
    const char* type;  // optaccess, optSQL, optOracle, optMySQL
    const char* driver;
    const char* server;  // or service name
    const char* database;
    const char* user;
    bool netBios;
    const char* line;
};

// A line is the driver's settings, then "||", the type and "||"; the lab editor adds a field for
// the user and one more "||", the hospital editor does not. Oracle's own driver takes the service
// as DBQ, the other one as server. For MySQL, "dbhost:3307" is split into server=dbhost and
// PORT=3307, while a path such as "/run/mysqld/mysqld.sock" becomes SOCKET. Blanks around server,
// database and lab user are trimmed.
const ConnectionLineCase kLines[] = {
    {"lab sql", false, "optSQL", "{SQL Server}", "S1", "D1", "", false,
     "Driver={SQL Server};server=S1;Database=D1;||SQL||||"},
    {"lab sql user", false, "optSQL", "{SQL Server}", " S1 ", " D1 ", " labuser ", false,
     "Driver={SQL Server};server=S1;Database=D1;||SQL||labuser||"},
    {"qv sql", true, "optSQL", "{SQL Server}", "S1", "D1", "", false,
     "Driver={SQL Server};server=S1;Database=D1;||SQL||"},
    {"qv sql netbios", true, "optSQL", "{SQL Server}", "S1", "D1", "", true,
     "Driver={SQL Server};server=S1;Network=DBNMPNTW;Database=D1;||SQL||"},
    {"lab oracle's driver", false, "optOracle", "{Oracle in OraHome92}", "ORCL", "", "", false,
     "Driver={Oracle in OraHome92};DBQ=ORCL;||ORACLE||||"},
    {"lab other oracle driver", false, "optOracle", "{Microsoft ODBC for Oracle}", "ORCL", "", "",
     false, "Driver={Microsoft ODBC for Oracle};server=ORCL;||ORACLE||||"},
    {"qv oracle's driver", true, "optOracle", "{Oracle in OraHome92}", "ORCL", "", "", false,
     "Driver={Oracle in OraHome92};DBQ=ORCL;||ORACLE||"},
    {"qv other oracle driver", true, "optOracle", "{Microsoft ODBC for Oracle}", "ORCL", "", "",
     false, "Driver={Microsoft ODBC for Oracle};server=ORCL;||ORACLE||"},
    {"lab mysql", false, "optMySQL", "{MariaDB Unicode}", "dbhost", "lab", "labuser", false,
     "Driver={MariaDB Unicode};server=dbhost;Database=lab;||MYSQL||labuser||"},
    {"lab mysql on a port", false, "optMySQL", "{MariaDB Unicode}", "dbhost:3307", "lab", "labuser",
     false, "Driver={MariaDB Unicode};server=dbhost;PORT=3307;Database=lab;||MYSQL||labuser||"},
    {"lab mysql on a socket", false, "optMySQL", "{MariaDB Unicode}", "/run/mysqld/mysqld.sock",
     "lab", "labuser", false,
     "Driver={MariaDB Unicode};SOCKET=/run/mysqld/mysqld.sock;Database=lab;||MYSQL||labuser||"},
    {"lab local file", false, "optaccess", "local SQLite file", "", "", "", false,
     "Driver={Microsoft Access Driver (*.mdb)};DBQ=/srv/lab/Corvantis.mdb;||ACCESS||||"},
};

TEST_F(ConnectionEditors, EachEditorWritesTheLineItsBoxesDescribe) {
    testsupport::ScriptedPrompter prompts;
    for (const ConnectionLineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<shell::ConnectionStrEditor> f;
        if (c.hospital)
            f = std::make_unique<shell::frmConnectionStrSettings>();
        else
            f = std::make_unique<shell::frmLabConnectionStrSettings>();
        f->FILNM = c.hospital ? "qvconn.TXT" : "LABCONN.txt";
        f->show();
        EXPECT_TRUE(f->optSQL->isChecked());
        EXPECT_TRUE(f->fraSQL->isVisible());
        EXPECT_FALSE(f->fraAccess->isVisible());
        QTest::mouseClick(f->findChild<QRadioButton*>(c.type), Qt::LeftButton);
        // Set after the type is clicked, because choosing a type puts a driver of its own into
        // this box and would overwrite the text.
        f->Combo1->setEditText(c.driver);
        f->txtSQLServerName->setText(c.server);
        f->txtSQLDatabaseName->setText(c.database);
        // The same text goes into the server box and the service box, and the file path is filled
        // for every row. The expected lines thus also prove that boxes belonging to the types not
        // chosen leave no trace in the result.
        f->txtServiceName->setText(c.server);
        f->txtAccessPath->setText("/srv/lab/Corvantis.mdb");
        // The box can be null in the shared base class, as not every editor offers a user name.
        if (f->txtuname) f->txtuname->setText(c.user);
        if (c.netBios) QTest::mouseClick(f->optNetBios, Qt::LeftButton);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible()) << "the screen closes after its save";
        // The rows save again and again to the same two files, so an exact match also shows that a
        // save replaces the old content instead of adding to it.
        EXPECT_EQ(connectionFile(f->FILNM), QString(c.line) + "\r\n");
    }
}

TEST_F(ConnectionEditors, ChoosingATypeShowsItsFrameAndPicksItsDriver) {
    shell::frmLabConnectionStrSettings f;
    f.show();
    QTest::mouseClick(f.optaccess, Qt::LeftButton);
    EXPECT_TRUE(f.fraAccess->isVisible());
    EXPECT_FALSE(f.fraSQL->isVisible());
    EXPECT_FALSE(f.fraOracle->isVisible());
    EXPECT_EQ(f.Combo1->currentText(), "local SQLite file");
    QTest::mouseClick(f.optOracle, Qt::LeftButton);
    EXPECT_TRUE(f.fraOracle->isVisible());
    EXPECT_FALSE(f.fraAccess->isVisible());
    QTest::mouseClick(f.optMySQL, Qt::LeftButton);
    // SQL Server and MySQL share this frame, which is why its title has to follow the choice. The
    // test goes back to SQL Server below to see that the title changes in both directions.
    EXPECT_TRUE(f.fraSQL->isVisible());
    // The server's frame names the server chosen.
    EXPECT_EQ(f.fraSQL->title(), "MySQL Settings");
    QTest::mouseClick(f.optSQL, Qt::LeftButton);
    EXPECT_EQ(f.fraSQL->title(), "Sql Server Settings");
    QTest::mouseClick(f.optMySQL, Qt::LeftButton);
    // The MariaDB driver where the driver manager lists one, else nothing chosen.
    const QString mysql = f.Combo1->currentText();
    EXPECT_TRUE(mysql.isEmpty() || mysql.contains("MariaDB", Qt::CaseInsensitive) ||
                mysql.contains("MySQL", Qt::CaseInsensitive))
        << mysql.toStdString();
}

TEST_F(ConnectionEditors, TheDriverBoxListsTheDriversOfTheDriverManager) {
    QProcess odbcinst;
    odbcinst.start("odbcinst", {"-q", "-d"});
    // The expected list comes from the machine's own driver manager, so the test needs its command
    // line tool but no particular driver. It stops here when the tool does not finish within ten
    // seconds.
    ASSERT_TRUE(odbcinst.waitForFinished(10000)) << "odbcinst (unixodbc) is needed";
    QStringList expected{"local SQLite file"};
    for (QString line :
         QString::fromLocal8Bit(odbcinst.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        line = line.trimmed();
        // Drivers are listed as section names. "[MariaDB Unicode]" has 17 characters, so mid(1,
        // 15) cuts the brackets off and the box must show "{MariaDB Unicode}". The lists are
        // compared in order, with the local file entry first.
        if (line.startsWith('[') && line.endsWith(']'))
            expected << "{" + line.mid(1, line.size() - 2) + "}";
    }
    EXPECT_EQ(shell::ConnectionDriverChoices(), expected);
    shell::frmConnectionStrSettings f;
    QStringList items;
    for (int i = 0; i < f.Combo1->count(); ++i) items << f.Combo1->itemText(i);
    EXPECT_EQ(items, expected);
}

TEST_F(ConnectionEditors, TheLabLineOfALocalFileOpensThatFileAtTheNextStart) {
    auto chosen = folder.openLocalDatabase("Server Lab.sqlite");
    // The marker table tells this file apart from a freshly created database: finding it at the
    // end proves that the chosen file itself was opened.
    chosen->execute("create table marker (x integer)");
    chosen.reset();
    testsupport::ScriptedPrompter prompts;
    prompts.expectFile(Kind::OpenFile, folder.file("Server Lab.sqlite"));
    shell::frmLabConnectionStrSettings f;
    f.FILNM = "LABCONN.txt";
    f.show();
    QTest::mouseClick(f.optaccess, Qt::LeftButton);
    QTest::mouseClick(f.cmdAccessPath, Qt::LeftButton);
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().text, "Search QV File");
    EXPECT_EQ(f.txtAccessPath->text(), folder.file("Server Lab.sqlite"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);

    // Asks for the file in another case than it was saved in, as the reader must find it either
    // way.
    ASSERT_TRUE(shell::ConnectFromLabConnFile("LabConn.txt"));
    EXPECT_EQ(core::app().databaseType, "ACCESS");
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, which would make two spellings of one file differ.
    EXPECT_EQ(QFileInfo(core::SharedConnection().localFilePath()).canonicalFilePath(),
              QFileInfo(folder.file("Server Lab.sqlite")).canonicalFilePath());
    EXPECT_TRUE(core::SharedConnection().tableExists("marker"));
}

TEST_F(ConnectionEditors, TheReaderTakesBackTheServerUserAndTypeTheLabScreenWrote) {
    testsupport::ScriptedPrompter prompts;
    shell::frmLabConnectionStrSettings f;
    f.FILNM = "LABCONN.txt";
    f.show();
    // A driver that is not installed makes the connection fail in the driver manager itself, so
    // the reader can be tested up to the connect without any server.
    f.Combo1->setEditText("{No Such Driver}");
    f.txtSQLServerName->setText("S1");
    f.txtSQLDatabaseName->setText("D1");
    f.txtuname->setText("labuser");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    // The password never stands in the file: the reader adds the configured one.
    shell::InstallationConfig::setDatabasePassword("Zx9secretPw");
    EXPECT_FALSE(connectionFile("LABCONN.txt").contains("Zx9secretPw"));
    prompts.expectMessage("No connection can be made based on entry in " +
                          base::ProgramFolder::file("LabConn.txt") +
                          " [unixODBC][Driver Manager]Can't open lib 'No Such Driver' : file not "
                          "found");
    EXPECT_FALSE(shell::ConnectFromLabConnFile("LabConn.txt"));
    // Type and connection text are set even though the connect failed. The text is the first field
    // of the line, "...Database=D1;", followed by ";uid=labuser", hence the two semicolons in a
    // row. The configured password does not appear in it.
    EXPECT_EQ(core::app().databaseType, "SQL");
    EXPECT_EQ(core::app().connectionText,
              "Driver={No Such Driver};server=S1;Database=D1;;uid=labuser");
}

// Input that a save must turn down, with the exact message. Path and service name have no column:
// the test leaves those boxes untouched, which is what the "no file" and "no service" rows rely
// on.
struct Refusal {
    const char* name;
    const char* type;
    const char* driver;
    const char* server;
    const char* user;
    const char* message;
};

// The last three rows guard the format of the line. "a||b" would be read as two fields, and "ab|"
// followed by the closing "||" would make "|||", where the reader cannot tell which bar belongs to
// the name. A ";" ends a driver setting, so "S1;pwd=x" would bring in a second key.
const Refusal kRefusals[] = {
    {"no file", "optaccess", "local SQLite file", "", "", "Please choose the database file first."},
    {"no server", "optSQL", "{SQL Server}", "", "", "Please enter the server name."},
    {"no service", "optOracle", "{Oracle in OraHome92}", "", "", "Please enter the service name."},
    {"no driver", "optSQL", "", "S1", "", "Please choose a driver."},
    {"separator in user", "optSQL", "{SQL Server}", "S1", "a||b",
     "A connection setting may not hold \"||\" or begin or end with \"|\": a||b"},
    {"bar at the end", "optSQL", "{SQL Server}", "S1", "ab|",
     "A connection setting may not hold \"||\" or begin or end with \"|\": ab|"},
    {"another key in the server", "optSQL", "{SQL Server}", "S1;pwd=x", "",
     "A connection setting may not hold \";\": S1;pwd=x"},
};

TEST_F(ConnectionEditors, SaveRefusesALineThatCouldNotConnectAndKeepsTheOldFile) {
    folder.write("LabConn.txt", "old line||SQL||||\r\n");
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        // A prompter for each row ties the expected message to that row alone.
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(r.message);
        shell::frmLabConnectionStrSettings f;
        f.FILNM = "LABCONN.txt";
        f.show();
        QTest::mouseClick(f.findChild<QRadioButton*>(r.type), Qt::LeftButton);
        f.Combo1->setEditText(r.driver);
        f.txtSQLServerName->setText(r.server);
        f.txtSQLDatabaseName->setText("D1");
        f.txtuname->setText(r.user);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        // The input has to be checked before the file is opened for writing, or a refused save
        // would already have emptied the working connection line.
        EXPECT_EQ(folder.read("LabConn.txt"), "old line||SQL||||\r\n");
    }
}

TEST_F(ConnectionEditors, ConnectionLinesAreCheckedWhole) {
    // Complete lines as a user might type them by hand. Keys and type count in any case, as the
    // "mysql" row shows, and the user field may be missing. `problem` is only a piece of the
    // message and is searched without regard to case, so the wording around it can change without
    // touching this table.
    const struct {
        const char* line;
        const char* problem;  // "" when the line is sound
    } cases[] = {
        {"Driver={SQL Server};server=S1;Database=D1;||SQL||||", ""},
        {"DRIVER={x};SOCKET=/tmp/s;DATABASE=d;||mysql||", ""},
        {"Driver={SQL Server};server=S1;||SQL", "closing"},
        {"Driver={SQL Server};server=S1;||SQL||\r\n", "line break"},
        {"Driver={SQL Server};server=S1;||SQL|||", "begin or end"},
        {"||SQL||", "names no database"},
        {"Driver={SQL Server};server=S1;||SYBASE||", "Unknown database type"},
        {"Driver={SQL Server};server=S1;UID=sa;PWD=secret;||SQL||", "password"},
        {"Driver={Microsoft Access Driver (*.mdb)};DBQ=;||ACCESS||||", "choose the database file"},
    };
    for (const auto& c : cases) {
        const QString problem = shell::ConnectionLineProblem(c.line);
        if (QString(c.problem).isEmpty())
            EXPECT_TRUE(problem.isEmpty()) << c.line << ": " << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(c.problem, Qt::CaseInsensitive))
                << c.line << ": " << problem.toStdString();
    }
}

TEST_F(ConnectionEditors, TheHospitalSchemaUserNeedsChangeAndKeepsItsBlanks) {
    testsupport::ScriptedPrompter prompts;
    shell::frmConnectionStrSettings f;
    f.FILNM = "qvconn.TXT";
    f.show();
    QTest::mouseClick(f.optOracle, Qt::LeftButton);
    EXPECT_FALSE(f.tOracleUser->isEnabled());
    // The schema box is unlocked in two steps, a notice and then a question. Answering No must
    // leave it locked, and the next click starts again from the notice.
    prompts.expectMessage(
        "By default we use the Schema of QV in the Oracle. If you want to use separate schema then "
        "only change this. Please consultant your system administrator first");
    prompts.expectMessage("Do you still want to change it", ui::No);
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    EXPECT_FALSE(f.tOracleUser->isEnabled());
    prompts.expectMessage(
        "By default we use the Schema of QV in the Oracle. If you want to use separate schema then "
        "only change this. Please consultant your system administrator first");
    prompts.expectMessage("Do you still want to change it", ui::Yes);
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    ASSERT_TRUE(f.tOracleUser->isEnabled());
    // The style is a set of flags, so the bit is masked out before it is compared. With the second
    // button as default, pressing Enter does not confirm the change.
    EXPECT_EQ(prompts.asked().back().style & ui::DefaultButton2, ui::DefaultButton2);
    f.Combo1->setEditText("{Oracle in OraHome92}");
    f.txtServiceName->setText("HIS");
    f.tOracleUser->setText(" hisowner ");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    // The schema name keeps its blanks, unlike the lab editor's user, where " labuser " is saved
    // as "labuser". It also adds a third field, which hospital lines do not have while the box is
    // left locked.
    EXPECT_EQ(connectionFile("QVCONN.txt"),
              "Driver={Oracle in OraHome92};DBQ=HIS;||ORACLE|| hisowner ||\r\n");
}

TEST_F(ConnectionEditors, TheAdvancedLineReplacesTheBuiltOneOnlyWhenConfirmed) {
    folder.write("QVCONN.txt", "previous||SQL||\r\n");
    testsupport::ScriptedPrompter prompts;
    shell::frmConnectionStrSettings f;
    f.FILNM = "qvconn.TXT";
    f.show();
    EXPECT_FALSE(f.frameadvanced->isVisible());
    QTest::mouseClick(f.CMDADVANCED, Qt::LeftButton);
    EXPECT_TRUE(f.frameadvanced->isVisible());
    f.txtconnstr->setText("DRIVER={x};SERVER=h;DATABASE=d;||SQL||");
    // Hiding the frame only takes it out of sight. Its text stays in force, which is why the save
    // below still asks about the advanced setting.
    QTest::mouseClick(f.cmdHide, Qt::LeftButton);
    EXPECT_FALSE(f.frameadvanced->isVisible());

    prompts.expectMessage(
        "Are you sure you want to keep advanced setting as your database connection string",
        ui::No);
    prompts.expectMessage("Please remove advanced settings to proceed");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(folder.read("QVCONN.txt"), "previous||SQL||\r\n");

    // Saying Yes does not skip the check of the line. The question comes first and the refusal of
    // PWD= second, so both messages are scripted in that order, and the old file has to survive
    // this attempt too.
    f.txtconnstr->setText("DRIVER={x};SERVER=h;UID=QV;PWD=plain;||SQL||");
    prompts.expectMessage(
        "Are you sure you want to keep advanced setting as your database connection string",
        ui::Yes);
    prompts.expectMessage(
        "The database password is supplied by the installation's configuration; remove PWD= from "
        "the connection string.");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_EQ(folder.read("QVCONN.txt"), "previous||SQL||\r\n");
}

TEST_F(ConnectionEditors, TheAdvancedLineReachesTheHospitalDatabase) {
    testsupport::MariaDbDatabase hospital;
    REQUIRE_MARIADB(hospital);
    // The line saved below names neither user nor password, so the login rests on this account and
    // on the configured password, and the two must agree. The account belongs to the whole server
    // and is not dropped here; where it already exists, IF NOT EXISTS leaves its password
    // unchanged.
    hospital.connection()->execute(
        "CREATE USER IF NOT EXISTS 'QV'@'localhost' IDENTIFIED BY 'Hosp1tal2024xy'");
    hospital.connection()->execute("GRANT ALL ON " + hospital.name() + ".* TO 'QV'@'localhost'");
    shell::InstallationConfig::setDatabasePassword("Hosp1tal2024xy");
    // Driver and socket are taken from the environment, because they differ between machines and
    // the database name is made for this test.
    const QString head = QString("DRIVER={%1};SOCKET=%2;DATABASE=%3;")
                             .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"),
                                  qEnvironmentVariable("CORV_MARIADB_SOCKET"), hospital.name());
    testsupport::ScriptedPrompter prompts;
    shell::frmConnectionStrSettings f;
    f.FILNM = "qvconn.TXT";
    f.show();
    QTest::mouseClick(f.CMDADVANCED, Qt::LeftButton);
    f.txtconnstr->setText(head + "||MYSQL||");
    prompts.expectMessage(
        "Are you sure you want to keep advanced setting as your database connection string",
        ui::Yes);
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    ASSERT_TRUE(shell::ConnectHospitalLink());
    // Asks the server which database the link is in, since a login alone would not show that the
    // DATABASE key was honoured.
    EXPECT_EQ(core::app().hospitalConnection->query("select database()").value(0).toText(),
              hospital.name());
}

TEST_F(ConnectionEditors, AMissingHospitalFileIsAskedForBeforeTheLinkReadsIt) {
    // The dialog hook is global and is set by the registration on the next line. The earlier value
    // is kept and put back at the end so that other tests see it as it was.
    auto keep = shell::startupWindows().hospitalConnectDialog;
    shell::RegisterConnectionMenuActions();
    testsupport::ScriptedPrompter prompts;
    prompts.expectFile(Kind::OpenFile, folder.file("Corvantis.mdb"));
    folder.openLocalDatabase();
    // Queued ahead of ConnectHospitalLink, which finds no file, opens the editor and does not
    // return until the save has closed it.
    whenModal<shell::frmConnectionStrSettings>([](shell::frmConnectionStrSettings* d) {
        QTest::mouseClick(d->optaccess, Qt::LeftButton);
        QTest::mouseClick(d->cmdAccessPath, Qt::LeftButton);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    // A local file that opens without a login is not linked, and nothing fails.
    EXPECT_FALSE(shell::ConnectHospitalLink());
    EXPECT_TRUE(connectionFile("QVCONN.txt").endsWith(";||ACCESS||\r\n"));
    shell::startupWindows().hospitalConnectDialog = keep;
}

TEST_F(ConnectionEditors, TheServerDialogRefusesAnEmptyChoiceAndWritesTheChosenFile) {
    auto server = folder.openLocalDatabase("shared.mdb");
    server->execute("create table marker (x integer)");
    server.reset();
    testsupport::ScriptedPrompter prompts;
    shell::frmConnectoMain f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Connect to Corvantis Server Database");
    EXPECT_TRUE(f.txtHlp->toPlainText().contains(
        "Please choose the corvantis database file from your server."));
    // OK with no file chosen has to keep the dialog open and write nothing; the same instance is
    // then used for a valid choice, so the refusal must not leave it unusable.
    prompts.expectMessage("Please choose the Corvantis database file first.");
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(connectionFile("LabConn.txt").isEmpty());

    prompts.expectFile(Kind::OpenFile, folder.file("shared.mdb"));
    QTest::mouseClick(f.cmdConnect, Qt::LeftButton);
    EXPECT_EQ(prompts.asked().back().text, "Search Corvantis File");
    EXPECT_EQ(f.txtAccessPath->text(), folder.file("shared.mdb"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    // `quit` is how the caller tells the two ways out apart: both close the dialog, OK leaves it
    // false and Exit sets it to true, as the second dialog below shows.
    EXPECT_FALSE(f.quit);
    EXPECT_EQ(connectionFile("LabConn.txt"), "Driver={Microsoft Access Driver (*.mdb)};DBQ=" +
                                                 folder.file("shared.mdb") + ";||ACCESS||||\r\n");
    ASSERT_TRUE(shell::ConnectFromLabConnFile("LabConn.txt"));
    EXPECT_TRUE(core::SharedConnection().tableExists("marker"));

    shell::frmConnectoMain g;
    g.show();
    QTest::mouseClick(g.cmdExit, Qt::LeftButton);
    EXPECT_TRUE(g.quit);
    EXPECT_FALSE(g.isVisible());
}

TEST_F(ConnectionEditors, StartUpInClientModeShowsTheServerDialog) {
    shell::RegisterConnectionMenuActions();
    // The hook is called three times below, so the test stops here if the registration did not set
    // it.
    ASSERT_TRUE(shell::startupWindows().connectDialog);
    // The helper serves one dialog only, so it is queued again before each call. All three ways of
    // leaving must make the hook return false.
    whenModal<shell::frmConnectoMain>(
        [](shell::frmConnectoMain* d) { QTest::mouseClick(d->cmdExit, Qt::LeftButton); });
    EXPECT_FALSE(shell::startupWindows().connectDialog());
    // Escape and the close box leave as Exit does.
    whenModal<shell::frmConnectoMain>([](shell::frmConnectoMain* d) { d->close(); });
    EXPECT_FALSE(shell::startupWindows().connectDialog()) << "the close box";
    whenModal<shell::frmConnectoMain>(
        [](shell::frmConnectoMain* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_FALSE(shell::startupWindows().connectDialog()) << "Escape";
}

TEST_F(ConnectionEditors, TheMenuEntryIsForManagersAndAsksFirst) {
    core::app().sharedConnection = folder.openLocalDatabase();
    core::app().databaseType = "ACCESS";
    // The tables have to exist before the settings are read, and both must be in place before the
    // main window is built on this connection.
    core::EnsureSchema();
    core::LoadSettings();
    shell::RegisterConnectionMenuActions();
    testsupport::ScriptedPrompter prompts;
    shell::MDIForm1 w;
    // The entry is enabled whatever the role; the right is checked when the entry runs. An
    // ordinary user therefore gets a message, not a greyed entry, and never reaches the question.
    ASSERT_TRUE(w.menuAction("mnuconnstrsettings")->isEnabled());
    core::app().currentUserRole = "USER";
    prompts.expectMessage("You need Manager password to access this option");
    w.runMenu("mnuconnstrsettings");

    core::app().currentUserRole = "MANAGER";
    prompts.expectMessage(
        "The connection settings decide the database that every user of this computer works on "
        "from the next start. Do you want to change them?",
        ui::No);
    w.runMenu("mnuconnstrsettings");
    // Checks that answering No ends the matter before the editor can save anything.
    EXPECT_TRUE(connectionFile("LabConn.txt").isEmpty());

    prompts.expectMessage(
        "The connection settings decide the database that every user of this computer works on "
        "from the next start. Do you want to change them?",
        ui::Yes);
    // Waits only for the editor. The question that comes first is answered by the script, so Yes
    // has to be scripted or the editor would not be reached.
    whenModal<shell::frmLabConnectionStrSettings>([](shell::frmLabConnectionStrSettings* d) {
        EXPECT_EQ(d->windowTitle(), "Connection to Lab Settings");
        d->Combo1->setEditText("{SQL Server}");
        d->txtSQLServerName->setText("S1");
        d->txtSQLDatabaseName->setText("D1");
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    w.runMenu("mnuconnstrsettings");
    EXPECT_EQ(connectionFile("LabConn.txt"),
              "Driver={SQL Server};server=S1;Database=D1;||SQL||||\r\n");
}

}  // namespace
