// "Software Information", "Connection Infomation" and the Calculator entry.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/shell/LoginFrm.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/WelcomeWindows.h"
#include "app/shell/frmabout.h"
#include "app/shell/frmdatabaseinfo.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

using base::Value;

// Each test gets its own temporary folder and database, but core::app() is shared by the whole
// process, so whatever a test leaves in it is still there for the next one. Tests therefore start
// from the values SetUp writes and not from defaults.
class AboutDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection comes first because the schema and settings calls below take none as an
        // argument. The setting definitions are then ensured before LoadSettings reads them.
        core::app().sharedConnection = folder.openLocalDatabase();
        core::app().databaseType = "ACCESS";
        core::app().lastDataSourceName.clear();
        core::EnsureSchema();
        core::EnsureSettings(shell::WelcomeSettingDefinitions());
        core::LoadSettings();
        core::app().currentUserName = "ASHA";
        core::app().currentUserRole = "USER";
        shell::RegisterWelcomeWindows();
    }
    void TearDown() override {
        // GoogleTest runs TearDown before the fixture's members are destroyed, so the shared
        // connection is dropped while the folder still exists. The database type and user name
        // stay set, and the next SetUp overwrites them.
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
        core::app().lastDataSourceName.clear();
    }
    // A missing label is recorded as a failure here, so a comparison with "" cannot pass just
    // because the label is absent.
    static QString text(QWidget& w, const char* name) {
        auto* l = w.findChild<QLabel*>(name);
        EXPECT_NE(l, nullptr) << name;
        return l ? l->text() : QString();
    }
    // Runs f while the next modal window is up, then closes it with a key press.
    static void whileModal(std::function<void(QWidget*)> f, bool* seen) {
        // The zero timer fires only once an event loop runs, which is the modal window's own loop.
        // Call this before the action that opens the window. The callback is copied, but seen and
        // anything captured by reference must outlive the timer.
        QTimer::singleShot(0, [f, seen] {
            QWidget* m = QApplication::activeModalWidget();
            *seen = m != nullptr;
            if (!m) return;
            f(m);
            // The callback may have closed the window already. If not, closing it here lets the
            // blocked call that opened it return.
            if (m->isVisible()) m->close();
        });
    }
    QString databaseName() const { return QDir(folder.path()).filePath("Corvantis"); }

    testsupport::TempProgramFolder folder;
    // Holds no expectations. Tests that expect a message create their own prompter in a narrower
    // scope.
    testsupport::ScriptedPrompter noOtherPrompts;
};

TEST_F(AboutDialogs, SoftwareInformationShowsWhatThisWorkstationUses) {
    const QString exe =
        QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + "/test_shell";
    // The directory is taken from the running binary but the name test_shell is fixed, so renaming
    // the test program means changing this expectation.
    EXPECT_EQ(shell::ProgramFileText(), exe);
    {
        // The dialog is never shown, so its labels must be filled by the constructor.
        shell::frmabout dlg;
        EXPECT_EQ(dlg.windowTitle(), "Software Information");
        // No data-source login was tried at start-up.
        EXPECT_EQ(text(dlg, "lblDsnName"), "");
        EXPECT_EQ(text(dlg, "lblDsnCaption"), "DSN NAME");
        EXPECT_EQ(text(dlg, "lblExeCaption"), "EXE PATH");
        EXPECT_EQ(text(dlg, "lblExePath"), exe);
        EXPECT_EQ(text(dlg, "lblDatabasePathCaption"), "DATABASE PATH");
        EXPECT_EQ(text(dlg, "lblDatabasePath"), databaseName());
        EXPECT_EQ(text(dlg, "lblDatabaseTypeCaption"), "DATABASE TYPE");
        EXPECT_EQ(text(dlg, "lblDatabaseType"), "ACCESS");
        EXPECT_EQ(text(dlg, "lblVersionCaption"), "VERSION");
        // The version and the schema revision are literals and must be changed together with the
        // program's values.
        EXPECT_EQ(text(dlg, "lblVersion"), "31.8.1");
        EXPECT_EQ(text(dlg, "lblSchemaCaption"), "SCHEMA REVISION");
        EXPECT_EQ(text(dlg, "lblSchemaRevision"), "2 (the database: none recorded)");
        EXPECT_EQ(text(dlg, "lblDevelopedBy"), "Developed By");
        // isHidden() reports an explicit hide. isVisible() would be false for every label here,
        // because the parent dialog is not shown.
        EXPECT_FALSE(dlg.findChild<QLabel*>("lblDevelopedBy")->isHidden());
        EXPECT_FALSE(dlg.findChild<QLabel*>("lblPublisher")->isHidden());
    }
    // A dealer's installation: the file's presence alone, in any letter case, hides the credit.
    core::app().lastDataSourceName = "CORVANTIS";
    folder.write("DEALER.INF", QByteArray());
    // Built only after the data source name and the marker file are in place, since the labels are
    // read straight after construction.
    shell::frmabout dlg;
    EXPECT_EQ(text(dlg, "lblDsnName"), "CORVANTIS");
    EXPECT_TRUE(dlg.findChild<QLabel*>("lblDevelopedBy")->isHidden());
    EXPECT_TRUE(dlg.findChild<QLabel*>("lblPublisher")->isHidden());
}

