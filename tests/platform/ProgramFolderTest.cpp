#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/base/ProgramFolder.h"

namespace {

uint modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

void makeFile(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// The mask the test binary runs with, put back after each test: the program's
// own changes it for the whole process.
class ProgramFolderModes : public ::testing::Test {
protected:
    void SetUp() override {
        users_ = ::umask(022);
        ::umask(users_);
        hadHome_ = qEnvironmentVariableIsSet("CORVANTIS_HOME");
        home_ = qgetenv("CORVANTIS_HOME");
    }
    void TearDown() override {
        ::umask(users_);
        if (hadHome_)
            qputenv("CORVANTIS_HOME", home_);
        else
            qunsetenv("CORVANTIS_HOME");
        base::ProgramFolder::reset();
    }
    // What the user's other programs make a file with.
    uint usualMode() const { return 0666 & ~uint(users_); }

    mode_t users_ = 022;
    bool hadHome_ = false;
    QByteArray home_;
};

}  // namespace

// The executable's folder is the program folder only for a copy the user unpacked
// into a folder of their own; an installed program writes into the user's data
// folder, root's own after `sudo apt install` too.
TEST(ProgramFolderRule, OnlyAnUnpackedCopyOfTheUsersOwnKeepsItsFilesBesideIt) {
    struct Case {
        const char* executable;
        uint fileOwner, folderOwner;
        bool writable;
        uint user;
        bool serves;
    };
    const Case cases[] = {
        {"/usr/bin/Corvantis318", 0, 0, true, 0, false},  // root after installing the package
        {"/usr/bin/Corvantis318", 0, 0, false, 1000, false},
        {"/usr/local/bin/Corvantis318", 1000, 1000, true, 1000, false},
        {"/opt/Corvantis318/bin/Corvantis318", 1000, 1000, true, 1000, false},
        {"/opt/Corvantis318", 1000, 1000, true, 1000, false},
        {"/home/lab/Corvantis318/Corvantis318", 1000, 1000, true, 1000, true},
        {"/home/lab/Corvantis318/Corvantis318", 1000, 1000, true, 0, false},  // root, a lab's copy
        {"/home/lab/Corvantis318/Corvantis318", 1000, 1000, false, 1000, false},
        {"/srv/shared/Corvantis318", 1000, 0, true, 1000, false},  // another account's folder
        {"/srv/shared/Corvantis318", 0, 1000, true, 1000, false},  // another account's program
        {"/usrlocal/Corvantis318", 1000, 1000, true, 1000, true},  // no prefix, only a likeness
        {"/optical/Corvantis318", 1000, 1000, true, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.executable) + " run by " + std::to_string(c.user));
        EXPECT_EQ(base::ProgramFolder::servesAsProgramFolder(
                      QLatin1String(c.executable), c.fileOwner, c.folderOwner, c.writable, c.user),
                  c.serves);
    }
}

// The same rule on real files: the path the file system resolves counts, so a link
// of the user's own to an installed program is an installed program.
TEST(ProgramFolderRule, TheResolvedPathOfARealExecutableDecides) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Corvantis318"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    EXPECT_TRUE(base::ProgramFolder::servesAsProgramFolder(copy));
    const QString link = dir.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/env"), link));
    EXPECT_FALSE(base::ProgramFolder::servesAsProgramFolder(link));
    EXPECT_FALSE(base::ProgramFolder::servesAsProgramFolder(QStringLiteral("/usr/bin/env")));
    EXPECT_FALSE(base::ProgramFolder::servesAsProgramFolder(dir.filePath(QStringLiteral("none"))));
}

// A folder the program makes is its user's alone, and so is every file made after
// the start-up's call; a folder the user names keeps its mode, and the files in it
// are no more open than it is.
TEST_F(ProgramFolderModes, FilesArePrivateUnlessTheNamedFolderIsShared) {
    QTemporaryDir dir;
    struct Case {
        const char* folder;
        int folderMode;  // -1: the folder does not exist yet, the program makes it
        uint fileMode, madeFolderMode;
    };
    const Case cases[] = {
        {"made", -1, 0600, 0700},
        {"private", 0700, 0600, 0700},
        {"group", 0750, 0640 & usualMode(), 0750 & (0777 & ~uint(users_))},
        {"open", 0755, 0644 & usualMode(), 0755 & (0777 & ~uint(users_))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = dir.filePath(QLatin1String(c.folder));
        if (c.folderMode >= 0) {
            ASSERT_TRUE(QDir().mkdir(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(c.folderMode)), 0);
        }
        qputenv("CORVANTIS_HOME", QFile::encodeName(folder));
        base::ProgramFolder::reset();
        ::umask(users_);
        base::ProgramFolder::keepFilesPrivate();
        EXPECT_EQ(base::ProgramFolder::path(), folder);
        EXPECT_EQ(modeOf(folder), c.folderMode >= 0 ? uint(c.folderMode) : 0700u);
        makeFile(base::ProgramFolder::file(QStringLiteral("Error.txt")));
        EXPECT_EQ(modeOf(base::ProgramFolder::file(QStringLiteral("Error.txt"))), c.fileMode);
        ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("backups")));
        EXPECT_EQ(modeOf(QDir(folder).filePath(QStringLiteral("backups"))), c.madeFolderMode);
    }
}

// A file the user saves where they chose gets the mode their other programs give;
// in the program folder it stays private, and a file that exists keeps its mode.
TEST_F(ProgramFolderModes, AFileSavedWhereTheUserChoseHasTheUsersUsualMode) {
    QTemporaryDir home, elsewhere;
    qputenv("CORVANTIS_HOME", QFile::encodeName(home.path()));
    base::ProgramFolder::reset();
    base::ProgramFolder::keepFilesPrivate();
    const QString outside = elsewhere.filePath(QStringLiteral("LabReport_LB1.pdf"));
    const QString inside = home.filePath(QStringLiteral("Report.pdf"));
    const QString kept = elsewhere.filePath(QStringLiteral("kept.pdf"));
    makeFile(kept);
    ASSERT_EQ(modeOf(kept), 0600u);
    for (const QString& path : {outside, inside, kept}) {
        const base::UsualFileMode mode(path);
        makeFile(path);
    }
    EXPECT_EQ(modeOf(outside), usualMode());
    EXPECT_EQ(modeOf(inside), 0600u);
    EXPECT_EQ(modeOf(kept), 0600u);
    // Once the file is written the program's own mask holds again.
    makeFile(elsewhere.filePath(QStringLiteral("later")));
    EXPECT_EQ(modeOf(elsewhere.filePath(QStringLiteral("later"))), 0600u);
}
