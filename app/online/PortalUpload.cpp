#include "app/online/PortalUpload.h"

#include "app/online/ScreenParts.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <utility>
#include <optional>
#include <thread>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/PortalDeletions.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/ValueTests.h"
#include "platform/base/Error.h"

namespace online {

namespace {

QStringList firstColumn(db::Recordset rs) {
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        const QString v = core::ToStr(rs.value(0)).trimmed();
        if (!out.contains(v)) out << v;
    }
    return out;
}

}  // namespace

QString StoredUploadAddress() {
    const db::Recordset rs =
        core::RememberedSelect(QStringLiteral("select URLUPLOAD from UPLOADWEBSERVICE"));
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
}

QStringList BookingsToUpload(const base::DateTime& day) {
    const base::DateTime from = day.datePart();
    return firstColumn(core::RememberedSelect(
        QStringLiteral("select labno from labm where isuploaded=0 and tdate >= ? and tdate < ?"),
        {from, from.addDays(1)}));
}

QStringList BookingsOfDay(const base::DateTime& day) {
    const base::DateTime from = day.datePart();
    return firstColumn(core::RememberedSelect(
        QStringLiteral("select labno from labm where tdate >= ? and tdate < ?"),
        {from, from.addDays(1)}));
}

namespace {

// A key as the databases compare lab numbers and codes: without regard to case or
// trailing blanks.
QString keyOf(const base::Value& v) {
    QString key = core::ToStr(v).toCaseFolded();
    qsizetype end = key.size();
    while (end > 0 && key.at(end - 1).isSpace()) --end;
    key.truncate(end);
    return key;
}

// "?, ?, ?" for n values.
QString marks(qsizetype n) {
    QString out;
    out.reserve(n * 3);
    for (qsizetype i = 0; i < n; ++i) out += i ? QLatin1String(", ?") : QLatin1String("?");
    return out;
}

// The rows of a table read by the condition `where` on the values `values`, in the
// order of the key's index (`order`), grouped by key.
BookingRows::Table readRows(const QString& table, const QString& keyColumn, const QString& where,
                            const db::Params& values, const QString& order, bool locked) {
    BookingRows::Table out;
    QString condition = where;
    if (!order.isEmpty()) condition += QStringLiteral(" order by ") + order;
    db::Connection& conn = core::SharedConnection();
    const QString sql = db::Connection::lockingSelectSql(
        locked ? conn.dialect() : db::Dialect::Access, table, QStringLiteral("*"), condition);
    out.rows = PortalRows(core::RememberedSelect(sql, values));
    const db::Recordset& rs = out.rows.recordset();
    const int key = rs.fieldIndex(keyColumn);
    // The rows come by their key: a row whose key is the row before's joins its list
    // without its key being worked out again.
    std::vector<int>* last = nullptr;
    for (int r = 0; key >= 0 && r < rs.recordCount(); ++r) {
        if (!last || !rs.sameCell(r, key, rs, r - 1, key))
            last = &out.byKey[keyOf(rs.cell(r, key))];
        last->push_back(r);
    }
    return out;
}

// The rows of the table whose key column is one of the keys.
BookingRows::Table readTable(const QString& table, const QString& keyColumn,
                             const QStringList& keys, const QString& order, bool locked) {
    if (keys.isEmpty()) return BookingRows::Table();
    return readRows(table, keyColumn,
                    keyColumn + QStringLiteral(" in (") + marks(keys.size()) + QLatin1Char(')'),
                    db::Params(keys.begin(), keys.end()), order, locked);
}

// The rows of the table whose key column lies from `low` to `high` as the database
// orders them: those of the bookings of the group and of any booking numbered
// between them. One range costs a server a single search of the key's index and
// nothing to plan, where a list of 200 numbers costs a search and a planned range
// for each number.
BookingRows::Table readRange(const QString& table, const QString& keyColumn, const base::Value& low,
                             const base::Value& high, const QString& order) {
    return readRows(table, keyColumn,
                    keyColumn + QStringLiteral(" >= ? and ") + keyColumn + QStringLiteral(" <= ?"),
                    {low, high}, order, false);
}

// Whether the bookings numbered from `low` to `high` are not many more than the
// `count` of the group: then its rows are read by that range. Counted up to the
// first booking beyond that, so a group spread over a long range costs no more.
bool fewBetween(const base::Value& low, const base::Value& high, int count) {
    const int most = count + count / 4;
    const db::Recordset rs = core::RememberedSelect(
        QStringLiteral("select count(*) from (") +
            core::SqlFirstRows(
                QStringLiteral("select labno from labm where labno >= ? and labno <= ?"),
                most + 1) +
            QStringLiteral(") corv_between"),
        {low, high});
    return !rs.eof() && core::ToDbl(rs.value(0)) <= most;
}

// Whether every lab number of the rows sorts alike whether case counts or not, as
// the tables of one database may compare them either way: ASCII without small
// letters. Else the bounds the bookings give need not hold their rows elsewhere.
bool sortsAlike(const db::Recordset& rs, int field) {
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString number = core::ToStr(rs.cell(r, field));
        for (const QChar c : number)
            if (c.unicode() > 0x7f || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
                return false;
    }
    return true;
}

bool sameRows(const BookingRows::Table& a, const BookingRows::Table& b, const QString& key) {
    const std::vector<int>& x = a.of(key);
    const std::vector<int>& y = b.of(key);
    if (x.size() != y.size()) return false;
    const db::Recordset& p = a.rows.recordset();
    const db::Recordset& q = b.rows.recordset();
    if (x.empty()) return true;
    if (p.fieldCount() != q.fieldCount()) return false;
    for (int f = 0; f < p.fieldCount(); ++f)
        if (p.field(f).name != q.field(f).name || p.field(f).type != q.field(f).type) return false;
    for (size_t i = 0; i < x.size(); ++i)
        for (int f = 0; f < p.fieldCount(); ++f)
            if (!p.sameCell(x[i], f, q, y[i], f)) return false;
    return true;
}

}  // namespace

