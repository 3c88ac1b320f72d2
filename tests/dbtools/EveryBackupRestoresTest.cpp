// Every copy the program writes of its database, restored the way a laboratory
// restores one: a damaged Corvantis.mdb, the start-up's questions, the copy chosen
// on "Select New database", the start-up run again to the login.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "ProgramFiles.h"
#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/Conversions.h"
#include "app/core/schema/PermanentTables.h"
#include "app/dbtools/Form5.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Grid.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"
#include "support/app/ProgramLogin.h"

namespace {

using Snapshot = QMap<QString, QStringList>;

const QString kCompact1 = QStringLiteral(
    "Please first take Backup of your database before trying this option. Also make sure "
    "that no other user is using the software. Also if you are running under multiuser "
    "envirnment, Please close packages in all other machines. \r\n (It is required to run "
    "this option from server machine only). \r\nDo you want to continue?");
const QString kCompact2 = QStringLiteral(
    "Please Close all the windows in the package before Start, Do you want to continue?");

QString cellText(const base::Value& v) {
    if (v.isNullOrEmpty()) return QStringLiteral("<null>");
    if (v.isBytes()) return QStringLiteral("<bytes>") + QString::fromLatin1(v.asBytes().toHex());
    if (v.isDate()) return v.asDate().toIso();
    if (v.isDouble()) return QString::number(v.asDouble(), 'g', 17);
    return v.toText();
}

// Every permanent table's rows, each read ordered by every column.
Snapshot snapshotOf(db::Connection& c) {
    Snapshot s;
    for (const core::TableDeclaration& t : core::PermanentTables()) {
        if (!c.tableExists(t.name)) continue;
        const int columns =
            c.query(QStringLiteral("select * from ") + t.name + QStringLiteral(" where 1 = 0"))
                .fieldCount();
        QStringList order;
        for (int i = 1; i <= columns; ++i) order << QString::number(i);
        db::Recordset rs = c.query(QStringLiteral("select * from ") + t.name +
                                   QStringLiteral(" order by ") + order.join(QStringLiteral(", ")));
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << cellText(rs.value(i));
            rows << cells.join(QStringLiteral(" | "));
        }
        s.insert(t.name.toLower(), rows);
    }
    return s;
}

Snapshot snapshotOfFile(const QString& path) {
    db::Connection c;
    c.openLocalFile(path, false);
    Snapshot s = snapshotOf(c);
    c.close();
    return s;
}

// The tables whose rows differ, each with its first differing row cut short; the
// long memo would drown a plain comparison's report.
QStringList differences(const Snapshot& got, const Snapshot& want) {
    QStringList out;
    QStringList tables = got.keys() + want.keys();
    tables.removeDuplicates();
    for (const QString& t : tables) {
        const QStringList a = got.value(t), b = want.value(t);
        if (a == b) continue;
        QString first;
        for (qsizetype i = 0; i < qMax(a.size(), b.size()) && first.isEmpty(); ++i)
            if (a.value(i) != b.value(i))
                first = a.value(i).right(150) + QStringLiteral(" / ") + b.value(i).right(150);
        out << QStringLiteral("%1: %2 rows, %3 wanted; %4")
                   .arg(t)
                   .arg(a.size())
                   .arg(b.size())
                   .arg(first);
    }
    return out;
}

// Rows the start-up itself writes on the way to the login are left out of the
// comparison of a restored file with its source: the login's record, the session
// counter, the settings a start fills in, the users' passwords it hashes and the
// department flags it settles. Each copy is compared whole before it is restored.
Snapshot withoutStartupWrites(Snapshot s) {
    for (const char* t :
         {"progloginstat", "ccounter", "systun", "reposettings", "userrole", "dept"})
        s.remove(QString::fromLatin1(t));
    return s;
}

