#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "Backend.h"
#include "JetFunctions.h"
#include "JetSql.h"
#include "Connection.h"
#include "platform/base/WholeFiles.h"

namespace db {

namespace {

using base::Value;

ErrorKind classify(int code, const QString& msg) {
    const int primary = code & 0xff;
    if (msg.startsWith(QLatin1String("no such table")) ||
        msg.contains(QLatin1String("no such view")))
        return ErrorKind::MissingTable;
    if (msg.startsWith(QLatin1String("no such column"))) return ErrorKind::MissingColumn;
    if (msg.contains(QLatin1String("already exists")) ||
        msg.startsWith(QLatin1String("duplicate column name")))
        return ErrorKind::ObjectExists;
    if (primary == SQLITE_CONSTRAINT) {
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
            return ErrorKind::DuplicateKey;
        return ErrorKind::Constraint;
    }
    if (msg.contains(QLatin1String("syntax error")) ||
        msg.contains(QLatin1String("incomplete input")) ||
        msg.startsWith(QLatin1String("no such function")) ||
        msg.startsWith(QLatin1String("wrong number of arguments")) ||
        msg.contains(QLatin1String("unrecognized token")))
        return ErrorKind::Syntax;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN)
        return ErrorKind::Connect;
    // Another connection kept the file's write lock past the busy timeout.
    if (primary == SQLITE_BUSY) return ErrorKind::LockWait;
    return ErrorKind::Other;
}

// A connection's wait for another's write lock on the file: since when, and whom
// it tells how long it has waited (the connection's step runner, during a step).
struct FileWaits {
    std::int64_t since = 0;
    const std::function<void(int)>* told = nullptr;
};

std::int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// SQLite's own busy timeout, telling each wait: up to lockWaitSeconds, in short
// sleeps.
int waitForFile(void* waits, int tries) {
    auto* w = static_cast<FileWaits*>(waits);
    const std::int64_t now = steadyMilliseconds();
    if (tries == 0) w->since = now;
    if (now - w->since >= std::int64_t(lockWaitSeconds()) * 1000) return 0;
    if (w->told && *w->told) (*w->told)(int(now - w->since));
    // Short at first, as most writes hold the file for milliseconds.
    sqlite3_sleep(tries < 10 ? 1 : 10);
    return 1;
}

[[noreturn]] void fail(sqlite3* db, const QString& sql, int code = -1) {
    const int ext = code >= 0 ? code : sqlite3_extended_errcode(db);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    throw DbError(classify(ext, msg), msg, sql, QString(), ext);
}

// The column of a result: its type and size come from the declaration, since
// SQLite keeps values, not types.
struct ColumnKind {
    Field field;
    bool isDate = false;
    bool isBool = false;
    bool computed = false;
};

Value readValue(sqlite3_value* cell, const ColumnKind& k) {
    switch (sqlite3_value_type(cell)) {
        case SQLITE_NULL:
            return Value::null();
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_value_int64(cell);
            if (k.isBool) return Value(v != 0);
            if (k.isDate) return Value(base::DateTime(double(v)));
            return Value(static_cast<long long>(v));
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_value_double(cell);
            if (k.isDate) return Value(base::DateTime(v));
            if (k.isBool) return Value(v != 0);
            return Value(v);
        }
        case SQLITE_TEXT: {
            const char* p = reinterpret_cast<const char*>(sqlite3_value_text(cell));
            const int n = sqlite3_value_bytes(cell);
            if (k.isDate)
                if (auto d = base::DateTime::fromIso(p, n)) return Value(*d);
            QString s = QString::fromUtf8(p, n);
            if (k.isDate) {
                if (auto d = base::DateTime::parse(s)) return Value(*d);
            } else if (k.isBool) {
                const QString t = s.trimmed();
                if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                    t == QLatin1String("-1") || t == QLatin1String("1"))
                    return Value(true);
                if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                    t == QLatin1String("0"))
                    return Value(false);
            }
            return Value(std::move(s));
        }
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_value_blob(cell));
            return Value(QByteArray(p, sqlite3_value_bytes(cell)));
        }
    }
    return Value::null();
}

// Texts and dates are written as UTF-8 into the caller's buffer, which the
// statement reads until its next binding (no copy and no allocation per value).
void bindParams(sqlite3* db, sqlite3_stmt* st, const Params& params, const QString& sql,
                std::string& buffer) {
    const int expected = sqlite3_bind_parameter_count(st);
    if (int(params.size()) != expected)
        throw DbError(ErrorKind::Syntax,
                      QStringLiteral("The statement takes %1 values, %2 were given")
                          .arg(expected)
                          .arg(params.size()),
                      sql);
    size_t room = 0;
    for (const Value& v : params) {
        if (v.isText())
            room += size_t(v.asText().size()) * 3 + 1;
        else if (v.isDate())
            room += 24;
    }
    if (buffer.size() < room) buffer.resize(room);
    char* out = buffer.data();
    for (int i = 0; i < expected; ++i) {
        const Value& v = params[size_t(i)];
        int rc = SQLITE_OK;
        switch (v.kind()) {
            case Value::Kind::Empty:
            case Value::Kind::Null:
            case Value::Kind::Object:
                rc = sqlite3_bind_null(st, i + 1);
                break;
            case Value::Kind::Boolean:
                rc = sqlite3_bind_int(st, i + 1, v.asBool() ? 1 : 0);
                break;
            case Value::Kind::Integer:
                rc = sqlite3_bind_int64(st, i + 1, v.asInteger());
                break;
            case Value::Kind::Double:
                rc = sqlite3_bind_double(st, i + 1, v.asDouble());
                break;
            case Value::Kind::Date: {
                // Rows written together mostly share their dates: the last text is kept.
                thread_local double lastSerial = -1e300;
                thread_local QByteArray lastIso;
                if (v.asDate().serial() != lastSerial) {
                    lastIso = v.asDate().toIso().toLatin1();
                    lastSerial = v.asDate().serial();
                }
                std::memcpy(out, lastIso.constData(), size_t(lastIso.size()));
                rc = sqlite3_bind_text(st, i + 1, out, int(lastIso.size()), SQLITE_STATIC);
                out += lastIso.size() + 1;
                break;
            }
            case Value::Kind::Text: {
                const QString& t = v.asText();
                char* start = out;
                const char16_t* p = reinterpret_cast<const char16_t*>(t.constData());
                const qsizetype n = t.size();
                qsizetype k = 0;
                for (; k < n && p[k] < 0x80; ++k) *out++ = char(p[k]);
                if (k < n) {
                    QStringEncoder toUtf8(QStringEncoder::Utf8);
                    out = toUtf8.appendToBuffer(out, QStringView(t).mid(k));
                }
                rc = sqlite3_bind_text(st, i + 1, start, int(out - start), SQLITE_STATIC);
                *out++ = 0;
                break;
            }
            case Value::Kind::Bytes:
                rc = sqlite3_bind_blob(st, i + 1, v.asBytes().constData(), int(v.asBytes().size()),
                                       SQLITE_TRANSIENT);
                break;
        }
        if (rc != SQLITE_OK) fail(db, sql, rc);
    }
}

