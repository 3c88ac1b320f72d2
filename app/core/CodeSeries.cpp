#include "CodeSeries.h"

#include "Conversions.h"
#include "ReadsTogether.h"
#include "SqlDialect.h"

namespace core {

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

SeriesWidthRead::SeriesWidthRead(const QString& table, const QString& column, const QString& prefix,
                                 int width, const QString& condition, const db::Params& params,
                                 ReadsTogether& reads, const QString& widthIs)
    : column_(column), prefix_(prefix), width_(width) {
    // The range keeps the read on the column's index; the pattern keeps codes
    // of other widths (which sort inside the range) out of it. Where the width is a
    // condition of its own, an index of the codes' widths reads that width alone:
    // with the pattern beside it the local file would take the index of the column
    // and walk the other widths.
    rest_ = QStringLiteral(" from ") + table + QStringLiteral(" where ");
    if (!condition.isEmpty()) rest_ += condition + QStringLiteral(" and ");
    if (!widthIs.isEmpty()) rest_ += widthIs + QStringLiteral(" and ");
    rest_ += column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" <= ?");
    // The pattern stands in the statement itself: the local file plans a pattern's
    // statement anew each time its bound value changes, and a series' pattern
    // never does.
    if (widthIs.isEmpty())
        rest_ += QStringLiteral(" and ") +
                 SqlLike(column, db::Connection::quoteLiteral(SqlLikeText(prefix) +
                                                              QString(width, QLatin1Char('_'))));
    params_ = params;
    params_.push_back(base::Value(prefix + QString(width, QLatin1Char('0'))));
    params_.push_back(base::Value(prefix + QString(width, QLatin1Char('9'))));
    // The first code from the range's end, where a max() reads the whole range
    // on the server (the pattern keeps it from walking the index backwards
    // for a max()) and so grows with every code of the series.
    read_ = reads.add(column, "t", rest_, params_, column + QStringLiteral(" desc"), true);
}

QString SeriesWidthRead::largest(ReadsTogether& reads, db::Connection& conn) const {
    db::Recordset& max = reads.rows(read_);
    QString found = max.eof() ? QString() : ToStr(max.value(0)).trimmed();
    if (!found.isEmpty() && !AllDigits(found.mid(prefix_.size()))) {
        // A code typed by hand in another form: only the numeric ones count.
        found.clear();
        db::Recordset all = conn.query(QStringLiteral("select ") + column_ + rest_, params_);
        for (; !all.eof(); all.moveNext()) {
            const QString v = ToStr(all.value(0)).trimmed();
            if (AllDigits(v.mid(prefix_.size())) && v.size() == prefix_.size() + width_ &&
                v > found)
                found = v;
        }
    }
    return found;
}

QString LargestSeriesCode(const QString& table, const QString& column, const QString& prefix,
                          int minWidth, int maxWidth, const QString& condition,
                          const db::Params& params, db::Connection& conn) {
    QString best;
    for (int w = minWidth; w <= maxWidth; ++w) {
        ReadsTogether reads;
        const SeriesWidthRead read(table, column, prefix, w, condition, params, reads);
        reads.run(conn);
        const QString found = read.largest(reads, conn);
        if (found.isEmpty()) break;
        best = found;
        if (found.mid(prefix.size()) != QString(w, QLatin1Char('9'))) break;
    }
    return best;
}

}  // namespace core
