#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

namespace core {

// A FieldDeclaration is "name,definition", as in "tdate,tdate dateTime null".
// Brings the database to the declaration: creates a missing table and adds the
// declared columns an existing one lacks; never drops or changes a column.
// Failures show "Unable to change   " and the table, and are logged with the
// database's text and the statement; nothing is raised.
void EnsureTable(const QStringList& fieldDeclarations, const QString& table,
                 db::Connection* conn = nullptr);
bool TableExists(const QString& table, db::Connection* conn = nullptr);
// The database type ("ACCESS", "MYSQL", ...) a connection's statements take: the
// program's own for the shared connection, its driver's for any other.
QString DatabaseTypeOf(db::Connection& conn);
// What tells one database from another for what is found of it once: the
// connection's string and its database.
QString DatabaseKeyOf(db::Connection& conn);

// The definition written in the type words of the database type: memo, blob,
// date and datetime as each database names them, decimal(p,s) as Number on ACCESS.
// A type word is replaced where it stands after a blank and before a blank, an
// opening parenthesis or the end; the rest keeps its letter case.
QString RewriteDefinition(const QString& definition);
QString RewriteDefinition(const QString& definition, const QString& databaseType);
QString DecimalToNumberType(const QString& definition);

// SQL Server: the column's maximum character length (0 when none); tableFound
// tells whether the table exists.
int SqlServerColumnInfo(const QString& table, const QString& column, bool& tableFound);

}  // namespace core
