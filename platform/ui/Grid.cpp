/*
 * A table widget whose first fixed row and column are shown by the frozen headers while their
 * cells stay hidden in the table and hold the values. Writes go through ensureCell, which creates
 * cells on demand; the model's change signals then run syncHeaders, which copies the hidden cells
 * into the headers. Sizes cross the interface in twips and are turned into pixels at the widget.
 * The current row and column are kept in the grid's own fields, which may point at a hidden cell,
 * and the overlaid editor is placed and committed by them.
 */
#include "Grid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <map>

#include "Twips.h"

namespace ui {

namespace {
// Values private to the grid, stored on the items beside their text. The row value sits on the
// cell in column 0, the cell value on the cell itself.
constexpr int kRowDataRole = Qt::UserRole + 1;
constexpr int kCellDataRole = Qt::UserRole + 2;
// Carries the column an editor was placed over, from placeEditor to commitEditor.
constexpr const char* kTagProperty = "Tag";
const Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}  // namespace

namespace {

// The frozen header of the first fixed row: a merge across that row draws its
// first section's text once over the joined columns, as the cells below span.
class SpanningHeader : public QHeaderView {
public:
    explicit SpanningHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    void setSpan(int first, int count) {
        // Two spans must not overlap, or a section would belong to both, so each one that touches
        // the new range goes first. With columns 2 to 4 joined, setSpan(4, 2) meets the old span
        // at column 4 and removes it whole. A count of 1 only removes.
        for (auto it = spans_.begin(); it != spans_.end();)
            it = it->first < first + std::max(count, 1) && first < it->first + it->second
                     ? spans_.erase(it)
                     : std::next(it);
        if (count > 1) spans_[first] = count;
        viewport()->update();
    }
    void clearSpans() {
        spans_.clear();
        viewport()->update();
    }
    void dropFrom(int cols) {
        // A span that reaches past the last column is dropped, not shortened: with 4 columns left,
        // one of 2 starting at column 3 ends at 5 and goes.
        for (auto it = spans_.begin(); it != spans_.end();)
            it = it->first + it->second > cols ? spans_.erase(it) : std::next(it);
    }
    // Only the first column of a span reports its count; a column further inside it answers 1,
    // like an unmerged one.
    int spanAt(int first) const {
        const auto it = spans_.find(first);
        return it == spans_.end() ? 1 : it->second;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        for (const auto& [first, count] : spans_) {
            if (logical < first || logical >= first + count) continue;
            const int last = first + count - 1;
            // The joined rectangle runs from the left edge of the first section to the right edge
            // of the last, so each slice draws the text at the same place and the pieces fit
            // together.
            const int left = sectionViewportPosition(first);
            const int right = sectionViewportPosition(last) + sectionSize(last);
            painter->save();
            // Each section paints its slice of the joined one, so a scrolled span
            // still shows its part.
            painter->setClipRect(rect);
            QHeaderView::paintSection(painter, QRect(left, rect.top(), right - left, rect.height()),
                                      first);
            painter->restore();
            return;
        }
        QHeaderView::paintSection(painter, rect, logical);
    }

private:
    std::map<int, int> spans_;
};

SpanningHeader* spanningHeader(const QTableWidget* grid) {
    // The class has no Q_OBJECT macro, so qobject_cast cannot be used for it.
    return dynamic_cast<SpanningHeader*>(grid->horizontalHeader());
}

}  // namespace

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    // The header must be replaced before the settings below, which would otherwise go to the
    // default one.
    setHorizontalHeader(new SpanningHeader(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the grid, as it leaves any other control.
    setTabKeyNavigation(false);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(kDefaultAlignment);

    // Moves made by the user arrive here; setCurrent blocks this signal and writes the fields
    // itself.
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { onCurrentCellChanged(r, c); });
    // Each change to a cell comes through here, so code that edits a fixed cell need not refresh
    // the header itself.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& tl, const QModelIndex& br) {
                syncHeaders(tl.row(), br.row(), tl.column(), br.column());
            });
    // A new or removed row shifts the rows after it, so the whole fixed column is copied again.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this] { syncHeaders(0, rows() - 1, 0, 0); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this,
            [this] { syncHeaders(0, rows() - 1, 0, 0); });

    // Rows come before columns: while there are no columns, refreshFixed skips the width list,
    // which setCols has yet to fill.
    setRows(2);
    setCols(2);
    refreshFixed();
}

