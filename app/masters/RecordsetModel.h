#pragma once
#include <QAbstractTableModel>
#include <memory>

#include "platform/db/Recordset.h"

namespace masters {

// The rows of a buffered recordset as a table model: the view asks only for the
// cells it shows, so a list of any length opens as fast as a short one.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(std::shared_ptr<db::Recordset> rs, QObject* parent = nullptr);

    const std::shared_ptr<db::Recordset>& recordset() const { return rs_; }
    // After the recordset was re-opened or replaced.
    void setRecordset(std::shared_ptr<db::Recordset> rs);
    void refresh();

    int fieldCount() const;
    // The cell as the list shows it ("" for Null; password columns masked).
    QString cellText(int row, int field) const;
    static bool isPasswordColumn(const QString& name);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<db::Recordset> rs_;
    std::vector<bool> masked_;
};

}  // namespace masters
