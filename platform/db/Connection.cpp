#include "Connection.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <type_traits>

#include "Backend.h"
#include "JetSql.h"
#include "StepAside.h"
#include "platform/base/WholeCharacters.h"

namespace db {

namespace {
// Generations are unique across connections, so that a cache keyed by connection
// and generation never takes a new connection for an old one.
std::uint64_t nextSchemaGeneration() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

std::atomic<int> g_lockWaitSeconds{60};
std::atomic<int> g_noAnswerSeconds{30};
std::atomic<int> g_outliveSeconds{10};
}  // namespace

int outliveSeconds() {
    return g_outliveSeconds.load();
}

void setOutliveSeconds(int seconds) {
    g_outliveSeconds.store(std::max(seconds, 1));
}

int noAnswerSeconds() {
    return g_noAnswerSeconds.load();
}

void setNoAnswerSeconds(int seconds) {
    g_noAnswerSeconds.store(std::max(seconds, 1));
}

int lockWaitSeconds() {
    return g_lockWaitSeconds.load();
}

void setLockWaitSeconds(int seconds) {
    g_lockWaitSeconds.store(std::max(seconds, 1));
}

namespace {
DbError stillStepping() {
    return DbError(ErrorKind::Other,
                   QStringLiteral("The database connection is still waiting for an earlier "
                                  "step; try again when it has ended."));
}
}  // namespace

Statement::Statement() = default;
Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::Statement(std::unique_ptr<StatementBackend> impl, std::shared_ptr<Connection*> owner)
    : impl_(std::move(impl)), owner_(std::move(owner)) {}

namespace {
DbError notPrepared() {
    return DbError(ErrorKind::NotOpen, QStringLiteral("The statement is not prepared"));
}
}  // namespace

// A prepared statement is refused inside a transaction that is gone, and its
// failure is told to its connection as the connection's own statements' are.
std::int64_t Statement::execute(const Params& params) {
    if (!impl_) throw notPrepared();
    Connection* owner = owner_ ? *owner_ : nullptr;
    if (!owner) return impl_->execute(params);
    const int level = owner->levelForPrepared();
    try {
        return owner->onServer([&] {
            owner->limitWaits();
            return impl_->execute(params);
        });
    } catch (const DbError& e) {
        if (level == 0 && e.kind() == ErrorKind::ConnectionLost) throw Connection::writeNotKnown(e);
        throw owner->afterFailure(e, level);
    }
}

Recordset Statement::query(const Params& params) {
    if (!impl_) throw notPrepared();
    Connection* owner = owner_ ? *owner_ : nullptr;
    if (!owner) return impl_->query(params);
    const int level = owner->levelForPrepared();
    try {
        return owner->onServer([&] {
            owner->limitWaits();
            return impl_->query(params);
        });
    } catch (const DbError& e) {
        throw owner->afterFailure(e, level);
    }
}

Cursor::Cursor() = default;
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;
Cursor::Cursor(std::unique_ptr<CursorBackend> impl) : impl_(std::move(impl)) {}

namespace {
const std::vector<Field> kNoFields;

[[noreturn]] void notOpenCursor() {
    throw DbError(ErrorKind::NotOpen, QStringLiteral("The cursor is not open"));
}

// A server database read a page at a time: each fetch is one statement with an
// offset and a row limit, so no result stays open on the connection between two.
class PagedCursor : public CursorBackend {
public:
    PagedCursor(Connection& conn, const QString& sql, const Params& params)
        : conn_(conn), sql_(sql), params_(params) {
        readPage(kPage);
        fields_ = page_.fields();
    }
    const std::vector<Field>& fields() const override { return fields_; }
    int fetch(int rows, std::vector<base::Value>& cells) override {
        int n = 0;
        const size_t width = fields_.size();
        while (n < rows) {
            if (at_ >= page_.recordCount()) {
                if (last_) break;
                readPage(std::max(rows - n, kPage));
                continue;
            }
            for (size_t f = 0; f < width; ++f) cells.push_back(page_.cell(at_, int(f)));
            ++at_;
            ++n;
        }
        return n;
    }
    int skip(int rows) override {
        const int inPage = std::min(rows, page_.recordCount() - at_);
        at_ += inPage;
        if (inPage == rows || last_) return inPage;
        // Past the page read: the next page starts further on, unread rows cost nothing.
        next_ += rows - inPage;
        page_ = Recordset();
        at_ = 0;
        return rows;
    }
    bool atEnd() const override { return last_ && at_ >= page_.recordCount(); }

private:
    static constexpr int kPage = 128;
    void readPage(int rows) {
        page_ = conn_.query(pagedSql(rows), params_);
        at_ = 0;
        next_ += page_.recordCount();
        last_ = page_.recordCount() < rows;
    }
    QString pagedSql(int rows) const {
        if (conn_.dialect() == Dialect::MySql)
            return sql_ + QStringLiteral(" LIMIT %1 OFFSET %2").arg(rows).arg(next_);
        return sql_ +
               QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(next_).arg(rows);
    }

