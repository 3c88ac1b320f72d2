#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "TableDeclaration.h"
#include "platform/db/Connection.h"

namespace core {

// A cluster of MariaDB servers certifies and applies each row change by the row's
// primary key, so every table the program writes there has one: its declared key,
// or else the row key (db::rowKeyColumn), an INVISIBLE counter that no statement
// names. The local file and the other databases keep their tables as declared.

// The row key's column declaration on MariaDB, "" elsewhere.
QString RowKeyDeclaration(const QString& databaseType);
// Whether one of the column definitions declares the table's primary key.
bool DeclaresPrimaryKey(const QStringList& definitions);

// The columns a table's declarations name as its primary key, in order.
QStringList DeclaredKeyColumns(const QStringList& fieldDeclarations);

// On MariaDB, the base tables of the connection's database that have no primary
// key, and those whose key is the row key; one read.
struct ServerKeys {
    QStringList keyless;
    QStringList rowKeyed;
};
ServerKeys ServerTableKeys(db::Connection& conn);
QStringList KeylessTables(db::Connection& conn);

// Gives an existing table a primary key: the declared key columns when the rows
// hold every one of them and no two rows share them, else the row key. A table
// that has the row key (rowKeyed) changes only to its declared key. Runs one
// ALTER TABLE; false (and nothing changed) when the database refused it.
bool AddTableKey(db::Connection& conn, const QString& table, const QStringList& keyColumns,
                 bool rowKeyed = false);

// The schema step's part on MariaDB: every keyless table among the declared ones
// gains its key, and one with the row key its declared key where it has one now,
// once, with the wait window on a table that holds rows; the other
// keyless tables of the database are remembered, so that EnsureTable gives a table
// of the program its row key when it meets it (TakeKeylessTable), with no read of
// its own.
void EnsureTableKeys(const std::vector<TableDeclaration>& tables);
// True, once, when the schema step found the table of the connection's database
// without a key.
bool TakeKeylessTable(db::Connection& conn, const QString& table);

}  // namespace core
