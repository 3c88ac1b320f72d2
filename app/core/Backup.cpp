#include "Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <optional>

#include "AppState.h"
#include "ColumnValues.h"
#include "Logs.h"
#include "RowSave.h"
#include "Settings.h"
#include "SqlDialect.h"
#include "Statements.h"
#include "TableDeclarations.h"
#include "WaitWindows.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Prompter.h"

namespace core {
namespace {

QString two(int v) {
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString kilobytes(const QString& path) {
    return QString::number((QFileInfo(path).size() + 1023) / 1024) + QStringLiteral(" KB");
}

// A file copy that replaces the target, as the copy of the old file system did.
void copyOver(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw base::Error(75,
                          QStringLiteral("Path/File access error: cannot copy ") + from +
                              QStringLiteral(" to ") + to,
                          QStringLiteral("CompactDatabase"));
}

// What the repair of a damaged file kept: nothing to add for a sound one.
QString repairReport(const std::optional<QString>& unread, const QString& checkAfter) {
    if (!unread) return {};
    const QString lost = unread->isEmpty()
                             ? QStringLiteral("every row could be read")
                             : QStringLiteral("what could not be read:\r\n") + *unread;
    return QStringLiteral("\r\nThe damaged file was saved as far as it could be read; ") + lost +
           QStringLiteral("\r\nIntegrity check of the repaired file: ") + checkAfter;
}

}  // namespace

QString BackupFileName(const QString& path) {
    const QString t = path.trimmed();
    const qsizetype cut = qMax(t.lastIndexOf(QLatin1Char('\\')), t.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? t : t.mid(cut + 1);
}

QString BackupPath(const QString& folder, const QString& databaseName, const base::DateTime& at,
                   const QString& extension) {
    const QString stamp = QStringLiteral("_") + two(at.day()) + QLatin1Char('-') +
                          base::monthAbbrev(at.month()) + QLatin1Char('(') + two(at.hour()) +
                          QLatin1Char('_') + two(at.minute()) + QLatin1Char(')');
    const QString base = QDir(folder).filePath(BackupFileName(databaseName) + stamp);
    QString path = base + extension;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QLatin1Char('_') + QString::number(n) + extension;
    return path;
}

QString SqlServerBackupStatement(const QString& database, const QString& path) {
    QString name = database;
    name.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QStringLiteral("BACKUP DATABASE [") + name + QStringLiteral("] TO DISK = N") +
           db::Connection::quoteLiteral(path) + QStringLiteral(" WITH FORMAT");
}

void RecordBackup(const QString& path) {
    EnsureTable({QStringLiteral("backup_date,backup_date Datetime null"),
                 QStringLiteral("Backup_User,Backup_User varchar(50) null"),
                 QStringLiteral("Backup_Path,Backup_Path varchar(255) null")},
                QStringLiteral("Data_Backup_Info"));
    ColumnValues cols;
    AddColumnValue(cols, QStringLiteral("backup_date"), ServerNow());
    AddColumnValue(cols, QStringLiteral("Backup_User"), app().currentUserName);
    AddColumnValue(cols, QStringLiteral("Backup_Path"), path);
    if (!SaveRecord(QStringLiteral("Data_Backup_Info"), QStringLiteral("I"), cols))
        throw base::Error(
            1122,
            QStringLiteral("The backup was made but could not be recorded in Data_Backup_Info"),
            QStringLiteral("RecordBackup"));
}

bool BackupDatabase() {
    try {
        db::Connection& conn = SharedConnection();
        if (IsOracle() || IsMySql() || !(conn.isLocalFile() || IsSqlServer())) {
            // Nothing would be copied: say so, and record no backup that does not exist.
            ui::msgBox(QStringLiteral("The program cannot take a backup of a ") +
                           app().databaseType +
                           QStringLiteral(
                               " database. Please use the backup tools of the database server."),
                       ui::Exclamation);
            return false;
        }
        QString folder = GetSetting(QStringLiteral("sybakdir"));
        if (folder.trimmed().isEmpty()) folder = base::ProgramFolder::path();
        const QString extension = IsSqlServer() ? QStringLiteral(".bak") : QStringLiteral(".mdb");
        const QString path =
            BackupPath(folder.trimmed(), conn.defaultDatabase(), ServerNow(), extension);
        ui::msgBox(
            QStringLiteral(" Backup File name is ") + path +
                QStringLiteral(
                    " If you want to change the directory goto system tunning and set the backup "
                    "directory, Please note the backup is going to the server directory only, It "
                    "is highly recommendable to take the backup in some other locations. "),
            ui::Critical);
        if (IsSqlServer()) {
            conn.execute(SqlServerBackupStatement(conn.defaultDatabase(), path));
        } else {
            QDir().mkpath(QFileInfo(path).absolutePath());
            conn.backupTo(path);
        }
        RecordBackup(path);
        return true;
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("CAN'T TAKE BACK UP THERE IS AN ERROR, ") + e.description(),
                   ui::Critical);
        LogError(QStringLiteral("BackupDatabase"), false, 1, &e);
        return false;
    }
}

bool CompactDatabase(const QString& fileName) {
    const int ask = ui::YesNo + ui::Question + ui::DefaultButton2;
    if (ui::msgBox(
            QStringLiteral(
                "Please first take Backup of your database before trying this option. Also make "
                "sure that no other user is using the software. Also if you are running under "
                "multiuser envirnment, Please close packages in all other machines. ") +
                QStringLiteral("\r\n") +
                QStringLiteral(" (It is required to run this option from server machine only). ") +
                QStringLiteral("\r\n") + QStringLiteral("Do you want to continue?"),
            ask) == ui::No)
        return false;
    if (ui::msgBox(QStringLiteral("Please Close all the windows in the package before Start, Do "
                                  "you want to continue?"),
                   ask) == ui::No)
        return false;
    if (ui::msgBox(QStringLiteral("Are you sure you want to continue?"), ask) == ui::No)
        return false;

    const QString name = fileName.trimmed().isEmpty() ? QStringLiteral("Corvantis.mdb")
                                                      : QFileInfo(fileName.trimmed()).fileName();
    const QString database = base::ProgramFolder::file(name);
    const QString base =
        QDir(base::ProgramFolder::path()).filePath(QFileInfo(name).completeBaseName());
    const QString copy = base + QStringLiteral("BeforeRepair") +
                         base::DateTime::today().date().toString(QStringLiteral("ddMM")) +
                         QStringLiteral(".old");
    const QString compacted = base + QStringLiteral(".mdc");
    // The wait window stays up (with the wait cursor) until the work is over, on
    // every way out; Esc may have closed it before.
    struct WaitWindow {
        QPointer<frmwaitcap> form = CreateWaitForm();
        WaitWindow() {
            if (form) form->show();
            caption(QStringLiteral("Please wait..."));
        }
        ~WaitWindow() { close(); }
        void caption(const QString& text) {
            if (!form) return;
            form->setWindowTitle(text);
            form->repaint();
        }
        void close() {
            if (form) form->close();
            form = nullptr;
        }
    } wait;
    try {
        const db::ConnectionPtr shared = app().sharedConnection;
        if (shared && shared->isOpen() && shared->isLocalFile() &&
            QFileInfo(shared->localFilePath()).canonicalFilePath() ==
                QFileInfo(database).canonicalFilePath()) {
            ui::msgBox(
                QStringLiteral("The database ") + database +
                QStringLiteral(
                    " is open in this program; it can be compacted only before it is opened."));
            return false;
        }
        if (!QFileInfo::exists(database)) {
            ui::msgBox(QStringLiteral("File not found: ") + database);
            return false;
        }
        wait.caption(QStringLiteral("Please wait...Creating backup in ") + copy);
        copyOver(database, copy);
        // Changes still in the write-ahead file belong to the copy as well.
        if (QFileInfo::exists(database + QStringLiteral("-wal")))
            copyOver(database + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
        if (!QFileInfo::exists(copy)) return false;

        const QString before = kilobytes(database);
        QFile::remove(compacted);
        QString check;
        // Of a damaged file: what could not be read, and the check of the new file.
        std::optional<QString> unread;
        QString checkAfter;
        wait.caption(QStringLiteral("Please wait...Started Compacting"));
        {
            db::Connection c;
            c.openLocalFile(database, false);
            try {
                check = c.integrityCheck();
            } catch (const db::DbError& e) {
                check = e.description();
            }
            if (check == QLatin1String("ok")) {
                c.execute(QStringLiteral("VACUUM INTO ?"), {compacted});
            } else {
                // A damaged file does not compact (the copy reads every page): what
                // can still be read goes into the new file.
                wait.caption(QStringLiteral("Please wait...Saving what can be read"));
                unread = c.salvageInto(compacted);
                db::Connection made;
                made.openLocalFile(compacted, false);
                checkAfter = made.integrityCheck();
            }
            c.close();
        }
        QFile::remove(database + QStringLiteral("-wal"));
        QFile::remove(database + QStringLiteral("-shm"));
        wait.caption(QStringLiteral("Please wait...Restoring"));
        copyOver(compacted, database);
        wait.close();
        ui::msgBox(QStringLiteral("Success fully compacted Data,Please re-run the Package") +
                       QStringLiteral("\r\n") + QStringLiteral("Copy before repair: ") + copy +
                       QStringLiteral("\r\n") + QStringLiteral("Size before: ") + before +
                       QStringLiteral(", after: ") + kilobytes(database) + QStringLiteral("\r\n") +
                       QStringLiteral("Integrity check: ") + check +
                       repairReport(unread, checkAfter),
                   ui::Information);
        return true;
    } catch (const base::Error& e) {
        wait.close();
        ui::msgBox(e.description());
        LogError(QStringLiteral("CompactDatabase"), false, 1, &e);
        return false;
    }
}

}  // namespace core