const std::vector<int>& BookingRows::Table::of(const QString& key) const {
    static const std::vector<int> none;
    const auto it = byKey.constFind(key);
    return it == byKey.constEnd() ? none : *it;
}

BookingRows::BookingRows(const QStringList& labnos, bool locked) {
    const QString labno = QStringLiteral("labno");
    // In the order of their numbers, so that the first and the last are the group's
    // bounds as the database compares numbers.
    bookings_ = readTable(QStringLiteral("labm"), labno, labnos, labno, locked);
    const db::Recordset& rs = bookings_.rows.recordset();
    const int number = rs.fieldIndex(labno);
    const int found = rs.recordCount();
    // A locked reading keeps to the group's own rows: a range would hold other
    // bookings' rows from the desks that save them.
    if (!locked && number >= 0 && found > 1 && sortsAlike(rs, number) &&
        fewBetween(rs.cell(0, number), rs.cell(found - 1, number), found)) {
        const base::Value& low = rs.cell(0, number);
        const base::Value& high = rs.cell(found - 1, number);
        tests_ =
            readRange(QStringLiteral("labtest"), labno, low, high, QStringLiteral("labno, tcode"));
        cultures_ = readRange(QStringLiteral("labtestcult"), labno, low, high, labno);
        payments_ =
            readRange(QStringLiteral("payment"), labno, low, high, QStringLiteral("labno, sno"));
    } else {
        tests_ = readTable(QStringLiteral("labtest"), labno, labnos, QStringLiteral("labno, tcode"),
                           locked);
        cultures_ = readTable(QStringLiteral("labtestcult"), labno, labnos, labno, locked);
        payments_ = readTable(QStringLiteral("payment"), labno, labnos,
                              QStringLiteral("labno, sno"), locked);
    }
    const int pcode = rs.fieldIndex(QStringLiteral("pcode"));
    QStringList codes;
    for (const QString& l : labnos) {
        const std::vector<int>& rows = bookings_.of(keyOf(l));
        if (rows.empty() || pcode < 0) continue;
        const QString code = core::ToStr(rs.cell(rows.front(), pcode)).trimmed();
        patientCodes_.insert(keyOf(l), code);
        if (!code.isEmpty() && !codes.contains(code)) codes << code;
    }
    patients_ =
        readTable(QStringLiteral("patient"), QStringLiteral("code"), codes, QString(), locked);
}

const QString& BookingRows::patientOf(const QString& labno) const {
    static const QString none;
    const auto it = patientCodes_.constFind(keyOf(labno));
    return it == patientCodes_.constEnd() ? none : *it;
}

