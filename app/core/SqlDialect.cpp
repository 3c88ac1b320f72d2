/*
 * Builds pieces of SQL text in the form the current database type reads, and runs none of them.
 * The type is read from the application state at the moment of each call, so a fragment made
 * before the type changes keeps the old form. Expressions passed in are pasted as SQL, while
 * values such as dates and list texts are turned into literals here. Larger fragments are made of
 * smaller ones: a concatenation wraps its parts in the null replacement, which on ACCESS is itself
 * a conditional. The list, trim and LIKE helpers come out the same for every type.
 */
#include "SqlDialect.h"

#include "AppState.h"
#include "CommonFunctions.h"
#include "Conversions.h"
#include "TextUtilities.h"
#include "detail/Blanks.h"

namespace core {

namespace {
const QString& type() {
    return app().databaseType;
}

QString dateLiteral(const base::DateTime& v, bool seconds) {
    // MariaDB reads no month names in a date literal: it gets the ISO form.
    if (IsMySql()) {
        // The first 16 characters end after the minutes: 2024-03-05 09:07:30 becomes '2024-03-05
        // 09:07'.
        const QString iso = v.toIso();
        return QLatin1Char('\'') + (seconds ? iso : iso.left(16)) + QLatin1Char('\'');
    }
    const QDate d = v.date();
    const QTime t = v.time();
    // The month is written by name, so day and month cannot be swapped by a server's date order.
    // The hour is not padded: 5 March 2024 at 9:07:30 gives 05/Mar/2024 9:07, with :30 added when
    // seconds are asked for.
    QString text = QStringLiteral("%1/%2/%3 %4:%5")
                       .arg(d.day(), 2, 10, QLatin1Char('0'))
                       .arg(base::monthAbbrev(d.month()))
                       .arg(d.year())
                       .arg(t.hour())
                       .arg(t.minute(), 2, 10, QLatin1Char('0'));
    if (seconds) text += QStringLiteral(":%1").arg(t.second(), 2, 10, QLatin1Char('0'));
    return IsAccess() ? QLatin1Char('#') + text + QLatin1Char('#')
                      : QLatin1Char('\'') + text + QLatin1Char('\'');
}
}  // namespace

// Compared without a copy: every value written asks what the database is.
bool IsAccess(const QString& t) {
    return QStringView(t).compare(QLatin1String("ACCESS"), Qt::CaseInsensitive) == 0;
}
bool IsSqlServer(const QString& t) {
    return QStringView(t).compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0;
}
bool IsOracle(const QString& t) {
    return QStringView(t).trimmed().compare(QLatin1String("ORACLE"), Qt::CaseInsensitive) == 0;
}
bool IsMySql(const QString& t) {
    return QStringView(t).trimmed().compare(QLatin1String("MYSQL"), Qt::CaseInsensitive) == 0;
}
bool IsAccess() {
    return IsAccess(type());
}
bool IsSqlServer() {
    return IsSqlServer(type());
}
bool IsOracle() {
    return IsOracle(type());
}
bool IsMySql() {
    return IsMySql(type());
}

// Seconds are cut, not rounded: 9:07:59 is written as 9:07. A comparison with a column that holds
// seconds needs SqlDateTimeSeconds.
QString SqlDateTime(const base::DateTime& value) {
    return dateLiteral(value, false);
}
QString SqlDateTimeSeconds(const base::DateTime& value) {
    return dateLiteral(value, true);
}

QString SqlDateFormat(const QString& e, const QString& alias) {
    if (IsAccess())
        return QStringLiteral(" format(") + e + QStringLiteral(",'dd/MMM/yyyy') as ") + alias;
    if (IsSqlServer())
        return QStringLiteral(" convert( varchar(11),") + e + QStringLiteral(",106) as ") + alias;
    if (IsOracle())
        return QStringLiteral(" to_char(") + e + QStringLiteral(",'DD-MON-YYYY') as ") + alias;
    if (IsMySql())
        return QStringLiteral(" date_format(") + e + QStringLiteral(",'%d/%b/%Y') as ") + alias;
    // A type that none of the four tests knows gets an empty text, without even the alias.
    return QString();
}

QString SqlIif(const QString& condition, const QString& thenPart, const QString& elsePart) {
    // An else part of blanks only counts as missing. On the servers the CASE then has no ELSE,
    // which yields NULL when the condition fails, the same result as the NULL written for ACCESS.
    const bool hasElse = !detail::trimBlanks(elsePart).isEmpty();
    if (IsAccess()) {
        // The local file's iif takes three arguments: a missing else part is NULL.
        return QStringLiteral(" iif(") + condition + QLatin1Char(',') + thenPart +
               QLatin1Char(',') + (hasElse ? elsePart : QStringLiteral("NULL")) +
               QStringLiteral(" ) ");
    }
    if (hasElse)
        return QStringLiteral(" CASE WHEN ") + condition + QStringLiteral(" THEN ") + thenPart +
               QStringLiteral(" ELSE ") + elsePart + QStringLiteral(" END ");
    return QStringLiteral(" CASE WHEN ") + condition + QStringLiteral(" THEN ") + thenPart +
           QStringLiteral(" END ");
}

QString SqlNvl(const QString& e, const QString& r) {
    if (IsOracle())
        return QStringLiteral(" NVL( ") + e + QLatin1Char(',') + r + QStringLiteral(") ");
    if (IsSqlServer())
        return QStringLiteral(" isnull( ") + e + QLatin1Char(',') + r + QStringLiteral(") ");
    // The expression is written twice here, as the test and as the else part, so a "?" inside it
    // would need its value bound twice on ACCESS and once elsewhere.
    if (IsAccess()) return SqlIif(QStringLiteral(" (") + e + QStringLiteral(") is null "), r, e);
    if (IsMySql())
        return QStringLiteral(" ifnull( ") + e + QLatin1Char(',') + r + QStringLiteral(") ");
    return QString();
}

QString SqlFirstRows(const QString& select, int rows) {
    const QString n = QString::number(rows);
    if (IsMySql()) return select + QStringLiteral(" limit ") + n;
    // Oracle numbers rows before it sorts them, so the whole select, with its order by, goes
    // inside and the limit is applied to the sorted result.
    if (IsOracle())
        return QStringLiteral("select * from (") + select + QStringLiteral(") where rownum <= ") +
               n;
    QString s = select.trimmed();
    // Position 6 is right only because the statement was trimmed and starts with "select".
    int at = 6;  // after "select"
    // TOP has to follow DISTINCT. For 5 rows, "select distinct name from t" is cut at 7 + 8 = 15
    // and becomes "select distinct top 5 name from t". The blank in "distinct " keeps a column
    // whose name merely begins with that word from matching.
    if (s.mid(at).trimmed().startsWith(QLatin1String("distinct "), Qt::CaseInsensitive))
        at = s.indexOf(QLatin1String("distinct"), 0, Qt::CaseInsensitive) + 8;
    return s.left(at) + QStringLiteral(" top ") + n + s.mid(at);
}

QString SqlTrimLen(const QString& e) {
    // Oracle treats '' as NULL, so the inner NVL still leaves a null or blank text without a
    // length; the outer one turns that into 0.
    if (IsOracle())
        return QStringLiteral(" NVL(length(Trim(NVL(") + e + QStringLiteral(",''))),0) ");
    if (IsSqlServer()) return QStringLiteral(" len(rtrim(isnull(") + e + QStringLiteral(",''))) ");
    if (IsAccess())
        return SqlIif(QStringLiteral(" (") + e + QStringLiteral(") is null "), QStringLiteral("0"),
                      QStringLiteral(" length(rtrim(") + e + QStringLiteral("))"));
    // Leading blanks are not counted here or on Oracle, but they are on SQL Server and ACCESS,
    // which trim the right end only: ' ab' gives 2 here and 3 there.
    if (IsMySql())
        return QStringLiteral(" ifnull(char_length(trim(") + e + QStringLiteral(")),0) ");
    return QString();
}

QString SqlRTrim(const QString& e) {
    return QStringLiteral("  rtrim (") + e + QStringLiteral(") ");
}

QString SqlDayOf(const QString& e) {
    if (IsMySql()) return QStringLiteral("date(") + e + QLatin1Char(')');
    if (IsSqlServer()) return QStringLiteral("cast(") + e + QStringLiteral(" as date)");
    if (IsOracle()) return QStringLiteral("trunc(") + e + QLatin1Char(')');
    return QStringLiteral("datevalue(") + e + QLatin1Char(')');
}

QString SqlConcatOperator() {
    // Text joins with || on Oracle and on the local file; "+" is numeric addition on
    // both (and on MariaDB, whose joins SqlConcat writes with CONCAT()).
    if (IsOracle() || IsAccess()) return QStringLiteral(" || ");
    return QStringLiteral(" + ");
}

// The separator is SQL too, so a dash is passed as '-' with its quotes. The first two expressions
// are always joined; later ones are dropped when their SQL text is blank. A column that is null in
// a row still keeps its separator: 'A' and NULL give 'A-'.
QString SqlConcat(const QString& first, const QString& second, const QString& separator,
                  const QString& e3, const QString& e4, const QString& e5, const QString& e6,
                  const QString& e7, const QString& e8, const QString& e9, const QString& e10) {
    // Without the null replacement, one null part would make the whole CONCAT() null.
    auto safe = [](const QString& e) { return SqlRTrim(SqlNvl(e, QStringLiteral("''"))); };
    QStringList parts{safe(first), safe(second)};
    for (const QString* e : {&e3, &e4, &e5, &e6, &e7, &e8, &e9, &e10})
        if (!detail::trimBlanks(*e).isEmpty()) parts << safe(*e);
    if (IsMySql()) {
        QStringList args;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0 && !separator.isEmpty()) args << separator;
            args << parts[i];
        }
        return QStringLiteral(" CONCAT(") + args.join(QLatin1Char(',')) + QStringLiteral(") ");
    }
    const QString op = SqlConcatOperator();
    QString out = parts[0];
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (!separator.isEmpty()) out += op + separator;
        out += op + parts[i];
    }
    return out;
}