// ---- size ----

void Grid::setRows(int n) {
    n = std::max(n, 0);
    const int before = rowCount();
    setRowCount(n);
    // Only rows just added are touched, so an older row hidden by a height of 0 stays hidden.
    for (int r = before; r < n; ++r) setRowHidden(r, r == 0 && fixedRows_ >= 1);
    refreshFixed();
}

void Grid::setCols(int n) {
    n = std::max(n, 0);
    setColumnCount(n);
    if (auto* h = spanningHeader(this)) h->dropFrom(n);
    // New columns start with width -1 (never set) and alignment 0 (none chosen). Both lists need
    // their new size before applyColWidth and refreshFixed index them.
    widths_.resize(size_t(n), -1.0);
    colAlign_.resize(size_t(n), 0);
    for (int c = 0; c < n; ++c) applyColWidth(c);
    refreshFixed();
}

void Grid::setFixedRows(int n) {
    fixedRows_ = std::max(n, 0);
    refreshFixed();
}

void Grid::setFixedCols(int n) {
    fixedCols_ = std::max(n, 0);
    // Column 0 changes places between the table and the vertical header when the count passes
    // between 0 and 1, so its width has to be applied again.
    for (int c = 0; c < cols(); ++c) applyColWidth(c);
    refreshFixed();
}

void Grid::refreshFixed() {
    // The first fixed row and column stand in the frozen headers; their cells stay
    // in the table, hidden, as the one place that holds their values.
    horizontalHeader()->setVisible(fixedRows_ >= 1);
    // This must come before applyColWidth(0), which hides the header again when column 0 has width
    // 0.
    verticalHeader()->setVisible(fixedCols_ >= 1);
    if (rows() > 0) setRowHidden(0, fixedRows_ >= 1);
    if (cols() > 0) applyColWidth(0);
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < cols(); ++c)
            if (auto* it = cell(r, c))
                styleCell(it, r, c);
            else if (isFixed(r, c))
                ensureCell(r, c);
    // Header items are filled last, from fixed cells that exist by now.
    syncHeaders(0, rows() - 1, 0, cols() - 1);
}

// ---- cells ----

QTableWidgetItem* Grid::cell(int row, int col) const {
    // Out-of-range positions give null, as does a cell that was never written, so callers have one
    // check for both.
    if (row < 0 || col < 0 || row >= rows() || col >= cols()) return nullptr;
    return item(row, col);
}

// Returns the cell, creating it if needed, or null when the position is outside the table. A new
// item takes its look before setItem, while it belongs to no table, so these steps do not each
// raise a change signal.
QTableWidgetItem* Grid::ensureCell(int row, int col) {
    if (row < 0 || col < 0 || row >= rows() || col >= cols()) return nullptr;
    if (auto* it = item(row, col)) return it;
    auto* it = new QTableWidgetItem;
    if (isFixed(row, col)) {
        it->setBackground(palette().button());
    } else if (colAlign_[size_t(col)] != 0) {
        // The alignment chosen for the column reaches cells created after setColAlignment ran.
        it->setTextAlignment(Qt::Alignment(colAlign_[size_t(col)]));
    } else {
        it->setTextAlignment(kDefaultAlignment);
    }
    styleCell(it, row, col);
    setItem(row, col, it);
    return it;
}

void Grid::styleCell(QTableWidgetItem* it, int row, int col) {
    const Qt::ItemFlags flags =
        isFixed(row, col) ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Setting flags on an item in the table raises a change signal even for equal flags, and that
    // would run syncHeaders for each cell of a refresh.
    if (it->flags() != flags) it->setFlags(flags);
}

