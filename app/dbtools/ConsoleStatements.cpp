#include "ConsoleStatements.h"

#include "ResultRows.h"
#include "app/core/InTransaction.h"
#include "app/core/SaveAgain.h"
#include "app/core/SaveLock.h"
#include "app/core/StockMonths.h"
#include "app/core/TableDeclarations.h"

namespace dbtools {

bool FirstWordIsSelect(const QString& statement) {
    const qsizetype blank = statement.indexOf(QLatin1Char(' '));
    const QString first = blank < 0 ? statement : statement.left(blank);
    return first.trimmed().toUpper() == QLatin1String("SELECT");
}

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isStockLines(QStringView name) {
    return name.compare(QLatin1String("labbilltr"), Qt::CaseInsensitive) == 0;
}

}  // namespace

StatementShape ShapeOf(const QString& s, db::Dialect dialect) {
    const bool maria = dialect == db::Dialect::MySql;
    StatementShape shape;
    bool afterSemicolon = false;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        // Every connection's session reads a backslash as itself (MariaDB's is set
        // to NO_BACKSLASH_ESCAPES): only a doubled closing mark stays inside.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
            (!maria && c == QLatin1Char('['))) {
            if (afterSemicolon) shape.secondStatement = true;
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype opened = ++i;
            while (i < n) {
                if (s[i] == close) {
                    // A doubled closing mark stands for itself.
                    if (close != QLatin1Char(']') && i + 1 < n && s[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // A quoted name is a name: `labbilltr` is the table.
            if (c != QLatin1Char('\'') && !afterSemicolon &&
                isStockLines(QStringView(s).mid(opened, i - opened)))
                shape.stockLines = true;
            ++i;
            continue;
        }
        const bool lineComment =
            (c == QLatin1Char('-') && next == QLatin1Char('-') &&
             (!maria || i + 2 >= n || s[i + 2].isSpace() || s[i + 2].unicode() < 32)) ||
            (maria && c == QLatin1Char('#'));
        if (lineComment) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // MariaDB runs what stands inside "/*!" and "/*M!": it is read as text.
            if (maria && i + 2 < n &&
                (s[i + 2] == QLatin1Char('!') || s[i + 2] == QLatin1Char('M'))) {
                i += 3;
                continue;
            }
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (!afterSemicolon) shape.end = i;
            afterSemicolon = true;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (afterSemicolon) shape.secondStatement = true;
        if (isWordChar(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(s[end])) ++end;
            const QStringView word = QStringView(s).mid(i, end - i);
            if (word.compare(QLatin1String("into"), Qt::CaseInsensitive) == 0) shape.into = true;
            if (shape.firstWord.isEmpty()) shape.firstWord = word.toString().toUpper();
            if (!afterSemicolon && isStockLines(word)) shape.stockLines = true;
            i = end;
            continue;
        }
        ++i;
    }
    return shape;
}

std::shared_ptr<ResultRows> RunViewingStatement(db::Connection& conn, const QString& statement) {
    if (conn.isLocalFile()) {
        conn.execute(QStringLiteral("PRAGMA query_only = 1"));
        try {
            // The local file decides at the first step whether a statement writes,
            // and the cursor takes that step before it returns.
            db::Cursor cursor = conn.openCursor(statement);
            conn.execute(QStringLiteral("PRAGMA query_only = 0"));
            return ResultRows::fromCursor(std::move(cursor));
        } catch (...) {
            conn.execute(QStringLiteral("PRAGMA query_only = 0"));
            throw;
        }
    }
    // MariaDB refuses every write inside a read-only transaction; elsewhere the
    // transaction is at least undone.
    const bool maria = conn.dialect() == db::Dialect::MySql;
    const bool readOnly = maria && conn.transactionLevel() == 0;
    if (readOnly)
        conn.execute(QStringLiteral("START TRANSACTION READ ONLY"));
    else
        conn.beginTransaction();
    auto undo = [&] {
        if (readOnly)
            conn.execute(QStringLiteral("ROLLBACK"));
        else
            conn.rollback();
    };
    try {
        if (maria) {
            // The connection lets the server take several statements in one call (and
            // the driver splits a text into its statements as the server reads it):
            // the server prepares one statement only, so a text it prepares holds one.
            conn.execute(QStringLiteral("PREPARE corv_console FROM ") + conn.quote(statement));
            conn.execute(QStringLiteral("DEALLOCATE PREPARE corv_console"));
        }
        db::Recordset rs = conn.query(statement);
        undo();
        return ResultRows::fromRecordset(std::move(rs));
    } catch (...) {
        try {
            undo();
        } catch (...) {
        }
        throw;
    }
}

namespace {

std::shared_ptr<ResultRows> runAsTyped(db::Connection& conn, const QString& statement) {
    db::Recordset rs = conn.query(statement);
    if (rs.fieldCount() == 0) return nullptr;
    return ResultRows::fromRecordset(std::move(rs));
}

}  // namespace

std::shared_ptr<ResultRows> RunStatementAsTyped(db::Connection& conn, const QString& statement) {
    const StatementShape shape = ShapeOf(statement, conn.dialect());
    if (!shape.stockLines || shape.firstWord == QLatin1String("SELECT"))
        return runAsTyped(conn, statement);
    static const QStringList inOneTransaction{
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("REPLACE"), QStringLiteral("WITH")};
    if (!inOneTransaction.contains(shape.firstWord)) {
        std::shared_ptr<ResultRows> rows = runAsTyped(conn, statement);
        if (core::TableExists(QStringLiteral("labbilltr"), &conn)) core::RemakeStockMonths(conn);
        return rows;
    }
    // The lines it writes are not known before it runs: the carried stock is made
    // anew from all of them, with them, so that no reader ever finds the two apart.
    return core::SaveAgainOnConflict(conn, QStringLiteral("Run Command"), [&] {
        std::shared_ptr<ResultRows> rows;
        core::SaveLock lock(conn);
        core::InTransaction(conn, QStringLiteral("Undoing Run Command"), [&] {
            lock.take();
            rows = runAsTyped(conn, statement);
            core::RebuildStockMonths(conn);
        });
        return rows;
    });
}

}  // namespace dbtools