// The columns of a prepared statement: declared columns take their type from the
// declaration; computed ones are settled by what they hold (settleComputed).
std::vector<ColumnKind> columnKinds(sqlite3_stmt* st) {
    const int n = sqlite3_column_count(st);
    std::vector<ColumnKind> kinds(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        ColumnKind& k = kinds[size_t(i)];
        k.field.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* decl = sqlite3_column_decltype(st, i);
        if (decl) {
            k.field.declaredType = QString::fromUtf8(decl);
            const TypeCode tc = typeOfDeclaration(k.field.declaredType);
            k.field.type = tc.type;
            k.field.definedSize = tc.size;
            k.isDate = tc.type == ado::Date;
            k.isBool = tc.type == ado::Boolean;
        } else {
            k.computed = true;
        }
    }
    return kinds;
}

// Computed columns take their type from what they hold; a column of ISO date
// texts (max(tdate) and the like) is a date column, as Jet would give it, and its
// texts become dates. A cursor settles them on its first rows; its later rows of
// a date column are read as dates. `at(row, column)` reaches a cell of the rows read.
template <class At>
void settleComputed(std::vector<ColumnKind>& kinds, size_t rows, At&& at) {
    const size_t n = kinds.size();
    for (size_t i = 0; i < n; ++i) {
        ColumnKind& k = kinds[i];
        if (!k.computed) continue;
        int type = ado::VarWChar;
        qint64 size = 0;
        bool sawText = false, sawInt = false, sawReal = false, sawBlob = false, allIsoDates = true;
        static const QRegularExpression iso(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
        for (size_t r = 0; r < rows; ++r) {
            const Value& v = at(r, i);
            if (v.isText()) {
                sawText = true;
                size = std::max<qint64>(size, v.asText().size());
                if (allIsoDates && !iso.match(v.asText()).hasMatch()) allIsoDates = false;
            } else if (v.isInteger())
                sawInt = true;
            else if (v.isDouble())
                sawReal = true;
            else if (v.isBytes())
                sawBlob = true;
        }
        if (sawText && allIsoDates && !sawInt && !sawReal && !sawBlob) {
            type = ado::Date;
            size = 8;
            k.isDate = true;
            for (size_t r = 0; r < rows; ++r) {
                Value& v = at(r, i);
                if (v.isText()) v = Value(*base::DateTime::parse(v.asText()));
            }
        } else if (sawText) {
            type = ado::VarWChar;
            size = std::max<qint64>(size, 255);
        } else if (sawBlob) {
            type = ado::LongVarBinary;
            size = 2147483647;
        } else if (sawReal) {
            type = ado::Double;
            size = 8;
        } else if (sawInt) {
            type = ado::Integer;
            size = 4;
        } else {
            type = ado::VarWChar;
            size = 255;
        }
        k.field.type = type;
        k.field.definedSize = size;
        k.computed = false;
    }
}

void settleComputed(std::vector<ColumnKind>& kinds, std::vector<Value>& cells) {
    const size_t n = kinds.size();
    settleComputed(kinds, n ? cells.size() / n : 0,
                   [&](size_t r, size_t i) -> Value& { return cells[r * n + i]; });
}

std::vector<Field> fieldsOf(const std::vector<ColumnKind>& kinds) {
    std::vector<Field> fields;
    fields.reserve(kinds.size());
    for (const ColumnKind& k : kinds) fields.push_back(k.field);
    return fields;
}

// The column kinds of a statement kept compiled, read once for each time SQLite
// compiled it: it compiles a statement again, at its next step, when a layout it
// reads has changed (on any connection), and counts each time.
class KnownKinds {
public:
    std::vector<ColumnKind> of(sqlite3_stmt* st) {
        const int compiled = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (!known_ || compiled != compiled_) {
            kinds_ = columnKinds(st);
            compiled_ = compiled;
            known_ = true;
        }
        return kinds_;
    }

private:
    std::vector<ColumnKind> kinds_;
    int compiled_ = 0;
    bool known_ = false;
};

// Steps a prepared statement through and keeps every row.
Recordset collect(sqlite3* db, sqlite3_stmt* st, const QString& sql, KnownKinds* known = nullptr) {
    // The columns are read after the first step: a statement kept compiled is
    // compiled again there when the layout has changed, and may have other columns.
    int rc = sqlite3_step(st);
    std::vector<ColumnKind> kinds = known ? known->of(st) : columnKinds(st);
    const int n = int(kinds.size());
    Recordset::Builder rows(kinds.size());
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        for (int i = 0; i < n; ++i) {
            const ColumnKind& k = kinds[size_t(i)];
            // A plain text stays the file's UTF-8 until a caller reads it. The cell is
            // asked for once, not again for its type, its text and its length (its
            // value is read on the connection's one thread).
            sqlite3_value* cell = sqlite3_column_value(st, i);
            if (!k.computed && !k.isDate && !k.isBool && sqlite3_value_type(cell) == SQLITE_TEXT)
                rows.addUtf8(reinterpret_cast<const char*>(sqlite3_value_text(cell)),
                             size_t(sqlite3_value_bytes(cell)));
            else if (k.computed)
                rows.addHeld(readValue(cell, k));
            else
                rows.add(readValue(cell, k));
        }
    }
    if (rc != SQLITE_DONE) fail(db, sql);
    settleComputed(kinds, rows.rows(),
                   [&](size_t r, size_t i) -> Value& { return rows.held(r, i); });
    return rows.finish(fieldsOf(kinds), sql);
}

class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql) : db_(db), sql_(sql) {
        const QByteArray b = sql.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, b.constData(), int(b.size()), &st_, &tail) != SQLITE_OK)
            fail(db, sql);
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return st_; }

    // The connection closes: the statement lets go of it, so that the file is
    // closed whole, and any later run is refused.
    void release() {
        sqlite3_finalize(st_);
        st_ = nullptr;
    }

    std::int64_t execute(const Params& params) {
        refuseReleased();
        sqlite3_reset(st_);
        bindParams(db_, st_, params, sql_, buffer_);
        int rc;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) fail(db_, sql_);
        const std::int64_t changed = sqlite3_changes64(db_);
        sqlite3_reset(st_);
        return changed;
    }
    Recordset query(const Params& params) {
        refuseReleased();
        sqlite3_reset(st_);
        bindParams(db_, st_, params, sql_, buffer_);
        Recordset rs = collect(db_, st_, sql_, &kinds_);
        sqlite3_reset(st_);
        return rs;
    }

private:
    void refuseReleased() const {
        if (!st_)
            throw DbError(ErrorKind::Connect,
                          QStringLiteral("The connection of this statement is closed"), sql_);
    }

    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    QString sql_;
    std::string buffer_;  // the bound texts
    KnownKinds kinds_;
};

// The prepared statements a connection has handed out and not yet seen destroyed.
// A statement kept by its caller past the connection's close would hold the file
// open (SQLite closes a handle only once its last statement is finalized), and
// the copy aside, the compaction and the restore would then find it in use.
using LiveStatements = std::shared_ptr<std::set<Stmt*>>;