QString Grid::textMatrix(int row, int col) const {
    auto* it = cell(row, col);
    return it ? it->text() : QString();
}

void Grid::setTextMatrix(int row, int col, const QString& text) {
    // Writing outside the table does nothing.
    if (auto* it = ensureCell(row, col)) it->setText(text);
}

QVariant Grid::cellData(int row, int col) const {
    auto* it = cell(row, col);
    return it ? it->data(kCellDataRole) : QVariant();
}

void Grid::setCellData(int row, int col, const QVariant& data) {
    if (auto* it = ensureCell(row, col)) it->setData(kCellDataRole, data);
}

qint64 Grid::rowData(int row) const {
    auto* it = cell(row, 0);
    // 0 stands both for a row without a value and for a row outside the table.
    return it ? it->data(kRowDataRole).toLongLong() : 0;
}

void Grid::setRowData(int row, qint64 data) {
    // The value goes with the cell in column 0: it moves when rows are inserted above and is lost
    // when that cell is deleted.
    if (auto* it = ensureCell(row, 0)) it->setData(kRowDataRole, data);
}

// ---- the current cell ----

void Grid::setRow(int row) {
    setCurrent(row, currentCol_);
}
void Grid::setCol(int col) {
    setCurrent(currentRow_, col);
}

void Grid::setCurrent(int row, int col) {
    // The position is stored as given, even if hidden or out of range. A hidden header cell can
    // thus be current here while the view's own current cell stays where it was.
    currentRow_ = row;
    currentCol_ = col;
    // The view marks a data cell as current, but the system's code walks cells by
    // setting the current one, so the view must not scroll with it.
    if (row >= 0 && col >= 0 && row < rows() && col < cols() && !isRowHidden(row) &&
        !isColumnHidden(col)) {
        const bool scroll = hasAutoScroll();
        setAutoScroll(false);
        // With signals blocked, a move made by code is not reported to listeners of the table's
        // signals.
        const QSignalBlocker block(this);
        setCurrentCell(row, col);
        setAutoScroll(scroll);
    }
}

void Grid::onCurrentCellChanged(int row, int col) {
    // The view reports -1 when it has no current cell; the last position is kept then.
    if (row < 0 || col < 0) return;
    currentRow_ = row;
    currentCol_ = col;
}

// ---- rows ----

void Grid::addItem(const QString& tabSeparated, int before) {
    // A negative or too large position appends the row.
    const int at = (before < 0 || before > rows()) ? rows() : before;
    insertRow(at);
    const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
    // Surplus parts are dropped and missing ones leave their cells uncreated: "a", "b", "c" in a
    // table of 2 columns keeps "a" and "b".
    for (int c = 0; c < cols() && c < parts.size(); ++c) setTextMatrix(at, c, parts[c]);
    // Fixed cells must exist even without text, since ensureCell gives them their button
    // background.
    for (int c = 0; c < cols(); ++c)
        if (isFixed(at, c)) ensureCell(at, c);
}

void Grid::removeItem(int row) {
    if (row >= 0 && row < rows()) removeRow(row);
}

void Grid::clearCells() {
    // Spans are not part of the contents, so the table's and the header's are cleared separately.
    clearSpans();
    if (auto* h = spanningHeader(this)) h->clearSpans();
    clearContents();
    // clearContents deleted the fixed cells too; this creates them again and blanks the headers.
    refreshFixed();
}

void Grid::clearData() {
    // takeItem hands over ownership, so the item is deleted here; for an empty cell it returns
    // null, which delete ignores. Row values survive when column 0 is fixed, because the loop
    // starts after it.
    for (int r = fixedRows_; r < rows(); ++r)
        for (int c = fixedCols_; c < cols(); ++c) delete takeItem(r, c);
}

// ---- widths and heights ----

