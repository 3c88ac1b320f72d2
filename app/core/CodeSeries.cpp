#include "CodeSeries.h"

#include "Conversions.h"
#include "SqlDialect.h"

namespace core {

namespace {

// A LIKE pattern that matches the text itself, whatever it holds.
QString likePrefix(const QString& text) {
    QString p;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p;
}

const QString kEscape = QStringLiteral(" escape '\\'");

}  // namespace

bool AllDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString NextSeriesCode(const QString& prefix, const QString& code) {
    QString d = code.mid(prefix.size());
    int i = d.size() - 1;
    for (; i >= 0; --i) {
        if (d.at(i) == QLatin1Char('9')) {
            d[i] = QLatin1Char('0');
        } else {
            d[i] = QChar(d.at(i).unicode() + 1);
            break;
        }
    }
    if (i < 0) d.prepend(QLatin1Char('1'));
    return prefix + d;
}

QString LargestSeriesCode(const QString& table, const QString& column, const QString& prefix,
                          int minWidth, int maxWidth, const QString& condition,
                          const db::Params& params, db::Connection& conn) {
    QString best;
    for (int w = minWidth; w <= maxWidth; ++w) {
        // The range keeps the read on the column's index; the pattern keeps codes
        // of other widths (which sort inside the range) out of it.
        QString where = QStringLiteral(" from ") + table + QStringLiteral(" where ");
        if (!condition.isEmpty()) where += condition + QStringLiteral(" and ");
        where += column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" <= ? and ") +
                 column + QStringLiteral(" like ?") + kEscape;
        db::Params p = params;
        p.push_back(base::Value(prefix + QString(w, QLatin1Char('0'))));
        p.push_back(base::Value(prefix + QString(w, QLatin1Char('9'))));
        p.push_back(base::Value(likePrefix(prefix) + QString(w, QLatin1Char('_'))));
        // The first code from the range's end, where a max() reads the whole range
        // on the server (the pattern keeps it from walking the index backwards
        // for a max()) and so grows with every code of the series.
        db::Recordset max = conn.query(
            SqlFirstRows(QStringLiteral("select ") + column + where + QStringLiteral(" order by ") +
                             column + QStringLiteral(" desc"),
                         1),
            p);
        QString found = max.eof() ? QString() : ToStr(max.value(0)).trimmed();
        if (!found.isEmpty() && !AllDigits(found.mid(prefix.size()))) {
            // A code typed by hand in another form: only the numeric ones count.
            found.clear();
            db::Recordset all = conn.query(QStringLiteral("select ") + column + where, p);
            for (; !all.eof(); all.moveNext()) {
                const QString v = ToStr(all.value(0)).trimmed();
                if (AllDigits(v.mid(prefix.size())) && v.size() == prefix.size() + w && v > found)
                    found = v;
            }
        }
        if (found.isEmpty()) break;
        best = found;
        if (found.mid(prefix.size()) != QString(w, QLatin1Char('9'))) break;
    }
    return best;
}

}  // namespace core
