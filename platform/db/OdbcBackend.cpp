#include "OdbcBackend.h"

#include <odbcinst.h>

#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <thread>

#include "OdbcErrors.h"
#include "OdbcStatement.h"
#include "OdbcTypes.h"

namespace db {

using base::Value;

namespace {

// The value of a key of a connection string ("DSN=lab;OPTION=3"); null when absent.
QString keyValue(const QString& connectionString, const QString& key,
                 QRegularExpressionMatch* where = nullptr) {
    const QRegularExpression re(
        QStringLiteral("(?:^|;)\\s*%1\\s*=\\s*(\\{[^}]*\\}|[^;]*)").arg(key),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(connectionString);
    if (!m.hasMatch()) return {};
    if (where) *where = m;
    QString v = m.captured(1).trimmed();
    if (v.startsWith(QLatin1Char('{')) && v.endsWith(QLatin1Char('}'))) v = v.mid(1, v.size() - 2);
    return v.isNull() ? QStringLiteral("") : v;
}

// Adds "key=value" at the end of a connection string.
void appendAttribute(QString& connectionString, const QString& attribute) {
    if (!connectionString.isEmpty() && !connectionString.trimmed().endsWith(QLatin1Char(';')))
        connectionString += QLatin1Char(';');
    connectionString += attribute + QLatin1Char(';');
}

// The string with the key set to the value: in its place where it is there, else added.
QString withAttribute(QString connectionString, const QString& key, const QString& value) {
    QRegularExpressionMatch m;
    if (keyValue(connectionString, key, &m).isNull()) {
        appendAttribute(connectionString, key + QLatin1Char('=') + value);
        return connectionString;
    }
    return connectionString.replace(m.capturedStart(1), m.capturedLength(1), value);
}

// The MariaDB driver counts the rows an UPDATE changed unless told to count the
// rows it met (option flag 2). The other databases count rows met, and "update,
// else insert" relies on it: an update that writes the values a row holds already
// must not look like a missing row. The flag joins whatever options the string or
// its data source set.
//
// It also lets the server take several statements in one call (flag 67108864), which
// executeTogether sends; every value a statement's text holds is quoted by the
// connection's one routine or bound, so no value can end a statement.
//
// The driver's own reconnection (flag 4194304, or AUTO_RECONNECT) is taken out: it
// would go on in a new session without NO_BACKSLASH_ESCAPES, where doubling quotes
// no longer quotes, and without telling that a transaction was lost. A lost
// connection is the program's to take up (Connection's handler), with the session
// set up again.
QString withMatchedRows(const QString& connectionString) {
    constexpr qulonglong kFoundRows = 2, kMultiStatements = 67108864, kAutoReconnect = 4194304;
    constexpr qulonglong kFlags = kFoundRows | kMultiStatements;
    QString cs = connectionString;
    // Its own key is set off in the string, where the data source's would set it again.
    QRegularExpressionMatch named;
    if (keyValue(cs, QStringLiteral("AUTO_RECONNECT"), &named).isNull())
        appendAttribute(cs, QStringLiteral("AUTO_RECONNECT=0"));
    else
        cs.replace(named.capturedStart(1), named.capturedLength(1), QStringLiteral("0"));
    QRegularExpressionMatch m;
    const QString given = keyValue(cs, QStringLiteral("OPTIONS?"), &m);
    if (!given.isNull()) {
        const qulonglong flags = (given.toULongLong() | kFlags) & ~kAutoReconnect;
        return cs.replace(m.capturedStart(1), m.capturedLength(1), QString::number(flags));
    }
    qulonglong flags = kFlags;
    const QString dsn = keyValue(cs, QStringLiteral("DSN"));
    if (!dsn.isEmpty()) {
        for (const char* entry : {"OPTION", "OPTIONS"}) {
            char value[64] = {};
            SQLGetPrivateProfileString(dsn.toUtf8().constData(), entry, "", value, sizeof(value),
                                       "odbc.ini");
            flags |= QByteArray(value).trimmed().toULongLong();
        }
    }
    appendAttribute(cs, QStringLiteral("OPTION=%1").arg(flags & ~kAutoReconnect));
    return cs;
}

// Texts travel as UTF-8 (see OdbcStatement), so the connection's character set
// is the one that holds every character, unless the string names its own.
QString withUtf8(const QString& connectionString) {
    if (!keyValue(connectionString, QStringLiteral("CHARSET")).isNull()) return connectionString;
    QString cs = connectionString;
    appendAttribute(cs, QStringLiteral("CHARSET=utf8mb4"));
    return cs;
}

// A server that hangs takes the connection and never sends its greeting: without a
// bound the driver waits for it for ever. A connection the string bounds otherwise
// keeps its own.
constexpr int kConnectSeconds = 10;
QString withConnectBound(const QString& connectionString) {
    if (!keyValue(connectionString, QStringLiteral("CONN_TIMEOUT")).isNull())
        return connectionString;
    QString cs = connectionString;
    appendAttribute(cs, QStringLiteral("CONN_TIMEOUT=%1").arg(kConnectSeconds));
    return cs;
}

// Whether a failure to reach the server is one where it said nothing: the client's
// own numbers (a timeout, a connection that could not be made or was lost), not the
// server's refusal (too many connections, a login refused), which is an answer.
bool answeredNothing(const DbError& e) {
    return e.nativeCode() == 0 || (e.nativeCode() >= 2000 && e.nativeCode() < 3000);
}

// Two readings of a server's start (its clock less its uptime, in whole seconds) of
// one run of it differ by a second at most.
bool sameRun(std::int64_t a, std::int64_t b) {
    return std::abs(a - b) <= 2;
}

// Whether a server has so few connections left that a side connection kept open
// could take one its sessions need: a tenth of them, and never fewer than three.
bool nearTheLimit(std::int64_t maxConnections, std::int64_t connected) {
    return maxConnections - connected < std::max<std::int64_t>(3, maxConnections / 10);
}

// The row key (db::rowKeyColumn) that a MariaDB table without a key of its own
// carries unseen: the catalogue shows the table without it.
bool isRowKey(Dialect dialect, const QString& column) {
    return dialect == Dialect::MySql && column.compare(rowKeyColumn(), Qt::CaseInsensitive) == 0;
}

// The columns the program keeps unseen on MariaDB: the row key and the voucher
// codes' width (db::voucherWidthColumn); the catalogue shows neither, nor an index
// that holds one.
bool isUnseen(Dialect dialect, const QString& column) {
    return isRowKey(dialect, column) ||
           (dialect == Dialect::MySql &&
            column.compare(voucherWidthColumn(), Qt::CaseInsensitive) == 0);
}

QString catalogText(const Value& v) {
    return v.isText() ? v.asText() : v.isNull() ? QString() : v.toText();
}
std::int64_t integerOf(const Value& v) {
    return v.isNumber() ? v.toInteger() : 0;
}

}  // namespace

std::unique_ptr<Backend> openOdbcBackend(const QString& connectionString, Dialect dialect) {
    return std::make_unique<OdbcBackend>(connectionString, dialect);
}

OdbcBackend::OdbcBackend(const QString& connectionString, Dialect dialect) : dialect_(dialect) {
    const QString plain =
        dialect == Dialect::MySql ? withUtf8(withMatchedRows(connectionString)) : connectionString;
    const QString opened = dialect == Dialect::MySql ? withConnectBound(plain) : plain;
    link_ = std::make_shared<OdbcLink>(opened, dialect);
    if (dialect == Dialect::MySql) {
        // Doubling quotes is the whole of quoting for this system: a backslash in a
        // text must stay a backslash. A statement waits for a lock (a row, a table,
        // the global read lock of a backup) as long as every session does, not the
        // server's default of a day for a table's lock.
        waitsFor_ = lockWaitSeconds();
        execute(
            QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES'), "
                           "lock_wait_timeout = %1, innodb_lock_wait_timeout = %1")
                .arg(waitsFor_),
            {});
        // On a node of a cluster a read waits until the node has applied what the other
        // nodes committed before it: a workstation that moved to another node (its own
        // went down) finds there what it saved, and a save's reads see the others' last
        // numbers. A server without the setting (no cluster support) has nothing to wait
        // for.
        bool cluster = false;
        QString socket;
        try {
            const Recordset on =
                query(serverQuery() + QStringLiteral(", @@socket, @@wsrep_on, (") +
                          statusQuery(QStringLiteral("WSREP_GCOMM_UUID")) + QLatin1Char(')'),
                      {});
            tellServer(on);
            socket = on.eof() ? QString() : catalogText(on.cell(0, 3));
            cluster = !on.eof() && integerOf(on.cell(0, 4)) == 1;
            node_ = cluster ? catalogText(on.cell(0, 5)) : QString();
        } catch (const DbError& e) {
            if (e.kind() == ErrorKind::ConnectionLost) throw;
            tellServer(query(serverQuery(), {}));
        }
        if (cluster) {
            // A node that left its cluster, or is on the side that lost the others,
            // takes the connection and refuses every statement: it is no connection
            // to work on, and the next try may find a live node.
            if (!nodeReady()) throw nodeAway({});
            execute(QStringLiteral("SET SESSION wsrep_sync_wait = 1"), {});
        }
        cluster_ = cluster;
        // The probe's own connection gives up within seconds on a server that does
        // not answer.
        probeString_ = plain;
        for (const char* timeout : {"CONN_TIMEOUT", "READ_TIMEOUT", "WRITE_TIMEOUT"})
            if (keyValue(probeString_, QLatin1String(timeout)).isNull())
                appendAttribute(probeString_, QLatin1String(timeout) + QStringLiteral("=3"));
        reach_ = reachOf(probeString_, socket, node_);
        probeSeconds_ = -1;  // the probe's string is made anew from it
        defaultDatabase();
    }
}

// The session's number, its server (host, port and data folder) and when that server
// started, in the first columns of the statement that reads them at connect.
QString OdbcBackend::serverQuery() {
    return QStringLiteral(
               "select connection_id(), concat(@@hostname, ':', @@port, ':', @@datadir), "
               "cast(unix_timestamp() - (") +
           statusQuery(QStringLiteral("UPTIME")) + QStringLiteral(") as signed)");
}

QString OdbcBackend::statusQuery(const QString& variable) {
    return QStringLiteral(
               "select variable_value from information_schema.global_status where "
               "variable_name = '") +
           variable + QLatin1Char('\'');
}

void OdbcBackend::tellServer(const Recordset& read) {
    if (read.eof()) return;
    session_ = integerOf(read.cell(0, 0));
    server_ = catalogText(read.cell(0, 1));
    started_ = integerOf(read.cell(0, 2));
}

// A connection string that leads to the very server whose socket is `socket`, or to
// the node `node` of this one's cluster, where the connection's own may lead to
// another (a proxy, an address that moves): through that server's socket where the
// string names one (the server is on this machine), else on a node of a cluster to
// the node's address for clients as the cluster lists it. The string's own where
// neither is known (the members' list kept from this login, or a node without
// networking).
QString OdbcBackend::reachOf(const QString& connectionString, const QString& socket,
                             const QString& node) {
    if (!keyValue(connectionString, QStringLiteral("SOCKET")).isNull())
        return socket.isEmpty() ? connectionString
                                : withAttribute(connectionString, QStringLiteral("SOCKET"), socket);
    if (!cluster_ || node.isEmpty()) return connectionString;
    QString address;
    try {
        const Recordset m = query(QStringLiteral("select node_incoming_address from "
                                                 "mysql.wsrep_cluster_members where node_uuid = ?"),
                                  {node});
        if (!m.eof()) address = catalogText(m.cell(0, 0)).trimmed();
    } catch (const DbError& e) {
        if (e.kind() == ErrorKind::ConnectionLost) throw;
    }
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    const QString host = colon > 0 ? address.left(colon) : QString();
    const int port = colon > 0 ? address.mid(colon + 1).toInt() : 0;
    if (host.isEmpty() || port <= 0) return connectionString;
    return withAttribute(withAttribute(connectionString, QStringLiteral("SERVER"), host),
                         QStringLiteral("PORT"), QString::number(port));
}

bool OdbcBackend::nodeReady() {
    const Recordset ready = query(QStringLiteral("SHOW STATUS LIKE 'wsrep_ready'"), {});
    return !ready.eof() &&
           catalogText(ready.cell(0, 1)).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
}

DbError OdbcBackend::nodeAway(const QString& statement) {
    return DbError(ErrorKind::ConnectionLost,
                   QStringLiteral("The server is not part of its cluster (wsrep_ready is not ON)"),
                   statement, QStringLiteral("08S01"), kNodeAway);
}

// A read on a node of a cluster waits until the node has what the others committed
// before it (wsrep_sync_wait); a node that is away from its cluster gives that wait
// up as a lock wait, though nothing holds a lock: that is the node away.
DbError OdbcBackend::awayOr(const DbError& failure) {
    if (!cluster_ || failure.kind() != ErrorKind::LockWait) return failure;
    try {
        if (nodeReady()) return failure;
    } catch (const DbError&) {
        return failure;
    }
    return nodeAway(failure.statement());
}

// Asked on a connection of its own to the very server the session is on (its
// socket, or a node's own address: a proxy or an address that moves may lead
// elsewhere), from the processes the server lists: the session's state names a
// table's lock or the global read lock, the engine's list of transactions a row lock
// waited for (where the login may read it), and on a node of a cluster a commit or a
// statement held by the others. The probe waits for the server's answer, its
// greeting included, as long as the bound of a server's silence: a server that works
// but is slow to greet new connections (a busy thread pool, a lossy link) answers,
// and only one that says nothing for the whole bound does not. Its connection is made
// at the step's first question and kept for the step's next ones (no new connection
// every few seconds), let go with the step, or after each question on a server near
// its limit of connections, whose last ones are its sessions'. A server that is not
// the session's (another one answers at its address) or no longer lists the session
// tells nothing of the step: no answer.
WaitProbe OdbcBackend::waitProbe() const {
    if (dialect_ != Dialect::MySql || session_ == 0) return {};
    // Made again only when the server or the bound changed: every statement asks for
    // its probe, and the string's keys are found by patterns.
    const int seconds = noAnswerSeconds();
    if (probeSeconds_ != seconds) {
        QString made = reach_;
        const QString bound = QString::number(seconds);
        for (const char* timeout : {"CONN_TIMEOUT", "READ_TIMEOUT", "WRITE_TIMEOUT"})
            made = withAttribute(made, QLatin1String(timeout), bound);
        probeCs_ = made;
        probeSeconds_ = seconds;
    }
    const QString cs = probeCs_;
    struct Kept {
        std::shared_ptr<OdbcLink> link;
    };
    return WaitProbe([cs, kept = std::make_shared<Kept>(), session = session_, server = server_,
                      started = started_, cluster = cluster_] {
        try {
            std::shared_ptr<OdbcLink> link = std::move(kept->link);
            bool keep = true;
            if (!link) {
                link = std::make_shared<OdbcLink>(cs, Dialect::MySql);
                OdbcStatement which(link, serverQuery() + QStringLiteral(", @@max_connections, (") +
                                              statusQuery(QStringLiteral("THREADS_CONNECTED")) +
                                              QLatin1Char(')'));
                const Recordset there = which.query({});
                if (there.eof() || catalogText(there.cell(0, 1)) != server ||
                    !sameRun(integerOf(there.cell(0, 2)), started))
                    return WaitFor::NoAnswer;
                keep = !nearTheLimit(integerOf(there.cell(0, 3)), integerOf(there.cell(0, 4)));
            }
            const QString id = QString::number(session);
            OdbcStatement listed(link,
                                 QStringLiteral("select coalesce(state, '') from "
                                                "information_schema.processlist where id = ") +
                                     id);
            const Recordset p = listed.query({});
            if (p.eof()) return WaitFor::NoAnswer;
            if (keep) kept->link = link;
            const QString state = catalogText(p.cell(0, 0)).toLower();
            const auto says = [&state](std::initializer_list<const char*> words) {
                return std::any_of(words.begin(), words.end(), [&state](const char* w) {
                    return state.contains(QLatin1String(w));
                });
            };
            if (says({"backup lock", "global read lock", "commit lock"})) return WaitFor::Database;
            if (says({"metadata lock", "table level lock", "table lock"})) return WaitFor::Table;
            try {
                OdbcStatement trx(
                    link, QStringLiteral("select trx_state from information_schema.innodb_trx "
                                         "where trx_mysql_thread_id = ") +
                              id);
                const Recordset t = trx.query({});
                if (!t.eof() &&
                    catalogText(t.cell(0, 0))
                            .compare(QLatin1String("LOCK WAIT"), Qt::CaseInsensitive) == 0)
                    return WaitFor::Rows;
            } catch (const DbError& e) {
                // Without the right to read it: the state alone tells.
                if (answeredNothing(e)) kept->link.reset();
            }
            // A read on a node waits first for the node to have applied what the
            // cluster committed before it (wsrep_sync_wait), and the server lists it
            // as "starting" meanwhile: a statement that has not got past its start
            // after a look's while waits for the other nodes, as a commit does.
            if (cluster && (state == QLatin1String("starting") ||
                            says({"wsrep", "certif", "commit", "replicat", "flow control"})))
                return WaitFor::Cluster;
            return WaitFor::Server;
        } catch (const DbError& e) {
            kept->link.reset();
            return answeredNothing(e) ? WaitFor::NoAnswer : WaitFor::Server;
        }
    });
}

std::optional<ServerSession> OdbcBackend::session() const {
    if (session_ == 0 || server_.isEmpty()) return std::nullopt;
    return ServerSession{server_, session_, started_, node_, reach_};
}

namespace {

using Clock = std::chrono::steady_clock;

// Waits on a connection to a session's own server (`count` reads one number, `run`
// runs a statement) until the session has ended: a while for it to end by itself
// (its connection gone, the server ends it once its last command is over), then it is
// ended (KILL, which undoes a statement or a commit still waiting for another
// session) and waited for again. False when it is still there after both.
bool outlivedThere(const std::function<std::int64_t(const QString&)>& count,
                   const std::function<void(const QString&)>& run, std::int64_t id) {
    const QString listed =
        QStringLiteral("select count(*) from information_schema.processlist where id = %1").arg(id);
    const auto goneBy = [&](Clock::time_point until) {
        for (;;) {
            if (count(listed) == 0) return true;
            if (Clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    const auto bound = std::chrono::seconds(outliveSeconds());
    if (goneBy(Clock::now() + bound)) return true;
    try {
        run(QStringLiteral("KILL CONNECTION %1").arg(id));
    } catch (const DbError&) {
        // Ended meanwhile (no such session), or not this login's to end: its end is
        // waited for all the same.
    }
    return goneBy(Clock::now() + bound);
}

// The longest a cluster takes to put a node that answers nothing out of its members,
// from the node's provider options: evs.inactive_timeout (PT15S unless set), which
// bounds evs.suspect_timeout, and a few seconds for the new view to be installed.
std::chrono::seconds leaveBound(const QString& providerOptions) {
    static const QRegularExpression re(QStringLiteral(
        "evs\\.inactive_timeout\\s*=\\s*PT(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:\\.\\d+)?)S)?"));
    const QRegularExpressionMatch m = re.match(providerOptions);
    double seconds = 15;
    if (m.hasMatch())
        seconds = m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 +
                  m.captured(3).toDouble();
    return std::chrono::seconds(qint64(std::ceil(seconds)) + 5);
}

}  // namespace

bool OdbcBackend::outlive(const ServerSession& lost) {
    if (lost.id == 0 || lost.server.isEmpty()) return false;
    if (lost.server == server_) {
        // Started again since: the lost session ended with its earlier run.
        if (!sameRun(lost.started, started_)) return true;
        if (lost.id == session_) return false;
        return outlivedThere(
            [this](const QString& sql) { return integerOf(query(sql, {}).cell(0, 0)); },
            [this](const QString& sql) { execute(sql, {}); }, lost.id);
    }
    // Another server: only a node of the same cluster can tell anything of it.
    if (!cluster_ || lost.node.isEmpty()) return false;
    return outliveOnNode(lost);
}

// The lost session is on another node of this cluster (a proxy, or an address that
// moves, led the new connection elsewhere): it is waited for, and ended, on its own
// node, reached directly. A node that cannot be reached (it hangs, it is cut off) may
// still commit the session's work for as long as it is a member of the cluster; once
// this node's cluster has put it out, what it committed before is here and nothing
// after can be. The bound is the cluster's own for a node that answers nothing.
bool OdbcBackend::outliveOnNode(const ServerSession& lost) {
    QString options;
    try {
        const Recordset o = query(QStringLiteral("select @@wsrep_provider_options"), {});
        if (!o.eof()) options = catalogText(o.cell(0, 0));
    } catch (const DbError& e) {
        if (e.kind() == ErrorKind::ConnectionLost) throw;
    }
    const auto until =
        Clock::now() + std::max(std::chrono::seconds(outliveSeconds()), leaveBound(options));
    bool membersKnown = true;
    for (;;) {
        if (membersKnown) {
            try {
                const Recordset m = query(QStringLiteral("select count(*) from "
                                                         "mysql.wsrep_cluster_members where "
                                                         "node_uuid = ?"),
                                          {lost.node});
                if (integerOf(m.cell(0, 0)) == 0) return true;
            } catch (const DbError& e) {
                // Kept from this login: only the node itself can tell.
                if (e.kind() == ErrorKind::ConnectionLost) throw;
                membersKnown = false;
            }
        }
        if (!lost.reach.isEmpty()) {
            try {
                auto link = std::make_shared<OdbcLink>(lost.reach, Dialect::MySql);
                const auto count = [&link](const QString& sql) {
                    OdbcStatement st(link, sql);
                    return integerOf(st.query({}).cell(0, 0));
                };
                OdbcStatement which(link, serverQuery());
                const Recordset there = which.query({});
                if (!there.eof() && catalogText(there.cell(0, 1)) == lost.server) {
                    if (!sameRun(integerOf(there.cell(0, 2)), lost.started)) return true;
                    return outlivedThere(
                        count,
                        [&link](const QString& sql) {
                            OdbcStatement st(link, sql);
                            st.execute({});
                        },
                        lost.id);
                }
            } catch (const DbError&) {
                // Not reached (it hangs, or is cut off): asked again while it is a member.
            }
        }
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
}

std::optional<bool> OdbcBackend::sessionListed(const ServerSession& named, const QString& socket) {
    if (dialect_ != Dialect::MySql || named.id == 0 || named.server.isEmpty()) return std::nullopt;
    const QString listed =
        QStringLiteral("select count(*) from information_schema.processlist where id = %1")
            .arg(named.id);
    if (named.server == server_) {
        if (!sameRun(named.started, started_)) return false;
        if (named.id == session_) return true;
        return integerOf(query(listed, {}).cell(0, 0)) > 0;
    }
    if (!cluster_ || named.node.isEmpty()) return std::nullopt;
    try {
        const Recordset m =
            query(QStringLiteral("select count(*) from mysql.wsrep_cluster_members where "
                                 "node_uuid = ?"),
                  {named.node});
        if (integerOf(m.cell(0, 0)) == 0) return false;
    } catch (const DbError& e) {
        // Kept from this login: only the node itself can tell.
        if (e.kind() == ErrorKind::ConnectionLost) throw;
    }
    try {
        auto link =
            std::make_shared<OdbcLink>(reachOf(probeString_, socket, named.node), Dialect::MySql);
        OdbcStatement which(link, serverQuery());
        const Recordset there = which.query({});
        if (there.eof() || catalogText(there.cell(0, 1)) != named.server) return std::nullopt;
        if (!sameRun(integerOf(there.cell(0, 2)), named.started)) return false;
        OdbcStatement count(link, listed);
        return integerOf(count.query({}).cell(0, 0)) > 0;
    } catch (const DbError&) {
        // Not reached (it hangs, or is cut off), or this login may not connect there.
        return std::nullopt;
    }
}

// A save's statements wait for other sessions only as long as is left of its bound,
// set on the session where it differs from what was set last: once in a while in a
// save that has run for over a second, never in one that has not (the next statement
// outside a transaction sets the whole bound again).
void OdbcBackend::limitWaits(std::optional<int> seconds) {
    if (dialect_ != Dialect::MySql) return;
    const int wanted = seconds ? std::max(*seconds, 0) : lockWaitSeconds();
    if (wanted == waitsFor_) return;
    execute(QStringLiteral("SET SESSION lock_wait_timeout = %1, innodb_lock_wait_timeout = %1")
                .arg(wanted),
            {});
    waitsFor_ = wanted;
}

std::function<bool()> OdbcBackend::cutter() const {
    if (!link_->socketKnown()) return {};
    return [link = link_] { return link->cutSocket(); };
}

OdbcBackend::~OdbcBackend() {
    // What an unfinished transaction did is undone, as the server would on a lost
    // connection; some drivers refuse to disconnect in the middle of one.
    if (level_ > 0) {
        SQLEndTran(SQL_HANDLE_DBC, link_->dbc(), SQL_ROLLBACK);
        level_ = 0;
    }
    link_->disconnect();
}

// A statement with values sent to MariaDB is compiled by the server, run and
// thrown away: two round trips and a compilation each time, where a save sends
// the same few dozen statements every time. The last ones sent are kept compiled
// by their text, so a statement sent again is only run. Only single plain reads
// and writes with values are kept (a statement of literal values is seldom sent
// twice); every result is read whole, so a kept statement holds no cursor or lock
// between runs; one that failed is dropped, and any other statement (a change of
// the layout among them) forgets them all.
namespace {

constexpr std::size_t kKeptStatements = 48;

bool startsWith(const QString& sql, std::initializer_list<const char*> words) {
    const QStringView text = QStringView(sql).trimmed();
    for (const char* word : words)
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
}

// A single read or write; a read may be a union of parenthesized reads.
bool plainStatement(const QString& sql) {
    return !sql.contains(QLatin1Char(';')) &&
           startsWith(sql, {"select ", "(select ", "insert ", "update ", "delete "});
}

// The start of a transaction and the savepoints of nested ones change no layout,
// nor does the look at the last statement's errors, nor the bound of the session's
// waits (limitWaits).
bool transactionStatement(const QString& sql) {
    return startsWith(sql, {"savepoint ", "release savepoint ", "rollback to savepoint ",
                            "start transaction", "show errors", "set session lock_wait_timeout"});
}

}  // namespace

OdbcStatement* OdbcBackend::kept(const QString& sql, const Params& params) {
    if (!plainStatement(sql)) {
        if (!transactionStatement(sql)) kept_.clear();
        if (startsWith(sql, {"use "})) database_.reset();
        return nullptr;
    }
    if (dialect_ != Dialect::MySql || params.empty()) return nullptr;
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->sql != sql) continue;
        std::rotate(kept_.begin(), it, it + 1);
        return kept_.front().statement.get();
    }
    auto st = std::make_unique<OdbcStatement>(link_, sql);
    // What the server cannot compile ahead runs as it always did; but a cluster
    // tells a session that it ended its transaction at the session's next command,
    // which may be this one: that is not passed over.
    try {
        st->prepare();
    } catch (const DbError& e) {
        if (level_ > 0 && (e.kind() == ErrorKind::Conflict || !serverInTransaction())) throw;
        return nullptr;
    }
    if (kept_.size() >= kKeptStatements) kept_.pop_back();
    kept_.insert(kept_.begin(), Kept{sql, std::move(st)});
    return kept_.front().statement.get();
}

void OdbcBackend::dropKept(const OdbcStatement* st) {
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(),
                               [st](const Kept& k) { return k.statement.get() == st; }),
                kept_.end());
}

template <class Result, class Run>
Result OdbcBackend::runKeptOr(const QString& sql, const Params& params, Run&& run) {
    if (OdbcStatement* st = kept(sql, params)) {
        try {
            return run(*st);
        } catch (const DbError& e) {
            dropKept(st);
            // A compiled statement the server no longer knows never ran: it runs once
            // as it would uncompiled, unless the server ended the transaction with it
            // (a cluster ends a transaction's statements so), which the connection
            // then learns from the failure.
            constexpr int kUnknownStatement = 1243;
            if (e.nativeCode() != kUnknownStatement || (level_ > 0 && !serverInTransaction()))
                throw;
        } catch (...) {
            dropKept(st);
            throw;
        }
    }
    // Each statement run once would take a handle of its own and give it back: the
    // driver builds and frees its state for it every time, most of a save's
    // statements being such (rows written with their values in the text). One
    // handle serves them in turn instead; one that failed is given back, so a
    // handle is only used again after a statement that ended cleanly.
    std::unique_ptr<OdbcStatement> st = std::move(spare_);
    if (st)
        st->reuseFor(sql);
    else
        st = std::make_unique<OdbcStatement>(link_, sql);
    Result result = run(*st);
    spare_ = std::move(st);
    return result;
}

// On a node of a cluster every statement goes as text, its values written into it
// by the connection's one quoting routine: a node tells a session that the cluster
// ended its transaction at the session's next command, and the driver's compiled
// statements may pass that over (the driver resets or closes the statement first,
// answering for itself), after which the session's statements would run, and be
// kept, outside the transaction. A text that cannot hold its values (a text with a
// NUL) goes as before.
namespace {
QString clusterText(bool cluster, const QString& sql, const Params& params) {
    return cluster && !params.empty() ? Connection::withLiterals(sql, params, true) : QString();
}
}  // namespace

Recordset OdbcBackend::query(const QString& sql, const Params& params) {
    if (const QString text = clusterText(cluster_, sql, params); !text.isNull())
        return query(text, {});
    try {
        return runKeptOr<Recordset>(sql, params,
                                    [&](OdbcStatement& st) { return st.query(params); });
    } catch (const DbError& e) {
        if (!cluster_) throw;
        throw awayOr(e);
    }
}

std::int64_t OdbcBackend::execute(const QString& sql, const Params& params) {
    if (const QString text = clusterText(cluster_, sql, params); !text.isNull())
        return execute(text, {});
    try {
        return runKeptOr<std::int64_t>(sql, params,
                                       [&](OdbcStatement& st) { return st.execute(params); });
    } catch (const DbError& e) {
        if (!cluster_) throw;
        throw awayOr(e);
    }
}

namespace {

// The failure that ended a transaction, as its end: a conflict, to be run again,
// unless it is one of the server's own reasons to end a transaction (a lock wait
// given up, the lock table or a transaction's log full), which would only end it
// again. Anything else that left the server without the transaction met one that
// another had ended meanwhile, as a cluster's applier ends a transaction whose
// rows it must write: a key refused or a statement interrupted by it.
DbError asEnd(const DbError& failure) {
    constexpr int kServersOwn[] = {1205, 1206, 1197};
    if (failure.kind() == ErrorKind::Conflict ||
        std::find(std::begin(kServersOwn), std::end(kServersOwn), failure.nativeCode()) !=
            std::end(kServersOwn))
        return failure;
    return DbError(ErrorKind::Conflict, failure.description(), failure.statement(),
                   failure.sqlState(), failure.nativeCode());
}

}  // namespace

// MariaDB takes several statements in one call (the connection allows it, see
// withMatchedRows): the writes of a save whose answers nothing waits for go in one
// round trip. The server runs them in order and stops at the first that fails,
// having undone only that one; the driver then reports it without the server's
// error number, so the failed statement runs again on its own, in the same
// transaction, and fails as it always does with its own error. A failure that ended
// the server's transaction (a deadlock) is raised as the batch reported it: running
// the statement again would run it outside the transaction. So is a wait for another
// session until the bound (the server's number tells it), which would only wait again.
void OdbcBackend::executeTogether(const QStringList& statements, qsizetype& ran,
                                  std::vector<std::int64_t>* changed) {
    // A node of a cluster tells a session that the cluster ended its transaction at
    // the session's next command; within a call of several statements the node may
    // pass that over and run the rest outside the transaction, or lose them: there
    // each statement goes alone.
    bool plain = dialect_ == Dialect::MySql && statements.size() > 1 && !cluster_;
    for (const QString& sql : statements) plain = plain && plainStatement(sql);
    if (!plain) return Backend::executeTogether(statements, ran, changed);
    std::unique_ptr<OdbcStatement> st = std::move(spare_);
    const QString batch = statements.join(QStringLiteral(";\n"));
    if (st)
        st->reuseFor(batch);
    else
        st = std::make_unique<OdbcStatement>(link_, batch);
    try {
        st->executeBatch(statements.size(), ran, changed);
        spare_ = std::move(st);
        return;
    } catch (const DbError& e) {
        // The first statement's failure is the server's own answer to it.
        if (ran == 0 || e.kind() == ErrorKind::ConnectionLost ||
            e.kind() == ErrorKind::CommitUnknown)
            throw;
        const DbError told = withServersNumber(e);
        // Not run again outside the transaction: the connection learns that the
        // server ended it from the level it left, and why from the server's number.
        if (level_ > 0 && !serverInTransaction()) {
            abandonTransaction();
            // What the batch counted of the statement that failed is not its count.
            if (changed) changed->resize(size_t(ran));
            throw asEnd(told);
        }
        // A statement that waited for another session until the bound would wait as
        // long again: its failure is the server's answer.
        if (told.kind() == ErrorKind::LockWait) {
            if (changed) changed->resize(size_t(ran));
            throw told;
        }
    }
    // What the batch counted of the statement that failed is not its count.
    if (changed) changed->resize(size_t(ran));
    for (; ran < statements.size(); ++ran) {
        const std::int64_t rows = execute(statements[ran], {});
        if (changed) changed->push_back(rows);
    }
}

namespace {

// A prepared statement on a node of a cluster: each run goes as text (see
// clusterText); the statement's handle is the link's, so that it fails as a
// compiled one does once its connection is gone.
class TextStatement : public StatementBackend {
public:
    TextStatement(std::shared_ptr<OdbcLink> link, QString sql)
        : link_(std::move(link)), sql_(std::move(sql)) {}
    std::int64_t execute(const Params& params) override {
        const QString text = clusterText(true, sql_, params);
        OdbcStatement st(link_, text.isNull() ? sql_ : text);
        return st.execute(text.isNull() ? params : Params{});
    }
    Recordset query(const Params& params) override {
        const QString text = clusterText(true, sql_, params);
        OdbcStatement st(link_, text.isNull() ? sql_ : text);
        return st.query(text.isNull() ? params : Params{});
    }

private:
    std::shared_ptr<OdbcLink> link_;
    QString sql_;
};

}  // namespace

std::unique_ptr<StatementBackend> OdbcBackend::prepare(const QString& sql) {
    if (cluster_) return std::make_unique<TextStatement>(link_, sql);
    auto st = std::make_unique<OdbcStatement>(link_, sql);
    st->prepare();
    return st;
}

void OdbcBackend::setAutoCommit(bool on) {
    link_->check(SQLSetConnectAttrW(
                     link_->dbc(), SQL_ATTR_AUTOCOMMIT,
                     reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                     SQL_IS_UINTEGER),
                 SQL_HANDLE_DBC, link_->dbc());
}

// The driver reports the failure of a batch's later statement without the server's
// error number; the server still has it for its last statement.
DbError OdbcBackend::withServersNumber(const DbError& failure) {
    if (dialect_ != Dialect::MySql || failure.nativeCode() != 0) return failure;
    try {
        const Recordset errors = query(QStringLiteral("SHOW ERRORS"), {});
        for (int r = 0; r < errors.recordCount(); ++r) {
            const int code = int(errors.cell(r, 1).toInteger());
            if (code == 0) continue;
            return DbError(classifyOdbcError(dialect_, failure.sqlState(), code),
                           failure.description(), failure.statement(), failure.sqlState(), code);
        }
    } catch (const DbError&) {
    }
    return failure;
}

bool OdbcBackend::serverInTransaction() {
    if (marking_) {
        try {
            return markedCount() == committed_ + 1;
        } catch (const DbError& e) {
            // A proxy that moved the session to another node took its transaction
            // with the mark: neither is there.
            if (e.kind() == ErrorKind::MissingTable) return false;
            throw;
        }
    }
    const Recordset open = query(QStringLiteral("select @@in_transaction"), {});
    return !open.eof() && open.cell(0, 0).toInteger() == 1;
}

std::int64_t OdbcBackend::markedCount() {
    try {
        const Recordset r = query(QStringLiteral("select n from ") + markTable_, {});
        return r.eof() ? -1 : r.cell(0, 0).toInteger();
    } catch (const DbError& e) {
        // The mark is made once per session; a proxy in front of the nodes may move
        // the session to another node without a word, where it is not. It is made
        // again at the next transaction.
        if (e.kind() == ErrorKind::MissingTable) markTable_.clear();
        throw;
    }
}

// The session's own mark of its transactions (see begin()): a table of this session
// alone, neither replicated nor seen by any other, made in the database the session
// first begins a transaction in; none without a database.
bool OdbcBackend::marked() {
    if (!markTable_.isEmpty()) return true;
    const QString database = defaultDatabase();
    if (database.isEmpty()) return false;
    QString name = database;
    name.replace(QLatin1Char('`'), QLatin1String("``"));
    const QString table = QLatin1Char('`') + name + QStringLiteral("`.corv_session_mark");
    execute(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS ") + table +
                QStringLiteral(" (id int not null primary key, n bigint not null) ENGINE=InnoDB"),
            {});
    execute(QStringLiteral("INSERT IGNORE INTO ") + table + QStringLiteral(" VALUES (1, 0)"), {});
    markTable_ = table;
    committed_ = markedCount();
    return true;
}

void OdbcBackend::runTogether(const QStringList& statements) {
    OdbcStatement st(link_, statements.join(QStringLiteral(";\n")));
    qsizetype ran = 0;
    try {
        st.executeBatch(statements.size(), ran, nullptr);
    } catch (const DbError& e) {
        // The end of a transaction the cluster ended meanwhile may be told here.
        if (e.kind() == ErrorKind::ConnectionLost) throw;
        throw withServersNumber(e);
    }
}

void OdbcBackend::endOnCluster(const QString& end) {
    level_ = 0;
    runTogether({end, QStringLiteral("SET autocommit = 1")});
}

void OdbcBackend::abandonTransaction() {
    if (marking_) {
        try {
            endOnCluster(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
            // Lost: the server undid it with the connection.
        }
        return;
    }
    // On MariaDB a ROLLBACK that finds no transaction does nothing: sent anyway, it
    // makes sure that no part of one stays open to be committed by a later start.
    SQLEndTran(SQL_HANDLE_DBC, link_->dbc(), SQL_ROLLBACK);
    level_ = 0;
    if (dialect_ != Dialect::MySql) {
        try {
            setAutoCommit(true);
        } catch (const DbError&) {
        }
    }
}

// A deadlock or a conflict ends the transaction on every server. Any other failure
// may have too on MariaDB (a lock wait timeout where the server rolls back on one;
// a cluster ending the transaction while the statement ran): the server is asked
// whether it still holds the transaction.
std::optional<DbError> OdbcBackend::endedTransaction(const DbError& failure) {
    if (level_ == 0) return std::nullopt;
    if (failure.kind() != ErrorKind::Conflict) {
        if (dialect_ != Dialect::MySql) return std::nullopt;
        try {
            if (serverInTransaction()) return std::nullopt;
        } catch (const DbError& e) {
            // Lost meanwhile: the next statement meets the loss and ends it so.
            if (e.kind() == ErrorKind::ConnectionLost) return std::nullopt;
        }
    }
    abandonTransaction();
    return asEnd(failure);
}

QString OdbcBackend::savepoint() const {
    return QStringLiteral("corv_level%1").arg(level_);
}

void OdbcBackend::begin() {
    link_->requireConnected();
    if (level_ == 0) {
        // MariaDB starts a transaction by a statement, and its end leaves the
        // connection committing each statement again: one round trip, where turning
        // the driver's autocommit off and on again costs two.
        //
        // A node of a cluster may end a session's transaction without a word to the
        // statement that follows, which would then be stored at once, outside it. So
        // there the session does not commit each statement while a transaction is
        // open (what follows such an end goes into a transaction of its own, which is
        // undone), and the transaction marks the session's own row: the mark is there
        // until the transaction ends, gone with it when the node ended it, and kept
        // when its commit stored it.
        marking_ = cluster_ && marked();
        // A mark that is missing (a proxy moved the session to another node) is made
        // again, and the transaction begun again once.
        for (int tried = 1; marking_; ++tried) {
            try {
                runTogether(
                    {QStringLiteral("SET autocommit = 0"), QStringLiteral("START TRANSACTION"),
                     QStringLiteral("UPDATE ") + markTable_ + QStringLiteral(" SET n = n + 1")});
                break;
            } catch (const DbError& e) {
                if (e.kind() != ErrorKind::ConnectionLost) {
                    try {
                        endOnCluster(QStringLiteral("ROLLBACK"));
                    } catch (const DbError&) {
                    }
                }
                if (e.kind() != ErrorKind::MissingTable || tried > 1) throw;
                markTable_.clear();
                marking_ = marked();
            }
        }
        if (!marking_ && dialect_ == Dialect::MySql)
            execute(QStringLiteral("START TRANSACTION"), {});
        else if (!marking_)
            setAutoCommit(false);
        level_ = 1;
        return;
    }
    ++level_;
    try {
        execute((dialect_ == Dialect::SqlServer ? QStringLiteral("SAVE TRANSACTION ")
                                                : QStringLiteral("SAVEPOINT ")) +
                    savepoint(),
                {});
    } catch (...) {
        --level_;
        throw;
    }
}

void OdbcBackend::endTransaction(SQLSMALLINT completion) {
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, link_->dbc(), completion);
    if (!SQL_SUCCEEDED(rc)) {
        DbError e = link_->error(
            SQL_HANDLE_DBC, link_->dbc(),
            completion == SQL_COMMIT ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        // A commit that failed leaves nothing half done.
        if (completion == SQL_COMMIT) SQLEndTran(SQL_HANDLE_DBC, link_->dbc(), SQL_ROLLBACK);
        level_ = 0;
        // On a lost connection this fails too; the caller must see why the end failed.
        try {
            if (dialect_ != Dialect::MySql) setAutoCommit(true);
        } catch (const DbError&) {
        }
        throw e;
    }
    level_ = 0;
    if (dialect_ != Dialect::MySql) setAutoCommit(true);
}

void OdbcBackend::commit() {
    link_->requireConnected();
    if (level_ == 0) throw DbError(ErrorKind::Other, QStringLiteral("No transaction is active"));
    if (level_ == 1) return marking_ ? commitOnCluster() : endTransaction(SQL_COMMIT);
    // The inner level's changes join the enclosing one; Oracle and SQL Server keep
    // a savepoint until the transaction ends and have nothing to release.
    if (dialect_ == Dialect::MySql) execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint(), {});
    --level_;
}

// On a node of a cluster (see begin()): the commit is sent only while the session's
// mark shows the transaction there, and it has stored the transaction only when the
// mark is kept after it; otherwise the node ended it (before the commit, or at it
// without a word) and nothing of it is stored: a conflict, to be run again.
void OdbcBackend::commitOnCluster() {
    const auto ended = [](const char* when) {
        return DbError(ErrorKind::Conflict,
                       QStringLiteral("The cluster ended the transaction ") + QLatin1String(when),
                       QStringLiteral("COMMIT"));
    };
    bool there = false;
    try {
        there = serverInTransaction();
    } catch (const DbError& e) {
        if (e.kind() != ErrorKind::ConnectionLost) abandonTransaction();
        throw;
    }
    if (!there) {
        abandonTransaction();
        throw ended("before its commit");
    }
    try {
        endOnCluster(QStringLiteral("COMMIT"));
    } catch (const DbError& e) {
        // A commit refused (a conflict) leaves nothing of the transaction, and the
        // session commits each statement again.
        if (e.kind() != ErrorKind::ConnectionLost) abandonTransaction();
        throw;
    }
    // The node answered the commit: a mark that cannot be read now leaves it not
    // known whether the node kept it, never that it did not.
    std::int64_t kept = -1;
    try {
        kept = markedCount();
    } catch (const DbError& e) {
        if (e.kind() == ErrorKind::ConnectionLost) throw;
        throw DbError(ErrorKind::CommitUnknown,
                      QStringLiteral("The mark of the transaction could not be read after its "
                                     "commit: ") +
                          e.description(),
                      e.statement(), e.sqlState(), e.nativeCode());
    }
    if (kept != committed_ + 1) throw ended("at its commit");
    ++committed_;
}

void OdbcBackend::rollback() {
    link_->requireConnected();
    if (level_ == 0) throw DbError(ErrorKind::Other, QStringLiteral("No transaction is active"));
    if (level_ == 1) {
        if (marking_) return endOnCluster(QStringLiteral("ROLLBACK"));
        return endTransaction(SQL_ROLLBACK);
    }
    const QString name = savepoint();
    --level_;
    execute((dialect_ == Dialect::SqlServer ? QStringLiteral("ROLLBACK TRANSACTION ")
                                            : QStringLiteral("ROLLBACK TO SAVEPOINT ")) +
                name,
            {});
}

// Every other session's commits are counted by the server just after they become
// visible, a read-only one included, so a change committed after a reading began
// always moves the sum, even that of a transaction that wrote before it. The rows
// written, the tables altered and the XA commits (which a session other than the
// one that prepared them makes without an engine commit counted) count too, for
// tables of an engine without transactions and for a layout changed. This session's own counts are
// taken out of the sum, read in the same statement: its reads and commits move nothing, and the
// rows it changes are counted apart. Reading the status moves none of them.
// A run of work reads them often: the number of names goes as a value, so that the
// statement is kept compiled and each reading is one round trip.
std::optional<std::pair<std::int64_t, std::int64_t>> OdbcBackend::changeCounters() {
    if (dialect_ != Dialect::MySql || !countersReadable_) return std::nullopt;
    static const QString names = QStringLiteral(
        "'HANDLER_COMMIT', 'HANDLER_WRITE', 'HANDLER_UPDATE', 'HANDLER_DELETE', "
        "'COM_ALTER_TABLE', 'COM_DROP_TABLE', 'COM_RENAME_TABLE', 'COM_TRUNCATE', "
        "'COM_CREATE_INDEX', 'COM_DROP_INDEX', 'COM_XA_COMMIT'");
    static const std::int64_t count = names.count(QLatin1Char(',')) + 1;
    static const QString sql =
        QStringLiteral(
            "select version() like '%MariaDB%' and g.n = ? and s.n = ?, "
            "cast(g.total - s.total as signed), cast(s.changed as signed) from "
            "(select count(*) as n, sum(variable_value) as total from "
            "information_schema.global_status where variable_name in (%1)) as g, "
            "(select count(*) as n, sum(variable_value) as total, sum(case when variable_name "
            "in ('HANDLER_WRITE', 'HANDLER_UPDATE', 'HANDLER_DELETE') then variable_value "
            "else 0 end) as changed from information_schema.session_status where "
            "variable_name in (%1)) as s")
            .arg(names);
    try {
        const Recordset rs = query(sql, {count, count});
        if (!rs.eof() && rs.cell(0, 0).toInteger() == 1)
            return std::pair{rs.cell(0, 1).toInteger(), rs.cell(0, 2).toInteger()};
    } catch (const DbError& e) {
        // A cluster's end of the transaction met here is the caller's to learn.
        if (e.kind() == ErrorKind::ConnectionLost || e.kind() == ErrorKind::Conflict ||
            (level_ > 0 && !serverInTransaction()))
            throw;
    }
    // Another server, or one that keeps its counters from this user: the callers
    // read again, as they must without a mark.
    countersReadable_ = false;
    return std::nullopt;
}

QString OdbcBackend::defaultDatabase() const {
    link_->requireConnected();
    // On MariaDB the driver asks the server each time; the answer is kept, so that
    // no question of the driver's own meets what a cluster tells a session at its
    // next command (that it ended the session's transaction), which the driver
    // would pass over.
    if (database_) return *database_;
    SQLWCHAR name[512] = {};
    SQLINTEGER length = 0;
    if (SQL_SUCCEEDED(SQLGetConnectAttrW(link_->dbc(), SQL_ATTR_CURRENT_CATALOG, name, sizeof(name),
                                         &length)) &&
        name[0] != 0)
        return keptDatabase(OdbcLink::fromWide(name));
    SQLSMALLINT shortLength = 0;
    if (SQL_SUCCEEDED(
            SQLGetInfoW(link_->dbc(), SQL_DATABASE_NAME, name, sizeof(name), &shortLength)))
        return keptDatabase(OdbcLink::fromWide(name));
    return {};
}

QString OdbcBackend::keptDatabase(const QString& name) const {
    if (dialect_ == Dialect::MySql) database_ = name;
    return name;
}

QString OdbcBackend::catalogName() const {
    return dialect_ == Dialect::MySql ? defaultDatabase() : QString();
}

QString OdbcBackend::schemaName() const {
    if (dialect_ != Dialect::Oracle) return {};
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(link_->dbc(), SQL_USER_NAME, name, sizeof(name), &length)))
        return OdbcLink::fromWide(name).toUpper();
    return {};
}

