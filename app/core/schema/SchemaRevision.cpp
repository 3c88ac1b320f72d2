#include "SchemaRevision.h"

#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "SchemaProgress.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "platform/db/Backend.h"

namespace core {

namespace {

const QString kRevisionRow = QStringLiteral("REVISION");
const QString kStepRow = QStringLiteral("STEP");

int& failures() {
    static int n = 0;
    return n;
}

struct Rows {
    bool table = false;
    SchemaRevisionRow revision;
    QString holder, step, session;
    qint64 beat = 0;
};

Rows readRows(db::Connection& conn) {
    Rows rows;
    db::Recordset rs;
    try {
        // Every column: a table of an earlier version has no session yet.
        rs = conn.query(QStringLiteral("select * from ") + SchemaRevisionTable());
    } catch (const db::DbError& e) {
        // A database of an earlier version records nothing.
        if (e.kind() == db::ErrorKind::MissingTable) return rows;
        throw;
    }
    rows.table = true;
    const int session = rs.fieldIndex(QStringLiteral("session"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = ToStr(rs.value(QStringLiteral("code"))).trimmed().toUpper();
        if (code == kRevisionRow) {
            rows.revision.revision = int(ToDbl(rs.value(QStringLiteral("revision"))));
            rows.revision.version = ToStr(rs.value(QStringLiteral("version"))).trimmed();
        } else if (code == kStepRow) {
            rows.holder = ToStr(rs.value(QStringLiteral("holder"))).trimmed();
            rows.beat = qint64(ToDbl(rs.value(QStringLiteral("beat"))));
            rows.step = ToStr(rs.value(QStringLiteral("step"))).trimmed();
            if (session >= 0) rows.session = ToStr(rs.value(session)).trimmed();
        }
    }
    return rows;
}

// The table and its two rows, where they are missing, and the session of the claim
// where an earlier version made the table without it; two workstations making them
// at once leave one of each.
void makeTable(db::Connection& conn) {
    const QString& t = SchemaRevisionTable();
    try {
        conn.execute(QStringLiteral("create table ") + t +
                     QStringLiteral(" (code varchar(10) not null primary key, revision integer "
                                    "null, version varchar(20) null, holder varchar(255) null, "
                                    "beat integer null, step varchar(255) null, session "
                                    "varchar(1000) null)"));
    } catch (const db::DbError& e) {
        if (e.kind() != db::ErrorKind::ObjectExists) throw;
        const std::vector<db::ColumnInfo> columns = conn.columns(t);
        if (conn.dialect() == db::Dialect::MySql &&
            std::none_of(columns.begin(), columns.end(), [](const db::ColumnInfo& c) {
                return c.name.compare(QLatin1String("session"), Qt::CaseInsensitive) == 0;
            })) {
            try {
                conn.execute(QStringLiteral("alter table ") + t +
                             QStringLiteral(" add session varchar(1000) null"));
            } catch (const db::DbError& added) {
                if (added.kind() != db::ErrorKind::ObjectExists) throw;
            }
        }
    }
    for (const QString& row : {kRevisionRow, kStepRow}) {
        try {
            conn.execute(QStringLiteral("insert into ") + t +
                             QStringLiteral(" (code, revision, version, holder, beat, step) "
                                            "select ?, 0, '', '', 0, '' from (select 1 as one) d "
                                            "where not exists (select 1 from ") +
                             t + QStringLiteral(" where code = ?)"),
                         {row, row});
        } catch (const db::DbError& e) {
            if (e.kind() != db::ErrorKind::DuplicateKey && e.kind() != db::ErrorKind::Conflict)
                throw;
        }
    }
}

void refuseNewer(const SchemaRevisionRow& stored) {
    if (stored.revision <= kSchemaRevision) return;
    const QString which = (stored.version.isEmpty() ? QString()
                                                    : QStringLiteral("version ") + stored.version +
                                                          QStringLiteral(", ")) +
                          QStringLiteral("schema revision ") + QString::number(stored.revision);
    throw base::Error(kNewerSchema,
                      QStringLiteral("This database was brought to a newer version of the program "
                                     "(") +
                          which + QStringLiteral("); install that version on this workstation"));
}

// A session on a server as a claim names it (SchemaClaimSession): "id=12 server=...
// started=... node=... user=... socket=...", the server as the connection names it
// (host, port and data folder), when that server started, on a cluster the node's id
// among the members, the login and the server's socket, each value percent-encoded
// (a folder may hold blanks).
struct NamedSession {
    db::ServerSession session;
    QString user;
    QString socket;

    bool known() const { return session.id > 0 && !session.server.isEmpty(); }
    QString text() const {
        const auto coded = [](const QString& v) {
            return QString::fromLatin1(QUrl::toPercentEncoding(v, "/:@"));
        };
        return QStringLiteral("id=") + QString::number(session.id) + QStringLiteral(" server=") +
               coded(session.server) + QStringLiteral(" started=") +
               QString::number(session.started) + QStringLiteral(" node=") + coded(session.node) +
               QStringLiteral(" user=") + coded(user) + QStringLiteral(" socket=") + coded(socket);
    }
    static NamedSession parse(const QString& text) {
        NamedSession s;
        for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString key = part.section(QLatin1Char('='), 0, 0);
            const QString value =
                QUrl::fromPercentEncoding(part.section(QLatin1Char('='), 1).toLatin1());
            if (key == QLatin1String("id")) s.session.id = value.toLongLong();
            if (key == QLatin1String("server")) s.session.server = value;
            if (key == QLatin1String("started")) s.session.started = value.toLongLong();
            if (key == QLatin1String("node")) s.session.node = value;
            if (key == QLatin1String("user")) s.user = value;
            if (key == QLatin1String("socket")) s.socket = value;
        }
        return s;
    }
};

NamedSession ownSession(db::Connection& conn) {
    NamedSession s;
    const std::optional<db::ServerSession> session = conn.serverSession();
    if (!session) return s;
    s.session = *session;
    s.session.reach.clear();  // a connection string: never written to the database
    const db::Recordset rs = conn.query(QStringLiteral("select current_user(), @@socket"));
    if (!rs.eof()) {
        s.user = ToStr(rs.value(0)).trimmed();
        s.socket = ToStr(rs.value(1)).trimmed();
    }
    return s;
}

// What a look at the session a claim names found.
enum class Seen { Alive, Gone, Unknown };

// Looks for the session on its own server (another node of the cluster reached
// directly): there while that server lists it; gone when it does not, when its
// server started again since, or when its node is not among the members of this
// node's cluster (it left the cluster or ended: it writes nothing now, and its
// session ended or will find the claim taken). A login that may not list every
// process sees only its own login's sessions: another's is then gone only by its
// server's new start or its node's leaving. Not known where it cannot be told (a node
// not reached, another server).
Seen lookFor(db::Connection& conn, const NamedSession& named) {
    if (!named.known()) return Seen::Unknown;
    const NamedSession own = ownSession(conn);
    if (!own.known()) return Seen::Unknown;
    const bool listsAll =
        named.user == own.user ||
        !conn.query(QStringLiteral("select 1 from information_schema.user_privileges where "
                                   "privilege_type = 'PROCESS'"))
             .eof();
    if (listsAll) {
        const std::optional<bool> listed = conn.sessionListed(named.session, named.socket);
        return !listed ? Seen::Unknown : *listed ? Seen::Alive : Seen::Gone;
    }
    if (named.session.server == own.session.server)
        return std::abs(named.session.started - own.session.started) > 2 ? Seen::Gone
                                                                         : Seen::Unknown;
    if (named.session.node.isEmpty() || own.session.node.isEmpty()) return Seen::Unknown;
    try {
        const db::Recordset m =
            conn.query(QStringLiteral("select count(*) from mysql.wsrep_cluster_members where "
                                      "node_uuid = ?"),
                       {named.session.node});
        if (!m.eof() && qint64(ToDbl(m.value(0))) == 0) return Seen::Gone;
    } catch (const db::DbError& e) {
        // Without the right to read the members: their list is not known here.
        if (e.kind() == db::ErrorKind::ConnectionLost) throw;
    }
    return Seen::Unknown;
}

int& quietSeconds() {
    static int seconds = 60;
    return seconds;
}

// How often the holder is heard of.
constexpr auto kBeatEvery = std::chrono::seconds(2);

// The holder's word to the others while its claim lasts: every two seconds, on a
// connection of its own, so that a statement of the work that runs for minutes (a
// change of a large table) does not silence it. It writes the step under way and the
// session of the work's connection; a claim no longer this run's (taken over) is
// noted, and no longer written.
class Beating {
public:
    Beating(db::Connection::Opener open, QString me, QString session)
        : open_(std::move(open)), me_(std::move(me)), session_(std::move(session)) {
        thread_ = std::thread([this] { run(); });
    }
    ~Beating() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Beating(const Beating&) = delete;
    Beating& operator=(const Beating&) = delete;

