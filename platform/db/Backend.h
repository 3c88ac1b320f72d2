#pragma once
// The interface each database backend implements; private to the data layer.
#include <functional>
#include <optional>
#include <utility>

#include "Connection.h"

namespace db {

class StatementBackend {
public:
    virtual ~StatementBackend() = default;
    virtual std::int64_t execute(const Params& params) = 0;
    virtual Recordset query(const Params& params) = 0;
};

class CursorBackend {
public:
    virtual ~CursorBackend() = default;
    virtual const std::vector<Field>& fields() const = 0;
    virtual int fetch(int rows, std::vector<base::Value>& cells) = 0;
    virtual int skip(int rows) = 0;
    virtual bool atEnd() const = 0;
};

// A session of a server, as the server numbers it, and the server it is of.
struct ServerSession {
    QString server;
    std::int64_t id = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual Recordset query(const QString& sql, const Params& params) = 0;
    virtual std::int64_t execute(const QString& sql, const Params& params) = 0;
    virtual std::unique_ptr<StatementBackend> prepare(const QString& sql) = 0;
    // Runs action statements without values in their order (Connection::executeTogether);
    // `ran` counts those that ran before the one whose failure is raised, and
    // `changed` (when given) gets the rows each of those changed.
    virtual void executeTogether(const QStringList& statements, qsizetype& ran,
                                 std::vector<std::int64_t>* changed) {
        for (ran = 0; ran < statements.size(); ++ran) {
            const std::int64_t rows = execute(statements[ran], {});
            if (changed) changed->push_back(rows);
        }
    }
    // A cursor stepped on demand; nullptr where the backend reads in pages instead.
    virtual std::unique_ptr<CursorBackend> openCursor(const QString&, const Params&) {
        return nullptr;
    }
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual int transactionLevel() const = 0;
    // After a statement inside a transaction failed (other than by a lost
    // connection): when the server ended the transaction with it (a deadlock, a
    // conflict, a lock wait it gave up on and rolled back), the failure as the end
    // of the transaction, of kind Conflict where another transaction ended it; the
    // backend then holds no transaction (level 0), and nothing of it is left on the
    // server. Nothing while the transaction lives.
    virtual std::optional<DbError> endedTransaction(const DbError&) { return std::nullopt; }
    virtual QStringList tables() = 0;
    virtual QStringList views() = 0;
    virtual std::vector<ColumnInfo> columns(const QString& table) = 0;
    virtual std::vector<TableColumns> tableColumns() = 0;
    virtual std::vector<IndexInfo> indexes(const QString& table) = 0;
    virtual QString defaultDatabase() const = 0;
    virtual QString localFilePath() const { return {}; }
    // What a step of this connection waits for, asked on another thread while it runs.
    virtual WaitProbe waitProbe() const { return {}; }
    // This connection's session on its server; nothing where the server cannot tell.
    virtual std::optional<ServerSession> session() const { return std::nullopt; }
    // Made in place of a connection that was lost: waits (a few seconds at most) until
    // the lost one's session has ended on the server, where it is this one's server.
    // A server that stopped answering may still hold the lost session's last command
    // (a commit) and run it once it goes on: what this connection then reads of the
    // lost work is what the server keeps.
    virtual void outlive(const ServerSession&) {}
    // Ends the connection under a step that runs on another thread, so that the step
    // fails at once as a lost connection (the server answers nothing): callable from
    // any thread while the backend lives; false when it could not. None where the
    // backend cannot.
    virtual std::function<bool()> cutter() const { return {}; }
    // The local file: told on the step's own thread, while a step waits for another
    // connection's write lock, how long it has waited so far (nothing for none).
    virtual void setWaitTold(const std::function<void(int waitedMs)>*) {}
    // Counters of committed changes by other connections and of rows this one
    // changed; nothing where the database cannot tell.
    virtual std::optional<std::pair<std::int64_t, std::int64_t>> changeCounters() {
        return std::nullopt;
    }
    virtual void backupTo(const QString&) {
        throw DbError(ErrorKind::Other,
                      QStringLiteral("Backup is only offered for the local database file"));
    }
    virtual bool holdAlone() {
        throw DbError(ErrorKind::Other,
                      QStringLiteral("Only the local database file can be held alone"));
    }
    virtual void readyToReplace() {
        throw DbError(ErrorKind::Other,
                      QStringLiteral("Only the local database file can be replaced"));
    }
    virtual void vacuum() {
        throw DbError(ErrorKind::Other,
                      QStringLiteral("Compaction is only offered for the local database file"));
    }
    virtual QString integrityCheck() { return QStringLiteral("ok"); }
    virtual QString damageCheck(const std::function<void(int, int)>&) {
        return QStringLiteral("ok");
    }
    virtual QString headerCheck() { return QStringLiteral("ok"); }
    // Where the backend can call back while its own statement runs (SQLite's
    // progress handler): `tick` is called often on the statement's thread until it
    // is taken away (an empty one). False where it cannot (the caller then runs the
    // statement on another thread).
    virtual bool callWhileRunning(std::function<void()>) { return false; }
    virtual QString salvageInto(const QString&) {
        throw DbError(ErrorKind::Other,
                      QStringLiteral("Salvage is only offered for the local database file"));
    }
};

std::unique_ptr<Backend> openSqliteBackend(const QString& path, bool create);
std::unique_ptr<Backend> openOdbcBackend(const QString& connectionString, Dialect dialect);

// True when a statement's first word may change the layout of a table.
bool isSchemaStatement(const QString& sql);

}  // namespace db
