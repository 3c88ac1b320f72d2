#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/Conversions.h"
#include "app/core/LoginLog.h"
#include "app/core/Settings.h"
#include "app/core/WaitWindows.h"
#include "platform/base/ProgramFolder.h"
#include "support/ReadOnlyPath.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

const QString kTakeBackupFirst = QStringLiteral(
    "Please first take Backup of your database before trying this option. Also make sure that no "
    "other user is using the software. Also if you are running under multiuser envirnment, Please "
    "close packages in all other machines. \r\n (It is required to run this option from server "
    "machine only). \r\nDo you want to continue?");

class Maintenance : public ::testing::Test {
protected:
    void SetUp() override {
        base::ProgramFolder::setPath(folder.path());
        conn = folder.openLocalDatabase();
        coretest::createSettingsTables(*conn);
        conn->execute(QStringLiteral("create table patient (code varchar(10), name varchar(50))"));
        for (int i = 0; i < 200; ++i)
            conn->execute(QStringLiteral("insert into patient values (?, ?)"),
                          {QStringLiteral("P%1").arg(i), QString(40, QLatin1Char('x'))});
        core::app().sharedConnection = conn;
        core::app().databaseType = QStringLiteral("ACCESS");
        core::app().currentUserName = QStringLiteral("ADMIN");
        core::SettingsCachePtr()->clear();
    }
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().databaseType = QStringLiteral("ACCESS");
        core::SettingsCachePtr()->clear();
        base::ProgramFolder::reset();
    }
    int backupRows() {
        if (!conn->tableExists(QStringLiteral("Data_Backup_Info"))) return 0;
        return int(core::ToDbl(
            conn->query(QStringLiteral("select count(*) from Data_Backup_Info")).value(0)));
    }
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

}  // namespace

TEST(BackupNames, BaseNamesAndPaths) {
    EXPECT_EQ(core::BackupFileName(QStringLiteral(" C:\\Lab\\Corvantis ")),
              QStringLiteral("Corvantis"));
    EXPECT_EQ(core::BackupFileName(QStringLiteral("/srv/lab/Corvantis")),
              QStringLiteral("Corvantis"));
    EXPECT_EQ(core::BackupFileName(QStringLiteral("labdb")), QStringLiteral("labdb"));
    testsupport::TempProgramFolder f;
    const base::DateTime at = base::DateTime::fromParts(2026, 12, 15, 14, 5);
    const QString first = core::BackupPath(
        f.path() + QStringLiteral("/"), QStringLiteral("/x/Corvantis"), at, QStringLiteral(".mdb"));
    EXPECT_EQ(first, f.file(QStringLiteral("Corvantis_15-Dec-2026(14_05_00).mdb")));
    // The year and the seconds keep other years' and other seconds' backups apart.
    EXPECT_NE(
        core::BackupPath(f.path(), QStringLiteral("Corvantis"),
                         base::DateTime::fromParts(2027, 12, 15, 14, 5), QStringLiteral(".mdb")),
        first);
    f.write(QStringLiteral("Corvantis_15-Dec-2026(14_05_00).mdb"), "x");
    // A second backup within the same second does not overwrite the first.
    EXPECT_EQ(core::BackupPath(f.path(), QStringLiteral("Corvantis"), at, QStringLiteral(".mdb")),
              f.file(QStringLiteral("Corvantis_15-Dec-2026(14_05_00)_2.mdb")));
    EXPECT_EQ(
        core::SqlServerBackupStatement(QStringLiteral("lab]db"), QStringLiteral("D:\\it's.bak")),
        QStringLiteral("BACKUP DATABASE [lab]]db] TO DISK = N'D:\\it''s.bak' WITH FORMAT"));
}