namespace {

// A catalogue argument: NULL for "any", else the text.
SQLWCHAR* argument(const QString& s) {
    return s.isNull() ? nullptr : OdbcLink::wide(s);
}

}  // namespace

QStringList OdbcBackend::tablesOfType(const QString& type) {
    const QString catalog = catalogName();
    const QString schema = schemaName();
    const QString all = QStringLiteral("%");
    OdbcStatement st(link_, QStringLiteral("SQLTables"));
    st.check(SQLTablesW(st.handle(), argument(catalog), SQL_NTS, argument(schema), SQL_NTS,
                        OdbcLink::wide(all), SQL_NTS, OdbcLink::wide(type), SQL_NTS));
    const Recordset rs = st.readResult();
    QStringList names;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // SQL Server lists its own catalogue views with the user's.
        const QString owner = catalogText(rs.cell(r, 1));
        if (dialect_ == Dialect::SqlServer &&
            (owner.compare(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive) == 0 ||
             owner.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0))
            continue;
        names << catalogText(rs.cell(r, 2));
    }
    return names;
}

QStringList OdbcBackend::tables() {
    return tablesOfType(QStringLiteral("TABLE"));
}
QStringList OdbcBackend::views() {
    return tablesOfType(QStringLiteral("VIEW"));
}