// One row of each kind of value a laboratory's database holds, in every column by
// its declared type: texts with a quote, a unit sign and blanks at both ends, Null,
// times at midnight and half a minute before it, small, negative and large numbers,
// a long memo and a blob.
void fillEveryTable(db::Connection& c) {
    const QString memo(100000, QLatin1Char('m'));
    QByteArray blob;
    for (int i = 0; i < 256; ++i) blob.append(char(i));
    c.beginTransaction();
    for (const core::TableDeclaration& t : core::PermanentTables()) {
        if (!c.tableExists(t.name)) continue;
        db::Recordset info = c.query(QStringLiteral("PRAGMA table_info(") + t.name + ")");
        QStringList names, marks;
        QList<QString> types;
        QList<bool> required;
        for (; !info.eof(); info.moveNext()) {
            names << QStringLiteral("[") + core::ToStr(info.value(1)) + QStringLiteral("]");
            types << core::ToStr(info.value(2)).toLower();
            required << (core::ToDbl(info.value(3)) != 0);
            marks << QStringLiteral("?");
        }
        const QString insert = QStringLiteral("insert into ") + t.name + QStringLiteral(" (") +
                               names.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                               marks.join(QStringLiteral(", ")) + QStringLiteral(")");
        for (int row = 0; row < 3; ++row) {
            db::Params values;
            for (int i = 0; i < types.size(); ++i) {
                const QString& type = types[i];
                const bool null = row == 2 && !required[i];
                if (null) {
                    values.push_back(base::Value::null());
                } else if (type.contains(QLatin1String("blob"))) {
                    values.push_back(blob);
                } else if (type.contains(QLatin1String("date")) ||
                           type.contains(QLatin1String("time"))) {
                    values.push_back(row == 0 ? base::DateTime::fromParts(2023, 12, 15)
                                     : row == 1
                                         ? base::DateTime::fromParts(2023, 12, 15, 23, 59, 30)
                                         : base::DateTime::fromParts(2024, 1, 1));
                } else if (type.contains(QLatin1String("int")) ||
                           type.contains(QLatin1String("counter")) ||
                           type.contains(QLatin1String("bit"))) {
                    values.push_back(row == 0 ? 1 : row == 1 ? -5 : 3);
                } else if (type.contains(QLatin1String("dec")) ||
                           type.contains(QLatin1String("num")) ||
                           type.contains(QLatin1String("real")) ||
                           type.contains(QLatin1String("doub")) ||
                           type.contains(QLatin1String("float")) ||
                           type.contains(QLatin1String("money")) ||
                           type.contains(QLatin1String("curr"))) {
                    values.push_back(row == 0 ? 0.1 : row == 1 ? -5.0 : 1e15);
                } else if (type.contains(QLatin1String("memo")) ||
                           type.contains(QLatin1String("text"))) {
                    values.push_back(row == 0 ? memo : QStringLiteral(" O'Brien µmol/L "));
                } else {
                    values.push_back(row == 0   ? QStringLiteral("O'Brien µmol/L")
                                     : row == 1 ? QStringLiteral("  both ends  ")
                                                : QStringLiteral("R%1").arg(i));
                }
            }
            c.execute(insert, values);
        }
    }
    c.commit();
}

// The one file of the folder whose name matches, besides the database itself.
QString onlyFile(const QString& folder, const QString& pattern) {
    const QStringList found = QDir(folder).entryList({pattern}, QDir::Files);
    return found.size() == 1 ? QDir(folder).filePath(found.first()) : QString();
}

class EveryBackup : public ::testing::Test {
protected:
    void SetUp() override {
        shell::RegisterShellWindows();
        core::app().sharedConnection.reset();
    }
    void TearDown() override {
        dbtoolstest::closeProgram();
        core::app().restartRequested = false;
        base::ProgramFolder::reset();
    }
    // The copy put beside a damaged Corvantis.mdb in a folder of its own and chosen
    // there as a laboratory does; the restored file's rows, read after the program
    // has closed it.
    void restoreThroughTheStartUp(const QString& copy, const Snapshot& source) {
        SCOPED_TRACE(QFileInfo(copy).fileName().toStdString());
        testsupport::TempProgramFolder other;
        makeDamagedDatabase(other);
        const QString name = QFileInfo(copy).fileName();
        ASSERT_TRUE(QFile::copy(copy, other.file(name)));
        bool chosen = false;
        {
            testsupport::ScriptedPrompter prompts;
            prompts.expectMessageContaining(
                QStringLiteral(" is damaged; the file may be corrupt:"));
            prompts.expectMessage(
                QStringLiteral("may be your database is corrupt , do you want to repair"), ui::No);
            prompts.expectMessage(QStringLiteral("do you want to select existing database"),
                                  ui::Yes);
            prompts
                .expectMessage(QStringLiteral("you selected :") + name +
                                   QStringLiteral(",database ,do you want to continue.."),
                               ui::Yes)
                .expectMessage(QStringLiteral("New Database Selected for Corvantis "));
            testsupport::whenShown(QStringLiteral("Form5"), [&chosen, name](QWidget* w) {
                auto* grid = w->findChild<ui::Grid*>(QStringLiteral("MSHFlexGrid1"));
                for (int r = 1; grid && r < grid->rows(); ++r)
                    if (grid->textMatrix(r, 1) == name) {
                        chosen = true;
                        grid->scrollTo(grid->model()->index(r, 1));
                        const QRect cell = grid->visualRect(grid->model()->index(r, 1));
                        QTest::mouseMove(grid->viewport(), cell.center());
                        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
                        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                        return;
                    }
                w->close();
            });
            testsupport::loginWhenShown("KESTRAL7", "KESTRAL7");
            ASSERT_TRUE(shell::StartupMain(QString()));
        }
        EXPECT_TRUE(chosen) << "Select New database lists the copy";
        EXPECT_EQ(core::SharedConnection().integrityCheck(), QStringLiteral("ok"));
        dbtoolstest::closeProgram();
        const QString database = other.file(QStringLiteral("Corvantis.mdb"));
        // The file alone is the database: nothing of it waits in a journal beside it.
        EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {database, QStringLiteral("PRAGMA integrity_check")});
        ASSERT_TRUE(sqlite.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(),
                  QStringLiteral("ok"));
        EXPECT_EQ(differences(withoutStartupWrites(snapshotOfFile(database)),
                              withoutStartupWrites(source)),
                  QStringList());
    }

    testsupport::TempProgramFolder folder;
};

}  // namespace

