#include "Indexes.h"

#include "AppState.h"
#include "Conversions.h"
#include "Logs.h"
#include "SqlDialect.h"
#include "Statements.h"
#include "detail/Blanks.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

// The columns up to the first blank one, each as given.
QStringList usedColumns(const QStringList& columns) {
    QStringList used;
    for (const QString& c : columns) {
        if (detail::trimBlanks(c).isEmpty()) break;
        used << c;
    }
    return used;
}

bool sameColumns(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].trimmed().compare(b[i].trimmed(), Qt::CaseInsensitive) != 0) return false;
    return true;
}

// MariaDB: the columns of the index in order, none when it does not exist.
QStringList mySqlIndexColumns(db::Connection& c, const QString& table, const QString& indexName) {
    db::Recordset rs = c.query(
        QStringLiteral(
            "select column_name from information_schema.statistics where table_schema = database() "
            "and table_name = ? and index_name = ? order by seq_in_index"),
        {table.trimmed(), indexName});
    QStringList cols;
    for (; !rs.eof(); rs.moveNext()) cols << ToStr(rs.value(0));
    return cols;
}

// The user is told which table's index was not made; the database's text and the
// statement go to the error log.
void reportIndexFailure(const base::Error& e, const QString& table) {
    ReportFailure(
        QStringLiteral("The index on ") + table.trimmed() + QStringLiteral(" was not made."), e, {},
        ui::OkOnly);
}

}  // namespace

QString IndexName(const QString& table, const QStringList& columns) {
    QString name = table.trimmed();
    for (const QString& c : usedColumns(columns)) name += QLatin1Char('_') + c;
    return name;
}

QString SqlServerIndexExistsQuery(const QString& table, const QString& indexName) {
    // The index must belong to the table: a name on another table is not this index.
    return QStringLiteral("Select count(1) from sysindexes where name =") +
           db::Connection::quoteLiteral(indexName) + QStringLiteral(" and id = object_id(") +
           db::Connection::quoteLiteral(table.trimmed()) + QStringLiteral(")");
}

QString OracleIndexExistsQuery(const QString& indexName) {
    return QStringLiteral("SELECT index_name, index_type FROM user_indexes WHERE INDEX_NAME=") +
           db::Connection::quoteLiteral(indexName.toUpper());
}

