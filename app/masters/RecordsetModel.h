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
    std::shared_ptr<ListRows> rows_;
    std::vector<bool> masked_;
    int shownRows_ = 0;
};

}  // namespace masters