QString BookingRows::statements(const QString& labno, QString* refusal,
                                QStringList* cleaned) const {
    const QString key = keyOf(labno);
    const std::vector<int>& booking = bookings_.of(key);
    if (booking.empty()) {
        if (refusal) *refusal = QStringLiteral("The booking is no longer there.");
        return {};
    }
    const db::Recordset& labm = bookings_.rows.recordset();
    const int markField = labm.fieldIndex(QStringLiteral("ismodified"));
    if (markField < 0)
        throw base::Error::standard(base::err::ItemNotFound, QStringLiteral("ismodified"));
    const base::Value& mark = labm.cell(booking.front(), markField);
    const double m = core::ToDbl(mark);
    const std::vector<int>& tests = tests_.of(key);
    const std::vector<int>& cultures = cultures_.of(key);
    const std::vector<int>& payments = payments_.of(key);
    QString out;
    // Room for the statements of a booking with a few tests.
    out.reserve(8192);
    if (m == 0) {
        bookings_.rows.appendInserts(out, QStringLiteral("labm"), booking, cleaned);
        tests_.rows.appendInserts(out, QStringLiteral("labtest"), tests, cleaned);
        cultures_.rows.appendInserts(out, QStringLiteral("labtestcult"), cultures, cleaned);
        payments_.rows.appendInserts(out, QStringLiteral("Payment"), payments, cleaned);
        const QString& pcode = patientOf(labno);
        if (!pcode.isEmpty())
            patients_.rows.appendInserts(out, QStringLiteral("Patient"), patients_.of(keyOf(pcode)),
                                         cleaned);
    } else if (m == 1) {
        const QString labnoColumn = QStringLiteral("labno");
        bookings_.rows.appendUpdate(out, QStringLiteral("labm"), labnoColumn, labno,
                                    booking.front(), cleaned);
        // Always: rows deleted here must go from the portal too.
        const db::Recordset none;
        out += buildDeleteQuery(none, QStringLiteral("labtest"), labnoColumn, labno, true);
        out += buildDeleteQuery(none, QStringLiteral("labtestcult"), labnoColumn, labno, true);
        out += buildDeleteQuery(none, QStringLiteral("Payment"), labnoColumn, labno, true);
        tests_.rows.appendInserts(out, QStringLiteral("labtest"), tests, cleaned);
        cultures_.rows.appendInserts(out, QStringLiteral("labtestcult"), cultures, cleaned);
        payments_.rows.appendInserts(out, QStringLiteral("Payment"), payments, cleaned);
    } else if (refusal) {
        *refusal = QStringLiteral("The booking's edit mark is %1, neither 0 nor 1; it is not sent.")
                       .arg(core::ToStr(mark));
    }
    return out;
}

bool BookingRows::sameAs(const BookingRows& other, const QString& labno) const {
    const QString key = keyOf(labno);
    if (patientOf(labno).compare(other.patientOf(labno), Qt::CaseInsensitive) != 0) return false;
    return sameRows(bookings_, other.bookings_, key) && sameRows(tests_, other.tests_, key) &&
           sameRows(cultures_, other.cultures_, key) && sameRows(payments_, other.payments_, key) &&
           sameRows(patients_, other.patients_, keyOf(patientOf(labno)));
}

QString BookingStatements(const QString& labno, QString* refusal, QStringList* cleaned) {
    return BookingRows({labno}).statements(labno, refusal, cleaned);
}

