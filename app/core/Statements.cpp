#include "Statements.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <deque>

#include "AppState.h"
#include "Conversions.h"
#include "Logs.h"
#include "QueryError.h"
#include "SqlDialect.h"
#include "TextUtilities.h"
#include "detail/Blanks.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

struct Remembered {
    QString sql;
    db::Params values;  // none: sql is the text itself
};

std::deque<Remembered>& recent() {
    static std::deque<Remembered> list;
    return list;
}

QString literalOf(const base::Value& v) {
    switch (v.kind()) {
        case base::Value::Kind::Empty:
        case base::Value::Kind::Null:
            return QStringLiteral("NULL");
        case base::Value::Kind::Boolean:
            return v.asBool() ? QStringLiteral("-1") : QStringLiteral("0");
        case base::Value::Kind::Integer:
        case base::Value::Kind::Double:
            return base::numberText(v.toDouble());
        case base::Value::Kind::Date: {
            if (IsMySql()) return QLatin1Char('\'') + v.asDate().toIso() + QLatin1Char('\'');
            const QString t = v.asDate().format(QStringLiteral("dd/MMM/yyyy H:mm:ss"));
            return IsAccess() ? QLatin1Char('#') + t + QLatin1Char('#')
                              : QLatin1Char('\'') + t + QLatin1Char('\'');
        }
        default: {
            // The text is shown and logged, never run: a NUL, which no literal may
            // hold, is shown as \0.
            QString text = ToStr(v);
            text.replace(QChar(0), QStringLiteral("\\0"));
            return db::Connection::quoteLiteral(text);
        }
    }
}

// The first word, up to any white space (a select written over several lines
// starts with "select" and a line break).
QString firstWord(const QString& sql) {
    const QString t = sql.trimmed();
    static const QRegularExpression space(QStringLiteral("\\s"));
    const qsizetype end = t.indexOf(space);
    return (end < 0 ? t : t.left(end)).toUpper();
}

QString secondsText(double s) {
    return base::numberText(s);
}

// A value given for a numeric comparison, written as the number it reads as.
QString numericLiteral(const QString& value) {
    const auto n = base::parseNumber(value.trimmed());
    if (!n)
        throw base::Error(base::err::TypeMismatch,
                          QStringLiteral("The value %1 is not a number").arg(value));
    return base::numberText(*n);
}

}  // namespace

