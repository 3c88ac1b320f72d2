#include "Backup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStorageInfo>
#include <map>
#include <optional>

#include "AppState.h"
#include "ColumnValues.h"
#include "Conversions.h"
#include "Logs.h"
#include "RowSave.h"
#include "Settings.h"
#include "SqlDialect.h"
#include "Statements.h"
#include "TableDeclarations.h"
#include "WaitWindows.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/WholeFiles.h"
#include "platform/ui/Prompter.h"

namespace core {

CompactionSeams& compactionSeams() {
    static CompactionSeams seams;
    return seams;
}

namespace {

QString two(int v) {
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString kilobytes(const QString& path) {
    return QString::number((QFileInfo(path).size() + 1023) / 1024) + QStringLiteral(" KB");
}

}  // namespace

QString BackupFileName(const QString& path) {
    const QString t = path.trimmed();
    const qsizetype cut = qMax(t.lastIndexOf(QLatin1Char('\\')), t.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? t : t.mid(cut + 1);
}

QString BackupPath(const QString& folder, const QString& databaseName, const base::DateTime& at,
                   const QString& extension) {
    // The year and the seconds too: backups of other years, and two within one
    // minute, keep names of their own.
    const QString stamp = QStringLiteral("_") + two(at.day()) + QLatin1Char('-') +
                          base::monthAbbrev(at.month()) + QLatin1Char('-') +
                          QString::number(at.year()) + QLatin1Char('(') + two(at.hour()) +
                          QLatin1Char('_') + two(at.minute()) + QLatin1Char('_') +
                          two(at.second()) + QLatin1Char(')');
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
    // The progress window shows while the copy is made.
    QPointer<msgform> progress = new msgform;
    progress->setAttribute(Qt::WA_DeleteOnClose);
    auto closeProgress = [&progress] {
        if (progress) progress->close();
    };
    try {
        db::Connection& conn = SharedConnection();
        if (IsOracle() || IsMySql() || !(conn.isLocalFile() || IsSqlServer())) {
            closeProgress();
            // Nothing would be copied: say so, and record no backup that does not exist.
            ui::msgBox(QStringLiteral("The program cannot take a backup of a ") +
                           app().databaseType +
                           QStringLiteral(
                               " database. Please use the backup tools of the database server."),
                       ui::Exclamation);
            return false;
        }
        // The server's own folder names stay as the setting gives them.
        const QString folder =
            IsSqlServer() ? GetSetting(QStringLiteral("sybakdir")).trimmed() : BackupFolder();
        const QString extension = IsSqlServer() ? QStringLiteral(".bak") : QStringLiteral(".mdb");
        const QString path = BackupPath(folder.isEmpty() ? base::ProgramFolder::path() : folder,
                                        conn.defaultDatabase(), ServerNow(), extension);
        if (IsSqlServer()) {
            progress->tname = QStringLiteral("Backup path at Server is ") + path;
            progress->ftrcaption = QStringLiteral(
                "This Backup is at server location only. It is very important to copy this "
                "backup on separate machine and restore them on testing SQL server on regular "
                "basis.");
        }
        progress->setWindowTitle(QStringLiteral("Please wait while BAckup in progress.."));
        progress->show();
        QApplication::processEvents();
        if (IsSqlServer()) {
            conn.execute(SqlServerBackupStatement(conn.defaultDatabase(), path));
        } else {
            QDir().mkpath(QFileInfo(path).absolutePath());
            // Under a name of its own until it is whole and on the disk: a backup cut
            // short leaves no file that could be taken for a backup.
            const QString temp = path + QStringLiteral(".tmp");
            QFile::remove(temp);
            try {
                conn.backupTo(temp);
                base::putInPlace(temp, path);
            } catch (...) {
                QFile::remove(temp);
                throw;
            }
        }
        RecordBackup(path);
        closeProgress();
        // Told once it is done, with the file's name, as good news.
        ui::msgBox(
            QStringLiteral("Backup taken. Backup File name is ") + path +
                QStringLiteral(
                    " If you want to change the directory goto system tunning and set the backup "
                    "directory, Please note the backup is going to the server directory only, It "
                    "is highly recommendable to take the backup in some other locations. "),
            ui::Information);
        return true;
    } catch (const base::Error& e) {
        closeProgress();
        ui::msgBox(QStringLiteral("CAN'T TAKE BACK UP THERE IS AN ERROR, ") + e.description(),
                   ui::Critical);
        LogError(QStringLiteral("BackupDatabase"), false, 1, &e);
        return false;
    }
}

QString BackupFolder() {
    const QString setting = GetSetting(QStringLiteral("sybakdir")).trimmed();
    // QDir keeps an absolute folder as it is.
    return QDir::cleanPath(QDir(base::ProgramFolder::path()).filePath(setting));
}

void RemoveWithCompanions(const QString& path) {
    for (const char* end : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(end));
}

namespace {
// The names of the working files that the compaction, the repair and the restore
// make beside the database (and only those): the compacted copy, a copy aside or a
// safety copy still under its temporary name, the restore's checked copy; each
// with the files the engine keeps beside it.
QRegularExpression workFileNames(const QFileInfo& database) {
    const QString base = QRegularExpression::escape(database.completeBaseName());
    const QString file = QRegularExpression::escape(database.fileName());
    return QRegularExpression(QStringLiteral("^(") + base +
                                  QStringLiteral("(\\.mdc|(BeforeRepair)?\\d{4}\\.old\\.tmp|"
                                                 "\\d{4}(_\\d+)?\\.abc\\.tmp)|") +
                                  file + QStringLiteral("\\.restoring)(-wal|-shm|-journal)?$"),
                              QRegularExpression::CaseInsensitiveOption);
}
// The write-ahead files of a copy aside or a safety copy of a damaged file, made
// before the copy took its name, whose copy never did.
QRegularExpression strayWalNames(const QFileInfo& database) {
    const QString base = QRegularExpression::escape(database.completeBaseName());
    return QRegularExpression(QStringLiteral("^(") + base +
                                  QStringLiteral("((BeforeRepair)?\\d{4}\\.old|\\d{4}(_\\d+)?"
                                                 "\\.abc))-(wal|shm)$"),
                              QRegularExpression::CaseInsensitiveOption);
}
}  // namespace

void RemoveUnfinishedWorkHeld(const QString& database, const QString& keep) {
    const QFileInfo fi(database);
    const QDir folder = fi.absoluteDir();
    const QRegularExpression work = workFileNames(fi);
    const QRegularExpression stray = strayWalNames(fi);
    const QString kept = keep.isEmpty() ? QString() : QFileInfo(keep).fileName();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!kept.isEmpty() && name.startsWith(kept)) continue;
        const QRegularExpressionMatch strayWal = stray.match(name);
        if (work.match(name).hasMatch() ||
            (strayWal.hasMatch() && !folder.exists(strayWal.captured(1))))
            QFile::remove(folder.filePath(name));
    }
}

void RemoveUnfinishedWork(const QString& database) {
    if (!QFileInfo::exists(database)) return;
    db::Connection c;
    try {
        OpenAlone(c, database);
    } catch (const base::Error&) {
        // In use (perhaps by the run that made them), or no database: left alone.
        return;
    }
    RemoveUnfinishedWorkHeld(database, {});
    c.close();
}

void OpenAlone(db::Connection& c, const QString& database) {
    c.openLocalFile(database, false);
    if (!c.holdAlone()) {
        c.close();
        throw base::Error(
            75, QStringLiteral("The database ") + database +
                    QStringLiteral(" is in use by another program or workstation. Please close the "
                                   "package on every other machine and try again. Nothing was "
                                   "changed."));
    }
}

qint64 FreeBytesOf(const QString& folder) {
    return compactionSeams().freeBytes ? compactionSeams().freeBytes(folder)
                                       : QStorageInfo(folder).bytesAvailable();
}

namespace {
QString megabytesOf(qint64 bytes) {
    return QString::number(double(bytes) / 1024 / 1024, 'f', 1) + QStringLiteral(" MB");
}
}  // namespace

QString DiskFullText(const QString& step, const QString& folder, qint64 needed, qint64 free) {
    return QStringLiteral("The disk is full: ") + step + QStringLiteral(" needs ") +
           megabytesOf(needed) + QStringLiteral(" free in ") + QDir::toNativeSeparators(folder) +
           QStringLiteral(", the disk has ") + megabytesOf(qMax<qint64>(free, 0)) +
           QStringLiteral(" free.");
}

void PutInPlaceOfDatabase(const QString& from, const QString& to) {
    if (compactionSeams().replace)
        compactionSeams().replace(from, to);
    else
        base::putInPlace(from, to);
}

namespace {

bool askBeforeCompacting() {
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
    return ui::msgBox(QStringLiteral("Are you sure you want to continue?"), ask) != ui::No;
}

// The wait window stays up (with the wait cursor) until the work is over, on every
// way out; Esc may have closed it before.
class CompactionWait {
public:
    CompactionWait() : form_(CreateWaitForm()) {
        if (form_) form_->show();
        caption(QStringLiteral("Please wait..."));
    }
    ~CompactionWait() { close(); }
    void caption(const QString& text) {
        if (!form_) return;
        form_->setWindowTitle(text);
        form_->repaint();
    }
    void close() {
        if (form_) form_->close();
        form_ = nullptr;
    }

private:
    QPointer<frmwaitcap> form_;
};

// What a compaction made: the check of the compacted file and, of a damaged file,
// what could not be read.
struct Compacted {
    QString check;
    std::optional<QString> unread;
};

QString megabytes(qint64 bytes) {
    return megabytesOf(bytes);
}

qint64 fileSize(const QString& path) {
    return QFileInfo(path).size();
}

[[noreturn]] void fail(const QString& text) {
    throw base::Error(75, text, QStringLiteral("CompactDatabase"));
}

// The rows of every table, read in one go so that two files can be compared.
std::map<QString, qint64> rowCounts(db::Connection& c) {
    std::map<QString, qint64> rows;
    for (const QString& table : c.tables())
        rows[table.toLower()] = qint64(
            ToDbl(c.query(QStringLiteral("select count(*) from ") + SqlQuoteName(table)).value(0)));
    return rows;
}

// Where a file differs from what it must hold: its check and the rows of every
// table; "" when it is sound and whole. The check walks every tree of the file,
// each table and each index counted through its own pages, so a page that did not
// land whole, or a file cut short, shows. It does not compare every row with every
// index, as the full integrity check does, which alone takes longer than the whole
// compaction of a large file: the compacted copy's indexes are made anew from the
// rows the compaction read, and the compaction reads every row of the file, which
// finds damage the file carries. A check of a copy just written reads it back from
// memory, not from the disk, so what more it could find is the file's own damage.
QString differences(const QString& path, const std::map<QString, qint64>& rows) {
    QString problems;
    try {
        db::Connection c;
        c.openLocalFile(path, false);
        const QString found = c.damageCheck();
        if (found != QLatin1String("ok")) problems = QStringLiteral("integrity check: ") + found;
        if (problems.isEmpty()) {
            const std::map<QString, qint64> now = rowCounts(c);
            for (const auto& [table, count] : rows) {
                const auto it = now.find(table);
                const qint64 has = it == now.end() ? 0 : it->second;
                if (it == now.end() || has != count)
                    problems += QStringLiteral("table ") + table + QStringLiteral(" holds ") +
                                QString::number(has) + QStringLiteral(" rows of ") +
                                QString::number(count) + QStringLiteral("; ");
            }
        }
        c.close();
    } catch (const base::Error& e) {
        problems = e.description();
    }
    if (problems.endsWith(QLatin1String("; "))) problems.chop(2);
    return problems;
}

// The database file compacted, with the copy aside made and checked first. The file
// is held alone the whole time: another program that holds it open would lose its
// later writes to a replaced file, so the run refuses. The copy aside is the file's
// bytes, its write-ahead file written into it first. The compacted copy takes the
// file's place only once its check says "ok" and every table holds the rows it held
// before; any failure leaves the file as it was. A damaged file does not compact
// (the compaction reads every row): what can still be read goes into the new file
// instead, and takes its place whatever it holds.
Compacted compactHeld(const QString& database, const QString& copy, const QString& compacted,
                      CompactionWait& wait, bool& copyKept);

Compacted compactFile(const QString& database, const QString& copy, const QString& compacted,
                      CompactionWait& wait) {
    const QString folder = QFileInfo(database).absolutePath();
    const qint64 size = fileSize(database) + fileSize(database + QStringLiteral("-wal"));
    const qint64 needed = 2 * size;
    const qint64 available = FreeBytesOf(folder);
    if (available < needed)
        fail(QStringLiteral(
                 "There is not enough free disk space to compact the database: it needs ") +
             megabytes(needed) + QStringLiteral(", the disk has ") + megabytes(available) +
             QStringLiteral(" free. Nothing was changed."));
    bool copyKept = false;
    try {
        return compactHeld(database, copy, compacted, wait, copyKept);
    } catch (const base::Error& e) {
        // A disk that filled during the run fails whatever step wrote last (a copy
        // read back as "not sound", the engine's "disk I/O error"): the user is
        // told that the disk is full, and what the run needs.
        const qint64 stillNeeded = needed - (copyKept ? fileSize(copy) : 0);
        const qint64 free = FreeBytesOf(folder);
        if (free >= stillNeeded) throw;
        LogError(QStringLiteral("CompactDatabase"), false, 1, &e);
        fail(DiskFullText(QStringLiteral("compacting the database"), folder, needed, free) +
             (copyKept ? QStringLiteral(" The database was left as it was. Copy before "
                                        "compacting: ") +
                             copy
                       : QStringLiteral(" Nothing was changed.")));
    }
}

Compacted compactHeld(const QString& database, const QString& copy, const QString& compacted,
                      CompactionWait& wait, bool& copyKept) {
    db::Connection c;
    OpenAlone(c, database);
    // What an earlier run that did not finish left beside the file goes first.
    RemoveUnfinishedWorkHeld(database, {});
    Compacted made;
    bool damaged = false;
    std::map<QString, qint64> rows;
    try {
        rows = rowCounts(c);
    } catch (const db::DbError&) {
        if (c.damageCheck() == QLatin1String("ok")) throw;
        damaged = true;
    }

    wait.caption(QStringLiteral("Please wait...Creating backup in ") + copy);
    const QString copyTemp = copy + QStringLiteral(".tmp");
    RemoveWithCompanions(copyTemp);
    // A stale write-ahead file beside an earlier copy would be played into this one.
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
    try {
        // Held alone, the file's write-ahead file is written into it and its bytes
        // are copied: the database whole.
        c.backupTo(copyTemp);
    } catch (const db::DbError&) {
        RemoveWithCompanions(copyTemp);
        if (!damaged && c.damageCheck() == QLatin1String("ok")) throw;
        damaged = true;
        // What the engine cannot read is copied as it lies, the pages in the
        // write-ahead file with it, so the damaged file's last work is kept.
        base::copyWhole(database, copyTemp);
        const QString wal = database + QStringLiteral("-wal");
        if (QFileInfo::exists(wal)) base::copyWhole(wal, copy + QStringLiteral("-wal"));
    }
    if (!damaged) {
        const QString wrong = differences(copyTemp, rows);
        // The copy shares the damage of the file it was made of, unless it is the
        // copy that was not written whole.
        if (!wrong.isEmpty() && c.damageCheck() == QLatin1String("ok")) {
            RemoveWithCompanions(copyTemp);
            fail(QStringLiteral("The copy ") + copy + QStringLiteral(" is not sound (") + wrong +
                 QStringLiteral("). Nothing was changed."));
        }
        damaged = !wrong.isEmpty();
    }
    base::putInPlace(copyTemp, copy);
    copyKept = true;
    if (compactionSeams().afterCopyAside) compactionSeams().afterCopyAside(copy);

    RemoveWithCompanions(compacted);
    wait.caption(QStringLiteral("Please wait...Started Compacting"));
    try {
        if (!damaged) c.execute(QStringLiteral("VACUUM INTO ?"), {compacted});
    } catch (const db::DbError&) {
        if (c.damageCheck() == QLatin1String("ok")) {
            QFile::remove(compacted);
            throw;
        }
        damaged = true;
    }
    if (damaged) {
        QFile::remove(compacted);
        wait.caption(QStringLiteral("Please wait...Saving what can be read"));
        made.unread = c.salvageInto(compacted);
    }
    if (compactionSeams().beforeCheck) compactionSeams().beforeCheck(compacted);
    if (!damaged) {
        const QString wrong = differences(compacted, rows);
        if (!wrong.isEmpty()) {
            RemoveWithCompanions(compacted);
            fail(QStringLiteral("The compacted copy of ") + database +
                 QStringLiteral(" is not sound (") + wrong +
                 QStringLiteral("); the database was left as it was. Copy before compacting: ") +
                 copy);
        }
        made.check = QStringLiteral("ok");
    } else {
        // What a salvage kept is checked in full: it takes the file's place whatever
        // it holds, and the user is told what it is.
        db::Connection k;
        k.openLocalFile(compacted, false);
        made.check = k.integrityCheck();
        k.close();
    }
    // Renamed over the file while it is still held: a workstation that opens the
    // file meanwhile waits, and then opens the compacted one, never the old file
    // that would take what it saves away with it.
    wait.caption(QStringLiteral("Please wait...Restoring"));
    try {
        c.closeAfterReplacing([&] { PutInPlaceOfDatabase(compacted, database); });
    } catch (...) {
        RemoveWithCompanions(compacted);
        throw;
    }
    return made;
}

// What the repair of a damaged file kept: nothing to add for a sound one.
QString repairReport(const Compacted& made) {
    if (!made.unread) return {};
    return QStringLiteral("\r\nThe damaged file was saved as far as it could be read; ") +
           (made.unread->isEmpty() ? QStringLiteral("every row could be read")
                                   : QStringLiteral("what could not be read:\r\n") + *made.unread);
}

}  // namespace

int DeleteTemporaryTables(db::Connection& conn,
                          const std::function<void(const QString& table)>& progress) {
    int dropped = 0;
    for (const QString& table : conn.tables()) {
        if (table.left(2).toUpper() != QLatin1String("XT")) continue;
        if (progress) progress(table);
        const QString name = SqlQuoteName(table);
        conn.execute(QStringLiteral("delete from ") + name);
        conn.execute(QStringLiteral("drop table ") + name);
        ++dropped;
    }
    return dropped;
}

bool BackupAndCompact() {
    if (!askBeforeCompacting()) return false;
    CompactionWait wait;
    db::Connection& shared = SharedConnection();
    // Before the start-up has connected, the local file is opened for the run.
    db::Connection own;
    const bool sharedOpen = shared.isOpen();
    db::Connection& conn = sharedOpen ? shared : own;
    QString database;
    bool closed = false;
    try {
        if (!sharedOpen)
            own.openLocalFile(base::ProgramFolder::file(QStringLiteral("Corvantis.mdb")), false);
        DeleteTemporaryTables(conn, [&wait](const QString& table) {
            wait.caption(QStringLiteral("Please wait...Deleting temporary tables ") + table);
        });
        if (!IsAccess() || !conn.isLocalFile()) {
            wait.close();
            ui::msgBox(QStringLiteral("Success fully compacted Data,Please re-run the Package"),
                       ui::Information);
            return true;
        }
        database = QFileInfo(conn.localFilePath()).absoluteFilePath();
        const QFileInfo fi(database);
        const QString base = QDir(fi.absolutePath()).filePath(fi.completeBaseName());
        const QString copy = base +
                             base::DateTime::today().date().toString(QStringLiteral("ddMM")) +
                             QStringLiteral(".old");
        const QString compacted = base + QStringLiteral(".mdc");
        // The file can be compacted only while nothing holds it open.
        conn.close();
        closed = true;
        const QString before = kilobytes(database);
        const Compacted made = compactFile(database, copy, compacted, wait);
        if (sharedOpen) {
            shared.openLocalFile(database, false);
            closed = false;
        }
        wait.close();
        ui::msgBox(QStringLiteral("Success fully compacted Data") +
                       (sharedOpen ? QString() : QStringLiteral(",Please re-run the Package")) +
                       QStringLiteral("\r\n") + QStringLiteral("Copy before compacting: ") + copy +
                       QStringLiteral("\r\n") + QStringLiteral("Size before: ") + before +
                       QStringLiteral(", after: ") + kilobytes(database) + QStringLiteral("\r\n") +
                       QStringLiteral("Integrity check: ") + made.check + repairReport(made),
                   ui::Information);
        return true;
    } catch (const base::Error& e) {
        // The program keeps its database whatever step failed.
        if (closed && sharedOpen) {
            try {
                shared.openLocalFile(database, false);
            } catch (const base::Error& reopen) {
                LogError(QStringLiteral("BackupAndCompact reopening ") + database, true, 1,
                         &reopen);
            }
        }
        wait.close();
        ui::msgBox(e.description(), ui::Critical);
        LogError(QStringLiteral("BackupAndCompact"), false, 1, &e);
        return false;
    }
}

bool CompactDatabase(const QString& fileName) {
    if (!askBeforeCompacting()) return false;
    const QString name = fileName.trimmed().isEmpty() ? QStringLiteral("Corvantis.mdb")
                                                      : QFileInfo(fileName.trimmed()).fileName();
    const QString database = base::ProgramFolder::file(name);
    const QString base =
        QDir(base::ProgramFolder::path()).filePath(QFileInfo(name).completeBaseName());
    const QString copy = base + QStringLiteral("BeforeRepair") +
                         base::DateTime::today().date().toString(QStringLiteral("ddMM")) +
                         QStringLiteral(".old");
    const QString compacted = base + QStringLiteral(".mdc");
    CompactionWait wait;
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
        const QString before = kilobytes(database);
        const Compacted made = compactFile(database, copy, compacted, wait);
        wait.close();
        ui::msgBox(QStringLiteral("Success fully compacted Data,Please re-run the Package") +
                       QStringLiteral("\r\n") + QStringLiteral("Copy before repair: ") + copy +
                       QStringLiteral("\r\n") + QStringLiteral("Size before: ") + before +
                       QStringLiteral(", after: ") + kilobytes(database) + QStringLiteral("\r\n") +
                       QStringLiteral("Integrity check: ") + made.check + repairReport(made),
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