QString CreateIndexStatement(const QString& indexName, const QString& table,
                             const QStringList& used) {
    QStringList cols;
    if (IsAccess()) {
        for (const QString& c : used) cols << c.trimmed().toUpper();
        return QStringLiteral("CREATE INDEX ") + indexName + QStringLiteral(" on ") + table +
               QStringLiteral("([") + cols.join(QStringLiteral("], [")) + QStringLiteral("])");
    }
    if (IsOracle()) {
        for (const QString& c : used) cols << SqlQuoteName(c);
        return QStringLiteral("CREATE INDEX ") + indexName + QStringLiteral(" on ") + table +
               QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("CREATE INDEX ") + indexName + QStringLiteral(" on ") + table +
           QLatin1Char('(') + used.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool IndexExists(const QString& table, const QString& indexName, db::Connection* conn) {
    db::Connection& c = ConnOr(conn);
    if (c.isLocalFile()) {
        try {
            if (!c.tableExists(table)) {
                ui::msgBox(QStringLiteral("Table Not found"), ui::OkOnly);
                return false;
            }
            for (const db::IndexInfo& i : c.indexes(table))
                if (i.name.trimmed().compare(indexName.trimmed(), Qt::CaseInsensitive) == 0)
                    return true;
        } catch (const base::Error& e) {
            ui::msgBox(e.description(), ui::OkOnly);
        }
        return false;
    }
    if (IsSqlServer()) {
        db::Recordset rs;
        OpenRecordset(rs, SqlServerIndexExistsQuery(table, indexName), 3, 1, &c);
        return !rs.eof() && std::lround(ToDbl(rs.value(0))) > 0;
    }
    if (IsOracle()) {
        db::Recordset rs;
        OpenRecordset(rs, OracleIndexExistsQuery(indexName), 3, 1, &c);
        return !rs.eof();
    }
    if (IsMySql()) return !mySqlIndexColumns(c, table, indexName).isEmpty();
    return false;
}

void EnsureIndex(const QString& indexName, const QString& table, const QStringList& columns,
                 db::Connection* conn) {
    db::Connection& c = ConnOr(conn);
    const QStringList used = usedColumns(columns);
    // The name lists only the columns the index holds.
    const QString name =
        indexName.trimmed().isEmpty() ? IndexName(table, used) : indexName.trimmed();
    if (used.isEmpty()) return;
    const QString create = CreateIndexStatement(name, table, used);
    if (IsAccess()) {
        bool exists = false;
        try {
            exists = IndexExists(table, name, &c);
            if (exists)
                ExecuteSql(QStringLiteral("DROP INDEX  ") + name + QStringLiteral(" on ") + table,
                           &c, true);
        } catch (const base::Error& e) {
            reportIndexFailure(e, table);
        }
        try {
            ExecuteSql(create, &c, true);
        } catch (const base::Error& e) {
            reportIndexFailure(e, table);
        }
        return;
    }
    try {
        if (IsSqlServer()) {
            if (IndexExists(table, name, &c))
                ExecuteSql(QStringLiteral("Alter INDEX  ") + name + QStringLiteral(" on ") + table +
                               QStringLiteral(" REBUILD "),
                           &c, true);
            else
                ExecuteSql(create, &c, true);
        } else if (IsOracle()) {
            if (IndexExists(table, name, &c))
                ExecuteSql(QStringLiteral(" ALTER INDEX ") + name + QStringLiteral(" REBUILD "), &c,
                           true);
            else
                ExecuteSql(create, &c, true);
        } else if (IsMySql()) {
            const QStringList have = mySqlIndexColumns(c, table, name);
            if (sameColumns(have, used)) return;
            if (!have.isEmpty())
                ExecuteSql(QStringLiteral("DROP INDEX ") + name + QStringLiteral(" ON ") + table,
                           &c, true);
            ExecuteSql(create, &c, true);
        }
    } catch (const base::Error& e) {
        reportIndexFailure(e, table);
    }
}

QString PrimaryKeyStatement(const QString& table, const QString& column, const QString& second,
                            const QString& third) {
    QString s = QStringLiteral("alter table ") + table + QStringLiteral(" add constraint pk_") +
                table + QLatin1Char('_') + column + QStringLiteral("  primary key (") + column;
    if (!detail::trimBlanks(second).isEmpty()) s += QLatin1Char(',') + second;
    if (!detail::trimBlanks(third).isEmpty()) s += QLatin1Char(',') + third;
    return s + QLatin1Char(')');
}

bool AddPrimaryKey(const QString& table, const QString& column, db::Connection* conn,
                   const QString& second, const QString& third) {
    db::Connection& c = ConnOr(conn);
    if (!(IsAccess() || IsSqlServer() || IsOracle() || IsMySql())) return false;
    try {
        if (c.isLocalFile() && c.tableExists(table)) {
            for (const db::ColumnInfo& col : c.columns(table))
                if (col.primaryKey) return true;
        }
        QString statement = PrimaryKeyStatement(table, column, second, third);
        if (IsMySql()) {
            db::Recordset rs = c.query(
                QStringLiteral("select column_name from information_schema.key_column_usage where "
                               "table_schema = database() and table_name = ? and "
                               "constraint_name = 'PRIMARY'"),
                {table.trimmed()});
            const bool rowKey =
                rs.recordCount() == 1 &&
                ToStr(rs.value(0)).compare(db::rowKeyColumn(), Qt::CaseInsensitive) == 0;
            if (!rs.eof() && !rowKey) return true;
            // The row key a table without a key of its own was given makes way for
            // the key its rows have, in the same change: should they not have it,
            // the row key stays.
            if (rowKey)
                statement.insert(QStringLiteral("alter table ").size() + table.size(),
                                 QStringLiteral(" drop primary key, drop column ") +
                                     db::rowKeyColumn() + QLatin1Char(','));
        }
        c.execute(statement);
        return true;
    } catch (const db::DbError& e) {
        // Only the database's own "there is a key already" counts; a generic failure
        // is a failure.
        if (e.kind() == db::ErrorKind::ObjectExists) return true;
        ReportFailure(
            QStringLiteral("Error in setting Primary Key for ") + table + QLatin1Char('.'), e, {},
            ui::OkOnly, e.statement());
        return false;
    } catch (const base::Error& e) {
        ReportFailure(
            QStringLiteral("Error in setting Primary Key for ") + table + QLatin1Char('.'), e, {},
            ui::OkOnly);
        return false;
    }
}

void EnsureUniqueColumn(db::Connection& conn, const QString& table, const QString& column,
                        const QString& failure) {
    try {
        for (const db::IndexInfo& ix : conn.indexes(table))
            if (ix.unique && ix.columns.size() == 1 &&
                ix.columns.first().compare(column, Qt::CaseInsensitive) == 0)
                return;
        conn.execute(QStringLiteral("create unique index %1_%2_key on %1 (%2)").arg(table, column));
    } catch (const base::Error& e) {
        LogError(failure, false, 1, &e);
    }
}

}  // namespace core
