#include "Counters.h"

#include <QRegularExpression>
#include <optional>

#include "AppState.h"
#include "Conversions.h"
#include "Lookups.h"
#include "ReadsTogether.h"
#include "RowSave.h"
#include "SaveAgain.h"
#include "TextUtilities.h"
#include "platform/ui/Prompter.h"

namespace core {
namespace {

// How often a draw that lost to another workstation tries again.
constexpr int maxDrawAttempts = 1000;

QString counterTable(const QString& prefix, const QString& table) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]*$"));
    if (!identifier.match(prefix).hasMatch())
        throw base::Error(
            5, QStringLiteral("Invalid table name prefix [") + prefix + QStringLiteral("]"),
            QStringLiteral("Counters"));
    return prefix + table;
}

base::Error counterAtItsEnd(const QString& code, const QString& last) {
    return base::Error(6,
                       QStringLiteral("Counter ") + code +
                           QStringLiteral(" has reached its last value ") + last +
                           QStringLiteral(" and cannot hand out another without being reset."),
                       QStringLiteral("NextCounterValue"));
}

base::Error tooManyDraws(const QString& code) {
    return base::Error(1122,
                       QStringLiteral("Unable to draw counter ") + code +
                           QStringLiteral(": too many other draws at once"),
                       QStringLiteral("NextCounterValue"));
}

int digitsAtEnd(const QString& s) {
    int n = 0;
    while (n < s.size()) {
        const QChar c = s.at(s.size() - 1 - n);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        ++n;
    }
    return n;
}

}  // namespace

bool IsLaterCode(const QString& next, const QString& current) {
    const int dn = digitsAtEnd(next);
    const int dc = digitsAtEnd(current);
    if (dn == 0) return false;
    const QString pn = next.left(next.size() - dn);
    const QString pc = current.left(current.size() - dc);
    if (pn != pc) return false;
    // Compare the numbers as digit strings, so any width works.
    QString a = next.right(dn), b = current.right(dc);
    const int w = qMax(a.size(), b.size());
    a = a.rightJustified(w, QLatin1Char('0'));
    b = b.rightJustified(w, QLatin1Char('0'));
    return a > b;
}

namespace {

QString drawCounter(const QString& code, QString& previous, const QString& table,
                    db::Connection& conn) {
    for (int attempt = 0; attempt < maxDrawAttempts; ++attempt) {
        // A locking read: inside the caller's transaction a plain read would keep
        // answering from the transaction's snapshot, never see another
        // workstation's draw, and the conditional update below would never land.
        db::Recordset rs =
            conn.queryForUpdate(table, QStringLiteral("cvalue"), QStringLiteral("code=?"), {code});
        if (rs.eof()) return NextCode(previous);
        const base::Value raw = rs.value(0);
        const QString last = ToStr(raw).trimmed();
        const QString next = NextCode(last);
        // A counter that holds nothing (Null or blank) hands out nothing and stores
        // "", as it always did; it has not run out.
        if (!last.isEmpty() && !IsLaterCode(next, last)) throw counterAtItsEnd(code, last);
        const std::int64_t changed =
            raw.isNull()
                ? conn.execute(QStringLiteral("update ") + table +
                                   QStringLiteral(" set cvalue=? where code=? and cvalue is null"),
                               {next, code})
                : conn.execute(QStringLiteral("update ") + table +
                                   QStringLiteral(" set cvalue=? where code=? and cvalue=?"),
                               {next, code, raw});
        if (changed > 0) {
            previous = last;
            return next;
        }
        // Another workstation drew in between: read its value and try again.
    }
    throw tooManyDraws(code);
}

}  // namespace

QString NextCounterValue(const QString& code, QString& previous, const QString& prefix,
                         db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    const QString table = counterTable(prefix, QStringLiteral("ccounter"));
    // A draw of its own that the server ended for another's at the same moment (a
    // cluster's conflict) is drawn again; inside a caller's transaction the caller's
    // save runs again whole.
    return SaveAgainOnConflict(conn, QStringLiteral("NextCounterValue"),
                               [&] { return drawCounter(code, previous, table, conn); });
}

int CounterDraws::add(const QString& code, std::vector<HeldIn> heldIn, int maxPassedOver) {
    Draw d;
    d.code = code;
    d.heldIn = std::move(heldIn);
    d.maxPassedOver = maxPassedOver;
    draws_.push_back(std::move(d));
    return int(draws_.size()) - 1;
}

namespace {

std::optional<CodePlaces> placesOf(const std::vector<CounterDraws::Draw>& draws) {
    QStringList codes;
    for (const CounterDraws::Draw& d : draws) codes << d.code;
    return CodePlaces::of(codes);
}

void addOneByOne(std::vector<CounterDraws::Draw>& draws, ReadsTogether& reads) {
    for (CounterDraws::Draw& d : draws)
        d.read = reads.addLocking(QStringLiteral("ccounter"), QStringLiteral("cvalue"), "t",
                                  QStringLiteral("code=?"), {d.code});
}

}  // namespace