TEST_F(Maintenance, BackupOfTheOpenLocalFileIsAConsistentRecordedCopy) {
    testsupport::ScriptedPrompter prompter;
    conn->execute(QStringLiteral("insert into systun (code, value) values ('sybakdir', ?)"),
                  {folder.file(QStringLiteral("backups"))});
    core::LoadSettings();
    // The rows written so far may still stand in the write-ahead file beside the
    // database, which a copy of the file alone would miss.
    ASSERT_TRUE(QFileInfo(conn->localFilePath() + QStringLiteral("-wal")).size() > 0);
    // The progress window shows while the copy is made; the file is named afterwards,
    // as good news.
    struct ProgressSpy : QObject {
        QStringList shown;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && qobject_cast<core::msgform*>(o))
                shown << static_cast<QWidget*>(o)->windowTitle();
            return false;
        }
    } spy;
    qApp->installEventFilter(&spy);
    prompter.expectMessageContaining(QStringLiteral("Backup taken. Backup File name is "));
    ASSERT_TRUE(core::BackupDatabase());
    qApp->removeEventFilter(&spy);
    EXPECT_EQ(spy.shown, QStringList{QStringLiteral("Please wait while BAckup in progress..")});
    EXPECT_EQ(ui::iconOf(prompter.asked().back().style), ui::Information);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<core::msgform*>(w) && w->isVisible()) << "closed when done";

    const QStringList files =
        QDir(folder.file(QStringLiteral("backups"))).entryList({QStringLiteral("*.mdb")});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("Corvantis_"))) << files[0].toStdString();
    db::Connection copy;
    copy.openLocalFile(folder.file(QStringLiteral("backups/")) + files[0], false);
    EXPECT_EQ(copy.integrityCheck(), QStringLiteral("ok"));
    EXPECT_EQ(core::ToDbl(copy.query(QStringLiteral("select count(*) from patient")).value(0)),
              200);
    EXPECT_EQ(backupRows(), 1);
    db::Recordset rs =
        conn->query(QStringLiteral("select Backup_User, Backup_Path from Data_Backup_Info"));
    EXPECT_EQ(core::ToStr(rs.value(0)), QStringLiteral("ADMIN"));
    EXPECT_TRUE(core::ToStr(rs.value(1)).endsWith(files[0]));
    // The file held alone for the copy is let go: another program saves at once.
    QProcess other;
    other.start(QStringLiteral("sqlite3"),
                {conn->localFilePath(), QStringLiteral(".timeout 2000"),
                 QStringLiteral("insert into patient values ('P-OTHER', 'saved')")});
    ASSERT_TRUE(other.waitForFinished(30000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    EXPECT_EQ(core::ToDbl(conn->query(QStringLiteral("select count(*) from patient")).value(0)),
              201);
}

// The backup folder of the settings, read from the program folder whatever folder
// the program was started from; the backup lands there whole, under its own name
// only (nothing is left under the temporary one).
TEST_F(Maintenance, ARelativeBackupFolderIsTakenFromTheProgramFolder) {
    QTemporaryDir startedFrom;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(startedFrom.path()));
    const QString elsewhere = startedFrom.filePath(QStringLiteral("abs"));
    struct Case {
        QString setting, folder;
    };
    const Case cases[] = {
        {QString(), folder.path()},
        {QStringLiteral("backups"), folder.file(QStringLiteral("backups"))},
        {QStringLiteral(" ./daily/../backups/ "), folder.file(QStringLiteral("backups"))},
        {elsewhere, elsewhere},
    };
    conn->execute(QStringLiteral("insert into systun (code, value) values ('sybakdir', '')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        conn->execute(QStringLiteral("update systun set value = ? where code = 'sybakdir'"),
                      {c.setting});
        core::LoadSettings();
        EXPECT_EQ(core::BackupFolder(), QDir::cleanPath(c.folder));
    }
    conn->execute(QStringLiteral("update systun set value = 'backups' where code = 'sybakdir'"));
    core::LoadSettings();
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessageContaining(QStringLiteral("Backup taken. Backup File name is ") +
                                     folder.file(QStringLiteral("backups/Corvantis_")));
    ASSERT_TRUE(core::BackupDatabase());
    EXPECT_FALSE(QFileInfo::exists(startedFrom.filePath(QStringLiteral("backups"))));
    EXPECT_EQ(QDir(folder.file(QStringLiteral("backups"))).entryList(QDir::Files).size(), 1);
    ASSERT_TRUE(QDir::setCurrent(before));
}

