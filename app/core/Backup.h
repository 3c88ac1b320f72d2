#pragma once
#include <QString>

#include "platform/base/DateTime.h"

// Backup of the connected database and compaction of the local database file.
namespace core {

// A dated copy of the database in the backup folder (setting sybakdir, else the
// program folder), recorded in Data_Backup_Info. The local file is copied through
// the database engine while it is open, so the copy is consistent; SQL Server
// writes its own backup on the server. On database types where the program cannot
// make a copy it says so and records nothing. True when a backup was made.
bool BackupDatabase();

// The base name of a database: the trimmed text after its last folder separator.
QString BackupFileName(const QString& path);
// The path of a backup taken at the given time: folder, base name,
// "_dd-MMM(HH_mm)" and the extension of the database type; a file of that name
// that exists already gets "_2", "_3" ... added, so no backup overwrites another.
QString BackupPath(const QString& folder, const QString& databaseName, const base::DateTime& at,
                   const QString& extension);
// SQL Server's full backup of the named database into the file.
QString SqlServerBackupStatement(const QString& database, const QString& path);

void RecordBackup(const QString& path);

// Compacts the local database file (a name in the program folder; blank means
// Corvantis.mdb) after the user's consent and a copy of the file made before the
// repair. Refuses a file that this program holds open. True after a completed
// compaction, whose outcome is reported.
bool CompactDatabase(const QString& fileName);

}  // namespace core