namespace {

// The marks of bookings whose rows are as they were sent. MariaDB weighs every index
// of the bookings for an update by lab numbers, since each of them holds the key
// beside its own columns: for 200 numbers that took it 2.4 ms, against 0.7 ms with
// the key named, which is the one it takes anyway.
void markUploaded(db::Connection& conn, const QStringList& labnos) {
    if (labnos.isEmpty()) return;
    const db::Params values(labnos.begin(), labnos.end());
    const QString table = conn.dialect() == db::Dialect::MySql
                              ? QStringLiteral("labm force index (primary)")
                              : QStringLiteral("labm");
    core::ExecuteSqlWith(QStringLiteral("update ") + table +
                             QStringLiteral(" set isuploaded=1, ismodified=0 where labno in (") +
                             marks(labnos.size()) + QLatin1Char(')'),
                         values, &conn, true);
}

// Raised to undo marks written while another connection committed a change.
struct ChangedMeanwhile {};

using ChangeMark = db::Connection::ChangeMark;

// The change marks around one writing of marks: `before` with nothing written since
// by this connection, `after` once the marks stood. Nothing else changed between
// them when the other connections' count and the layout stayed.
struct MarksWritten {
    ChangeMark before, after;
    bool onlyOwn() const { return after.others == before.others && after.layout == before.layout; }
};

// Marks all the accepted bookings where the database tells that nothing changed since
// `since`, a change mark taken before their rows were read: the mark is looked at
// before the marks are written (`now`, taken with nothing written since, or taken
// here) and again after, when they hold the bookings' rows, so a change committed
// before the second look moves it, and a save elsewhere that writes a booking's flags
// later waits for this commit and leaves the booking to be sent again. Nothing
// written where it cannot tell.
std::optional<MarksWritten> markIfNothingChanged(db::Connection& conn,
                                                 const std::optional<ChangeMark>& since,
                                                 std::optional<ChangeMark> now,
                                                 const QStringList& accepted) {
    if (!since || (now && now != since)) return std::nullopt;
    std::optional<MarksWritten> out;
    try {
        core::InTransaction(conn, [&] {
            if (!now) now = conn.changeMark();
            if (now != since) throw ChangedMeanwhile{};
            markUploaded(conn, accepted);
            // This connection's own count has moved with the marks.
            const std::optional<ChangeMark> after = conn.changeMark();
            if (!after) throw ChangedMeanwhile{};
            out = MarksWritten{*now, *after};
            if (!out->onlyOwn()) throw ChangedMeanwhile{};
        });
    } catch (const ChangedMeanwhile&) {
        return std::nullopt;
    }
    return out;
}

// Marks the accepted bookings whose rows are as they were sent; the others stay not
// uploaded, and one the portal holds now (it was new) becomes edited. The rows are
// read again, locked, unless the database tells that none changed since `since`.
// The marks around the writing come back when `wanted` (another group's rows read
// meanwhile may stand through them) or when nothing had changed.
std::optional<MarksWritten> markAccepted(const BookingRows& sent, const QStringList& accepted,
                                         const std::optional<ChangeMark>& since,
                                         const std::optional<ChangeMark>& now, bool wanted) {
    db::Connection& conn = core::SharedConnection();
    if (const auto written = markIfNothingChanged(conn, since, now, accepted)) return written;
    std::optional<MarksWritten> out;
    core::InTransaction(conn, [&] {
        const std::optional<ChangeMark> before =
            wanted ? conn.changeMark() : std::optional<ChangeMark>();
        const BookingRows locked(accepted, true);
        QStringList same;
        for (const QString& labno : accepted) {
            if (locked.sameAs(sent, labno))
                same << labno;
            else
                core::ExecuteSqlWith(QStringLiteral("update labm set ismodified=1 where labno = ? "
                                                    "and (ismodified=0 or ismodified is null)"),
                                     {labno}, &conn, true);
        }
        markUploaded(conn, same);
        if (!before) return;
        if (const std::optional<ChangeMark> after = conn.changeMark())
            out = MarksWritten{*before, *after};
    });
    return out;
}

// What the portal answered to one booking's call, or why it was not sent.
struct Outcome {
    bool accepted = false;
    QString message;
    // The call's transport failure, or an error before it was sent: the run stops.
    std::exception_ptr failure;
    // The columns that lost characters XML cannot carry, for the error log.
    QStringList cleaned;
};

// The calls of a run, posted in turn, one at a time and in order: by a thread of their
// own while the caller works on the database (writing the marks of the group before,
// reading the next group), else by the caller as it tells the outcomes, each once the
// outcome before it is told, so that what the caller does on an outcome (a stop, a
// change to the rows) comes before the next call. The thread touches no database:
// the calls were made ready where the database is.
class Poster {
public:
    explicit Poster(PortalClient& client) : client_(client) {}
    ~Poster() { finish(); }
    Poster(const Poster&) = delete;
    Poster& operator=(const Poster&) = delete;

