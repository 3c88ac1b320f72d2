#pragma once
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DbError.h"
#include "Field.h"
#include "Recordset.h"
#include "platform/base/Value.h"

namespace db {

// How the SQL of a connection is written: the local file accepts the Jet forms
// (dates between #, TOP n, brackets); the others speak their own.
enum class Dialect { Access, SqlServer, Oracle, MySql };

using Params = std::vector<base::Value>;

// How long a session waits for what another session holds (rows, a table, the whole
// database under a global read lock, the local file's write lock) before the
// statement is undone and refused (ErrorKind::LockWait): a minute unless set
// otherwise. Each connection takes the value as it opens (MariaDB's lock_wait_timeout
// and innodb_lock_wait_timeout, the local file's busy timeout), a server's again at
// its next statement outside a transaction once it was set otherwise; the statements
// of one transaction wait that long in all.
int lockWaitSeconds();
void setLockWaitSeconds(int seconds);

// What a step that has not ended waits for, as far as the database can tell.
enum class WaitFor {
    Server,      // the server, for nothing it names (a long statement)
    Rows,        // rows another transaction holds
    Table,       // a table another session has locked (LOCK TABLES, a change of its layout)
    Database,    // the whole database, under another session's global read lock (a backup)
    Cluster,     // the other nodes of a cluster, to replicate or certify (a node that hangs)
    NoAnswer,    // the server, which does not answer the question either
    File,        // the local file, whose write lock another connection holds
    Connecting,  // a new connection to the server, after the last one was lost
};

// Finds out what a connection's step waits for, from any thread and on a connection
// of its own (bounded by a few seconds); made on the connection's thread before the
// step starts, it keeps what it needs and may outlive the connection.
class WaitProbe {
public:
    WaitProbe() = default;
    explicit WaitProbe(std::function<WaitFor()> ask) : ask_(std::move(ask)) {}
    static WaitProbe answering(WaitFor fixed) {
        return WaitProbe([fixed] { return fixed; });
    }
    WaitFor ask() const { return ask_ ? ask_() : WaitFor::Server; }

private:
    std::function<WaitFor()> ask_;
};

// How long a server's step may go without the server answering anything, a new
// connection to it included, before the connection is given up under it as lost (a
// server that hangs keeps the connection open and answers nothing): half a minute
// unless set otherwise. A step that takes long on a server that answers (a change of
// a large table, a long report, a backup) is never ended so.
int noAnswerSeconds();
void setNoAnswerSeconds(int seconds);

// How long a connection made in place of a lost one waits for the lost session to
// end on its server before it ends it there, and then again for that end (ten
// seconds unless set otherwise); on a cluster whose other node held the session and
// cannot be reached, at least as long as the cluster takes to put a node that answers
// nothing out.
int outliveSeconds();
void setOutliveSeconds(int seconds);

// What a step that has not ended has met so far, as its connection's watcher is told.
struct StepWait {
    // Since the step began; the local file's: since its wait for the write lock began
    // (what == File), or since its work began.
    int waitedMs = 0;
    WaitFor what = WaitFor::Server;  // as the database last told
    // How long the server has answered nothing (what == NoAnswer), and after how long
    // without an answer the connection is given up (0 where nothing can end it).
    int unansweredMs = 0;
    int endsAfterMs = 0;
};

class Backend;
class Connection;
struct ServerSession;
class StatementBackend;
class CursorBackend;

// A prepared statement: compiled once, run many times with other values.
class Statement {
public:
    Statement();
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;

    // Runs with the values in order of the "?" marks; the number of rows changed.
    std::int64_t execute(const Params& params = {});
    Recordset query(const Params& params = {});

private:
    friend class Connection;
    Statement(std::unique_ptr<StatementBackend> impl, std::shared_ptr<Connection*> owner);
    std::unique_ptr<StatementBackend> impl_;
    // The connection it was prepared on, null once that is gone: a run inside a
    // transaction the server ended is refused as the connection's statements are.
    std::shared_ptr<Connection*> owner_;
};

// The rows of a select, read as they are asked for and not kept: the local file
// steps its statement on demand; a server database is read in pages (an OFFSET
// and a row limit on the statement, which then needs its ORDER BY), so the
// connection is free for other statements between two fetches.
class Cursor {
public:
    Cursor();
    ~Cursor();
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;