QString OdbcBackend::catalogueName(const QString& table) {
    const QString t = table.trimmed();
    for (const QString& name : tables())
        if (name.compare(t, Qt::CaseInsensitive) == 0) return name;
    for (const QString& name : views())
        if (name.compare(t, Qt::CaseInsensitive) == 0) return name;
    return {};
}

Recordset OdbcBackend::primaryKey(const QString& table) {
    const QString catalog = catalogName();
    const QString schema = schemaName();
    OdbcStatement st(link_, QStringLiteral("SQLPrimaryKeys"));
    st.check(SQLPrimaryKeysW(st.handle(), argument(catalog), SQL_NTS, argument(schema), SQL_NTS,
                             OdbcLink::wide(table), SQL_NTS));
    return st.readResult();
}

std::vector<ColumnInfo> OdbcBackend::columns(const QString& table) {
    const QString name = catalogueName(table);
    if (name.isEmpty()) return {};
    return columnsOf(name);
}

// The names come from the catalogue already, so each table costs its columns and
// its key, not another read of the table list.
std::vector<TableColumns> OdbcBackend::tableColumns() {
    std::vector<TableColumns> out;
    for (const QString& t : tables()) out.push_back({t, columnsOf(t)});
    return out;
}

std::vector<ColumnInfo> OdbcBackend::columnsOf(const QString& name) {
    const QString catalog = catalogName();
    const QString schema = schemaName();
    const QString all = QStringLiteral("%");
    OdbcStatement st(link_, QStringLiteral("SQLColumns"));
    st.check(SQLColumnsW(st.handle(), argument(catalog), SQL_NTS, argument(schema), SQL_NTS,
                         OdbcLink::wide(name), SQL_NTS, OdbcLink::wide(all), SQL_NTS));
    const Recordset rs = st.readResult();

    const Recordset pk = primaryKey(name);
    QStringList keyColumns;
    for (int r = 0; r < pk.recordCount(); ++r) keyColumns << catalogText(pk.cell(r, 3));

    std::vector<ColumnInfo> out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // The name is a search pattern, where "_" stands for any character.
        if (catalogText(rs.cell(r, 2)).compare(name, Qt::CaseInsensitive) != 0) continue;
        ColumnInfo c;
        c.name = catalogText(rs.cell(r, 3));
        if (isUnseen(dialect_, c.name)) continue;
        const QString typeName = catalogText(rs.cell(r, 5));
        c.type = adoTypeOfSqlType(int(integerOf(rs.cell(r, 4))), typeName);
        const std::int64_t size = integerOf(rs.cell(r, 6));
        c.size = definedSizeOf(c.type, std::min<std::int64_t>(size, INT32_MAX));
        c.declaredType = declaredTypeOf(typeName, c.type, size, int(integerOf(rs.cell(r, 8))));
        c.nullable = integerOf(rs.cell(r, 10)) != SQL_NO_NULLS;
        // The default as an SQL expression ('text', 0, CURRENT_TIMESTAMP); none is "".
        c.defaultValue = catalogText(rs.cell(r, 12));
        if (c.defaultValue.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
            c.defaultValue.clear();
        c.position = int(integerOf(rs.cell(r, 16)));
        c.primaryKey = keyColumns.contains(c.name, Qt::CaseInsensitive);
        out.push_back(std::move(c));
    }
    std::sort(out.begin(), out.end(),
              [](const ColumnInfo& a, const ColumnInfo& b) { return a.position < b.position; });
    return out;
}