TEST_F(AboutDialogs, AboutEntryOpensTheDialogAndAnyKeyClosesIt) {
    shell::MDIForm1 w;
    ASSERT_TRUE(w.menuAction("mnuabout")->isEnabled());
    // The same main window serves all three keys, so this also checks that the entry can be run
    // again after the dialog closes.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_F5}) {
        bool seen = false;
        bool closedByKey = false;
        whileModal(
            [&](QWidget* m) {
                EXPECT_EQ(m->windowTitle(), "Software Information");
                QTest::keyClick(m, key);
                // Read before whileModal falls back to close(), so only the key press can make
                // this true.
                closedByKey = !m->isVisible();
            },
            &seen);
        w.runMenu("mnuabout");
        EXPECT_TRUE(seen);
        EXPECT_TRUE(closedByKey) << key;
    }
}

TEST_F(AboutDialogs, ConnectionInformationNamesProgramDatabaseAndMachine) {
    char host[256] = {};
    // Passing one byte less than the zeroed buffer's size keeps a terminator even if the name is
    // cut short.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    shell::frmdatabaseinfo dlg;
    EXPECT_EQ(dlg.windowTitle(), "Connection Infomation");
    const QString program = "Executable File: " + shell::ProgramFileText();
    EXPECT_EQ(text(dlg, "Label5"), program);
    EXPECT_EQ(dlg.findChild<QLabel*>("Label5")->toolTip(), program);
    // No space follows the bracket: a folder /tmp/x gives "Target Database:
    // (ACCESS)/tmp/x/Corvantis".
    const QString target = "Target Database: (ACCESS)" + databaseName();
    EXPECT_EQ(text(dlg, "Label4"), target);
    EXPECT_EQ(dlg.findChild<QLabel*>("Label4")->toolTip(), target);
    EXPECT_EQ(text(dlg, "lblMachineName"), "Machine Name : " + QString::fromLocal8Bit(host));
    EXPECT_EQ(text(dlg, "Label1"), QSysInfo::prettyProductName());
}

TEST_F(AboutDialogs, LoginInfoButtonOpensConnectionInformation) {
    testsupport::ScriptedPrompter prompts;
    prompts.allowAnyMessage();
    shell::LoginFrm login;
    login.show();
    bool seen = false;
    QString title;
    // The title is copied out while the window is open, because mouseClick returns only after the
    // dialog has closed.
    whileModal([&](QWidget* m) { title = m->windowTitle(); }, &seen);
    QTest::mouseClick(login.findChild<QPushButton*>("cmdconninfo"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, "Connection Infomation");
}

// PATH belongs to the whole process, so it is saved before each test and put back afterwards, even
// when an assertion ends the test early.
class Calculator : public AboutDialogs {
protected:
    void SetUp() override {
        AboutDialogs::SetUp();
        path = qgetenv("PATH");
    }
    void TearDown() override {
        qputenv("PATH", path);
        AboutDialogs::TearDown();
    }
    QByteArray path;
};

TEST_F(Calculator, StartsTheConfiguredProgramWithoutWaiting) {
    const QString marker = folder.file("started.txt");
    // The script writes its first argument to the marker file: the file's existence proves the
    // start, its content proves that the argument was passed on.
    folder.write("calc.sh", QByteArray("#!/bin/sh\necho \"$1\" > '") + marker.toUtf8() + "'\n");
    QFile::setPermissions(folder.file("calc.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Program and argument share one setting string, separated by a space.
    core::SaveSetting("sycalcprog", Value(folder.file("calc.sh") + " --simple"));
    shell::MDIForm1 w;
    ASSERT_TRUE(w.menuAction("mnuCalc")->isEnabled());
    w.runMenu("mnuCalc");
    // The program runs independently of the test, so its marker is polled for up to 250 x 20 ms,
    // or 5 seconds.
    for (int i = 0; i < 250 && !QFile::exists(marker); ++i) QTest::qWait(20);
    ASSERT_TRUE(QFile::exists(marker));
    // The shell creates the file before echo writes to it, so it can exist while still empty. This
    // allows about one more second for the text.
    for (int i = 0; i < 50 && folder.read("started.txt").isEmpty(); ++i) QTest::qWait(20);
    EXPECT_EQ(folder.read("started.txt").trimmed(), "--simple");
}

TEST_F(Calculator, SaysSoWhenNoneIsConfiguredOrFound) {
    // A PATH with no calculator on it.
    qputenv("PATH", folder.path().toUtf8());
    shell::MDIForm1 w;
    {
        // The block ends this prompter before the next case creates its own.
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(
            "No calculator program was found on this computer. Enter the calculator to use in the "
            "setting sycalcprog (General Tunning).");
        w.runMenu("mnuCalc");
    }
    // A bare name without a directory, while PATH holds only the temporary folder, where no such
    // file exists.
    core::SaveSetting("sycalcprog", Value("no-such-calculator"));
    {
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(
            "The calculator program \"no-such-calculator\" was not found. Check the setting "
            "sycalcprog (General Tunning).");
        EXPECT_FALSE(shell::StartCalculator());
    }
    // A file that is not a program is not started either.
    folder.write("notes.txt", "x");
    core::SaveSetting("sycalcprog", Value(folder.file("notes.txt")));
    testsupport::ScriptedPrompter prompts;
    // Only part of the message is matched, so the test does not depend on how the temporary path
    // appears in it.
    prompts.expectMessageContaining("was not found");
    EXPECT_FALSE(shell::StartCalculator());
}

}  // namespace
