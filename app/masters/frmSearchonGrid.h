#pragma once
#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/ui/Grid.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace masters {

// The cells a search reads and marks, in the screens' grid numbering (row 0 the
// captions, the data from row 1): the grid of the screens or a view over a model
// with the same accessors. It reads as gone once its control is destroyed.
class SearchedCells {
public:
    virtual ~SearchedCells() = default;
    virtual bool gone() const = 0;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual int row() const = 0;
    virtual QString textMatrix(int row, int col) const = 0;
    virtual double colWidth(int col) const = 0;
    virtual QColor cellBackColor(int row, int col) const = 0;
    virtual void setCellBackColor(int row, int col, const QColor& colour) = 0;
    virtual void setCurrent(int row, int col) = 0;
    // Brings the cell into view, its row at the top.
    virtual void showCell(int row, int col) = 0;
};

template <class G>
class SearchedCellsOf final : public SearchedCells {
public:
    explicit SearchedCellsOf(G* grid) : g_(grid) {}
    bool gone() const override { return g_.isNull(); }
    int rows() const override { return g_->rows(); }
    int cols() const override { return g_->cols(); }
    int row() const override { return g_->row(); }
    QString textMatrix(int row, int col) const override { return g_->textMatrix(row, col); }
    double colWidth(int col) const override { return g_->colWidth(col); }
    QColor cellBackColor(int row, int col) const override { return g_->cellBackColor(row, col); }
    void setCellBackColor(int row, int col, const QColor& colour) override {
        g_->setCellBackColor(row, col, colour);
    }
    void setCurrent(int row, int col) override { g_->setCurrent(row, col); }
    void showCell(int row, int col) override {
        if (row > 1) g_->setTopRow(row);
        if (col > 0) g_->scrollTo(g_->model()->index(row, col));
    }

private:
    QPointer<G> g_;
};

// "Search Data": finds a text in one column of another screen's grid. Find
// starts at the first data row, Find Next after the current row; both go on
// from the top past the last row. The cell found becomes the grid's current
// cell, scrolled into view and shaded grey (only the last one found stays
// shaded). The window stays above the others and closes with the screen that
// owns the grid.
class frmSearchonGrid : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchonGrid(QWidget* parent = nullptr);

    std::shared_ptr<SearchedCells> fg;
    int captionRowno = 0;
    QPointer<QWidget> parentForm;

    void load();
    int getsrchcol(int listPosition) const;
    void searchforValue(bool fromStart);
    void SETTOPROWCOLUMN(int row, int col);
    // Whether a cell's text matches: it contains the text (any case), or both
    // read as the same number other than 0.
    static bool cellMatches(const QString& cell, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Column {
        QString caption;
        int sno;
    };
    void unshade();

    bool loaded_ = false;
    std::vector<Column> columns_;
    QGroupBox* frame_;
    QComboBox* cmbcolumns_;
    QLineEdit* txtfind_;
    std::shared_ptr<SearchedCells> shadedGrid_;
    int shadedRow_ = -1;
    int shadedCol_ = -1;
    QColor shadedWas_;
};

// Opens the grid search over a grid of the window, modal or not.
frmSearchonGrid* ShowGridSearch(ui::Grid* grid, QWidget* owner, bool modal);
frmSearchonGrid* ShowGridSearch(std::shared_ptr<SearchedCells> cells, QWidget* owner, bool modal);

}  // namespace masters
