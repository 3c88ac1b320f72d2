#pragma once
// A tabular report's HTML page read back as a table: its header and its rows,
// cells by caption, as the user reads them.
#include <gtest/gtest.h>

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testsupport {

// The cells of the HTML table's rows, tags and spacing taken away.
inline QList<QStringList> htmlTableCells(const QString& html) {
    QList<QStringList> out;
    static const QRegularExpression row(
        QStringLiteral("<tr[^>]*>(.*?)</tr>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(
        QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (auto r = row.globalMatch(html); r.hasNext();) {
        const QString inside = r.next().captured(1);
        QStringList cells;
        for (auto c = cell.globalMatch(inside); c.hasNext();)
            cells << c.next()
                         .captured(1)
                         .remove(tag)
                         .replace(QLatin1String("&nbsp;"), QLatin1String(" "))
                         .simplified();
        // The letters outside ASCII stand as character references in the file.
        static const QRegularExpression reference(QStringLiteral("&#([0-9]+);"));
        for (QString& c : cells) {
            QString read;
            qsizetype from = 0;
            for (auto m = reference.globalMatch(c); m.hasNext();) {
                const auto hit = m.next();
                read += c.mid(from, hit.capturedStart() - from);
                const char32_t code = hit.captured(1).toUInt();
                read += QString::fromUcs4(&code, 1);
                from = hit.capturedEnd();
            }
            c = read + c.mid(from);
        }
        out << cells;
    }
    return out;
}

// A tabular report's HTML as its header and its rows, cells by caption.
struct ReportTable {
    QStringList header;
    QList<QStringList> rows;
    int col(const QString& caption) const {
        const int c = int(header.indexOf(caption));
        EXPECT_GE(c, 0) << caption.toStdString() << " in " << header.join('|').toStdString();
        return c;
    }
    // The row whose first cell is the text, empty when none is.
    QStringList row(const QString& first) const { return rowWhere(0, first); }
    // The row whose cell in that column is the text, empty when none is.
    QStringList rowWhere(int column, const QString& text) const {
        for (const QStringList& r : rows)
            if (column >= 0 && column < r.size() && r[column] == text) return r;
        return {};
    }
    QString cell(const QString& first, const QString& caption) const {
        const int c = col(caption);
        const QStringList r = row(first);
        return c >= 0 && c < r.size() ? r[c] : QStringLiteral("<no row ") + first + '>';
    }
    // The rows whose first cell starts with the text (sub-totals and totals).
    QList<QStringList> rowsStarting(const QString& start) const {
        QList<QStringList> out;
        for (const QStringList& r : rows)
            if (!r.isEmpty() && r[0].startsWith(start)) out << r;
        return out;
    }
};

inline ReportTable readTable(const QString& html) {
    ReportTable t;
    const QList<QStringList> all = htmlTableCells(html);
    if (all.isEmpty()) return t;
    t.header = all.first();
    t.rows = all.mid(1);
    return t;
}

}  // namespace testsupport
