#include "Counters.h"

#include <QRegularExpression>

#include "AppState.h"
#include "Conversions.h"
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

QString NextCounterValue(const QString& code, QString& previous, const QString& prefix,
                         db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    const QString table = counterTable(prefix, QStringLiteral("ccounter"));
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
        if (!last.isEmpty() && !IsLaterCode(next, last))
            throw base::Error(
                6,
                QStringLiteral("Counter ") + code + QStringLiteral(" has reached its last value ") +
                    last + QStringLiteral(" and cannot hand out another without being reset."),
                QStringLiteral("NextCounterValue"));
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
    throw base::Error(1122,
                      QStringLiteral("Unable to draw counter ") + code +
                          QStringLiteral(": too many other draws at once"),
                      QStringLiteral("NextCounterValue"));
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
        if (rs.eof())
            conn.execute(QStringLiteral("insert into ccounter (code, cvalue) values (?, ?)"),
                         {QString::fromUtf8(code), QString::fromUtf8(value)});
    }
}

}  // namespace core