    bool isOpen() const { return impl_ != nullptr; }
    const std::vector<Field>& fields() const;
    // Appends up to `rows` rows to `cells` (fields().size() values a row); the number
    // of rows appended, fewer only at the end.
    int fetch(int rows, std::vector<base::Value>& cells);
    // Passes over up to `rows` rows without reading their values; the number passed.
    int skip(int rows);
    bool atEnd() const;

private:
    friend class Connection;
    friend class ListQuery;
    explicit Cursor(std::unique_ptr<CursorBackend> impl);
    std::unique_ptr<CursorBackend> impl_;
};

// A connection to one database. An unopened connection exists as an object, and
// every statement on it fails with ErrorKind::NotOpen.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The local database file (type ACCESS), created when missing and create is set.
    void openLocalFile(const QString& path, bool create = true);
    // An ODBC connection: a data source ("DSN=name;UID=..;PWD=..") or a driver string.
    void openOdbc(const QString& connectionString, Dialect dialect);
    void close();
    bool isOpen() const;
    // Opens a connection of its own to the same database (the same file, or the
    // string this one was opened with), on whichever thread calls it: work on
    // another thread needs one, as a connection is used by one thread at a time.
    using Opener = std::function<std::unique_ptr<Connection>()>;
    Opener another() const;

    Dialect dialect() const { return dialect_; }
    // A number of this connection that no other of the process has, or had.
    std::uint64_t serial() const { return serial_; }
    bool isLocalFile() const;
    // The local file's path, or "" for ODBC connections.
    QString localFilePath() const;
    // The file's path without its extension on the local file; the database's name otherwise.
    QString defaultDatabase() const;
    // As opened, without its password attributes (withoutPasswords).
    QString connectionString() const { return connectionString_; }
    // An ODBC connection string with every PWD and PASSWORD attribute taken out
    // whole, a braced value ("PWD={a;b}}c}") included.
    static QString withoutPasswords(const QString& connectionString);

    // Runs a statement that returns rows.
    Recordset query(const QString& sql, const Params& params = {});
    // Runs an action statement; the number of rows it changed.
    std::int64_t execute(const QString& sql, const Params& params = {});
    // Runs action statements without values in their order, in one round trip where
    // the server takes several in one call (MariaDB), else one after another; each is
    // told to the observer. The first that fails raises its own failure, as it would
    // run alone, with *failed its place (the statements before it have run, those
    // after it have not). *changed gets the rows each statement that ran changed
    // (counted as execute counts them), a failure or not.
    void executeTogether(const QStringList& statements, qsizetype* failed = nullptr,
                         std::vector<std::int64_t>* changed = nullptr);
    Statement prepare(const QString& sql);
    // A select read on demand (Cursor); the first rows are read at once, so a
    // statement the database refuses fails here.
    Cursor openCursor(const QString& sql, const Params& params = {});

    // Reads rows of one table as they stand now and keeps them from other
    // connections' writes until this connection's transaction ends (outside a
    // transaction, until the statement ends). Inside a transaction it never answers
    // from the transaction's older snapshot, so a read followed by a write of the
    // same row (a counter draw) cannot lose to another workstation. The local file
    // takes the write lock when its transaction begins, so a plain read is current.
    Recordset queryForUpdate(const QString& table, const QString& columns, const QString& where,
                             const Params& params = {});
    // The statement queryForUpdate runs on a database of that dialect.
    static QString lockingSelectSql(Dialect dialect, const QString& table, const QString& columns,
                                    const QString& where);

