/*
 * Brings a database table in line with a list of column declarations, creating the table or adding
 * the columns it lacks. EnsureTable finds the connection's database type, reads the columns
 * already there, rewrites each declaration's type words for that database and then builds the
 * statement in the form it accepts. Its errors end in a message and a log entry instead of
 * reaching the caller. The remaining functions name a connection's database and look up tables and
 * column lengths.
 */
#include "TableDeclarations.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

#include "AppState.h"
#include "Conversions.h"
#include "Logs.h"
#include "QueryError.h"
#include "RowSave.h"
#include "SqlDialect.h"
#include "Statements.h"
#include "TextUtilities.h"
#include "platform/ui/Prompter.h"
#include "schema/TableKeys.h"

namespace core {

namespace {

// Matches only a whole word that follows a space and is followed by a space, an opening bracket or
// the end. So " DATE" leaves " DATETIME" alone, and a column name that opens the text is kept:
// "DATE DATE" becomes "DATE DateTime".
QString replaceWord(const QString& text, const QString& word, const QString& by) {
    QRegularExpression re(
        QStringLiteral("(?<= )") + QRegularExpression::escape(word) + QStringLiteral("(?=[ (]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    QString s = text;
    return s.replace(re, by);
}

// The upper-cased names of the table's columns, or none when it is missing.
bool existingColumns(db::Connection& c, const QString& table, QSet<QString>& names) {
    if (c.isLocalFile()) {
        if (!c.tableExists(table)) return false;
        for (const db::ColumnInfo& col : c.columns(table)) names.insert(col.name.toUpper());
        return true;
    }
    // The condition is false for every row, so the query brings back the field list without
    // reading data.
    try {
        db::Recordset rs =
            c.query(QStringLiteral("select * from ") + table + QStringLiteral(" where 1=2 "));
        for (const db::Field& f : rs.fields()) names.insert(f.name.toUpper());
        return true;
    } catch (const db::DbError& e) {
        // Only a missing table counts as absent. Any other failure goes on to the caller, since
        // taking it for absence would lead EnsureTable to create a table that may be there.
        if (e.kind() == db::ErrorKind::MissingTable) return false;
        throw;
    }
}

// The user is told which table was not changed; the database's text and the
// statement go to the error log.
void reportSchemaFailure(const base::Error& e, const QString& table, const QString& statement) {
    LogError(QStringLiteral("INSIDE TAB CREATTION ") + statement, true, 1, &e);
    ui::msgBox(FailureMessage(QStringLiteral("Unable to change   ") + table + QLatin1Char('.')),
               ui::OkOnly + ui::Critical);
}

}  // namespace

QString DecimalToNumberType(const QString& definition) {
    if (!definition.contains(QLatin1String(" decimal"), Qt::CaseInsensitive)) return definition;
    QString s = definition;
    s.replace(
        QRegularExpression(QStringLiteral(" decimal"), QRegularExpression::CaseInsensitiveOption),
        QStringLiteral(" Number"));
    // The size goes with the type word: "AMT decimal(10,2) not null" becomes "AMT Number not
    // null". Only the first bracketed part is removed, and a bracket that is never closed leaves
    // the text as it is.
    const qsizetype open = s.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : s.indexOf(QLatin1Char(')'), open);
    if (open >= 0 && close > open) s.remove(open, close - open + 1);
    return s;
}

// The words are replaced one after another on the same text, so a replacement must not be caught
// by a later step. LONGBLOB is not, because its BLOB has no space before it. A type that none of
// the tests recognises returns the definition unchanged.
QString RewriteDefinition(const QString& definition, const QString& type) {
    if (IsAccess(type)) return DecimalToNumberType(definition);
    QString s = definition;
    if (IsSqlServer(type)) {
        s = replaceWord(s, QStringLiteral("MEMO"), QStringLiteral("text"));
        s = replaceWord(s, QStringLiteral("BLOB"), QStringLiteral("image"));
        s = replaceWord(s, QStringLiteral("DATE"), QStringLiteral("DateTime"));
    } else if (IsOracle(type)) {
        s = replaceWord(s, QStringLiteral("MEMO"), QStringLiteral("CLOB"));
        s = replaceWord(s, QStringLiteral("DATETIME"), QStringLiteral("Date"));
    } else if (IsMySql(type)) {
        // TEXT and BLOB keep 64 KB on MariaDB: a word document, or an RTF header
        // with a logo in it, is larger.
        s = replaceWord(s, QStringLiteral("MEMO"), QStringLiteral("LONGTEXT"));
        s = replaceWord(s, QStringLiteral("DATE"), QStringLiteral("DateTime"));
        s = replaceWord(s, QStringLiteral("IMAGE"), QStringLiteral("LONGBLOB"));
        s = replaceWord(s, QStringLiteral("BLOB"), QStringLiteral("LONGBLOB"));
        // FLOAT is single precision on MariaDB; the declarations mean the double of
        // the other databases.
        s = replaceWord(s, QStringLiteral("FLOAT"), QStringLiteral("DOUBLE"));
        // Reserved words are bracketed in the declarations; MariaDB quotes with backticks.
        static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]*)\\]"));
        // For example, "[Group] int" becomes "`Group` int".
        s.replace(bracketed, QStringLiteral("`\\1`"));
    }
    return s;
}

QString RewriteDefinition(const QString& definition) {
    return RewriteDefinition(definition, app().databaseType);
}

// The default database is part of the key, so two connections opened with the same string but
// standing on different databases get different keys. The line break keeps the two parts apart.
QString DatabaseKeyOf(db::Connection& conn) {
    return conn.connectionString() + QLatin1Char('\n') + conn.defaultDatabase();
}