TEST_F(EveryBackup, EachCopyTheProgramWritesRestoresWholeThroughTheStartUp) {
    dbtoolstest::installFresh(folder);
    dbtoolstest::closeProgram();
    const QString database = folder.file(QStringLiteral("Corvantis.mdb"));
    base::ProgramFolder::setPath(folder.path());
    auto shared = std::make_shared<db::Connection>();
    shared->openLocalFile(database, false);
    core::app().sharedConnection = shared;
    core::app().databaseType = QStringLiteral("ACCESS");
    fillEveryTable(*shared);

    // The last booking is committed by another connection that stays open, so it
    // still lies in the write-ahead file when the backup is taken.
    db::Connection late;
    late.openLocalFile(database, false);
    late.execute(QStringLiteral("insert into labm (labno) values ('LB-LAST')"));
    ASSERT_GT(QFileInfo(database + QStringLiteral("-wal")).size(), 0);
    {
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessageContaining(QStringLiteral("Backup taken. Backup File name is "));
        ASSERT_TRUE(core::BackupDatabase());
    }
    // The backup records itself after the copy: the copy is the database before it.
    Snapshot before = snapshotOf(late);
    before.remove(QStringLiteral("data_backup_info"));
    const QString backup = onlyFile(folder.path(), QStringLiteral("Corvantis_*.mdb"));
    ASSERT_FALSE(backup.isEmpty());
    late.close();
    const Snapshot source = snapshotOf(*shared);

    {
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(kCompact1, ui::Yes)
            .expectMessage(kCompact2, ui::Yes)
            .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes)
            .expectMessageContaining(QStringLiteral("Success fully compacted Data"));
        ASSERT_TRUE(core::BackupAndCompact());
    }
    const QString old = onlyFile(folder.path(), QStringLiteral("Corvantis????.old"));
    ASSERT_FALSE(old.isEmpty());
    shared->close();
    {
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(kCompact1, ui::Yes)
            .expectMessage(kCompact2, ui::Yes)
            .expectMessage(QStringLiteral("Are you sure you want to continue?"), ui::Yes)
            .expectMessageContaining(QStringLiteral("Success fully compacted Data"));
        ASSERT_TRUE(core::CompactDatabase(QString()));
    }
    const QString beforeRepair =
        onlyFile(folder.path(), QStringLiteral("CorvantisBeforeRepair*.old"));
    ASSERT_FALSE(beforeRepair.isEmpty());
    // A restore's safety copy of the current file.
    {
        testsupport::ScriptedPrompter prompts;
        ASSERT_TRUE(dbtools::RestoreDatabaseFile(old));
    }
    const QString safety = onlyFile(folder.path(), QStringLiteral("Corvantis*.abc"));
    ASSERT_FALSE(safety.isEmpty());

    for (const QString& copy : {backup, old, beforeRepair}) {
        EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-wal")));
        EXPECT_EQ(differences(snapshotOfFile(copy), copy == backup ? before : source),
                  QStringList());
    }
    EXPECT_EQ(differences(snapshotOfFile(safety), source), QStringList());
    restoreThroughTheStartUp(backup, before);
    restoreThroughTheStartUp(old, source);
    restoreThroughTheStartUp(beforeRepair, source);

    // Select New database never lists a safety copy: it is put in place by hand.
    testsupport::TempProgramFolder other;
    ASSERT_TRUE(QFile::copy(safety, other.file(QStringLiteral("Corvantis.mdb"))));
    testsupport::loginWhenShown("KESTRAL7", "KESTRAL7");
    {
        testsupport::ScriptedPrompter prompts;
        ASSERT_TRUE(shell::StartupMain(QString()));
    }
    EXPECT_EQ(core::SharedConnection().integrityCheck(), QStringLiteral("ok"));
    dbtoolstest::closeProgram();
    EXPECT_EQ(differences(
                  withoutStartupWrites(snapshotOfFile(other.file(QStringLiteral("Corvantis.mdb")))),
                  withoutStartupWrites(source)),
              QStringList());
}