    // Asked when a server connection has been lost (kind ConnectionLost), with the
    // error; true reconnects with the string the connection was opened with. The
    // driver's own reconnection is not used: it failed inside the driver. Every step
    // that talks to the server asks: a statement, a prepare, a cursor, the begin,
    // commit and rollback of a transaction. Only what met the loss fails:
    // - outside a transaction, a read, a prepare and a begin run again on the new
    //   connection; an action statement fails (it may have been done before the
    //   loss, so it is not done twice);
    // - a transaction that was open is gone with everything it did: the step fails
    //   with ConnectionLost, and so does every statement and commit until the
    //   caller has rolled back (or committed) each level it had begun, so that
    //   nothing of the transaction runs half on the new connection;
    // - a rollback that met the loss has done what it was asked: the server undid
    //   the transaction with the connection;
    // - an outermost commit that met the loss fails with CommitUnknown: the server
    //   may have stored the changes before its answer was lost, and only the caller
    //   can look up which it was (once lostCommitSettled());
    // - so does an action statement outside a transaction, which the server commits
    //   by itself.
    // False (or no handler) leaves the connection closed, and later statements fail
    // as on a closed connection without asking again. The local file never asks.
    using LostConnectionHandler = std::function<bool(const DbError&)>;
    void setLostConnectionHandler(LostConnectionHandler handler);

    // Told every statement before it is sent (as the caller wrote it, with its
    // values; a prepared one once, without values), so a check can read the plans
    // of what a routine sends. Nothing is told without an observer.
    using StatementObserver = std::function<void(const QString& sql, const Params& params)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

    // What the program does while a step that talks to the database has not ended (a
    // statement, a prepared one's run, the begin, commit and rollback, the catalogue,
    // connecting again), so that a window shows the wait and repaints: the wait
    // window of every step that waits, the schema step's window of its long
    // statements. Without one (or on a thread it does not watch) each step runs on
    // the calling thread and nothing is told, but a server that answers nothing ends
    // it at the same bound (noAnswerSeconds) as a watched one. A server's step runs
    // on a thread kept for it (the driver's call blocks and cannot be called back)
    // while the calling thread tells the watcher about every 100 ms what the step
    // has met (StepWait); the local file's runs on the calling
    // thread, which is told from inside the file's own waits (the busy handler, while
    // another connection holds the write lock) and, for a watcher that asks for it,
    // from inside its work (SQLite's progress handler). Either way what the step met
    // (a failure, a lost connection, whose question is asked) is met on the calling
    // thread as before. A step is never run while another of this connection runs: a
    // call that reaches the connection meanwhile (from the watcher, or an event it
    // let through) is refused before it touches anything of the step's.
    class StepWatcher {
    public:
        virtual ~StepWatcher() = default;
        // Whether steps called on the current thread are watched; the others run
        // where they are called, untold (a step begun on another thread than the
        // program's, without a window).
        virtual bool watchesHere() const { return true; }
        // Whether the local file's steps are told while they work, not only while
        // they wait for another connection's write lock.
        virtual bool watchesWork() const { return false; }
        virtual void waiting(const StepWait& wait) = 0;
        // Once after a step whose wait was told.
        virtual void ended() {}
    };
    void setStepWatcher(std::shared_ptr<StepWatcher> watcher);
    const std::shared_ptr<StepWatcher>& stepWatcher() const { return watcher_; }

    // Nested calls nest: only the outermost commit makes the changes last.
    void beginTransaction();
    void commit();
    void rollback();
    // The levels begun and not yet ended by the caller, the levels of a transaction
    // that is gone included (transactionEnded), so that begin and end still pair.
    int transactionLevel() const;

    // A transaction the server ends is ended here too. A statement inside one that
    // fails for a conflict with another session (a deadlock, a cluster's
    // certification: ErrorKind::Conflict), with a lock wait the server gave up on
    // and rolled back with it, or otherwise leaving the server without the
    // transaction (as the server says when the failure does not tell) ends every
    // level the caller has begun. From then on every statement (a prepared one too)
    // and every commit is refused with that first failure, and each rollback ends a
    // level without a word to the server, until the caller has ended them all; only
    // then does a new transaction begin. So nothing of the transaction's later work
    // is stored outside it, one statement at a time. A lost connection ends the
    // transaction the same way (see setLostConnectionHandler).
    //
    // True while the caller's levels count a transaction that is gone.
    bool transactionEnded() const { return endedLevels_ > 0; }
    // The failure by which the server ended this connection's latest transaction, a
    // commit the server refused for a conflict included; kept after the caller's
    // rollback, until the next outermost begin. Nothing for a transaction the caller
    // ended, or one lost with the connection.
    const std::optional<DbError>& serverEnded() const { return serverEnded_; }
    // The outermost transactions begun on this connection, so that a caller can tell
    // whether serverEnded() is about its own.
    std::uint64_t transactionsBegun() const { return transactionsBegun_; }

