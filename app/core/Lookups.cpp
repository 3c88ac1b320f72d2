/*
 * Builds single-value SELECTs from table, field and condition texts, and gives back one text or
 * number with a fallback when no row answers. Table names, field names and conditions go into the
 * statement as they come, so they must be the program's own words, while compared values are
 * quoted through EscapeQuotes or bound as parameters. CodePlaces serves reads of many codes at
 * once: its marks and values build one `in` list, and placeOf then leads each row back to its
 * code's index in the caller's list.
 */
#include "Lookups.h"

#include <QSet>

#include "AppState.h"
#include "Conversions.h"
#include "Logs.h"
#include "Statements.h"
#include "TextUtilities.h"
#include "detail/Blanks.h"

namespace core {

QString LookupByCode(const QString& code, const QString& table, db::Connection* conn,
                     db::Recordset* rs, const QString& field) {
    db::Recordset own;
    db::Recordset& r = rs ? *rs : own;
    OpenRecordset(r,
                  QStringLiteral("select ") + field + QStringLiteral(" from ") + table +
                      QStringLiteral(" where code='") + EscapeQuotes(code) + QLatin1Char('\''),
                  3, 1, conn);
    // The code stands in only for a missing row: a row found with a blank field gives that blank.
    // The text is taken before the close, which also ends a recordset lent by the caller.
    const QString result = r.eof() ? code : ToStr(r.value(field));
    r.close();
    return result;
}

QString LookupWhere(const QString& firstField, const QString& firstValue, const QString& table,
                    const QString& resultField, const QString& secondField,
                    const QString& secondValue, db::Connection* conn, const QString& thirdField,
                    const QString& thirdValue, const QString& extraCondition) {
    QString cond = QLatin1Char(' ') + firstField + QStringLiteral(" = '") +
                   EscapeQuotes(firstValue) + QLatin1Char('\'');
    // The field's name decides, not its value: a named field with an empty value is still
    // compared, with ''.
    if (!detail::trimBlanks(secondField).isEmpty())
        cond += QStringLiteral("  and  ") + secondField + QStringLiteral(" = '") +
                EscapeQuotes(secondValue) + QLatin1Char('\'');
    if (!detail::trimBlanks(thirdField).isEmpty())
        cond += QStringLiteral("  and  ") + thirdField + QStringLiteral(" = '") +
                EscapeQuotes(thirdValue) + QLatin1Char('\'');
    // Added without brackets, so a condition containing OR must bring its own, or it would escape
    // the equalities before it.
    if (!detail::trimBlanks(extraCondition).isEmpty())
        cond += QStringLiteral(" and ") + extraCondition;
    db::Recordset rs;
    OpenRecordset(rs,
                  QStringLiteral("select ") + resultField + QStringLiteral("  from ") + table +
                      QStringLiteral(" where ") + cond,
                  3, 1, conn);
    const QString result = rs.eof() ? QString() : ToStr(rs.value(resultField));
    rs.close();
    return result;
}

double CountWhere(const QString& field, const QString& table, const QString& condition,
                  db::Connection* conn) {
    QString sql =
        QStringLiteral("select Count(") + field + QStringLiteral(") as sumfld from ") + table;
    if (!detail::trimBlanks(condition).isEmpty()) sql += QStringLiteral(" where ") + condition;
    db::Recordset rs;
    OpenRecordset(rs, sql, 3, 1, conn);
    // SQL's Count(field) passes over rows where the field is null.
    const double n = rs.eof() ? 0 : ToDbl(rs.value(QStringLiteral("sumfld")));
    rs.close();
    return n;
}

QString NextCodeAfterMax(const QString& field, const QString& table, const QString& firstCode,
                         const QString& condition, db::Connection* conn) {
    QString sql = QStringLiteral("sELECT MAX(") + field + QStringLiteral(")AS MAXNO FROM ") + table;
    if (!detail::trimBlanks(condition).isEmpty()) sql += QStringLiteral(" Where ") + condition;
    LogQuery(sql, QString());
    db::Recordset rs = ConnOr(conn).query(sql);
    const QString max =
        rs.eof() ? QString() : detail::trimBlanks(ToStr(rs.value(QStringLiteral("MAXNO"))));
    rs.close();
    // MAX over no rows still returns one row, holding null, so the blank text and not eof() is
    // what tells an empty table.
    return max.isEmpty() ? firstCode : NextCode(max);
}

QString ConsultantNameWithPrefix(const QString& code, db::Connection* conn) {
    db::Recordset rs = ConnOr(conn).query(
        QStringLiteral("SELECT CODE,NAME,PRE FROM CONSMAST WHERE CODE=?"), {base::Value(code)});
    QString result;
    if (!rs.eof()) {
        QString prefix = ToStr(rs.value(QStringLiteral("PRE"))).trimmed();
        // The blank comes only with a prefix: "Dr" and "Rao" give "Dr Rao", no prefix gives "Rao".
        if (!prefix.isEmpty()) prefix += QLatin1Char(' ');
        result = prefix + ToStr(rs.value(QStringLiteral("NAME")));
    }
    return result.trimmed().isEmpty() ? code : result;
}

namespace {
bool plainText(const QString& code) {
    for (QChar c : code)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    return true;
}
}  // namespace

std::optional<CodePlaces> CodePlaces::of(const QStringList& codes) {
    CodePlaces p;
    p.codes_ = codes;
    QSet<QString> alike;
    for (int i = 0; i < codes.size(); ++i) {
        if (!plainText(codes[i])) return std::nullopt;
        // Trailing blanks are dropped for this comparison only: "ab1" and "AB1 " both become "AB1"
        // and are refused, while places_ keeps a code's blanks.
        QString bare = codes[i].toUpper();
        while (bare.endsWith(QLatin1Char(' '))) bare.chop(1);
        if (alike.contains(bare)) return std::nullopt;
        alike.insert(bare);
        p.places_.insert(codes[i].toUpper(), i);
    }
    return p;
}

int CodePlaces::placeOf(const base::Value& v) const {
    const QString code = ToStr(v);
    // Tested before upper-casing, which can turn other letters into plain ones: "ß1" would become
    // "SS1" and match a code it is not.
    return plainText(code) ? places_.value(code.toUpper(), -1) : -1;
}

// Three codes give "?,?,?". No codes give an empty text, so the caller needs at least one before
// writing the `in` list.
QString CodePlaces::marks() const {
    QStringList m;
    for (int i = 0; i < codes_.size(); ++i) m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

// In the order of the list given to of(), one for each mark.
db::Params CodePlaces::values() const {
    db::Params p;
    for (const QString& c : codes_) p.push_back(c);
    return p;
}

}  // namespace core
