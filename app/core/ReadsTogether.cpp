#include "ReadsTogether.h"

#include "SqlDialect.h"
#include "platform/db/DbError.h"

namespace core {

namespace {

// MariaDB keeps the order of a part of a union only when the part has a limit.
const QString kAllRows = QStringLiteral(" limit 18446744073709551615");

// The server's "Deadlock found" (and kLockWaitTimeout): the read met another
// transaction's lock, which reading apart would meet as well.
constexpr int kDeadlock = 1213;

// The expressions of a select list, split at its commas outside parentheses and quotes.
QStringList expressionsOf(const QString& columns) {
    QStringList out;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : columns) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('(')) ++depth;
        if (!quoted && c == QLatin1Char(')')) --depth;
        if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    out << current.trimmed();
    return out;
}

}  // namespace

int ReadsTogether::add(const QString& columns, const char* kinds, const QString& rest,
                       db::Params params, const QString& orderBy, bool firstRow) {
    Read r;
    r.columns = columns;
    r.kinds = QLatin1String(kinds);
    r.rest = rest;
    r.params = std::move(params);
    r.orderBy = orderBy;
    r.firstRow = firstRow;
    reads_.push_back(std::move(r));
    return int(reads_.size()) - 1;
}

int ReadsTogether::addLocking(const QString& table, const QString& columns, const char* kinds,
                              const QString& where, db::Params params, int waitSeconds) {
    Read r;
    r.columns = columns;
    r.kinds = QLatin1String(kinds);
    r.table = table;
    r.where = where;
    r.rest = QStringLiteral(" from ") + table + QStringLiteral(" where ") + where;
    r.params = std::move(params);
    r.locking = true;
    r.wait = waitSeconds;
    reads_.push_back(std::move(r));
    return int(reads_.size()) - 1;
}

QString ReadsTogether::alone(const Read& r) const {
    QString sql = QStringLiteral("select ") + r.columns + r.rest;
    if (!r.orderBy.isEmpty()) sql += QStringLiteral(" order by ") + r.orderBy;
    return r.firstRow ? SqlFirstRows(sql, 1) : sql;
}

void ReadsTogether::runAlone(db::Connection& conn, size_t first) {
    for (size_t i = first; i < reads_.size(); ++i) {
        const Read& r = reads_[i];
        rows_[i] = r.locking ? conn.queryForUpdate(r.table, r.columns, r.where, r.params)
                             : conn.query(alone(r), r.params);
    }
}

bool ReadsTogether::Read::sameShape(const Read& o) const {
    return firstRow == o.firstRow && locking == o.locking && wait == o.wait &&
           columns == o.columns && kinds == o.kinds && rest == o.rest && orderBy == o.orderBy &&
           table == o.table && where == o.where;
}