class SqliteStatement : public StatementBackend {
public:
    SqliteStatement(sqlite3* db, const QString& sql, LiveStatements live)
        : stmt_(db, sql), live_(std::move(live)) {
        live_->insert(&stmt_);
    }
    ~SqliteStatement() override { live_->erase(&stmt_); }
    std::int64_t execute(const Params& params) override { return stmt_.execute(params); }
    Recordset query(const Params& params) override { return stmt_.query(params); }

private:
    Stmt stmt_;
    LiveStatements live_;
};

// A select stepped as its rows are asked for. The first rows are read at once:
// they settle the computed columns' types, and a failing statement fails here.
class SqliteCursor : public CursorBackend {
public:
    SqliteCursor(sqlite3* db, const QString& sql, const Params& params)
        : stmt_(db, sql), db_(db), sql_(sql) {
        bindParams(db, stmt_.get(), params, sql, buffer_);
        kinds_ = columnKinds(stmt_.get());
        advance();
        for (int i = 0; i < kFirstRows && onRow_; ++i) readRow(pending_);
        settleComputed(kinds_, pending_);
        fields_ = fieldsOf(kinds_);
    }
    const std::vector<Field>& fields() const override { return fields_; }
    int fetch(int rows, std::vector<Value>& cells) override {
        int n = 0;
        const size_t width = kinds_.size();
        while (n < rows && pendingAt_ < pending_.size()) {
            for (size_t i = 0; i < width; ++i) cells.push_back(std::move(pending_[pendingAt_++]));
            ++n;
        }
        if (pendingAt_ >= pending_.size()) dropPending();
        while (n < rows && onRow_) {
            readRow(cells);
            ++n;
        }
        return n;
    }
    int skip(int rows) override {
        int n = 0;
        const size_t width = kinds_.size();
        while (n < rows && pendingAt_ < pending_.size()) {
            pendingAt_ += width ? width : 1;
            ++n;
        }
        if (pendingAt_ >= pending_.size()) dropPending();
        while (n < rows && onRow_) {
            advance();
            ++n;
        }
        return n;
    }
    bool atEnd() const override { return !onRow_ && pendingAt_ >= pending_.size(); }

private:
    static constexpr int kFirstRows = 64;
    void advance() {
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_ROW) {
            onRow_ = true;
            return;
        }
        onRow_ = false;
        if (rc != SQLITE_DONE) fail(db_, sql_);
    }
    void readRow(std::vector<Value>& cells) {
        for (size_t i = 0; i < kinds_.size(); ++i)
            cells.push_back(readValue(sqlite3_column_value(stmt_.get(), int(i)), kinds_[i]));
        advance();
    }
    void dropPending() {
        pending_.clear();
        pending_.shrink_to_fit();
        pendingAt_ = 0;
    }

    Stmt stmt_;
    sqlite3* db_;
    QString sql_;
    std::vector<ColumnKind> kinds_;
    std::vector<Field> fields_;
    std::vector<Value> pending_;
    size_t pendingAt_ = 0;
    bool onRow_ = false;
    std::string buffer_;  // the bound texts, read as long as the cursor steps
};

// The statements run last on a connection, kept compiled by the text the caller
// gave: a save sends the same few dozen statements each time, and translating and
// compiling one costs several times what running it does. Only single plain
// reads and writes are kept; a kept statement is reset after every run, so it
// holds no lock between runs, and one that failed is dropped.
class StatementCache {
public:
    static constexpr size_t kKept = 48;

    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The kept statement of the text, now in use, or nullptr.
    Stmt* take(const QString& sql) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.inUse || e.sql != sql) continue;
            // The latest used first, so the oldest goes when the cache is full.
            if (i > 0)
                std::rotate(entries_.begin(), entries_.begin() + std::ptrdiff_t(i),
                            entries_.begin() + std::ptrdiff_t(i) + 1);
            entries_.front().inUse = true;
            return entries_.front().stmt.get();
        }
        return nullptr;
    }
    void giveBack(Stmt* stmt) {
        for (Entry& e : entries_)
            if (e.stmt.get() == stmt) e.inUse = false;
    }
    void drop(Stmt* stmt) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->stmt.get() == stmt) {
                entries_.erase(it);
                return;
            }
    }
    // Keeps a statement compiled for the text, in use by the caller.
    Stmt* keep(const QString& sql, std::unique_ptr<Stmt> stmt) {
        if (entries_.size() >= kKept) {
            for (auto it = entries_.end(); it != entries_.begin();) {
                --it;
                if (!it->inUse) {
                    entries_.erase(it);
                    break;
                }
            }
        }
        entries_.insert(entries_.begin(), Entry{sql, std::move(stmt), true});
        return entries_.front().stmt.get();
    }
    // Forgets every statement not in use.
    void clear() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return !e.inUse; }),
                       entries_.end());
    }

    // Whether a translated statement is one to keep: a plain read or write.
    static bool keepable(const jet::Plan& p) {
        if (p.kind != jet::Plan::Plain || p.statements.size() != 1) return false;
        const QString head = p.statements.first().trimmed().left(7).toLower();
        return head.startsWith(QLatin1String("select")) ||
               head.startsWith(QLatin1String("insert")) ||
               head.startsWith(QLatin1String("update")) || head.startsWith(QLatin1String("delete"));
    }

private:
    struct Entry {
        QString sql;
        std::unique_ptr<Stmt> stmt;
        bool inUse = false;
    };
    std::vector<Entry> entries_;
};