TEST_F(Maintenance, NoBackupIsReportedOrRecordedWhereNoneIsMade) {
    testsupport::ScriptedPrompter prompter;
    core::app().databaseType = QStringLiteral("MYSQL");
    prompter.expectMessage(
        QStringLiteral("The program cannot take a backup of a MYSQL database. Please use the "
                       "backup tools of the database server."));
    EXPECT_FALSE(core::BackupDatabase());
    core::app().databaseType = QStringLiteral("ACCESS");
    EXPECT_EQ(backupRows(), 0);
}

TEST_F(Maintenance, CompactionAsksThreeTimesAndReportsWhatItDid) {
    testsupport::ScriptedPrompter prompter;
    // The file open in the program is refused.
    prompter.expectMessage(kTakeBackupFirst, ui::Yes)
        .expectMessage(QStringLiteral("Please Close all the windows in the package before Start, "
                                      "Do you want to continue?"),
                       ui::Yes)
        .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes)
        .expectMessageContaining(QStringLiteral("is open in this program"));
    EXPECT_FALSE(core::CompactDatabase(QStringLiteral("Corvantis.mdb")));

    conn->execute(QStringLiteral("delete from patient where code <> 'P1'"));
    core::app().sharedConnection.reset();
    conn->close();
    // No to the third question ends it without a word.
    prompter.expectMessage(kTakeBackupFirst, ui::Yes)
        .expectMessage(QStringLiteral("Please Close all the windows in the package before Start, "
                                      "Do you want to continue?"),
                       ui::Yes)
        .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::No);
    EXPECT_FALSE(core::CompactDatabase(QStringLiteral("Corvantis.mdb")));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Corvantis.mdc"))));

    prompter.expectMessage(kTakeBackupFirst, ui::Yes)
        .expectMessage(QStringLiteral("Please Close all the windows in the package before Start, "
                                      "Do you want to continue?"),
                       ui::Yes)
        .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes)
        .expectMessageContaining(QStringLiteral("Success fully compacted Data"));
    EXPECT_TRUE(core::CompactDatabase(QStringLiteral("Corvantis.mdb")));
    const QString report = prompter.messages().last();
    EXPECT_TRUE(report.contains(QStringLiteral("Integrity check: ok"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("BeforeRepair"))) << report.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Corvantis.mdc"))))
        << "the compacted copy took the database's name";
    const QStringList old =
        QDir(folder.path()).entryList({QStringLiteral("CorvantisBeforeRepair*.old")});
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old[0].size(), QStringLiteral("CorvantisBeforeRepair1512.old").size());

    db::Connection reopened;
    reopened.openLocalFile(folder.file(QStringLiteral("Corvantis.mdb")), false);
    EXPECT_EQ(reopened.integrityCheck(), QStringLiteral("ok"));
    EXPECT_EQ(core::ToDbl(reopened.query(QStringLiteral("select count(*) from patient")).value(0)),
              1);
}

