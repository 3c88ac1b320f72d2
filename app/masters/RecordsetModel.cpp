#include "RecordsetModel.h"

#include "Conversions.h"

namespace masters {

RecordsetModel::RecordsetModel(std::shared_ptr<db::Recordset> rs, QObject* parent)
    : QAbstractTableModel(parent) {
    setRecordset(std::move(rs));
}

void RecordsetModel::setRecordset(std::shared_ptr<db::Recordset> rs) {
    setRows(std::make_shared<BufferedRows>(std::move(rs)));
}

void RecordsetModel::setRows(std::shared_ptr<ListRows> rows) {
    beginResetModel();
    rows_ = rows ? std::move(rows) : std::make_shared<BufferedRows>(nullptr);
    masked_.assign(size_t(rows_->fieldCount()), false);
    for (int f = 0; f < rows_->fieldCount(); ++f)
        masked_[size_t(f)] = isPasswordColumn(rows_->field(f).name);
    shownRows_ = rows_->rowCount();
    endResetModel();
}

void RecordsetModel::refresh() {
    setRows(rows_);
}

void RecordsetModel::rowsGrew() {
    const int now = rows_->rowCount();
    if (now <= shownRows_) return;
    beginInsertRows({}, shownRows_, now - 1);
    shownRows_ = now;
    endInsertRows();
}

bool RecordsetModel::isPasswordColumn(const QString& name) {
    const QString n = name.trimmed();
    return n.compare(QLatin1String("passwd"), Qt::CaseInsensitive) == 0 ||
           n.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}

int RecordsetModel::fieldCount() const {
    return rows_->fieldCount();
}

QString RecordsetModel::cellText(int row, int field) const {
    const QString text = core::ToStr(rows_->cell(row, field));
    if (masked_[size_t(field)] && !text.isEmpty()) return QString(text.size(), QLatin1Char('*'));
    return text;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

bool RecordsetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !rows_->countKnown();
}

void RecordsetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) return;
    rows_->readMore();
    rowsGrew();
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
        return section < fieldCount() ? rows_->field(section).name : QString();
    return section + 1;
}

}  // namespace masters