void Grid::applyColWidth(int col) {
    // A width is in one of three states: -1 was never set and keeps the widget's own width, 0
    // hides the column, and a positive number is the width in twips.
    const double w = widths_[size_t(col)];
    if (col == 0 && fixedCols_ >= 1) {
        // The table's column 0 stays hidden whatever its width, because the vertical header shows
        // it; the width goes to that header.
        setColumnHidden(0, true);
        if (w >= 0) {
            verticalHeader()->setFixedWidth(twipsToPixels(w));
            verticalHeader()->setVisible(w > 0);
        }
        return;
    }
    if (w == 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    // A small positive width that rounds to 0 pixels still shows as 1, since only 0 means hidden.
    if (w > 0) setColumnWidth(col, std::max(1, twipsToPixels(w)));
}

double Grid::colWidth(int col) const {
    if (col < 0 || col >= cols()) return 0;
    const double w = widths_[size_t(col)];
    // A width that was set is returned as given, without the rounding of a trip through pixels.
    // Otherwise the width on screen is measured.
    if (w >= 0) return w;
    if (col == 0 && fixedCols_ >= 1) return pixelsToTwips(verticalHeader()->width());
    return isColumnHidden(col) ? 0 : pixelsToTwips(columnWidth(col));
}

void Grid::setColWidth(int col, double twips) {
    if (col < 0 || col >= cols()) return;
    // A negative width becomes 0 and hides the column, so this call cannot bring back the
    // never-set state.
    widths_[size_t(col)] = std::max(0.0, twips);
    applyColWidth(col);
}

bool Grid::isColumnShown(int col) const {
    if (col == 0 && fixedCols_ >= 1) return verticalHeader()->isVisible();
    return col >= 0 && col < cols() && !isColumnHidden(col);
}

double Grid::rowHeight(int row) const {
    // Row 0 is hidden in the table when it is fixed, so its height is the header's.
    if (row == 0 && fixedRows_ >= 1) return pixelsToTwips(horizontalHeader()->height());
    if (row < 0 || row >= rows() || isRowHidden(row)) return 0;
    return pixelsToTwips(QTableWidget::rowHeight(row));
}

void Grid::setRowHeight(int row, double twips) {
    const int px = std::max(1, twipsToPixels(twips));
    if (row == 0 && fixedRows_ >= 1) {
        horizontalHeader()->setFixedHeight(px);
        return;
    }
    if (row < 0 || row >= rows()) return;
    // Height 0 hides the row, as a filter hides rows: the header's least section
    // height would keep a row of 0 pixels a line high.
    setRowHidden(row, twips <= 0);
    // A row being hidden keeps its former pixel height in the table.
    if (twips > 0) QTableWidget::setRowHeight(row, px);
}

// ---- alignment, colours, fonts, spans ----

void Grid::setColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= cols()) return;
    // Kept for cells created later; the loop below also creates the column's missing data cells.
    // Fixed rows keep their own alignment.
    colAlign_[size_t(col)] = int(alignment);
    for (int r = fixedRows_; r < rows(); ++r)
        if (auto* it = ensureCell(r, col)) it->setTextAlignment(alignment);
}

Qt::Alignment Grid::cellAlignment(int row, int col) const {
    auto* it = cell(row, col);
    return it ? Qt::Alignment(it->textAlignment()) : kDefaultAlignment;
}

void Grid::setCellAlignment(int row, int col, Qt::Alignment alignment) {
    if (auto* it = ensureCell(row, col)) it->setTextAlignment(alignment);
}

