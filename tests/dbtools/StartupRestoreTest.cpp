// The damaged database met at start-up, and a backup chosen on "Select New database".
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "ProgramFiles.h"
#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/Conversions.h"
#include "app/dbtools/Form5.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Grid.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"

namespace {

class StartupRestore : public ::testing::Test {
protected:
    void SetUp() override {
        shell::RegisterShellWindows();
        core::app().sharedConnection.reset();
    }
    void TearDown() override { dbtoolstest::closeProgram(); }
    testsupport::TempProgramFolder folder;
};

}  // namespace

// A program database whose rows table has a zeroed page.
QString makeDamagedDatabase(testsupport::TempProgramFolder& folder) {
    const QString database = folder.file(QStringLiteral("Corvantis.mdb"));
    {
        db::Connection c;
        c.openLocalFile(database, true);
        c.execute(
            QStringLiteral("create table scratchrows (labno varchar(12), result varchar(255))"));
        c.beginTransaction();
        for (int i = 0; i < 2000; ++i)
            c.execute(QStringLiteral("insert into scratchrows values (?, ?)"),
                      {QStringLiteral("LB%1").arg(i), QString(150, QLatin1Char('r'))});
        c.commit();
        c.close();
    }
    dbtoolstest::damageLeafPage(database, QStringLiteral("scratchrows"), 5);
    return database;
}

// The damaged-file path: each way through its questions, ending the start-up unless
// another file is chosen.
TEST_F(StartupRestore, TheDamagedFilesQuestionsEndTheStartUpUnlessAFileIsChosen) {
    const QString compact1 = QStringLiteral(
        "Please first take Backup of your database before trying this option. Also make sure "
        "that no other user is using the software. Also if you are running under multiuser "
        "envirnment, Please close packages in all other machines. \r\n (It is required to run "
        "this option from server machine only). \r\nDo you want to continue?");
    const QString compact2 = QStringLiteral(
        "Please Close all the windows in the package before Start, Do you want to continue?");
    struct Case {
        const char* name;
        bool repair;
        bool select;
        bool showsForm5;
    };
    const Case cases[] = {
        {"repair No, select No", false, false, false},
        {"repair No, select Yes, Close", false, true, true},
        {"repair failing, select No", true, false, false},
        {"repair failing, select Yes, Close", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempProgramFolder own;
        const QString database = makeDamagedDatabase(own);
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // The repair finds no room for its copies and writes nothing.
        core::compactionSeams().freeBytes = [](const QString&) { return qint64(0); };
        bool shown = false;
        {
            testsupport::ScriptedPrompter prompts;
            prompts.expectMessageContaining(
                QStringLiteral(" is damaged; the file may be corrupt:"));
            prompts.expectMessage(
                QStringLiteral("may be your database is corrupt , do you want to repair"),
                c.repair ? ui::Yes : ui::No);
            if (c.repair) {
                prompts.expectMessage(compact1, ui::Yes)
                    .expectMessage(compact2, ui::Yes)
                    .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes)
                    .expectMessageContaining(QStringLiteral("There is not enough free disk space"))
                    .expectMessage(QStringLiteral("database repaired failed ,do you want to "
                                                  "select existing database"),
                                   c.select ? ui::Yes : ui::No);
            } else {
                prompts.expectMessage(QStringLiteral("do you want to select existing database"),
                                      c.select ? ui::Yes : ui::No);
            }
            if (c.showsForm5)
                testsupport::whenShown(QStringLiteral("Form5"), [&shown](QWidget* w) {
                    shown = true;
                    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdClose")),
                                      Qt::LeftButton);
                });
            EXPECT_FALSE(shell::StartupMain(QString()));
        }
        core::compactionSeams() = {};
        EXPECT_EQ(shown, c.showsForm5);
        EXPECT_EQ(shell::MainWindow(), nullptr);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        dbtoolstest::closeProgram();
    }
}

// "Close" on the choice of another file ends the start-up.
TEST_F(StartupRestore, ClosingTheChoiceEndsTheStartUp) {
    const QString database = makeDamagedDatabase(folder);
    testsupport::ScriptedPrompter prompts;
    // The file's path and the database's reason stand around it.
    prompts.expectMessageContaining(QStringLiteral(" is damaged; the file may be corrupt:"));
    prompts.expectMessage(QStringLiteral("may be your database is corrupt , do you want to repair"),
                          ui::No);
    prompts.expectMessage(QStringLiteral("do you want to select existing database"), ui::Yes);
    testsupport::whenShown(QStringLiteral("Form5"), [](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    });
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_EQ(shell::MainWindow(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(database));
}

// Damage that came after the day's full check is met by the start-up's first read
// of the damaged table: it takes the same questions as damage the check finds.
TEST_F(StartupRestore, DamageMetAfterTheDaysCheckTakesTheRepairQuestions) {
    dbtoolstest::installFresh(folder);
    dbtoolstest::closeProgram();
    const QString database = folder.file(QStringLiteral("Corvantis.mdb"));
    dbtoolstest::damageLeafPage(database, QStringLiteral("systun"), 2);
    // Closed as a clean end leaves it: checked today, not marked in use.
    ASSERT_TRUE(QFileInfo::exists(database + QStringLiteral(".checked")));
    QFile::remove(database + QStringLiteral(".inuse"));
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("database disk image is malformed"));
    prompts.expectMessage(QStringLiteral("may be your database is corrupt , do you want to repair"),
                          ui::No);
    prompts.expectMessage(QStringLiteral("do you want to select existing database"), ui::No);
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_EQ(shell::MainWindow(), nullptr);
}