    // Makes the calls ready, once, before the first is added.
    void ready() {
        if (!call_) call_ = client_.prepareQueries();
    }
    // The envelope of a call in the UTF-8 that is sent, made on any thread once the
    // calls are ready, so that the posts take no time making or converting it.
    QByteArray envelopeOf(const QString& queryList) const {
        return call_->envelope(queryList).toUtf8();
    }
    // The next call's envelope, or an outcome known without one (a refusal, or a
    // failure).
    void add(std::optional<QByteArray> envelope, Outcome known = {}) {
        std::lock_guard lock(mutex_);
        items_.push_back({std::move(envelope), std::move(known), false});
        wake_.notify_all();
        done_.notify_all();
    }
    qsizetype size() const {
        std::lock_guard lock(mutex_);
        return qsizetype(items_.size());
    }
    // While the caller works on the database, the thread posts the calls added.
    void postAhead(bool on) {
        std::lock_guard lock(mutex_);
        ahead_ = on;
        if (on && !thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_all();
    }
    // The outcome of item `i`, the items before it taken, once it is added: posted
    // here unless the thread has posted it, or is posting it.
    Outcome take(qsizetype i) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return qsizetype(items_.size()) > i; });
        Item& item = items_[size_t(i)];
        if (started_ <= i) {
            started_ = i + 1;
            lock.unlock();
            Outcome outcome = send(item);
            lock.lock();
            finished(item, std::move(outcome));
        }
        done_.wait(lock, [&] { return item.done; });
        return item.outcome;
    }
    // The items whose outcomes are in: from `from` on, those accepted.
    std::vector<qsizetype> acceptedFrom(qsizetype from) const {
        std::lock_guard lock(mutex_);
        std::vector<qsizetype> out;
        for (size_t i = size_t(from); i < items_.size() && items_[i].done; ++i)
            if (items_[i].outcome.accepted) out.push_back(qsizetype(i));
        return out;
    }
    // No further call; the one on its way is waited for.
    void finish() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

private:
    struct Item {
        std::optional<QByteArray> envelope;
        Outcome outcome;
        bool done;
    };

    // Outside the lock; the item is left alone meanwhile (a deque keeps its items
    // where they are as it grows).
    Outcome send(Item& item) const {
        if (!item.envelope) return item.outcome;
        QByteArray envelope = std::move(*item.envelope);
        item.envelope.reset();
        Outcome outcome;
        outcome.cleaned = std::move(item.outcome.cleaned);
        try {
            outcome.accepted = call_->sendEnvelope(std::move(envelope), outcome.message);
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    }
    void finished(Item& item, Outcome outcome) {
        item.outcome = std::move(outcome);
        // After a failure nothing more is sent: the run stops there.
        if (item.outcome.failure) failed_ = true;
        item.done = true;
        done_.notify_all();
    }
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] {
                return stop_ || (ahead_ && !failed_ && started_ < qsizetype(items_.size()));
            });
            if (stop_) return;
            Item& item = items_[size_t(started_++)];
            lock.unlock();
            Outcome outcome = send(item);
            lock.lock();
            finished(item, std::move(outcome));
        }
    }

    PortalClient& client_;
    std::optional<QueriesCall> call_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Item> items_;
    qsizetype started_ = 0;
    bool ahead_ = false, stop_ = false, failed_ = false;
    std::thread thread_;
};

// A booking's call (its envelope), or the outcome known without one.
struct Call {
    std::optional<QByteArray> envelope;
    Outcome known;
};

// A group of bookings read together, its calls from item `first` of the poster on.
struct Group {
    qsizetype start = 0;
    QStringList labnos;
    std::optional<BookingRows> rows;
    // The change mark its rows stand at (see markIfNothingChanged).
    std::optional<ChangeMark> since;
    qsizetype first = 0;
    // How many of its first bookings have had their marks.
    qsizetype marked = 0;
    // Its calls, made by a thread of their own, which alone touches the rows until
    // done: kept here until the group is released to the poster (its rows known to
    // stand), then added to the poster as they are made, in order.
    std::mutex handoff;
    bool released = false;
    std::vector<Call> calls;
    std::future<void> building;
    // Set as the group goes: its calls are not made further (a group read ahead and
    // read again since, or a run stopped).
    std::atomic<bool> dropped = false;
    ~Group() {
        dropped = true;
        if (building.valid()) building.wait();
    }
};

}  // namespace

