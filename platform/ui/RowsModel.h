#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <functional>
#include <vector>

class QTableView;

namespace ui {

// A screen's own rows as a table view shows them: a caption per column, and each
// cell's text made by the screen when its row comes into view, so that a list of
// many thousand rows opens at once and holds no text it has not shown.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using CellText = std::function<QString(int row, int col)>;
    explicit RowsModel(QStringList captions, QObject* parent = nullptr);

    // The rows and how their cells read; the view starts again from the top.
    void setRows(int count, CellText text);
    // Shades every other row, from the first, up to row `rows` - 1: a long list is
    // striped where it is read first.
    void setStripes(const QColor& colour, int rows);
    QString text(int row, int col) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QStringList captions_;
    int rows_ = 0;
    CellText text_;
    QColor stripe_;
    int stripedRows_ = 0;
};

// A read-only list of the model's rows, one row selected at a time, its columns
// as wide as the twips say.
QTableView* RowsView(QWidget* parent, RowsModel* model, const std::vector<int>& widthsInTwips);

}  // namespace ui