// "Compact database" on the open local database: the temporary tables go, the file is
// compacted for real with the shared connection closed meanwhile and opened again, and
// the sizes are told.
TEST_F(Maintenance, BackupAndCompactCompactsTheOpenDatabaseAndOpensItAgain) {
    for (const char* t : {"XTREP1", "xtrep2", "myXTtable"})
        conn->execute(QStringLiteral("create table %1 (a integer)").arg(QLatin1String(t)));
    conn->execute(QStringLiteral("insert into XTREP1 values (1)"));
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage(kTakeBackupFirst, ui::Yes)
        .expectMessage(QStringLiteral("Please Close all the windows in the package before Start, "
                                      "Do you want to continue?"),
                       ui::Yes)
        .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::No);
    EXPECT_FALSE(core::BackupAndCompact());
    EXPECT_TRUE(conn->tableExists(QStringLiteral("XTREP1"))) << "No touches nothing";

    conn->execute(QStringLiteral("delete from patient where code <> 'P1'"));
    const qint64 before = QFileInfo(conn->localFilePath()).size() +
                          QFileInfo(conn->localFilePath() + QStringLiteral("-wal")).size();
    prompter.expectMessage(kTakeBackupFirst, ui::Yes)
        .expectMessage(QStringLiteral("Please Close all the windows in the package before Start, "
                                      "Do you want to continue?"),
                       ui::Yes)
        .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes)
        .expectMessageContaining(QStringLiteral("Success fully compacted Data"));
    ASSERT_TRUE(core::BackupAndCompact());
    const QString report = prompter.messages().last();
    EXPECT_TRUE(report.contains(QStringLiteral("Size before: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Integrity check: ok"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("re-run"))) << "the program goes on";
    ASSERT_TRUE(conn->isOpen()) << "the shared connection is open again";
    EXPECT_FALSE(conn->tableExists(QStringLiteral("XTREP1")));
    EXPECT_FALSE(conn->tableExists(QStringLiteral("xtrep2")));
    EXPECT_TRUE(conn->tableExists(QStringLiteral("myXTtable")));
    EXPECT_EQ(core::ToDbl(conn->query(QStringLiteral("select count(*) from patient")).value(0)), 1);
    EXPECT_LT(QFileInfo(conn->localFilePath()).size(), before);
    const QString old =
        folder.file(QStringLiteral("Corvantis") +
                    QDate::currentDate().toString(QStringLiteral("ddMM")) + QStringLiteral(".old"));
    EXPECT_TRUE(QFileInfo::exists(old));
    conn->execute(QStringLiteral("insert into patient values ('P2', 'after')"));
}

// Notes, at every message, the wait windows on the screen and the pointer.
class WaitWatchingPrompter : public testsupport::ScriptedPrompter {
public:
    ui::Answer message(const QString& prompt, int style, const QString& title) override {
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<core::frmwaitcap*>(w) && w->isVisible()) shown << w->windowTitle();
        const QCursor* c = QApplication::overrideCursor();
        seen << shown.join(QStringLiteral(",")) +
                    (c && c->shape() == Qt::WaitCursor ? QStringLiteral(" [wait]") : QString());
        return ScriptedPrompter::message(prompt, style, title);
    }
    QStringList seen;
};

TEST_F(Maintenance, CompactionShowsTheWaitWindowUntilItsWorkIsOver) {
    WaitWatchingPrompter prompter;
    prompter.expectMessage(kTakeBackupFirst, ui::Yes)
        .expectMessage(QStringLiteral("Please Close all the windows in the package before Start, "
                                      "Do you want to continue?"),
                       ui::Yes)
        .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes)
        .expectMessageContaining(QStringLiteral("is open in this program"));
    EXPECT_FALSE(core::CompactDatabase(QStringLiteral("Corvantis.mdb")));
    EXPECT_EQ(prompter.seen, (QStringList{"", "", "", QStringLiteral("Please wait... [wait]")}));

    core::app().sharedConnection.reset();
    conn->close();
    prompter.seen.clear();
    prompter.expectMessage(kTakeBackupFirst, ui::Yes)
        .expectMessage(QStringLiteral("Please Close all the windows in the package before Start, "
                                      "Do you want to continue?"),
                       ui::Yes)
        .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes)
        .expectMessageContaining(QStringLiteral("Success fully compacted Data"));
    EXPECT_TRUE(core::CompactDatabase(QStringLiteral("Corvantis.mdb")));
    // The result is told once the window is gone and the pointer is back.
    EXPECT_EQ(prompter.seen.last(), QString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Maintenance, LoginTableAndErpNames) {
    core::EnsureLoginLogTable();
    ASSERT_TRUE(conn->tableExists(QStringLiteral("progLoginStat")));
    EXPECT_EQ(conn->columns(QStringLiteral("progLoginStat")).size(), 10u);
    conn->execute(QStringLiteral("drop table progLoginStat"));
    conn->execute(QStringLiteral(
        "create table progLoginStat (code char(10) not null, progLogID varchar(20))"));
    conn->execute(QStringLiteral("insert into progLoginStat values ('S0000001', 'ADMIN')"));
    core::EnsureLoginLogTable();
    EXPECT_EQ(conn->columns(QStringLiteral("progLoginStat")).size(), 10u);
    EXPECT_EQ(
        core::ToStr(conn->query(QStringLiteral("select progLogID from progLoginStat")).value(0)),
        QStringLiteral("ADMIN"));

    EXPECT_EQ(core::ToStr(core::ErpTableName(0)), QStringLiteral("ERP_LEDGERS"));
    EXPECT_EQ(core::ToStr(core::ErpTableName(15)), QStringLiteral("ERP_store_itemmaster"));
    EXPECT_EQ(core::ToStr(core::ErpTableName(17)), QStringLiteral("ERP_costcentermast"));
    for (int i : {3, 18, -1}) EXPECT_TRUE(core::ErpTableName(i).isEmpty()) << i;
}

