#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

namespace core {

// The index name of a table and its columns: table_col1_col2...
QString IndexName(const QString& table, const QStringList& columns);

// Creates an index over the columns (up to the first blank one), or drops and
// creates it again when it is there; an empty indexName takes IndexName of the
// columns used. Failures are shown and logged, never raised.
void EnsureIndex(const QString& indexName, const QString& table, const QStringList& columns,
                 db::Connection* conn = nullptr);
bool IndexExists(const QString& table, const QString& indexName, db::Connection* conn = nullptr);

// Puts the unique index <table>_<column>_key on one column unless a unique index
// of that column is there. Rows that already repeat a value cannot take it: the
// table then stays without that guard and `failure` is logged, never raised.
void EnsureUniqueColumn(db::Connection& conn, const QString& table, const QString& column,
                        const QString& failure);

// Adds the primary key pk_<table>_<column>; True also when the table has a
// primary key already. Any other failure shows "Error in setting Primary Key for "
// and gives False.
bool AddPrimaryKey(const QString& table, const QString& column, db::Connection* conn = nullptr,
                   const QString& secondColumn = {}, const QString& thirdColumn = {});
QString PrimaryKeyStatement(const QString& table, const QString& column,
                            const QString& secondColumn = {}, const QString& thirdColumn = {});

// The statements of the other database types, as they are sent.
QString SqlServerIndexExistsQuery(const QString& table, const QString& indexName);
QString OracleIndexExistsQuery(const QString& indexName);
QString CreateIndexStatement(const QString& indexName, const QString& table,
                             const QStringList& usedColumns);

}  // namespace core