    void tell(const QString& step) {
        std::lock_guard<std::mutex> lock(mutex_);
        step_ = step.left(255);
    }
    void moved(const QString& session) {
        std::lock_guard<std::mutex> lock(mutex_);
        session_ = session;
    }
    bool lost() const { return lost_; }

private:
    void run() {
        std::unique_ptr<db::Connection> conn;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait_for(lock, kBeatEvery, [this] { return stop_; });
            if (stop_) return;
            const QString step = step_, session = session_;
            lock.unlock();
            try {
                if (!conn) conn = open_();
                if (conn->execute(QStringLiteral("update ") + SchemaRevisionTable() +
                                      QStringLiteral(" set beat = beat + 1, step = ?, session = ? "
                                                     "where code = ? and holder = ?"),
                                  {step, session, kStepRow, me_}) == 0)
                    lost_ = true;
            } catch (const base::Error&) {
                // Tried again at the next beat, on a new connection.
                conn.reset();
            }
            lock.lock();
            if (lost_) return;
        }
    }

    db::Connection::Opener open_;
    const QString me_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    QString step_, session_;
    std::atomic<bool> lost_{false};
    std::thread thread_;
};

// The claim of the work, let go when it ends, however it ends.
class Claim {
public:
    Claim(db::Connection& conn, const QString& me) : conn_(conn), me_(me) {}
    ~Claim() {
        if (!held_) return;
        beating_.reset();
        try {
            conn_.execute(QStringLiteral("update ") + SchemaRevisionTable() +
                              QStringLiteral(" set holder = '', beat = beat + 1, step = '', "
                                             "session = '' where code = ? and holder = ?"),
                          {kStepRow, me_});
        } catch (const base::Error& e) {
            // The others take it over once its session is gone.
            LogError(QStringLiteral("letting the schema step go: ") + e.description(), false, 1,
                     &e);
        }
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    // Waits for another workstation's claim and takes it; false when the database
    // reached this revision meanwhile (the work then only checks).
    bool take() {
        taking_ = true;
        struct Done {
            bool& taking;
            ~Done() { taking = false; }
        } done{taking_};
        beating_.reset();
        held_ = false;
        QElapsedTimer quiet, sinceSeen;
        qint64 heard = -1;
        // The last look at the holder's session, taken again once a second at most: on
        // a cluster each look may open a connection to the holder's node.
        QString seenClaim;
        Seen seen = Seen::Unknown;
        for (;;) {
            Rows r;
            try {
                r = readRows(conn_);
                refuseNewer(r.revision);
                if (r.revision.revision >= kSchemaRevision) return false;
                const QString claim = r.holder + QLatin1Char('\n') + r.session;
                if (r.holder.isEmpty() || r.holder == me_) {
                    seen = Seen::Unknown;
                } else if (claim != seenClaim || !sinceSeen.isValid() ||
                           sinceSeen.elapsed() >= 1000) {
                    seen = lookFor(conn_, NamedSession::parse(r.session));
                    seenClaim = claim;
                    sinceSeen.start();
                }
            } catch (const db::DbError& e) {
                // A node of a cluster holds its reads back while a change of a table
                // runs on every node: the holder is at work.
                if (e.kind() != db::ErrorKind::LockWait) throw;
                pause(r);
                continue;
            }
            if (r.beat != heard) {
                heard = r.beat;
                quiet.start();
            }
            if (seen != Seen::Alive &&
                (r.holder.isEmpty() || r.holder == me_ || seen == Seen::Gone ||
                 quiet.elapsed() >= qint64(ClaimQuietSeconds()) * 1000)) {
                try {
                    // Only while the row is as read: of two workstations claiming at
                    // once, one changes it (on a cluster, the other's commit is
                    // refused as a conflict).
                    const QString session = SchemaClaimSession(conn_);
                    if (conn_.execute(QStringLiteral("update ") + SchemaRevisionTable() +
                                          QStringLiteral(" set holder = ?, beat = beat + 1, step "
                                                         "= '', session = ? where code = ? and "
                                                         "beat = ? and holder = ?"),
                                      {me_, session, kStepRow, r.beat, r.holder}) == 1) {
                        held_ = true;
                        session_ = session;
                        sinceLook_.start();
                        beating_ = std::make_unique<Beating>(conn_.another(), me_, session);
                        return true;
                    }
                } catch (const db::DbError& e) {
                    if (e.kind() != db::ErrorKind::Conflict && e.kind() != db::ErrorKind::LockWait)
                        throw;
                }
                continue;
            }
            pause(r);
        }
    }

    // Said at every step of the work: the step is told to the waiting workstations.
    // Every two seconds (outside a transaction of the work) the claim is read: one
    // another workstation took over meanwhile (this one's session was not seen, its
    // node was away) is waited for until that one is done; a connection made again
    // since is another session, which the claim then names.
    void step(const QString& text) {
        if (taking_) return;
        if (beating_) beating_->tell(text);
        if (!held_ || conn_.transactionLevel() != 0) return;
        if (sinceLook_.elapsed() < 2000 && !(beating_ && beating_->lost())) return;
        sinceLook_.start();
        QString holder, session;
        try {
            holder = readRows(conn_).holder;
            session = SchemaClaimSession(conn_);
        } catch (const db::DbError& e) {
            // Held back by a change of a table on every node: looked at next time.
            if (e.kind() != db::ErrorKind::LockWait) throw;
            return;
        }
        if (holder != me_) {
            LogError(QStringLiteral("The schema step's claim was taken over by the workstation ") +
                         holder.section(QLatin1Char(' '), 0, 0) +
                         QStringLiteral("; this one waits for it"),
                     true);
            take();
            return;
        }
        if (session != session_ && beating_) beating_->moved(session);
        session_ = session;
    }

private:
    // Shows what the holder does, for a moment.
    void pause(const Rows& r) {
        const QString text = QStringLiteral(
                                 "Waiting for the workstation %1, which is bringing the database "
                                 "to this version of the program") +
                             (r.step.isEmpty() ? QString() : QStringLiteral(": ") + r.step);
        for (int i = 0; i < 3; ++i) {
            SchemaStep(text.arg(r.holder.section(QLatin1Char(' '), 0, 0)));
            QThread::msleep(100);
        }
    }

    db::Connection& conn_;
    QString me_;
    QString session_;  // the session the claim names
    bool held_ = false;
    bool taking_ = false;
    QElapsedTimer sinceLook_;
    std::unique_ptr<Beating> beating_;
};

}  // namespace

const QString& SchemaRevisionTable() {
    static const QString t = QStringLiteral("Corvantis_schema");
    return t;
}

QString SchemaClaimant() {
    // Drawn once for the run: a copy of one disk image on another machine has the
    // same host name, program folder and often the same process number.
    static const QString run = QUuid::createUuid().toString(QUuid::Id128);
    return LocalHostName().left(64).simplified().replace(QLatin1Char(' '), QLatin1Char('-')) +
           QLatin1Char(' ') + run;
}

QString SchemaClaimSession(db::Connection& conn) {
    return ownSession(conn).text().left(1000);
}

int ClaimQuietSeconds() {
    return quietSeconds();
}

void SetClaimQuietSeconds(int seconds) {
    quietSeconds() = seconds;
}

SchemaRevisionRow ReadSchemaRevision(db::Connection& conn) {
    return readRows(conn).revision;
}

int SchemaFailures() {
    return failures();
}

void CountSchemaFailure() {
    ++failures();
}

void BringSchemaUpToDate(const std::function<void()>& work) {
    db::Connection& conn = SharedConnection();
    const Rows found = readRows(conn);
    // Before anything is written.
    refuseNewer(found.revision);
    SchemaProgress progress(conn);
    Claim claim(conn, SchemaClaimant());
    if (found.revision.revision < kSchemaRevision) {
        makeTable(conn);
        // One server's workstations, or a cluster's, make the layout one at a time.
        if (conn.dialect() == db::Dialect::MySql && claim.take())
            progress.setBeat([&claim](const QString& step) { claim.step(step); });
    }
    const int before = SchemaFailures();
    work();
    if (SchemaFailures() != before || ReadSchemaRevision(conn).revision >= kSchemaRevision) return;
    conn.execute(QStringLiteral("update ") + SchemaRevisionTable() +
                     QStringLiteral(" set revision = ?, version = ? where code = ?"),
                 {kSchemaRevision, app().versionText, kRevisionRow});
}

}  // namespace core
