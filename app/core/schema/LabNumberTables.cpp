/*
 * Picks the tables with a lab number column out of the permanent table declarations, once per run,
 * and answers lookups by table name from that list.
 */
#include "LabNumberTables.h"

#include "PermanentTables.h"

namespace core {

const std::vector<LabNumberTable>& LabNumberTables() {
    // The names do not depend on the database type: only the definitions do.
    static const std::vector<LabNumberTable> tables = [] {
        std::vector<LabNumberTable> out;
        for (const TableDeclaration& t : PermanentTables())
            for (const QString& field : t.fields) {
                const QString column = DeclaredColumnName(field);
                // The whole name must match: "LabNo" counts, "labno2" does not.
                if (column.compare(QLatin1String("labno"), Qt::CaseInsensitive) == 0) {
                    out.push_back({t.name, column,
                                   DeclaredDefinition(field).contains(QLatin1String("primary key"),
                                                                      Qt::CaseInsensitive)});
                    // One entry a table, so the lookup below has a single column to return.
                    break;
                }
            }
        return out;
    }();
    return tables;
}

// Returns the declared spelling, whatever case the caller used for the table.
QString LabNumberColumn(const QString& table) {
    for (const LabNumberTable& t : LabNumberTables())
        if (t.table.compare(table, Qt::CaseInsensitive) == 0) return t.column;
    return {};
}

}  // namespace core