void UploadBookings(PortalClient& client, const QStringList& labnos, bool mark,
                    const BookingRunTold& told, int groupSize) {
    if (labnos.isEmpty()) return;
    const PortalClient::RunSettings once(client);
    const qsizetype step = std::max(groupSize, 1);
    db::Connection& conn = core::SharedConnection();
    QElapsedTimer sinceMarks;
    sinceMarks.start();
    // The last change mark taken, or left by marks, with nothing written by this run
    // since: rows read after it stand at it, unless it moved (by a write of the
    // caller's too, which only makes the marks read the rows again).
    std::optional<ChangeMark> last;
    const auto read = [&](qsizetype start) {
        auto g = std::make_unique<Group>();
        g->start = start;
        g->labnos = labnos.mid(start, step);
        if (mark) {
            if (!last) last = conn.changeMark();
            g->since = last;
        }
        g->rows.emplace(g->labnos);
        return g;
    };
    Poster poster(client);
    // The calls are made ready here, where the database is; a failure stops the run at
    // the first booking that has a call to make.
    std::exception_ptr notReady;
    try {
        poster.ready();
    } catch (...) {
        notReady = std::current_exception();
    }
    // A call made of the group: to the poster once the group is released, else kept
    // for its release.
    const auto hand = [&poster](Group& g, Call call) {
        std::lock_guard lock(g.handoff);
        if (g.released)
            poster.add(std::move(call.envelope), std::move(call.known));
        else
            g.calls.push_back(std::move(call));
    };
    const auto build = [&](Group& g) {
        // Only ever read, here and by the run meanwhile: a list that shares its data
        // (a whole run's list taken as one group) must never detach on two threads.
        for (const QString& labno : std::as_const(g.labnos)) {
            if (g.dropped) return;
            Call call;
            try {
                const QString statements =
                    g.rows->statements(labno, &call.known.message, &call.known.cleaned);
                if (call.known.message.isEmpty()) {
                    if (notReady) std::rethrow_exception(notReady);
                    call.envelope = poster.envelopeOf(QueryList(statements));
                }
            } catch (...) {
                call.known.failure = std::current_exception();
                call.envelope.reset();
            }
            const bool failed = bool(call.known.failure);
            hand(g, std::move(call));
            if (failed) return;
        }
    };
    // The group's calls, in order, up to the first that cannot be made, by a thread
    // of their own that touches no database: a group read ahead has its calls made
    // while the run reads the next or writes marks, and each group's go as they are
    // made once it is released. The run waits for each call in turn, so one that
    // cannot be handed on stops it there.
    const auto startBuilding = [&](Group& g) {
        g.building = std::async(std::launch::async, [&build, &hand, &g] {
            try {
                build(g);
            } catch (...) {
                Call failed;
                failed.known.failure = std::current_exception();
                hand(g, std::move(failed));
            }
        });
    };
    // The group's calls go to the poster, those made already at once, the others as
    // they are made (begun here for a group not read ahead).
    const auto submit = [&](Group& g) {
        {
            std::lock_guard lock(g.handoff);
            g.first = poster.size();
            for (Call& call : g.calls) poster.add(std::move(call.envelope), std::move(call.known));
            g.calls.clear();
            g.released = true;
        }
        if (!g.building.valid()) startBuilding(g);
    };
    // Marks what the portal accepted of the group's first `end` bookings, at `now`
    // when it is a mark taken with nothing written since. The rows of `others`, read
    // meanwhile, stand at the mark the marks left where nothing but the marks changed
    // since they were read; else they are read again when their marks are written.
    const auto markGroup = [&](Group& g, qsizetype end, const std::optional<ChangeMark>& now,
                               std::initializer_list<Group*> others) {
        // The rows are the marks' alone once its calls are made.
        if (g.building.valid()) g.building.get();
        QStringList accepted;
        for (const qsizetype item : poster.acceptedFrom(g.first + g.marked))
            if (item < g.first + end) accepted << g.labnos.at(item - g.first);
        g.marked = end;
        sinceMarks.restart();
        if (!mark || accepted.isEmpty()) return;
        bool wanted = g.marked < g.labnos.size();
        for (const Group* o : others) wanted = wanted || (o && o->since);
        const std::optional<MarksWritten> written =
            markAccepted(*g.rows, accepted, g.since, now, wanted);
        const bool onlyOwn = written && written->onlyOwn();
        const auto carry = [&](Group* o) {
            if (!o) return;
            if (onlyOwn && o->since == written->before)
                o->since = written->after;
            else
                o->since.reset();
        };
        carry(&g);
        for (Group* o : others) carry(o);
        last = onlyOwn ? std::optional<ChangeMark>(written->after) : std::nullopt;
    };
    std::unique_ptr<Group> before, current = read(0), next;
    // A mark taken with nothing written since, for the marks of the group before.
    std::optional<ChangeMark> now;
    try {
        submit(*current);
        for (;;) {
            // The database work while the group's calls go: the next group read ahead
            // where the database tells whether its rows stood until its calls, and
            // most likely did (its calls made meanwhile), then the marks of the group
            // before, which carry the next group's mark on.
            const qsizetype following = current->start + step;
            const bool ahead = before || (following < labnos.size() && current->since);
            if (ahead) poster.postAhead(true);
            if (following < labnos.size() && current->since && last) {
                next = read(following);
                startBuilding(*next);
            }
            if (before) markGroup(*before, before->labnos.size(), now, {current.get(), next.get()});
            before.reset();
            now.reset();
            if (ahead) poster.postAhead(false);
            for (qsizetype i = 0; i < current->labnos.size(); ++i) {
                if (told.before) told.before(int(current->start + i));
                const Outcome outcome = poster.take(current->first + i);
                core::NoteLeftOutOfXml(
                    QStringLiteral("the portal upload of booking ") + current->labnos.at(i),
                    outcome.cleaned);
                if (outcome.failure) std::rethrow_exception(outcome.failure);
                if (told.after)
                    told.after(current->labnos.at(i), outcome.accepted, outcome.message);
                if (sinceMarks.hasExpired(kMarkSeconds * 1000))
                    markGroup(*current, i + 1, std::nullopt, {next.get()});
            }
            if (following >= labnos.size()) break;
            // Read again where anything changed since it was read ahead.
            if (next && mark) {
                now = last = conn.changeMark();
                if (now != next->since) next.reset();
            }
            if (!next) next = read(following);
            submit(*next);
            before = std::move(current);
            current = std::move(next);
        }
        poster.finish();
        markGroup(*current, current->labnos.size(), std::nullopt, {});
    } catch (...) {
        // What the portal accepted stays marked, whatever stopped the run.
        poster.finish();
        if (before) markGroup(*before, before->labnos.size(), std::nullopt, {});
        markGroup(*current, current->labnos.size(), std::nullopt, {});
        throw;
    }
}

