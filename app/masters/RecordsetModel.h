#pragma once
#include <QAbstractTableModel>
#include <memory>

#include "ListRows.h"
#include "platform/db/Recordset.h"

namespace masters {

// The rows of a list as a table model: the view asks only for the cells it
// shows, so a list of any length opens as fast as a short one. A list read on
// demand grows as it is read and once its count is known (rowsGrew).
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(std::shared_ptr<db::Recordset> rs, QObject* parent = nullptr);

    // After the recordset was re-opened or replaced.
    void setRecordset(std::shared_ptr<db::Recordset> rs);
    void setRows(std::shared_ptr<ListRows> rows);
    const std::shared_ptr<ListRows>& rows() const { return rows_; }
    void refresh();
    // Tells the view of rows that became known (a count read after the first paint).
    void rowsGrew();

    // The last rows before the count numbers them: the view shows `tail` (the rows
    // read from the end) turned round, its row 0 at the bottom, without row numbers,
    // and grows at its top as it is scrolled up (growAtTop).
    void showFromEnd(std::shared_ptr<ListRows> tail);
    bool fromEnd() const { return tail_ != nullptr; }
    // Reads on from the end towards the top: the rows added above those shown (0 at
    // the list's top, or where the rows read from the end may be out of order).
    int growAtTop();
    // Whether only the count can place the rows read from the end: they reach the
    // list's top, or their order may not be the list's turned round.
    bool endWaitsForCount() const;
    // Once counted: the rows shown from the end take their places in the whole list,
    // numbered; the rows added above them (the selection moves with its row).
    int numberTheEnd();
    // Back to the rows from the top, as read so far.
    void showFromTop();
    // A row the view shows alone, as a recordset on it.
    db::Recordset rowAsRecordset(int row) const;

    int fieldCount() const;
    // The cell as the list shows it ("" for Null; password columns masked).
    QString cellText(int row, int field) const;
    static bool isPasswordColumn(const QString& name);

    int rowCount(const QModelIndex& parent = {}) const override;
    // Before its count is known, a list read on demand grows as the view is
    // scrolled to its last rows.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Puts `tail` (none: the rows from the top) in place of the rows shown, the
    // columns and their widths left as they are.
    void replaceRows(std::shared_ptr<ListRows> tail);
    // The list's row a view row shows, in the rows it is read from.
    int listRow(int row) const { return tail_ ? shownRows_ - 1 - row : row; }
    ListRows& source() const { return tail_ ? *tail_ : *rows_; }

    std::shared_ptr<ListRows> rows_;
    std::shared_ptr<ListRows> tail_;
    std::vector<bool> masked_;
    int shownRows_ = 0;
};

}  // namespace masters
