#pragma once
#include <QDialog>
#include <QPointer>
#include <vector>

#include "platform/ui/Grid.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace masters {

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

    QPointer<ui::Grid> fg;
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
    QPointer<ui::Grid> shadedGrid_;
    int shadedRow_ = -1;
    int shadedCol_ = -1;
    QColor shadedWas_;
};

// Opens the grid search over a grid of the window, modal or not.
frmSearchonGrid* ShowGridSearch(ui::Grid* grid, QWidget* owner, bool modal);

}  // namespace masters
