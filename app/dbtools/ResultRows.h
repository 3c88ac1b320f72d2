#pragma once
#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Connection.h"

namespace dbtools {

// The rows of one result for a grid, read as the grid scrolls down to them: a
// result of a few hundred thousand rows opens at once and holds only what was shown.
class ResultRows : public QAbstractTableModel {
    Q_OBJECT
public:
    // Appends up to `rows` rows to `cells`; the number appended, fewer only at the end.
    using Fetch = std::function<int(int rows, std::vector<base::Value>& cells)>;
    ResultRows(std::vector<db::Field> fields, Fetch fetch);

    static std::shared_ptr<ResultRows> fromCursor(db::Cursor cursor);
    static std::shared_ptr<ResultRows> fromRecordset(db::Recordset rs);

    const std::vector<db::Field>& fields() const { return fields_; }
    // The rows read so far.
    int rowsRead() const { return rows_; }
    bool atEnd() const { return atEnd_; }
    const base::Value& value(int row, int field) const;
    // The cell as the grid shows it.
    QString text(int row, int field) const;
    // Reads what is left.
    void fetchAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // Reads up to `rows` rows into the cells; the number read.
    int pull(int rows);
    void announce(int got);

    std::vector<db::Field> fields_;
    Fetch fetch_;
    std::vector<base::Value> cells_;
    int rows_ = 0;
    bool atEnd_ = false;
};

}  // namespace dbtools