QStringList PortalDeletionsToTell() {
    return firstColumn(core::RememberedSelect(QStringLiteral("select DeletedLabNo from ") +
                                              QLatin1String(core::kPortalDeletionsTable) +
                                              QStringLiteral(" order by deldate, DeletedLabNo")));
}

QString DeletionStatements(const QString& labno) {
    // As an edited booking's rows are replaced: deleted by the lab number whatever
    // the portal holds.
    const db::Recordset none;
    const QString column = QStringLiteral("labno");
    QString out;
    for (const char* table : {"labm", "labtest", "labtestcult", "Payment"})
        out += buildDeleteQuery(none, QLatin1String(table), column, labno, true);
    return out;
}

QStringList TellPortalDeletions(PortalClient& client, const BookingRunTold& told) {
    QStringList held;
    const QStringList deleted = PortalDeletionsToTell();
    for (int i = 0; i < deleted.size(); ++i) {
        const QString& labno = deleted.at(i);
        if (told.before) told.before(i);
        QString message;
        const bool accepted = client.sendQueries(QueryList(DeletionStatements(labno)), message);
        if (accepted)
            core::ExecuteSqlWith(QStringLiteral("delete from ") +
                                     QLatin1String(core::kPortalDeletionsTable) +
                                     QStringLiteral(" where DeletedLabNo = ?"),
                                 {labno});
        else
            held << labno;
        if (told.after) told.after(labno, accepted, message);
    }
    return held;
}

const std::vector<MasterTable>& MasterTables() {
    static const std::vector<MasterTable> tables{{"testlib", "code"},
                                                 {"testlibtr", "mCode"},
                                                 {"testlibhead", "code"},
                                                 {"consmast", "code"},
                                                 {"WebReportSettings", ""}};
    return tables;
}