QColor Grid::cellBackColor(int row, int col) const {
    auto* it = cell(row, col);
    const QVariant v = it ? it->data(Qt::BackgroundRole) : QVariant();
    // Without a colour of its own the cell answers with an invalid QColor, so callers can tell
    // unset from black.
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

void Grid::setCellBackColor(int row, int col, const QColor& colour) {
    if (auto* it = ensureCell(row, col)) it->setBackground(colour);
}

QColor Grid::cellForeColor(int row, int col) const {
    auto* it = cell(row, col);
    const QVariant v = it ? it->data(Qt::ForegroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

void Grid::setCellForeColor(int row, int col, const QColor& colour) {
    if (auto* it = ensureCell(row, col)) it->setForeground(colour);
}

QFont Grid::cellFont(int row, int col) const {
    auto* it = cell(row, col);
    return it ? it->font() : font();
}

void Grid::setCellFont(int row, int col, const QFont& f) {
    if (auto* it = ensureCell(row, col)) it->setFont(f);
}

void Grid::setCellFontBold(int row, int col, bool bold) {
    if (auto* it = ensureCell(row, col)) {
        QFont f = it->font();
        f.setBold(bold);
        it->setFont(f);
    }
}

void Grid::setRowBackColor(int row, const QColor& colour) {
    // Creates the row's missing cells, so that the colour covers empty ones too.
    for (int c = 0; c < cols(); ++c) setCellBackColor(row, c, colour);
}

void Grid::mergeCells(int row, int col, int rowSpan, int colSpan) {
    if (row < 0 || col < 0 || row >= rows() || col >= cols()) return;
    // Spans are cut at the table's edge: 4 rows asked for at row 3 of 5 become 2. The clamp needs
    // its upper bound to be at least 1, which the range check above ensures.
    rowSpan = std::clamp(rowSpan, 1, rows() - row);
    colSpan = std::clamp(colSpan, 1, cols() - col);
    setSpan(row, col, rowSpan, colSpan);
    // Row 0 is hidden in the table when fixed, so its merge has to be drawn by the header as well.
    if (row == 0 && fixedRows_ >= 1)
        if (auto* h = spanningHeader(this)) h->setSpan(col, colSpan);
}

int Grid::headerSpan(int col) const {
    const auto* h = spanningHeader(this);
    return h ? h->spanAt(col) : 1;
}

void Grid::syncHeaders(int firstRow, int lastRow, int firstCol, int lastCol) {
    // Calls that arrive while the headers are being written are ignored, so the copying cannot
    // start itself again.
    if (syncing_) return;
    syncing_ = true;
    // A missing source cell resets the header item, so no old text or colour is left behind.
    auto copy = [](const QTableWidgetItem* from, QTableWidgetItem* to) {
        to->setText(from ? from->text() : QString());
        to->setData(Qt::BackgroundRole, from ? from->data(Qt::BackgroundRole) : QVariant());
        to->setData(Qt::ForegroundRole, from ? from->data(Qt::ForegroundRole) : QVariant());
        to->setData(Qt::FontRole, from ? from->data(Qt::FontRole) : QVariant());
        to->setTextAlignment(from ? Qt::Alignment(from->textAlignment()) : kDefaultAlignment);
    };
    // Row 0 feeds the horizontal header, so a change that starts below it leaves that header
    // alone. The block for column 0 works the same way.
    if (fixedRows_ >= 1 && firstRow <= 0) {
        for (int c = std::max(firstCol, 0); c <= lastCol && c < cols(); ++c) {
            auto* h = horizontalHeaderItem(c);
            if (!h) {
                h = new QTableWidgetItem;
                setHorizontalHeaderItem(c, h);
            }
            copy(cell(0, c), h);
        }
    }
    if (fixedCols_ >= 1 && firstCol <= 0) {
        for (int r = std::max(firstRow, 0); r <= lastRow && r < rows(); ++r) {
            auto* h = verticalHeaderItem(r);
            if (!h) {
                h = new QTableWidgetItem;
                setVerticalHeaderItem(r, h);
            }
            copy(cell(r, 0), h);
        }
    }
    syncing_ = false;
}

// ---- painting and scrolling ----

void Grid::setRedraw(bool on) {
    redraw_ = on;
    setUpdatesEnabled(on);
    viewport()->setUpdatesEnabled(on);
    // Changes made while updates were off have not been painted, so the whole viewport is
    // repainted.
    if (on) viewport()->update();
}

int Grid::topRow() const {
    // rowAt gives -1 when no row lies at the top, as in an empty table. The answer is then the
    // first data row, held to the last row: 1 fixed row in a table of 1 row gives 0.
    const int r = rowAt(0);
    return r < 0 ? std::min(fixedRows_, std::max(rows() - 1, 0)) : r;
}

void Grid::setTopRow(int row) {
    if (rows() == 0) return;
    row = std::clamp(row, 0, rows() - 1);
    int col = 0;
    while (col < cols() && isColumnHidden(col)) ++col;
    // scrollTo ignores a hidden cell, so a shown column is needed to scroll by.
    if (col >= cols()) return;
    scrollTo(model()->index(row, col), QAbstractItemView::PositionAtTop);
}

bool Grid::rowIsVisible(int row) const {
    if (row < 0 || row >= rows() || isRowHidden(row)) return false;
    const int y = rowViewportPosition(row);
    // A row that shows only in part counts as visible.
    return y < viewport()->height() && y + QTableWidget::rowHeight(row) > 0;
}

void Grid::scrollByWheelPage(int rotation) {
    // Row 0 stands for the height of all rows when the page is estimated.
    const double rowTwips = rowHeight(0);
    if (rowTwips <= 0) return;
    int page = int(pixelsToTwips(height()) / rowTwips);
    // More rows fit than the table has, so there is nothing to page through.
    if (page > rows()) return;
    const int top = topRow();
    while (page > 0 && !rowIsVisible(top + page)) --page;
    // The loop above shrank the page until top + page is a row in view, so paging down puts that
    // row on top. With a 400-pixel grid, no frame, and a header and rows of 20 pixels, the page
    // starts at 20; from row 1 the last row in view is 19, so the page becomes 18 and row 19 goes
    // to the top. A positive rotation goes up and stops at the first data row.
    const int newTop =
        rotation > 0 ? std::max(fixedRows_, top - page) : std::min(rows() - 1, top + page);
    setTopRow(newTop);
}

// ---- geometry and the overlaid editor ----

QRect Grid::cellGeometry(int row, int col, const QWidget* relativeTo) const {
    // Without a widget to measure from, the result is in the parent's coordinates, which suit an
    // editor that is a sibling of the grid.
    if (!relativeTo) relativeTo = parentWidget() ? parentWidget() : this;
    QRect r;
    QPoint origin;
    // The hidden cells of a fixed row 0 have no place in the viewport, so the header's section
    // gives the rectangle.
    if (row == 0 && fixedRows_ >= 1) {
        auto* h = horizontalHeader();
        r = QRect(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height());
        origin = h->viewport()->mapTo(this, QPoint(0, 0));
    } else {
        r = visualRect(model()->index(row, col));
        origin = viewport()->mapTo(this, QPoint(0, 0));
    }
    r.translate(origin);
    if (relativeTo == this) return r;
    // The way over global coordinates works for a widget that is no ancestor of the grid.
    return QRect(relativeTo->mapFromGlobal(mapToGlobal(r.topLeft())), r.size());
}

double Grid::cellLeft() const {
    // The four cell measures are relative to the grid itself, in twips, and follow the current
    // cell.
    return pixelsToTwips(cellGeometry(currentRow_, currentCol_, this).x());
}
double Grid::cellTop() const {
    return pixelsToTwips(cellGeometry(currentRow_, currentCol_, this).y());
}
double Grid::cellWidth() const {
    return pixelsToTwips(cellGeometry(currentRow_, currentCol_, this).width());
}
double Grid::cellHeight() const {
    return pixelsToTwips(cellGeometry(currentRow_, currentCol_, this).height());
}

void Grid::placeEditor(QWidget* editor, double extraWidthTwips, double extraHeightTwips,
                       bool keepHeight) {
    if (!editor) return;
    // setParent hides a widget, so show() below is needed even for an editor that was visible.
    if (!editor->parentWidget() && parentWidget()) editor->setParent(parentWidget());
    // Measured in the editor's own parent, since setGeometry takes that parent's coordinates.
    const QRect r = cellGeometry(currentRow_, currentCol_, editor->parentWidget());
    const int w = r.width() + twipsToPixels(extraWidthTwips);
    const int h = keepHeight ? editor->height() : r.height() + twipsToPixels(extraHeightTwips);
    editor->setGeometry(r.x(), r.y(), w, h);
    editor->show();
    editor->raise();
    // Set before the focus moves, so a focus handler can already ask for the editor's column.
    editor->setProperty(kTagProperty, QString::number(currentCol_));
    if (editor->isVisible() && editor->isEnabled()) editor->setFocus(Qt::OtherFocusReason);
}

int Grid::editorColumn(const QWidget* editor) {
    if (!editor) return -1;
    bool ok = false;
    const int col = editor->property(kTagProperty).toString().toInt(&ok);
    // An editor that was never placed has no tag, and its text does not convert: -1.
    return ok ? col : -1;
}

void Grid::commitEditor(QWidget* editor, const QString& text) {
    const int col = editorColumn(editor);
    // The column comes from the tag but the row from the current cell, so the current row must
    // still be the one the editor was placed on. An editor without a tag writes nothing and is
    // only closed.
    if (col >= 0) setTextMatrix(currentRow_, col, text);
    cancelEditor(editor);
}

void Grid::cancelEditor(QWidget* editor) {
    if (editor) editor->hide();
    // The focus returns to the grid after a commit as well, since commitEditor ends here.
    setFocus(Qt::OtherFocusReason);
}

// ---- keys and wheel ----

void Grid::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    // Keys that carry text are sent out as a character code (13 for Enter, 27 for Esc) instead of
    // starting the table's search by typing. Arrow and page keys have no text and move the cell as
    // usual. Tab has text too but is left to the base class.
    if (!t.isEmpty() && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->accept();
        emit keyAscii(t.at(0).unicode());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void Grid::wheelEvent(QWheelEvent* event) {
    if (!wheelScrollsPage_) {
        QTableWidget::wheelEvent(event);
        return;
    }
    const int rotation = event->angleDelta().y();
    // A purely sideways turn has a vertical delta of 0 and scrolls nothing, though the event is
    // still taken.
    if (rotation != 0) scrollByWheelPage(rotation);
    event->accept();
}

void widenColumnsToCaptions(QTableView* view) {
    if (!view || !view->model()) return;
    QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (view->isColumnHidden(c) || view->columnWidth(c) == 0) continue;
        // A column without a caption (a mark column) keeps its narrow width.
        if (view->model()->headerData(c, Qt::Horizontal).toString().trimmed().isEmpty()) continue;
        const int caption = header->sectionSizeHint(c);
        // Columns only grow, so a wider one set by the caller stays.
        if (caption > view->columnWidth(c)) view->setColumnWidth(c, caption);
    }
}

void widenColumnsToValues(QTableView* view) {
    if (view) widenColumnsToValues(view, view->font());
}

// The font is a parameter because cells may be drawn in another one than the view's, and the
// widths have to be measured in it.
void widenColumnsToValues(QTableView* view, const QFont& font) {
    if (!view || !view->model()) return;
    QAbstractItemModel* model = view->model();
    // The first screenful or two is what the user reads first; a long list is not
    // read through for its widths.
    constexpr int kRowsMeasured = 50;
    const int rows = qMin(model->rowCount(), kRowsMeasured);
    // One very long value must not push the other columns out of view.
    const int cap = twipsToPixels(4000);
    const QFontMetrics metrics(font);
    const int padding =
        2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 6;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c) || view->columnWidth(c) == 0) continue;
        if (model->headerData(c, Qt::Horizontal).toString().trimmed().isEmpty()) continue;
        int widest = 0;
        for (int r = 0; r < rows; ++r)
            widest = qMax(widest, metrics.horizontalAdvance(
                                      model->index(r, c).data(Qt::DisplayRole).toString()));
        // With a padding of 10 and a cap of 260, a widest value of 120 asks for 130 and one of 400
        // is held to 260. A column already wider than that is left as it is.
        const int wanted = qMin(widest + padding, cap);
        if (wanted > view->columnWidth(c)) view->setColumnWidth(c, wanted);
    }
}

}  // namespace ui
