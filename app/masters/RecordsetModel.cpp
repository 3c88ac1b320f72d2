/*
 * Shows a list either from its top, out of rows_, or from its end, out of tail_, whose rows run
 * backwards. While tail_ is set, source() and listRow() send cell reads to it and turn the row
 * number round; otherwise view rows are list rows. shownRows_ is the count last announced to the
 * view and changes only between begin and end signals, so that the mapping and the view agree.
 * numberTheEnd and showFromTop lead back to rows_.
 */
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
    // Worked out once per list, so cellText need not compare field names for each cell.
    masked_.assign(size_t(rows_->fieldCount()), false);
    for (int f = 0; f < rows_->fieldCount(); ++f)
        masked_[size_t(f)] = isPasswordColumn(rows_->field(f).name);
    tail_.reset();
    shownRows_ = rows_->rowCount();
    endResetModel();
}

void RecordsetModel::refresh() {
    setRows(rows_);
}

void RecordsetModel::rowsGrew() {
    // The rows from the top may grow while the end is shown; replaceRows(nullptr) takes up their
    // count later.
    if (tail_) return;
    const int now = rows_->rowCount();
    if (now <= shownRows_) return;
    beginInsertRows({}, shownRows_, now - 1);
    shownRows_ = now;
    endInsertRows();
}

void RecordsetModel::replaceRows(std::shared_ptr<ListRows> tail) {
    // The old rows leave before tail_ changes, because source() and listRow() depend on it.
    if (shownRows_ > 0) {
        beginRemoveRows({}, 0, shownRows_ - 1);
        shownRows_ = 0;
        endRemoveRows();
    }
    tail_ = std::move(tail);
    const int now = tail_ ? tail_->rowCount() : rows_->rowCount();
    if (now > 0) {
        beginInsertRows({}, 0, now - 1);
        shownRows_ = now;
        endInsertRows();
    }
}

void RecordsetModel::showFromEnd(std::shared_ptr<ListRows> tail) {
    if (tail) replaceRows(std::move(tail));
}

void RecordsetModel::showFromTop() {
    if (tail_) replaceRows(nullptr);
}

int RecordsetModel::growAtTop() {
    if (!tail_ || tail_->countKnown()) return 0;
    if (!tail_->readMore() || tail_->orderUnsure()) return 0;
    const int added = tail_->rowCount() - shownRows_;
    if (added <= 0) return 0;
    // With 20 rows shown and 35 read, 15 go in above. Old view row 0 is now row 15, and
    // listRow(15) = 35 - 1 - 15 = 19, the same tail row as before.
    beginInsertRows({}, 0, added - 1);
    shownRows_ += added;
    endInsertRows();
    return added;
}

bool RecordsetModel::endWaitsForCount() const {
    return tail_ && (tail_->countKnown() || tail_->orderUnsure());
}

int RecordsetModel::numberTheEnd() {
    if (!tail_) return 0;
    const int rows = rows_->count();
    const int added = rows - shownRows_;
    // The rows above those shown come in (or, where rows were deleted meanwhile, go)
    // at the top; the rows shown stay the view's rows, now the whole list's.
    if (added > 0) {
        // Of 100 rows with 20 shown, 80 go in above and old view row 0 becomes row 80. tail_ is
        // dropped between the signals, since from then on cells are read from rows_ by plain row
        // number.
        beginInsertRows({}, 0, added - 1);
        tail_.reset();
        shownRows_ = rows;
        endInsertRows();
    } else if (added < 0) {
        beginRemoveRows({}, 0, -added - 1);
        tail_.reset();
        shownRows_ = rows;
        endRemoveRows();
    } else {
        tail_.reset();
    }
    // The cells now come from rows_ and the row headers turn from blank to numbers, so both are
    // announced anew.
    if (shownRows_ > 0) {
        emit headerDataChanged(Qt::Vertical, 0, shownRows_ - 1);
        emit dataChanged(index(0, 0), index(shownRows_ - 1, columnCount() - 1));
    }
    return added;
}

db::Recordset RecordsetModel::rowAsRecordset(int row) const {
    if (row < 0 || row >= shownRows_) return db::Recordset(rows_->fields(), {});
    return source().rowAsRecordset(listRow(row));
}

bool RecordsetModel::isPasswordColumn(const QString& name) {
    // Only the whole name counts, outer blanks and case ignored: " Passwd " is masked, "password2"
    // is not.
    const QString n = name.trimmed();
    return n.compare(QLatin1String("passwd"), Qt::CaseInsensitive) == 0 ||
           n.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}

int RecordsetModel::fieldCount() const {
    return rows_->fieldCount();
}

QString RecordsetModel::cellText(int row, int field) const {
    const QString text = core::ToStr(source().cell(listRow(row), field));
    if (masked_[size_t(field)] && !text.isEmpty()) return QString(text.size(), QLatin1Char('*'));
    return text;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

bool RecordsetModel::canFetchMore(const QModelIndex& parent) const {
    // Views fetch at their bottom, which is already the list's end while tail_ is set; growth then
    // comes from growAtTop.
    return !parent.isValid() && !tail_ && !rows_->countKnown();
}

void RecordsetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || tail_) return;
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
    // Rows read from the end have no numbers until the count gives them theirs.
    if (tail_) return QString();
    return section + 1;
}

}  // namespace masters
