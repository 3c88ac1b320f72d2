#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QTableWidget>
#include <QVariant>
#include <vector>

namespace ui {

// The read-only grid of the screens, numbered as the system numbers its grids:
// rows and columns count from 0 and include the fixed ones, so with one fixed row
// and one fixed column the first data cell is (1, 1) and `rows()` is the data rows
// plus one. The first fixed row is shown as a frozen column header and the first
// fixed column as a frozen row header; further fixed rows and columns are grey,
// unselectable cells. A column of width 0 is hidden and still holds its values.
// Widths and heights are in twips (15 to a pixel). Cells are edited by laying an
// editor control over the current cell (placeEditor / commitEditor).
class Grid : public QTableWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    // Size, fixed rows and columns included.
    int rows() const { return rowCount(); }
    void setRows(int rows);
    int cols() const { return columnCount(); }
    void setCols(int cols);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    // Cell texts; cells outside the grid read as "".
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // A value of the host's kept with a cell (not shown).
    QVariant cellData(int row, int col) const;
    void setCellData(int row, int col, const QVariant& data);
    // A number kept with a row (RowData).
    qint64 rowData(int row) const;
    void setRowData(int row, qint64 data);

    // The current cell; setting it does not move the view.
    int row() const { return currentRow_; }
    void setRow(int row);
    int col() const { return currentCol_; }
    void setCol(int col);
    void setCurrent(int row, int col);
    // The current cell's text.
    QString text() const { return textMatrix(currentRow_, currentCol_); }
    void setText(const QString& text) { setTextMatrix(currentRow_, currentCol_, text); }

    // Appends a row (or inserts it before `before`), its cells taken from a text
    // whose columns are separated by tabs.
    void addItem(const QString& tabSeparated, int before = -1);
    void removeItem(int row);
    // Empties every cell and its colours, fonts and spans; the size stays.
    void clearCells();
    // Empties the data cells only (the fixed ones keep their captions).
    void clearData();

    // Widths and heights in twips. Width 0 hides the column; its cells keep their values.
    double colWidth(int col) const;
    void setColWidth(int col, double twips);
    bool isColumnShown(int col) const;
    double rowHeight(int row) const;
    void setRowHeight(int row, double twips);

    void setColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment cellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, Qt::Alignment alignment);

    // Colours and fonts of one cell; an unset colour reads as invalid.
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& colour);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& colour);
    QFont cellFont(int row, int col) const;
    void setCellFont(int row, int col, const QFont& font);
    void setCellFontBold(int row, int col, bool bold);
    void setRowBackColor(int row, const QColor& colour);

    // Joins a block of cells into one; its text is the top-left cell's.
    void mergeCells(int row, int col, int rowSpan, int colSpan);
    void unmergeCells(int row, int col) { mergeCells(row, col, 1, 1); }
    // Columns that a merge of the first fixed row joins in the frozen header,
    // from the first one (1 when none).
    int headerSpan(int col) const;

    // Painting switched off while a screen fills many cells.
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);

    // The first scrollable row in view, and scrolling it to the top.
    int topRow() const;
    void setTopRow(int row);
    // True when some of the row is in the visible area.
    bool rowIsVisible(int row) const;
    // Scrolls a page of rows per wheel notch: positive rotation (away from the
    // user) moves up. A grid whose rows all fit on a page does not move.
    void scrollByWheelPage(int rotation);
    // Whether the mouse wheel scrolls by pages (scrollByWheelPage) instead of Qt's steps.
    void setWheelScrollsPage(bool on) { wheelScrollsPage_ = on; }

    // The cell's rectangle in pixels, in the coordinates of `relativeTo` (by default
    // the grid's parent, where an overlaid editor lives).
    QRect cellGeometry(int row, int col, const QWidget* relativeTo = nullptr) const;
    // The current cell's position and size in twips, relative to the grid.
    double cellLeft() const;
    double cellTop() const;
    double cellWidth() const;
    double cellHeight() const;

    // Lays an editor over the current cell, widened and heightened by the twips
    // given (keepHeight leaves a combo box its own height), shows it, records the
    // column in its "Tag" property and gives it the focus.
    void placeEditor(QWidget* editor, double extraWidthTwips = 0, double extraHeightTwips = 0,
                     bool keepHeight = false);
    // The column an editor was laid over (its "Tag"), or -1.
    static int editorColumn(const QWidget* editor);
    // Writes the editor's text into the current row at its column, hides the editor
    // and gives the focus back to the grid.
    void commitEditor(QWidget* editor, const QString& text);
    // Hides the editor without writing anything.
    void cancelEditor(QWidget* editor);

signals:
    // A character typed on the grid (its code: 13 Enter, 8 Backspace, 27 Esc ...);
    // screens start an overlaid edit from it.
    void keyAscii(int ascii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QTableWidgetItem* cell(int row, int col) const;
    QTableWidgetItem* ensureCell(int row, int col);
    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    void styleCell(QTableWidgetItem* item, int row, int col);
    void refreshFixed();
    void syncHeaders(int firstRow, int lastRow, int firstCol, int lastCol);
    void applyColWidth(int col);
    void onCurrentCellChanged(int row, int col);

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int currentRow_ = 1;
    int currentCol_ = 1;
    bool redraw_ = true;
    bool wheelScrollsPage_ = false;
    bool syncing_ = false;
    std::vector<double> widths_;  // twips; < 0 = not set
    std::vector<int> colAlign_;   // Qt::Alignment of new data cells; 0 = not set
};

// Widens each shown column of a list whose widths were set by rule (by a field's
// size, or a fixed width) to its caption, so that no column's caption is cut.
void widenColumnsToCaptions(QTableView* view);
// Widens such a column, too, to the widest of its first rows' values (up to a
// cap), so that a lab number or code is not shown cut. Reads only the rows the
// model already holds. The values are measured in `font`, the view's own when
// none is given: a list that draws some rows bold measures in its bold font.
void widenColumnsToValues(QTableView* view);
void widenColumnsToValues(QTableView* view, const QFont& font);

}  // namespace ui
