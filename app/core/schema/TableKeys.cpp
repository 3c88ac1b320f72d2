#include "TableKeys.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "ListIndexes.h"
#include "SchemaCatalogue.h"
#include "SchemaProgress.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/SqlDialect.h"
#include "app/core/TableDeclarations.h"

namespace core {

namespace {

// The keyless tables the schema step found and left to EnsureTable, with the
// database they belong to.
struct Keyless {
    QString database;
    QSet<QString> tables;  // SchemaCatalogue::key
};
Keyless& keyless() {
    static Keyless k;
    return k;
}

QString keyColumnList(const QStringList& columns) {
    QStringList quoted;
    for (const QString& c : columns) quoted << SqlColumnName(c);
    return quoted.join(QLatin1Char(','));
}

// Whether every row has each key column and no two rows share them: only then may
// they become the key, which would otherwise refuse the change or, with a server
// that is not strict, turn the missing values into blanks.
bool keyFits(db::Connection& conn, const QString& table, const QStringList& columns) {
    QStringList missing;
    for (const QString& c : columns) missing << SqlColumnName(c) + QStringLiteral(" is null");
    const db::Recordset rs = conn.query(
        QStringLiteral("select exists (select 1 from %1 where %2) or exists (select 1 from %1 "
                       "group by %3 having count(*) > 1)")
            .arg(table, missing.join(QStringLiteral(" or ")), keyColumnList(columns)));
    return !rs.eof() && rs.cell(0, 0).toInteger() == 0;
}

}  // namespace

QString RowKeyDeclaration(const QString& databaseType) {
    if (!IsMySql(databaseType)) return {};
    return db::rowKeyColumn() +
           QStringLiteral(" bigint not null auto_increment invisible primary key");
}

bool DeclaresPrimaryKey(const QStringList& definitions) {
    static const QRegularExpression key(QStringLiteral("\\bprimary\\s+key\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString& d : definitions)
        if (d.contains(key)) return true;
    return false;
}

QStringList DeclaredKeyColumns(const QStringList& fieldDeclarations) {
    QStringList columns;
    for (const QString& f : fieldDeclarations)
        if (DeclaresPrimaryKey({DeclaredDefinition(f)})) columns << DeclaredColumnName(f);
    return columns;
}

ServerKeys ServerTableKeys(db::Connection& conn) {
    ServerKeys keys;
    if (conn.dialect() != db::Dialect::MySql) return keys;
    // The tables, then the columns of their keys: the server answers a join of its
    // catalogue's two tables by reading the keys once for each table.
    const db::Recordset rs = conn.query(QStringLiteral(
        "select table_name, null as column_name from information_schema.tables where "
        "table_schema = database() and table_type = 'BASE TABLE' union all select table_name, "
        "column_name from information_schema.statistics where table_schema = database() and "
        "index_name = 'PRIMARY'"));
    QStringList tables;
    QHash<QString, QStringList> keyColumns;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString table = rs.cell(r, 0).toText();
        if (rs.cell(r, 1).isNull())
            tables << table;
        else
            keyColumns[SchemaCatalogue::key(table)] << rs.cell(r, 1).toText();
    }
    for (const QString& t : tables) {
        const auto it = keyColumns.constFind(SchemaCatalogue::key(t));
        if (it == keyColumns.constEnd())
            keys.keyless << t;
        else if (it->size() == 1 &&
                 it->first().compare(db::rowKeyColumn(), Qt::CaseInsensitive) == 0)
            keys.rowKeyed << t;
    }
    return keys;
}

QStringList KeylessTables(db::Connection& conn) {
    return ServerTableKeys(conn).keyless;
}

bool AddTableKey(db::Connection& conn, const QString& table, const QStringList& keyColumns,
                 bool rowKeyed) {
    const QString head = QStringLiteral("alter table ") + table;
    try {
        const bool own = !keyColumns.isEmpty() && keyFits(conn, table, keyColumns);
        if (own) {
            // The row key a table had makes way for its own key in the same change.
            conn.execute(head +
                         (rowKeyed ? QStringLiteral(" drop primary key, drop column ") +
                                         db::rowKeyColumn() + QLatin1Char(',')
                                   : QString()) +
                         QStringLiteral(" add primary key (") + keyColumnList(keyColumns) +
                         QLatin1Char(')'));
        } else if (!rowKeyed) {
            conn.execute(head + QStringLiteral(" add ") + RowKeyDeclaration(DatabaseTypeOf(conn)));
        }
        return true;
    } catch (const base::Error& e) {
        // The program works on one server without the key; a cluster's administrator
        // finds why it is missing in the log.
        LogError(QStringLiteral("key of ") + table + QStringLiteral(": ") + e.description(), false,
                 1, &e);
        return false;
    }
}

void EnsureTableKeys(const std::vector<TableDeclaration>& tables) {
    db::Connection& c = SharedConnection();
    if (c.dialect() != db::Dialect::MySql) return;
    ServerKeys found;
    try {
        found = ServerTableKeys(c);
    } catch (const base::Error& e) {
        LogError(QStringLiteral("tables without a key: ") + e.description(), false, 1, &e);
        return;
    }
    Keyless& left = keyless();
    left = Keyless{DatabaseKeyOf(c), {}};
    for (const QString& t : found.keyless) left.tables.insert(SchemaCatalogue::key(t));
    QSet<QString> rowKeyed;
    for (const QString& t : found.rowKeyed) rowKeyed.insert(SchemaCatalogue::key(t));
    // The declared tables without a key, and those with the row key that now
    // declare a key of their own.
    struct Change {
        const TableDeclaration* table;
        QStringList key;
        bool rowKeyed;
    };
    std::vector<Change> changes;
    for (const TableDeclaration& t : tables) {
        const QString k = SchemaCatalogue::key(t.name);
        if (left.tables.remove(k)) {
            changes.push_back({&t, DeclaredKeyColumns(t.fields), false});
        } else if (rowKeyed.contains(k)) {
            const QStringList key = DeclaredKeyColumns(t.fields);
            if (!key.isEmpty()) changes.push_back({&t, key, true});
        }
    }
    // A table of an older database that holds rows is written anew by its key's
    // change (on a cluster, every node's writes wait meanwhile): the schema step's
    // window names it.
    const int total = int(changes.size());
    for (int i = 0; i < total; ++i) {
        const TableDeclaration& t = *changes[std::size_t(i)].table;
        SchemaStep(QStringLiteral("Making the key of table %1: %2 of %3")
                       .arg(t.name)
                       .arg(i + 1)
                       .arg(total),
                   i, total);
        AddTableKey(c, t.name, changes[std::size_t(i)].key, changes[std::size_t(i)].rowKeyed);
    }
    // The login table is made before the schema step by the login itself, and no
    // declaration meets it again.
    if (left.tables.remove(SchemaCatalogue::key(QStringLiteral("QVINFO"))))
        AddTableKey(c, QStringLiteral("QVINFO"), {});
}

bool TakeKeylessTable(db::Connection& conn, const QString& table) {
    Keyless& left = keyless();
    if (left.tables.isEmpty() || conn.dialect() != db::Dialect::MySql) return false;
    const QString key = SchemaCatalogue::key(table);
    if (!left.tables.contains(key) || left.database != DatabaseKeyOf(conn)) return false;
    left.tables.remove(key);
    return true;
}

}  // namespace core