void CounterDraws::addReads(ReadsTogether& reads) {
    // The rows of all the counters in one read, where their codes tell the rows
    // apart; every save locks them in the same order, the index's, so that two
    // saves never wait for each other's counter rows.
    const auto places = placesOf(draws_);
    if (places && draws_.size() > 1)
        together_ = reads.addLocking(
            QStringLiteral("ccounter"), QStringLiteral("code, cvalue"), "tt",
            QStringLiteral("code in (") + places->marks() + QLatin1Char(')'), places->values());
    else
        addOneByOne(draws_, reads);
}

void CounterDraws::skip(int counter) {
    Draw& d = draws_.at(size_t(counter));
    Draw skipped;
    skipped.code = d.code;
    skipped.heldIn = d.heldIn;
    skipped.maxPassedOver = d.maxPassedOver;
    skipped.skipped = true;
    d = skipped;
    if (size_t(counter) < states_.size()) states_[size_t(counter)] = State{};
}

const CounterDraws::Draw& CounterDraws::take(int counter) const {
    const Draw& d = draws_.at(size_t(counter));
    if (d.error) throw *d.error;
    return d;
}

void CounterDraws::begin(ReadsTogether& reads, db::Connection& conn) {
    // The rows read stay this transaction's until it ends, so the values stored
    // below are the ones read advanced: no other draw can land in between.
    if (conn.transactionLevel() == 0)
        throw base::Error(base::err::InvalidCall,
                          QStringLiteral("Counters are drawn together only inside a transaction"),
                          QStringLiteral("CounterDraws"));
    states_.assign(draws_.size(), State{});
    // Each counter's first row.
    std::vector<std::optional<base::Value>> firstRows(draws_.size());
    bool apart = true;
    if (together_ >= 0) {
        const auto places = placesOf(draws_);
        for (db::Recordset& rs = reads.rows(together_); !rs.eof(); rs.moveNext()) {
            const int at = places->placeOf(rs.value(0));
            if (at < 0) apart = false;
            if (at >= 0 && !firstRows[size_t(at)]) firstRows[size_t(at)] = rs.value(1);
        }
    }
    if (!apart) {
        // A row only the database's comparison tells apart: each counter read alone.
        ReadsTogether again;
        addOneByOne(draws_, again);
        again.run(conn);
        together_ = -1;
        begin(again, conn);
        return;
    }
    for (size_t i = 0; i < draws_.size(); ++i) {
        Draw& d = draws_[i];
        if (d.skipped) continue;
        if (together_ < 0) {
            db::Recordset& rs = reads.rows(d.read);
            if (!rs.eof()) firstRows[i] = rs.value(0);
        }
        d.found = firstRows[i].has_value();
        if (!d.found) continue;  // hands out "" and stores nothing
        states_[i].stored = *firstRows[i];
        d.previous = states_[i].current = ToStr(states_[i].stored).trimmed();
        states_[i].pending = true;
    }
    propose();
}

void CounterDraws::propose() {
    for (size_t i = 0; i < draws_.size(); ++i) {
        Draw& d = draws_[i];
        State& s = states_[i];
        if (!s.pending || !s.candidate.isEmpty()) continue;
        const QString next = NextCode(s.current);
        // A counter that holds nothing (Null or blank) hands out nothing and
        // stores "", as it always did; it has not run out.
        if (!s.current.isEmpty() && !IsLaterCode(next, s.current)) {
            d.error = counterAtItsEnd(d.code, s.current);
            s.pending = false;
            continue;
        }
        s.next = next;
        s.store = true;
        ++s.attempts;
        if (next.trimmed().isEmpty() || d.heldIn.empty()) {
            d.value = next;
            d.checkedFree = !next.trimmed().isEmpty();
            s.pending = false;
            continue;
        }
        s.candidate = next;
    }
}

QString CounterDraws::candidate(int counter) const {
    const Draw& d = draws_.at(size_t(counter));
    const State& s = states_.at(size_t(counter));
    return s.pending ? s.candidate : d.error ? QString() : d.value;
}

void CounterDraws::addChecks(ReadsTogether& checks) {
    for (size_t i = 0; i < draws_.size(); ++i) {
        State& s = states_[i];
        if (!s.pending) continue;
        s.checks.clear();
        for (const HeldIn& h : draws_[i].heldIn)
            s.checks.push_back(checks.add(h.column, "t",
                                          QStringLiteral(" from ") + h.table +
                                              QStringLiteral(" where ") + h.column +
                                              QStringLiteral(" = ?"),
                                          {s.candidate}, {}, true));
    }
}