namespace {

QByteArray sha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// Every row of a table, read in the order of every column, as one text.
QString tableRows(db::Connection& c, const QString& table) {
    QStringList cols;
    for (const db::ColumnInfo& col : c.columns(table)) cols << col.name;
    db::Recordset rs = c.query(QStringLiteral("select * from ") + table +
                               QStringLiteral(" order by ") + cols.join(QLatin1Char(',')));
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int k = 0; k < rs.fieldCount(); ++k) out << rs.cell(r, k).toText();
    return out.join(QLatin1Char('|'));
}

struct SeamsReset {
    ~SeamsReset() { core::compactionSeams() = {}; }
};

}  // namespace

// Whatever goes wrong during a compaction, the database file stays byte for byte
// as it was and opens with its rows; the copy aside, once made, is kept.
TEST_F(Maintenance, CompactionFaultsLeaveTheDatabaseAsItWas) {
    SeamsReset reset;
    const QString database = folder.file(QStringLiteral("Corvantis.mdb"));
    const QString old =
        folder.file(QStringLiteral("CorvantisBeforeRepair") +
                    QDate::currentDate().toString(QStringLiteral("ddMM")) + QStringLiteral(".old"));
    core::app().sharedConnection.reset();
    conn->close();
    std::unique_ptr<testsupport::ReadOnlyPath> readOnly;
    std::unique_ptr<db::Connection> other;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
        bool copyAsideKept;
    };
    const std::vector<Case> cases = {
        {"compacted copy found damaged",
         [] {
             core::compactionSeams().beforeCheck = [](const QString& compacted) {
                 QFile f(compacted);
                 ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                 f.seek(f.size() / 2);
                 f.write(QByteArray(int(f.size() / 2), '\xff'));
             };
         },
         QStringLiteral("The compacted copy of "), true},
        {"compacted copy lacking rows",
         [] {
             core::compactionSeams().beforeCheck = [](const QString& compacted) {
                 db::Connection c;
                 c.openLocalFile(compacted, false);
                 c.execute(QStringLiteral("delete from patient where code = 'P7'"));
                 c.close();
             };
         },
         QStringLiteral("table patient holds 199 rows of 200"), true},
        {"folder read-only after the copy aside",
         [&] {
             core::compactionSeams().afterCopyAside = [&](const QString&) {
                 readOnly = std::make_unique<testsupport::ReadOnlyPath>(folder.path());
             };
         },
         QStringLiteral("unable to open database: "), true},
        {"replacement failing",
         [] {
             core::compactionSeams().replace = [](const QString& from, const QString&) {
                 QFile f(from);
                 ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                 f.resize(f.size() / 2);
                 throw base::Error(75, QStringLiteral("Disk full while writing"));
             };
         },
         QStringLiteral("Disk full while writing"), true},
        {"too little free space",
         [] { core::compactionSeams().freeBytes = [](const QString&) { return qint64(3) << 20; }; },
         QStringLiteral("There is not enough free disk space to compact the database: it needs "),
         false},
        {"another program holds the file open",
         [&] {
             other = std::make_unique<db::Connection>();
             other->openLocalFile(database, false);
             other->query(QStringLiteral("select count(*) from patient"));
         },
         QStringLiteral(" is in use by another program or workstation."), false},
    };
    // Big enough for the free-space case to need more than it is given.
    {
        db::Connection c;
        c.openLocalFile(database, false);
        c.execute(QStringLiteral("create table filler (t memo)"));
        for (int i = 0; i < 20; ++i)
            c.execute(QStringLiteral("insert into filler values (?)"),
                      {QString(100000, QLatin1Char('a' + i))});
        c.close();
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QByteArray before = sha256(database);
        QFile::remove(old);
        k.arrange();
        testsupport::ScriptedPrompter prompter;
        prompter.expectMessage(kTakeBackupFirst, ui::Yes)
            .expectMessage(
                QStringLiteral("Please Close all the windows in the package before Start, Do "
                               "you want to continue?"),
                ui::Yes)
            .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes)
            .expectMessageContaining(k.message);  // the paths, sizes and reasons around it
        if (std::string(k.name) == "folder read-only after the copy aside") {
            testsupport::ReadOnlyPath probe(folder.path());
            if (!probe.active()) continue;
        }
        EXPECT_FALSE(core::CompactDatabase(QStringLiteral("Corvantis.mdb")));
        readOnly.reset();
        core::compactionSeams() = {};
        if (k.name == std::string("too little free space")) {
            const QString told = prompter.messages().last();
            EXPECT_TRUE(told.contains(QStringLiteral(" MB, the disk has 3.0 MB free")))
                << told.toStdString();
        }
        if (other) other->close();
        other.reset();
        // A rename that fails comes after the held file was made one file for it (its
        // header says so); its rows and soundness are checked below.
        if (k.name != std::string("replacement failing")) {
            EXPECT_EQ(sha256(database), before);
        }
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Corvantis.mdc"))));
        EXPECT_EQ(QFileInfo::exists(old), k.copyAsideKept);
        db::Connection c;
        c.openLocalFile(database, false);
        EXPECT_EQ(c.integrityCheck(), QStringLiteral("ok"));
        EXPECT_EQ(core::ToDbl(c.query(QStringLiteral("select count(*) from patient")).value(0)),
                  200);
        c.close();
        if (k.copyAsideKept) {
            db::Connection copy;
            copy.openLocalFile(old, false);
            EXPECT_EQ(copy.integrityCheck(), QStringLiteral("ok"));
            EXPECT_EQ(
                core::ToDbl(copy.query(QStringLiteral("select count(*) from patient")).value(0)),
                200);
        }
    }
}

