/*
 * Serves a list to a view from a ListRows, with an optional edit column and a mark column after
 * the data. setRows puts a list in place inside a model reset; later reads go through fetchMore
 * and rowsGrew, which announce the rows past shownRows_. Whether a row is marked comes from two
 * sets of row numbers laid over the codes given to setRows, and cellText, data and setMarked all
 * ask isMarked for it.
 */
#include "MultiSelectModel.h"

#include <QColor>
#include <QFont>

#include "Conversions.h"
#include "RecordsetModel.h"

namespace masters {

MultiSelectModel::MultiSelectModel(QObject* parent)
    : QAbstractTableModel(parent), rows_(std::make_shared<BufferedRows>(nullptr)) {}

void MultiSelectModel::setRecordset(std::shared_ptr<db::Recordset> rs, int codeField,
                                    bool editColumn, int shownFields) {
    setRows(std::make_shared<BufferedRows>(std::move(rs)), codeField, editColumn, shownFields);
}

void MultiSelectModel::setRows(std::shared_ptr<ListRows> rows, int codeField, bool editColumn,
                               int shownFields, QSet<QString> markedCodes) {
    beginResetModel();
    // A null pointer is replaced by BufferedRows on no recordset, so the methods below can use
    // rows_ for any list given.
    rows_ = rows ? std::move(rows) : std::make_shared<BufferedRows>(nullptr);
    codeField_ = codeField;
    editColumn_ = editColumn;
    const int fields = rows_->fieldCount();
    // With shownFields 3 of 5 fields, columns 0 to 2 hold data, the edit column is 3 and the mark
    // column 4; without an edit column the mark column is 3.
    dataColumns_ = shownFields > 0 ? qMin(shownFields, fields) : fields;
    // Marks by row number mean nothing in another list, so they go. edits_ is left alone: its
    // values are found by code and still fit after a re-reading.
    marked_.clear();
    unmarked_.clear();
    markedCodes_.clear();
    for (const QString& c : markedCodes) markedCodes_.insert(c.toCaseFolded());
    shownRows_ = rows_->rowCount();
    endResetModel();
}

void MultiSelectModel::rowsGrew() {
    const int now = rows_->rowCount();
    if (now <= shownRows_) return;
    // shownRows_ is the count the view was told, so it changes only between begin and end. Growing
    // from 50 to 80 inserts rows 50 to 79.
    beginInsertRows({}, shownRows_, now - 1);
    shownRows_ = now;
    endInsertRows();
}

bool MultiSelectModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && rows_ && !rows_->countKnown();
}

void MultiSelectModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !rows_) return;
    rows_->readMore();
    rowsGrew();
}

QString MultiSelectModel::code(int row) const {
    // Checked against all fields, not dataColumns_, since the code may sit in a field the view
    // does not show.
    if (codeField_ < 0 || codeField_ >= rows_->fieldCount()) return {};
    return core::ToStr(rows_->cell(row, codeField_));
}

QString MultiSelectModel::cellText(int row, int column) const {
    if (column < dataColumns_) {
        const QString text = core::ToStr(rows_->cell(row, column));
        if (RecordsetModel::isPasswordColumn(rows_->field(column).name) && !text.isEmpty())
            return QString(text.size(), QLatin1Char('*'));
        return text;
    }
    if (column == editColumn()) return editValue(code(row));
    if (column == markColumn()) return isMarked(row) ? QStringLiteral("*") : QString();
    return {};
}

// A row's own mark wins, then its own unmark, then its code. If rows 2 and 5 both carry the marked
// code "A1", setMarked(2, false) puts row 2 in unmarked_ and row 5 stays marked.
bool MultiSelectModel::isMarked(int row) const {
    if (marked_.contains(row)) return true;
    if (markedCodes_.isEmpty() || unmarked_.contains(row)) return false;
    return markedCodes_.contains(code(row).toCaseFolded());
}

void MultiSelectModel::setMarked(int row, bool marked) {
    if (isMarked(row) == marked) return;
    if (marked) {
        marked_.insert(row);
        unmarked_.remove(row);
    } else {
        marked_.remove(row);
        unmarked_.insert(row);
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void MultiSelectModel::clearMarks() {
    marked_.clear();
    unmarked_.clear();
    markedCodes_.clear();
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void MultiSelectModel::setEditValue(const QString& code, const QString& value) {
    // Folded as in editValue, so "ab1" and "AB1" share one value.
    edits_.insert(code.toCaseFolded(), value);
}

int MultiSelectModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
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
            return isMarked(index.row()) ? QColor(243, 133, 191) : QColor(0, 0, 0);
        case Qt::FontRole:
            if (isMarked(index.row())) {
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
    return section < dataColumns_ ? rows_->field(section).name : QString();
}

}  // namespace masters