namespace {

QString keyColumnOf(const QString& table) {
    for (const MasterTable& t : MasterTables())
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return QLatin1String(t.keyColumn);
    return QStringLiteral("code");
}

bool isComposite(const QString& table) {
    return table.compare(QLatin1String("testlibtr"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList MasterKeysToUpload(const QString& table) {
    const QString key = keyColumnOf(table);
    if (key.isEmpty()) {
        const db::Recordset rs = core::RememberedSelect(
            QStringLiteral("select count(*) from %1 where isuploaded=0").arg(table));
        return core::ToDbl(rs.value(0)) > 0 ? QStringList{QString()} : QStringList{};
    }
    return firstColumn(core::RememberedSelect(
        QStringLiteral("select %1 from %2 where isuploaded=0").arg(key, table)));
}

namespace {

QString masterStatements(const QString& key, const QString& table, QString* refusal,
                         QStringList* cleaned) {
    const QString keyColumn = keyColumnOf(table);
    if (keyColumn.isEmpty()) {
        const db::Recordset all = core::RememberedSelect(QStringLiteral("select * from ") + table);
        return buildDeleteQuery(all, table, QString(), QString()) +
               buildInsertQueries(all, table, cleaned);
    }
    const db::Recordset rows = core::RememberedSelect(
        QStringLiteral("select * from %1 where %2 = ?").arg(table, keyColumn), {key});
    if (rows.eof()) {
        if (refusal) *refusal = QStringLiteral("The row is no longer there.");
        return {};
    }
    const QString mark = core::ToStr(rows.value(QStringLiteral("ismodified"))).trimmed();
    // A row never marked either way is new to the portal, as a booking is.
    if (mark == QLatin1String("0") || mark.isEmpty())
        return buildInsertQueries(rows, table, cleaned);
    if (mark == QLatin1String("1")) {
        // A composite's member rows have no key of their own on the portal: its
        // rows there are replaced by the local ones.
        if (isComposite(table))
            return buildDeleteQuery(rows, table, keyColumn, key) +
                   buildInsertQueries(rows, table, cleaned);
        return buildUpdateQuery(rows, table, QStringLiteral("Code"),
                                core::ToStr(rows.value(QStringLiteral("code"))).trimmed(), cleaned);
    }
    if (refusal)
        *refusal =
            QStringLiteral("The row's edit mark is %1, neither 0 nor 1; it is not sent.").arg(mark);
    return {};
}

}  // namespace

QString MasterStatements(const QString& key, const QString& table, QString* refusal) {
    QStringList cleaned;
    const QString statements = masterStatements(key, table, refusal, &cleaned);
    core::NoteLeftOutOfXml(QStringLiteral("the portal upload of %1 %2").arg(table, key).trimmed(),
                           cleaned);
    return statements;
}

bool uploadMasterTable(PortalClient& client, const QString& key, const QString& table,
                       QString& message) {
    QString refusal;
    const QString statements = MasterStatements(key, table, &refusal);
    if (!refusal.isEmpty()) {
        message = refusal;
        return false;
    }
    return client.sendQueries(QueryList(statements), message);
}

void MarkMasterUploaded(const QString& key, const QString& table) {
    const QString keyColumn = keyColumnOf(table);
    if (keyColumn.isEmpty()) {
        core::ExecuteSql(QStringLiteral("update %1 set isuploaded=1").arg(table));
        return;
    }
    core::ExecuteSqlWith(QStringLiteral("update %1 set isuploaded=1, ismodified=0 where %2 = ?")
                             .arg(table, keyColumn),
                         {key});
}

const QStringList& AlignedTables() {
    static const QStringList tables{"labm",        "patient",          "labtest",   "testlib",
                                    "testlibhead", "consmast",         "testlibtr", "Payment",
                                    "labtestcult", "WebReportSettings"};
    return tables;
}

QStringList StructureStatements(const QString& table, const std::vector<db::Field>& local,
                                const QStringList& portalColumns) {
    QStringList out;
    for (const db::Field& f : local) {
        if (portalColumns.contains(f.name.trimmed().toUpper())) continue;
        QString type;
        if (core::IsDateType(f.type))
            type = QStringLiteral("  Date null ");
        else if (core::IsNumericType(f.type))
            type = QStringLiteral("  float null ");
        else if (f.definedSize > 0 && f.definedSize <= 255)
            type = QStringLiteral("  varchar(%1) null ").arg(f.definedSize);
        else
            type = QStringLiteral(" MEMO NULL ");
        out << QStringLiteral(" alter table ") + table + QStringLiteral(" add ") + f.name + type;
    }
    return out;
}

void syncTableStructure(PortalClient& client, const QString& table) {
    const QStringList portal = client.getTableColumns(table);
    const db::Recordset local =
        core::RememberedSelect(QStringLiteral("select * from %1 where 2=1").arg(table));
    const QStringList statements = StructureStatements(table, local.fields(), portal);
    if (!statements.isEmpty()) client.sendStatementList(statements);
}

}  // namespace online