void CounterDraws::takeChecks(ReadsTogether& checks) {
    for (size_t i = 0; i < draws_.size(); ++i) {
        Draw& d = draws_[i];
        State& s = states_[i];
        if (!s.pending) continue;
        bool held = false;
        for (int c : s.checks) held = held || !checks.rows(c).eof();
        if (!held) {
            d.value = s.candidate;
            d.checkedFree = true;
            s.pending = false;
        } else if (s.attempts >= d.maxPassedOver) {
            d.value.clear();
            s.pending = false;
        } else {
            s.current = s.candidate;
            s.candidate.clear();
        }
    }
}

void CounterDraws::finish(ReadsTogether& checks, db::Connection& conn, RowInserts* held) {
    takeChecks(checks);
    const auto anyPending = [&] {
        for (const State& s : states_)
            if (s.pending) return true;
        return false;
    };
    while (anyPending()) {
        propose();
        ReadsTogether again;
        addChecks(again);
        again.run(conn);
        takeChecks(again);
    }

    QString cases, where;
    db::Params caseParams, whereParams;
    int stored = 0;
    QString first;
    for (size_t i = 0; i < draws_.size(); ++i) {
        const State& s = states_[i];
        if (!s.store) continue;
        const QString row = s.stored.isNull() ? QStringLiteral("code = ? and cvalue is null")
                                              : QStringLiteral("code = ? and cvalue = ?");
        db::Params key{draws_[i].code};
        if (!s.stored.isNull()) key.push_back(s.stored);
        cases += QStringLiteral(" when ") + row + QStringLiteral(" then ?");
        caseParams.insert(caseParams.end(), key.begin(), key.end());
        caseParams.push_back(s.next);
        where += (where.isEmpty() ? QString() : QStringLiteral(" or ")) + QLatin1Char('(') + row +
                 QLatin1Char(')');
        whereParams.insert(whereParams.end(), key.begin(), key.end());
        if (first.isEmpty()) first = draws_[i].code;
        ++stored;
    }
    if (stored == 0) return;
    QString sql;
    db::Params params;
    if (stored == 1) {
        sql = QStringLiteral("update ccounter set cvalue=? where ") + where;
        params = {caseParams.back()};
    } else {
        sql = QStringLiteral("update ccounter set cvalue = case") + cases +
              QStringLiteral(" end where ") + where;
        params = std::move(caseParams);
    }
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    // The rows read are locked: only a counter row gone meanwhile can keep a value
    // from landing, or, on a cluster, a draw of another node's that was stored first
    // (a lock holds only on its own node): the save lost to another and runs again.
    const auto landed = [stored, first](std::int64_t changed) {
        if (changed < stored)
            throw db::DbError(db::ErrorKind::Conflict,
                              QStringLiteral("Counter ") + first +
                                  QStringLiteral(" was drawn by another workstation meanwhile"));
    };
    if (!held || !held->hold(sql, params, landed)) landed(conn.execute(sql, params));
}

void CounterDraws::draw(ReadsTogether& reads, db::Connection& conn) {
    begin(reads, conn);
    ReadsTogether checks;
    addChecks(checks);
    checks.run(conn);
    finish(checks, conn);
}

void SetCounterValue(const QString& code, const QString& newValue, const QString& expected,
                     bool force, db::Connection* connArg) {
    if (newValue.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Cannot reset counter to blank for Counter= ") + code);
        return;
    }
    db::Connection& conn = ConnOr(connArg);
    db::Recordset rs = conn.queryForUpdate(QStringLiteral("ccounter"), QStringLiteral("cvalue"),
                                           QStringLiteral("code=?"), {code});
    if (rs.eof()) return;
    const base::Value raw = rs.value(0);
    if (force) {
        conn.execute(QStringLiteral("update ccounter set cvalue=? where code=?"), {newValue, code});
        return;
    }
    if (expected.trimmed() != ToStr(raw).trimmed()) return;
    // Only while nobody has drawn since the value was read: compare and write in one statement.
    if (raw.isNull())
        conn.execute(QStringLiteral("update ccounter set cvalue=? where code=? and cvalue is null"),
                     {newValue, code});
    else
        conn.execute(QStringLiteral("update ccounter set cvalue=? where code=? and cvalue=?"),
                     {newValue, code, raw});
}

void EnsureDefaultCounters(db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    const std::pair<const char*, const char*> rows[] = {
        {"PAT", "P0000000"}, {"RCP", "R0000000"}, {"LAB", "LB0000000"}, {"SMS", "SMS0000000"}};
    for (const auto& [code, value] : rows) {
        db::Recordset rs = conn.query(QStringLiteral("select * from ccounter where code=?"),
                                      {QString::fromUtf8(code)});
        if (!rs.eof()) continue;
        try {
            conn.execute(QStringLiteral("insert into ccounter (code, cvalue) values (?, ?)"),
                         {QString::fromUtf8(code), QString::fromUtf8(value)});
        } catch (const db::DbError& e) {
            // Keyed by its code on a server: another workstation starting at the
            // same moment made it first.
            if (e.kind() != db::ErrorKind::DuplicateKey) throw;
        }
    }
}

}  // namespace core
