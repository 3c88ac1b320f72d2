#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/base/Value.h"

namespace report {

// The rows a report prints, handed to it in memory in the order they print: the
// engine never opens a database connection. Column names compare without regard
// to case and surrounding blanks.
class RowSet {
public:
    RowSet() = default;
    explicit RowSet(QStringList columns);

    const QStringList& columns() const { return columns_; }
    int columnCount() const { return int(columns_.size()); }
    // 0-based position of a column, -1 when the rows have none of that name.
    int columnIndex(const QString& name) const;

    // A row shorter than the columns is filled with Empty; extra values are dropped.
    void addRow(std::vector<base::Value> values);
    int rowCount() const { return rows_; }
    // Empty for a row or column outside the set.
    const base::Value& value(int row, int column) const;

private:
    QStringList columns_;
    QHash<QString, int> index_;
    std::vector<base::Value> cells_;
    int rows_ = 0;
};

// One row of a row set, as a format handler or a record filter reads it.
class RowView {
public:
    RowView() = default;
    RowView(const RowSet* rows, int row) : rows_(rows), row_(row) {}

    // 1-based position, as the columns are listed; Empty outside the row.
    const base::Value& value(int position) const;
    // By column name (case-insensitive) or field reference ("{ADO.TVAL}"); a
    // column the rows do not have reads as Empty.
    const base::Value& value(const QString& name) const;
    // The value's text, Null and Empty giving "".
    QString text(int position) const;
    QString text(const QString& name) const;
    int row() const { return row_; }  // 0-based, -1 when there is no current row
    const RowSet* rowSet() const { return rows_; }

private:
    const RowSet* rows_ = nullptr;
    int row_ = -1;
};

// The printed text of a value: Null and Empty print nothing, numbers in the
// program's own number form, dates in the general date form.
QString valueText(const base::Value& v);

// The column a field reference names: "{ADO.TVAL}", "{Ado.med1}", "TVAL" all name
// TVAL; braces and a table prefix before the first point are dropped, blanks trimmed.
QString columnOfReference(const QString& reference);

}  // namespace report