QString DatabaseTypeOf(db::Connection& conn) {
    // The shared connection is recognised by its address and keeps the type set for the program;
    // for any other one the type follows from its dialect, with ACCESS for those not listed.
    if (&conn == &SharedConnection()) return app().databaseType;
    switch (conn.dialect()) {
        case db::Dialect::MySql:
            return QStringLiteral("MYSQL");
        case db::Dialect::Oracle:
            return QStringLiteral("ORACLE");
        case db::Dialect::SqlServer:
            return QStringLiteral("SQL");
        default:
            return QStringLiteral("ACCESS");
    }
}

void EnsureTable(const QStringList& fieldDeclarations, const QString& table, db::Connection* conn) {
    db::Connection& c = ConnOr(conn);
    // A second connection (an export file, another laboratory's database) takes
    // the type words and statement forms of its own database.
    const QString type = DatabaseTypeOf(c);
    // Declared outside the try so that the handler at the end can report it; it is still empty
    // when the failure came before a statement was built.
    QString statement;
    try {
        QSet<QString> have;
        const bool exists = existingColumns(c, table, have);
        QStringList clauses;
        for (const QString& decl : fieldDeclarations) {
            // A declaration is the column name, a comma, then the definition. Only the first comma
            // splits, so "AMT,AMT decimal(10,2)" gives the name AMT and the definition "AMT
            // decimal(10,2)". The name is upper-cased to compare with the names read from the
            // database.
            const qsizetype comma = decl.indexOf(QLatin1Char(','));
            const QString name = (comma < 0 ? decl : decl.left(comma)).trimmed().toUpper();
            const QString def =
                RewriteDefinition(comma < 0 ? QString() : decl.mid(comma + 1), type);
            if (exists && have.contains(name)) continue;
            clauses << def;
            have.insert(name);  // a column declared twice is added once
        }
        // Stands ahead of the branches because each of them can leave the function by itself.
        ForgetColumnSizes(table);
        if (!exists) {
            // On MariaDB every table gets a key, so that a cluster can apply its rows.
            if (IsMySql(type) && !DeclaresPrimaryKey(clauses)) clauses << RowKeyDeclaration(type);
            statement = QStringLiteral(" create table ") + table + QStringLiteral(" (") +
                        clauses.join(QLatin1Char(',')) + QStringLiteral(" )");
            c.execute(statement);
            return;
        }
        // The key comes before the test for missing columns, so a table that already has every
        // column can still be given one.
        if (IsMySql(type) && TakeKeylessTable(c, table))
            AddTableKey(c, table, DeclaredKeyColumns(fieldDeclarations));
        if (clauses.isEmpty()) return;
        if (IsOracle(type)) {
            // One statement per column; a failed one does not keep the later ones out.
            for (const QString& def : clauses) {
                statement = QStringLiteral(" alter table ") + table + QStringLiteral(" add ") + def;
                try {
                    ExecuteSql(statement, &c, true);
                } catch (const base::Error& e) {
                    reportSchemaFailure(e, table, statement);
                }
            }
            return;
        }
        if (IsMySql(type)) {
            // MariaDB takes the word add before each column, "add A int, add B int", while the
            // branch below writes it once for the whole list, "add A int,B int".
            statement = QStringLiteral(" alter table ") + table + QStringLiteral(" add ") +
                        clauses.join(QStringLiteral(", add "));
        } else if (IsAccess(type) || IsSqlServer(type)) {
            statement = QStringLiteral(" alter table ") + table + QStringLiteral(" add ") +
                        clauses.join(QLatin1Char(','));
        } else {
            return;
        }
        ExecuteSql(statement, &c, true);
    } catch (const base::Error& e) {
        // The error stops here, so a caller carries on after a failed change and gets no return
        // value to tell it; code that depends on the new columns has to check for itself.
        reportSchemaFailure(e, table, statement);
    }
}

// Any error gives false, a failed connection as well as a missing table, so false means that the
// table could not be read and does not prove that it is absent. existingColumns makes that
// distinction.
bool TableExists(const QString& table, db::Connection* conn) {
    try {
        db::Connection& c = ConnOr(conn);
        if (c.isLocalFile()) return c.tableExists(table);
        db::Recordset rs =
            c.query(QStringLiteral("select * from ") + table + QStringLiteral(" where 1=2 "));
        rs.close();
        return true;
    } catch (const base::Error&) {
        return false;
    }
}

// Returns the column's length in characters. A result of 0 has to be read with tableFound: false
// means no such table, true that the column was not found or has no character length. SQL Server
// reports -1 for the max types, so the result can be negative.
int SqlServerColumnInfo(const QString& table, const QString& column, bool& tableFound) {
    tableFound = false;
    db::Recordset rs;
    OpenRecordset(rs, QStringLiteral("Select Count(*) from sysobjects where name=") +
                          db::Connection::quoteLiteral(table));
    if (rs.eof() || ToDbl(rs.value(0)) <= 0) return 0;
    tableFound = true;
    OpenRecordset(
        rs, QStringLiteral(
                "SELECT Data_type,character_Maximum_Length FROM Information_schema.columns WHERE "
                "Table_NAME=") +
                db::Connection::quoteLiteral(table) + QStringLiteral(" and Column_Name=") +
                db::Connection::quoteLiteral(column));
    if (rs.eof()) return 0;
    return int(std::lround(ToDbl(rs.value(QStringLiteral("character_Maximum_Length")))));
}

}  // namespace core
