/*
 * Takes one snapshot of the database's tables and columns in the constructor and answers every
 * later question from memory. A table or column added afterwards is therefore not seen until
 * another catalogue is built.
 */
#include "SchemaCatalogue.h"

#include <QSet>

namespace core {

QString SchemaCatalogue::key(const QString& name) {
    // Trimming comes first so that outer blanks cannot hide the brackets: " [Dept] " becomes
    // "DEPT".
    QString k = name.trimmed();
    if (k.startsWith(QLatin1Char('[')) && k.endsWith(QLatin1Char(']'))) k = k.mid(1, k.size() - 2);
    return k.toUpper();
}

SchemaCatalogue::SchemaCatalogue(db::Connection& conn, const QStringList& tables) {
    QSet<QString> wanted;
    for (const QString& t : tables) wanted.insert(key(t));
    for (db::TableColumns& t : conn.tableColumns()) {
        tables_ << t.table;
        const QString k = key(t.table);
        // Of two tables whose names differ only in case, the first one listed supplies the
        // columns.
        if (!wanted.contains(k) || columns_.contains(k)) continue;
        Table& entry = columns_[k];
        entry.columns = std::move(t.columns);
        for (qsizetype i = 0; i < qsizetype(entry.columns.size()); ++i)
            entry.byName.insert(entry.columns[size_t(i)].name.toUpper(), i);
    }
}

// The pointer stays owned by the catalogue and must not outlive it.
const SchemaCatalogue::Table* SchemaCatalogue::table(const QString& name) const {
    auto it = columns_.constFind(key(name));
    return it == columns_.constEnd() ? nullptr : &*it;
}

// False also for an existing table that the constructor was not asked about, even though tables()
// lists it.
bool SchemaCatalogue::hasTable(const QString& name) const {
    return table(name) != nullptr;
}

const db::ColumnInfo* SchemaCatalogue::column(const QString& tableName,
                                              const QString& column) const {
    const Table* t = table(tableName);
    if (!t) return nullptr;
    auto it = t->byName.constFind(column.toUpper());
    return it == t->byName.constEnd() ? nullptr : &t->columns[size_t(*it)];
}

QStringList SchemaCatalogue::missingFields(const TableDeclaration& declaration) const {
    QStringList missing;
    const Table* t = table(declaration.name);
    // With no such table, every declared field is returned as missing.
    for (const QString& f : declaration.fields)
        if (!t || !t->byName.contains(DeclaredColumnName(f).toUpper())) missing << f;
    return missing;
}

}  // namespace core
