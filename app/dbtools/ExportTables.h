#pragma once
#include <QStringList>

namespace db {
class Connection;
}

namespace dbtools {

// The four tables of an export file, in the order they are ensured, each as its
// ordered field declarations ("name,definition"). `tdate` is a dateTime when the
// main database is SQL Server.
struct ExportTable {
    QString name;
    QStringList fields;
};
std::vector<ExportTable> ExportTables(const QString& mainDatabaseType);

// Ensures the export tables on the export connection: missing tables made,
// missing declared columns added.
void create_tbls(db::Connection& exportConnection, const QString& mainDatabaseType);

}  // namespace dbtools