QString quoteId(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

class SqliteBackend : public Backend {
public:
    SqliteBackend(const QString& path, bool create) : path_(QFileInfo(path).absoluteFilePath()) {
        const QFileInfo file(path_);
        if (!create && !file.exists())
            throw DbError(ErrorKind::Connect,
                          QStringLiteral("Could not find file '%1'.").arg(path_));
        // SQLite takes an empty file for a new database and would fill it; no file
        // this program made is empty, so it is what a failed copy left.
        if (!create && file.size() == 0)
            throw DbError(ErrorKind::Connect,
                          QStringLiteral(
                              "The database file %1 is empty (0 bytes): it holds no database, as a "
                              "copy that failed leaves it.")
                              .arg(path_));
        requireWritable();
        // A file put in place of this one while the open waited for its first lock
        // (a restore or a compaction renames the new file over the one it holds
        // alone) is opened again under its name: what this connection saved into
        // the old one would go with it.
        for (int attempt = 1;; ++attempt) {
            openHandle(create);
            int moved = 0;
            if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
                !moved)
                break;
            sqlite3_close(db_);
            db_ = nullptr;
            if (attempt == 5)
                throw DbError(ErrorKind::Connect,
                              QStringLiteral("The database file %1 was replaced while it was "
                                             "being opened. Please try again.")
                                  .arg(path_));
        }
        try {
            run(QStringLiteral("PRAGMA journal_mode=WAL"));
            run(QStringLiteral("PRAGMA foreign_keys=OFF"));
        } catch (const DbError& e) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw openFailure(e);
        }
    }
    ~SqliteBackend() override {
        cache_.clear();
        for (Stmt* st : *live_) st->release();
        live_->clear();
        if (db_) sqlite3_close_v2(db_);
    }

    // Runs the statement of the text kept compiled, or compiles and keeps it;
    // false when the text is not one to keep (the caller runs it as before).
    template <class Run>
    bool runKept(const QString& sql, Run&& run) {
        Stmt* st = cache_.take(sql);
        if (!st) {
            const jet::Plan p = jet::translate(sql);
            if (!StatementCache::keepable(p)) return false;
            st = cache_.keep(sql, std::make_unique<Stmt>(db_, p.statements.first()));
        }
        try {
            run(*st);
        } catch (...) {
            cache_.drop(st);
            throw;
        }
        cache_.giveBack(st);
        return true;
    }

    Recordset query(const QString& sql, const Params& params) override {
        Recordset kept;
        if (runKept(sql, [&](Stmt& st) { kept = st.query(params); })) return kept;
        // Any other statement may change the layout the kept ones were compiled for.
        cache_.clear();
        const jet::Plan p = jet::translate(sql);
        if (p.kind != jet::Plan::Plain) {
            runPlan(p, sql);
            return Recordset({}, {}, sql);
        }
        if (p.statements.isEmpty()) return Recordset({}, {}, sql);
        for (int i = 0; i + 1 < p.statements.size(); ++i) Stmt(db_, p.statements[i]).execute({});
        Stmt st(db_, p.statements.last());
        return st.query(params);
    }

    std::int64_t execute(const QString& sql, const Params& params) override {
        std::int64_t written = 0;
        if (runKept(sql, [&](Stmt& st) { written = st.execute(params); })) return written;
        cache_.clear();
        const jet::Plan p = jet::translate(sql);
        if (p.kind != jet::Plan::Plain) {
            runPlan(p, sql);
            return 0;
        }
        if (p.statements.size() > 1 && !params.empty())
            throw DbError(ErrorKind::Syntax,
                          QStringLiteral("Values can be bound to one statement only"), sql);
        std::int64_t changed = 0;
        for (const QString& s : p.statements) changed = Stmt(db_, s).execute(params);
        return changed;
    }

    std::unique_ptr<StatementBackend> prepare(const QString& sql) override {
        const jet::Plan p = jet::translate(sql);
        if (p.kind != jet::Plan::Plain || p.statements.size() != 1)
            throw DbError(ErrorKind::Syntax,
                          QStringLiteral("Only one plain statement can be prepared"), sql);
        return std::make_unique<SqliteStatement>(db_, p.statements.first(), live_);
    }

    std::unique_ptr<CursorBackend> openCursor(const QString& sql, const Params& params) override {
        const jet::Plan p = jet::translate(sql);
        if (p.kind != jet::Plan::Plain || p.statements.size() != 1)
            throw DbError(ErrorKind::Syntax,
                          QStringLiteral("Only one plain select can be read on demand"), sql);
        return std::make_unique<SqliteCursor>(db_, p.statements.first(), params);
    }

    void begin() override {
        if (level_ == 0)
            run(QStringLiteral("BEGIN IMMEDIATE"));
        else
            run(QStringLiteral("SAVEPOINT corv_level_%1").arg(level_));
        ++level_;
    }
    void commit() override {
        if (level_ == 0)
            throw DbError(ErrorKind::Other, QStringLiteral("No transaction is active."));
        --level_;
        if (level_ > 0) return run(QStringLiteral("RELEASE corv_level_%1").arg(level_));
        // A commit that failed leaves nothing half done, as on a server.
        try {
            run(QStringLiteral("COMMIT"));
        } catch (const DbError&) {
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    // SQLite ends a transaction itself on some failures (a full disk, an I/O error).
    std::optional<DbError> endedTransaction(const DbError& failure) override {
        if (level_ == 0 || !sqlite3_get_autocommit(db_)) return std::nullopt;
        level_ = 0;
        return failure;
    }
    void rollback() override {
        if (level_ == 0)
            throw DbError(ErrorKind::Other, QStringLiteral("No transaction is active."));
        --level_;
        if (level_ == 0) {
            if (!sqlite3_get_autocommit(db_)) run(QStringLiteral("ROLLBACK"));
        } else {
            run(QStringLiteral("ROLLBACK TO corv_level_%1").arg(level_));
            run(QStringLiteral("RELEASE corv_level_%1").arg(level_));
        }
    }
    int transactionLevel() const override { return level_; }

    QStringList tables() override { return names(QStringLiteral("table")); }
    QStringList views() override { return names(QStringLiteral("view")); }

    std::vector<ColumnInfo> columns(const QString& table) override {
        const QString t = jet::unquoteName(table);
        ColumnReader read;
        std::vector<ColumnInfo> out = tableInfo(t, read);
        if (!out.empty()) markKeyColumns(markedKeyColumns(), t, out);
        return out;
    }

    // One table_info a table: a join of the table list with pragma_table_info
    // prepares the same statements and costs more.
    std::vector<TableColumns> tableColumns() override {
        std::vector<TableColumns> out;
        ColumnReader read;
        for (const QString& t : tables()) out.push_back({t, tableInfo(t, read)});
        const QHash<QString, QStringList>& keys = markedKeyColumns();
        for (TableColumns& t : out) markKeyColumns(keys, t.table, t.columns);
        return out;
    }

    std::vector<IndexInfo> indexes(const QString& table) override {
        const QString t = jet::unquoteName(table);
        Recordset list = query(QStringLiteral("PRAGMA index_list(%1)").arg(quoteId(t)), {});
        std::vector<IndexInfo> out;
        for (int r = 0; r < list.recordCount(); ++r) {
            IndexInfo ix;
            ix.name = list.cell(r, 1).toText();
            ix.table = t;
            ix.unique = list.cell(r, 2).asInteger() != 0;
            const QString origin = list.cell(r, 3).toText();
            ix.primaryKey = origin == QLatin1String("pk") || isMarkedPrimaryKey(ix.name);
            Recordset cols =
                query(QStringLiteral("PRAGMA index_info(%1)").arg(quoteId(ix.name)), {});
            // An index over an expression (the voucher codes' width) is none of the
            // tables' indexes as declared: left out, as the server's catalogue does.
            bool expression = false;
            for (int c = 0; c < cols.recordCount(); ++c) {
                if (cols.cell(c, 2).isNull())
                    expression = true;
                else
                    ix.columns << cols.cell(c, 2).toText();
            }
            if (!expression) out.push_back(ix);
        }
        return out;
    }

    QString defaultDatabase() const override {
        QFileInfo fi(path_);
        return fi.path() + QLatin1Char('/') + fi.completeBaseName();
    }
    QString localFilePath() const override { return path_; }
    void setWaitTold(const std::function<void(int)>* told) override { fileWaits_->told = told; }

    void backupTo(const QString& path) override {
        if (level_ == 0 && copyWhileAlone(path)) return;
        sqlite3* dest = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &dest,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(dest));
            sqlite3_close(dest);
            throw DbError(ErrorKind::Other,
                          QStringLiteral("Could not create '%1': %2").arg(path, msg));
        }
        // The copy is a new file that counts only once it is whole: it is written
        // without a journal of its own and flushed once at the end, instead of
        // journalling and syncing every page.
        sqlite3_exec(dest, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                     nullptr);
        // The pages are read from the file mapped into memory, not one read call
        // each. Nothing can shorten the file meanwhile, as the copy holds a read of
        // it the whole time.
        readMapped(true);
        sqlite3_backup* b = sqlite3_backup_init(dest, "main", db_, "main");
        int rc = SQLITE_ERROR;
        if (b) {
            rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
        }
        readMapped(false);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(dest));
        sqlite3_close(dest);
        bool flushed = false;
        if (rc == SQLITE_DONE) {
            QFile file(path);
            flushed = file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
        }
        if (rc != SQLITE_DONE || !flushed) {
            // A half-written copy is no backup: nothing is left that could be taken for one.
            QFile::remove(path);
            throw DbError(
                ErrorKind::Other,
                QStringLiteral("Backup to '%1' failed: %2")
                    .arg(path, rc != SQLITE_DONE
                                   ? msg
                                   : QStringLiteral("it could not be flushed to the disk")));
        }
    }

    bool holdAlone() override {
        if (!takeExclusiveLock()) return false;
        heldAlone_ = true;
        // Held alone, the file cannot change under a mapping of it.
        readMapped(true);
        return true;
    }

    // Held alone, the file is made one file before another takes its name: nothing
    // of it may stay under names that will be the new file's (a write-ahead file
    // played into the new one), and a workstation that waits for it reads the old
    // file as one without a write-ahead file, so that it writes nothing beside it
    // before it finds the file replaced. The journal, kept in memory from here,
    // leaves no file to close.
    void readyToReplace() override {
        if (!heldAlone_)
            throw DbError(ErrorKind::Other,
                          QStringLiteral("The database file %1 is not held alone.").arg(path_));
        cache_.clear();
        Recordset mode = Stmt(db_, QStringLiteral("PRAGMA journal_mode=MEMORY")).query({});
        if (mode.recordCount() != 1 || mode.cell(0, 0).toText() != QLatin1String("memory"))
            throw DbError(ErrorKind::Other,
                          QStringLiteral("The write-ahead file of %1 could not be written into it.")
                              .arg(path_));
        for (const char* end : {"-wal", "-shm"}) QFile::remove(path_ + QLatin1String(end));
    }

    void vacuum() override {
        if (level_ > 0)
            throw DbError(ErrorKind::Other, QStringLiteral("Cannot compact inside a transaction."));
        run(QStringLiteral("VACUUM"));
    }

    std::optional<std::pair<std::int64_t, std::int64_t>> changeCounters() override {
        // data_version grows when another connection commits a change to the file.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &st, nullptr) != SQLITE_OK)
            fail(db_, QStringLiteral("PRAGMA data_version"));
        const int rc = sqlite3_step(st);
        const std::int64_t others = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) fail(db_, QStringLiteral("PRAGMA data_version"), rc);
        return std::pair{others, std::int64_t(sqlite3_total_changes64(db_))};
    }

    QString integrityCheck() override {
        Recordset rs = query(QStringLiteral("PRAGMA integrity_check"), {});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) out << rs.cell(r, 0).toText();
        return out.join(QLatin1Char('\n'));
    }

    // Every b-tree of the file walked once: each table and each index counted
    // through its own pages, so a page that is no longer a page of its tree
    // shows, and an index that holds another number of rows than its table. The
    // cost is that of reading the file once, far below an integrity check, which
    // also compares every row with every index.
    QString headerCheck() override {
        const QString header = headerProblem();
        return header.isEmpty() ? QStringLiteral("ok") : header;
    }

    bool callWhileRunning(std::function<void()> tick) override {
        tick_ = std::move(tick);
        // Every 1000 steps of SQLite's machine: a few microseconds apart, so the
        // caller's clock decides how often it acts.
        if (tick_)
            sqlite3_progress_handler(
                db_, 1000,
                [](void* self) {
                    static_cast<SqliteBackend*>(self)->tick_();
                    return 0;
                },
                this);
        else
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        return true;
    }

    QString damageCheck(const std::function<void(int, int)>& progress) override {
        QStringList problems;
        const QString header = headerProblem();
        if (!header.isEmpty()) return header;
        Recordset trees;
        try {
            trees =
                Stmt(db_, QStringLiteral(
                              "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN "
                              "('table','index') AND rootpage > 0 ORDER BY type DESC"))
                    .query({});
        } catch (const DbError& e) {
            return QStringLiteral("the list of tables cannot be read: ") + e.description();
        }
        std::map<QString, qint64> rowsOf;
        for (int r = 0; r < trees.recordCount(); ++r) {
            if (progress) progress(r, trees.recordCount());
            const bool isTable = trees.cell(r, 0).toText() == QLatin1String("table");
            const QString name = trees.cell(r, 1).toText();
            const QString table = trees.cell(r, 2).toText();
            const QString sql = trees.cell(r, 3).isText() ? trees.cell(r, 3).asText() : QString();
            const QString count =
                isTable ? QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(quoteId(name))
                        : QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2")
                              .arg(quoteId(table), quoteId(name));
            try {
                const qint64 n = Stmt(db_, count).query({}).cell(0, 0).asInteger();
                if (isTable) {
                    rowsOf[table] = n;
                } else if (!sql.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive)) {
                    const auto it = rowsOf.find(table);
                    if (it != rowsOf.end() && it->second != n)
                        problems << QStringLiteral("index %1 holds %2 rows of the %3 of table %4")
                                        .arg(name)
                                        .arg(n)
                                        .arg(it->second)
                                        .arg(table);
                }
            } catch (const DbError& e) {
                problems << (isTable ? QStringLiteral("table ") : QStringLiteral("index ")) + name +
                                QStringLiteral(": ") + e.description();
            }
        }
        return problems.isEmpty() ? QStringLiteral("ok") : problems.join(QLatin1Char('\n'));
    }

    // What a damaged file still holds, into a new file: the tables as declared,
    // every row that can still be read (the rows of a page that cannot be read
    // are stepped over), then the indexes, views and triggers, made again from
    // those rows. The answer lists what could not be read; "" when nothing was lost.
    QString salvageInto(const QString& path) override {
        if (level_ > 0)
            throw DbError(ErrorKind::Other, QStringLiteral("Cannot salvage inside a transaction."));
        if (QFileInfo::exists(path))
            throw DbError(
                ErrorKind::Other,
                QStringLiteral("The file %1 exists; rows are salvaged into a new file only.")
                    .arg(path));
        Recordset objects;
        try {
            objects = Stmt(db_, QStringLiteral(
                                    "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT "
                                    "NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))
                          .query({});
        } catch (const DbError& e) {
            throw DbError(ErrorKind::Connect,
                          QStringLiteral("The list of tables of %1 cannot be read: %2")
                              .arg(path_, e.description()));
        }
        QStringList lost;
        {
            SqliteBackend into(path, true);
            into.run(QStringLiteral("BEGIN"));
            for (int r = 0; r < objects.recordCount(); ++r)
                if (objects.cell(r, 0).toText() == QLatin1String("table"))
                    into.run(objects.cell(r, 2).toText());
            for (int r = 0; r < objects.recordCount(); ++r)
                if (objects.cell(r, 0).toText() == QLatin1String("table"))
                    copyReadableRows(objects.cell(r, 1).toText(), into, lost);
            // The next number of a counter column stays above every number given,
            // kept or lost.
            try {
                Recordset seq =
                    Stmt(db_, QStringLiteral("SELECT name, seq FROM sqlite_sequence")).query({});
                for (int r = 0; r < seq.recordCount(); ++r) {
                    const Params counter{seq.cell(r, 0), seq.cell(r, 1)};
                    Stmt(into.db_,
                         QStringLiteral(
                             "UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2"))
                        .execute(counter);
                    Stmt(into.db_,
                         QStringLiteral(
                             "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT "
                             "EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)"))
                        .execute(counter);
                }
            } catch (const DbError&) {
                // No counter column, or its numbers are damaged: the kept rows' numbers stand.
            }
            // Indexes are made from the rows that were kept, never copied.
            for (int r = 0; r < objects.recordCount(); ++r) {
                if (objects.cell(r, 0).toText() == QLatin1String("table")) continue;
                try {
                    into.run(objects.cell(r, 2).toText());
                } catch (const DbError& e) {
                    lost << QStringLiteral("%1 %2 could not be made again: %3")
                                .arg(objects.cell(r, 0).toText(), objects.cell(r, 1).toText(),
                                     e.description());
                }
            }
            into.run(QStringLiteral("COMMIT"));
            // One file, as a copy of it must be: no write-ahead file beside it.
            into.run(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        return lost.join(QLatin1Char('\n'));
    }

private:
    void run(const QString& sql) { Stmt(db_, sql).execute({}); }

    // The file opened and its first lock taken (waiting for a connection that holds
    // it alone), before anything is written beside it under its name.
    void openHandle(bool create) {
        // A connection is used by the thread that opened it only: SQLite's own lock
        // would be taken and freed on every call, for each cell of every row read.
        const int flags =
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
        const int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg =
                db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(ErrorKind::Connect,
                          QStringLiteral("Could not open '%1': %2").arg(path_, msg));
        }
        sqlite3_extended_result_codes(db_, 1);
        // A desk waits for another desk's save rather than failing its own: SQLite's wait
        // polls, so a workstation that saves back to back can hold the lock past a short
        // wait on a loaded machine, and a failed save costs the user more than a slow one.
        // The bound is every session's (lockWaitSeconds), a server's included.
        sqlite3_busy_handler(db_, waitForFile, fileWaits_.get());
        jet::registerFunctions(db_);
        if (const auto& observer = localFileOpenedObserver()) observer(path_);
        try {
            // SQLite opens a file it may not write read-only, without a word.
            if (sqlite3_db_readonly(db_, "main") == 1)
                throw DbError(ErrorKind::Connect,
                              cannotBeWritten(QStringLiteral("the file is read-only")));
            // The first read of the schema finds a file that is no database.
            run(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        } catch (const DbError& e) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw openFailure(e);
        }
    }
    // A failure of the open as the user is told it.
    DbError openFailure(const DbError& e) const {
        // A file that cannot be written (a full disk too) is not a damaged one.
        const int primary = e.nativeCode() & 0xff;
        if (e.description().startsWith(QLatin1String("The database ")))
            return DbError(ErrorKind::Connect, e.description());
        if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
            primary == SQLITE_FULL)
            return DbError(ErrorKind::Connect, cannotBeWritten(e.description()));
        return DbError(
            ErrorKind::Connect,
            QStringLiteral("Unrecognized database format '%1'. The database file may be corrupt: %2")
                .arg(path_, e.description()));
    }
    bool heldAlone_ = false;  // holdAlone: the lock stays until close

    // The lock that keeps every other connection out, taken at once or not at all
    // (a file another connection has open answers busy at once). With the lock
    // mode exclusive it is kept past the transaction, until the connection closes
    // or the mode is set back (releaseExclusiveLock).
    bool takeExclusiveLock() {
        sqlite3_busy_timeout(db_, 0);
        run(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        try {
            run(QStringLiteral("BEGIN EXCLUSIVE"));
            run(QStringLiteral("COMMIT"));
        } catch (const DbError& e) {
            // A commit refused (a read of this connection still under way) leaves
            // the transaction open.
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            releaseExclusiveLock();
            const int primary = e.nativeCode() & 0xff;
            if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) throw;
            return false;
        }
        sqlite3_busy_handler(db_, waitForFile, fileWaits_.get());
        return true;
    }
    // The lock mode set back; the next read lets the lock go.
    void releaseExclusiveLock() {
        sqlite3_exec(db_, "PRAGMA locking_mode=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_busy_handler(db_, waitForFile, fileWaits_.get());
    }

    // A backup taken while no other connection has the file open: held alone for
    // the copy, its write-ahead file written into it, the file's bytes are the
    // database whole, and the kernel copies them in a fraction of the time the
    // engine's page by page copy takes. Other workstations that start to work
    // meanwhile wait for the lock. False, having done nothing, when another
    // connection has the file open.
    bool copyWhileAlone(const QString& path) {
        // A connection that holds the file alone keeps it so.
        const bool keep = heldAlone_;
        if (!keep && !takeExclusiveLock()) return false;
        try {
            run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            // What stands under the name is replaced, as the engine's copy replaces it.
            QFile::remove(path);
            base::copyWhole(path_, path);
        } catch (const base::Error& e) {
            if (!keep) releaseExclusiveLock();
            QFile::remove(path);
            throw DbError(ErrorKind::Other,
                          QStringLiteral("Backup to '%1' failed: %2").arg(path, e.description()));
        }
        if (!keep) releaseExclusiveLock();
        return true;
    }

    // The file read through a mapping of it (up to the most the library maps) or
    // through read calls. Only while nothing else can shorten the file: a mapped
    // page that is gone ends the program.
    void readMapped(bool mapped) {
        sqlite3_exec(db_, mapped ? "PRAGMA mmap_size=4294967296" : "PRAGMA mmap_size=0", nullptr,
                     nullptr, nullptr);
    }

    // The rows of one table that can be read, in rowid order, into the same table
    // of `into`. A page that cannot be read ends a scan; the next starts ever
    // further on (1, 2, 4 ... rowids), then the step is narrowed to the first rowid
    // that reads again, so a damaged page costs about its own rows.
    void copyReadableRows(const QString& table, SqliteBackend& into, QStringList& lost) {
        using Handle = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
        auto prepare = [](sqlite3* db, const QString& sql) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                fail(db, sql);
            return Handle(st, sqlite3_finalize);
        };
        const QString name = quoteId(table);
        Handle scan(nullptr, sqlite3_finalize);
        try {
            scan = prepare(db_,
                           QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ?1 ORDER BY rowid")
                               .arg(name));
        } catch (const DbError& e) {
            lost
                << QStringLiteral("table %1: no row could be read: %2").arg(table, e.description());
            return;
        }
        const int columns = sqlite3_column_count(scan.get()) - 1;
        QStringList names, marks;
        for (int i = 1; i <= columns; ++i) {
            names << quoteId(QString::fromUtf8(sqlite3_column_name(scan.get(), i)));
            marks << QStringLiteral("?%1").arg(i + 1);
        }
        const QString insertSql =
            QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?1, %3)")
                .arg(name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        Handle insert = prepare(into.db_, insertSql);

        auto from = [&](sqlite3_int64 after) {
            sqlite3_reset(scan.get());
            sqlite3_bind_int64(scan.get(), 1, after);
            return sqlite3_step(scan.get());
        };
        constexpr sqlite3_int64 kHighest = std::numeric_limits<sqlite3_int64>::max();
        sqlite3_int64 after = std::numeric_limits<sqlite3_int64>::min();
        qint64 copied = 0;
        QStringList gaps;
        int rc = from(after);
        for (;;) {
            for (; rc == SQLITE_ROW; rc = sqlite3_step(scan.get())) {
                for (int i = 0; i <= columns; ++i)
                    sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(scan.get(), i));
                // A row the new file refuses is no damage of the old one: it ends the salvage.
                if (sqlite3_step(insert.get()) != SQLITE_DONE) fail(into.db_, insertSql);
                sqlite3_reset(insert.get());
                after = sqlite3_column_int64(scan.get(), 0);
                ++copied;
            }
            if (rc == SQLITE_DONE) break;
            // Rowids below 0 are not made by this program: before any row was read
            // the steps start at 0.
            const sqlite3_int64 base = copied > 0 ? after : -1;
            const quint64 span = quint64(kHighest) - quint64(base);
            auto at = [base](quint64 step) { return sqlite3_int64(quint64(base) + step); };
            quint64 bad = 0, good = 0;
            for (quint64 step = 1; step != 0 && step <= span; step <<= 1) {
                rc = from(at(step));
                if (rc == SQLITE_ROW) {
                    good = step;
                    break;
                }
                if (rc == SQLITE_DONE) break;
                bad = step;
            }
            const QString since = copied > 0 ? QStringLiteral("after rowid %1").arg(after)
                                             : QStringLiteral("from the first row");
            if (good == 0) {
                gaps << since;
                break;
            }
            while (good - bad > 1) {
                const quint64 mid = bad + (good - bad) / 2;
                if (from(at(mid)) == SQLITE_ROW)
                    good = mid;
                else
                    bad = mid;
            }
            gaps << since + QStringLiteral(" up to rowid %1").arg(at(good));
            rc = from(at(good));
        }
        if (!gaps.isEmpty())
            lost << QStringLiteral("table %1: %2 rows kept; rows could not be read %3")
                        .arg(table)
                        .arg(copied)
                        .arg(gaps.join(QStringLiteral(", ")));
    }

    QString cannotBeWritten(const QString& reason) const {
        return QStringLiteral("The database %1 cannot be written: %2").arg(path_, reason);
    }

    // The file, and its folder (the write-ahead and shared-memory files are made
    // beside it), must be writable for this user; else the open would fail later
    // in words that read like a damaged file.
    void requireWritable() const {
        const QFileInfo file(path_);
        const QByteArray folder = QFile::encodeName(file.absolutePath());
        if (file.exists() && ::access(QFile::encodeName(path_).constData(), W_OK) != 0)
            throw DbError(ErrorKind::Connect,
                          cannotBeWritten(QString::fromLocal8Bit(std::strerror(errno))));
        if (::access(folder.constData(), W_OK | X_OK) != 0)
            throw DbError(
                ErrorKind::Connect,
                cannotBeWritten(
                    QStringLiteral("its folder %1 does not let this user make files (%2)")
                        .arg(file.absolutePath(), QString::fromLocal8Bit(std::strerror(errno)))));
    }

    // The first hundred bytes say what the rest must be: the format's mark, a page
    // size, and a file of whole pages. They are read through SQLite's own handle of
    // the file: opening and closing another descriptor of it would drop every lock
    // this process holds on the file, SQLite's too, and another process could then
    // take the write-ahead file away under the program.
    QString headerProblem() const {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
            !file || !file->pMethods)
            return QStringLiteral("the file cannot be read");
        sqlite3_int64 size = 0;
        if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
            return QStringLiteral("the size of the file cannot be read");
        char h[100] = {};
        const int rc = file->pMethods->xRead(file, h, sizeof h, 0);
        if (rc == SQLITE_IOERR_SHORT_READ || std::memcmp(h, "SQLite format 3\0", 16) != 0)
            return QStringLiteral("the file does not begin as a database file does");
        if (rc != SQLITE_OK) return QStringLiteral("the file cannot be read (error %1)").arg(rc);
        const unsigned raw = (unsigned(uchar(h[16])) << 8) | uchar(h[17]);
        const qint64 pageSize = raw == 1 ? 65536 : raw;
        if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
            return QStringLiteral("the file's page size %1 is not one a database has").arg(raw);
        if (size % pageSize != 0)
            return QStringLiteral("the file of %1 bytes does not hold whole pages of %2 bytes")
                .arg(size)
                .arg(pageSize);
        return {};
    }

    static QString textAt(sqlite3_stmt* st, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        return text ? QString::fromUtf8(text, sqlite3_column_bytes(st, column)) : QString();
    }

    // A row of table_info (cid, name, type, notnull, dflt_value, pk); each declared
    // type is looked up once per read.
    struct ColumnReader {
        QHash<QString, TypeCode> types;
        ColumnInfo operator()(sqlite3_stmt* st) {
            ColumnInfo c;
            c.position = sqlite3_column_int(st, 0) + 1;
            c.name = textAt(st, 1);
            c.declaredType = textAt(st, 2);
            auto it = types.constFind(c.declaredType);
            if (it == types.constEnd())
                it = types.insert(c.declaredType, typeOfDeclaration(c.declaredType));
            c.type = it->type;
            c.size = it->size;
            c.nullable = sqlite3_column_int64(st, 3) == 0;
            c.defaultValue = textAt(st, 4);
            c.primaryKey = sqlite3_column_int64(st, 5) > 0;
            return c;
        }
    };

    // The catalogue is read straight, without the Jet translation of the program's
    // statements: the schema step reads every table at start-up.
    std::vector<ColumnInfo> tableInfo(const QString& table, ColumnReader& read) {
        Stmt st(db_, QStringLiteral("PRAGMA table_info(%1)").arg(quoteId(table)));
        std::vector<ColumnInfo> out;
        for (;;) {
            const int rc = sqlite3_step(st.get());
            if (rc == SQLITE_DONE) return out;
            if (rc != SQLITE_ROW) fail(db_, QStringLiteral("PRAGMA table_info"));
            out.push_back(read(st.get()));
        }
    }

    // A key added later is a unique index marked as the primary key.
    static void markKeyColumns(const QHash<QString, QStringList>& keys, const QString& table,
                               std::vector<ColumnInfo>& columns) {
        const auto it = keys.constFind(table.toUpper());
        if (it == keys.constEnd()) return;
        for (auto& c : columns)
            if (it->contains(c.name, Qt::CaseInsensitive)) c.primaryKey = true;
    }

    QStringList names(const QString& type) {
        Recordset rs =
            Stmt(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type='%1' AND name NOT "
                                     "LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")
                          .arg(type))
                .query({});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) out << rs.cell(r, 0).toText();
        return out;
    }

    // The columns of the marked primary keys of every table (by upper-cased table
    // name), read in one statement and kept until the layout changes.
    const QHash<QString, QStringList>& markedKeyColumns() {
        const qint64 version =
            Stmt(db_, QStringLiteral("PRAGMA schema_version")).query({}).cell(0, 0).toInteger();
        if (version != markedVersion_) {
            markedKeys_.clear();
            Recordset rs =
                Stmt(db_, QStringLiteral("SELECT m.tbl_name, ii.name FROM sqlite_master m, "
                                         "pragma_index_info(m.name) ii WHERE m.type = 'index' "
                                         "AND m.sql LIKE ?"))
                    .query({QStringLiteral("%") + QLatin1String(kPkMark) + QStringLiteral("%")});
            for (int r = 0; r < rs.recordCount(); ++r)
                markedKeys_[rs.cell(r, 0).toText().toUpper()] << rs.cell(r, 1).toText();
            markedVersion_ = version;
        }
        return markedKeys_;
    }

    bool isMarkedPrimaryKey(const QString& index) {
        Recordset rs =
            Stmt(db_, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND name=?"))
                .query({index});
        return rs.recordCount() > 0 && rs.cell(0, 0).isText() &&
               rs.cell(0, 0).asText().contains(QLatin1String(kPkMark));
    }

    void runPlan(const jet::Plan& p, const QString& sql) {
        if (p.kind == jet::Plan::AddPrimaryKey)
            addPrimaryKey(p, sql);
        else if (p.kind == jet::Plan::AlterColumn)
            alterColumn(p, sql);
    }

    // A key added to an existing table is a unique index that says it is the key.
    void addPrimaryKey(const jet::Plan& p, const QString& sql) {
        if (!tableExistsCi(p.table))
            throw DbError(ErrorKind::MissingTable, QStringLiteral("no such table: %1").arg(p.table),
                          sql);
        for (const ColumnInfo& c : columns(p.table))
            if (c.primaryKey)
                throw DbError(ErrorKind::ObjectExists,
                              QStringLiteral("Table '%1' already has a primary key.").arg(p.table),
                              sql);
        QStringList cols;
        for (const QString& c : p.columns) cols << quoteId(c);
        run(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3 %4)")
                .arg(quoteId(p.name), quoteId(p.table), cols.join(QStringLiteral(", ")),
                     QLatin1String(kPkMark)));
    }

    bool tableExistsCi(const QString& t) {
        for (const QString& n : tables())
            if (n.compare(t, Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    static QString normType(QString s) { return s.remove(QLatin1Char(' ')).toUpper(); }

    // SQLite cannot change a column's type in place: the table is rebuilt with the
    // new declaration and its rows and indexes, inside one savepoint.
    void alterColumn(const jet::Plan& p, const QString& sql) {
        const std::vector<ColumnInfo> cols = columns(p.table);
        if (cols.empty())
            throw DbError(ErrorKind::MissingTable, QStringLiteral("no such table: %1").arg(p.table),
                          sql);
        const auto toks = jet::tokenize(p.definition);
        QString newType;
        {
            // The mapped type is what stands between the name and the first constraint word.
            QString def = p.definition.trimmed();
            const int sp = def.indexOf(QRegularExpression(QStringLiteral("\\s")));
            newType = sp < 0 ? QString() : def.mid(sp + 1);
            newType.remove(QRegularExpression(
                QStringLiteral("\\b(COLLATE\\s+NOCASE|NOT\\s+NULL|NULL|DEFAULT\\s+\\S+)\\b.*$"),
                QRegularExpression::CaseInsensitiveOption));
            newType = newType.trimmed();
        }
        bool found = false;
        for (const ColumnInfo& c : cols) {
            if (c.name.compare(p.name, Qt::CaseInsensitive) != 0) continue;
            found = true;
            if (normType(c.declaredType) == normType(newType)) return;  // nothing changes
        }
        if (!found)
            throw DbError(ErrorKind::MissingColumn,
                          QStringLiteral("no such column: %1").arg(p.name), sql);

        Recordset idx =
            Stmt(db_, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND "
                                     "tbl_name=? COLLATE NOCASE AND sql IS NOT NULL"))
                .query({p.table});
        QStringList defs, names;
        for (const ColumnInfo& c : cols) {
            names << quoteId(c.name);
            if (c.name.compare(p.name, Qt::CaseInsensitive) == 0) {
                defs << p.definition;
                continue;
            }
            QString d = quoteId(c.name) + QLatin1Char(' ') + c.declaredType;
            if (jet::isTextType(c.declaredType.toUpper())) d += QStringLiteral(" COLLATE NOCASE");
            if (!c.nullable) d += QStringLiteral(" NOT NULL");
            if (!c.defaultValue.isEmpty()) d += QStringLiteral(" DEFAULT ") + c.defaultValue;
            defs << d;
        }
        QStringList pk;
        for (const ColumnInfo& c : cols)
            if (c.primaryKey && !isMarkedPrimaryKeyColumn(p.table, c.name)) pk << quoteId(c.name);
        if (!pk.isEmpty())
            defs << QStringLiteral("PRIMARY KEY (%1)").arg(pk.join(QStringLiteral(", ")));
        const QString tmp = QStringLiteral("corv_rebuild_%1").arg(p.table);
        begin();
        try {
            run(QStringLiteral("CREATE TABLE %1 (%2)")
                    .arg(quoteId(tmp), defs.join(QStringLiteral(", "))));
            run(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                    .arg(quoteId(tmp), names.join(QStringLiteral(", ")), quoteId(p.table)));
            run(QStringLiteral("DROP TABLE %1").arg(quoteId(p.table)));
            run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(tmp), quoteId(p.table)));
            for (int r = 0; r < idx.recordCount(); ++r) run(idx.cell(r, 0).toText());
            commit();
        } catch (...) {
            rollback();
            throw;
        }
    }

    bool isMarkedPrimaryKeyColumn(const QString& table, const QString& column) {
        for (const IndexInfo& ix : indexes(table))
            if (isMarkedPrimaryKey(ix.name) && ix.columns.contains(column, Qt::CaseInsensitive))
                return true;
        return false;
    }

    static constexpr const char* kPkMark = "/* primary key */";
    QHash<QString, QStringList> markedKeys_;
    qint64 markedVersion_ = -1;
    sqlite3* db_ = nullptr;
    std::unique_ptr<FileWaits> fileWaits_ = std::make_unique<FileWaits>();
    std::function<void()> tick_;
    StatementCache cache_;
    LiveStatements live_ = std::make_shared<std::set<Stmt*>>();
    QString path_;
    int level_ = 0;
};

}  // namespace

std::unique_ptr<Backend> openSqliteBackend(const QString& path, bool create) {
    return std::make_unique<SqliteBackend>(path, create);
}

}  // namespace db
