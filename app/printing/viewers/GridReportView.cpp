/*
 * Shows a GridReport in a table view without copying its cells. GridReportModel answers the view's
 * questions from the report's rows, shifted down by one because row 0 stands for the captions, and
 * keeps a small map of cell colours that lie over the row colours. GridReportView.setReport swaps
 * in a new model, then sets widths, hidden columns and merged caption cells. The other view
 * methods pass on to the model and do nothing, or give an empty result, before a report is set.
 */
#include "GridReportView.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/ui/Twips.h"

namespace printing {

GridReportModel::GridReportModel(const GridReport* report, QObject* parent)
    : QAbstractTableModel(parent), report_(report) {}

int GridReportModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for children of a cell, and a flat table has none. The added row is the
    // caption row.
    return parent.isValid() ? 0 : int(report_->rows.size()) + 1;
}

int GridReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(report_->captions.size()) + 5;
}

QString GridReportModel::text(int row, int col) const {
    // Positions outside the grid give an empty text, so callers may probe freely.
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return {};
    if (row == 0) return col >= 5 ? report_->captions[size_t(col - 5)] : QString();
    const auto& cells = report_->rows[size_t(row - 1)].cells;
    return size_t(col) < cells.size() ? cells[size_t(col)] : QString();
}

QColor GridReportModel::backColor(int row, int col) const {
    if (row <= 0 || col < 0 || row >= rowCount() || col >= columnCount()) return {};
    // A cell's own mark wins over the row colour, so it is looked up first.
    if (auto it = marks_.find(key(row, col)); it != marks_.end()) return it->second;
    const GridReportRow::Kind kind = report_->rows[size_t(row - 1)].kind;
    // Record rows have no colour, and neither has column 0 of a total row; the invalid QColor says
    // so.
    if (kind == GridReportRow::Record || col < 1) return {};
    return kind == GridReportRow::GrandTotal ? GridGrandTotalColour() : GridTotalColour();
}

void GridReportModel::setBackColor(int row, int col, const QColor& colour) {
    if (row <= 0 || col < 0 || row >= rowCount() || col >= columnCount()) return;
    if (colour.isValid())
        marks_[key(row, col)] = colour;
    else
        marks_.erase(key(row, col));
    const QModelIndex i = index(row, col);
    // Views repaint on this signal; naming the role tells them that just the background changed.
    emit dataChanged(i, i, {Qt::BackgroundRole});
}

QVariant GridReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = index.row(), c = index.column();
    switch (role) {
        case Qt::DisplayRole: {
            const QString t = text(r, c);
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        case Qt::BackgroundRole: {
            const QColor colour = backColor(r, c);
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        case Qt::TextAlignmentRole: {
            const bool right = c >= 5 && report_->right[size_t(c - 5)];
            return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

QVariant GridReportModel::headerData(int section, Qt::Orientation o, int role) const {
    // The header takes its captions from row 0, the row the view hides.
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return text(0, section);
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter | Qt::TextWordWrap);
    return QAbstractTableModel::headerData(section, o, role);
}

GridReportView::GridReportView(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the grid for the next control instead of moving from cell to cell.
    setTabKeyNavigation(false);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
}

void GridReportView::setReport(const GridReport* report) {
    auto* old = model_;
    // The new model is set before the old one is deleted, so the view does not hold a dead pointer
    // in between. Colour marks live in the model and go with the old one.
    model_ = new GridReportModel(report, this);
    setModel(model_);
    delete old;
    const GridReport& g = *report;
    for (size_t k = 0; k < g.captions.size(); ++k)
        setColumnWidth(int(k) + 5, ui::twipsToPixels(g.widthTwips[k]));
    // The raw group value, the raw sub-group value and the total mark stay readable through
    // textMatrix though hidden.
    for (int c : {0, 2, 4}) setColumnHidden(c, true);
    setColumnHidden(1, !g.grouped);
    setColumnHidden(3, !g.grouped || !g.subGrouped);
    setRowHidden(0, true);
    horizontalHeader()->setFixedHeight(ui::twipsToPixels(600));
    // Equal neighbours of the caption columns show as one cell.
    const int n = int(g.rows.size());
    for (int c = 0; c < 4; ++c) {
        int start = 1;
        // Looks for runs of equal cells; grid row r is report row r - 1. If grid rows 1 to 3 are
        // equal and 4 differs, the run closes at r = 4 with a span of 3 from row 1. The extra step
        // r = n + 1 closes the last run, and r > n is tested first so that no row past the end is
        // read.
        for (int r = 2; r <= n + 1; ++r) {
            const bool end = r > n || g.rows[size_t(r - 1)].cells[size_t(c)] !=
                                          g.rows[size_t(start - 1)].cells[size_t(c)];
            if (!end) continue;
            // A run of one row needs no span.
            if (r - start > 1) setSpan(start, c, r - start, 1);
            start = r;
        }
    }
}

int GridReportView::rows() const {
    return model_ ? model_->rowCount() : 0;
}

int GridReportView::cols() const {
    return model_ ? model_->columnCount() : 0;
}

QString GridReportView::textMatrix(int row, int col) const {
    return model_ ? model_->text(row, col) : QString();
}

double GridReportView::colWidth(int col) const {
    if (col < 0 || col >= cols() || isColumnHidden(col)) return 0;
    return ui::pixelsToTwips(columnWidth(col));
}

QColor GridReportView::cellBackColor(int row, int col) const {
    return model_ ? model_->backColor(row, col) : QColor();
}

void GridReportView::setCellBackColor(int row, int col, const QColor& colour) {
    if (model_) model_->setBackColor(row, col, colour);
}

void GridReportView::setCurrent(int row, int col) {
    // As on the screens' grids, code that sets the current cell is not told of it.
    const QSignalBlocker block(this);
    // currentChanged below still runs, but the signal it emits is dropped.
    if (model_) setCurrentIndex(model_->index(row, col));
}

void GridReportView::setTopRow(int row) {
    if (!model_ || rows() == 0) return;
    row = std::clamp(row, 0, rows() - 1);
    int col = 0;
    while (col < cols() && isColumnHidden(col)) ++col;
    // Scrolling to a hidden cell has no effect, so a visible column is needed; with none there is
    // nothing to scroll.
    if (col >= cols()) return;
    scrollTo(model_->index(row, col), QAbstractItemView::PositionAtTop);
}

void GridReportView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The base class does its own work on the move first, so listeners find the view up to date.
    QTableView::currentChanged(current, previous);
    emit currentCellChanged(
        current.isValid() ? current.row() : -1, current.isValid() ? current.column() : -1,
        previous.isValid() ? previous.row() : -1, previous.isValid() ? previous.column() : -1);
}

}  // namespace printing
