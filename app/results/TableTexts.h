#pragma once
#include <QString>
#include <QStringList>

// The two texts of a table-type result: the layout text (12 captions, rows 1 to 6
// then columns 1 to 6) and the values text (36 cells, row by row), each a list of
// fields joined by a back-quote. Field n is read as Token reads it: beyond the
// last field the last one stands, so a values text without a separator fills
// every cell.
namespace results {

inline constexpr QChar kTableSeparator = u'`';

// Caption of row r (1 to 6) and of column c (1 to 6) of a layout text.
QString TableRowCaption(const QString& layout, int r);
QString TableColumnCaption(const QString& layout, int c);
// Value of row r, column c of a values text, trimmed.
QString TableCellValue(const QString& values, int r, int c);
// Whether a row or column exists: its caption is not blank.
inline bool TableCaptionExists(const QString& caption) {
    return !caption.trimmed().isEmpty();
}
// The fields joined into one text.
QString JoinTableText(const QStringList& fields);

}  // namespace results