// A compaction after a large delete leaves a smaller file with every row of every
// table as it stood, the last row still in the write-ahead file included, and a
// copy aside that is one sound file holding the rows of before.
TEST_F(Maintenance, CompactionKeepsEveryRowAndASoundCopyAside) {
    conn->execute(QStringLiteral("create table filler (t memo, n double)"));
    for (int i = 0; i < 30; ++i)
        conn->execute(QStringLiteral("insert into filler values (?, ?)"),
                      {QString(50000, QLatin1Char('a' + i % 26)), 0.1 * i});
    conn->execute(QStringLiteral("delete from filler where n > 0.15"));
    conn->execute(QStringLiteral("insert into patient values ('P''Q', ' µmol/L ')"));
    const QString database = folder.file(QStringLiteral("Corvantis.mdb"));
    const QString patients = tableRows(*conn, QStringLiteral("patient"));
    const QString fillers = tableRows(*conn, QStringLiteral("filler"));
    core::app().sharedConnection.reset();
    conn->close();
    const qint64 size = QFileInfo(database).size();
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage(kTakeBackupFirst, ui::Yes)
        .expectMessage(
            QStringLiteral("Please Close all the windows in the package before Start, Do "
                           "you want to continue?"),
            ui::Yes)
        .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes)
        .expectMessageContaining(QStringLiteral("Success fully compacted Data"));
    ASSERT_TRUE(core::CompactDatabase(QStringLiteral("Corvantis.mdb")));
    EXPECT_LT(QFileInfo(database).size(), size);
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
    const QString old =
        folder.file(QStringLiteral("CorvantisBeforeRepair") +
                    QDate::currentDate().toString(QStringLiteral("ddMM")) + QStringLiteral(".old"));
    EXPECT_FALSE(QFileInfo::exists(old + QStringLiteral("-wal")));
    for (const QString& file : {database, old}) {
        SCOPED_TRACE(file.toStdString());
        db::Connection c;
        c.openLocalFile(file, false);
        EXPECT_EQ(c.integrityCheck(), QStringLiteral("ok"));
        EXPECT_EQ(tableRows(c, QStringLiteral("patient")), patients);
        EXPECT_EQ(tableRows(c, QStringLiteral("filler")), fillers);
    }
}

