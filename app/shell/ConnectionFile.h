#pragma once
#include <QString>
#include <QStringList>

namespace shell {

// The driver entry that stands for the local database file. Lines written with it
// keep the driver word of the local file, so every reader of the connection files
// (and older installations) still recognises the local file.
QString LocalFileDriverChoice();
QString LocalFileDriverWord();

// The entries of a driver box: the local database file first, then every ODBC
// driver the driver manager lists, each in braces as a connection string names it.
QStringList ConnectionDriverChoices();

// The driver text of a connection head for a driver box entry.
QString DriverFieldOf(const QString& choice);

// Why a field cannot stand in a connection line ("" when it can): a field may hold
// neither the separator "||" nor a line break, nor begin or end with "|", since
// the readers split the line at the first "||" they meet.
QString ConnectionFieldProblem(const QString& field);

// As ConnectionFieldProblem, for a value typed into a connection head (a path, a
// server, a database, a service or a user name): a ";" would end the value and
// start another key of the connection string.
QString ConnectionValueProblem(const QString& value);

// Why a whole connection line cannot be written ("" when it can): a head, a known
// type word and the closing "||" are required, and the database password never
// stands in the file (the readers add it from the installation's configuration).
QString ConnectionLineProblem(const QString& line);

// Replaces the connection file of the program folder (any letter case of the name
// is the same file) by the one line and CR LF, in the encoding the readers read,
// through a temporary file so that a failed write leaves the old file whole.
// Throws base::Error when the file cannot be written.
void WriteConnectionFile(const QString& fileName, const QString& line);

}  // namespace shell
