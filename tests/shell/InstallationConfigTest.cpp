// The installation's key and Corvantis.conf: made once, owner-only, and never
// replaced by built-in values in silence.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>

#include "app/core/AppState.h"
#include "app/shell/InstallationConfig.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"
#include "platform/crypto/SecretBox.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

using shell::InstallationConfig;

unsigned modeOf(const QString& path) {
    struct stat st {};
    if (::stat(path.toLocal8Bit().constData(), &st) != 0) return 07777;
    return st.st_mode & 0777;
}

base::Error errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::Error& e) {
        return e;
    }
    return base::Error(0, QString(), QString());
}

TEST(InstallationConfig, ANewInstallationGetsItsKeyAndItsStartingValuesSealed) {
    testsupport::TempProgramFolder folder;
    InstallationConfig::prepare();
    EXPECT_EQ(modeOf(folder.file("Corvantis.key")), 0600u);
    EXPECT_EQ(modeOf(folder.file("Corvantis.conf")), 0600u);
    const QString conf = folder.read("Corvantis.conf");
    EXPECT_FALSE(conf.contains("corvlabs", Qt::CaseInsensitive)) << conf.toStdString();
    EXPECT_FALSE(conf.contains("KESTRAL7", Qt::CaseInsensitive));
    EXPECT_EQ(InstallationConfig::bootstrapLogin(), "corvlabs");
    EXPECT_EQ(InstallationConfig::defaultLogin(), "KESTRAL7");
    EXPECT_EQ(InstallationConfig::databasePassword(), "");

    InstallationConfig::setDatabasePassword("Zx9;secret}Pw");
    EXPECT_EQ(InstallationConfig::databasePassword(), "Zx9;secret}Pw");
    EXPECT_FALSE(folder.read("Corvantis.conf").contains("secret"));
    EXPECT_EQ(modeOf(folder.file("Corvantis.conf")), 0600u);
}

TEST(InstallationConfig, AValueThatDoesNotOpenIsNamedWithBothFilesAndNoDefaultIsTaken) {
    testsupport::TempProgramFolder folder;
    InstallationConfig::setDatabasePassword("Hosp1tal2024xy");
    const QString key = folder.file("Corvantis.key");
    const QString conf = folder.file("Corvantis.conf");

    // The key lost: nothing is made anew in its place.
    ASSERT_TRUE(QFile::rename(key, key + ".away"));
    base::Error e = errorOf([] { InstallationConfig::prepare(); });
    EXPECT_EQ(e.number(), 53);
    EXPECT_TRUE(e.description().contains(key)) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains(conf));
    EXPECT_EQ(errorOf([] { InstallationConfig::bootstrapLogin(); }).number(), 53);
    EXPECT_EQ(errorOf([] { InstallationConfig::databasePassword(); }).number(), 53);
    EXPECT_FALSE(QFile::exists(key));

    // Another installation's key: the value that does not open is named.
    crypto::createKeyFile();
    e = errorOf([] { InstallationConfig::prepare(); });
    EXPECT_EQ(e.number(), 5);
    EXPECT_TRUE(e.description().contains("bootstrapLogin")) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains(conf));
    EXPECT_TRUE(e.description().contains(key));
    EXPECT_EQ(errorOf([] { InstallationConfig::databasePassword(); }).number(), 5);

    // This installation's key put back: everything reads again.
    ASSERT_TRUE(QFile::remove(key));
    ASSERT_TRUE(QFile::rename(key + ".away", key));
    EXPECT_EQ(InstallationConfig::databasePassword(), "Hosp1tal2024xy");
}

TEST(InstallationConfig, AValueWrittenInClearIsSealedAndTheFileMadeOwnerOnly) {
    testsupport::TempProgramFolder folder;
    crypto::createKeyFile();
    // As an administrator, or an older version, may have left it.
    folder.write("Corvantis.conf", "[General]\ndatabasePassword=\"Plain4pw\"\n");
    QFile::setPermissions(folder.file("Corvantis.conf"), QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner |
                                                             QFileDevice::ReadOther);
    InstallationConfig::prepare();
    EXPECT_EQ(modeOf(folder.file("Corvantis.conf")), 0600u);
    EXPECT_FALSE(folder.read("Corvantis.conf").contains("Plain4pw"));
    EXPECT_EQ(InstallationConfig::databasePassword(), "Plain4pw");
    EXPECT_EQ(InstallationConfig::bootstrapLogin(), "corvlabs");
}

// A new workstation's file, written by hand before its first start: no key, the
// database password in clear. Its key is made, the value sealed and kept, the
// others given their starting values. A file holding a sealed value among clear
// ones is another installation's: it is refused and no key is made beside it.
TEST(InstallationConfig, ANewWorkstationsFileInClearGetsItsKeyAndASealedValueWithoutOneIsRefused) {
    testsupport::TempProgramFolder folder;
    folder.write("Corvantis.conf", "databasePassword=Desk2-pass\n");
    ASSERT_FALSE(QFile::exists(folder.file("Corvantis.key")));
    InstallationConfig::prepare();
    EXPECT_TRUE(QFile::exists(folder.file("Corvantis.key")));
    EXPECT_FALSE(folder.read("Corvantis.conf").contains("Desk2-pass"));
    EXPECT_EQ(modeOf(folder.file("Corvantis.conf")), 0600u);
    EXPECT_EQ(InstallationConfig::databasePassword(), "Desk2-pass");
    EXPECT_EQ(InstallationConfig::bootstrapLogin(), "corvlabs");

    // The sealed file copied to a workstation without its key, an edited line in clear.
    QString copied = folder.read("Corvantis.conf");
    copied.replace(QRegularExpression("databasePassword=[^\n]*"), "databasePassword=Other-pass");
    ASSERT_TRUE(QFile::remove(folder.file("Corvantis.key")));
    folder.write("Corvantis.conf", copied.toUtf8());
    const base::Error refused = errorOf([] { InstallationConfig::prepare(); });
    EXPECT_EQ(refused.number(), 53);
    EXPECT_TRUE(refused.description().startsWith("The installation key " +
                                                 folder.file("Corvantis.key") + " is missing"))
        << refused.description().toStdString();
    EXPECT_FALSE(QFile::exists(folder.file("Corvantis.key")));
    EXPECT_EQ(folder.read("Corvantis.conf"), copied);
}

TEST(InstallationConfig, TheStartUpSaysWhatIsWrongOnceAndTouchesNoDatabase) {
    testsupport::TempProgramFolder folder;
    core::app().sharedConnection.reset();
    shell::RegisterShellWindows();
    InstallationConfig::prepare();
    ASSERT_TRUE(QFile::remove(folder.file("Corvantis.key")));
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("The installation key " + folder.file("Corvantis.key") +
                          " is missing, so the sealed values of " + folder.file("Corvantis.conf") +
                          " cannot be read. Put back this installation's key file; the program "
                          "does not go on with built-in values. (A new workstation's " +
                          folder.file("Corvantis.conf") +
                          " holds its values in clear, such as databasePassword=..., and no "
                          "sealed one.)");
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_FALSE(QFile::exists(folder.file("Corvantis.key")));
    EXPECT_FALSE(QFile::exists(folder.file("Corvantis.mdb")));
    EXPECT_EQ(shell::MainWindow(), nullptr);
}

}  // namespace