    Connection& conn_;
    QString sql_;
    Params params_;
    std::vector<Field> fields_;
    Recordset page_;
    int at_ = 0;
    std::int64_t next_ = 0;
    bool last_ = false;
};
}  // namespace

const std::vector<Field>& Cursor::fields() const {
    return impl_ ? impl_->fields() : kNoFields;
}

int Cursor::fetch(int rows, std::vector<base::Value>& cells) {
    if (!impl_) notOpenCursor();
    return impl_->fetch(rows, cells);
}

int Cursor::skip(int rows) {
    if (!impl_) notOpenCursor();
    return impl_->skip(rows);
}

bool Cursor::atEnd() const {
    return !impl_ || impl_->atEnd();
}

Connection::Connection()
    : serial_(nextSchemaGeneration()), self_(std::make_shared<Connection*>(this)) {}
Connection::~Connection() {
    *self_ = nullptr;
}

void Connection::openLocalFile(const QString& path, bool create) {
    close();
    openString_.clear();
    backend_ = openSqliteBackend(path, create);
    dialect_ = Dialect::Access;
    connectionString_ = QStringLiteral("Data Source=%1").arg(QFileInfo(path).absoluteFilePath());
    schemaGeneration_ = nextSchemaGeneration();
}

void Connection::openOdbc(const QString& connectionString, Dialect dialect) {
    close();
    backend_ = openOdbcBackend(connectionString, dialect);
    dialect_ = dialect;
    openString_ = connectionString;
    // The password stays with the driver; what the program keeps has none.
    connectionString_ = withoutPasswords(connectionString);
    schemaGeneration_ = nextSchemaGeneration();
}

Connection::Opener Connection::another() const {
    requireOpen();
    const QString path = localFilePath();
    const QString open = openString_;
    const Dialect dialect = dialect_;
    return [path, open, dialect] {
        auto other = std::make_unique<Connection>();
        if (!path.isEmpty())
            other->openLocalFile(path, false);
        else
            other->openOdbc(open, dialect);
        return other;
    };
}

QString Connection::withoutPasswords(const QString& connectionString) {
    QStringList kept;
    const qsizetype n = connectionString.size();
    qsizetype i = 0;
    while (i < n) {
        // One attribute: a key, "=", and a value that is either plain up to the
        // next ";" or braced, where "}}" stands for a "}" and a ";" is text.
        const qsizetype start = i;
        while (i < n && connectionString[i] != QLatin1Char('=') &&
               connectionString[i] != QLatin1Char(';'))
            ++i;
        const QString key = connectionString.mid(start, i - start).trimmed();
        if (i < n && connectionString[i] == QLatin1Char('=')) {
            ++i;
            qsizetype v = i;
            while (v < n && connectionString[v].isSpace()) ++v;
            if (v < n && connectionString[v] == QLatin1Char('{')) {
                i = v + 1;
                while (i < n) {
                    if (connectionString[i] == QLatin1Char('}')) {
                        if (i + 1 < n && connectionString[i + 1] == QLatin1Char('}')) {
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    ++i;
                }
            }
            while (i < n && connectionString[i] != QLatin1Char(';')) ++i;
        }
        const QString attribute = connectionString.mid(start, i - start);
        if (i < n) ++i;  // the ";"
        if (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0)
            continue;
        if (!attribute.trimmed().isEmpty()) kept << attribute;
    }
    QString out = kept.join(QLatin1Char(';'));
    if (!out.isEmpty() && connectionString.trimmed().endsWith(QLatin1Char(';')))
        out += QLatin1Char(';');
    return out;
}

void Connection::close() {
    backend_.reset();
    lost_ = false;
    endedLevels_ = 0;
    refusal_.reset();
    alreadyEnded_ = false;
    serverEnded_.reset();
    schemaGeneration_ = nextSchemaGeneration();
}

void Connection::setLostConnectionHandler(LostConnectionHandler handler) {
    lostHandler_ = std::move(handler);
}

namespace {
const QString kTransactionLost = QStringLiteral(
    "The connection to the database was lost during the transaction; none of "
    "its changes were saved.");
}  // namespace

bool Connection::reconnectAfter(const DbError& lost, int owedLevels, bool transactionLost) {
    const bool mayAsk = lostHandler_ && !openString_.isEmpty();
    if (transactionLost) alreadyEnded_ = true;
    // The lost session, to be outlived by whichever connection is made in its place.
    const std::optional<ServerSession> session = backend_ ? backend_->session() : std::nullopt;
    lostOutlived_ = false;
    // While the user is asked (a window whose events go on) and the connection is
    // made again, a call that reaches this connection is refused: it would meet the
    // lost connection's remains and ask again, a question over the question.
    mending_ = true;
    struct Mended {
        bool& mending;
        ~Mended() { mending = false; }
    } mended{mending_};
    DbError last = lost;
    for (;;) {
        if (!mayAsk || !lostHandler_(last)) {
            backend_.reset();
            lost_ = true;
            endedLevels_ = 0;
            refusal_.reset();
            schemaGeneration_ = nextSchemaGeneration();
            return false;
        }
        try {
            reopen(session ? &*session : nullptr);
            break;
        } catch (const DbError& again) {
            // The server is still away: the user is told and asked again.
            last = again;
        }
    }
    schemaGeneration_ = nextSchemaGeneration();
    if (owedLevels > 0) {
        endedLevels_ += owedLevels;
        refusal_ = DbError(ErrorKind::ConnectionLost, kTransactionLost);
    }
    return !transactionLost;
}

namespace {
// How long connecting again goes on trying before the user is asked again: a server
// that restarts, or a node that rejoins its cluster, takes that long to take work,
// and the question does not come back every second meanwhile.
constexpr int kReopenSeconds = 10;
}  // namespace

void Connection::reopen(const ServerSession* lost) {
    const QString open = openString_;
    const Dialect dialect = dialect_;
    const WaitProbe connecting = WaitProbe::answering(WaitFor::Connecting);
    // The lost connection goes first: the server sees its end sooner, and nothing
    // of it is left to be met.
    backend_.reset();
    backend_ = onServer(
        [&] {
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::seconds(kReopenSeconds);
            for (;;) {
                try {
                    std::unique_ptr<Backend> fresh = openOdbcBackend(open, dialect);
                    lostOutlived_ = lost && fresh->outlive(*lost);
                    return fresh;
                } catch (const DbError&) {
                    if (std::chrono::steady_clock::now() >= until) throw;
                }
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
        },
        &connecting);
}

WaitProbe Connection::waitProbe() const {
    return backend_ ? backend_->waitProbe() : WaitProbe();
}

void Connection::setStepWatcher(std::shared_ptr<StepWatcher> watcher) {
    watcher_ = std::move(watcher);
}

namespace {
// How often the local file's work is told to a watcher that asks for it.
constexpr std::chrono::milliseconds kWorkTold{100};
}  // namespace

template <class Step>
auto Connection::onServer(Step step, const WaitProbe* fixed) -> decltype(step()) {
    if (!watcher_ || !watcher_->watchesHere()) {
        // Untold, where it was begun, but a server that answers nothing is given up
        // after the same bound as under a window.
        if (!backend_ || isLocalFile() || fixed) return step();
        const std::function<bool()> cut = backend_->cutter();
        if (!cut) return step();
        const WaitProbe probe = waitProbe();
        if constexpr (std::is_void_v<decltype(step())>) {
            runBounded([&] { step(); }, probe, cut);
            return;
        } else {
            std::optional<decltype(step())> result;
            runBounded([&] { result.emplace(step()); }, probe, cut);
            return std::move(*result);
        }
    }
    if (stepping_) throw stillStepping();
    stepping_ = true;
    // The watcher stays for the step, whatever the step does to the connection's.
    const std::shared_ptr<StepWatcher> watcher = watcher_;
    struct Ended {
        bool& stepping;
        // The local file's: told of its waits during this step only, and that it is over.
        Backend* file = nullptr;
        bool work = false;
        bool told = false;
        StepWatcher* watcher = nullptr;
        ~Ended() {
            stepping = false;
            if (!file) return;
            file->setWaitTold(nullptr);
            if (work) file->callWhileRunning({});
            if (told) watcher->ended();
        }
    } ended{stepping_};
    using Result = decltype(step());
    if (backend_ && isLocalFile()) {
        ended.file = backend_.get();
        ended.watcher = watcher.get();
        // The window of a wait goes once the step has ended, and only a step whose
        // wait or work was told has one.
        const std::function<void(int)> fileWait = [&ended](int waitedMs) {
            ended.told = true;
            ended.watcher->waiting(StepWait{waitedMs, WaitFor::File, 0, 0});
        };
        backend_->setWaitTold(&fileWait);
        if (watcher->watchesWork()) {
            using Clock = std::chrono::steady_clock;
            const auto since = Clock::now();
            ended.work = backend_->callWhileRunning([&ended, since, last = since]() mutable {
                const auto now = Clock::now();
                if (now - last < kWorkTold) return;
                last = now;
                ended.told = true;
                ended.watcher->waiting(StepWait{
                    int(std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count()),
                    WaitFor::Server, 0, 0});
            });
        }
        return step();
    }
    const WaitProbe probe = fixed ? *fixed : waitProbe();
    const std::function<bool()> cut = fixed || !backend_ ? nullptr : backend_->cutter();
    if constexpr (std::is_void_v<Result>) {
        runAside([&] { step(); }, probe, cut, *watcher);
    } else {
        std::optional<Result> result;
        runAside([&] { result.emplace(step()); }, probe, cut, *watcher);
        return std::move(*result);
    }
}

int Connection::backendLevel() const {
    return backend_ ? backend_->transactionLevel() : 0;
}

bool Connection::isOpen() const {
    return backend_ != nullptr;
}
bool Connection::isLocalFile() const {
    return backend_ && !backend_->localFilePath().isEmpty();
}
QString Connection::localFilePath() const {
    return backend_ ? backend_->localFilePath() : QString();
}

std::optional<Connection::ChangeMark> Connection::changeMark() {
    requireUsable();
    const int level = backendLevel();
    std::optional<std::pair<std::int64_t, std::int64_t>> counters;
    try {
        counters = onServer([&] { return backend_->changeCounters(); });
    } catch (const DbError& e) {
        if (e.kind() != ErrorKind::ConnectionLost) throw afterFailure(e, level);
        throw;
    }
    if (!counters) return std::nullopt;
    return ChangeMark{counters->first, counters->second, schemaGeneration_};
}

QString Connection::defaultDatabase() const {
    return backend_ ? backend_->defaultDatabase() : QString();
}

void Connection::requireOpen() const {
    // The watcher's window lets events through while a step waits, and so does the
    // question after a loss; one that reaches this connection then is refused before
    // it touches anything of the step's or of the loss's.
    if (stepping_ || mending_) throw stillStepping();
    if (backend_) return;
    if (lost_)
        throw DbError(ErrorKind::NotOpen,
                      QStringLiteral("The connection to the database was lost. Start the "
                                     "program again to reconnect."));
    throw DbError(ErrorKind::NotOpen,
                  QStringLiteral("Operation is not allowed when the object is closed."));
}

void Connection::requireUsable() const {
    requireOpen();
    if (endedLevels_ > 0) throw *refusal_;
}

int Connection::levelForPrepared() const {
    if (stepping_ || mending_) throw stillStepping();
    if (endedLevels_ > 0) throw *refusal_;
    return backendLevel();
}

DbError Connection::afterFailure(const DbError& failure, int level) {
    if (level == 0 || endedLevels_ > 0 || !backend_ ||
        failure.kind() == ErrorKind::ConnectionLost || failure.kind() == ErrorKind::CommitUnknown)
        return failure;
    // A backend that found the transaction gone by itself has let go of it already,
    // and raised the failure as its end.
    const std::optional<DbError> ended = backendLevel() < level
                                             ? std::optional<DbError>(failure)
                                             : backend_->endedTransaction(failure);
    if (!ended) return failure;
    endedLevels_ = level;
    refusal_ = *ended;
    serverEnded_ = *ended;
    alreadyEnded_ = true;
    return *ended;
}

void Connection::noteStatement(const QString& sql, const Params& params) {
    if (observer_) observer_(sql, params);
    if (isSchemaStatement(sql)) schemaGeneration_ = nextSchemaGeneration();
}

namespace {
// A failure names the statement as the caller wrote it, not as a backend rewrote it.
DbError asWritten(const DbError& e, const QString& sql) {
    return DbError(e.kind(), e.description(), sql, e.sqlState(), e.nativeCode());
}
[[noreturn]] void rethrowFor(const DbError& e, const QString& sql) {
    throw asWritten(e, sql);
}
}  // namespace

Recordset Connection::query(const QString& sql, const Params& params) {
    requireUsable();
    noteStatement(sql, params);
    // A read changes nothing, so outside a transaction it runs again on the new
    // connection, as often as the user takes the connection up again (a node of a
    // cluster that is not ready yet takes the connection and not the read).
    for (;;) {
        const int level = backendLevel();
        try {
            return onServer([&] {
                limitWaits();
                return backend_->query(sql, params);
            });
        } catch (const DbError& e) {
            const DbError failure = asWritten(e, sql);
            if (e.kind() != ErrorKind::ConnectionLost) throw afterFailure(failure, level);
            if (!reconnectAfter(e, backendLevel(), backendLevel() > 0)) throw failure;
        }
    }
}

std::int64_t Connection::execute(const QString& sql, const Params& params) {
    requireUsable();
    noteStatement(sql, params);
    const int level = backendLevel();
    try {
        return onServer([&] {
            limitWaits();
            return backend_->execute(sql, params);
        });
    } catch (const DbError& e) {
        const DbError failure = asWritten(e, sql);
        if (e.kind() != ErrorKind::ConnectionLost) throw afterFailure(failure, level);
        // A change may have been made before the loss: it is not run a second time.
        reconnectAfter(e, backendLevel(), backendLevel() > 0);
        throw level == 0 ? writeNotKnown(failure) : failure;
    }
}

void Connection::executeTogether(const QStringList& statements, qsizetype* failed,
                                 std::vector<std::int64_t>* changed) {
    requireUsable();
    for (const QString& sql : statements) noteStatement(sql);
    qsizetype ran = 0;
    if (changed) changed->clear();
    const int level = backendLevel();
    try {
        onServer([&] {
            limitWaits();
            backend_->executeTogether(statements, ran, changed);
        });
    } catch (const DbError& e) {
        if (failed) *failed = ran;
        const DbError failure = asWritten(e, statements.value(ran));
        if (e.kind() != ErrorKind::ConnectionLost) throw afterFailure(failure, level);
        reconnectAfter(e, backendLevel(), backendLevel() > 0);
        throw level == 0 ? writeNotKnown(failure) : failure;
    }
}

Statement Connection::prepare(const QString& sql) {
    requireUsable();
    noteStatement(sql);
    // Preparing runs nothing, so outside a transaction it is done again.
    for (;;) {
        try {
            return Statement(onServer([&] { return backend_->prepare(sql); }), self_);
        } catch (const DbError& e) {
            if (e.kind() != ErrorKind::ConnectionLost) rethrowFor(e, sql);
            if (!reconnectAfter(e, backendLevel(), backendLevel() > 0)) rethrowFor(e, sql);
        }
    }
}

Cursor Connection::openCursor(const QString& sql, const Params& params) {
    requireUsable();
    if (observer_) observer_(sql, params);
    const int level = backendLevel();
    try {
        if (auto stepped = onServer([&] {
                limitWaits();
                return backend_->openCursor(sql, params);
            }))
            return Cursor(std::move(stepped));
    } catch (const DbError& e) {
        // A failure that ended the transaction ends it here too, as for any statement.
        const DbError failure = asWritten(e, sql);
        if (e.kind() != ErrorKind::ConnectionLost) throw afterFailure(failure, level);
        throw failure;
    }
    // Paged: each page is a query, which takes up a lost connection itself.
    return Cursor(std::make_unique<PagedCursor>(*this, sql, params));
}

QString Connection::lockingSelectSql(Dialect dialect, const QString& table, const QString& columns,
                                     const QString& where) {
    const QString head = QStringLiteral("select ") + columns + QStringLiteral(" from ") + table;
    const QString condition =
        where.trimmed().isEmpty() ? QString() : QStringLiteral(" where ") + where;
    switch (dialect) {
        case Dialect::SqlServer:
            return head + QStringLiteral(" with (updlock, rowlock, holdlock)") + condition;
        case Dialect::MySql:
        case Dialect::Oracle:
            return head + condition + QStringLiteral(" for update");
        case Dialect::Access:
            break;
    }
    return head + condition;
}

Recordset Connection::queryForUpdate(const QString& table, const QString& columns,
                                     const QString& where, const Params& params) {
    return query(lockingSelectSql(dialect_, table, columns, where), params);
}

void Connection::beginTransaction() {
    requireUsable();
    const int level = backendLevel();
    // Nothing was begun: outside a transaction it begins on the new connection;
    // inside one, the enclosing levels were lost with the connection.
    for (bool begun = false; !begun;) {
        try {
            onServer([&] { backend_->begin(); });
            begun = true;
        } catch (const DbError& e) {
            // A nested level's savepoint may meet the server's end of the transaction.
            if (e.kind() != ErrorKind::ConnectionLost) throw afterFailure(e, level);
            if (!reconnectAfter(e, level, level > 0)) throw;
        }
    }
    if (level == 0) {
        alreadyEnded_ = false;
        serverEnded_.reset();
        ++transactionsBegun_;
        waitsUntil_ = std::chrono::steady_clock::now() + std::chrono::seconds(lockWaitSeconds());
    }
}

void Connection::limitWaits() {
    if (!backend_) return;
    if (backendLevel() == 0) return backend_->limitWaits(std::nullopt);
    const std::chrono::duration<double> left = waitsUntil_ - std::chrono::steady_clock::now();
    backend_->limitWaits(std::max(int(std::ceil(left.count())), 0));
}

DbError Connection::writeNotKnown(const DbError& lost) {
    return DbError(ErrorKind::CommitUnknown,
                   QStringLiteral("The connection to the database was lost while the statement "
                                  "ran; whether the database kept it is not known (") +
                       lost.description() + QLatin1Char(')'),
                   lost.statement(), lost.sqlState(), lost.nativeCode());
}

void Connection::commit() {
    requireOpen();
    commitSettled_ = false;
    if (endedLevels_ > 0) {
        --endedLevels_;
        throw *refusal_;
    }
    const int level = backendLevel();
    try {
        onServer([&] { backend_->commit(); });
    } catch (const DbError& e) {
        if (e.kind() != ErrorKind::ConnectionLost) {
            // Ended by the server: this call ends its own level, the enclosing ones
            // are the caller's to end.
            if (level > 1) throw afterFailure(e, level - 1);
            // An outermost commit that failed has left nothing to roll back (the
            // backends undo what it held); a conflict is the server's end.
            alreadyEnded_ = true;
            if (e.kind() == ErrorKind::Conflict) serverEnded_ = e;
            // A commit the server answered, of which only what followed failed (its
            // mark could not be read): what it did stands, on this same session.
            if (e.kind() == ErrorKind::CommitUnknown) commitSettled_ = true;
            throw;
        }
        // This call ends its own level; the enclosing ones are the caller's to end.
        reconnectAfter(e, std::max(level - 1, 0), true);
        commitSettled_ = backend_ && lostOutlived_;
        if (level > 1) throw DbError(ErrorKind::ConnectionLost, kTransactionLost, e.statement());
        throw DbError(ErrorKind::CommitUnknown,
                      QStringLiteral("The connection to the database was lost while the "
                                     "changes were being saved; whether the database kept "
                                     "them is not known (") +
                          e.description() + QLatin1Char(')'),
                      e.statement(), e.sqlState(), e.nativeCode());
    }
}

void Connection::rollback() {
    if (stepping_ || mending_) throw stillStepping();
    // What the lost connection held was undone by the server with it, and what the
    // server ended it undid itself.
    if (endedLevels_ > 0) {
        --endedLevels_;
        return;
    }
    if (!backend_ && lost_) return;
    if (backendLevel() == 0 && alreadyEnded_) return;
    requireOpen();
    const int level = backendLevel();
    try {
        onServer([&] { backend_->rollback(); });
    } catch (const DbError& e) {
        if (e.kind() != ErrorKind::ConnectionLost) {
            // A rollback that met the server's end of the transaction has done what
            // it was asked; this call ends its own level, the enclosing ones are the
            // caller's to end.
            if (level == 1 && e.kind() == ErrorKind::Conflict) return;
            if (level > 1) {
                afterFailure(e, level - 1);
                if (endedLevels_ > 0) return;
            }
            throw;
        }
        // Undone as asked, by the server; the enclosing levels went with it.
        reconnectAfter(e, std::max(level - 1, 0), true);
    }
    // A rolled-back ALTER leaves the layout as it was before; caches must re-read.
    schemaGeneration_ = nextSchemaGeneration();
}

int Connection::transactionLevel() const {
    return backendLevel() + endedLevels_;
}

namespace {
// A step that changes nothing (the catalogue is read like any select), run again
// once when the connection it met was lost and taken up again outside a transaction.
}  // namespace

// A step that changes nothing (the catalogue is read like any select), run again
// once when the connection it met was lost and taken up again outside a
// transaction; any other failure may have met the server's end of the transaction.
template <class Step>
auto Connection::againAfterLoss(Step step) -> decltype(step()) {
    for (;;) {
        const int level = backendLevel();
        try {
            return onServer(step);
        } catch (const DbError& e) {
            if (e.kind() != ErrorKind::ConnectionLost) throw afterFailure(e, level);
            if (!reconnectAfter(e, backendLevel(), backendLevel() > 0)) throw;
        }
    }
}

QStringList Connection::tables() {
    requireUsable();
    return againAfterLoss([&] { return backend_->tables(); });
}

QStringList Connection::views() {
    requireUsable();
    return againAfterLoss([&] { return backend_->views(); });
}

bool Connection::tableExists(const QString& table) {
    // The schema names a table that is a reserved word in its quotes ("[COUNTER]").
    const QString t = jet::unquoteName(table);
    for (const QString& name : tables())
        if (name.compare(t, Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::vector<ColumnInfo> Connection::columns(const QString& table) {
    requireUsable();
    return againAfterLoss([&] { return backend_->columns(table); });
}

std::vector<TableColumns> Connection::tableColumns() {
    requireUsable();
    return againAfterLoss([&] { return backend_->tableColumns(); });
}

std::vector<IndexInfo> Connection::indexes(const QString& table) {
    requireUsable();
    return againAfterLoss([&] { return backend_->indexes(table); });
}

QString Connection::quoteLiteral(const QString& text) {
    QString s;
    s.reserve(text.size() + 2);
    appendLiteral(s, text);
    return s;
}

void Connection::appendLiteral(QString& out, const QString& text) {
    base::refuseNul(text);
    out += QLatin1Char('\'');
    const QStringView all(text);
    qsizetype from = 0;
    for (qsizetype at; (at = all.indexOf(QLatin1Char('\''), from)) >= 0; from = at + 1) {
        out += all.sliced(from, at + 1 - from);
        out += QLatin1Char('\'');
    }
    out += all.sliced(from);
    out += QLatin1Char('\'');
}

QString Connection::withLiterals(const QString& sql, const Params& params, bool everyKind) {
    QString out;
    out.reserve(sql.size() + 12 * qsizetype(params.size()));
    size_t next = 0;
    QChar quote;
    // The text between the marks is copied in runs, not character by character.
    const QStringView all(sql);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            out += all.sliced(copied, i - copied);
            copied = i + 1;
            if (next >= params.size()) return {};
            const base::Value& v = params[next++];
            QString number;
            if (v.isText() && !v.asText().contains(QChar(0)))
                appendLiteral(out, v.asText());
            else if (v.isInteger())
                number = QString::number(v.toInteger());
            else if (v.isDouble() && std::isfinite(v.toDouble()))
                number = QString::number(v.toDouble(), 'e', 16);
            else if (everyKind && v.isNullOrEmpty())
                out += QStringLiteral("NULL");
            else if (everyKind && v.isBoolean())
                out += v.asBool() ? QLatin1Char('1') : QLatin1Char('0');
            else if (everyKind && v.isDate()) {
                const QDateTime t = v.asDate().toQDateTime();
                appendLiteral(out,
                              t.toString(t.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                         : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            } else if (everyKind && v.isBytes())
                out += QStringLiteral("X'") + QString::fromLatin1(v.asBytes().toHex()) +
                       QLatin1Char('\'');
            else
                return {};
            // A negative number in parentheses: after a minus it would start a comment.
            if (number.startsWith(QLatin1Char('-')))
                out += QLatin1Char('(') + number + QLatin1Char(')');
            else
                out += number;
        }
    }
    out += all.sliced(copied);
    return next == params.size() ? out : QString();
}

// MYSQL connections run with NO_BACKSLASH_ESCAPES, so doubling quotes is the whole
// of quoting on every database.
QString Connection::quote(const QString& text) const {
    return quoteLiteral(text);
}

void Connection::backupTo(const QString& path) {
    requireOpen();
    backend_->backupTo(path);
}

bool Connection::holdAlone() {
    requireOpen();
    return backend_->holdAlone();
}

void Connection::closeAfterReplacing(const std::function<void()>& replace) {
    requireOpen();
    try {
        backend_->readyToReplace();
        replace();
    } catch (...) {
        close();
        throw;
    }
    close();
}

std::function<void(const QString& path)>& localFileOpenedObserver() {
    static std::function<void(const QString& path)> observer;
    return observer;
}

void Connection::vacuum() {
    requireOpen();
    backend_->vacuum();
    schemaGeneration_ = nextSchemaGeneration();
}

QString Connection::integrityCheck() {
    requireOpen();
    return backend_->integrityCheck();
}

QString Connection::damageCheck(const std::function<void(int, int)>& progress) {
    requireOpen();
    return backend_->damageCheck(progress);
}

QString Connection::headerCheck() {
    requireOpen();
    return backend_->headerCheck();
}

QString Connection::salvageInto(const QString& path) {
    requireOpen();
    return backend_->salvageInto(path);
}

namespace {

// Whether the text holds " into " in any letter case. Every read's text is looked
// through, so the search stays a plain pass over its characters: the four letters
// are plain ASCII, and a character matches one of them in either case exactly
// when it does with its 0x20 bit set.
bool holdsInto(const QString& sql) {
    const QChar* const text = sql.constData();
    const qsizetype n = sql.size();
    const auto is = [](QChar c, char16_t lower) { return (c.unicode() | 0x20) == lower; };
    for (qsizetype k = 0; k + 6 <= n; ++k) {
        if (text[k] != QLatin1Char(' ') || !is(text[k + 1], u'i')) continue;
        if (is(text[k + 2], u'n') && is(text[k + 3], u't') && is(text[k + 4], u'o') &&
            text[k + 5] == QLatin1Char(' '))
            return true;
    }
    return false;
}

}  // namespace

bool isSchemaStatement(const QString& sql) {
    int i = 0;
    const int n = sql.size();
    while (i < n && sql[i].isSpace()) ++i;
    int j = i;
    while (j < n && sql[j].isLetter()) ++j;
    const QStringView word = QStringView(sql).mid(i, j - i);
    // SELECT ... INTO creates a table on the local file.
    if (word.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0) return holdsInto(sql);
    return word.compare(QLatin1String("create"), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String("alter"), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String("drop"), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String("rename"), Qt::CaseInsensitive) == 0;
}

}  // namespace db