    // After an outermost commit failed with CommitUnknown: whether what the server
    // keeps of it can no longer change, so that a look-up on this connection tells
    // for good. So when the server answered the commit and only what followed failed,
    // and when the connection was made again and the lost session's end was seen on
    // its own server (or it was ended there). Otherwise the lost session may still
    // run its commit after the look-up, and a save not found is not known.
    bool lostCommitSettled() const { return commitSettled_; }

    // The waits of a save for what other sessions hold (rows, a table, the whole
    // database) share one bound, lockWaitSeconds, counted from its outermost begin:
    // each statement of its transaction waits only for what is left of it, so a save
    // that waited in one statement never waits as long again in the next.

    // The catalogue. Table names compare without regard to case.
    QStringList tables();
    QStringList views();
    bool tableExists(const QString& table);
    std::vector<ColumnInfo> columns(const QString& table);
    // Every table (as tables() gives them) with its columns, read in one statement
    // where the database allows it, so a caller that checks the whole layout reads
    // the catalogue once instead of once per table.
    std::vector<TableColumns> tableColumns();
    std::vector<IndexInfo> indexes(const QString& table);

    // Grows whenever a statement on this connection may have changed the layout of
    // a table, so that callers can cache what they read from the catalogue. Values
    // are never shared by two connections.
    std::uint64_t schemaGeneration() const { return schemaGeneration_; }

    // What a caller read is still what the database holds as long as this mark stays
    // the same: it changes with every change of a row or a layout, by this
    // connection or another. The local file and MariaDB can tell (nothing
    // elsewhere); on MariaDB every commit of another session moves it, a read's too.
    struct ChangeMark {
        std::int64_t others = 0;  // changes other connections committed
        std::int64_t own = 0;     // rows this connection changed
        std::uint64_t layout = 0;
        bool operator==(const ChangeMark&) const = default;
    };
    std::optional<ChangeMark> changeMark();

    // A text as an SQL literal for this connection: quotes doubled, between quotes.
    // A text holding NUL is refused (error 5); bind it instead.
    QString quote(const QString& text) const;
    static QString quoteLiteral(const QString& text);
    // The same literal appended where a statement is being written.
    static void appendLiteral(QString& out, const QString& text);
    // The statement with each "?" mark outside quotes replaced by its value as a
    // literal, for statements sent together (executeTogether): texts quoted as above,
    // whole numbers as they are, other numbers in the exponent form MariaDB reads as
    // the same double. A null text when a value is of another kind (a date, bytes,
    // a text holding NUL) or the marks and values do not pair up; the statement's
    // text holds no comments. With everyKind, Null, Booleans, dates (as MariaDB
    // reads them) and bytes are written too.
    static QString withLiterals(const QString& sql, const Params& params, bool everyKind = false);

