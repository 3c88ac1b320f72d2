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
    // When that server started (seconds since the epoch, from its uptime): a server
    // started again since ended every session of its earlier run.
    std::int64_t started = 0;
    // On a node of a cluster: the node's own id among the members (its group id), and
    // a connection string that leads to that very node (its socket, or its address
    // for clients), where the connection's own may lead to another (a proxy).
    QString node;
    QString reach;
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
    // Made in place of a connection that was lost: waits (bounded) until the lost
    // one's session has ended on its own server, ending it there when it does not end
    // by itself. A server that stopped answering, or a session still waiting for
    // another's lock, may still hold the lost session's last command (a commit, a
    // statement outside a transaction) and run it later: only once the session is
    // gone is what this connection reads of the lost work what the server keeps.
    // True when its end was seen (or its server has run it to its end otherwise: the
    // node left its cluster, the server started again); false when it may still run.
    virtual bool outlive(const ServerSession&) { return false; }
    // Inside a transaction: the steps from here on wait for what another session
    // holds at most `seconds` in all (the rest of the save's bound); outside one
    // (nothing), as long as every session waits (lockWaitSeconds).
    virtual void limitWaits(std::optional<int> /*seconds*/) {}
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
