/*
 * Feeds a table view from a row count and a function, so that no cell text is stored. setRows()
 * hands over both; the view then calls data(), which goes through text() to the function when it
 * wants a cell's text. RowsView() builds the matching view, and stripes are only a background
 * colour worked out from the row number.
 */
#include "RowsModel.h"

#include <QHeaderView>
#include <QTableView>

#include "Twips.h"

namespace ui {

RowsModel::RowsModel(QStringList captions, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions)) {}

void RowsModel::setRows(int count, CellText text) {
    beginResetModel();
    rows_ = std::max(count, 0);
    text_ = std::move(text);
    endResetModel();
}

void RowsModel::setStripes(const QColor& colour, int rows) {
    stripe_ = colour;
    stripedRows_ = rows;
    // The whole table is announced, not only the striped rows, so that rows which lose their shade
    // are redrawn too.
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

QString RowsModel::text(int row, int col) const {
    // Calling an empty std::function would throw, so rows set without one read as blank.
    if (row < 0 || row >= rows_ || col < 0 || col >= columnCount() || !text_) return QString();
    return text_(row, col);
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(captions_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    // With stripedRows_ at 5, rows 0, 2 and 4 are shaded.
    if (role == Qt::BackgroundRole && stripe_.isValid() && index.row() < stripedRows_ &&
        index.row() % 2 == 0)
        return stripe_;
    return {};
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return captions_.value(section);
    return {};
}

QTableView* RowsView(QWidget* parent, RowsModel* model, const std::vector<int>& widthsInTwips) {
    auto* view = new QTableView(parent);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // The columns exist only once the model is set; widths given before that would have no effect.
    view->setModel(model);
    for (size_t c = 0; c < widthsInTwips.size(); ++c)
        view->setColumnWidth(int(c), twipsToPixels(widthsInTwips[c]));
    return view;
}

}  // namespace ui
