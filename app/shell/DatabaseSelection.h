#pragma once
#include <QString>

#include "platform/base/Error.h"
#include "platform/db/Connection.h"

namespace shell {

// The dialect in which SQL is written for a database type word.
db::Dialect DialectOf(const QString& databaseType);

// False, after saying so, when `conn` reaches a MariaDB/MySQL server that
// compares table names with their letter case: the program spells one table in
// several ways (QVINFO and qvinfo), so only a server that folds the names finds
// them. True for every other database.
bool FoldsTableNames(db::Connection& conn);

// Opens `conn` with an ODBC connection string, or, for the Access form
// "Driver={Microsoft Access Driver (*.mdb)};DBQ=<path>", the local database file.
void OpenDatabase(db::Connection& conn, const QString& connectionString,
                  const QString& databaseType);

// Connects the shared connection from a connection file of the program folder
// (LabConn.txt). False after the failure has been shown; a login the server refused
// is told with where the database user and its password go (LoginRefusedMessage).
bool ConnectFromLabConnFile(const QString& fileName);
// Whether the server refused the login (a wrong user or password).
bool IsLoginRefused(const base::Error& e);
// The refused login of `user` from the connection file `connectionFile` (its path
// on this system): where the password goes (Corvantis.conf) and where the user.
QString LoginRefusedMessage(const QString& connectionFile, const QString& user);

// Reads the login of the data source from QVINFO through the bootstrap login:
// "user~password"; the local file's path when the data source cannot be opened;
// "EXIT" when neither can; "" when QVINFO had no row.
QString ReadQvInfo();

// Opens the shared connection on the data source with the login of ReadQvInfo.
void ConnectWithQvInfo(const QString& login);

QString PasswordPassThrough(const QString& text);

// The shared connection's question when the server connection was lost: says so
// (the driver's words go to the error log) and asks whether to connect again, in
// NodeAwayQuestion's words when the server is a node away from its cluster. True for
// Yes. Connecting again tries for a while before it asks again.
bool AskToReconnect(const db::DbError& lost);
QString NodeAwayQuestion();

}  // namespace shell