    // The local file only.
    void backupTo(const QString& path);
    // The file held by this connection alone until it is closed: no other
    // connection, of this program or another, reads or writes it meanwhile. False,
    // holding nothing, when another connection has it open (it is not waited for);
    // a file that is no database raises the database's error.
    bool holdAlone();
    // The file this connection holds alone (holdAlone) made one file again (the
    // write-ahead file written into it and gone), `replace` run while it is still
    // held (the rename of a new file over it), then the hold let go and the
    // connection closed, whatever `replace` did. A workstation that opens the file
    // meanwhile waits for the hold, then opens the file that took its name.
    void closeAfterReplacing(const std::function<void()>& replace);
    void vacuum();
    // "ok" when the file is sound, else the problems found.
    QString integrityCheck();
    // "ok" unless the file shows damage: a check whose cost is that of reading the
    // file once (integrityCheck also compares every row with every index), made
    // before a start-up works on the file. Other databases answer "ok". `progress`
    // is told the trees walked so far and their number.
    QString damageCheck(const std::function<void(int done, int total)>& progress = {});
    // "ok" unless the file's first page, or its size, is not that of a database
    // file: a check of one read, for every start; damageCheck begins with it.
    QString headerCheck();
    // Of a damaged local file, what can still be read, into the new file `path`:
    // every table as declared with the rows that read, the indexes, views and
    // triggers made again. The answer lists what could not be read ("" for nothing).
    QString salvageInto(const QString& path);

private:
    friend class Statement;
    void requireOpen() const;
    // Open, and not inside a transaction a loss or the server has ended.
    void requireUsable() const;
    // After a statement failed otherwise than by a loss, at the transaction level it
    // ran at: when the server ended the transaction with it, its levels are ended.
    // The failure to raise: as the end of the transaction where it is one.
    DbError afterFailure(const DbError& failure, int level);
    // Before a prepared statement runs: refused inside a transaction that is gone;
    // else the level it runs at.
    int levelForPrepared() const;
    template <class Step>
    auto againAfterLoss(Step step) -> decltype(step());
    // The step watched (setStepWatcher), with what the backend can tell of its wait
    // (or the fixed probe given) and how it can end the connection under it; as it is
    // without a watcher.
    template <class Step>
    auto onServer(Step step, const WaitProbe* fixed = nullptr) -> decltype(step());
    WaitProbe waitProbe() const;
    // Opens the backend again with the string the connection was opened with, trying
    // for a while (a server restarting, a node rejoining its cluster) before it gives
    // up with the last failure.
    void reopen(const ServerSession* lost);
    void noteStatement(const QString& sql, const Params& params = {});
    // After a lost connection, with the transaction levels the caller still has to
    // end and whether a transaction was open: true when a new connection is there
    // and no transaction was lost with the old one, so the step may run again.
    bool reconnectAfter(const DbError& lost, int owedLevels, bool transactionLost);
    int backendLevel() const;
    // Inside a step, before the backend runs it: inside a transaction, the step's
    // waits bounded by what is left of the transaction's.
    void limitWaits();
    // A write outside a transaction met the loss of its connection: the server may
    // have stored it.
    static DbError writeNotKnown(const DbError& lost);

    std::unique_ptr<Backend> backend_;
    Dialect dialect_ = Dialect::Access;
    QString connectionString_;
    // As given, password included, only to reconnect; never shown or kept elsewhere.
    QString openString_;
    LostConnectionHandler lostHandler_;
    StatementObserver observer_;
    std::shared_ptr<StepWatcher> watcher_;
    bool stepping_ = false;  // a watched step runs
    bool mending_ = false;   // a lost connection is being asked about and made again
    bool lost_ = false;      // closed after a loss the user chose not to mend
    // Levels of a transaction a loss or the server ended, still to be ended by the
    // caller, and what every statement meets until then.
    int endedLevels_ = 0;
    std::optional<DbError> refusal_;
    bool alreadyEnded_ = false;  // the last transaction ended without the caller: rollback is done
    std::optional<DbError> serverEnded_;
    std::uint64_t transactionsBegun_ = 0;
    std::uint64_t schemaGeneration_ = 0;
    const std::uint64_t serial_;
    bool commitSettled_ = false;  // see lostCommitSettled
    bool lostOutlived_ = false;   // the last connection made again saw the lost session end
    // The end of the bound of the outermost transaction's waits.
    std::chrono::steady_clock::time_point waitsUntil_;
    // What the statements prepared on it know of it.
    std::shared_ptr<Connection*> self_;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Tests: told on the opening thread when a local file has been opened, before its
// first read waits for a connection that holds it alone.
std::function<void(const QString& path)>& localFileOpenedObserver();

}  // namespace db