namespace {

// Runs a select through `open`: refused unless it is one, timed, logged and
// remembered as every select is; a failing one is logged and recorded, then raised
// again with the database's own number and description.
template <class Open>
void RunSelect(const QString& sql, bool allowNonSelect, bool track, Open&& open) {
    QElapsedTimer timer;
    timer.start();
    if (firstWord(sql) != QLatin1String("SELECT") && !allowNonSelect) {
        ui::msgBox(QStringLiteral("Only Select commands are allowed in open recordset"),
                   ui::OkOnly);
        throw base::Error(
            base::err::QueryFailed,
            QStringLiteral("Error in open Recordset. Only select commands are allowed"));
    }
    if (track) RememberQuery(sql);
    if (QueryAnalysisOn()) LogQuery(QStringLiteral("Query to RUN ") + sql, QString());
    try {
        open();
    } catch (const base::Error& e) {
        // Keep the failure itself: the recording below must not replace it.
        const base::Error failure = e;
        LogError(failure.description() + QStringLiteral("\r\nQuery ") + ValuesLeftOut(sql), true, 1,
                 &failure);
        try {
            ReportQueryError(sql, failure.description(), &failure);
            LogLongQuery(sql, 333333, 0);
        } catch (const base::Error& r) {
            LogError(QStringLiteral("Error while recording the failed query ") + ValuesLeftOut(sql),
                     true, 1, &r);
        }
        throw;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    LogQuery(sql, QStringLiteral(" Time Taken ") + secondsText(seconds));
    if (track) LogLongQuery(sql, seconds, 0);
}

}  // namespace

void OpenRecordset(db::Recordset& rs, const QString& sql, int cursorType, int lockType,
                   db::Connection* conn, bool allowNonSelect, bool track) {
    // The buffered recordsets serve every cursor and lock type the callers ask for.
    (void)cursorType;
    (void)lockType;
    RunSelect(sql, allowNonSelect, track, [&] { rs = ConnOr(conn).query(sql); });
}

std::shared_ptr<db::ListQuery> OpenListQuery(const QString& select, const QString& order,
                                             const QString& direction, db::Connection* conn) {
    std::shared_ptr<db::ListQuery> list;
    const QString sql =
        select + QStringLiteral(" order by ") + order + QLatin1Char(' ') + direction;
    RunSelect(sql, false, true, [&] {
        list = std::make_shared<db::ListQuery>(ConnOr(conn), select, order, direction);
    });
    return list;
}

QString PeriodLabNoRange(const QString& periodCondition, db::Connection* conn) {
    db::Connection& c = ConnOr(conn);
    // A server's list reads its first rows down the lab numbers' index, and the
    // rows past them between the lowest and highest lab number its count reads
    // (db::ListQuery). When the newest booking lies in the period, that walk starts
    // among the period's bookings: reading their span first would read the whole
    // period before the first screen. The local file reads the list with one
    // statement, which needs the span to walk the index.
    if (!c.isLocalFile() &&
        !c.query(QStringLiteral("select labno from labm where labno = (select max(labno) from "
                                "labm) and ") +
                 periodCondition)
             .eof())
        return {};
    db::Recordset rs =
        c.query(QStringLiteral("select min(labno), max(labno) from labm where ") + periodCondition);
    if (rs.eof() || rs.value(0).isNullOrEmpty() || rs.value(1).isNullOrEmpty()) return {};
    return QStringLiteral(" and labno >= ") + db::Connection::quoteLiteral(ToStr(rs.value(0))) +
           QStringLiteral(" and labno <= ") + db::Connection::quoteLiteral(ToStr(rs.value(1)));
}

bool ExecuteSql(const QString& sql, db::Connection* conn, bool silent) {
    return ExecuteSqlWith(sql, {}, conn, silent);
}

bool ExecuteSqlWith(const QString& sql, const db::Params& values, db::Connection* conn,
                    bool silent) {
    QElapsedTimer timer;
    timer.start();
    RememberQuery(sql, values);
    try {
        ConnOr(conn).execute(sql, values);
    } catch (const base::Error& e) {
        const QueryError failure(
            base::err::QueryFailed, QStringLiteral("Error has ocurred in execution query "),
            e.description(), values.empty() ? sql : StatementText(sql, values), &e);
        // The user is told that it failed; what the database said, and the
        // statement, go to the error log.
        if (!silent)
            ReportFailure(QStringLiteral("The database did not accept the change."), failure, {},
                          ui::OkOnly, ValuesLeftOut(failure.statement()));
        throw failure;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QString logged = values.empty() ? sql : StatementText(sql, values);
    LogQuery(logged, QStringLiteral(" Time Taken ") + secondsText(seconds));
    LogLongQuery(logged, seconds, 0);
    return true;
}

void RememberQuery(const QString& sql) {
    RememberQuery(sql, {});
}

void RememberQuery(const QString& sql, const db::Params& values) {
    auto& list = recent();
    if (list.size() > 50) list.pop_front();
    list.push_back(Remembered{sql, values});
}

db::Recordset RememberedSelect(const QString& sql, const db::Params& values) {
    RememberQuery(sql, values);
    return SharedConnection().query(sql, values);
}

void ForgetRecentQueries() {
    recent().clear();
}

const QStringList& RecentQueries() {
    static QStringList texts;
    texts.clear();
    for (const Remembered& r : recent())
        texts << (r.values.empty() ? r.sql : StatementText(r.sql, r.values));
    return texts;
}

QString StatementText(const QString& sql, const db::Params& values) {
    QString out;
    out.reserve(sql.size() + 16 * qsizetype(values.size()));
    size_t next = 0;
    bool quoted = false;
    for (QChar ch : sql) {
        if (ch == QLatin1Char('\'')) quoted = !quoted;
        if (ch == QLatin1Char('?') && !quoted && next < values.size()) {
            out += literalOf(values[next++]);
            continue;
        }
        out += ch;
    }
    return out;
}

base::DateTime ServerNow(db::Connection* conn) {
    base::DateTime now;
    if (IsOracle() || IsSqlServer()) {
        db::Recordset rs;
        OpenRecordset(rs,
                      IsOracle() ? QStringLiteral("SELECT SYSDATE AS MYDATE FROM DUAL")
                                 : QStringLiteral("SELECT getDATE() AS MYDATE "),
                      3, 1, conn, false, false);
        if (rs.eof()) return base::DateTime::zero();
        now = ToDate(rs.value(0));
        rs.close();
    } else {
        now = base::DateTime::now();
    }
    const QDate d = now.date();
    const QTime t = now.time();
    return base::DateTime::fromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                     t.second());
}

bool IsValueAbsent(const QString& mode, QString& value, const QString& field, const QString& table,
                   const QString& extraCondition, db::Connection* conn) {
    value = QuoteToBacktick(value);
    QString sql =
        QStringLiteral("Select count(1) from ") + table + QStringLiteral(" where ") + field;
    db::Params params;
    if (mode.toUpper() == QLatin1String("S")) {
        sql += QStringLiteral(" = ? ");
        params.push_back(value);
    } else {
        sql += QStringLiteral(" = ") + numericLiteral(value) + QLatin1Char(' ');
    }
    if (!detail::trimBlanks(extraCondition).isEmpty())
        sql += QStringLiteral(" and ") + extraCondition;
    db::Recordset rs = ConnOr(conn).query(sql, params);
    const bool absent = rs.eof() || ToDbl(rs.value(0)) <= 0;
    rs.close();
    return absent;
}

QString LookupWhereValue(const QString& mode, const QString& value, const QString& field,
                         const QString& table, const QString& extraCondition,
                         db::Connection* conn) {
    QString sql = QStringLiteral("Select ") + field + QStringLiteral(" from ") + table +
                  QStringLiteral(" where ") + field;
    db::Params params;
    if (mode == QLatin1String("S")) {
        // The value comes ready for a literal; bound, it is searched as it reads.
        QString plain = value;
        plain.replace(QLatin1String("''"), QLatin1String("'"));
        sql += QStringLiteral(" = ? ");
        params.push_back(plain);
    } else {
        sql += QStringLiteral(" = ") + numericLiteral(value) + QLatin1Char(' ');
    }
    if (!detail::trimBlanks(extraCondition).isEmpty())
        sql += QStringLiteral(" and ") + extraCondition;
    db::Recordset rs = ConnOr(conn).query(sql, params);
    const QString result = rs.eof() ? value : ToStr(rs.value(0));
    rs.close();
    return result;
}

}  // namespace core
