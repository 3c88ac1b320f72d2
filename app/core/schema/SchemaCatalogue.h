#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "TableDeclaration.h"
#include "platform/db/Connection.h"

namespace core {

// What the database holds of the permanent tables, read once: the table list and
// the columns of every declared table that exists. The schema step asks it
// instead of probing each table, so a run on an up-to-date database costs one
// pass over the catalogue.
class SchemaCatalogue {
public:
    // Reads the catalogue of the connection for the tables named.
    SchemaCatalogue(db::Connection& conn, const QStringList& tables);

    // Names compare without regard to case; brackets around a name are ignored.
    bool hasTable(const QString& table) const;
    // Null when the table or the column is missing.
    const db::ColumnInfo* column(const QString& table, const QString& column) const;
    // The declarations whose column the existing table lacks, in declaration order.
    QStringList missingFields(const TableDeclaration& table) const;
    // Every table the database held when the catalogue was read, declared or not.
    const QStringList& tables() const { return tables_; }

    static QString key(const QString& name);

private:
    struct Table {
        std::vector<db::ColumnInfo> columns;
        QHash<QString, qsizetype> byName;  // upper-cased column name to its index
    };
    const Table* table(const QString& name) const;

    QStringList tables_;
    QHash<QString, Table> columns_;
};

}  // namespace core
