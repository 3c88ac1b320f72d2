#include "SchemaCatalogue.h"

#include <QSet>

namespace core {

QString SchemaCatalogue::key(const QString& name) {
    QString k = name.trimmed();
    if (k.startsWith(QLatin1Char('[')) && k.endsWith(QLatin1Char(']'))) k = k.mid(1, k.size() - 2);
    return k.toUpper();
}

SchemaCatalogue::SchemaCatalogue(db::Connection& conn, const QStringList& tables) {
    QSet<QString> wanted;
    for (const QString& t : tables) wanted.insert(key(t));
    for (const QString& t : conn.tables()) {
        const QString k = key(t);
        if (wanted.contains(k) && !columns_.contains(k)) columns_.insert(k, conn.columns(t));
    }
}

bool SchemaCatalogue::hasTable(const QString& table) const {
    return columns_.contains(key(table));
}

const db::ColumnInfo* SchemaCatalogue::column(const QString& table, const QString& column) const {
    auto it = columns_.constFind(key(table));
    if (it == columns_.constEnd()) return nullptr;
    for (const db::ColumnInfo& c : *it)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QStringList SchemaCatalogue::missingFields(const TableDeclaration& table) const {
    QStringList missing;
    for (const QString& f : table.fields)
        if (!column(table.name, DeclaredColumnName(f))) missing << f;
    return missing;
}

}  // namespace core
