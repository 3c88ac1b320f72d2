#include "RecordsetModel.h"

#include "Conversions.h"

namespace masters {

RecordsetModel::RecordsetModel(std::shared_ptr<db::Recordset> rs, QObject* parent)
    : QAbstractTableModel(parent) {
    setRecordset(std::move(rs));
}

void RecordsetModel::setRecordset(std::shared_ptr<db::Recordset> rs) {
    beginResetModel();
    rs_ = rs ? std::move(rs) : std::make_shared<db::Recordset>();
    masked_.assign(size_t(rs_->fieldCount()), false);
    for (int f = 0; f < rs_->fieldCount(); ++f)
        masked_[size_t(f)] = isPasswordColumn(rs_->field(f).name);
    endResetModel();
}

void RecordsetModel::refresh() {
    setRecordset(rs_);
}

bool RecordsetModel::isPasswordColumn(const QString& name) {
    const QString n = name.trimmed();
    return n.compare(QLatin1String("passwd"), Qt::CaseInsensitive) == 0 ||
           n.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}

int RecordsetModel::fieldCount() const {
    return rs_->isOpen() ? rs_->fieldCount() : 0;
}

QString RecordsetModel::cellText(int row, int field) const {
    const QString text = core::ToStr(rs_->cell(row, field));
    if (masked_[size_t(field)] && !text.isEmpty()) return QString(text.size(), QLatin1Char('*'));
    return text;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rs_->isOpen() ? 0 : rs_->recordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return cellText(index.row(), index.column());
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section < fieldCount() ? rs_->field(section).name : QString();
    return section + 1;
}

}  // namespace masters