namespace {

// Another program on the same file saving bookings, each with its two test rows in
// one transaction, until it is stopped.
class SavingWorkstation {
public:
    explicit SavingWorkstation(const QString& database) {
        QString script = QStringLiteral(".timeout 10000\n");
        for (int i = 0; i < 20000; ++i)
            script += QStringLiteral(
                          "begin immediate; insert into labm values ('L%1', 'P%1'); insert into "
                          "labtest values ('L%1', 'T1'); insert into labtest values ('L%1', "
                          "'T2'); commit;\n")
                          .arg(i);
        process_.start(QStringLiteral("sqlite3"), {database});
        process_.write(script.toUtf8());
        process_.closeWriteChannel();
    }
    ~SavingWorkstation() {
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
};

}  // namespace

TEST_F(Maintenance, ABackupTakenWhileAnotherProgramSavesHoldsEveryBookingWhole) {
    conn->execute(QStringLiteral("create table labm (labno varchar(10), pcode varchar(10))"));
    conn->execute(QStringLiteral("create table labtest (labno varchar(10), tcode varchar(10))"));
    conn->execute(QStringLiteral("insert into systun (code, value) values ('sybakdir', ?)"),
                  {folder.file(QStringLiteral("backups"))});
    core::LoadSettings();
    auto bookings = [](db::Connection& c) {
        return core::ToDbl(c.query(QStringLiteral("select count(*) from labm")).value(0));
    };
    SavingWorkstation other(conn->localFilePath());
    // The backup starts once the other program has saved a good many.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bookings(*conn) >= 500; }, 30000));
    const double before = bookings(*conn);
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessageContaining(QStringLiteral("Backup taken. Backup File name is "));
    ASSERT_TRUE(core::BackupDatabase());
    EXPECT_LT(before, 20000) << "the other program was still saving";

    // Restored into a fresh folder, as the restore screen would put it in place.
    const QStringList files =
        QDir(folder.file(QStringLiteral("backups"))).entryList({QStringLiteral("*.mdb")});
    ASSERT_EQ(files.size(), 1);
    testsupport::TempProgramFolder fresh;
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("backups/")) + files[0],
                            fresh.file(QStringLiteral("Corvantis.mdb"))));
    db::Connection restored;
    restored.openLocalFile(fresh.file(QStringLiteral("Corvantis.mdb")), false);
    EXPECT_EQ(restored.integrityCheck(), QStringLiteral("ok"));
    EXPECT_GE(bookings(restored), before);
    // No booking without its two test rows, and no test row without its booking.
    EXPECT_EQ(core::ToDbl(restored
                              .query(QStringLiteral(
                                  "select count(*) from labm where (select count(*) from labtest "
                                  "where labtest.labno = labm.labno) <> 2"))
                              .value(0)),
              0);
    EXPECT_EQ(core::ToDbl(restored.query(QStringLiteral("select count(*) from labtest")).value(0)),
              2 * bookings(restored));
}
