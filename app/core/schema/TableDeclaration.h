#pragma once
#include <QString>
#include <QStringList>

namespace core {

// One permanent table: its name as the schema step passes it and its columns as
// "name,definition" texts in column order (the part before the first comma is
// the bare column name; the definition goes into CREATE TABLE or ALTER TABLE).
struct TableDeclaration {
    QString name;
    QStringList fields;
};

// The bare column name of a declaration ("VALUE,[VALUE] varchar(10) NOT null" gives "VALUE").
inline QString DeclaredColumnName(const QString& field) {
    const qsizetype comma = field.indexOf(QLatin1Char(','));
    return (comma < 0 ? field : field.left(comma)).trimmed();
}
// Its definition, the part after the first comma.
inline QString DeclaredDefinition(const QString& field) {
    return field.section(QLatin1Char(','), 1);
}

}  // namespace core