std::vector<IndexInfo> OdbcBackend::indexes(const QString& table) {
    const QString name = catalogueName(table);
    if (name.isEmpty()) return {};
    const QString catalog = catalogName();
    const QString schema = schemaName();
    OdbcStatement st(link_, QStringLiteral("SQLStatistics"));
    st.check(SQLStatisticsW(st.handle(), argument(catalog), SQL_NTS, argument(schema), SQL_NTS,
                            OdbcLink::wide(name), SQL_NTS, SQL_INDEX_ALL, SQL_QUICK));
    const Recordset rs = st.readResult();

    const Recordset pk = primaryKey(name);
    QString keyName;
    QStringList keyColumns;
    for (int r = 0; r < pk.recordCount(); ++r) {
        keyColumns << catalogText(pk.cell(r, 3));
        keyName = catalogText(pk.cell(r, 5));
    }
    if (keyColumns.size() == 1 && isRowKey(dialect_, keyColumns.first())) keyColumns.clear();

    struct Part {
        int position;
        QString column;
    };
    std::vector<IndexInfo> out;
    std::map<QString, std::vector<Part>> parts;
    // The row key's own index, and one on the voucher codes' width, are no indexes
    // of the program's tables as declared.
    std::set<QString> unseen;
    for (int r = 0; r < rs.recordCount(); ++r)
        if (integerOf(rs.cell(r, 6)) != SQL_TABLE_STAT &&
            isUnseen(dialect_, catalogText(rs.cell(r, 8))))
            unseen.insert(catalogText(rs.cell(r, 5)));
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (integerOf(rs.cell(r, 6)) == SQL_TABLE_STAT) continue;
        const QString index = catalogText(rs.cell(r, 5));
        if (unseen.count(index)) continue;
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const IndexInfo& i) { return i.name == index; });
        if (it == out.end()) {
            IndexInfo info;
            info.name = index;
            info.table = name;
            info.unique = integerOf(rs.cell(r, 3)) == 0;
            out.push_back(info);
        }
        parts[index].push_back({int(integerOf(rs.cell(r, 7))), catalogText(rs.cell(r, 8))});
    }
    for (IndexInfo& info : out) {
        auto& p = parts[info.name];
        std::stable_sort(p.begin(), p.end(),
                         [](const Part& a, const Part& b) { return a.position < b.position; });
        for (const Part& part : p) info.columns << part.column;
        // The key's index carries the key's name where the server names it, else
        // it is the unique index over exactly the key's columns.
        info.primaryKey =
            !keyColumns.isEmpty() &&
            (keyName.isEmpty() ? info.unique && info.columns == keyColumns
                               : info.name.compare(keyName, Qt::CaseInsensitive) == 0);
    }
    return out;
}

}  // namespace db
