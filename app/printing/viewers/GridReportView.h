#pragma once
#include <QAbstractTableModel>
#include <QTableView>
#include <unordered_map>

#include "GridReport.h"

namespace printing {

// The rows of a grid report as a model: nothing is copied a cell, the cells are
// read from the report's rows as the view paints them. Numbered as the screens'
// grids number theirs: row 0 holds the captions (shown as the column header, the
// row itself hidden) and row r the report's row r - 1.
class GridReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridReportModel(const GridReport* report, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    QString text(int row, int col) const;
    // A cell's own colour (the current cell, a found cell) over its row's colour;
    // an invalid colour takes the mark away.
    QColor backColor(int row, int col) const;
    void setBackColor(int row, int col, const QColor& colour);

private:
    qint64 key(int row, int col) const { return qint64(row) * columnCount() + col; }
    const GridReport* report_;
    std::unordered_map<qint64, QColor> marks_;
};

// The view of a grid report (fg1): cells, colours, widths and merges of the
// report, with the accessors the grid search reads (the screens' grid numbering).
class GridReportView : public QTableView {
    Q_OBJECT
public:
    explicit GridReportView(QWidget* parent = nullptr);
    // Shows a report; the report must outlive the view's use of it.
    void setReport(const GridReport* report);
    GridReportModel* reportModel() const { return model_; }

    int rows() const;
    int cols() const;
    QString textMatrix(int row, int col) const;
    // Width in twips; 0 when the column is hidden.
    double colWidth(int col) const;
    bool isColumnShown(int col) const { return colWidth(col) > 0; }
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& colour);
    int row() const { return currentIndex().row(); }
    int col() const { return currentIndex().column(); }
    void setCurrent(int row, int col);
    void setTopRow(int row);

signals:
    // The current cell moved (rows in the grid numbering; -1 when none).
    void currentCellChanged(int row, int col, int previousRow, int previousCol);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    GridReportModel* model_ = nullptr;
};

}  // namespace printing