QString SqlInList(const QStringList& values) {
    QString list;
    for (const QString& v : values) {
        // Works as the test for the first value: even an empty value leaves two quotes in the
        // list, so the comma is not missed after it.
        if (!detail::trimBlanks(list).isEmpty()) list += QLatin1Char(',');
        list += QLatin1Char('\'') + EscapeQuotes(v) + QLatin1Char('\'');
    }
    // No values give an empty text rather than "()", so a caller has to leave out its whole "in"
    // condition.
    if (!detail::trimBlanks(list).isEmpty()) list = QLatin1Char('(') + list + QLatin1Char(')');
    return list;
}

QString SqlInList(const base::Collection& values) {
    QStringList texts;
    // Numbers become quoted texts as well: 12 is listed as '12'.
    for (const base::Value& v : values) texts << ToStr(v);
    return SqlInList(texts);
}

QString SqlLikeText(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        // One pass over the typed text, so an added backslash is not escaped again: 50%_a becomes
        // 50\%\_a.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString SqlLikePattern(const QString& typed, LikeMatch match) {
    // Escaping comes before the wildcards are added, or they would be escaped too. StartsWith with
    // a_1 gives a\_1%. Single quotes are left as typed, which suits a bound value.
    const QString text = SqlLikeText(typed);
    switch (match) {
        case LikeMatch::StartsWith:
            return text + QLatin1Char('%');
        case LikeMatch::EndsWith:
            return QLatin1Char('%') + text;
        case LikeMatch::Contains:
            break;
    }
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// Every connection to MariaDB reads "\" in a literal as itself (NO_BACKSLASH_ESCAPES),
// as the other databases do.
QString SqlLike(const QString& expression, const QString& pattern) {
    // The two backslashes in the source reach the database as one, the character SqlLikeText puts
    // in; the two must stay the same.
    return expression + QStringLiteral(" like ") + pattern + QStringLiteral(" escape '\\'");
}

QString SqlQuoteName(const QString& name) {
    if (IsAccess() || IsSqlServer()) return QLatin1Char('[') + name + QLatin1Char(']');
    // Oracle stores unquoted names in upper case and compares quoted ones exactly, so labno has to
    // be written "LABNO" to be found.
    if (IsOracle()) return QLatin1Char('"') + name.trimmed().toUpper() + QLatin1Char('"');
    return name;
}

QString SqlColumnName(const QString& name) {
    if (IsAccess() || IsSqlServer()) return QLatin1Char('[') + name + QLatin1Char(']');
    if (IsMySql()) return QLatin1Char('`') + name + QLatin1Char('`');
    return name;
}

}  // namespace core
