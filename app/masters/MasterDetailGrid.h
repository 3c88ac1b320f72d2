#pragma once
#include <QObject>
#include <QString>
#include <array>

class QComboBox;
class QLineEdit;
class QWidget;
class zvDate;
class zvTextBox;

namespace ui {
class Grid;
}

namespace masters {

class dbformgrid;

// The detail grid of a master screen (MSHFlexGrid1) with its four cell editors:
// fills the grid from the screen's rsGrid, lays the editor of a column's kind
// over the current cell, runs the column's hooks by name and writes the edited
// value back into the cell.
class MasterDetailGrid : public QObject {
public:
    explicit MasterDetailGrid(dbformgrid& screen);

    ui::Grid* grid() const { return grid_; }
    QLineEdit* txtedit() const { return txtedit_; }
    zvTextBox* gridzvtext() const { return gridzvtext_; }
    zvDate* gridzvdate() const { return gridzvdate_; }
    QComboBox* gridcombo() const { return gridcombo_; }

    // Fills the captions, widths and rows from the screen's rsGrid.
    void refill();
    // Starts editing the current cell with a typed character (32 for a double click).
    void editCall(int k);
    // Lays a cell editor over the current cell.
    void edit(QWidget* editor, int k);
    // The cell editor on show, or nullptr.
    QWidget* openEditor() const;
    void hideEditors();
    // Leaving an open cell editor: its column's check, then its value into the
    // cell it edits; false (the editor keeps the focus) when the check refuses.
    bool leaveEditor(QWidget* editor, bool moveOn, bool cursorMoved = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditors();
    std::array<QWidget*, 4> editors() const;
    bool validateCell(QWidget* editor, bool reuseRefusal);
    void callColumnHook(const QString& name);
    void writeEditor(QWidget* editor);
    void onCurrentCellChanged(int row, int col, int previousRow, int previousCol);

    dbformgrid& screen_;
    ui::Grid* grid_ = nullptr;
    QLineEdit* txtedit_ = nullptr;
    zvTextBox* gridzvtext_ = nullptr;
    zvDate* gridzvdate_ = nullptr;
    QComboBox* gridcombo_ = nullptr;
    int editRow_ = -1, editCol_ = -1;
    // The check of the open cell editor: not run yet for its value, passed, or
    // refused (the value it refused).
    enum class CellCheck { NotRun, Passed, Refused };
    CellCheck cellCheck_ = CellCheck::NotRun;
    QString refusedText_;
    bool restoringCell_ = false;
};

}  // namespace masters
