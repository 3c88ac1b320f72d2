#include "MultiSelectModel.h"

#include <QColor>
#include <QFont>

#include "Conversions.h"
#include "RecordsetModel.h"

namespace masters {

MultiSelectModel::MultiSelectModel(QObject* parent)
    : QAbstractTableModel(parent), rs_(std::make_shared<db::Recordset>()) {}

void MultiSelectModel::setRecordset(std::shared_ptr<db::Recordset> rs, int codeField,
                                    bool editColumn, int shownFields) {
    beginResetModel();
    rs_ = rs ? std::move(rs) : std::make_shared<db::Recordset>();
    codeField_ = codeField;
    editColumn_ = editColumn;
    const int fields = rs_->isOpen() ? rs_->fieldCount() : 0;
    dataColumns_ = shownFields > 0 ? qMin(shownFields, fields) : fields;
    marks_.assign(size_t(rs_->isOpen() ? rs_->recordCount() : 0), false);
    endResetModel();
}

QString MultiSelectModel::code(int row) const {
    if (codeField_ < 0 || codeField_ >= rs_->fieldCount()) return {};
    return core::ToStr(rs_->cell(row, codeField_));
}

QString MultiSelectModel::cellText(int row, int column) const {
    if (column < dataColumns_) {
        const QString text = core::ToStr(rs_->cell(row, column));
        if (RecordsetModel::isPasswordColumn(rs_->field(column).name) && !text.isEmpty())
            return QString(text.size(), QLatin1Char('*'));
        return text;
    }
    if (column == editColumn()) return editValue(code(row));
    if (column == markColumn()) return marks_[size_t(row)] ? QStringLiteral("*") : QString();
    return {};
}

void MultiSelectModel::setMarked(int row, bool marked) {
    if (marks_[size_t(row)] == marked) return;
    marks_[size_t(row)] = marked;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void MultiSelectModel::clearMarks() {
    std::fill(marks_.begin(), marks_.end(), false);
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void MultiSelectModel::setEditValue(const QString& code, const QString& value) {
    edits_.insert(code.toCaseFolded(), value);
}

int MultiSelectModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(marks_.size());
}

int MultiSelectModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : markColumn() + 1;
}

QVariant MultiSelectModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cellText(index.row(), index.column());
        case Qt::ForegroundRole:
            return marks_[size_t(index.row())] ? QColor(243, 133, 191) : QColor(0, 0, 0);
        case Qt::FontRole:
            if (marks_[size_t(index.row())]) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        default:
            return {};
    }
}

bool MultiSelectModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != editColumn()) return false;
    setEditValue(code(index.row()), value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags MultiSelectModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == editColumn()) f |= Qt::ItemIsEditable;
    return f;
}

QVariant MultiSelectModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return section < dataColumns_ ? rs_->field(section).name : QString();
}

}  // namespace masters