std::shared_ptr<const ReadsTogether::UnionText> ReadsTogether::unionOf(size_t first) const {
    // A save sends the same reads, with other values, every time: the statement of
    // one shape of reads (their texts in their order) is made once. Kept per thread,
    // a few shapes at most.
    struct Kept {
        size_t first = 0;
        std::vector<Read> reads;  // their values left out
        std::shared_ptr<const UnionText> text;
    };
    constexpr size_t kShapes = 16;
    thread_local std::vector<Kept> kept;
    const size_t count = reads_.size() - first;
    for (const Kept& k : kept) {
        if (k.first != first || k.reads.size() != count) continue;
        bool same = true;
        for (size_t i = 0; same && i < count; ++i) same = k.reads[i].sameShape(reads_[first + i]);
        if (same) return k.text;
    }

    // After a first column that names the read, the columns of the union: as many
    // texts as the read of most texts has, then as many numbers, each read's columns
    // in the places of their kind (nulls in the others).
    int texts = 0, numbers = 0;
    std::vector<QStringList> expressions(reads_.size());
    for (size_t i = first; i < reads_.size(); ++i) {
        const Read& r = reads_[i];
        expressions[i] = expressionsOf(r.columns);
        if (expressions[i].size() != r.kinds.size())
            throw base::Error(
                base::err::InvalidCall,
                QStringLiteral("A read's kinds do not match its columns: ") + r.columns,
                QStringLiteral("ReadsTogether"));
        texts = std::max(texts, int(r.kinds.count(QLatin1Char('t'))));
        numbers = std::max(numbers, int(r.kinds.count(QLatin1Char('n'))));
    }
    auto made = std::make_shared<UnionText>();
    made->places.resize(reads_.size());
    QStringList parts;
    for (size_t i = first; i < reads_.size(); ++i) {
        const Read& r = reads_[i];
        QStringList list(1 + texts + numbers, QStringLiteral("null"));
        list[0] = QString::number(i);
        int text = 0, number = 0;
        for (qsizetype c = 0; c < r.kinds.size(); ++c) {
            const int place = r.kinds.at(c) == QLatin1Char('t') ? 1 + text++ : 1 + texts + number++;
            list[place] = expressions[i][c];
            made->places[i].push_back(place);
        }
        QString part = QStringLiteral("(select ") + list.join(QStringLiteral(", ")) + r.rest;
        if (!r.orderBy.isEmpty()) part += QStringLiteral(" order by ") + r.orderBy;
        if (r.firstRow)
            part += QStringLiteral(" limit 1");
        else if (!r.orderBy.isEmpty())
            part += kAllRows;
        if (r.locking) part += QStringLiteral(" for update");
        if (r.locking && r.wait > 0) part += QStringLiteral(" wait %1").arg(r.wait);
        parts << part + QLatin1Char(')');
    }
    made->sql = parts.join(QStringLiteral(" union all "));

    if (kept.size() >= kShapes) kept.erase(kept.begin());
    Kept k;
    k.first = first;
    for (size_t i = first; i < reads_.size(); ++i) {
        Read shape = reads_[i];
        shape.params.clear();
        k.reads.push_back(std::move(shape));
    }
    k.text = made;
    kept.push_back(std::move(k));
    return made;
}

void ReadsTogether::run(db::Connection& conn) {
    const size_t first = ran_;
    ran_ = reads_.size();
    rows_.resize(reads_.size());
    if (first == reads_.size()) return;
    const bool server = conn.dialect() == db::Dialect::MySql;
    if (!server || (reads_.size() - first == 1 && reads_[first].wait == 0))
        return runAlone(conn, first);

    const std::shared_ptr<const UnionText> text = unionOf(first);
    db::Params params;
    for (size_t i = first; i < reads_.size(); ++i)
        params.insert(params.end(), reads_[i].params.begin(), reads_[i].params.end());
    const std::vector<std::vector<int>>& places = text->places;
    db::Recordset all;
    try {
        all = conn.query(text->sql, params);
    } catch (const db::DbError& e) {
        // Columns the server cannot put in one column of a union (texts of
        // differing collations in an older database) are read apart.
        if (e.kind() == db::ErrorKind::ConnectionLost || e.kind() == db::ErrorKind::CommitUnknown ||
            e.nativeCode() == kLockWaitTimeout || e.nativeCode() == kDeadlock)
            throw;
        return runAlone(conn, first);
    }
    std::vector<std::vector<base::Value>> cells(reads_.size());
    for (; !all.eof(); all.moveNext()) {
        const auto i = size_t(all.value(0).toInteger());
        if (i < first || i >= reads_.size()) continue;
        for (const int place : places[i]) cells[i].push_back(all.value(place));
    }
    for (size_t i = first; i < reads_.size(); ++i) {
        std::vector<db::Field> fields;
        for (const int place : places[i]) fields.push_back(all.field(place));
        rows_[i] = db::Recordset(std::move(fields), std::move(cells[i]));
    }
}

db::Recordset& ReadsTogether::rows(int read) {
    return rows_.at(size_t(read));
}

}  // namespace core
