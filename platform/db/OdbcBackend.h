#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "Backend.h"
#include "OdbcLink.h"

namespace db {

class OdbcStatement;

// A database reached through an ODBC driver (SQL Server, Oracle, MariaDB). Results
// are buffered on the client; nested transactions use savepoints.
class OdbcBackend : public Backend {
public:
    OdbcBackend(const QString& connectionString, Dialect dialect);
    ~OdbcBackend() override;

    Recordset query(const QString& sql, const Params& params) override;
    std::int64_t execute(const QString& sql, const Params& params) override;
    std::unique_ptr<StatementBackend> prepare(const QString& sql) override;
    void executeTogether(const QStringList& statements, qsizetype& ran,
                         std::vector<std::int64_t>* changed) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    int transactionLevel() const override { return level_; }
    std::optional<DbError> endedTransaction(const DbError& failure) override;
    QStringList tables() override;
    QStringList views() override;
    std::vector<ColumnInfo> columns(const QString& table) override;
    std::vector<TableColumns> tableColumns() override;
    std::vector<IndexInfo> indexes(const QString& table) override;
    QString defaultDatabase() const override;
    // On MariaDB, from the server's status counters: the engines' commits and the
    // rows written or tables altered by every other session, and the rows this
    // session changed. Nothing on other servers, or where the counters cannot be read.
    std::optional<std::pair<std::int64_t, std::int64_t>> changeCounters() override;
    WaitProbe waitProbe() const override;
    std::function<bool()> cutter() const override;
    std::optional<ServerSession> session() const override;
    bool outlive(const ServerSession& lost) override;
    std::optional<bool> sessionListed(const ServerSession& named, const QString& socket) override;
    void limitWaits(std::optional<int> seconds) override;

private:
    void setAutoCommit(bool on);
    // What the connection reads of its server at connect (see session()).
    static QString serverQuery();
    static QString statusQuery(const QString& variable);
    void tellServer(const Recordset& read);
    QString reachOf(const QString& connectionString, const QString& socket, const QString& node);
    bool outliveOnNode(const ServerSession& lost);
    // On a node of a cluster: whether it is part of the cluster and takes work; the
    // failure of a node away (a lost connection, db::isNodeAway); a failure as the
    // node away's where a lock wait was one.
    bool nodeReady();
    static DbError nodeAway(const QString& statement);
    DbError awayOr(const DbError& failure);
    // Whether the server still holds this connection's transaction (MariaDB).
    bool serverInTransaction();
    // The failure with the number the server gave it, where the driver left it out.
    DbError withServersNumber(const DbError& failure);
    // Lets go of a transaction the server ended: nothing of it stays open.
    void abandonTransaction();
    // On a node of a cluster: the session's count of its transactions stored, as
    // its own row holds it; statements sent in one call; a transaction's end with
    // the session committing each statement again; the commit (see begin()).
    std::int64_t markedCount();
    bool marked();
    void runTogether(const QStringList& statements);
    void endOnCluster(const QString& end);
    void commitOnCluster();
    void endTransaction(SQLSMALLINT completion);
    QString savepoint() const;
    // The catalogue is asked for the current database (MySQL) or the user's own
    // schema (Oracle), where a driver would otherwise list every one it can see.
    QString catalogName() const;
    QString keptDatabase(const QString& name) const;
    QString schemaName() const;
    QStringList tablesOfType(const QString& type);
    // The table's name as the catalogue spells it, "" when there is none.
    QString catalogueName(const QString& table);
    Recordset primaryKey(const QString& table);
    // The columns of a table named as the catalogue spells it.
    std::vector<ColumnInfo> columnsOf(const QString& name);

    // The server's compiled statement of the text, compiling and keeping it; null
    // when the text is not one to keep (the caller runs it once, as before).
    OdbcStatement* kept(const QString& sql, const Params& params);
    void dropKept(const OdbcStatement* st);
    template <class Result, class Run>
    Result runKeptOr(const QString& sql, const Params& params, Run&& run);

    std::shared_ptr<OdbcLink> link_;
    Dialect dialect_;
    int level_ = 0;
    bool countersReadable_ = true;             // false once the server could not give them
    mutable std::optional<QString> database_;  // the current database, as last asked
    bool cluster_ = false;                     // a node of a cluster (wsrep_on)
    std::int64_t session_ = 0;                 // MariaDB: the server's number of the session
    QString server_;                           // MariaDB: the server (host, port and data folder)
    std::int64_t started_ = 0;                 // and when it started (see ServerSession)
    QString node_;                             // on a cluster: the node's id among the members
    QString reach_;                            // a string that leads to this very server
    int waitsFor_ = 0;                         // MariaDB: the session's lock waits, as last set
    QString probeString_;                      // MariaDB: as opened, with the probe's timeouts
    // The probe's connection string, made from reach_ at a bound of silence (-1: to
    // be made).
    mutable QString probeCs_;
    mutable int probeSeconds_ = -1;
    std::int64_t committed_ = 0;               // on a cluster: this session's transactions stored
    QString markTable_;                        // and the table that counts them
    bool marking_ = false;                     // the open transaction marks it
    struct Kept {
        QString sql;
        std::unique_ptr<OdbcStatement> statement;
    };
    std::vector<Kept> kept_;  // the latest used first
    // The handle of the last statement run once, kept for the next one (see runKeptOr).
    std::unique_ptr<OdbcStatement> spare_;
};

}  // namespace db
