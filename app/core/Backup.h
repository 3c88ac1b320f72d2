#pragma once
#include <QString>
#include <functional>

#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

// Backup of the connected database and compaction of the local database file.
namespace core {

// A dated copy of the database in the backup folder (setting sybakdir, else the
// program folder), recorded in Data_Backup_Info, with the progress window up while
// it runs and the file's name told when it is done. The local file is copied through
// the database engine while it is open, so the copy is consistent; SQL Server
// writes its own backup on the server. On database types where the program cannot
// make a copy it says so and records nothing. True when a backup was made.
bool BackupDatabase();

// The base name of a database: the trimmed text after its last folder separator.
QString BackupFileName(const QString& path);
// The path of a backup taken at the given time: folder, base name,
// "_dd-MMM-yyyy(HH_mm_ss)" and the extension of the database type; a file of that
// name that exists already gets "_2", "_3" ... added, so no backup overwrites another.
QString BackupPath(const QString& folder, const QString& databaseName, const base::DateTime& at,
                   const QString& extension);
// SQL Server's full backup of the named database into the file.
QString SqlServerBackupStatement(const QString& database, const QString& path);

void RecordBackup(const QString& path);

// Empties and drops the temporary tables (names beginning XT in any letter case);
// `progress` hears of each before it goes. The number dropped.
int DeleteTemporaryTables(db::Connection& conn,
                          const std::function<void(const QString& table)>& progress = {});

// After the user's three confirmations: the temporary tables dropped, then, on the
// local file, the shared connection closed, the file copied aside (name + ddMM +
// ".old"), compacted and copied back, the connection opened again and the sizes
// before and after told. Before the start-up has connected it works on the local
// Corvantis.mdb itself. True when it ran to its end.
bool BackupAndCompact();

// Compacts the local database file (a name in the program folder; blank means
// Corvantis.mdb) after the user's consent and a copy of the file made before the
// repair. Refuses a file that this program holds open. True after a completed
// compaction, whose outcome is reported.
bool CompactDatabase(const QString& fileName);

// Where checks of the compaction's failures step in; empty members leave the real
// behaviour. The free bytes of a folder's volume; a step after the copy aside is in
// place and one on the compacted copy before it is checked; the replacement of one
// file by another (it must leave the target whole when it fails).
struct CompactionSeams {
    std::function<qint64(const QString& folder)> freeBytes;
    std::function<void(const QString& copyAside)> afterCopyAside;
    std::function<void(const QString& compacted)> beforeCheck;
    // The rename of the new file over the database, by the compaction and the restore.
    std::function<void(const QString& from, const QString& to)> replace;
};
CompactionSeams& compactionSeams();
// The bytes free on the volume of the folder (compactionSeams().freeBytes when set).
qint64 FreeBytesOf(const QString& folder);

// The folder backups go to: setting sybakdir, a relative one taken from the program
// folder (not from wherever the program was started); blank, the program folder.
QString BackupFolder();

// The file with the files the engine keeps beside it (-wal, -shm, -journal) removed.
void RemoveWithCompanions(const QString& path);

// The working files that a compaction, a repair or a restore of the local file
// `database` makes beside it (the compacted copy Corvantis.mdc, a copy aside or a
// safety copy still under its ".tmp" name, Corvantis.mdb.restoring, with their
// -wal, -shm and -journal), left by a run that did not finish (a kill, a power
// cut), removed: never a file of another name. Only while the file can be held
// alone, so that no run at work on it loses its files: the start-up's call does
// nothing while another workstation has the file open.
void RemoveUnfinishedWork(const QString& database);
// The same by a run that holds `database` alone already; `keep` (with its
// companions) is the run's own.
void RemoveUnfinishedWorkHeld(const QString& database, const QString& keep);

// What a user is told of a step that failed for want of space: "The disk is full: "
// + step + " needs <n> MB free in <folder>, the disk has <m> MB free."
QString DiskFullText(const QString& step, const QString& folder, qint64 needed, qint64 free);

// The new file renamed over the database (compactionSeams().replace when set).
void PutInPlaceOfDatabase(const QString& from, const QString& to);

// The local file opened on `c`, a connection of its own that holds it alone until
// it is closed, so that nothing else writes to a file about to be replaced: error
// 75 "... is in use by another program or workstation ..." when any other
// connection has it open. A file that does not open as a database raises the
// database's error.
void OpenAlone(db::Connection& c, const QString& database);

}  // namespace core
